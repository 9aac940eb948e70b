/*
 * Checks deleting and merging of selected vertices in two ways. First the library functions run
 * against slow reference versions that handle one record after another: a seeded generator builds
 * the same object twice, each version changes one of them, and the two models are compared record
 * by record, spare ones included. Then small hand-made objects pin single rules whose numbers can
 * be followed on paper. Both versions report through the global ModelError, so it is saved and
 * cleared between the two calls.
 */
#include <gtest/gtest.h>

#include <random>

#include "EditingFixture.h"
#include "model/Editing.h"
#include "model/Primitives.h"

using Deleting = EditingTest;
using Merging = EditingTest;

namespace {

// The bound is the capacity and not the count: it only keeps the read inside the array, whatever
// number a record holds.
bool Flagged(const Model& m, uint16_t v) {
    return v < m.VertexCapacity && (m.Vertices[v].Flags & vfSelected);
}

// Delete written the plain way, one record at a time, to compare the fast one against.
void ReferenceDelete(Model& m, uint8_t parts) {
    if (m.SelectedCount == 0) {
        ModelError = meNoSelection;
        return;
    }
    // Together with their vertices, joins and polygons go as soon as one end or corner is
    // selected, since that point disappears. When the vertices stay, only records that are wholly
    // selected go.
    const bool all = parts & dsVertices;
    if (parts & dsJoins) {
        // The index stands still after a removal, because another record may now be in that place.
        for (uint16_t j = 0; j < m.JoinCount;) {
            const bool a = Flagged(m, m.Joins[j].First), b = Flagged(m, m.Joins[j].Second);
            if (all ? (a || b) : (a && b))
                m.RemoveJoin(j);
            else
                ++j;
        }
    }
    if (parts & dsPolygons) {
        // This trusts the flags stored in the polygon, so UpdatePolygonSelection must have run
        // since the last change of the selection or of the corners.
        const uint16_t touching = all ? (pfAllSelected | pfPartSelected) : pfAllSelected;
        for (uint16_t p = 0; p < m.PolygonCount;) {
            if (m.Polygons[p].Flags & touching)
                m.RemovePolygon(p);
            else
                ++p;
        }
    }
    if (!all) return;
    // After a removal i stays as well: the next vertex has moved into its place and may be
    // selected too.
    for (uint16_t i = 0; i < m.VertexCount;) {
        if (!(m.Vertices[i].Flags & vfSelected)) {
            ++i;
            continue;
        }
        // References above the removed vertex drop by one: with 2 removed, 5 becomes 4. A
        // reference to i itself, possible when the joins were not asked to go, keeps its number
        // and then means the vertex that moved in.
        for (uint16_t j = 0; j < m.JoinCount; ++j) {
            if (m.Joins[j].First > i) --m.Joins[j].First;
            if (m.Joins[j].Second > i) --m.Joins[j].Second;
        }
        // All four slots are adjusted, also those beyond the polygon's own count, because the
        // comparison reads them too.
        for (uint16_t p = 0; p < m.PolygonCount; ++p)
            for (uint16_t& slot : m.Polygons[p].Vertices)
                if (slot > i) --slot;
        // Moving the rest down keeps the order of the vertices. The last record stays behind as a
        // leftover past the new count, and the fast version must leave the same one.
        for (uint16_t v = i; v + 1 < m.VertexCount; ++v) m.Vertices[v] = m.Vertices[v + 1];
        --m.VertexCount;
    }
    // Reached only when vertices were deleted; deleting joins or polygons alone leaves the
    // selection as it was.
    m.SelectedCount = 0;
}

// Merge written the plain way (lines follow their merged ends, as the program does).
void ReferenceMerge(Model& m) {
    if (m.SelectedCount < 2) {
        ModelError = meTooFewPoints;
        return;
    }
    // The vertex selected first is the one that stays. Without its flag it is neither redirected
    // nor deleted, and from here on a flagged vertex means one that is merged away.
    const uint16_t target = m.Selection[0];
    m.Vertices[target].Flags &= ~vfSelected;
    // A join between two merged points is not removed: both of its ends become the target.
    for (uint16_t j = 0; j < m.JoinCount; ++j) {
        if (Flagged(m, m.Joins[j].First)) m.Joins[j].First = target;
        if (Flagged(m, m.Joins[j].Second)) m.Joins[j].Second = target;
    }
    for (uint16_t p = 0; p < m.PolygonCount;) {
        ModelPolygon& polygon = m.Polygons[p];
        bool remove = false;
        if (polygon.VertexCount == 2) {
            // With target 0, a line (1, 2) between two merged points first becomes (0, 2); then
            // its second end finds the target at the other side and the line goes. A line with one
            // merged end just follows to the target.
            for (int s = 0; s < 2 && !remove; ++s) {
                if (!Flagged(m, polygon.Vertices[s])) continue;
                if (polygon.Vertices[1 - s] == target)
                    remove = true;
                else
                    polygon.Vertices[s] = target;
            }
        } else {
            // The loop ends at the first slot that is dropped, as the later ones have moved. When
            // 0, 1 and 2 of the quad (0, 1, 2, 3) merge into 0, (0, 2, 3) is left; it still uses
            // the flagged vertex 2, so the delete below takes it away.
            for (int s = 0; s < polygon.VertexCount; ++s)
                if (Flagged(m, polygon.Vertices[s]) && ReplaceVertex(polygon, s, target)) break;
            remove = polygon.VertexCount < 3;
        }
        if (remove)
            m.RemovePolygon(p);
        else
            ++p;
    }
    // Takes the target out of the list, so that only the vertices to delete remain. As at least
    // two were selected, at least one is left and the delete does not stop for an empty selection.
    for (uint16_t k = 1; k < m.SelectedCount; ++k) m.Selection[k - 1] = m.Selection[k];
    --m.SelectedCount;
    // Has to come before the delete: corners and flags have changed above, and the delete chooses
    // polygons by these stored flags.
    m.UpdatePolygonSelection();
    ReferenceDelete(m, dsAll);
    m.SelectedCount = 0;
    m.ComputeSelectionBox();
    m.UpdatePolygonSelection();
}

// The same random object built into two models.
void RandomObject(Model& m, uint32_t seed, int vertices, int joins, int polygons, int selected) {
    // The seed alone decides the numbers, so two calls with equal arguments build equal objects.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> vertex(0, vertices - 1);
    for (int v = 0; v < vertices; ++v) {
        Vector3 p;
        SetVector(v, static_cast<int>(random() % 100), -v, p);
        m.AddVertex(p);
    }
    for (int j = 0; j < joins; ++j)
        m.AddJoin(static_cast<uint16_t>(vertex(random)), static_cast<uint16_t>(vertex(random)));
    for (int p = 0; p < polygons; ++p) {
        const int n = 2 + static_cast<int>(random() % 3);
        uint16_t v[4];
        for (uint16_t& x : v)
            x = static_cast<uint16_t>(random() % (vertices + 5));  // spare slots hold anything
        for (int k = 0; k < n; ++k) v[k] = static_cast<uint16_t>(vertex(random));
        CurrentAttribute = static_cast<uint8_t>(p);
        if (n == 2) m.AddLine(v[0], v[1], 0);
        if (n == 3) m.AddTriangle(v[0], v[1], v[2], pfKeepOrder);
        if (n == 4) m.AddQuad(v[0], v[1], v[2], v[3], pfKeepOrder);
        // Writes the unused slots straight into the new record. Their numbers run up to four past
        // the last vertex, which shows whether both versions renumber spare slots alike.
        if (m.PolygonCount > 0) std::copy(v + n, v + 4, m.Polygons[m.PolygonCount - 1].Vertices + n);
    }
    for (int k = 0; k < selected; ++k) m.SelectVertex(static_cast<uint16_t>(vertex(random)));
    // The delete relies on polygon flags that match the selection, so they are worked out before
    // the model is handed over.
    m.ComputeSelectionBox();
    m.UpdatePolygonSelection();
}

// Every record of every array, in use or not, and the counts and selection.
void ExpectSameModel(const Model& a, const Model& b) {
    // A failed ASSERT leaves only this function. The calling loop goes on with the next seed, and
    // its trace names the one that failed.
    ASSERT_EQ(a.VertexCount, b.VertexCount);
    ASSERT_EQ(a.JoinCount, b.JoinCount);
    ASSERT_EQ(a.PolygonCount, b.PolygonCount);
    ASSERT_EQ(a.SelectedCount, b.SelectedCount);
    for (uint16_t k = 0; k < a.VertexCapacity; ++k)
        ASSERT_EQ(a.Selection[k], b.Selection[k]) << "selection " << k;
    for (uint16_t v = 0; v < a.VertexCapacity; ++v) {
        ASSERT_TRUE(a.Vertices[v].Position.x.SameBytes(b.Vertices[v].Position.x)) << "vertex " << v;
        ASSERT_TRUE(a.Vertices[v].Position.y.SameBytes(b.Vertices[v].Position.y)) << "vertex " << v;
        ASSERT_EQ(a.Vertices[v].Flags, b.Vertices[v].Flags) << "vertex " << v;
    }
    for (uint16_t j = 0; j < a.JoinCapacity; ++j) {
        ASSERT_EQ(a.Joins[j].First, b.Joins[j].First) << "join " << j;
        ASSERT_EQ(a.Joins[j].Second, b.Joins[j].Second) << "join " << j;
    }
    for (uint16_t p = 0; p < a.PolygonCapacity; ++p) {
        const ModelPolygon &x = a.Polygons[p], &y = b.Polygons[p];
        ASSERT_EQ(x.Attribute, y.Attribute) << "polygon " << p;
        ASSERT_EQ(x.VertexCount, y.VertexCount) << "polygon " << p;
        ASSERT_EQ(x.Flags, y.Flags) << "polygon " << p;
        for (int s = 0; s < 4; ++s)
            ASSERT_EQ(x.Vertices[s], y.Vertices[s]) << "polygon " << p << " slot " << s;
    }
}

}  // namespace

