// The Select tool: the handle hit test, the edge arithmetic, the transforms the drags hand over,
// and the gestures played through the event loop (box selection, vertex drag, move, resize,
// rotation, copies, cancelling).
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/host/PngDecode.h"
#include "tests/views/ViewsTestSupport.h"
#include "views/SelectGesture.h"

namespace {

// Checks the Select tool first through its separate functions and then through whole gestures. The
// first tests call the hit test, the edge movement and the transform builders with fixed numbers.
// The SelectTest fixture then plays scripted mouse input, and the commands the gesture issues are
// collected in sink, which keeps them without changing the model, so the tests can read codes,
// points and transforms afterwards. The Front view shows the model origin at (200, 175) with one
// pixel per unit and y growing downward, so a screen point minus (200, 175) is its model position.
// The last tests read pixels, since previews are XOR drawings that must vanish again.
double D(const Real48& r) {
    return static_cast<double>(static_cast<long double>(r));
}

// The selection box of the fixture on the screen: (180, 165)-(230, 195).
const ScreenBox kBox{180, 165, 230, 195};

// The handles are squares reaching 3 pixels each way from points on the box grown by 8. The bottom
// right one has its centre at (238, 203), so (235, 200) and (241, 206) are its opposite corners.
// Handles win over the grown box, and a point outside both gives 0.
TEST(HandleAt, FindsTheHandlesInTheirOrderThenTheGrownBox) {
    struct Case {
        int x, y;
        uint8_t edges;
    } cases[] = {
        {235, 200, ebRight | ebBottom},
        {241, 206, ebRight | ebBottom},
        {169, 200, ebBottom | ebLeft},
        {169, 154, ebLeft | ebTop},
        {235, 154, ebTop | ebRight},
        {202, 200, ebBottom},
        {208, 206, ebBottom},
        {235, 177, ebRight},
        {202, 154, ebTop},
        {169, 177, ebLeft},
        {200, 180, ebMove},
        {176, 170, ebMove},
        {172, 157, ebLeft | ebTop},  // the corner of the grown box lies in the top-left square
        {238, 203, ebRight | ebBottom},
        {201, 200, ebMove},
        {150, 150, 0},
        {242, 180, 0},
        {200, 207, 0},
    };
    // The result is a set of edge bits, so a corner handle reports two edges at once. The rows
    // (202, 200) and (201, 200) differ by one pixel and mark where the bottom handle ends and
    // moving begins.
    for (const Case& c : cases) EXPECT_EQ(HandleAt(kBox, c.x, c.y), c.edges) << c.x << "," << c.y;
}

// With Shift the edge opposite a moved one goes the other way by the same amount. For right and
// bottom with (10, 5), x2 becomes 240 and x1 becomes 170. A move names all edges, so the two
// shifts cancel.
TEST(MoveEdges, EdgesFollowTheMovementAndShiftMovesTheOppositeEdgeBack) {
    struct Case {
        uint8_t edges;
        bool symmetric;
        ScreenBox result;
    } cases[] = {
        {ebMove, false, {190, 170, 240, 200}},
        {ebMove, true, {180, 165, 230, 195}},  // Shift cancels a move
        {ebRight | ebBottom, false, {180, 165, 240, 200}},
        {ebRight | ebBottom, true, {170, 160, 240, 200}},
        {ebLeft, false, {190, 165, 230, 195}},
        {ebTop, true, {180, 170, 230, 190}},
    };
    for (const Case& c : cases) {
        // MoveEdges changes its argument in place, so each case starts from a fresh copy.
        ScreenBox b = kBox;
        MoveEdges(b, c.edges, 10, 5, c.symmetric);
        // The cast makes the edge bits print as a number; a uint8_t would be written as a
        // character.
        EXPECT_EQ(b.x1, c.result.x1) << int(c.edges) << (c.symmetric ? " shift" : "");
        EXPECT_EQ(b.y1, c.result.y1) << int(c.edges) << (c.symmetric ? " shift" : "");
        EXPECT_EQ(b.x2, c.result.x2) << int(c.edges) << (c.symmetric ? " shift" : "");
        EXPECT_EQ(b.y2, c.result.y2) << int(c.edges) << (c.symmetric ? " shift" : "");
    }
}

TEST(SpreadOverCopies, SplitsTheStepEvenly) {
    Transform t;
    SetTranslation(t, Real(40), Real(-8), Real(0));
    // A translation is divided by the count, 40 / 4 = 10 and -8 / 4 = -2, while the diagonal stays
    // at 1.
    Transform step = SpreadOverCopies(t, 4);
    EXPECT_NEAR(D(step.t.x), 10, 1e-9);
    EXPECT_NEAR(D(step.t.y), -2, 1e-9);
    EXPECT_NEAR(D(step.m[0]), 1, 1e-9);
    EXPECT_NEAR(D(step.m[1]), 0, 1e-9);
    SetScale(t, Real(3), Real(1), Real(5));
    step = SpreadOverCopies(t, 4);
    // For a scale only the distance from 1 is divided: 1 + (3 - 1) / 4 = 1.5 and 1 + (5 - 1) / 4 =
    // 2. A factor of 1 stays 1, so an axis that isn't scaled is left alone.
    EXPECT_NEAR(D(step.m[0]), 1.5, 1e-9);
    EXPECT_NEAR(D(step.m[4]), 1, 1e-9);
    EXPECT_NEAR(D(step.m[8]), 2, 1e-9);
}

class SelectTest : public ViewsTest {
  protected:
    // The two vertices get numbers 0 and 1, so a vertex that a test adds is number 2. The
    // selection box is computed last, because it depends on which vertices are selected.
    void SetUp() override {
        ViewsTest::SetUp();
        InstallViewGestures();
        view = AddEditView(kPlaneXY);
        // Two vertices, both selected: the box (-20, -10)..(30, 20) at depth 0.
        AddVertexAt(-20, -10, 0);
        AddVertexAt(30, 20, 0);
        model->SelectVertex(0);
        model->SelectVertex(1);
        model->ComputeSelectionBox();
    }
    // TransformPoint works in place, so the point is built locally and returned.
    Vector3 Mapped(const Transform& t, double x, double y, double z) {
        Vector3 p;
        SetVector(Real(x), Real(y), Real(z), p);
        TransformPoint(t, p);
        return p;
    }
    void ExpectPoint(const Vector3& p, double x, double y, double z, double tolerance = 1e-9) {
        EXPECT_NEAR(D(p.x), x, tolerance);
        EXPECT_NEAR(D(p.y), y, tolerance);
        EXPECT_NEAR(D(p.z), z, tolerance);
    }
    // Press at (x1, y1), move to (x2, y2), then the given ending lines.
    void Drag(int x1, int y1, int x2, int y2, const std::string& ending = "release left\n",
              const std::string& before = "") {
        // The extra lines in before come ahead of the press, so a held key is already down when
        // the gesture starts. The waits give the event loop time to see each position, and ending
        // decides how the drag is finished.
        Play("move " + std::to_string(x1) + " " + std::to_string(y1) + "\n" + before +
             "press left\nwait 10\nmove " + std::to_string(x2) + " " + std::to_string(y2) + "\nwait 10\n" +
             ending + "wait 20\n");
    }
    EditView* view = nullptr;
};

TEST_F(SelectTest, MoveAndResizeTransforms) {
    // The screen boxes below are written as changes to kBox, so the test stops here if the
    // selection isn't shown at that place.
    ASSERT_EQ(SelectionBoxOnScreen(*view).x1, kBox.x1);
    ASSERT_EQ(SelectionBoxOnScreen(*view).y2, kBox.y2);
    const Transform move = MoveResizeTransform(*view, ScreenBox{190, 170, 240, 200}, ebMove);
    ExpectPoint(Mapped(move, 0, 0, 7), 10, 5, 7);
    // The box grows from 50 x 30 to 100 x 60 with its top left corner fixed. That is a factor of 2
    // about (-20, -10), so (30, 20) goes to (-20 + 100, -10 + 60) = (80, 50).
    const Transform resize = MoveResizeTransform(*view, ScreenBox{180, 165, 280, 225}, ebRight | ebBottom);
    ExpectPoint(Mapped(resize, -20, -10, 0), -20, -10, 0);
    ExpectPoint(Mapped(resize, 30, 20, 0), 80, 50, 0);
}

TEST_F(SelectTest, RotationTurnsAboutTheCursorInTheViewsPlane) {
    // A pivot away from the origin shows that the cursor is the centre: (20, 0) is 10 to its right
    // and ends 10 below it.
    SetVector(Real(10), Real(0), Real(0), AppState.CursorPosition);
    // Front: dragging to the right turns clockwise on the screen (y grows downward).
    const Vector3 front = Mapped(RotationTransform(*view, Real(Pi() / 2)), 20, 0, 0);
    ExpectPoint(front, 10, 10, 0, 1e-6);
    EditView side(kPlaneZY, *model);
    const Vector3 turned = Mapped(RotationTransform(side, Real(Pi() / 2)), 10, 5, 0);
    EXPECT_NEAR(D(turned.x), 10, 1e-6) << "the Side view turns about the x axis";
    // Checks the distance from the axis and not the sign of z, so the direction of the turn is
    // left open here.
    EXPECT_NEAR(std::hypot(D(turned.y), D(turned.z)), 5, 1e-6);
    EXPECT_NEAR(D(turned.y), 0, 1e-6);
}

TEST_F(SelectTest, BoxSelectionIssuesItsCornersRelativeToTheView) {
    Drag(120, 120, 160, 150);
    ASSERT_EQ(sink.commands.size(), 1u) << "issued once, by the gesture";
    const ViewCommand& c = sink.commands[0];
    EXPECT_EQ(c.code, cmBoxSelect);
    EXPECT_EQ(c.number, 0);
    ASSERT_EQ(c.pointCount, 2);
    // The corners are model positions: (120, 120) minus the origin's place (200, 175) is (-80,
    // -55).
    ExpectPoint(c.points[0], -80, -55, 0);
    ExpectPoint(c.points[1], -40, -25, 0);
    EXPECT_EQ(sink.views[0], view);
    EXPECT_EQ(sink.clips[0], ScreenRect) << "the command could not redraw the other views";
}

TEST_F(SelectTest, BoxSelectionCancelledByTheRightButton) {
    // The left button is still down when the right one is pressed, and its later release must not
    // issue the command after all.
    Drag(120, 120, 160, 150, "press right\nwait 10\nrelease right\nrelease left\n");
    EXPECT_TRUE(sink.commands.empty());
}

TEST_F(SelectTest, UnselectedVertexIsNotPickedWithoutShowAllNodes) {
    AddVertexAt(-60, -40, 0);  // at (140, 135), not selected
    AppState.ShowAllNodes = false;
    Drag(140, 135, 150, 145);
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0].code, cmBoxSelect);
    AppState.ShowAllNodes = true;
    // The same drag is played again with only the flag changed. The vertex is still at its place,
    // as the first drag merely selected by box.
    sink.commands.clear();
    Drag(140, 135, 150, 145);
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0].code, cmMoveVertex);
}

