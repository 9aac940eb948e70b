// Deleting and merging the selection.
//
// Records are removed by compacting each array in one pass instead of closing every gap on its
// own, so deleting thousands of vertices costs a few passes rather than one pass per vertex. The
// arrays come out exactly as removing one record at a time would leave them, including the slots
// beyond the new counts that Undo can bring back: closing gaps one by one leaves a copy of the
// array's last record in every slot it vacates.
#include <vector>

#include "model/Editing.h"
#include "model/EditingSupport.h"

using editing::VertexSelected;

namespace {

// Keeps the records for which keep(record) is true, in order, and fills the vacated slots below
// the old count as one-at-a-time removal would. The last record may be changed while it is
// examined (Merge); `lastAsRemoved` is its value when it was removed itself.
template <typename Record, typename Keep>
uint16_t Compact(Record* records, uint16_t count, Keep keep) {
    if (count == 0) return 0;
    const Record last = records[count - 1];
    Record lastAsRemoved{};
    bool lastRemoved = false;
    uint16_t kept = 0;
    for (uint16_t i = 0; i < count; ++i) {
        Record record = records[i];
        if (keep(record)) {
            records[kept++] = record;
        } else if (i + 1 == count) {
            lastRemoved = true;
            lastAsRemoved = record;
        }
    }
    for (uint16_t i = kept; i < count; ++i) records[i] = last;
    if (lastRemoved) records[kept] = lastAsRemoved;
    return kept;
}

}  // namespace

void DeleteSelection(Model& model, uint8_t parts) {
    if (model.SelectedCount == 0) {
        ModelError = meNoSelection;
        return;
    }
    const bool vertices = (parts & dsVertices) != 0;
    if (parts & dsJoins) {
        model.JoinCount = Compact(model.Joins.get(), model.JoinCount, [&](const Join& join) {
            const bool a = VertexSelected(model, join.First), b = VertexSelected(model, join.Second);
            return !(vertices ? (a || b) : (a && b));
        });
    }
    if (parts & dsPolygons) {
        const uint16_t touching = vertices ? (pfAllSelected | pfPartSelected) : pfAllSelected;
        model.PolygonCount =
            Compact(model.Polygons.get(), model.PolygonCount,
                    [&](const ModelPolygon& polygon) { return (polygon.Flags & touching) == 0; });
    }
    if (!vertices) return;

    // Removing vertex i decrements every reference above i. Over the whole pass a reference to
    // x loses one for each removed vertex below x, whatever x names (a removed vertex or an
    // index beyond the count), so every reference can be renumbered once at the end.
    const uint16_t count = model.VertexCount;
    std::vector<uint16_t> removedBelow(size_t{count} + 1, 0);
    for (uint16_t v = 0; v < count; ++v)
        removedBelow[v + 1] =
            static_cast<uint16_t>(removedBelow[v] + ((model.Vertices[v].Flags & vfSelected) ? 1 : 0));
    const uint16_t removed = removedBelow[count];
    if (removed > 0) {
        auto renumber = [&](uint16_t x) {
            return static_cast<uint16_t>(x - (x < count ? removedBelow[x] : removed));
        };
        for (uint16_t j = 0; j < model.JoinCount; ++j) {
            model.Joins[j].First = renumber(model.Joins[j].First);
            model.Joins[j].Second = renumber(model.Joins[j].Second);
        }
        for (uint16_t p = 0; p < model.PolygonCount; ++p)
            for (uint16_t& slot : model.Polygons[p].Vertices) slot = renumber(slot);
        model.VertexCount = Compact(model.Vertices.get(), count, [](const ModelVertex& vertex) {
            return (vertex.Flags & vfSelected) == 0;
        });
    }
    model.SelectedCount = 0;
}

bool ReplaceVertex(ModelPolygon& polygon, int slot, uint16_t target) {
    const int n = editing::UsedSlots(polygon);
    if (n <= 2 || slot < 0 || slot >= n) return false;
    if (polygon.Vertices[slot] == target) return false;
    for (int s = 0; s < n; ++s) {
        if (polygon.Vertices[s] != target) continue;
        for (int t = slot; t + 1 < n; ++t) polygon.Vertices[t] = polygon.Vertices[t + 1];
        --polygon.VertexCount;
        return true;
    }
    polygon.Vertices[slot] = target;
    return false;
}

void MergeSelection(Model& model) {
    if (model.SelectedCount < 2) {
        ModelError = meTooFewPoints;
        return;
    }
    const uint16_t target = model.Selection[0];
    if (target < model.VertexCapacity) model.Vertices[target].Flags &= ~vfSelected;

    for (uint16_t j = 0; j < model.JoinCount; ++j) {
        Join& join = model.Joins[j];
        if (VertexSelected(model, join.First)) join.First = target;
        if (VertexSelected(model, join.Second)) join.Second = target;
    }
    model.PolygonCount = Compact(model.Polygons.get(), model.PolygonCount, [&](ModelPolygon& polygon) {
        if (polygon.VertexCount == 2) {
            // A line follows its merged ends like a join and goes only when it collapses onto
            // the merged point; lines elsewhere in the object are left alone.
            for (int s = 0; s < 2; ++s) {
                if (!VertexSelected(model, polygon.Vertices[s])) continue;
                if (polygon.Vertices[1 - s] == target) return false;
                polygon.Vertices[s] = target;
            }
            return true;
        }
        for (int s = 0; s < editing::UsedSlots(polygon); ++s)
            if (VertexSelected(model, polygon.Vertices[s]) && ReplaceVertex(polygon, s, target)) break;
        return polygon.VertexCount >= 3;
    });

    for (uint16_t k = 1; k < model.SelectedCount; ++k) model.Selection[k - 1] = model.Selection[k];
    --model.SelectedCount;
    model.UpdatePolygonSelection();
    DeleteSelection(model, dsAll);
    model.SelectedCount = 0;
    model.ComputeSelectionBox();
    model.UpdatePolygonSelection();
}