TEST(DeleteSelection, SameArraysAsRemovingOneRecordAtATime) {
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        for (uint8_t parts : {dsAll, dsVertices, dsJoins, dsPolygons, uint8_t(dsJoins | dsPolygons),
                              uint8_t(dsVertices | dsPolygons)}) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " parts " << int(parts));
            ResetModelState();
            Model fast(90, 90, 90), reference(90, 90, 90);
            // Every seventh seed draws 60 times from the 60 vertices, for large selections. The
            // others draw 0 to 11 times; a seed such as 12 draws none and takes the path for an
            // empty selection.
            const int selected = static_cast<int>(seed % 7 == 0 ? 60 : seed % 12);
            RandomObject(fast, seed, 60, 70, 60, selected);
            RandomObject(reference, seed, 60, 70, 60, selected);
            DeleteSelection(fast, parts);
            // The reference reports through the same global, so the result is kept and the global
            // cleared before it runs.
            const uint16_t error = ModelError;
            ModelError = 0;
            ReferenceDelete(reference, parts);
            EXPECT_EQ(error, ModelError);
            ExpectSameModel(fast, reference);
        }
    }
    ResetModelState();
}

TEST(MergeSelection, SameArraysAsMergingOneRecordAtATime) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        ResetModelState();
        Model fast(50, 60, 60), reference(50, 60, 60);
        // Up to eight draws; with none or one, as for seeds 9 and 10, both versions must refuse
        // with the same error.
        const int selected = static_cast<int>(seed % 9);
        RandomObject(fast, seed, 30, 40, 40, selected);
        RandomObject(reference, seed, 30, 40, 40, selected);
        MergeSelection(fast);
        const uint16_t error = ModelError;
        ModelError = 0;
        ReferenceMerge(reference);
        EXPECT_EQ(error, ModelError);
        ExpectSameModel(fast, reference);
    }
    ResetModelState();
}