TEST_F(SelectTest, VertexDragKeepsTheGrabOffsetAndTheDepth) {
    AddVertexAt(-60, -40, 9);  // vertex 2 at (140, 135)
    // The press misses the vertex by (1, 1). That offset is kept, so the vertex moves by the
    // mouse's (20, 10) from (-60, -40) to (-40, -30) and doesn't jump to the pointer.
    Drag(141, 136, 161, 146);
    ASSERT_EQ(sink.commands.size(), 1u);
    const ViewCommand& c = sink.commands[0];
    EXPECT_EQ(c.code, cmMoveVertex);
    EXPECT_EQ(c.number, 2);
    ASSERT_EQ(c.pointCount, 1);
    ExpectPoint(c.points[0], -40, -30, 9);
    EXPECT_EQ(AppState.CurrentTool, kToolSelect) << "the vertex move lasts one command";
}

TEST_F(SelectTest, WithTheGridOnADraggedVertexLandsOnAGridPoint) {
    AppState.GridOn = true;
    AddVertexAt(-57, -42, 9);  // vertex 2 at (143, 133), off the grid
    // Less the grab offset of (1, 1) the vertex would end at (165, 147), which is (-35, -28) in
    // the model. The snap applies to this place and not to the pointer.
    Drag(144, 134, 166, 148);
    ASSERT_EQ(sink.commands.size(), 1u);
    ExpectPoint(sink.commands[0].points[0], -40, -30, 9);  // snapped (160, 145)
}

