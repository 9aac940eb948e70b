// The model store's construction, the add and remove operations and the capacity errors.
#include <gtest/gtest.h>

#include <vector>

#include "model/Model.h"
#include "tests/model/ModelStoreFixture.h"
#include "tests/support/RealTesting.h"

namespace {

using Indices = std::vector<uint16_t>;

TEST_F(ModelStore, StartsEmptyWithTheDocumentedState) {
    EXPECT_EQ(model->VertexCapacity, 8);
    EXPECT_EQ(model->JoinCapacity, 6);
    EXPECT_EQ(model->PolygonCapacity, 5);
    // The counts are unsigned, so the sum can be 0 only if every one of them is 0.
    EXPECT_EQ(model->VertexCount + model->JoinCount + model->PolygonCount + model->SelectedCount, 0);
    EXPECT_EQ(model->SavedVertexCount + model->SavedJoinCount + model->SavedPolygonCount, 0);
    EXPECT_EQ(model->FirstNewVertex + model->FirstNewJoin + model->FirstNewPolygon, 0);
    EXPECT_TRUE(model->FileName.empty());
    for (int i = 0; i < 9; ++i) EXPECT_SAME_REAL48(model->ViewMatrix.m[i], IdentityTransform.m[i]);
    EXPECT_TRUE(model->SelectionMax.x.IsZero() && model->SelectionMin.z.IsZero());
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(CurrentAttribute, 15);
    EXPECT_EQ(SecondAttribute, 0);
    EXPECT_EQ(CurrentTransform, &IdentityTransform);
    // 0.3 has no exact binary form, so the expected value is rounded through Real48 as well before
    // the bytes are compared.
    EXPECT_SAME_REAL48(ViewScale, Real48(0.3L));
}

TEST_F(ModelStore, AddVertexAppliesTheCurrentTransform) {
    Transform shift;
    SetTranslation(shift, 10, 0, -1);
    model->AddVertex(V(1, 2, 3));
    CurrentTransform = &shift;
    // The transform is applied while the vertex is being stored: (1, 2, 3) becomes (11, 2, 2). The
    // first vertex went in before the change and keeps its position, so a later change of
    // CurrentTransform does not move what is already there.
    model->AddVertex(V(1, 2, 3));
    ASSERT_EQ(model->VertexCount, 2);
    EXPECT_EQ(static_cast<long double>(model->Vertices[0].Position.x), 1.0L);
    EXPECT_EQ(static_cast<long double>(model->Vertices[1].Position.x), 11.0L);
    EXPECT_EQ(static_cast<long double>(model->Vertices[1].Position.z), 2.0L);
    EXPECT_EQ(model->Vertices[1].Flags, 0);
}

struct PolygonCase {
    const char* what;
    int kind;  // 4 quad, 3 triangle, 2 line
    uint16_t flags;
    Indices stored;
};

// Quads and triangles turn their corners round unless pfKeepOrder is given; AddLine stores its two
// ends as passed in either case.
TEST_F(ModelStore, PolygonsAreStoredReversedUnlessKeptInOrder) {
    const PolygonCase cases[] = {
        {"quad", 4, pfSmooth, {3, 2, 1, 0}},   {"quad kept", 4, pfSmooth | pfKeepOrder, {0, 1, 2, 3}},
        {"triangle", 3, pfOutline, {2, 1, 0}}, {"triangle kept", 3, pfKeepOrder, {0, 1, 2}},
        {"line", 2, pfDoubleSided, {0, 1}},    {"line kept", 2, pfKeepOrder, {0, 1}},
    };
    for (const PolygonCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs an empty model, because the checks look at polygon 0. The attribute
        // must be set after this call, which puts CurrentAttribute back to its default.
        SetUp();
        CurrentAttribute = 42;
        const Vector3 marker = V(9, 9, 9);
        // The slot is written before any polygon exists. The add then fills the same slot, and the
        // marker shows which fields it does not touch.
        model->Polygons[0].Normal = marker;
        if (c.kind == 4) model->AddQuad(0, 1, 2, 3, c.flags);
        if (c.kind == 3) model->AddTriangle(0, 1, 2, c.flags);
        if (c.kind == 2) model->AddLine(0, 1, c.flags);
        ASSERT_EQ(model->PolygonCount, 1);
        EXPECT_EQ(PolygonVertices(0), c.stored);
        EXPECT_EQ(model->Polygons[0].Flags, c.flags & ~pfKeepOrder);
        EXPECT_EQ(model->Polygons[0].Attribute, 42);
        EXPECT_SAME_REAL48(model->Polygons[0].Normal.x, marker.x);  // the add leaves the normal alone
    }
}

TEST_F(ModelStore, DegeneratePolygonsAreDroppedSilently) {
    // The repeated corner need not be next to its twin: here vertex 1 stands second and fourth.
    // One repetition is enough to drop the polygon, with or without pfKeepOrder, and ModelError
    // stays 0, so a caller learns of it only from the count.
    model->AddQuad(0, 1, 2, 1, 0);
    model->AddQuad(4, 4, 5, 6, pfKeepOrder);
    model->AddTriangle(3, 3, 3, 0);
    model->AddLine(2, 2, 0);
    EXPECT_EQ(model->PolygonCount, 0);
    EXPECT_EQ(ModelError, 0);
    model->AddTriangle(0, 1, 2, 0);
    EXPECT_EQ(model->PolygonCount, 1);
}

TEST_F(ModelStore, UniqueJoinsIgnoreDirection) {
    model->AddJoin(3, 5);
    model->AddUniqueJoin(5, 3);
    model->AddUniqueJoin(3, 5);
    EXPECT_EQ(model->JoinCount, 1);
    // This join shares just one end with the first, so it counts as new.
    model->AddUniqueJoin(3, 6);
    ASSERT_EQ(model->JoinCount, 2);
    EXPECT_EQ(model->Joins[1].First, 3);
    EXPECT_EQ(model->Joins[1].Second, 6);
}

struct CapacityCase {
    const char* what;
    void (*fill)(Model&, int i);
    // A pointer to a member lets one loop read whichever of the three counts the case is about.
    uint16_t Model::*count;
    uint16_t capacity;
    uint16_t error;
};

TEST_F(ModelStore, AnAddAtCapacitySetsTheErrorAndKeepsFailingUntilRolledBack) {
    const CapacityCase cases[] = {
        {"vertices", [](Model& m, int i) { m.AddVertex(V(i, 0, 0)); }, &Model::VertexCount, 8,
         meVerticesFull},
        {"joins", [](Model& m, int i) { m.AddJoin(uint16_t(i), uint16_t(i + 1)); }, &Model::JoinCount, 6,
         meJoinsFull},
        {"unique joins", [](Model& m, int i) { m.AddUniqueJoin(uint16_t(i), uint16_t(i + 1)); },
         &Model::JoinCount, 6, meJoinsFull},
        {"quads", [](Model& m, int i) { m.AddQuad(uint16_t(i), 20, 21, 22, 0); }, &Model::PolygonCount, 5,
         mePolygonsFull},
        {"triangles", [](Model& m, int i) { m.AddTriangle(uint16_t(i), 20, 21, 0); }, &Model::PolygonCount, 5,
         mePolygonsFull},
        {"lines", [](Model& m, int i) { m.AddLine(uint16_t(i), 20, 0); }, &Model::PolygonCount, 5,
         mePolygonsFull},
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.fill(*model, 0);
        // Two records go in before the snapshot, so the rollback has to return to 2 and cannot
        // pass by merely emptying the model.
        c.fill(*model, 1);
        model->TakeSnapshot();  // the command starts here
        const uint16_t before = (*model).*c.count;
        int i = 2;
        // Filling the last free slot is no error yet: for vertices i runs from 2 to 7 and the
        // eighth add still succeeds. The polygon cases use corners 20 to 22 in a model with room
        // for 8 vertices, which works because the adds do not check that a corner exists.
        for (; (*model).*c.count < c.capacity; ++i) c.fill(*model, i);
        EXPECT_EQ(ModelError, 0);
        const Model& m = *model;
        // Indices 7, 5 and 4 are the last slots for capacities of 8, 6 and 5. The copies are taken
        // while the arrays are full, to show that the refused add writes nothing over them.
        const ModelVertex lastVertex = m.Vertices[7];
        const Join lastJoin = m.Joins[5];
        const ModelPolygon lastPolygon = m.Polygons[4];
        c.fill(*model, i++);
        EXPECT_EQ(ModelError, c.error);
        EXPECT_EQ((*model).*c.count, c.capacity);
        // Nothing was overwritten.
        EXPECT_TRUE(m.Vertices[7].Position.x.SameBytes(lastVertex.Position.x));
        EXPECT_EQ(m.Joins[5].Second, lastJoin.Second);
        EXPECT_EQ(m.Polygons[4].Vertices[0], lastPolygon.Vertices[0]);
        // The error is cleared by hand so that the next failing add has to set it again itself;
        // otherwise the old value would satisfy the check.
        ModelError = 0;
        c.fill(*model, i++);  // the next add of the same kind fails the same way
        EXPECT_EQ(ModelError, c.error);
        model->RollBack();
        EXPECT_EQ((*model).*c.count, before);
        ModelError = 0;
    }
}

TEST_F(ModelStore, RollBackUndoesEveryKindOfAdditionOfTheCommand) {
    AddVertices(2);
    model->AddJoin(0, 1);
    model->AddLine(0, 1, 0);
    model->TakeSnapshot();
    // A command that runs out of vertices half-way keeps going with joins and polygons.
    for (int i = 0; i < 10; ++i) {
        // The counts start at 2, 1 and 1 against capacities of 8, 6 and 5. Polygons are first
        // refused at i = 4, joins at i = 5 and vertices at i = 6, and the loop carries on
        // regardless, since an add reports failure only through ModelError.
        model->AddVertex(V(i, i, i));
        model->AddJoin(uint16_t(i), uint16_t(i + 1));
        model->AddTriangle(uint16_t(i), uint16_t(i + 1), uint16_t(i + 2), 0);
    }
    EXPECT_NE(ModelError, 0);
    model->RollBack();
    EXPECT_EQ(model->VertexCount, 2);
    EXPECT_EQ(model->JoinCount, 1);
    EXPECT_EQ(model->PolygonCount, 1);
}

// The expected polygons are listed in the order they are added, each with its corners as stored;
// joins is only a number.
struct StripCase {
    const char* what;
    uint16_t count;
    uint16_t flags;
    uint8_t mode;
    std::vector<Indices> polygons;
    int joins;
};

// Each quad takes the two outermost vertices at both ends of the run, and the inner pair becomes
// the ends for the next step. For 10 to 16 that gives 10, 11, 15, 16, then 11, 12, 14, 15, and the
// remaining 12, 13, 14 form a triangle. Without pfKeepOrder each polygon is stored reversed.
TEST_F(ModelStore, StripsCutTheRunFromBothEnds) {
    model = std::make_unique<Model>(20, 20, 20);
    const StripCase cases[] = {
        {"two: a line", 2, 0, smPolygons, {{10, 11}}, 0},
        {"three: one triangle", 3, 0, smPolygons, {{12, 11, 10}}, 0},
        {"four: one quad", 4, 0, smPolygons, {{13, 12, 11, 10}}, 0},
        {"five: quad and triangle", 5, 0, smPolygons, {{14, 13, 11, 10}, {13, 12, 11}}, 0},
        {"five kept", 5, pfKeepOrder, smPolygons, {{10, 11, 13, 14}, {11, 12, 13}}, 0},
        {"six: two quads", 6, pfKeepOrder, smPolygons, {{10, 11, 14, 15}, {11, 12, 13, 14}}, 0},
        {"seven", 7, pfKeepOrder, smPolygons, {{10, 11, 15, 16}, {11, 12, 14, 15}, {12, 13, 14}}, 0},
        {"joins only", 4, 0, smJoins, {}, 3},
        {"closed joins", 4, pfClosed, smJoins | smPolygons, {{13, 12, 11, 10}}, 4},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.what);
        model->ClearModel();
        model->AddStrip(10, c.count, c.flags, c.mode);
        ASSERT_EQ(model->PolygonCount, c.polygons.size());
        for (size_t p = 0; p < c.polygons.size(); ++p) EXPECT_EQ(PolygonVertices(int(p)), c.polygons[p]) << p;
        EXPECT_EQ(model->JoinCount, c.joins);
    }
    EXPECT_EQ(ModelError, 0);
}

