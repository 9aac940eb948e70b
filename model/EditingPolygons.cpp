// Operations on the selected polygons and vertices: mirror, quad division, triangulation,
// splitting at a corner, flipping normals, adding a polygon, attributes and flags, and moving a
// single vertex.
#include <vector>

#include "model/Editing.h"
#include "model/EditingSupport.h"

using editing::VertexSelected;

namespace {

// Any axis other than kAxisX and kAxisY yields z, so callers must check the range first, as
// MirrorSelection does.
Real48& Coordinate(Vector3& v, int axis) {
    return axis == kAxisX ? v.x : axis == kAxisY ? v.y : v.z;
}

// A polygon with only pfPartSelected set does not count as selected here.
bool PolygonSelected(const ModelPolygon& polygon) {
    return (polygon.Flags & pfAllSelected) != 0;
}

// A new half of a cut quad counts as selected; it carries pfAllSelected alone, never together
// with pfPartSelected (a split quad is often only partly selected).
uint16_t AsSelected(uint16_t flags) {
    return (flags & ~pfPartSelected) | pfAllSelected;
}

// Direction is ignored: a join stored as 7-3 lies on edge 3-7 as well.
bool OnEdge(const Join& join, uint16_t p, uint16_t q) {
    return (join.First == p && join.Second == q) || (join.First == q && join.Second == p);
}

// Runs an operation that changes existing quads and appends new records; when an add fails or a
// new coordinate cannot be stored, the joins and polygons are put back as they were, so the
// executor's roll-back of the counts restores the object completely.
template <typename Body>
void ChangeQuadsAtomically(Model& model, Body body) {
    // Vertex records are not copied, only their count: the bodies run here append vertices and
    // never alter existing ones.
    const editing::RecordBackup backup(model);
    const uint16_t errorBefore = ModelError;
    const uint8_t attribute = CurrentAttribute;
    bool overflowed = false;
    {
        // The scope covers the body alone; its result is copied out because the scope is gone by
        // the time the records are restored.
        const OverflowScope scope;
        body();
        overflowed = scope.Overflowed();
    }
    // The body sets CurrentAttribute for each quad it cuts, so the caller's value is put back on
    // success and failure alike.
    CurrentAttribute = attribute;
    if (ModelError != errorBefore || overflowed) {
        backup.Restore(model);
        // A failed add has already set its own code, which is kept; only an overflow that left no
        // code is reported here.
        if (ModelError == 0) ModelError = meNumberOverflow;
    }
}

// Runs change(p, quad) on every selected quad that was there at the start, with the quad's
// attribute as CurrentAttribute, all or nothing. A quad naming a vertex beyond the capacity
// (only a corrupt record could) is left alone.
template <typename Change>
void ChangeSelectedQuads(Model& model, Change change) {
    ChangeQuadsAtomically(model, [&] {
        // The limit is fixed before the loop because the change appends polygons that are
        // themselves selected quads; a live count would make it divide its own output again.
        const uint16_t polygonsBefore = model.PolygonCount;
        for (uint16_t p = 0; p < polygonsBefore; ++p) {
            // This is a copy, so the change can rewrite record p while still reading the old
            // corners and flags.
            const ModelPolygon quad = model.Polygons[p];
            if (!PolygonSelected(quad) || quad.VertexCount != 4) continue;
            bool inside = true;
            for (uint16_t v : quad.Vertices) inside = inside && v < model.VertexCapacity;
            if (!inside) continue;
            // StorePolygon stamps CurrentAttribute on each new record, which is how the pieces
            // inherit the attribute of the quad they came from.
            CurrentAttribute = quad.Attribute;
            change(p, quad);
        }
    });
}

}  // namespace

// Reflects the selected vertices about the middle of the selection box, which must be up to date:
// each coordinate becomes high + low - old. With a box from 2 to 10, a vertex at 3 moves to 9, and
// the limits 2 and 10 change places.
void MirrorSelection(Model& model, int axis) {
    if (model.SelectedCount == 0) {
        ModelError = meNoSelection;
        return;
    }
    if (axis < kAxisX || axis > kAxisZ) return;
    const Real high = Coordinate(model.SelectionMax, axis);
    const Real low = Coordinate(model.SelectionMin, axis);
    // Worked out first and applied only when every new coordinate can be stored.
    std::vector<Real48> mirrored(model.SelectedCount);
    {
        const OverflowScope scope;
        for (uint16_t k = 0; k < model.SelectedCount; ++k) {
            const uint16_t v = model.Selection[k];
            // An index beyond the capacity leaves its entry unset; the second loop applies the
            // same test and so never stores it.
            if (v < model.VertexCapacity)
                mirrored[k] = high + low - Real(Coordinate(model.Vertices[v].Position, axis));
        }
        if (scope.Overflowed()) {
            ModelError = meNumberOverflow;
            return;
        }
    }
    for (uint16_t k = 0; k < model.SelectedCount; ++k) {
        const uint16_t v = model.Selection[k];
        if (v < model.VertexCapacity) Coordinate(model.Vertices[v].Position, axis) = mirrored[k];
    }
    // A reflection reverses the winding of a polygon, so the vertex order of the wholly selected
    // ones is reversed to keep them facing as before.
    FlipNormals(model);
}

