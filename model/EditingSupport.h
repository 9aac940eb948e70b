// Helpers shared by the editing operations and the primitive generators; not part of the
// model's public interface.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/Model.h"
#include "numbers/Real.h"
#include "numbers/Real48.h"
#include "numbers/Vector3.h"

namespace editing {

// Watches RealOverflow over one operation and, when a number could not be stored during it,
// reports meNumberOverflow (unless an earlier error is already set) on leaving, so the command
// executor rolls the command back.
class NumberWatch {
  public:
    NumberWatch() = default;
    ~NumberWatch() {
        if (scope_.Overflowed() && ModelError == 0) ModelError = meNumberOverflow;
    }
    NumberWatch(const NumberWatch&) = delete;
    NumberWatch& operator=(const NumberWatch&) = delete;

    bool Overflowed() const { return scope_.Overflowed(); }

  private:
    OverflowScope scope_;
};

// The counts and the joins and polygons in use, taken before an operation that changes existing
// records, to be put back when the operation fails half-way. The executor's roll-back restores
// only the counts; together they leave the object exactly as it was.
class RecordBackup {
  public:
    explicit RecordBackup(const Model& model)
        : vertexCount_(model.VertexCount),
          joins_(model.Joins.get(), model.Joins.get() + model.JoinCount),
          polygons_(model.Polygons.get(), model.Polygons.get() + model.PolygonCount) {}

    void Restore(Model& model) const {
        model.VertexCount = vertexCount_;
        model.JoinCount = static_cast<uint16_t>(joins_.size());
        model.PolygonCount = static_cast<uint16_t>(polygons_.size());
        std::copy(joins_.begin(), joins_.end(), model.Joins.get());
        std::copy(polygons_.begin(), polygons_.end(), model.Polygons.get());
    }

  private:
    uint16_t vertexCount_;
    std::vector<Join> joins_;
    std::vector<ModelPolygon> polygons_;
};

// AddVertex of (x, y, z), each coordinate rounded once when stored.
inline void AddPoint(Model& model, Real x, Real y, Real z) {
    Vector3 position;
    SetVector(x, y, z, position);
    model.AddVertex(position);
}

// True when v names a vertex record (within the capacity) whose vfSelected flag is set.
inline bool VertexSelected(const Model& model, uint16_t v) {
    return v < model.VertexCapacity && (model.Vertices[v].Flags & vfSelected) != 0;
}

// The number of vertex slots of a polygon that can be read (a bad file may bring any count).
inline int UsedSlots(const ModelPolygon& polygon) {
    return polygon.VertexCount < 4 ? polygon.VertexCount : 4;
}

// False (with meVerticesFull) when `needed` more vertices cannot fit, so that generators whose
// vertex count is a product of two tool settings stay bounded by the capacity.
inline bool RoomForVertices(const Model& model, uint64_t needed) {
    if (model.VertexCount + needed <= model.VertexCapacity) return true;
    ModelError = meVerticesFull;
    return false;
}

}  // namespace editing