TEST_F(ModelStore, StripJoinsRunAlongAndCloseBack) {
    model->AddStrip(2, 4, pfClosed, smJoins);
    ASSERT_EQ(model->JoinCount, 4);
    // The closing join is added last and runs from the end of the run back to its start, so four
    // vertices give four joins where an open run gives three.
    const uint16_t expected[4][2] = {{2, 3}, {3, 4}, {4, 5}, {5, 2}};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(model->Joins[j].First, expected[j][0]);
        EXPECT_EQ(model->Joins[j].Second, expected[j][1]);
    }
    model->AddStrip(2, 4, 0, smJoins | smUniqueJoins);  // every join exists already
    EXPECT_EQ(model->JoinCount, 4);
    // Only the low eight bits of the flags reach the polygons.
    model->AddStrip(0, 3, pfAllSelected | pfDoubleSided, smPolygons);
    ASSERT_EQ(model->PolygonCount, 1);
    EXPECT_EQ(model->Polygons[0].Flags, pfDoubleSided);
    model->AddStrip(0, 1, 0, smJoins | smPolygons);  // too short to make anything
    EXPECT_EQ(model->PolygonCount, 1);
    EXPECT_EQ(model->JoinCount, 4);
}

TEST_F(ModelStore, PolygonFromListUsesTheListAndUpdatesTheSelection) {
    AddVertices(8);
    const uint16_t pair[2] = {6, 2};
    model->AddPolygonFromList(pair, 2, 0, smPolygons);
    ASSERT_EQ(model->PolygonCount, 1);
    // The pair 6, 2 is stored as 2, 6, whereas AddStrip with the same flags leaves a run of two
    // vertices in its own order.
    EXPECT_EQ(PolygonVertices(0), (Indices{2, 6}));

    model->SelectVertex(7);
    model->SelectVertex(1);
    model->SelectVertex(4);
    const uint16_t pentagon[5] = {7, 1, 4, 0, 3};
    // The cutting goes by position in the list and not by vertex number: the first two and last
    // two entries give 7, 1, 0, 3, and the middle gives 1, 4, 0. Vertices 7, 1 and 4 were selected
    // beforehand, so both new polygons are partly selected without a separate update call.
    model->AddPolygonFromList(pentagon, 5, pfKeepOrder | pfClosed, smPolygons | smJoins);
    ASSERT_EQ(model->PolygonCount, 3);
    EXPECT_EQ(PolygonVertices(1), (Indices{7, 1, 0, 3}));
    EXPECT_EQ(PolygonVertices(2), (Indices{1, 4, 0}));
    EXPECT_EQ(model->JoinCount, 5);
    EXPECT_EQ(model->Joins[4].First, 3);
    EXPECT_EQ(model->Joins[4].Second, 7);
    EXPECT_TRUE(model->Polygons[1].Flags & pfPartSelected);
    EXPECT_TRUE(model->Polygons[2].Flags & pfPartSelected);
    EXPECT_EQ(model->Polygons[0].Flags & (pfAllSelected | pfPartSelected), 0);
}