TEST_F(SelectTest, DraggingInsideTheBoxMovesTheSelection) {
    // The press hits no handle and lies inside the grown box, so the drag is a move of 40 along x
    // and leaves y and z alone.
    Drag(200, 180, 240, 180);
    ASSERT_EQ(sink.commands.size(), 1u);
    const ViewCommand& c = sink.commands[0];
    EXPECT_EQ(c.code, cmTransformSelection);
    EXPECT_EQ(c.number, AppState.CopiesCount);
    ExpectPoint(Mapped(c.transform, 1, 2, 3), 41, 2, 3);
}

TEST_F(SelectTest, RightButtonAtTheEndOfAMoveMakesCopiesStepByStep) {
    AppState.CopiesCount = 4;
    // During a move the right button doesn't cancel as it does in a box selection; it turns the
    // result into copies. The command carries the step between copies, 40 / 4 = 10, together with
    // their count.
    Drag(200, 180, 240, 180, "press right\nwait 10\nrelease right\nrelease left\n");
    ASSERT_EQ(sink.commands.size(), 1u);
    const ViewCommand& c = sink.commands[0];
    EXPECT_EQ(c.code, cmCopyByGesture);
    EXPECT_EQ(c.number, 4);
    ExpectPoint(Mapped(c.transform, 0, 0, 0), 10, 0, 0);
}