// A corner of a cube belongs to three edges and three faces, so 12 - 3 joins and 6 - 3 faces
// remain.
TEST_F(Deleting, CubeCornerTakesItsJoinsAndFaces) {
    MakeBox(*model, 0, 0, 0, 10, 10, 10, pfClosed);
    std::vector<Vector3> positions;
    for (uint16_t v = 0; v < 8; ++v) positions.push_back(model->Vertices[v].Position);
    Select({5});
    DeleteSelection(*model, dsAll);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model->VertexCount, 7);
    EXPECT_EQ(model->JoinCount, 9);
    EXPECT_EQ(model->PolygonCount, 3);
    EXPECT_EQ(model->SelectedCount, 0);
    // The vertices above 5 moved down one place and every reference followed them.
    for (uint16_t v = 0; v < 7; ++v)
        EXPECT_TRUE(model->Vertices[v].Position.x.SameBytes(positions[v < 5 ? v : v + 1].x));
    // Vertex 7 has become vertex 6, so a 7 left anywhere would point past the end.
    for (auto [a, b] : Joins()) {
        EXPECT_LT(a, 7);
        EXPECT_LT(b, 7);
    }
    for (uint16_t p = 0; p < 3; ++p)
        for (uint16_t v : PolygonVertices(p)) EXPECT_LT(v, 7);
}

// The four edges of the face have both ends selected and go, 12 - 4 = 8; the four leading away
// from it have one and stay. The side faces are partly selected and stay too. The second call
// works on the selection that the first one left.
TEST_F(Deleting, JoinsOrPolygonsAloneKeepTheVerticesAndSelection) {
    MakeBox(*model, 0, 0, 0, 10, 10, 10, pfClosed);
    Select({0, 1, 2, 3});  // the whole first face
    DeleteSelection(*model, dsJoins);
    EXPECT_EQ(model->JoinCount, 8) << "only joins with both ends selected";
    EXPECT_EQ(model->PolygonCount, 6);
    DeleteSelection(*model, dsPolygons);
    EXPECT_EQ(model->PolygonCount, 5) << "only the selected face";
    EXPECT_EQ(model->VertexCount, 8);
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{0, 1, 2, 3}));
}