// Cuts each selected quad a, b, c, d into four around its centre. Three pieces are appended and
// the original record shrinks to the piece at corner a.
void QuadDivide(Model& model) {
    if (model.PolygonCount == 0) {
        ModelError = meNoSelection;
        return;
    }
    // AddVertex runs every point through CurrentTransform; the new points are computed from stored
    // positions and must not be transformed again.
    CurrentTransform = &IdentityTransform;
    ChangeSelectedQuads(model, [&](uint16_t p, const ModelPolygon& quad) {
        const uint16_t a = quad.Vertices[0], b = quad.Vertices[1], c = quad.Vertices[2], d = quad.Vertices[3];
        // Joins along the old edges go, since two half-edges replace each. After a removal j stays
        // put, because RemoveJoin moves the next join into slot j.
        for (uint16_t j = 0; j < model.JoinCount;) {
            const Join& join = model.Joins[j];
            if (OnEdge(join, a, b) || OnEdge(join, b, c) || OnEdge(join, c, d) || OnEdge(join, d, a))
                model.RemoveJoin(j);
            else
                ++j;
        }
        const Vector3 pa = model.Vertices[a].Position, pb = model.Vertices[b].Position;
        const Vector3 pc = model.Vertices[c].Position, pd = model.Vertices[d].Position;
        // The new indices are predicted from the count: with 8 vertices the centre is 8 and the
        // midpoints of ab, bc, cd and da are 9 to 12. The points below must be added in that
        // order. If an add fails the numbers no longer hold, but then ChangeQuadsAtomically
        // restores everything.
        const uint16_t m = model.VertexCount;
        const uint16_t mab = m + 1, mbc = m + 2, mcd = m + 3, mda = m + 4;
        editing::AddPoint(model, (((Real(pa.x) + pb.x) + pc.x) + pd.x) / Real(4),
                          (((Real(pa.y) + pb.y) + pc.y) + pd.y) / Real(4),
                          (((Real(pa.z) + pb.z) + pc.z) + pd.z) / Real(4));
        auto midpoint = [&](const Vector3& u, const Vector3& w) {
            editing::AddPoint(model, (Real(u.x) + w.x) / Real(2), (Real(u.y) + w.y) / Real(2),
                              (Real(u.z) + w.z) / Real(2));
        };
        midpoint(pa, pb);
        midpoint(pb, pc);
        midpoint(pc, pd);
        midpoint(pd, pa);
        model.AddUniqueJoin(mda, m);
        model.AddUniqueJoin(m, mbc);
        model.AddUniqueJoin(mab, m);
        model.AddUniqueJoin(m, mcd);
        model.AddUniqueJoin(a, mab);
        model.AddUniqueJoin(mab, b);
        model.AddUniqueJoin(b, mbc);
        model.AddUniqueJoin(mbc, c);
        model.AddUniqueJoin(c, mcd);
        model.AddUniqueJoin(mcd, d);
        model.AddUniqueJoin(d, mda);
        model.AddUniqueJoin(mda, a);
        // pfKeepOrder stops AddQuad from reversing the corners; each piece is listed in the same
        // direction as a, b, c, d and so faces the same way.
        const uint16_t f = quad.Flags | pfKeepOrder;
        model.AddQuad(mab, b, mbc, m, f);
        model.AddQuad(m, mbc, c, mcd, f);
        model.AddQuad(mda, m, mcd, d, f);
        ModelPolygon& kept = model.Polygons[p];
        kept.Vertices[1] = mab;
        kept.Vertices[2] = m;
        kept.Vertices[3] = mda;
    });
}

// Cuts each selected quad along the diagonal from its second to its fourth corner. Quad 4, 5, 6, 7
// becomes the new triangle 5, 6, 7 and keeps 4, 5, 7 in its own record, both in the original
// winding.
void Triangulate(Model& model) {
    if (model.PolygonCount == 0) {
        ModelError = meNoSelection;
        return;
    }
    CurrentTransform = &IdentityTransform;
    ChangeSelectedQuads(model, [&](uint16_t p, const ModelPolygon& quad) {
        const uint16_t a = quad.Vertices[0], b = quad.Vertices[1], c = quad.Vertices[2], d = quad.Vertices[3];
        model.AddUniqueJoin(b, d);
        model.AddTriangle(b, c, d, AsSelected(quad.Flags) | pfKeepOrder);
        ModelPolygon& kept = model.Polygons[p];
        kept.VertexCount = 3;
        kept.Vertices[0] = a;
        kept.Vertices[1] = b;
        kept.Vertices[2] = d;
    });
}

