// The command executor: the creation tools land in the creating view's plane through its
// transform, the snapshot serves Undo, Copy steps along the selected face, and the editing codes
// reach their operations.
#include <cmath>

#include "tests/app/CommandExecutorFixture.h"
#include "ui/Button.h"

namespace executor_tests {
namespace {

using ExecutorCreation = ExecutorTest;

TEST_F(ExecutorCreation, EachToolBuildsItsShape) {
    struct Case {
        const char* name;
        uint16_t code;
        std::vector<Vector3> points;
        // Its meaning depends on the tool. The line takes its point count here, with 0x100 added
        // to close it; the cone, circle, cylinder and sphere take the number of points in a ring.
        uint16_t number;
        // With 6 ring points the cone has 6 + 1 vertices, the cylinder 2 x 6, and the sphere of
        // three levels one ring and two poles, 8 in all. The circle's cover counts as 2 polygons,
        // so the cone has 6 + 2 and the cylinder 6 + 2 x 2.
        Counts expected;
    } cases[] = {
        {"square", 6141, {P(0, 0, 0), P(20, 10, 0)}, 0, {4, 4, 1}},
        {"cube", 6142, {P(0, 0, -5), P(20, 10, 5)}, 0, {8, 12, 6}},
        {"dot", 6143, {P(1, 2, 3)}, 0, {1, 0, 0}},
        {"open line", 6144, {P(0, 0, 0), P(10, 0, 0), P(10, 10, 0)}, 3, {3, 2, 1}},
        {"closed line", 6144, {P(0, 0, 0), P(10, 0, 0), P(10, 10, 0)}, 3 | 0x100, {3, 3, 1}},
        {"line of one point", 6144, {P(0, 0, 0)}, 1, {0, 0, 0}},
        {"line count beyond its points", 6144, {P(0, 0, 0), P(10, 0, 0)}, 9, {2, 1, 1}},
        {"cone", 6145, {P(0, 0, -5), P(10, 10, 5)}, 6, {7, 12, 8}},
        {"circle", 6146, {P(0, 0, 0), P(10, 10, 0)}, 6, {6, 6, 2}},
        {"cylinder", 6147, {P(0, 0, -5), P(10, 10, 5)}, 6, {12, 18, 10}},
        {"sphere of three levels", 6148, {P(0, 0, 0), P(10, 10, 10)}, 6, {8, 18, 12}},
        {"flat grid", 6150, {P(0, 0, 0), P(20, 20, 0)}, 0, {9, 12, 4}},
        {"text without a font", 6151, {P(0, 0, 0), P(20, 20, 0)}, 0, {0, 0, 0}},
    };
    EditView& front = MakeViews();
    AppState.SphereLevels = 3;
    // Columns and rows count points, not cells: 3 by 3 gives 9 vertices, 12 joins and 2 x 2
    // polygons.
    AppState.GridColumns = 3;
    AppState.GridRows = 3;
    // The text must not be empty here, or the row would bring up the notice for missing text
    // instead of testing the missing font.
    AppState.Text3D = "A";
    for (const Case& c : cases) {
        model->ClearModel();
        ViewCommand record;
        // The record is filled by hand because the Record helper takes an initializer list, and
        // the table holds its points in a vector.
        record.code = c.code;
        record.number = c.number;
        for (const Vector3& p : c.points) record.AddPoint(p);
        ExecuteCommand(record, front);
        EXPECT_EQ(CountsOf(), c.expected) << c.name;
        EXPECT_EQ(ModelError, 0) << c.name;
        // The transform is shared state that a creation command switches to its view's own. It
        // must be the identity again afterwards, whichever tool ran and even when nothing was
        // built.
        EXPECT_EQ(CurrentTransform, &IdentityTransform) << c.name;
    }
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ExecutorCreation, ShapesLandInTheCreatingViewsPlane) {
    MakeViews();
    struct Case {
        uint8_t plane;
        // In the ZY view the depth 3 becomes x = -3 and the view's x becomes z; in the XZ view the
        // depth becomes y = -3 and the view's y becomes z. The XY view leaves the point unchanged.
        double x, y, z;  // the model point of the view point (1, 2, 3)
    } cases[] = {{kPlaneZY, -3, 2, 1}, {kPlaneXZ, 1, -3, 2}, {kPlaneXY, 1, 2, 3}};
    for (const Case& c : cases) {
        model->ClearModel();
        ExecuteCommand(Record(6143, {P(1, 2, 3)}), *flat[c.plane]);
        ASSERT_EQ(model->VertexCount, 1);
        const Vector3& v = model->Vertices[0].Position;
        EXPECT_NEAR(D(v.x), c.x, 1e-9) << "plane " << int(c.plane);
        EXPECT_NEAR(D(v.y), c.y, 1e-9) << "plane " << int(c.plane);
        EXPECT_NEAR(D(v.z), c.z, 1e-9) << "plane " << int(c.plane);
        EXPECT_EQ(CurrentTransform, &IdentityTransform);
    }
}

TEST_F(ExecutorCreation, SquareAndGridAreDoubleSidedWhateverTheCurrentFlags) {
    EditView& front = MakeViews();
    AppState.CurrentFlags = pfClosed | pfDoubleSided | pfSmooth;
    // Two columns and two rows of points enclose a single cell, so polygon 0 is the whole grid,
    // just as it is the whole square.
    AppState.GridColumns = 2;
    AppState.GridRows = 2;
    for (uint16_t code : {uint16_t(6141), uint16_t(6150)}) {
        model->ClearModel();
        ExecuteCommand(Record(code, {P(0, 0, 0), P(20, 10, 0)}), front);
        ASSERT_GE(model->PolygonCount, 1) << code;
        // The flags are combined as bits: an existing pfDoubleSided must not carry into pfSmooth.
        EXPECT_EQ(model->Polygons[0].Flags & pfSurfaceMask, pfClosed | pfDoubleSided | pfSmooth) << code;
    }
}

TEST_F(ExecutorCreation, RotateToolCopiesTheSelectionAroundTheRing) {
    EditView& front = MakeViews();
    model->AddVertex(P(0, 0, 0));
    model->AddVertex(P(4, 0, 0));
    model->AddJoin(0, 1);
    model->SelectAll();
    ExecuteCommand(Record(6149, {P(0, 0, 0), P(30, 30, 0)}, 6), front);
    // Six copies of the two points and their join.
    EXPECT_EQ(CountsOf(), (Counts{2 + 12, 1 + 6, 0}));
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(CurrentTransform, &IdentityTransform);
    // The selection stays where it was.
    EXPECT_NEAR(D(model->Vertices[1].Position.x), 4, 1e-9);
}

TEST_F(ExecutorCreation, RingStartAngleComesFromTheThirdPoint) {
    EditView& front = MakeViews();
    // The first ring point lies at the start angle from +y towards +x.
    ExecuteCommand(Record(6146, {P(0, 0, 0), P(10, 10, 0)}, 4), front);
    // The third point carries the angle in its x, here a quarter turn in radians. At radius 10 the
    // first ring point moves from (0, 10) to (10, 0); without a third point the angle is 0. The
    // model isn't cleared between the two circles, so the second one starts at vertex 4.
    ExecuteCommand(Record(6146, {P(0, 0, 0), P(10, 10, 0), P(std::acos(-1.0) / 2, 0, 0)}, 4), front);
    ASSERT_EQ(model->VertexCount, 8);
    EXPECT_NEAR(D(model->Vertices[0].Position.x), 0, 1e-9);
    EXPECT_NEAR(D(model->Vertices[0].Position.y), 10, 1e-9);
    EXPECT_NEAR(D(model->Vertices[4].Position.x), 10, 1e-9);
    EXPECT_NEAR(D(model->Vertices[4].Position.y), 0, 1e-9);
}

TEST_F(ExecutorCreation, EmptyTextShowsTheNoticeWhoseOkAsksForTheTextBox) {
    EditView& front = MakeViews();
    AppState.Text3D.clear();
    ExecuteCommand(Record(6151, {P(0, 0, 0), P(20, 20, 0)}), front);
    EXPECT_EQ(CountsOf(), (Counts{0, 0, 0}));
    const std::vector<MessageBox*> notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(TextOf(notices[0]), "You must enter a text string in the grey box at the top of the screen.");
    EXPECT_EQ(notices[0]->id, 424);
    // The bounds are copied before the click, because the click closes the notice that owns the
    // button. Ten pixels in from the corner lands inside it.
    const Rect ok = notices[0]->okButton->bounds;
    Play("click " + std::to_string(ok.x1 + 10) + " " + std::to_string(ok.y1 + 10) + "\n");
    // Comparing the whole list shows that the click sent this one command to the view area and
    // nothing else.
    EXPECT_EQ(area->commands, std::vector<uint16_t>{2004});
    EXPECT_TRUE(Notices().empty());
}

using ExecutorUndo = ExecutorTest;

TEST_F(ExecutorUndo, CubeDisappearsComesBackAndGoesAgain) {
    EditView& front = MakeViews();
    ExecuteCommand(Record(6142, {P(0, 0, -5), P(20, 10, 5)}), front);
    ASSERT_EQ(CountsOf(), (Counts{8, 12, 6}));
    // Undo swaps the present state with the one before the last change, so a repeated Undo
    // alternates between them instead of going further back.
    const Counts expected[] = {{0, 0, 0}, {8, 12, 6}, {0, 0, 0}};
    for (const Counts& c : expected) {
        ExecuteCommand(7152, 0, front);
        EXPECT_EQ(CountsOf(), c);
    }
}

TEST_F(ExecutorUndo, NewIsUndoneAndResetsCursorAndScale) {
    EditView& front = MakeViews();
    ExecuteCommand(Record(6142, {P(0, 0, -5), P(20, 10, 5)}), front);
    // The cursor and the scale are moved off their defaults first, so that the reset by the next
    // command can be seen.
    AppState.CursorPosition = P(4, 5, 6);
    ViewScale = Real48(2.5);
    ExecuteCommand(7164, 0, front);
    EXPECT_EQ(CountsOf(), (Counts{0, 0, 0}));
    EXPECT_EQ(D(AppState.CursorPosition.x) + D(AppState.CursorPosition.y) + D(AppState.CursorPosition.z), 0);
    EXPECT_EQ(D(ViewScale), 1.0);
    ExecuteCommand(7152, 0, front);
    EXPECT_EQ(CountsOf(), (Counts{8, 12, 6}));
}

using ExecutorCopy = ExecutorTest;

// A quad made by the Square tool in the given view, all selected.
void MakeSelectedSquare(EditView& view, Model& model) {
    // The model must be empty and nothing selected when this is called: the checks below expect
    // the square to be polygon 0 and its four points to be the whole selection.
    ExecuteCommand(Record(6141, {P(0, 0, 0), P(20, 10, 0)}), view);
    ExecuteCommand(7200, 0, view);
    // A failing ASSERT in a helper returns from the helper only; the calling test carries on.
    ASSERT_EQ(model.SelectedCount, 4);
    ASSERT_TRUE(model.Polygons[0].Flags & pfAllSelected);
}

TEST_F(ExecutorCopy, CopiesStepAlongTheSelectedFacesNormal) {
    MakeViews();
    for (uint8_t plane : {uint8_t(kPlaneXY), uint8_t(kPlaneXZ), uint8_t(kPlaneZY)}) {
        model->ClearModel();
        model->ClearSelection();
        MakeSelectedSquare(*flat[plane], *model);
        // The face's unit normal from its vertices 1, 0, 2, worked out here in doubles.
        const ModelPolygon& face = model->Polygons[0];
        // Row k holds the face's k-th vertex. The cross product of the edges from row 0 to rows 1
        // and 2 gives the normal, whose sign follows the vertex order. For the 20 by 10 square its
        // length is 200, so dividing by that and scaling by 15 gives a step of 15 units straight
        // out of the face.
        double a[3][3];
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = model->Vertices[face.Vertices[k]].Position;
            a[k][0] = D(v.x), a[k][1] = D(v.y), a[k][2] = D(v.z);
        }
        const double u[3] = {a[1][0] - a[0][0], a[1][1] - a[0][1], a[1][2] - a[0][2]};
        const double w[3] = {a[2][0] - a[0][0], a[2][1] - a[0][1], a[2][2] - a[0][2]};
        double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Three copies, 5 x 3 = 15 units a step, y turned for the screen.
        const double step[3] = {15 * n[0] / length, -15 * n[1] / length, 15 * n[2] / length};

        ExecuteCommand(7250, CopyOffset, 3, *flat[plane]);
        // The original and three copies make four squares, each with 4 vertices, 4 joins and 1
        // polygon.
        ASSERT_EQ(CountsOf(), (Counts{16, 16, 4})) << "plane " << int(plane);
        // The command writes the step it worked out back into CopyOffset, which is passed in only
        // as the starting transform.
        EXPECT_NEAR(D(CopyOffset.t.x), step[0], 1e-9);
        EXPECT_NEAR(D(CopyOffset.t.y), step[1], 1e-9);
        EXPECT_NEAR(D(CopyOffset.t.z), step[2], 1e-9);
        for (int copy = 1; copy <= 3; ++copy) {
            for (int j = 0; j < 4; ++j) {
                const Vector3& original = model->Vertices[j].Position;
                // Each copy is appended as a block of four in the original order, so vertex 1 of
                // copy 2 is number 9 and lies two steps from vertex 1.
                const Vector3& moved = model->Vertices[4 * copy + j].Position;
                EXPECT_NEAR(D(moved.x), D(original.x) + copy * step[0], 1e-6) << "copy " << copy;
                EXPECT_NEAR(D(moved.y), D(original.y) + copy * step[1], 1e-6) << "copy " << copy;
                EXPECT_NEAR(D(moved.z), D(original.z) + copy * step[2], 1e-6) << "copy " << copy;
            }
        }
        // The last copy is the selection.
        EXPECT_EQ(model->SelectedCount, 4);
        // The third copy begins at 4 x 3 = 12, so a following Copy would continue from there.
        EXPECT_EQ(model->Selection[0], 12);
    }
}

TEST_F(ExecutorCopy, WithoutASelectedFaceCopiesStepByFiveOnEachAxis) {
    EditView& front = MakeViews();
    ExecuteCommand(Record(6143, {P(1, 2, 3)}), front);
    ExecuteCommand(7200, 0, front);
    ExecuteCommand(7250, CopyOffset, 2, front);
    ASSERT_EQ(model->VertexCount, 3);
    // The second copy lies two steps of 5 from (1, 2, 3), at (11, 12, 13). Without a face y isn't
    // turned, so its step stays positive.
    EXPECT_NEAR(D(model->Vertices[2].Position.x), 11, 1e-9);
    EXPECT_NEAR(D(model->Vertices[2].Position.y), 12, 1e-9);
    EXPECT_NEAR(D(model->Vertices[2].Position.z), 13, 1e-9);
    EXPECT_NEAR(D(CopyOffset.t.y), 5, 1e-9);
}

TEST_F(ExecutorCopy, GestureCopiesStepByTheGesturesTransform) {
    EditView& front = MakeViews();
    MakeSelectedSquare(front, *model);
    ViewCommand record;
    record.code = 7251;
    record.number = 2;
    // The step comes from the record itself: vertex 8 opens the second copy, so it lies 2 x 7 = 14
    // units further along z.
    SetTranslation(record.transform, Real(0), Real(0), Real(7));
    ExecuteCommand(record, front);
    ASSERT_EQ(CountsOf(), (Counts{12, 12, 3}));
    EXPECT_NEAR(D(model->Vertices[8].Position.z), D(model->Vertices[0].Position.z) + 14, 1e-9);
    // The offset of Copy is not touched by a gesture.
    EXPECT_EQ(D(CopyOffset.t.z), 0);
}

TEST_F(ExecutorCopy, CapacityErrorRemovesEveryCopyAndKeepsTheSelection) {
    // Ten vertices hold the square and one copy, 8 in all; the second copy would need 12. The
    // command thus fails after one copy is complete, and that copy has to go too. The model is
    // replaced before the views are made because they keep a reference to it.
    UseModel(10, 40, 40);
    EditView& front = MakeViews();
    MakeSelectedSquare(front, *model);
    const Vector3 boxMin = model->SelectionMin;
    ExecuteCommand(7250, CopyOffset, 3, front);
    EXPECT_EQ(CountsOf(), (Counts{4, 4, 1}));
    // The error is cleared once it has been reported, so that it can't make a later command look
    // failed.
    EXPECT_EQ(ModelError, 0);
    ASSERT_EQ(model->SelectedCount, 4);
    for (int k = 0; k < 4; ++k) {
        // A successful copy moves the selection to the new points. After the failure those numbers
        // would lie beyond the 4 vertices left, so the selection must name the originals again.
        EXPECT_LT(model->Selection[k], 4) << k;
        EXPECT_TRUE(model->Vertices[k].Flags & vfSelected) << k;
    }
    EXPECT_TRUE(model->Polygons[0].Flags & pfAllSelected);
    EXPECT_EQ(D(model->SelectionMin.x), D(boxMin.x));
    const std::vector<MessageBox*> notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(TextOf(notices[0]), "Sorry, object too large: out of memory.");
    EXPECT_EQ(notices[0]->id, 423);
}

TEST_F(ExecutorCopy, NothingSelectedShowsTheNoticeAndChangesNothing) {
    EditView& front = MakeViews();
    // The square is created but not selected, so there is something to copy and only the selection
    // is missing.
    ExecuteCommand(Record(6141, {P(0, 0, 0), P(20, 10, 0)}), front);
    draws.clear();
    for (uint16_t code : {uint16_t(7250), uint16_t(7251)}) {
        ExecuteCommand(code, CopyOffset, 2, front);
        EXPECT_EQ(CountsOf(), (Counts{4, 4, 1}));
        EXPECT_EQ(ModelError, 0);
    }
    // The second notice of the same id only brings the first to the front.
    const std::vector<MessageBox*> notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(TextOf(notices[0]), "Select some points using the select tool (the arrow).");
    EXPECT_EQ(notices[0]->id, 425);
    EXPECT_TRUE(draws.empty()) << "an error redraws nothing";
}

}  // namespace
}  // namespace executor_tests