TEST_F(Deleting, NothingSelected) {
    MakeBox(*model, 0, 0, 0, 10, 10, 10, pfClosed);
    DeleteSelection(*model, dsAll);
    EXPECT_EQ(ModelError, meNoSelection);
    EXPECT_EQ(model->VertexCount, 8);
}

// The target is 9 in each case. Dropping a slot moves the later corners up and lowers the count.
// In the fourth case the 9 found is the slot itself, which must not count as a second one, or the
// corner would be lost.
TEST(ReplaceVertex, Slots) {
    struct Case {
        std::vector<uint16_t> before;
        int slot;
        bool removed;
        std::vector<uint16_t> after;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 1, false, {1, 9, 3, 4}},  // target elsewhere: the slot takes it
        {{1, 2, 9, 4}, 1, true, {1, 9, 4}},      // target present: the slot goes
        {{9, 2, 3}, 2, true, {9, 2}},
        {{1, 9, 3}, 1, false, {1, 9, 3}},  // the slot holds the target already
        {{1, 2}, 0, false, {1, 2}},        // lines are left to the merge
    };
    for (const Case& c : cases) {
        ModelPolygon polygon;
        polygon.VertexCount = static_cast<uint8_t>(c.before.size());
        std::copy(c.before.begin(), c.before.end(), polygon.Vertices);
        EXPECT_EQ(ReplaceVertex(polygon, c.slot, 9), c.removed);
        EXPECT_EQ(std::vector<uint16_t>(polygon.Vertices, polygon.Vertices + polygon.VertexCount), c.after);
    }
}

TEST_F(Merging, EndsOfAJoinBecomeOnePoint) {
    AddVertex(0, 0, 0);
    AddVertex(5, 0, 0);
    AddVertex(9, 9, 9);
    model->AddJoin(0, 1);
    model->AddJoin(1, 2);
    // Vertex 1 is selected first and is the target. Vertex 0 goes, so 1 and 2 are renumbered to 0
    // and 1: join (0, 1) turns into (1, 1) and then (0, 0), and join (1, 2) into (0, 1).
    Select({1, 0});
    MergeSelection(*model);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model->VertexCount, 2);
    EXPECT_EQ(X(0), 5) << "the target keeps its position";
    EXPECT_EQ(Joins(), (std::vector<std::pair<uint16_t, uint16_t>>{{0, 0}, {0, 1}}));
    EXPECT_EQ(model->SelectedCount, 0);
}

TEST_F(Merging, TwoCornersOfAQuadMakeATriangle) {
    for (int k = 0; k < 5; ++k) AddVertex(k, 0, 0);
    model->AddQuad(0, 1, 2, 3, pfKeepOrder);
    model->AddTriangle(1, 2, 4, pfKeepOrder);  // collapses to a line and goes
    // The target is 1. The quad already has it, so the slot of 2 is dropped and (0, 1, 3) remains.
    Select({1, 2});
    MergeSelection(*model);
    ASSERT_EQ(model->PolygonCount, 1);
    EXPECT_EQ(PolygonVertices(0), (std::vector<uint16_t>{0, 1, 2}));  // (0, 1, 3) renumbered
    EXPECT_EQ(model->VertexCount, 4);
}

TEST_F(Merging, LinesFollowTheMergedPointAndSurviveElsewhere) {
    for (int k = 0; k < 6; ++k) AddVertex(k, 0, 0);
    model->AddLine(4, 5, pfOutline);  // away from the merge
    model->AddLine(0, 2, pfOutline);  // from a merged point to elsewhere
    model->AddLine(1, 2, pfOutline);  // between the merged points
    // Here 2 is the target and 1 goes, so every number above 1 drops by one: (4, 5) becomes (3,
    // 4).
    Select({2, 1});
    MergeSelection(*model);
    ASSERT_EQ(model->PolygonCount, 2);
    EXPECT_EQ(PolygonVertices(0), (std::vector<uint16_t>{3, 4}));
    EXPECT_EQ(PolygonVertices(1), (std::vector<uint16_t>{0, 1}));  // (0, 2 -> 1 after the delete)
}

TEST_F(Merging, NeedsTwoPoints) {
    AddVertex(0, 0, 0);
    Select({0});
    MergeSelection(*model);
    EXPECT_EQ(ModelError, meTooFewPoints);
    EXPECT_EQ(model->VertexCount, 1);
}
