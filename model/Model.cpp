// Construction of the model, the add and remove operations and the undo snapshot.
#include "model/Model.h"

#include <algorithm>

#include "model/ModelHistory.h"

namespace {

// Compares every pair, which is cheap because StorePolygon passes at most four vertices.
bool HasRepeatedVertex(const uint16_t* v, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (v[i] == v[j]) return true;
    return false;
}

uint16_t Index(int value) {
    return uint16_t(value);
}  // vertex references wrap at 16 bits

}  // namespace

// Every array is allocated once at its full capacity and zeroed or default-initialised; the counts
// alone say how much is in use. Undo depends on this, as records beyond a count stay in place.
Model::Model(uint16_t vertexCapacity, uint16_t joinCapacity, uint16_t polygonCapacity)
    : ViewMatrix(IdentityTransform),
      VertexCapacity(vertexCapacity),
      JoinCapacity(joinCapacity),
      PolygonCapacity(polygonCapacity),
      Selection(std::make_unique<uint16_t[]>(vertexCapacity)),
      Vertices(std::make_unique<ModelVertex[]>(vertexCapacity)),
      VertexDepth(std::make_unique<Real48[]>(vertexCapacity)),
      ScreenPoints(std::make_unique<ScreenPoint[]>(vertexCapacity)),
      FarScreenPoints(std::make_unique<FarScreenPoint[]>(vertexCapacity)),
      Joins(std::make_unique<Join[]>(joinCapacity)),
      Polygons(std::make_unique<ModelPolygon[]>(polygonCapacity)),
      PolygonDepth(std::make_unique<Real48[]>(polygonCapacity)),
      savedPositions_(std::make_unique<Vector3[]>(vertexCapacity)) {}

// Defined here, where ModelHistory is a complete type, because deleting history_ needs its full
// definition.
Model::~Model() = default;

// The history is created on the first call and the same object is returned from then on.
ModelHistory& Model::History() {
    if (history_ == nullptr) history_ = std::make_unique<ModelHistory>(*this);
    return *history_;
}

// Appends the position after passing it through CurrentTransform, so callers holding finished
// coordinates set the identity first. On failure ModelError is set and the count stays as it was.
void Model::AddVertex(const Vector3& position) {
    if (VertexCount >= VertexCapacity) {
        ModelError = meVerticesFull;
        return;
    }
    // TransformPoint works in place, so it gets a copy; the array is written only once the result
    // is known to fit.
    Vector3 p = position;
    {
        OverflowScope scope;
        TransformPoint(*CurrentTransform, p);
        if (scope.Overflowed()) {
            ModelError = meNumberOverflow;
            return;
        }
    }
    ModelVertex& vertex = Vertices[VertexCount];
    vertex.Position = p;
    // The slot may still hold a vertex that was undone or deleted, whose selection flag must not
    // carry over.
    vertex.Flags = 0;
    ++VertexCount;
}

void Model::AddJoin(uint16_t a, uint16_t b) {
    if (JoinCount >= JoinCapacity) {
        ModelError = meJoinsFull;
        return;
    }
    Joins[JoinCount] = Join{a, b};
    ++JoinCount;
}

// Scans all joins and ignores direction: adding 5-3 when 3-5 exists does nothing and leaves the
// stored direction alone.
void Model::AddUniqueJoin(uint16_t a, uint16_t b) {
    for (uint16_t i = 0; i < JoinCount; ++i) {
        const Join& join = Joins[i];
        if ((join.First == a && join.Second == b) || (join.First == b && join.Second == a)) return;
    }
    AddJoin(a, b);
}

void Model::StorePolygon(uint8_t vertexCount, const uint16_t* vertices, uint16_t flags) {
    if (PolygonCount >= PolygonCapacity) {
        ModelError = mePolygonsFull;
        return;
    }
    ModelPolygon& polygon = Polygons[PolygonCount];
    polygon.Attribute = CurrentAttribute;
    polygon.VertexCount = vertexCount;
    // pfKeepOrder only tells AddQuad and AddTriangle how to order the corners, so it is dropped
    // before storing.
    polygon.Flags = flags & uint16_t(~pfKeepOrder);
    std::copy(vertices, vertices + vertexCount, polygon.Vertices);
    // The record is already written, but it counts only if its vertices differ. A degenerate one
    // such as 3, 4, 4 stays beyond the count without an error, and the next add overwrites it.
    if (!HasRepeatedVertex(vertices, vertexCount)) ++PolygonCount;
}

// Without pfKeepOrder the corners are stored backwards: 1, 2, 3, 4 becomes 4, 3, 2, 1.
void Model::AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t flags) {
    const uint16_t kept[4] = {a, b, c, d}, reversed[4] = {d, c, b, a};
    StorePolygon(4, (flags & pfKeepOrder) ? kept : reversed, flags);
}

void Model::AddTriangle(uint16_t a, uint16_t b, uint16_t c, uint16_t flags) {
    const uint16_t kept[3] = {a, b, c}, reversed[3] = {c, b, a};
    StorePolygon(3, (flags & pfKeepOrder) ? kept : reversed, flags);
}

void Model::AddLine(uint16_t a, uint16_t b, uint16_t flags) {
    const uint16_t line[2] = {a, b};
    StorePolygon(2, line, flags);
}

