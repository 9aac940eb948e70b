/*
 * Pins down how copying a selection changes a model: the copies are appended behind the existing
 * vertices in selection order, and the copied joins and polygons are rewired to them. Each test
 * builds a few vertices and records, selects some, copies and compares the vertex numbers. As
 * these follow from the order of selecting, changing a Select call changes the expected lists. The
 * parts argument picks joins or polygons; the two flags after it connect the copies to their
 * originals and move the selection onto the copies. The calls also work through globals:
 * ModelError, CurrentAttribute and CurrentTransform.
 */
#include <gtest/gtest.h>

#include "EditingFixture.h"
#include "model/Editing.h"
#include "numbers/Transform.h"

using Copying = EditingTest;

// The polygon is added under attribute 33 and copied while 7 is current. The copy must take 33
// from its original, and the 7 must be current again afterwards.
TEST_F(Copying, SelectedQuadCopiedWithOrderAndAttributeAndBecomesTheSelection) {
    for (int k = 0; k < 4; ++k) AddVertex(k, k * k, 0);
    CurrentAttribute = 33;
    model->AddQuad(0, 1, 2, 3, pfKeepOrder | pfSmooth);
    CurrentAttribute = 7;
    Select({2, 0, 1, 3});
    CopySelection(*model, cpJoins | cpPolygons, false, true);
    EXPECT_EQ(ModelError, 0);
    ASSERT_EQ(model->VertexCount, 8);
    ASSERT_EQ(model->PolygonCount, 2);
    // Copies follow the selection order: 4 is the copy of 2, 5 of 0, 6 of 1, 7 of 3.
    EXPECT_EQ(X(4), X(2));
    EXPECT_EQ(Y(5), Y(0));
    // The quad (0, 1, 2, 3) is translated corner by corner through that mapping, so its winding
    // survives although the selection order differs from it.
    EXPECT_EQ(PolygonVertices(1), (std::vector<uint16_t>{5, 6, 4, 7}));
    EXPECT_EQ(model->Polygons[1].Attribute, 33);
    EXPECT_EQ(model->Polygons[1].Flags & pfSurfaceMask, pfSmooth);
    EXPECT_EQ(CurrentAttribute, 7);
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{4, 5, 6, 7}));
    // Moving the selection has to clear the flags of the originals and work out the polygon flags
    // anew, or the old quad would still count as selected.
    for (uint16_t v = 0; v < 4; ++v) EXPECT_EQ(model->Vertices[v].Flags & vfSelected, 0);
    EXPECT_EQ(model->Polygons[0].Flags & pfAllSelected, 0);
    EXPECT_EQ(model->Polygons[1].Flags & pfAllSelected, pfAllSelected);
}

// Vertices 0, 1 and 2 become 5, 6 and 7. The line (0, 1) is copied as (6, 5), with its ends
// exchanged, while the triangle keeps its order. Triangle (2, 3, 4) and join (1, 3) reach outside
// the selection and get no copy, which leaves 3 + 2 polygons and 3 + 2 joins.
TEST_F(Copying, LinesReversedTrianglesKeptOnlySelectedPartsCopied) {
    for (int k = 0; k < 5; ++k) AddVertex(k, 0, 0);
    model->AddLine(0, 1, 0);
    model->AddTriangle(0, 1, 2, pfKeepOrder);
    model->AddTriangle(2, 3, 4, pfKeepOrder);  // not wholly selected
    model->AddJoin(0, 1);
    model->AddJoin(1, 3);  // one end outside the selection
    model->AddJoin(2, 0);
    Select({0, 1, 2});
    CopySelection(*model, cpJoins | cpPolygons, false, false);
    ASSERT_EQ(model->PolygonCount, 5);
    EXPECT_EQ(PolygonVertices(3), (std::vector<uint16_t>{6, 5}));
    EXPECT_EQ(PolygonVertices(4), (std::vector<uint16_t>{5, 6, 7}));
    EXPECT_EQ(Joins(), (std::vector<std::pair<uint16_t, uint16_t>>{{0, 1}, {1, 3}, {2, 0}, {5, 6}, {7, 5}}));
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{0, 1, 2}))
        << "without move the originals stay selected";
}

TEST_F(Copying, PartsChooseJoinsOrPolygons) {
    for (int k = 0; k < 3; ++k) AddVertex(k, 0, 0);
    model->AddTriangle(0, 1, 2, pfKeepOrder);
    model->AddJoin(0, 1);
    Select({0, 1, 2});
    CopySelection(*model, cpJoins, false, false);
    EXPECT_EQ(model->JoinCount, 2);
    EXPECT_EQ(model->PolygonCount, 1);
    // The selection still holds the originals, so this copies vertices 0 to 2 a second time. The
    // vertices are copied whichever parts are asked for: 3 + 3 + 3 = 9.
    CopySelection(*model, cpPolygons, false, false);
    EXPECT_EQ(model->JoinCount, 2);
    EXPECT_EQ(model->PolygonCount, 2);
    EXPECT_EQ(model->VertexCount, 9);
}

