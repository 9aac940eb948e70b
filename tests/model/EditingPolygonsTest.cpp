/*
 * Checks operations that rebuild, cut, reverse or restyle polygons, mostly on models small enough
 * to list every index by hand. A typical test adds points and polygons, selects some of them so
 * that the polygon flags are up to date, runs one operation and then reads ModelError and the
 * stored lists. Expected lists are exact in order and winding, so they also fix which polygon is
 * replaced in place and which ones are appended. Where an object must come back unchanged, Take
 * copies it beforehand and ExpectSame compares the two copies.
 */
#include <gtest/gtest.h>

#include "EditingFixture.h"
#include "model/Editing.h"
#include "model/Primitives.h"

using PolygonEditing = EditingTest;

namespace {

// Everything in use, for before/after comparisons.
struct Snapshot {
    // Vertex positions and polygon attributes are not held here, so a test that cares about them
    // has to compare them itself.
    uint16_t vertices, joins, polygons;
    std::vector<std::pair<uint16_t, uint16_t>> joinList;
    std::vector<std::vector<uint16_t>> polygonList;
    std::vector<uint16_t> flags;
};

Snapshot Take(const Model& m) {
    Snapshot s{m.VertexCount, m.JoinCount, m.PolygonCount, {}, {}, {}};
    for (uint16_t j = 0; j < m.JoinCount; ++j) s.joinList.emplace_back(m.Joins[j].First, m.Joins[j].Second);
    for (uint16_t p = 0; p < m.PolygonCount; ++p) {
        s.polygonList.emplace_back(m.Polygons[p].Vertices,
                                   m.Polygons[p].Vertices + m.Polygons[p].VertexCount);
        s.flags.push_back(m.Polygons[p].Flags);
    }
    return s;
}

// Uses EXPECT throughout, so one run reports all the differing parts rather than just the first.
void ExpectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.joins, b.joins);
    EXPECT_EQ(a.polygons, b.polygons);
    EXPECT_EQ(a.joinList, b.joinList);
    EXPECT_EQ(a.polygonList, b.polygonList);
    EXPECT_EQ(a.flags, b.flags);
}

}  // namespace

TEST_F(PolygonEditing, MirrorReflectsWithinTheBoxAndTwiceRestores) {
    MakeBox(*model, 0, 0, 0, 10, 20, 30, pfClosed);
    // The loose point becomes vertex 8, after the eight corners of the box. Being off centre, it
    // shows where the mirror plane lies.
    AddVertex(3, 7, 1);
    model->SelectAll();
    const Snapshot before = Take(*model);
    std::vector<Vector3> positions;
    for (uint16_t v = 0; v < model->VertexCount; ++v) positions.push_back(model->Vertices[v].Position);
    MirrorSelection(*model, kAxisX);
    EXPECT_EQ(ModelError, 0);
    // The selection spans x from 0 to 10, so x = 3 goes to 0 + 10 - 3 = 7, while y keeps its
    // value.
    EXPECT_EQ(X(8), 7);
    EXPECT_EQ(Y(8), 7);
    EXPECT_EQ(model->SelectionMax.x, 10);
    EXPECT_EQ(model->SelectionMin.x, 0);
    // A reflection turns the winding round, so the vertex order is reversed to keep the polygon
    // facing the same side of the object.
    EXPECT_EQ(PolygonVertices(0),
              (std::vector<uint16_t>(before.polygonList[0].rbegin(), before.polygonList[0].rend())));
    MirrorSelection(*model, kAxisX);
    ExpectSame(Take(*model), before);
    for (uint16_t v = 0; v < model->VertexCount; ++v)
        EXPECT_TRUE(model->Vertices[v].Position.x.SameBytes(positions[v].x)) << "vertex " << v;
    MirrorSelection(*model, kAxisZ);
    // The z range is 0 to 30, so z = 1 goes to 0 + 30 - 1 = 29.
    EXPECT_EQ(Z(8), 29);
}