// Cuts every quad that has a selected corner, whether or not the quad itself is selected, along
// the diagonal from that corner. If two corners are selected, the one in the lower slot decides.
void SplitAtSelection(Model& model) {
    if (model.PolygonCount == 0 || model.SelectedCount < 1 || model.SelectedCount > 2) {
        ModelError = meNoSelection;
        return;
    }
    ChangeQuadsAtomically(model, [&] {
        const uint16_t polygonsBefore = model.PolygonCount;
        for (uint16_t p = 0; p < polygonsBefore; ++p) {
            const ModelPolygon quad = model.Polygons[p];
            if (quad.VertexCount != 4) continue;
            int c = 0;
            while (c < 4 && !VertexSelected(model, quad.Vertices[c])) ++c;
            if (c == 4) continue;
            // The opposite corner, wrapping round: c = 3 gives d = 1, so the new triangle uses
            // slots 3, 0, 1 and the kept one slots 3, 1, 2.
            const int d = (c + 2) % 4;
            // Points into the local copy, so the writes to the kept record below cannot disturb
            // the corners still to be read.
            const uint16_t* v = quad.Vertices;
            CurrentAttribute = quad.Attribute;
            model.AddUniqueJoin(v[c], v[d]);
            model.AddTriangle(v[c], v[(c + 1) % 4], v[d], AsSelected(quad.Flags) | pfKeepOrder);
            ModelPolygon& kept = model.Polygons[p];
            kept.VertexCount = 3;
            kept.Vertices[0] = v[c];
            kept.Vertices[1] = v[d];
            kept.Vertices[2] = v[(d + 1) % 4];
        }
    });
}

// Reverses the used slots of each wholly selected polygon, so a, b, c, d becomes d, c, b, a and a
// triangle keeps its middle vertex. Joins with both ends selected are turned round too.
void FlipNormals(Model& model) {
    if (model.SelectedCount == 0) {
        ModelError = meNoSelection;
        return;
    }
    for (uint16_t j = 0; j < model.JoinCount; ++j) {
        Join& join = model.Joins[j];
        if (VertexSelected(model, join.First) && VertexSelected(model, join.Second))
            std::swap(join.First, join.Second);
    }
    for (uint16_t p = 0; p < model.PolygonCount; ++p) {
        ModelPolygon& polygon = model.Polygons[p];
        if (!PolygonSelected(polygon)) continue;
        const int n = editing::UsedSlots(polygon);
        for (int k = 0; k < n / 2; ++k) std::swap(polygon.Vertices[k], polygon.Vertices[n - 1 - k]);
    }
}

void AddPolygonFromSelection(Model& model, uint16_t currentFlags) {
    // With one point there is nothing to join or fill: the strip would join the point to
    // itself and read past the selection for a triangle.
    if (model.SelectedCount == 0) {
        ModelError = meNoSelection;
        return;
    }
    if (model.SelectedCount == 1) {
        ModelError = meTooFewPoints;
        return;
    }
    // The order of the selection list is the order of the outline, and pfClosed in currentFlags
    // decides whether the last point is joined back to the first.
    model.AddPolygonFromList(model.Selection.get(), model.SelectedCount,
                             currentFlags | pfDoubleSided | pfKeepOrder,
                             smJoins | smPolygons | smUniqueJoins | 0x08);
}

// The check looks at selected vertices, but the change reaches only wholly selected polygons; if
// there are none, nothing changes and no error is set.
void SetPolygonAttribute(Model& model, uint8_t attribute) {
    if (model.SelectedCount == 0) {
        ModelError = meNoSelection;
        return;
    }
    for (uint16_t p = 0; p < model.PolygonCount; ++p)
        if (PolygonSelected(model.Polygons[p])) model.Polygons[p].Attribute = attribute;
}

void SetPolygonFlags(Model& model, uint16_t bits, int mode) {
    if (model.SelectedCount == 0) {
        ModelError = meNoSelection;
        return;
    }
    constexpr uint16_t kSelectionBits = pfAllSelected | pfPartSelected;
    for (uint16_t p = 0; p < model.PolygonCount; ++p) {
        ModelPolygon& polygon = model.Polygons[p];
        if (!PolygonSelected(polygon)) continue;
        const uint16_t old = polygon.Flags;
        uint16_t flags = old;
        if (mode == fmClear) flags = old & ~bits;
        if (mode == fmSet) flags = old | bits;
        if (mode == fmAssign) flags = bits;
        // The selection bits come from the old flags whatever the mode, so assigning 0 clears the
        // other bits without deselecting the polygon. pfKeepOrder is an instruction to the add
        // methods and is not stored.
        polygon.Flags = (flags & ~(kSelectionBits | pfKeepOrder)) | (old & kSelectionBits);
    }
}

// The position is stored as given, without CurrentTransform. The box is recomputed because the
// vertex may be selected and MirrorSelection relies on the limits.
void SetVertexPosition(Model& model, uint16_t vertex, const Vector3& position) {
    if (vertex >= model.VertexCount) return;
    model.Vertices[vertex].Position = position;
    model.ComputeSelectionBox();
}