TEST_F(Copying, ConnectedRingGetsLinksAndSideQuadsWithoutCap) {
    // The points are (0, 0), (1, 0), (0, 1) and (1, 1), so the way round the square is 0, 1, 3, 2;
    // in plain number order the outline would cross itself.
    for (int k = 0; k < 4; ++k) AddVertex(k % 2, k / 2, 0);
    model->AddJoin(0, 1);
    model->AddJoin(1, 3);
    model->AddJoin(3, 2);
    model->AddJoin(2, 0);
    model->AddQuad(0, 1, 3, 2, pfKeepOrder | pfSmooth);
    Select({0, 1, 3, 2});
    CopySelection(*model, cpJoins, true, true);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model->VertexCount, 8);
    // 4 ring joins, 4 links, 4 copied ring joins.
    EXPECT_EQ(model->JoinCount, 12);
    // The links come before the copied ring joins, one for each vertex, and start at the copy.
    for (uint16_t k = 0; k < 4; ++k) EXPECT_EQ(model->Joins[4 + k].First, 4 + k);
    ASSERT_EQ(model->PolygonCount, 1 + 4);
    // The side quad of join (0, 1): (a, b, b', a') with 0' = 4 and 1' = 5, and no surface flags.
    EXPECT_EQ(PolygonVertices(1), (std::vector<uint16_t>{0, 1, 5, 4}));
    EXPECT_EQ(model->Polygons[1].Flags & pfSurfaceMask, 0);
    // Selected as 0, 1, 3, 2, the vertices have the copies 4, 5, 6, 7, so 2' is 7 and 0' is 4. The
    // face itself has no copy, because only joins were asked for: one old face and four sides.
    EXPECT_EQ(PolygonVertices(4), (std::vector<uint16_t>{2, 0, 4, 7}));
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{4, 5, 6, 7}));
}

// The call stops before adding anything, even with connecting and moving asked for.
TEST_F(Copying, NothingSelected) {
    AddVertex(0, 0, 0);
    CopySelection(*model, cpJoins | cpPolygons, true, true);
    EXPECT_EQ(ModelError, meNoSelection);
    EXPECT_EQ(model->VertexCount, 1);
    EXPECT_EQ(model->JoinCount, 0);
}

TEST_F(Copying, CopiesGoThroughCurrentTransform) {
    AddVertex(1, 2, 3);
    Select({0});
    Transform shift;
    SetTranslation(shift, 10, 0, 0);
    CurrentTransform = &shift;
    CopySelection(*model, cpJoins | cpPolygons, false, true);
    // The global points at a local of this test and has to be set back before shift goes out of
    // scope.
    CurrentTransform = &IdentityTransform;
    EXPECT_EQ(X(1), 11);
    EXPECT_EQ(Z(1), 3);
}

// Each round copies the copy before it, so the step adds up to z = 1, 2 and 3. Connected, a round
// adds four side quads, and the face appears once more at the end: 1 + 12 + 1 = 14 polygons, with
// the cap last as number 13.
TEST_F(Copying, RepeatedCopiesExtrudeABandCappedAtTheFarEnd) {
    for (int k = 0; k < 4; ++k) AddVertex(k % 2, k / 2, 0);
    model->AddJoin(0, 1);
    model->AddJoin(1, 3);
    model->AddJoin(3, 2);
    model->AddJoin(2, 0);
    model->AddQuad(0, 1, 3, 2, pfKeepOrder);
    model->SelectAll();
    Transform step;
    SetTranslation(step, 0, 0, 1);
    CopySelectionRepeated(*model, 3, true, step);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model->VertexCount, 4 + 3 * 4);
    EXPECT_EQ(model->PolygonCount, 1 + 3 * 4 + 1);
    EXPECT_EQ(CountPolygons(4), 14);
    EXPECT_EQ(Z(4), 1);
    EXPECT_EQ(Z(8), 2);
    EXPECT_EQ(Z(12), 3);
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{12, 13, 14, 15}));
    // The cap is the original face on the last copy, in the same vertex order.
    EXPECT_EQ(PolygonVertices(13), (std::vector<uint16_t>{12, 13, 15, 14}));
    // Without connect every copy carries its own face.
    model = std::make_unique<Model>(50, 50, 50);
    for (int k = 0; k < 4; ++k) AddVertex(k % 2, k / 2, 0);
    model->AddQuad(0, 1, 3, 2, pfKeepOrder);
    model->SelectAll();
    CopySelectionRepeated(*model, 3, false, step);
    EXPECT_EQ(model->PolygonCount, 4);
    EXPECT_EQ(model->JoinCount, 0);
}

// Six vertex slots take the four originals and two copies; the third copy fails. Although moving
// was asked for, the selection must stay on the originals and not on a half-made copy.
TEST_F(Copying, CapacityErrorKeepsTheSelectionOnExistingVertices) {
    model = std::make_unique<Model>(6, 20, 20);
    for (int k = 0; k < 4; ++k) AddVertex(k, 0, 0);
    model->AddQuad(0, 1, 2, 3, pfKeepOrder);
    model->SelectAll();
    CopySelection(*model, cpJoins | cpPolygons, false, true);
    EXPECT_EQ(ModelError, meVerticesFull);
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{0, 1, 2, 3}));
}
