// Selecting by rectangle and by connected surface.
#include <algorithm>
#include <vector>

#include "model/Editing.h"
#include "model/EditingSupport.h"

namespace {

// Makes the vertex flags agree with the selection list. Undo empties the list but leaves the
// flags, and a stale flag must not bring a vertex back into an added or intersected selection.
void FlagsFromList(Model& model) {
    for (uint16_t v = 0; v < model.VertexCount; ++v) model.Vertices[v].Flags &= ~vfSelected;
    for (uint16_t k = 0; k < model.SelectedCount; ++k) {
        const uint16_t v = model.Selection[k];
        if (v < model.VertexCount) model.Vertices[v].Flags |= vfSelected;
    }
}

bool Inside(const ViewPoint& p, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return x1 <= p.h && p.h <= x2 && y1 <= p.v && p.v <= y2;
}

// The polygons using each vertex, in ascending polygon order (a compressed adjacency list).
class PolygonsOfVertex {
  public:
    explicit PolygonsOfVertex(const Model& model) : start_(size_t{model.VertexCapacity} + 1, 0) {
        for (uint16_t p = 0; p < model.PolygonCount; ++p) {
            const ModelPolygon& polygon = model.Polygons[p];
            for (int s = 0; s < editing::UsedSlots(polygon); ++s)
                if (polygon.Vertices[s] < model.VertexCapacity) ++start_[polygon.Vertices[s] + 1];
        }
        for (size_t v = 1; v < start_.size(); ++v) start_[v] += start_[v - 1];
        polygons_.resize(start_.back());
        std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
        for (uint16_t p = 0; p < model.PolygonCount; ++p) {
            const ModelPolygon& polygon = model.Polygons[p];
            for (int s = 0; s < editing::UsedSlots(polygon); ++s)
                if (polygon.Vertices[s] < model.VertexCapacity) polygons_[fill[polygon.Vertices[s]]++] = p;
        }
    }

    const uint16_t* begin(uint16_t v) const { return polygons_.data() + start_[v]; }
    const uint16_t* end(uint16_t v) const { return polygons_.data() + start_[v + 1]; }

  private:
    std::vector<uint32_t> start_;
    std::vector<uint16_t> polygons_;
};

bool PolygonSelected(const Model& model, uint16_t p) {
    return (model.Polygons[p].Flags & pfAllSelected) != 0;
}

// Flood from polygon p. Each step takes every unselected polygon sharing a vertex with the
// polygon it floods from, in index order, selects them all and then floods from each of them in
// turn. The pending lists live on an explicit stack so that the depth of the surface costs heap,
// not call stack, and the polygons are reached in the same order as by nested calls.
void FloodFrom(Model& model, const PolygonsOfVertex& adjacency, uint16_t p) {
    struct Step {
        size_t begin, next, end;  // this step's list in `pending`, and where it has got to
    };
    std::vector<uint16_t> pending;
    std::vector<Step> steps;
    auto expand = [&](uint16_t from) {
        const size_t begin = pending.size();
        const ModelPolygon& polygon = model.Polygons[from];
        for (int s = 0; s < editing::UsedSlots(polygon); ++s) {
            const uint16_t v = polygon.Vertices[s];
            if (v >= model.VertexCapacity) continue;
            for (const uint16_t* q = adjacency.begin(v); q != adjacency.end(v); ++q)
                if (!PolygonSelected(model, *q)) pending.push_back(*q);
        }
        std::sort(pending.begin() + begin, pending.end());
        pending.erase(std::unique(pending.begin() + begin, pending.end()), pending.end());
        for (size_t k = begin; k < pending.size(); ++k) model.SelectPolygon(pending[k]);
        steps.push_back({begin, begin, pending.size()});
    };
    expand(p);
    while (!steps.empty()) {
        Step& step = steps.back();
        if (step.next == step.end) {
            pending.resize(step.begin);  // a finished step's list is always the last one
            steps.pop_back();
            continue;
        }
        const uint16_t q = pending[step.next++];
        expand(q);
    }
}

}  // namespace

void RectSelect(Model& model, int plane, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int mode) {
    if (model.VertexCount == 0) return;
    if (mode != rsReplace) FlagsFromList(model);
    if (!(mode == rsIntersect && model.SelectedCount == 0)) {
        for (uint16_t v = 0; v < model.VertexCount; ++v) {
            const bool inside = Inside(model.ProjectToView(plane, v), x1, y1, x2, y2);
            uint8_t& flags = model.Vertices[v].Flags;
            if (mode == rsReplace) {
                flags = inside ? (flags | vfSelected) : (flags & ~vfSelected);
            } else if (mode == rsAdd) {
                if (inside) flags |= vfSelected;
            } else if (mode == rsIntersect) {
                if (!inside) flags &= ~vfSelected;
            }
        }
    }
    uint16_t count = 0;
    for (uint16_t v = 0; v < model.VertexCount; ++v)
        if (model.Vertices[v].Flags & vfSelected) model.Selection[count++] = v;
    model.SelectedCount = count;
    model.ComputeSelectionBox();
    model.UpdatePolygonSelection();
}

void SelectConnected(Model& model, int plane, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (model.VertexCount == 0) return;
    model.ClearSelection();
    // ClearSelection leaves stale flags alone when the list is already empty (after Undo); the
    // flood must start from a clean slate or it would stop at polygons that only look selected.
    for (uint16_t v = 0; v < model.VertexCount; ++v) model.Vertices[v].Flags &= ~vfSelected;
    for (uint16_t p = 0; p < model.PolygonCount; ++p)
        model.Polygons[p].Flags &= ~(pfAllSelected | pfPartSelected);

    const PolygonsOfVertex adjacency(model);
    for (uint16_t v = 0; v < model.VertexCount; ++v) {
        if (model.Vertices[v].Flags & vfSelected) continue;
        if (!Inside(model.ProjectToView(plane, v), x1, y1, x2, y2)) continue;
        if (adjacency.begin(v) != adjacency.end(v)) FloodFrom(model, adjacency, *adjacency.begin(v));
    }
    model.ComputeSelectionBox();
}

void Flood(Model& model, uint16_t p) {
    if (p >= model.PolygonCount) return;
    const PolygonsOfVertex adjacency(model);
    FloodFrom(model, adjacency, p);
}
