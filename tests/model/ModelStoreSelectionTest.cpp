// The model store's selection, undo snapshot, flat-view mapping, transformation of the selection
// with its overflow refusal, and the attribute table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/Model.h"
#include "tests/model/ModelStoreFixture.h"
#include "tests/support/RealTesting.h"

namespace {

using Indices = std::vector<uint16_t>;

// Only the first SelectedCount entries of the array belong to the selection, and they come out in
// the order in which the vertices were chosen.
Indices SelectionOf(const Model& m) {
    return Indices(m.Selection.get(), m.Selection.get() + m.SelectedCount);
}

long double X(const Vector3& v) {
    return static_cast<long double>(v.x);
}
long double Y(const Vector3& v) {
    return static_cast<long double>(v.y);
}
long double Z(const Vector3& v) {
    return static_cast<long double>(v.z);
}

TEST_F(ModelStore, SelectionKeepsTheOrderAndNoDuplicates) {
    AddVertices(6);
    model->SelectVertex(4);
    model->SelectVertex(1);
    model->SelectVertex(4);
    EXPECT_EQ(SelectionOf(*model), (Indices{4, 1}));
    EXPECT_TRUE(model->Vertices[4].Flags & vfSelected);
    EXPECT_FALSE(model->Vertices[0].Flags & vfSelected);
    model->SelectVertex(60000);  // no such vertex: ignored
    EXPECT_EQ(model->SelectedCount, 2);

    model->AddQuad(0, 1, 2, 3, 0);  // stored 3, 2, 1, 0
    // The stored corners are walked in the order 3, 2, 1, 0. Vertex 1 is already in the list and
    // keeps its place, so 3, 2 and 0 are appended behind 4 and 1.
    model->SelectPolygon(0);
    EXPECT_EQ(SelectionOf(*model), (Indices{4, 1, 3, 2, 0}));
    EXPECT_TRUE(model->Polygons[0].Flags & pfAllSelected);
}

TEST_F(ModelStore, UpdatePolygonSelectionSetsAllOrPartAndKeepsTheSurfaceBits) {
    AddVertices(6);
    // pfKeepOrder only steers how the add stores the corners and is not kept in the record, so the
    // flags expected below lack it.
    model->AddQuad(0, 1, 2, 3, pfSmooth | pfKeepOrder);
    model->AddTriangle(3, 4, 5, pfOutline);
    model->AddLine(4, 5, 0);
    model->Polygons[2].Flags |= pfAllSelected | 0x0800;  // stale derived bit and a stray high bit
    model->SelectVertex(0);
    model->SelectVertex(1);
    model->SelectVertex(2);
    model->SelectVertex(3);
    model->SelectVertex(4);
    model->UpdatePolygonSelection();
    EXPECT_EQ(model->Polygons[0].Flags, pfSmooth | pfAllSelected);
    EXPECT_EQ(model->Polygons[1].Flags, pfOutline | pfPartSelected);
    EXPECT_EQ(model->Polygons[2].Flags, pfPartSelected);
}

TEST_F(ModelStore, ClearSelectionClearsFlagsButNotWhenNothingIsSelected) {
    AddVertices(4);
    model->AddTriangle(0, 1, 2, 0);
    model->SelectAll();
    EXPECT_EQ(SelectionOf(*model), (Indices{0, 1, 2, 3}));
    EXPECT_TRUE(model->Polygons[0].Flags & pfAllSelected);
    model->ClearSelection();
    EXPECT_EQ(model->SelectedCount, 0);
    EXPECT_EQ(model->Vertices[2].Flags, 0);
    EXPECT_EQ(model->Polygons[0].Flags, 0);

    // The bit is set by hand because no selection accounts for it. With SelectedCount at 0 the
    // clear leaves the polygon flags alone, so code that writes these bits directly cannot count
    // on ClearSelection to remove them.
    model->Polygons[0].Flags = pfPartSelected;  // stale bit with an empty selection
    model->ClearSelection();
    EXPECT_EQ(model->Polygons[0].Flags, pfPartSelected);

    Model empty(4, 4, 4);
    empty.SelectAll();
    EXPECT_EQ(empty.SelectedCount, 0);
}

TEST_F(ModelStore, SelectionBoxCoversTheSelectionAndSurvivesAnEmptyOne) {
    model->AddVertex(V(1, -5, 3));
    model->AddVertex(V(-2, 4, 3));
    // This vertex is never selected; it would push the maximum to 100 if the box took in the whole
    // model.
    model->AddVertex(V(100, 100, 100));
    model->SelectVertex(0);
    model->SelectVertex(1);
    model->ComputeSelectionBox();
    EXPECT_EQ(X(model->SelectionMax), 1);
    EXPECT_EQ(Y(model->SelectionMax), 4);
    EXPECT_EQ(Z(model->SelectionMax), 3);
    EXPECT_EQ(X(model->SelectionMin), -2);
    EXPECT_EQ(Y(model->SelectionMin), -5);
    EXPECT_EQ(Z(model->SelectionMin), 3);
    // With nothing selected the computation keeps the previous corners, so the box still describes
    // the two vertices chosen before.
    model->ClearSelection();
    model->ComputeSelectionBox();
    EXPECT_EQ(X(model->SelectionMax), 1);
    EXPECT_EQ(Y(model->SelectionMin), -5);

    // Coordinates beyond the starting bounds leave the start values in place.
    model->AddVertex(V(1e9L, 1e9L, 1e9L));
    model->SelectVertex(3);
    model->ComputeSelectionBox();
    EXPECT_EQ(X(model->SelectionMax), 1e9L);
    // The search for the minimum starts at 6400000 and 1e9 is not below it, so the result is the
    // starting bound and not a coordinate of the selected vertex.
    EXPECT_EQ(X(model->SelectionMin), 6400000);
}

TEST_F(ModelStore, UndoExchangesTheCountsBothWays) {
    AddVertices(2);
    model->AddJoin(0, 1);
    // The snapshot records the counts 2, 1 and 0. UndoAdditions swaps them with the live counts 5,
    // 2 and 1 and erases no record, which is why calling it again brings the additions back. The
    // selection count, however, drops to 0 at the first undo.
    model->TakeSnapshot();
    AddVertices(3);
    model->AddJoin(2, 3);
    model->AddTriangle(2, 3, 4, 0);
    model->SelectVertex(3);
    model->UndoAdditions();
    EXPECT_EQ(model->VertexCount, 2);
    EXPECT_EQ(model->JoinCount, 1);
    EXPECT_EQ(model->PolygonCount, 0);
    EXPECT_EQ(model->SelectedCount, 0);
    EXPECT_TRUE(model->Vertices[3].Flags & vfSelected);  // the bits are left as they were
    model->UndoAdditions();                              // Undo of the Undo brings the additions back
    EXPECT_EQ(model->VertexCount, 5);
    EXPECT_EQ(model->JoinCount, 2);
    EXPECT_EQ(model->PolygonCount, 1);
}

TEST_F(ModelStore, UndoAfterNewBringsTheObjectBackAndASecondUndoEmptiesIt) {
    AddVertices(3);
    model->AddLine(0, 1, 0);
    model->TakeSnapshot();  // the executor's snapshot before New
    // Clearing sets the counts to 0 but leaves the records in the arrays. The undo can therefore
    // bring back vertex 2 with its y of 4, and the second undo swaps the zero counts in again.
    model->ClearModel();
    EXPECT_EQ(model->VertexCount + model->JoinCount + model->PolygonCount, 0);
    model->UndoAdditions();
    EXPECT_EQ(model->VertexCount, 3);
    EXPECT_EQ(model->PolygonCount, 1);
    EXPECT_EQ(static_cast<long double>(model->Vertices[2].Position.y), 4.0L);
    model->UndoAdditions();
    EXPECT_EQ(model->VertexCount, 0);
    EXPECT_EQ(model->PolygonCount, 0);
}

TEST_F(ModelStore, UndoAfterARemovalRestoresTheCountOverMovedRecords) {
    for (uint16_t i = 0; i < 3; ++i) model->AddJoin(i, uint16_t(i + 1));
    model->TakeSnapshot();
    // The joins start at vertices 0, 1 and 2. Removing the first moves the other two down and
    // leaves the old last slot as it was, so the starts read 1, 2, 2. Restoring the count to 3
    // brings that last slot back into view and does not bring back the removed join.
    model->RemoveJoin(0);
    model->UndoAdditions();
    ASSERT_EQ(model->JoinCount, 3);
    // The count is back; the records are as the removal left them.
    EXPECT_EQ(model->Joins[0].First, 1);
    EXPECT_EQ(model->Joins[2].First, 2);
}

TEST_F(ModelStore, TriangleCountCountsQuadsTwice) {
    EXPECT_EQ(model->TriangleCount(), 0);
    model->AddQuad(0, 1, 2, 3, 0);
    model->AddTriangle(0, 1, 2, 0);
    model->AddLine(0, 1, 0);
    model->AddQuad(4, 5, 6, 7, 0);
    // A line counts as one, just as a triangle does: 2 + 1 + 1 + 2 = 6.
    EXPECT_EQ(model->TriangleCount(), 6);
}

TEST_F(ModelStore, ProjectionPicksThePlaneAndRoundsHalfAwayFromZero) {
    // At this scale the vertex (3, -3, 5) becomes 1.5, -1.5 and 2.5, so every coordinate is a tie
    // and shows the rounding: 2, -2 and 3. The ZY plane shows z across and y down the v axis, XZ
    // shows x and z, and XY shows x and y.
    ViewScale = 0.5L;
    model->AddVertex(V(3, -3, 5));
    const struct {
        int plane;
        int32_t h, v;
    } cases[] = {{kPlaneZY, 3, -2}, {kPlaneXZ, 2, 3}, {kPlaneXY, 2, -2}};
    for (const auto& c : cases) {
        const ViewPoint p = model->ProjectToView(c.plane, 0);
        EXPECT_EQ(p.h, c.h) << c.plane;
        EXPECT_EQ(p.v, c.v) << c.plane;
    }
    ViewScale = 1e30L;  // far off the screen: held to the integer range
    EXPECT_EQ(model->ProjectToView(kPlaneXY, 0).h, INT32_MAX);
    EXPECT_EQ(model->ProjectToView(kPlaneXY, 0).v, INT32_MIN);
}

TEST_F(ModelStore, UnprojectReplacesThePlanesCoordinates) {
    // Going back divides by the scale: 10 / 0.25 = 40 and -20 / 0.25 = -80. The axis that the
    // plane does not show is taken from the source point, such as x = 1 in the ZY plane.
    ViewScale = 0.25L;
    const Vector3 source = V(1, 2, 3);
    const Vector3 zy = UnprojectFromView(kPlaneZY, 10, -20, source);
    EXPECT_EQ(X(zy), 1);
    EXPECT_EQ(Z(zy), 40);
    EXPECT_EQ(Y(zy), -80);
    const Vector3 xz = UnprojectFromView(kPlaneXZ, 10, -20, source);
    EXPECT_EQ(X(xz), 40);
    EXPECT_EQ(Y(xz), 2);
    EXPECT_EQ(Z(xz), -80);
    const Vector3 xy = UnprojectFromView(kPlaneXY, 1, 2, source);
    EXPECT_EQ(X(xy), 4);
    EXPECT_EQ(Y(xy), 8);
    EXPECT_EQ(Z(xy), 3);
}

TEST_F(ModelStore, PickVertexTakesTheLowestIndexWithinTwoUnits) {
    // With a scale of 1, view units equal model units. Vertices 1 and 2 coincide in the XY plane
    // and differ only in z, so the lower index has to win there.
    ViewScale = 1;
    model->AddVertex(V(50, 50, 0));
    model->AddVertex(V(10, 20, 0));
    model->AddVertex(V(10, 20, 7));
    model->AddVertex(V(100, 100, 0));
    EXPECT_EQ(model->PickVertex(kPlaneXY, 10, 20, false), 1);
    // This point is 2 off on both axes and still hits.
    EXPECT_EQ(model->PickVertex(kPlaneXY, 12, 18, false), 1);
    EXPECT_EQ(model->PickVertex(kPlaneXY, 13, 20, false), -1);  // exactly 3 away is outside
    EXPECT_EQ(model->PickVertex(kPlaneXY, 10, 17, false), -1);
    EXPECT_EQ(model->PickVertex(kPlaneXY, 0, 0, false), -1);
    model->SelectVertex(3);
    model->SelectVertex(2);
    // The last argument limits the search to selected vertices. Vertex 1 lies at the same point
    // but is not selected, so 2 is found; the pick at (50, 50) finds nothing because vertex 0 is
    // not selected either.
    EXPECT_EQ(model->PickVertex(kPlaneXY, 10, 20, true), 2);
    EXPECT_EQ(model->PickVertex(kPlaneXY, 50, 50, true), -1);
    EXPECT_EQ(model->PickVertex(kPlaneXZ, 10, 7, false), 2);
}

TEST_F(ModelStore, TransformSelectionMovesOnlyTheSelectionAndUpdatesTheBox) {
    AddVertices(4);  // (i, 2i, -i)
    Transform t;
    SetTranslation(t, 10, 0, 0);
    model->TransformSelection(t);  // nothing selected
    EXPECT_EQ(X(model->Vertices[1].Position), 1);
    model->SelectVertex(1);
    model->SelectVertex(3);
    // Vertices 1 and 3 move from x = 1 and 3 to 11 and 13, while vertex 2 between them stays put.
    // The transformation also refreshes the selection box, with no separate call to
    // ComputeSelectionBox.
    model->TransformSelection(t);
    EXPECT_EQ(X(model->Vertices[1].Position), 11);
    EXPECT_EQ(X(model->Vertices[3].Position), 13);
    EXPECT_EQ(X(model->Vertices[2].Position), 2);
    EXPECT_EQ(X(model->SelectionMax), 13);
    EXPECT_EQ(X(model->SelectionMin), 11);
    EXPECT_EQ(ModelError, 0);
}

TEST_F(ModelStore, AnOverflowingTransformIsRefusedAndChangesNothing) {
    model->AddVertex(V(1, 1, 1));
    model->AddVertex(V(1e30L, 1, 1));
    model->AddVertex(V(2, 2, 2));
    model->SelectVertex(0);
    model->SelectVertex(1);
    model->SelectVertex(2);
    model->ComputeSelectionBox();
    Transform huge;
    SetScale(huge, 1e10L, 1, 1);
    // Only vertex 1 overflows: 1e30 times 1e10 is 1e40, more than a coordinate can hold. The
    // refusal covers the whole selection, so vertex 0 before it and vertex 2 after it must keep
    // their places, and the box keeps its old corners.
    model->TransformSelection(huge);
    EXPECT_EQ(ModelError, meNumberOverflow);
    EXPECT_TRUE(RealOverflow);
    EXPECT_EQ(X(model->Vertices[0].Position), 1);
    EXPECT_SAME_REAL48(model->Vertices[1].Position.x, Real48(1e30L));
    EXPECT_EQ(X(model->Vertices[2].Position), 2);
    EXPECT_SAME_REAL48(model->SelectionMax.x, Real48(1e30L));
}

TEST_F(ModelStore, AVertexTooLargeToStoreIsNotAdded) {
    Transform huge;
    SetScale(huge, 1e30L, 1e30L, 1e30L);
    // CurrentTransform is a pointer, so the local transform has to stay alive for as long as
    // vertices are added through it.
    CurrentTransform = &huge;
    model->AddVertex(V(1, 1, 1));
    EXPECT_EQ(model->VertexCount, 1);
    EXPECT_EQ(ModelError, 0);
    // The scaled value decides: 1 times 1e30 could be stored above, but 1e20 times 1e30 is 1e50,
    // and the vertex is refused with the count unchanged.
    model->AddVertex(V(1e20L, 0, 0));
    EXPECT_EQ(model->VertexCount, 1);
    EXPECT_EQ(ModelError, meNumberOverflow);
}

TEST_F(ModelStore, BadIndicesInPolygonsAndSelectionStayInsideTheArrays) {
    AddVertices(3);
    model->AddTriangle(0, 1, 65535, pfKeepOrder);
    // Corner 65535 names no vertex, and a count of 200 is far more than the four corners of a
    // quad. The calls that follow walk the corners of this record, so both values have to be
    // caught before they are used as an index or a loop limit.
    model->Polygons[0].VertexCount = 200;  // as a damaged record might say
    model->SelectPolygon(0);
    model->UpdatePolygonSelection();
    model->SelectAll();
    model->ClearSelection();
    model->SelectPolygon(4000);
    EXPECT_EQ(model->SelectedCount, 0);
}

TEST(AttributeTable, StartUpInitialisationAndAttributesBeyondTheTable) {
    // This test does not use the fixture, so it has to reset the shared state itself, both here
    // and at its end.
    ResetModelState();
    std::array<std::array<uint8_t, 3>, 16> colours{};
    // Each component follows its own rule, so a mix-up of channels shows: colour 9 is (9, 18, 54)
    // and the blue of colour 15 is 63 - 15 = 48.
    for (int i = 0; i < 16; ++i) colours[i] = {uint8_t(i), uint8_t(2 * i), uint8_t(63 - i)};
    InitAttributeTable(colours);
    EXPECT_EQ(AttributeTable[0].ColourIndex, 0);
    EXPECT_EQ(AttributeTable[9].ColourIndex, 9);
    EXPECT_EQ(AttributeTable[9].Green, 18);
    EXPECT_EQ(AttributeTable[15].Blue, 48);
    // Entries beyond the interface colours draw in the palette colour of their own number.
    EXPECT_EQ(AttributeTable[16].ColourIndex, 16);
    EXPECT_EQ(AttributeTable[99].ColourIndex, 99);
    EXPECT_EQ(AttributeTable[99].Red, 0);
    for (int i : {0, 50, 99}) {
        EXPECT_EQ(AttributeTable[i].Specular, 255);
        EXPECT_EQ(AttributeTable[i].Diffuse, 200);
        EXPECT_EQ(AttributeTable[i].Ambient, 100);
    }
    EXPECT_EQ(&LookUpAttribute(7), &AttributeTable[7]);
    // The last entry gets a value of its own, so that a lookup that fell back to entry 99 for
    // larger numbers would return 77 and not the expected 0.
    AttributeTable[99].ColourIndex = 77;
    for (int a : {100, 150, 255}) {
        const SurfaceAttribute& beyond = LookUpAttribute(uint8_t(a));
        EXPECT_EQ(beyond.ColourIndex, 0) << a;
        EXPECT_EQ(beyond.Red + beyond.Green + beyond.Blue, 0) << a;
        EXPECT_EQ(beyond.Diffuse, 200) << a;
    }
    ResetModelState();
    EXPECT_EQ(AttributeTable[9].ColourIndex, 0);
}

}  // namespace