TEST_F(SelectTest, ShiftOnTheCornerHandleGrowsTheBoxOnAllSides) {
    // The press lies in the bottom right handle. Shift is freed only after the button, so it is
    // down for the whole drag.
    Drag(236, 201, 246, 211, "release left\nfree shift\n", "hold shift\n");
    ASSERT_EQ(sink.commands.size(), 1u);
    const Transform& t = sink.commands[0].transform;
    ExpectPoint(Mapped(t, -20, -10, 0), -30, -20, 0);
    ExpectPoint(Mapped(t, 30, 20, 0), 40, 30, 0);
}

TEST_F(SelectTest, CtrlOrAltInsideTheBoxStartsABoxSelection) {
    for (const char* key : {"ctrl", "alt"}) {
        sink.commands.clear();
        // This press would start a move without the key, so the result shows that the modifier
        // goes before the hit test on the box.
        Drag(200, 180, 210, 190, std::string("release left\nfree ") + key + "\n",
             std::string("hold ") + key + "\n");
        ASSERT_EQ(sink.commands.size(), 1u) << key;
        EXPECT_EQ(sink.commands[0].code, cmBoxSelect) << key;
    }
}

TEST_F(SelectTest, DeformModeAlwaysSelectsByBox) {
    AppState.SelectMode = kSelectDeform;
    // The same drag moves the selection in the test above; here the mode alone makes it a box
    // selection.
    Drag(200, 180, 240, 180);
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0].code, cmBoxSelect);
}

TEST_F(SelectTest, RotateDragTurnsByPixelsInHundredthsOfARadian) {
    AppState.SelectMode = kSelectRotate;
    // Only the horizontal way counts: 357 - 200 = 157 pixels give 1.57, and the 10 pixels downward
    // have no effect.
    Drag(200, 180, 357, 190);
    ASSERT_EQ(sink.commands.size(), 1u);
    const ViewCommand& c = sink.commands[0];
    EXPECT_EQ(c.code, cmTransformSelection);
    // -1.57 radians about z through the cursor at the origin.
    Transform expected;
    RotateAbout(expected, Real(0), Real(0), Real(-1.57), AppState.CursorPosition);
    const Vector3 p = Mapped(c.transform, 10, 0, 0);
    ExpectPoint(p, D(Mapped(expected, 10, 0, 0).x), D(Mapped(expected, 10, 0, 0).y), 0, 1e-9);
    // Checks the direction independently of RotateAbout: a drag to the right takes the point on
    // the x axis down the screen. 1.57 is slightly less than a quarter turn, hence the wide
    // tolerance.
    EXPECT_NEAR(D(p.y), 10, 0.01);
}

