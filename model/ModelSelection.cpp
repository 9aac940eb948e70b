// The vertex selection, the polygons' derived selection bits, the selection box and the
// transformation of the selected vertices.
#include "model/Model.h"

#include <algorithm>

// Keeps the selection in two forms that must agree: the index list in Selection, SelectedCount
// entries long, and a vfSelected bit on each listed vertex. Membership tests read the bit, while
// clearing, measuring and moving walk the list. The polygon bits and the box are derived from
// these. SelectVertex refreshes neither, SelectAll recomputes both, and TransformSelection
// recomputes only the box, since moving vertices does not change which are selected.
void Model::SelectVertex(uint16_t v) {
    // An index beyond the arrays cannot name a vertex; a full list cannot take another entry.
    if (v >= VertexCapacity || SelectedCount >= VertexCapacity) return;
    ModelVertex& vertex = Vertices[v];
    // A vertex shared by two selected polygons arrives here twice; stopping the second time keeps
    // the list free of duplicates.
    if (vertex.Flags & vfSelected) return;
    vertex.Flags |= vfSelected;
    Selection[SelectedCount] = v;
    ++SelectedCount;
}

void Model::SelectPolygon(uint16_t p) {
    if (p >= PolygonCapacity) return;
    ModelPolygon& polygon = Polygons[p];
    const int n = std::min<int>(polygon.VertexCount, 4);
    for (int k = 0; k < n; ++k) SelectVertex(polygon.Vertices[k]);
    // Keep at most one of the two derived bits set.
    polygon.Flags = uint16_t((polygon.Flags & ~pfPartSelected) | pfAllSelected);
}

void Model::ClearSelection() {
    if (SelectedCount == 0) return;
    // Only listed vertices are visited, so a vfSelected bit set without a list entry would
    // survive.
    for (uint16_t i = 0; i < SelectedCount; ++i) {
        const uint16_t v = Selection[i];
        if (v < VertexCapacity) Vertices[v].Flags &= uint8_t(~vfSelected);
    }
    SelectedCount = 0;
    for (uint16_t p = 0; p < PolygonCount; ++p)
        Polygons[p].Flags &= uint16_t(~(pfAllSelected | pfPartSelected));
}

void Model::SelectAll() {
    if (VertexCount == 0) return;
    for (uint16_t v = 0; v < VertexCount; ++v) {
        Selection[v] = v;
        Vertices[v].Flags |= vfSelected;
    }
    SelectedCount = VertexCount;
    ComputeSelectionBox();
    UpdatePolygonSelection();
}

void Model::UpdatePolygonSelection() {
    for (uint16_t p = 0; p < PolygonCount; ++p) {
        ModelPolygon& polygon = Polygons[p];
        const int n = std::min<int>(polygon.VertexCount, 4);
        int selected = 0;
        for (int k = 0; k < n; ++k) {
            const uint16_t v = polygon.Vertices[k];
            if (v < VertexCapacity && (Vertices[v].Flags & vfSelected)) ++selected;
        }
        polygon.Flags &= pfSurfaceMask;
        // Without n > 0 an empty polygon would match 0 == 0 and count as fully selected. A quad
        // with 2 of 4 vertices selected falls through to pfPartSelected.
        if (n > 0 && selected == n)
            polygon.Flags |= pfAllSelected;
        else if (selected > 0)
            polygon.Flags |= pfPartSelected;
    }
}

void Model::ComputeSelectionBox() {
    if (SelectedCount == 0) return;
    const Real48 low = Real(-6400000), high = Real(6400000);
    // The box starts inside out, so the first vertex within the limits sets both corners; a later
    // x of -2 after 5 then moves only the minimum.
    SelectionMax = Vector3{low, low, low};
    SelectionMin = Vector3{high, high, high};
    Real maxX = low, maxY = low, maxZ = low, minX = high, minY = high, minZ = high;
    for (uint16_t i = 0; i < SelectedCount; ++i) {
        const uint16_t v = Selection[i];
        if (v >= VertexCapacity) continue;
        const Vector3& p = Vertices[v].Position;
        const Real x = p.x, y = p.y, z = p.z;
        if (x > maxX) maxX = x, SelectionMax.x = p.x;
        if (y > maxY) maxY = y, SelectionMax.y = p.y;
        if (z > maxZ) maxZ = z, SelectionMax.z = p.z;
        if (x < minX) minX = x, SelectionMin.x = p.x;
        if (y < minY) minY = y, SelectionMin.y = p.y;
        if (z < minZ) minZ = z, SelectionMin.z = p.z;
    }
}

void Model::TransformSelection(const Transform& t) {
    if (SelectedCount == 0) return;
    OverflowScope scope;
    const LoadedTransform loaded(t);
    for (uint16_t i = 0; i < SelectedCount; ++i) {
        const uint16_t v = Selection[i];
        if (v >= VertexCapacity) continue;
        Vector3& position = Vertices[v].Position;
        // Saved by list slot, not vertex index, and before Map changes the position in place, so
        // the rollback also covers the vertex that overflowed.
        savedPositions_[i] = position;
        loaded.Map(position);
        if (scope.Overflowed()) {
            // Put every vertex back, the latest first, so a vertex listed twice ends as it began.
            for (int j = i; j >= 0; --j) {
                const uint16_t w = Selection[j];
                if (w < VertexCapacity) Vertices[w].Position = savedPositions_[j];
            }
            // The box is not recomputed on this path, because the restored positions are the ones
            // it had before.
            ModelError = meNumberOverflow;
            return;
        }
    }
    ComputeSelectionBox();
}
