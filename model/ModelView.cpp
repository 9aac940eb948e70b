// Queries of the model and the mapping between model coordinates and the flat views.
#include "model/Model.h"

#include <algorithm>

namespace {

// The two coordinates a flat view shows as (h, v); planes other than 0 and 1 show (x, y).
struct PlaneAxes {
    const Real48* h;
    const Real48* v;
};

// The returned pointers refer into p itself, so they are valid only as long as p lives.
PlaneAxes AxesOf(int plane, const Vector3& p) {
    switch (plane) {
        case kPlaneZY:
            return {&p.z, &p.y};
        case kPlaneXZ:
            return {&p.x, &p.z};
        default:
            return {&p.x, &p.y};
    }
}

bool Near(int32_t projected, int32_t target) {
    // The subtraction is done in 64 bits because the difference of two int32_t values can overflow
    // 32. Offsets from -2 to 2 count as near.
    const int64_t d = int64_t(target) - int64_t(projected);
    return d > -3 && d < 3;
}

}  // namespace

ViewPoint ProjectToView(int plane, const Vector3& position) {
    const PlaneAxes axes = AxesOf(plane, position);
    const Real scale = ViewScale;
    // With ViewScale 0.3 on kPlaneXZ, the point (100, 7, -20) gives h = 30 and v = -6; y is
    // dropped.
    return ViewPoint{RoundReal(Real(*axes.h) * scale), RoundReal(Real(*axes.v) * scale)};
}

Vector3 UnprojectFromView(int plane, Real h, Real v, const Vector3& source) {
    Vector3 result = source;
    const Real scale = ViewScale;
    if (scale == 0) return result;  // no view shows anything at a zero scale
    // The axes point into the copy, so the writes leave source alone and the coordinate this plane
    // does not show keeps its value. At scale 0.5 on kPlaneXZ, h = 10 and v = 4 turn (1, 2, 3)
    // into (20, 2, 8).
    const PlaneAxes axes = AxesOf(plane, result);
    *const_cast<Real48*>(axes.h) = h / scale;
    *const_cast<Real48*>(axes.v) = v / scale;
    return result;
}

ViewPoint Model::ProjectToView(int plane, uint16_t vertex) const {
    if (vertex >= VertexCapacity) return ViewPoint{};
    return ::ProjectToView(plane, Vertices[vertex].Position);
}

int32_t Model::PickVertex(int plane, int32_t h, int32_t v, bool onlySelected) const {
    auto hits = [&](uint16_t vertex) {
        const ViewPoint p = ::ProjectToView(plane, Vertices[vertex].Position);
        return Near(p.h, h) && Near(p.v, v);
    };
    if (!onlySelected) {
        for (uint16_t vertex = 0; vertex < VertexCount; ++vertex)
            if (hits(vertex)) return vertex;
        return -1;
    }
    // Selection is in the order of selecting, so the search goes on after a hit to return the
    // lowest index, as the full scan does. With 7, 2, 5 listed and 7 and 5 hit, best goes from 7
    // to 5.
    int32_t best = -1;
    for (uint16_t i = 0; i < SelectedCount; ++i) {
        const uint16_t vertex = Selection[i];
        if (vertex >= VertexCapacity || (best >= 0 && vertex >= best)) continue;
        if (hits(vertex)) best = vertex;
    }
    return best;
}

int32_t Model::TriangleCount() const {
    int32_t count = 0;
    for (uint16_t p = 0; p < PolygonCount; ++p) count += Polygons[p].VertexCount == 4 ? 2 : 1;
    return count;
}