TEST_F(SelectTest, RotateDragOutsideTheGrownBoxSelectsByBox) {
    AppState.SelectMode = kSelectRotate;
    Drag(150, 150, 160, 160);
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0].code, cmBoxSelect);
}

TEST_F(SelectTest, APreviewLeavesNoTraceAndTheOldBoxIsRemoved) {
    AppState.CopiesCount = 3;
    AppState.DrawPasses = uint8_t(dpAll & ~dpSelectionBox);
    DrawView(view);
    const Rect area = R(100, 100, 300, 250);
    const std::vector<uint8_t> withoutBox = Pixels(area);
    AppState.DrawPasses = dpAll;
    DrawView(view);
    // Proves that the box is visible in this area; otherwise the comparisons after the drags would
    // pass without showing that it was removed.
    ASSERT_NE(Pixels(area), withoutBox);
    Drag(200, 180, 250, 200);
    EXPECT_EQ(Pixels(area), withoutBox);
    AppState.SelectMode = kSelectRotate;
    // The first drag took the box off the screen, so it is drawn again before the rotation has to
    // remove it.
    DrawView(view);
    Drag(200, 180, 250, 200);
    EXPECT_EQ(Pixels(area), withoutBox);
}

}  // namespace

// ---- the rubber-band rectangle and the continuation rule ----------------------------------

namespace {

void ExpectCorners(const ViewCommand& c, double x1, double y1, double x2, double y2) {
    // A failed ASSERT leaves this helper, so the points are not read when the count is wrong.
    ASSERT_EQ(c.pointCount, 2);
    EXPECT_NEAR(D(c.points[0].x), x1, 1e-9);
    EXPECT_NEAR(D(c.points[0].y), y1, 1e-9);
    EXPECT_NEAR(D(c.points[1].x), x2, 1e-9);
    EXPECT_NEAR(D(c.points[1].y), y2, 1e-9);
}

}  // namespace

TEST_F(SelectTest, AClickWithoutStickyMouseSelectsAOnePixelBox) {
    // Without movement the second corner still lies one pixel beyond the first in both directions,
    // so the box is never empty.
    Play("move 120 120\npress left\nwait 10\nrelease left\nwait 20\n");
    ASSERT_EQ(sink.commands.size(), 1u);
    ExpectCorners(sink.commands[0], -80, -55, -79, -54);
}

TEST_F(SelectTest, AClickWithStickyMouseDrawsTheBoxUntilTheNextClick) {
    AppState.StickyMouse = true;
    // The release without movement doesn't end the gesture. The box follows the mouse with no
    // button down, and the second press fixes the corner at (160, 150).
    Play(
        "move 120 120\npress left\nwait 10\nrelease left\nwait 10\nmove 160 150\nwait 10\npress left\nwait "
        "10\n"
        "release left\nwait 20\n");
    ASSERT_EQ(sink.commands.size(), 1u);
    ExpectCorners(sink.commands[0], -80, -55, -40, -25);
}

TEST_F(SelectTest, CornersAreOrderedWhateverTheDragsDirection) {
    // Ends at the smaller corner, yet the command must give the smaller x and y first, as for the
    // opposite drag.
    Drag(160, 150, 120, 120);
    ASSERT_EQ(sink.commands.size(), 1u);
    ExpectCorners(sink.commands[0], -80, -55, -40, -25);
}

TEST_F(SelectTest, ShiftKeepsTheBoxSquare) {
    // The drag is 40 wide and 15 high. The longer side sets both, so the lower corner is at -55 +
    // 40 = -15.
    Drag(120, 120, 160, 135, "release left\nfree shift\n", "hold shift\n");
    ASSERT_EQ(sink.commands.size(), 1u);
    ExpectCorners(sink.commands[0], -80, -55, -40, -15);
}

TEST_F(SelectTest, AStickyMoveFollowsTheMouseUntilTheNextClick) {
    AppState.StickyMouse = true;
    Play(
        "move 200 180\npress left\nwait 10\nrelease left\nwait 10\nmove 230 170\nwait 10\npress left\nwait "
        "10\n"
        "release left\nwait 20\n");
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0].code, cmTransformSelection);
    // The movement runs from the first press to the second: (230 - 200, 170 - 180) = (30, -10).
    ExpectPoint(Mapped(sink.commands[0].transform, 0, 0, 0), 30, -10, 0);
}

