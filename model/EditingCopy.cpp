// Copying the selection, with the optional extrusion that links the copies to the originals.
#include <vector>

#include "model/Editing.h"
#include "model/EditingSupport.h"

namespace {

constexpr int32_t kNotSelected = -1;

// For each vertex record, its position in Selection (the first one), or kNotSelected. A copy of
// vertex x receives index B + position; only vertices in the list have one.
std::vector<int32_t> SelectionPositions(const Model& model) {
    std::vector<int32_t> position(model.VertexCapacity, kNotSelected);
    for (uint16_t k = 0; k < model.SelectedCount; ++k) {
        const uint16_t v = model.Selection[k];
        if (v < model.VertexCapacity && position[v] == kNotSelected) position[v] = k;
    }
    return position;
}

bool Listed(const std::vector<int32_t>& position, uint16_t v) {
    return v < position.size() && position[v] != kNotSelected;
}

uint16_t CopyOf(const std::vector<int32_t>& position, uint16_t base, uint16_t v) {
    return static_cast<uint16_t>(base + position[v]);
}

// The links and side quads. Only the joins present before the links are examined: the links
// end at copies that do not exist yet, whose stale records must not count as selected.
void Bridge(Model& model, const std::vector<int32_t>& position, uint16_t base) {
    const uint16_t joinsBefore = model.JoinCount;
    for (uint16_t k = 0; k < model.SelectedCount; ++k)
        model.AddJoin(static_cast<uint16_t>(base + k), model.Selection[k]);
    for (uint16_t j = 0; j < joinsBefore; ++j) {
        const uint16_t a = model.Joins[j].First, b = model.Joins[j].Second;
        if (!Listed(position, a) || !Listed(position, b)) continue;
        // Stored reversed, (a, b, b', a'); the side quads carry no surface flags.
        model.AddQuad(CopyOf(position, base, a), CopyOf(position, base, b), b, a, 0);
    }
}

// Adds the copy of one polygon, its vertex x becoming base + position[x]: triangles and quads
// keep their vertex order (added reversed without pfKeepOrder), a line comes out reversed. A
// stale pfAllSelected may name a vertex without a copy; such a polygon is skipped.
void CopyPolygon(Model& model, const ModelPolygon& polygon, const std::vector<int32_t>& position,
                 uint16_t base) {
    const int n = polygon.VertexCount;
    if (n < 2 || n > 4) return;
    uint16_t c[4] = {0, 0, 0, 0};
    for (int s = 0; s < n; ++s) {
        if (!Listed(position, polygon.Vertices[s])) return;
        c[s] = CopyOf(position, base, polygon.Vertices[s]);
    }
    const uint8_t attribute = CurrentAttribute;
    CurrentAttribute = polygon.Attribute;
    const uint16_t flags = polygon.Flags & ~pfKeepOrder;
    if (n == 2) model.AddLine(c[1], c[0], flags);
    if (n == 3) model.AddTriangle(c[2], c[1], c[0], flags);
    if (n == 4) model.AddQuad(c[3], c[2], c[1], c[0], flags);
    CurrentAttribute = attribute;
}

}  // namespace

void BridgeToCopies(Model& model) {
    Bridge(model, SelectionPositions(model), model.VertexCount);
}

void CopySelection(Model& model, uint8_t parts, bool connect, bool move) {
    const uint16_t base = model.VertexCount;
    const uint16_t count = model.SelectedCount;
    const uint16_t polygonsBefore = model.PolygonCount;
    if (count == 0) {
        ModelError = meNoSelection;
        return;
    }
    const std::vector<int32_t> position = SelectionPositions(model);
    if (connect) {
        Bridge(model, position, base);
        if (ModelError != 0) return;
    }
    for (uint16_t k = 0; k < count; ++k) {
        const uint16_t v = model.Selection[k];
        model.AddVertex(v < model.VertexCapacity ? model.Vertices[v].Position : Vector3{});
    }
    if (parts & cpJoins) {
        const uint16_t joinsBefore = model.JoinCount;  // the copies' own joins are not revisited
        for (uint16_t j = 0; j < joinsBefore; ++j) {
            const uint16_t a = model.Joins[j].First, b = model.Joins[j].Second;
            if (Listed(position, a) && Listed(position, b))
                model.AddJoin(CopyOf(position, base, a), CopyOf(position, base, b));
        }
        if (ModelError != 0) return;
    }
    if (parts & cpPolygons) {
        for (uint16_t p = 0; p < polygonsBefore; ++p) {
            const ModelPolygon& polygon = model.Polygons[p];
            if (polygon.Flags & pfAllSelected) CopyPolygon(model, polygon, position, base);
        }
    }
    // After a failed add the copies may not all exist; the executor rolls the copy back, and the
    // selection must stay on vertices that will still be there.
    if (move && ModelError == 0) {
        for (uint16_t k = 0; k < count; ++k) {
            const uint16_t v = model.Selection[k];
            if (v < model.VertexCapacity) model.Vertices[v].Flags &= ~vfSelected;
        }
        for (uint16_t k = 0; k < count; ++k) {
            const uint16_t copy = static_cast<uint16_t>(base + k);
            model.Selection[k] = copy;
            model.Vertices[copy].Flags |= vfSelected;
        }
    }
    model.UpdatePolygonSelection();
}

void CopySelectionRepeated(Model& model, uint16_t copies, bool connect, const Transform& step) {
    // A connected band copies only joins until its last copy, so from the second copy on no
    // face is selected any more when the last copy is made. The faces selected at the start are
    // kept here to cap the far end, as a single connected copy caps it.
    const std::vector<int32_t> position = SelectionPositions(model);
    std::vector<ModelPolygon> faces;
    if (connect && copies > 1) {
        for (uint16_t p = 0; p < model.PolygonCount; ++p)
            if (model.Polygons[p].Flags & pfAllSelected) faces.push_back(model.Polygons[p]);
    }
    for (uint16_t c = 0; c < copies; ++c) {
        const bool last = c + 1 == copies;
        const uint16_t base = model.VertexCount;
        CopySelection(model, connect && !last ? cpJoins : (cpJoins | cpPolygons), connect, true);
        if (ModelError != 0) return;
        if (last && !faces.empty()) {
            // Every copy keeps the selection order, so the original Selection[k] has its
            // copy at base + k in the last copy too.
            for (const ModelPolygon& face : faces) CopyPolygon(model, face, position, base);
            model.UpdatePolygonSelection();
            if (ModelError != 0) return;
        }
        model.TransformSelection(step);
        if (ModelError != 0) return;
    }
}
