// The creation tools' gestures played through the event loop in a Front view at scale 1 whose
// origin is (200, 175): the records they hand to the executor (points in view coordinates at
// the cursor plane, the tools' depth adjustments, counts and flags), the rubber bands and the
// permanent segments of a line.
#include <cmath>

#include "tests/views/ViewsTestSupport.h"
#include "views/CreationGestures.h"
#include "views/LineGesture.h"
#include "views/SelectGesture.h"

namespace {

double D(const Real48& r) {
    return static_cast<double>(static_cast<long double>(r));
}

class CreationTest : public ViewsTest {
  protected:
    // The gestures are installed before the view exists, and the view is drawn because the line
    // tests read its pixels. At scale 1 a screen position becomes a view point by subtracting the
    // origin: (120, 120) gives (-80, -55).
    void SetUp() override {
        ViewsTest::SetUp();
        InstallViewGestures();
        view = AddEditView(kPlaneXY);
        DrawView(view);
    }
    // A wrong count is reported without stopping the test, so an empty log yields a static empty
    // record instead of a read past the end. The reference points into the log and must not be
    // used after the log is cleared or grows.
    const ViewCommand& Only() {
        static const ViewCommand none;
        EXPECT_EQ(sink.commands.size(), 1u);
        return sink.commands.empty() ? none : sink.commands.back();
    }
    static void ExpectPoint(const Vector3& p, double x, double y, double z, const char* what = "") {
        EXPECT_NEAR(D(p.x), x, 1e-9) << what;
        EXPECT_NEAR(D(p.y), y, 1e-9) << what;
        EXPECT_NEAR(D(p.z), z, 1e-9) << what;
    }
    // The text in before runs after the pointer has reached the start and ahead of the press, so a
    // modifier key is already down when the gesture begins. The text in ending replaces the
    // release and must let go of the left button itself.
    void Drag(int x1, int y1, int x2, int y2, const std::string& ending = "release left\n",
              const std::string& before = "") {
        Play("move " + std::to_string(x1) + " " + std::to_string(y1) + "\n" + before +
             "press left\nwait 10\nmove " + std::to_string(x2) + " " + std::to_string(y2) + "\nwait 10\n" +
             ending + "wait 20\n");
    }
    EditView* view = nullptr;
};

// A click without a drag builds no shape of a pixel; only the text tool places its text there.
TEST_F(CreationTest, AClickBuildsNothingButText) {
    for (uint16_t tool : {kToolSquare, kToolCube, kToolGrid, kToolCone, kToolCircle, kToolCylinder,
                          kToolSphere, kToolRotate, kToolText}) {
        // Cleared for each tool, so the count below belongs to that tool alone.
        sink.commands.clear();
        AppState.CurrentTool = tool;
        Play("move 120 120\npress left\nwait 10\nrelease left\nwait 20\n");
        EXPECT_EQ(sink.commands.size(), tool == kToolText ? 1u : 0u) << tool;
    }
}

// Press and release are both in row 120, which is -55. The second corner is put one pixel lower,
// at -54, so the square has a height. Only the cursor's z enters the record, as the depth 4.
TEST_F(CreationTest, ASquareDraggedAlongARowIsOnePixelHighAtTheCursorPlane) {
    AppState.CurrentTool = kToolSquare;
    SetVector(Real(7), Real(8), Real(4), AppState.CursorPosition);
    Drag(120, 120, 140, 120);
    const ViewCommand& c = Only();
    EXPECT_EQ(c.code, kToolSquare);
    ASSERT_EQ(c.pointCount, 2);
    ExpectPoint(c.points[0], -80, -55, 4);
    ExpectPoint(c.points[1], -60, -54, 4);
}

// The drag runs from bottom right to top left, yet the points come out sorted. Each corner is 20
// pixels from the origin, and 20 / 0.5 gives 40 units.
TEST_F(CreationTest, RectangleToolsGiveTopLeftAndBottomRightInModelUnits) {
    ViewScale = Real48(0.5);
    for (uint16_t tool : {kToolSquare, kToolGrid, kToolText}) {
        sink.commands.clear();
        AppState.CurrentTool = tool;
        Drag(220, 195, 180, 155);
        const ViewCommand& c = Only();
        EXPECT_EQ(c.code, tool);
        ExpectPoint(c.points[0], -40, -40, 0, "P");
        ExpectPoint(c.points[1], 40, 40, 0, "Q");
    }
}

// The depth is (40 + 20) / 2 = 30, split evenly about the cursor plane at 5. The first point gets
// the far positive end, 5 + 15 = 20, and the second 5 - 15 = -10.
TEST_F(CreationTest, CubeIsAsDeepAsTheMeanOfWidthAndHeight) {
    AppState.CurrentTool = kToolCube;
    SetVector(Real(0), Real(0), Real(5), AppState.CursorPosition);
    Drag(120, 120, 160, 140);  // 40 x 20 units
    const ViewCommand& c = Only();
    EXPECT_NEAR(std::fabs(D(c.points[0].z) - D(c.points[1].z)), 30, 1e-9);
    EXPECT_NEAR((D(c.points[0].z) + D(c.points[1].z)) / 2, 5, 1e-9);
    ExpectPoint(c.points[0], -80, -55, 20);
    ExpectPoint(c.points[1], -40, -35, -10);
}

// The right button goes down while the left is still held. The later release of the left button
// must not complete the square.
TEST_F(CreationTest, RightButtonDuringTheDragCreatesNothing) {
    AppState.CurrentTool = kToolSquare;
    Drag(120, 120, 160, 140, "press right\nwait 10\nrelease right\nrelease left\n");
    EXPECT_TRUE(sink.commands.empty());
}

TEST_F(CreationTest, TheCursorPlaneOfEachView) {
    SetVector(Real(20), Real(-6), Real(9), AppState.CursorPosition);
    struct Case {
        // The third coordinate is the cursor's position along the view's own axis: -x for ZY, -y
        // for XZ and z for XY. The signs differ because these are view coordinates, before the
        // view's transform.
        uint8_t plane;
        double w;
    } cases[] = {{kPlaneZY, -20}, {kPlaneXZ, 6}, {kPlaneXY, 9}};
    for (const Case& c : cases) {
        // A view of its own for each plane, never inserted in the root. Its bounds are centred on
        // (200, 175), so (230, 165) becomes (30, -10) in all three.
        EditView v(c.plane, *model);
        v.ChangeBounds(R(100, 100, 300, 250));
        Vector3 p = GesturePoint(v, 230, 165);
        ExpectPoint(p, 30, -10, c.w);
        // Through the view's transform the point lies in the cursor's plane.
        TransformPoint(v.ViewTransform, p);
        // The transform has overwritten p with model coordinates. Only the coordinate across the
        // view's plane is checked, since the other two come from the pointer.
        if (c.plane == kPlaneZY) {
            EXPECT_NEAR(D(p.x), 20, 1e-6);
        }
        if (c.plane == kPlaneXZ) {
            EXPECT_NEAR(D(p.y), -6, 1e-6);
        }
        if (c.plane == kPlaneXY) {
            EXPECT_NEAR(D(p.z), 9, 1e-6);
        }
    }
}

// The point must be (213 - 200, 177 - 175) = (13, 2), unsnapped. The wait between press and
// release keeps the button down for the extra poll an edit view makes on the grid before it runs
// the gesture.
TEST_F(CreationTest, DotTakesTheRawPointerEvenOnTheGrid) {
    AppState.GridOn = true;
    AppState.CurrentTool = kToolDot;
    Play("move 213 177\npress left\nwait 10\nrelease left\nwait 20\n");
    const ViewCommand& c = Only();
    ASSERT_EQ(c.pointCount, 1);
    ExpectPoint(c.points[0], 13, 2, 0);
}

// Each radius starts at 1 and grows with the movement, so 30 and 10 pixels give 31 and 11. Cone
// and sphere take their segment counts from the settings made here; the other tools report 10.
TEST_F(CreationTest, RingRadiiFollowTheMouseAndTheToolsDepths) {
    SetVector(Real(0), Real(0), Real(10), AppState.CursorPosition);
    AppState.ConeSegments = 7;
    AppState.SphereSegments = 9;
    struct Case {
        uint16_t tool;
        uint16_t segments;
        // These are the z of the centre and of the radii point. Half the sum of the radii is 21,
        // so cone and cylinder span 10 - 21 to 10 + 21. The sphere keeps its centre on the plane,
        // and its second value is a third radius, not a position.
        double pz, qz;
    } cases[] = {
        {kToolCircle, 10, 10, 10},    {kToolRotate, 10, 10, 10}, {kToolCone, 7, 10 - 21, 10 + 21},
        {kToolCylinder, 10, -11, 31}, {kToolSphere, 9, 10, 21},
    };
    for (const Case& c : cases) {
        sink.commands.clear();
        AppState.CurrentTool = c.tool;
        Drag(200, 175, 230, 185);  // rx 1 + 30, ry 1 + 10
        const ViewCommand& r = Only();
        EXPECT_EQ(r.code, c.tool);
        EXPECT_EQ(r.number, c.segments) << c.tool;
        ASSERT_EQ(r.pointCount, 3) << c.tool;
        ExpectPoint(r.points[0], 0, 0, c.pz, "centre");
        ExpectPoint(r.points[1], 31, 11, c.qz, "radii");
        EXPECT_NEAR(D(r.points[2].x), 0, 1e-9) << "start angle";
    }
}

// The horizontal radius is (1 + 30) / 0.5 = 62. Ending on the centre row would leave almost no
// vertical radius, so 3 pixels are used instead: 3 / 0.5 = 6.
TEST_F(CreationTest, RingEndingOnTheCentreRowGetsThreePixelsOfThatRadiusDividedByTheScale) {
    ViewScale = Real48(0.5);
    AppState.CurrentTool = kToolCircle;
    Drag(200, 175, 230, 175);
    ExpectPoint(Only().points[1], 62, 6, 0);
}

// With Shift the radii 31 and 11 both become 31. With Ctrl the 50 pixels of movement turn the
// start angle by 0.5 radians, 0.01 a pixel, and don't add to the radii. Each script frees its key
// so that the next drag starts without it.
TEST_F(CreationTest, ShiftKeepsTheRingCircularAndCtrlTurnsItsStart) {
    AppState.CurrentTool = kToolCircle;
    Drag(200, 175, 230, 185, "release left\nfree shift\n", "hold shift\n");
    ExpectPoint(Only().points[1], 31, 31, 0);
    sink.commands.clear();
    Drag(200, 175, 250, 175, "release left\nfree ctrl\n", "hold ctrl\n");
    const ViewCommand& c = Only();
    EXPECT_NEAR(D(c.points[2].x), 0.5, 1e-9);
    ExpectPoint(c.points[1], 1, 3, 0);  // the radii stayed; y ended at the centre
}

// The last click is 2 pixels right of the first point and 1 below it. It closes the line without
// adding a point, so the count stays 3 and the closing shows only as a flag in the same number.
TEST_F(CreationTest, LineClosedByAClickNearItsFirstPoint) {
    AppState.CurrentTool = kToolLine;
    Play(
        "move 120 120\nclick\nmove 160 120\nwait 10\nclick\nmove 160 160\nwait 10\nclick\nmove 122 121\nwait "
        "10\n"
        "click\nwait 20\n");
    const ViewCommand& c = Only();
    EXPECT_EQ(c.code, kToolLine);
    EXPECT_EQ(c.number, 3 | kLineClosedFlag);
    ASSERT_EQ(c.pointCount, 3);
    ExpectPoint(c.points[0], -80, -55, 0);
    ExpectPoint(c.points[1], -40, -55, 0);
    ExpectPoint(c.points[2], -40, -15, 0);
    // The placed segments stay in colour 10; the rubber band is gone.
    EXPECT_EQ(Pixel(140, 120), kLineSegmentColour);
    EXPECT_EQ(Pixel(160, 140), kLineSegmentColour);
    // This pixel lies halfway along the closing side from (160, 160) to (120, 120), which is not
    // left on the screen.
    EXPECT_EQ(Pixel(140, 140), kViewBackgroundColour);
}

// Each half of the double click places a point, so the last two are equal. The number is a bare 3
// with no closed flag: the line is open.
TEST_F(CreationTest, LineEndedByADoubleClickHoldsItsPlaceTwice) {
    AppState.CurrentTool = kToolLine;
    Play("move 120 120\nclick\nmove 160 120\nwait 10\ndoubleclick\nwait 20\n");
    const ViewCommand& c = Only();
    EXPECT_EQ(c.number, 3);
    ASSERT_EQ(c.pointCount, 3);
    ExpectPoint(c.points[1], -40, -55, 0);
    ExpectPoint(c.points[2], -40, -55, 0);
}

// The press places the first point and the release at (150, 130) the second, (-50, -45). The
// double click then adds (170, 170) twice, which makes four points.
TEST_F(CreationTest, LineFirstSegmentCanBeDragged) {
    AppState.CurrentTool = kToolLine;
    Play(
        "move 120 120\npress left\nwait 10\nmove 150 130\nwait 10\nrelease left\nwait 10\nmove 170 170\nwait "
        "10\n"
        "doubleclick\nwait 20\n");
    const ViewCommand& c = Only();
    ASSERT_EQ(c.pointCount, 4);
    ExpectPoint(c.points[1], -50, -45, 0);
    ExpectPoint(c.points[2], -30, -5, 0);
}

// Two clicks give two points, and the key adds the pointer's place (170, 150) as the third, (-30,
// -25). The number carries no closed flag.
TEST_F(CreationTest, LineEndedByAKeyAddsThePointerAndLeavesTheKey) {
    AppState.CurrentTool = kToolLine;
    Play("move 120 120\nclick\nmove 160 120\nwait 10\nclick\nmove 170 150\nwait 10\nkey f1\nwait 20\n");
    const ViewCommand& c = Only();
    EXPECT_EQ(c.number, 3);
    ASSERT_EQ(c.pointCount, 3);
    ExpectPoint(c.points[2], -30, -25, 0);
    EXPECT_EQ(KeyScan, 0x3B) << "the key was left for the event loop";
    // (165, 135) is the middle of the segment from (160, 120) to (170, 150).
    EXPECT_EQ(Pixel(165, 135), kViewBackgroundColour) << "the last segment is not drawn";
}

TEST_F(CreationTest, LineStopsAtThirtyPoints) {
    AppState.CurrentTool = kToolLine;
    std::string script = "move 110 110\nclick\n";
    // 29 clicks after the first point end the line; the 30th click starts the next one, which a
    // double click ends.
    for (int i = 1; i <= 30; ++i) {
        // The clicks alternate between two rows at least 90 pixels below the first point, so none
        // is near enough to close the line early.
        script += "move " + std::to_string(110 + 5 * i) + " " + std::to_string(i % 2 ? 200 : 210) +
                  "\nwait 10\nclick\n";
    }
    // The double click ends the second line, which gives the second record. Only the first is
    // checked for its length: 1 + 29 points, ended by the limit itself.
    Play(script + "move 300 240\nwait 10\ndoubleclick\nwait 20\n");
    ASSERT_EQ(sink.commands.size(), 2u);
    EXPECT_EQ(sink.commands[0].pointCount, kMaxLinePoints);
    EXPECT_EQ(sink.commands[0].number, kMaxLinePoints);
}

}  // namespace