TEST_F(PolygonEditing, MirrorNeedsSelection) {
    MakeBox(*model, 0, 0, 0, 10, 20, 30, pfClosed);
    MirrorSelection(*model, kAxisY);
    EXPECT_EQ(ModelError, meNoSelection);
}

TEST_F(PolygonEditing, QuadDivideOfOneQuad) {
    MakeRectangle(*model, 0, 0, 8, 4, 0, pfClosed | pfKeepOrder);  // (0,4) (8,4) (8,0) (0,0)
    CurrentAttribute = 3;
    model->AddTriangle(0, 1, 2, pfKeepOrder);  // untouched: not a quad
    // 12 differs from the current attribute both at creation (3) and at the call (5), so new quads
    // showing 12 can only have taken it from the quad they came from.
    model->Polygons[0].Attribute = 12;
    model->AddJoin(0, 2);  // a diagonal stays
    Select({0, 1, 2, 3});
    CurrentAttribute = 5;
    QuadDivide(*model);
    EXPECT_EQ(ModelError, 0);
    // The new quads carry 12, yet the caller's current attribute must still be 5 afterwards.
    EXPECT_EQ(CurrentAttribute, 5);
    ASSERT_EQ(model->VertexCount, 4 + 5);
    // M, then the midpoints of a-b, b-c, c-d, d-a.
    const long double expected[5][2] = {{4, 2}, {4, 4}, {8, 2}, {4, 0}, {0, 2}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(X(4 + k), expected[k][0]) << k;
        EXPECT_EQ(Y(4 + k), expected[k][1]) << k;
    }
    // The four outer edges become eight halves and four more joins run from the midpoints to the
    // centre, which makes 12. The other one is the diagonal.
    EXPECT_EQ(model->JoinCount, 1 + 12);
    EXPECT_TRUE(HasJoin(0, 2));
    EXPECT_FALSE(HasJoin(0, 1));
    EXPECT_FALSE(HasJoin(3, 0));
    ASSERT_EQ(model->PolygonCount, 2 + 3);
    // Vertex 4 is the centre and 5 to 8 are the midpoints. The first quarter replaces the quad in
    // slot 0 and the other three are appended behind the triangle. Each quarter keeps the winding
    // and holds its old corner in the slot that corner had before: 0 in slot 0, 1 in slot 1, 2 in
    // slot 2 and 3 in slot 3.
    EXPECT_EQ(PolygonVertices(0), (std::vector<uint16_t>{0, 5, 4, 8}));
    EXPECT_EQ(PolygonVertices(1), (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(PolygonVertices(2), (std::vector<uint16_t>{5, 1, 6, 4}));
    EXPECT_EQ(PolygonVertices(3), (std::vector<uint16_t>{4, 6, 2, 7}));
    EXPECT_EQ(PolygonVertices(4), (std::vector<uint16_t>{8, 4, 7, 3}));
    for (uint16_t p = 2; p < 5; ++p) {
        EXPECT_EQ(model->Polygons[p].Attribute, 12);
        EXPECT_EQ(model->Polygons[p].Flags & pfSurfaceMask, pfClosed);
    }
}

TEST_F(PolygonEditing, QuadDivideOfAGridCountsAndSkipsUnselected) {
    MakeGrid(*model, 0, 0, 30, 30, 0, 4, 4, false, false, 0);  // 9 quads, 24 joins
    RectSelect(*model, kPlaneXY, -1000, -1000, 1000, 1000, rsReplace);
    // All the vertices stay selected, so this shows that the polygon's own flag decides and not
    // the state of its corners.
    model->Polygons[4].Flags &= ~pfAllSelected;  // the middle quad stays whole
    QuadDivide(*model);
    // Five new points for each of the 8 quads: neighbours do not share the midpoint of their
    // common edge, each brings its own.
    EXPECT_EQ(model->VertexCount, 16 + 8 * 5);
    EXPECT_EQ(model->PolygonCount, 9 + 8 * 3);
    EXPECT_EQ(CountPolygons(4), 9 + 8 * 3);
    // Each divided quad brings 12 joins of its own; its four edges are removed, and the middle
    // quad's edges go with the neighbours that share them.
    EXPECT_EQ(model->JoinCount, 24 - 24 + 8 * 12);
}

TEST_F(PolygonEditing, QuadDivideThatRunsOutOfRoomLeavesTheObjectAsItWas) {
    // The grid's 3 by 3 points take 9 of the 14 places. Its four quads would need 20 new points,
    // and only 5 fit.
    model = std::make_unique<Model>(14, 100, 100);  // 9 + 5: room for one quad's new points only
    MakeGrid(*model, 0, 0, 30, 30, 0, 3, 3, false, false, 0);
    model->SelectAll();
    // RollBack below returns to this point, so it has to be taken before the operation. The local
    // copy on the next line is independent of it and serves as the yardstick.
    model->TakeSnapshot();
    const Snapshot before = Take(*model);
    QuadDivide(*model);
    EXPECT_EQ(ModelError, meVerticesFull);
    model->RollBack();
    ExpectSame(Take(*model), before);
}

TEST_F(PolygonEditing, QuadOperationsNeedPolygons) {
    AddVertex(0, 0, 0);
    // A vertex is selected but no polygon exists, so the error must come from the lack of selected
    // polygons, not from an empty vertex list.
    Select({0});
    for (auto operation : {QuadDivide, Triangulate, SplitAtSelection}) {
        // Cleared in each round so that an operation cannot pass on the error left by the one
        // before it.
        ModelError = 0;
        operation(*model);
        EXPECT_EQ(ModelError, meNoSelection);
    }
}

TEST_F(PolygonEditing, TriangulateCutsAlongBD) {
    // Gives (0,0), (1,0), (0,1), (1,1). The quad 0 1 2 3 crosses itself in this layout, which does
    // not matter because only indices are checked.
    for (int k = 0; k < 4; ++k) AddVertex(k % 2, k / 2, 0);
    model->AddQuad(0, 1, 2, 3, pfKeepOrder | pfSmooth);
    model->Polygons[0].Attribute = 44;
    Select({0, 1, 2, 3});
    Triangulate(*model);
    ASSERT_EQ(model->PolygonCount, 2);
    // For the quad (a, b, c, d), the triangle (a, b, d) takes over its slot and (b, c, d) is
    // appended, both with the quad's winding.
    EXPECT_EQ(PolygonVertices(0), (std::vector<uint16_t>{0, 1, 3}));
    EXPECT_EQ(PolygonVertices(1), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(model->Polygons[1].Attribute, 44);
    EXPECT_EQ(model->Polygons[1].Flags, pfSmooth | pfAllSelected);
    // AddQuad makes no joins, so the only one present is the new cut from b to d.
    EXPECT_EQ(Joins(), (std::vector<std::pair<uint16_t, uint16_t>>{{1, 3}}));
    // The quad's 44 must not stay behind as the current attribute.
    EXPECT_EQ(CurrentAttribute, 15);
}

TEST_F(PolygonEditing, SplitAtTheSelectedCorner) {
    // Quad (a, b, c, d) = (0, 1, 2, 3) with only c selected.
    for (int k = 0; k < 4; ++k) AddVertex(k % 2, k / 2, 0);
    model->AddQuad(0, 1, 2, 3, pfKeepOrder);
    model->AddQuad(3, 2, 1, 0, pfKeepOrder);  // the same quad seen from behind: c in slot 1
    Select({2});
    SplitAtSelection(*model);
    EXPECT_EQ(ModelError, 0);
    ASSERT_EQ(model->PolygonCount, 4);
    EXPECT_EQ(PolygonVertices(0), (std::vector<uint16_t>{2, 0, 1}));  // (c, a, b)
    EXPECT_EQ(PolygonVertices(2), (std::vector<uint16_t>{2, 3, 0}));  // (c, d, a)
    // In the quad (3, 2, 1, 0) the selected vertex 2 is followed by 1, 0 and 3. Taking these as c,
    // d, a and b gives (c, a, b) = (2, 0, 3) here and (c, d, a) = (2, 1, 0) in the appended
    // triangle.
    EXPECT_EQ(PolygonVertices(1), (std::vector<uint16_t>{2, 0, 3}));
    EXPECT_EQ(PolygonVertices(3), (std::vector<uint16_t>{2, 1, 0}));
    // Both quads are cut between 2 and 0, but the join is stored once.
    EXPECT_EQ(Joins(), (std::vector<std::pair<uint16_t, uint16_t>>{{2, 0}}));
    // The appended triangle ends up wholly selected, although just one of its corners was selected
    // before the call.
    EXPECT_EQ(model->Polygons[2].Flags & (pfAllSelected | pfPartSelected), pfAllSelected);
}

TEST_F(PolygonEditing, SplitWantsOneOrTwoPoints) {
    for (int k = 0; k < 4; ++k) AddVertex(k % 2, k / 2, 0);
    model->AddQuad(0, 1, 2, 3, pfKeepOrder);
    // Three selected corners do not single out one diagonal, so the quad must stay whole.
    Select({0, 1, 2});
    SplitAtSelection(*model);
    EXPECT_EQ(ModelError, meNoSelection);
    EXPECT_EQ(model->PolygonCount, 1);
}

TEST_F(PolygonEditing, FlipNormalsReversesSelectedPolygonsAndJoins) {
    for (int k = 0; k < 5; ++k) AddVertex(k, 0, 0);
    model->AddQuad(0, 1, 2, 3, pfKeepOrder);
    model->AddTriangle(1, 2, 4, pfKeepOrder);
    model->AddLine(0, 1, 0);
    model->AddJoin(0, 1);
    model->AddJoin(3, 4);
    // Vertex 4 stays out, which leaves the triangle and the join (3, 4) only partly selected. Both
    // must keep their direction, while the quad, the line and the join (0, 1) are reversed.
    Select({0, 1, 2, 3});
    FlipNormals(*model);
    EXPECT_EQ(PolygonVertices(0), (std::vector<uint16_t>{3, 2, 1, 0}));
    EXPECT_EQ(PolygonVertices(1), (std::vector<uint16_t>{1, 2, 4}));
    EXPECT_EQ(PolygonVertices(2), (std::vector<uint16_t>{1, 0}));
    EXPECT_EQ(Joins(), (std::vector<std::pair<uint16_t, uint16_t>>{{1, 0}, {3, 4}}));
    model->ClearSelection();
    FlipNormals(*model);
    EXPECT_EQ(ModelError, meNoSelection);
}

TEST_F(PolygonEditing, AddPolygonFromSelection) {
    struct Case {
        std::vector<uint16_t> selection;
        uint16_t flags;
        uint16_t error;
        int joins;
        std::vector<std::vector<uint16_t>> polygons;
    };
    // The order of selection becomes the order of the corners. Without pfClosed the last point is
    // not joined to the first, so four points give 3 joins instead of 4. Five points exceed the
    // four corners of a quad and are split into (0, 1, 3, 4) and (1, 2, 3). Their 5 joins are
    // those of the outline, so the inner cut from 1 to 3 gets none.
    const Case cases[] = {
        {{}, pfClosed, meNoSelection, 0, {}},
        {{3}, pfClosed, meTooFewPoints, 0, {}},
        {{3, 1}, pfClosed, 0, 1, {{1, 3}}},  // (3, 1) and its closing join are the same join
        {{4, 0, 2, 1}, pfClosed, 0, 4, {{4, 0, 2, 1}}},
        {{4, 0, 2, 1}, 0, 0, 3, {{4, 0, 2, 1}}},
        {{0, 1, 2, 3, 4}, pfClosed, 0, 5, {{0, 1, 3, 4}, {1, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.selection));
        // The cases share one test body, so each starts from reset state and a new model.
        ResetModelState();
        model = std::make_unique<Model>(20, 20, 20);
        for (int k = 0; k < 5; ++k) AddVertex(k, k % 2, 0);
        Select({});
        // Select takes an initializer list, which a vector cannot be turned into, so the points
        // are added one by one.
        for (uint16_t v : c.selection) model->SelectVertex(v);
        AddPolygonFromSelection(*model, c.flags);
        EXPECT_EQ(ModelError, c.error);
        EXPECT_EQ(model->JoinCount, c.joins);
        // Stops here on a mismatch, because the loop below reads as many polygons as the case
        // lists.
        ASSERT_EQ(model->PolygonCount, c.polygons.size());
        for (size_t p = 0; p < c.polygons.size(); ++p) {
            EXPECT_EQ(PolygonVertices(static_cast<int>(p)), c.polygons[p]);
            // pfDoubleSided is expected even though no case passes it.
            EXPECT_EQ(model->Polygons[p].Flags & pfSurfaceMask, c.flags | pfDoubleSided);
            EXPECT_EQ(model->Polygons[p].Flags & pfAllSelected, pfAllSelected);
        }
    }
}

TEST_F(PolygonEditing, AttributeAndFlagsOfSelectedPolygons) {
    for (int k = 0; k < 5; ++k) AddVertex(k, 0, 0);
    model->AddQuad(0, 1, 2, 3, pfKeepOrder | pfSmooth | pfClosed);
    model->AddTriangle(2, 3, 4, pfKeepOrder | pfSmooth);
    // The quad is wholly selected and the triangle only through vertices 2 and 3, so the triangle
    // must keep its attribute and flags throughout.
    Select({0, 1, 2, 3});
    SetPolygonAttribute(*model, 77);
    EXPECT_EQ(model->Polygons[0].Attribute, 77);
    EXPECT_EQ(model->Polygons[1].Attribute, 15);
    struct Case {
        uint16_t bits;
        int mode;
        uint16_t surface;
    };
    // fmClear takes bits away, fmSet adds them and fmAssign replaces all surface bits. The last
    // row passes bits outside the surface mask as well, and these must neither be stored nor
    // disturb the selection flags.
    const Case cases[] = {
        {pfSmooth, fmClear, pfClosed},
        {pfDoubleSided | pfOutline, fmSet, pfSmooth | pfClosed | pfDoubleSided | pfOutline},
        {pfAbsColour, fmAssign, pfAbsColour},
        {pfAbsColour | pfAllSelected | pfPartSelected | pfKeepOrder, fmAssign, pfAbsColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bits " << c.bits << " mode " << c.mode);
        // Restores the starting flags so that no row depends on the one before. pfAllSelected has
        // to be among them or the quad would no longer count as selected.
        model->Polygons[0].Flags = pfSmooth | pfClosed | pfAllSelected;
        SetPolygonFlags(*model, c.bits, c.mode);
        EXPECT_EQ(model->Polygons[0].Flags, c.surface | pfAllSelected);
        EXPECT_EQ(model->Polygons[1].Flags, pfSmooth | pfPartSelected);
    }
    model->ClearSelection();
    SetPolygonAttribute(*model, 1);
    EXPECT_EQ(ModelError, meNoSelection);
    ModelError = 0;
    SetPolygonFlags(*model, pfSmooth, fmSet);
    EXPECT_EQ(ModelError, meNoSelection);
}

TEST_F(PolygonEditing, SetVertexPositionIsExactAndUpdatesTheBox) {
    AddVertex(0, 0, 0);
    AddVertex(1, 1, 1);
    Select({0, 1});
    Transform shift;
    // A shift is active during the call to show that the position is stored untransformed: x must
    // become 5, not 105.
    SetTranslation(shift, 100, 100, 100);
    CurrentTransform = &shift;
    SetVertexPosition(*model, 1, V(5, -6, 7));
    // Set back before the checks because shift is local to this test and the global pointer must
    // not outlive it.
    CurrentTransform = &IdentityTransform;
    EXPECT_EQ(X(1), 5);
    EXPECT_EQ(Y(1), -6);
    // The test does not recompute the box, so the call must have done it: vertex 1 now gives the
    // largest x and the smallest y.
    EXPECT_EQ(model->SelectionMax.x, 5);
    EXPECT_EQ(model->SelectionMin.y, -6);
    SetVertexPosition(*model, 2, V(1, 1, 1));  // beyond the count: nothing
    EXPECT_EQ(model->VertexCount, 2);
}