TEST_F(ModelStore, BridgeRingsAndFanToApex) {
    model = std::make_unique<Model>(20, 20, 20);
    // Vertex i of the first ring is joined to vertex 10 + i of the second, and each quad spans one
    // step of both rings. With the last argument true, a third quad leads from vertex 2 back to 0;
    // with false it is left out and two quads remain.
    model->BridgeRings(0, 10, 3, pfKeepOrder, true);
    ASSERT_EQ(model->JoinCount, 3);
    EXPECT_EQ(model->Joins[2].First, 2);
    EXPECT_EQ(model->Joins[2].Second, 12);
    ASSERT_EQ(model->PolygonCount, 3);
    EXPECT_EQ(PolygonVertices(0), (Indices{0, 1, 11, 10}));
    EXPECT_EQ(PolygonVertices(1), (Indices{1, 2, 12, 11}));
    EXPECT_EQ(PolygonVertices(2), (Indices{2, 0, 10, 12}));

    model->ClearModel();
    model->BridgeRings(0, 10, 3, 0, false);
    EXPECT_EQ(model->PolygonCount, 2);
    EXPECT_EQ(PolygonVertices(0), (Indices{10, 11, 1, 0}));

    model->ClearModel();
    // The ring is 4 to 7 and the apex is 9. Each ring vertex gets a join to the apex, and each
    // triangle names the next ring vertex before the current one, even with pfKeepOrder. The last
    // wraps round to 4, 7, 9.
    model->FanToApex(4, 9, 4, pfKeepOrder);
    ASSERT_EQ(model->JoinCount, 4);
    EXPECT_EQ(model->Joins[3].First, 7);
    EXPECT_EQ(model->Joins[3].Second, 9);
    ASSERT_EQ(model->PolygonCount, 4);
    EXPECT_EQ(PolygonVertices(0), (Indices{5, 4, 9}));
    EXPECT_EQ(PolygonVertices(2), (Indices{7, 6, 9}));
    EXPECT_EQ(PolygonVertices(3), (Indices{4, 7, 9}));
}