TEST_F(SelectTest, VertexDragLeavesItsOldPlaceAndJoinsMarkedUntilTheRedraw) {
    DrawView(view);
    // Added after the view was drawn, so neither the vertex nor its join is on the screen and the
    // marks below lie on plain background.
    AddVertexAt(-60, -40, 0);  // vertex 2 at (140, 135), joined to vertex 0 at (180, 165)
    model->AddJoin(2, 0);
    // The vertex ends at (160, 145). The join from (140, 135) to (180, 165) has its middle at
    // (160, 150), where the line is looked for.
    Drag(141, 136, 161, 146);
    ASSERT_EQ(sink.commands.size(), 1u);
    // The old place: the marker's top row from (137, 133), XOR colour 15 over the background.
    EXPECT_EQ(Pixel(138, 133), kViewBackgroundColour ^ 15);
    // Its line to the joined vertex, XOR colour 2.
    EXPECT_EQ(Pixel(160, 150), kViewBackgroundColour ^ kGestureColour);
    // The moving marker is gone.
    EXPECT_EQ(Pixel(158, 143), kViewBackgroundColour);
}

namespace {

// The screen as 8-bit RGB of a palette index, as the screenshot shows it.
std::array<uint8_t, 3> ShownColour(uint8_t index) {
    std::array<uint8_t, 3> c{};
    for (int k = 0; k < 3; ++k) {
        const uint8_t v = kDefaultPalette[index * 3 + k];
        // Widens a 6-bit palette value to 8 bits by repeating its top bits below: 63 becomes 255,
        // 32 becomes 130 and 0 stays 0.
        c[k] = uint8_t((v << 2) | (v >> 4));
    }
    return c;
}

}  // namespace

TEST_F(SelectTest, MovePreviewShowsOneDottedBoxPerCopyStep) {
    AppState.CopiesCount = 4;
    DrawView(view);
    // The process number in the name keeps test runs at the same time from overwriting each
    // other's picture.
    const std::string shot =
        (std::filesystem::temp_directory_path() / ("vorlin-views-" + std::to_string(::getpid()) + ".png"))
            .string();
    // Mid-drag, 40 pixels to the right of the press.
    Drag(200, 180, 240, 180,
         "wait 60\nshot " + shot + "\npress right\nwait 10\nrelease right\nrelease left\n");
    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Removed before the picture is checked, so a failed check leaves no file behind.
    std::filesystem::remove(shot);
    png_test::Picture picture;
    std::string error;
    ASSERT_TRUE(png_test::DecodePng(file, picture, error)) << error;
    const std::array<uint8_t, 3> xored = ShownColour(kViewBackgroundColour ^ kXorLayerColour);
    // Looks down one column for a pixel in the XOR colour. One match is enough, since a dotted
    // edge has gaps; each pixel takes three bytes in the picture.
    auto columnMarked = [&](int x) {
        for (int y = 182; y <= 192; ++y) {  // below the origin mark, inside every box
            const size_t at = (size_t(y) * picture.width + x) * 3;
            if (picture.rgb[at] == xored[0] && picture.rgb[at + 1] == xored[1] &&
                picture.rgb[at + 2] == xored[2])
                return true;
        }
        return false;
    };
    // The box at the press, grown by 3, then three steps of 10 pixels towards the dragged place.
    for (int x : {177, 187, 197, 207}) EXPECT_TRUE(columnMarked(x)) << "no dotted box edge at x = " << x;
    // Columns between the steps must be empty. 217 is where a fourth step would be, but the frame
    // at the dragged place stands for that one, with its left edge at 220 - 8 = 212.
    for (int x : {183, 193, 203, 217, 219}) EXPECT_FALSE(columnMarked(x)) << "unexpected line at x = " << x;
    // The solid frame at the dragged place, 8 pixels outside it.
    EXPECT_TRUE(columnMarked(212));
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0].code, cmCopyByGesture);
}