void Model::AddStrip(uint16_t first, uint16_t count, uint16_t flags, uint8_t mode) {
    if (count < 2) return;  // a run of fewer than two vertices has no joins or polygons
    // Sums are done in int and wrap to 16 bits only in Index.
    const int n = count, last = first + n - 1;
    if (mode & smJoins) {
        const bool unique = (mode & smUniqueJoins) != 0;
        auto join = [&](int a, int b) {
            if (unique)
                AddUniqueJoin(Index(a), Index(b));
            else
                AddJoin(Index(a), Index(b));
        };
        for (int i = 0; i <= n - 2; ++i) join(first + i, first + i + 1);
        if (flags & pfClosed) join(last, first);
    }
    if (!(mode & smPolygons)) return;
    const uint16_t polygonFlags = flags & 0xFF;
    if (n == 2) {
        AddLine(first, Index(first + 1), polygonFlags);
        return;
    }
    // Fills the outline by pairing vertices from both ends inwards. For first = 10 and n = 7 the
    // quads are 10, 11, 15, 16 and 11, 12, 14, 15, and the odd vertex leaves triangle 12, 13, 14.
    // An even n ends with a quad.
    int i = 0;
    if (n >= 4) {
        for (; i + 1 != n / 2; ++i)
            AddQuad(Index(first + i), Index(first + i + 1), Index(last - i - 1), Index(last - i),
                    polygonFlags);
    }
    if (n % 2 == 1) AddTriangle(Index(first + i), Index(first + i + 1), Index(first + i + 2), polygonFlags);
}

// Does for a list of indices what AddStrip does for a consecutive run. A null list or fewer than
// two entries adds nothing, but the polygon selection is still updated.
void Model::AddPolygonFromList(const uint16_t* list, uint16_t count, uint16_t flags, uint8_t mode) {
    if (list != nullptr && count >= 2) {
        const int n = count;
        if (mode & smJoins) {
            const bool unique = (mode & smUniqueJoins) != 0;
            auto join = [&](uint16_t a, uint16_t b) {
                if (unique)
                    AddUniqueJoin(a, b);
                else
                    AddJoin(a, b);
            };
            for (int k = 0; k <= n - 2; ++k) join(list[k], list[k + 1]);
            if (flags & pfClosed) join(list[n - 1], list[0]);
        }
        if (mode & smPolygons) {
            const uint16_t polygonFlags = flags & 0xFF;
            if (n == 2) {
                // The line runs from the second point to the first, the reverse of AddStrip.
                AddLine(list[1], list[0], polygonFlags);
            } else {
                int i = 0;
                if (n >= 4) {
                    for (; i + 1 != n / 2; ++i)
                        AddQuad(list[i], list[i + 1], list[n - 2 - i], list[n - 1 - i], polygonFlags);
                }
                if (n % 2 == 1) AddTriangle(list[i], list[i + 1], list[i + 2], polygonFlags);
            }
        }
    }
    UpdatePolygonSelection();
}

// Links two runs of equal length with a join between each facing pair and a quad between
// neighbouring pairs. With runs at 0 and 4 and count 4, the first quad is 0, 1, 5, 4 and the
// closing one 3, 0, 4, 7. Joins along the runs themselves are not added.
void Model::BridgeRings(uint16_t firstA, uint16_t firstB, uint16_t count, uint16_t flags, bool closed) {
    if (count == 0) return;
    const int a = firstA, b = firstB, n = count;
    for (int i = 0; i < n; ++i) {
        AddJoin(Index(a + i), Index(b + i));
        if (i < n - 1) AddQuad(Index(a + i), Index(a + i + 1), Index(b + i + 1), Index(b + i), flags);
    }
    if (closed) AddQuad(Index(a + n - 1), Index(a), Index(b), Index(b + n - 1), flags);
}

// The fan always closes: for first = 0 and count 4 the base edges are 1-0, 2-1, 3-2 and finally
// 0-3. With count 1 the closing triangle repeats a vertex, so StorePolygon does not count it.
void Model::FanToApex(uint16_t first, uint16_t apex, uint16_t count, uint16_t flags) {
    if (count == 0) return;
    const int a = first, n = count;
    for (int i = 0; i < n; ++i) AddJoin(Index(a + i), apex);
    for (int j = 0; j <= n - 2; ++j) AddTriangle(Index(a + j + 1), Index(a + j), apex, flags);
    AddTriangle(Index(a), Index(a + n - 1), apex, flags);
}

// Shifts later joins down one slot, keeping their order, so a loop that removes at i must look at
// i again.
void Model::RemoveJoin(uint16_t i) {
    if (i >= JoinCount) return;
    std::copy(Joins.get() + i + 1, Joins.get() + JoinCount, Joins.get() + i);
    --JoinCount;
}

void Model::RemovePolygon(uint16_t i) {
    if (i >= PolygonCount) return;
    std::copy(Polygons.get() + i + 1, Polygons.get() + PolygonCount, Polygons.get() + i);
    --PolygonCount;
}

// Saves counts, not records, so changes made inside existing records are not covered.
void Model::TakeSnapshot() {
    SavedVertexCount = VertexCount;
    SavedJoinCount = JoinCount;
    SavedPolygonCount = PolygonCount;
}

// Swapping makes a second call redo the first: with 8 saved and 12 present, the count drops to 8
// and the next call returns it to 12, as records 8 to 11 are still there. The selection list is
// emptied because it could name vertices beyond the new count.
void Model::UndoAdditions() {
    SelectedCount = 0;
    std::swap(VertexCount, SavedVertexCount);
    std::swap(JoinCount, SavedJoinCount);
    std::swap(PolygonCount, SavedPolygonCount);
}

// The snapshot must come before the counts are zeroed; the records stay, so UndoAdditions can
// bring them back.
void Model::ClearModel() {
    TakeSnapshot();
    SelectedCount = 0;
    VertexCount = 0;
    JoinCount = 0;
    PolygonCount = 0;
}

// Assigns instead of swapping, so the snapshot stays valid and the abandoned additions cannot be
// redone.
void Model::RollBack() {
    VertexCount = SavedVertexCount;
    JoinCount = SavedJoinCount;
    PolygonCount = SavedPolygonCount;
}