TEST_F(ModelStore, RemovingMovesTheTailDown) {
    for (uint16_t i = 0; i < 4; ++i) model->AddJoin(i, uint16_t(i + 10));
    for (uint16_t i = 0; i < 4; ++i) model->AddLine(i, uint16_t(i + 10), 0);
    // The records behind the gap keep their order: starts 0, 1, 2, 3 become 0, 2, 3. The last
    // record is not simply swapped into the hole, so every index above the removed one drops by
    // one.
    model->RemoveJoin(1);
    model->RemovePolygon(0);
    ASSERT_EQ(model->JoinCount, 3);
    EXPECT_EQ(model->Joins[1].First, 2);
    EXPECT_EQ(model->Joins[2].First, 3);
    ASSERT_EQ(model->PolygonCount, 3);
    EXPECT_EQ(PolygonVertices(0), (Indices{1, 11}));
    // Three joins remain, with indices 0 to 2, so 3 is the first index out of range and is
    // ignored.
    model->RemoveJoin(3);  // beyond the count
    model->RemovePolygon(200);
    EXPECT_EQ(model->JoinCount, 3);
    EXPECT_EQ(model->PolygonCount, 3);
    model->RemoveJoin(2);  // the last one
    EXPECT_EQ(model->JoinCount, 2);
}

TEST_F(ModelStore, TheBuildsCapacityFillsExactly) {
    Model big{uint16_t(build::kVertexCapacity), uint16_t(build::kJoinCapacity),
              uint16_t(build::kPolygonCapacity)};
    // The loop makes one add more than the capacity, so the last slot is filled and the extra
    // vertex sets the error.
    for (int i = 0; i <= build::kVertexCapacity; ++i) big.AddVertex(V(i, i, i));
    EXPECT_EQ(big.VertexCount, build::kVertexCapacity);
    EXPECT_EQ(ModelError, meVerticesFull);
    EXPECT_EQ(big.TriangleCount(), 0);
}

}  // namespace
