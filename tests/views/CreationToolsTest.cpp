// The creation tools as the user meets them in a Front view: the rubber bands are where the
// pointer says and leave no trace, the right button cancels, sticky mode, the grid and the left
// Shift key shape the points, and the line keeps its placed segments.
#include <string>
#include <vector>

#include "tests/views/CreationToolsFixture.h"

namespace creation_tools_tests {
namespace {

// ---- rubber bands ------------------------------------------------------------------------------

TEST_F(CreationToolsTest, RectangleBandRunsFromThePressToThePointerAndLeavesNoTrace) {
    for (uint16_t tool : {kSquare, kCube, kGrid, kText}) {
        for (bool cancel : {false, true}) {
            const std::string what = "tool " + std::to_string(tool) + (cancel ? " cancelled" : " released");
            sink.commands.clear();
            WatchPasses();
            AppState.CurrentTool = tool;
            // The last corner lies outside the view: the band is cut at the view's edges.
            Play(Move(120, 120) + "press left\nwait 10\n" + Move(150, 140) + Move(340, 280) + "shot " +
                 shotPath + "\n" +
                 (cancel ? "press right\nwait 10\nrelease right\nrelease left\n" : "release left\n") +
                 "wait 20\n");
            ExpectCleanPasses(what);
            ExpectShotShows([] { DrawOutline(120, 120, 340, 280); }, what);
            EXPECT_EQ(sink.commands.size(), cancel ? 0u : 1u) << what;
        }
    }
}

TEST_F(CreationToolsTest, RingBandHasTheToolsSegmentsAndLeavesNoTrace) {
    AppState.ConeSegments = 7;
    AppState.CircleSegments = 8;
    AppState.CylinderSegments = 5;
    AppState.SphereSegments = 12;
    AppState.RotatedFormSegments = 3;
    struct Case {
        uint16_t tool;
        int segments;
    } cases[] = {{kCone, 7}, {kCircle, 8}, {kCylinder, 5}, {kSphere, 12}, {kRotate, 3}};
    for (const Case& c : cases) {
        for (bool cancel : {false, true}) {
            const std::string what = "tool " + std::to_string(c.tool) + (cancel ? " cancelled" : " released");
            sink.commands.clear();
            WatchPasses();
            AppState.CurrentTool = c.tool;
            // Radii 1 + 131 and 1 + 65: wider than the view (and even, so that no point of the band
            // falls at a half pixel).
            Play(Move(200, 175) + "press left\nwait 10\n" + Move(230, 185) + Move(331, 240) + "shot " +
                 shotPath + "\n" +
                 (cancel ? "press right\nwait 10\nrelease right\nrelease left\n" : "release left\n") +
                 "wait 20\n");
            ExpectCleanPasses(what);
            ExpectShotShows([&] { RingOutline(200, 175, 132, 66, 0, c.segments); }, what);
            ASSERT_EQ(sink.commands.size(), cancel ? 0u : 1u) << what;
            if (!cancel) {
                EXPECT_EQ(sink.commands[0].number, c.segments) << what;
                EXPECT_NEAR(D(sink.commands[0].points[1].x), 132, 1e-9) << what;
                EXPECT_NEAR(D(sink.commands[0].points[1].y), 66, 1e-9) << what;
            }
        }
    }
}

// ---- sticky mouse ------------------------------------------------------------------------------

TEST_F(CreationToolsTest, StickyClickFollowsTheMouseUntilTheNextPress) {
    AppState.StickyMouse = true;
    struct Case {
        uint16_t tool;
        int pressX, pressY;
        double pu, pv, qu, qv;  // the first two points of the record
    } cases[] = {
        // Square: from the click to the second press, ordered.
        {kSquare, 120, 120, -80, -55, -40, -25},
        // Circle: the radii grew by the whole movement (1 + 40, 1 + 30).
        {kCircle, 200, 175, 0, 0, 41, 31},
    };
    for (const Case& c : cases) {
        const std::string what = "tool " + std::to_string(c.tool);
        sink.commands.clear();
        WatchPasses();
        AppState.CurrentTool = c.tool;
        const int endX = c.pressX + 40, endY = c.pressY + 30;
        Play(Move(c.pressX, c.pressY) + "press left\nwait 10\nrelease left\nwait 10\n" +
             Move(c.pressX + 10, c.pressY + 5) + Move(endX, endY) + "shot " + shotPath +
             "\npress left\nwait 10\nrelease left\nwait 20\n" + Move(260, 230) + "wait 20\n");
        ASSERT_EQ(sink.commands.size(), 1u) << what << ": one command, at the second press only";
        ExpectPoint(sink.commands[0].points[0], c.pu, c.pv, 0, what + " P");
        ExpectPoint(sink.commands[0].points[1], c.qu, c.qv, 0, what + " Q");
        ExpectCleanPasses(what);
        if (c.tool == kSquare) {
            ExpectShotShows([&] { DrawOutline(120, 120, int16_t(endX), int16_t(endY)); }, what);
        } else {
            ExpectShotShows([&] { RingOutline(200, 175, 41, 31, 0, AppState.CircleSegments); }, what);
        }
    }
}

TEST_F(CreationToolsTest, StickyMouseLeavesADragAlone) {
    AppState.StickyMouse = true;
    AppState.CurrentTool = kSquare;
    Play(Move(120, 120) + "press left\nwait 10\n" + Move(160, 150) + "release left\nwait 10\n" +
         Move(250, 220) + "wait 20\n");
    ASSERT_EQ(sink.commands.size(), 1u);
    ExpectPoint(sink.commands[0].points[1], -40, -25, 0, "Q at the release");
}

// ---- the grid and the left Shift key -----------------------------------------------------------

TEST_F(CreationToolsTest, OnTheGridPressAndEndSnapButRingRadiiFollowTheRawMovement) {
    // Grid dots every 10 pixels through the origin (200, 175).
    AppState.GridOn = true;
    AppState.CurrentTool = kSquare;
    Play(Move(123, 127) + "press left\nwait 10\n" + Move(167, 151) + "release left\nwait 20\n");
    ASSERT_EQ(sink.commands.size(), 1u);
    ExpectPoint(sink.commands[0].points[0], -80, -50, 0, "square P");
    ExpectPoint(sink.commands[0].points[1], -40, -30, 0, "square Q");

    sink.commands.clear();
    AppState.CurrentTool = kCircle;
    Play(Move(203, 178) + "press left\nwait 10\n" + Move(236, 186) + "release left\nwait 20\n");
    ASSERT_EQ(sink.commands.size(), 1u);
    ExpectPoint(sink.commands[0].points[0], 0, 0, 0, "circle centre");
    ExpectPoint(sink.commands[0].points[1], 34, 9, 0, "circle radii");
}

TEST_F(CreationToolsTest, LeftShiftMakesTheSquareToolDrawSquares) {
    AppState.CurrentTool = kSquare;
    struct Case {
        int x1, y1, x2, y2;
        double pu, pv, qu, qv;
    } cases[] = {
        {120, 120, 160, 130, -80, -55, -40, -15},  // down and right: the height follows the width
        {160, 160, 130, 150, -70, -45, -40, -15},  // up and left
    };
    for (const Case& c : cases) {
        sink.commands.clear();
        Play(Move(c.x1, c.y1) + "press left\nwait 10\nhold shift\n" + Move(c.x2, c.y2) +
             "release left\nwait 10\nfree shift\nwait 20\n");
        ASSERT_EQ(sink.commands.size(), 1u) << c.x2 << "," << c.y2;
        ExpectPoint(sink.commands[0].points[0], c.pu, c.pv, 0, "P");
        ExpectPoint(sink.commands[0].points[1], c.qu, c.qv, 0, "Q");
    }
}

// ---- the polyline ------------------------------------------------------------------------------

TEST_F(CreationToolsTest, LineShowsPlacedSegmentsForGoodAndTheBandByXor) {
    AppState.CurrentTool = kLine;
    const int levelBefore = host::MousePointerLevel();
    Play(Move(120, 120) + "click\n" + Move(160, 120) + "click\n" + Move(160, 160) + "shot " + shotPath +
         "\ndoubleclick\nwait 20\n");
    ASSERT_EQ(sink.commands.size(), 1u);
    // At the shot: the first segment in colour 10, the band from its end to the pointer by XOR in
    // colour 2 (which takes the shared corner back out of colour 10).
    std::vector<uint8_t> atShot = initial;
    Segment(atShot, 120, 120, 160, 120, kJoinColour);
    Segment(atShot, 160, 120, 160, 160, kGestureColour, true);
    ExpectShotIs(atShot, "while placing the third point");
    // In the end: both segments in colour 10 and nothing else.
    std::vector<uint8_t> after = initial;
    Segment(after, 120, 120, 160, 120, kJoinColour);
    Segment(after, 160, 120, 160, 160, kJoinColour);
    EXPECT_TRUE(host::headless::FramebufferCopy() == after);
    EXPECT_EQ(host::MousePointerLevel(), levelBefore);
}

TEST_F(CreationToolsTest, LinePointsFollowTheGridAndShiftMakesFortyFiveDegrees) {
    AppState.CurrentTool = kLine;
    struct Case {
        const char* name;
        bool grid;
        std::string script;
        std::vector<std::pair<double, double>> points;
    } cases[] = {
        // Dots every 10 pixels through (200, 175); the last click snaps onto the first point and
        // closes the line.
        {"grid",
         true,
         Move(123, 127) + kHeldClick + Move(167, 151) + kHeldClick + Move(164, 118) + kHeldClick +
             Move(122, 126) + kHeldClick + "wait 20\n",
         {{-80, -50}, {-40, -30}, {-40, -60}}},
        // Shift puts the pointer on the diagonal through the last point: (150, 200) becomes (150, 150).
        {"shift",
         false,
         Move(120, 120) + "click\n" + "hold shift\n" + Move(150, 200) + "click\nwait 10\nfree shift\n" +
             Move(121, 122) + "click\nwait 20\n",
         {{-80, -55}, {-50, -25}}},
    };
    for (const Case& c : cases) {
        sink.commands.clear();
        AppState.GridOn = c.grid;
        Play(c.script);
        ASSERT_EQ(sink.commands.size(), 1u) << c.name;
        const ViewCommand& r = sink.commands[0];
        EXPECT_EQ(r.number, c.points.size() | kClosedLine) << c.name;
        ASSERT_EQ(r.pointCount, c.points.size()) << c.name;
        for (size_t i = 0; i < c.points.size(); ++i) {
            ExpectPoint(r.points[i], c.points[i].first, c.points[i].second, 0,
                        std::string(c.name) + " point " + std::to_string(i));
        }
    }
}

}  // namespace
}  // namespace creation_tools_tests
