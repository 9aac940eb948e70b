// The creation tools as the user meets them in a Front view at scale 1 whose origin is (200, 175):
// the rubber bands are where the pointer says and leave no trace, the right button cancels,
// sticky mode, the grid and the left Shift key shape the points, and through the real executor
// the shapes land in the cursor's plane of the view they were drawn in.
#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>

#include "app/CommandExecutor.h"
#include "gfx/Primitives.h"
#include "host/PngWriter.h"
#include "tests/views/ViewsTestSupport.h"
#include "views/SelectGesture.h"

namespace creation_tools_tests {
namespace {

constexpr uint16_t kSquare = 6141, kCube = 6142, kDot = 6143, kLine = 6144, kCone = 6145, kCircle = 6146,
                   kCylinder = 6147, kSphere = 6148, kRotate = 6149, kGrid = 6150, kText = 6151;
// The bit of the Line tool's count that says the line is closed.
constexpr uint16_t kClosedLine = 0x100;

double D(const Real48& r) {
    return static_cast<double>(static_cast<long double>(r));
}

std::string Move(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 10\n";
}

// A click held long enough for the extra poll an edit view makes on the grid before it runs the
// gesture (a script's "click" lets go at the very next poll).
const std::string kHeldClick = "press left\nwait 10\nrelease left\nwait 10\n";

// The root of these tests: logs commands and lets a test look at the screen whenever a gesture
// sends its coordinates update, which it does at the start of every pass with no band drawn.
class WatchingRoot : public CommandLog {
  public:
    using CommandLog::CommandLog;
    void HandleEvent(Event& event) override {
        const bool update = event.what == evCommand && event.command == cmCoordinatesUpdate;
        CommandLog::HandleEvent(event);
        if (update && onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

class CreationToolsTest : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        InstallViewGestures();
        root = std::make_unique<WatchingRoot>(R(0, 0, 639, 479));
        watcher = static_cast<WatchingRoot*>(root.get());
        SetRoot(root.get());
        view = AddEditView(viewPlane);
        DrawView(view);
        // The pointer is shown, as in the running program; the gestures hide it.
        ShowPointer();
        ASSERT_TRUE(host::MousePointerVisible());
        initial = host::headless::FramebufferCopy();
        shotPath = (std::filesystem::temp_directory_path() /
                    ("vorlin-creation-" + std::to_string(::getpid()) + ".png"))
                       .string();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(shotPath, ignored);
        ViewsTest::TearDown();
    }

    // Counts the passes of a gesture that began with something other than the picture as it
    // was before the gesture (a rubber band not removed, a stray pixel).
    void WatchForLeftovers() {
        watcher->onUpdate = [this] {
            ++passes;
            if (host::headless::FramebufferCopy() != initial) ++dirtyPasses;
            if (host::MousePointerVisible()) ++pointerPasses;
        };
    }

    // The screen as the shot of the script showed it, compared with the present screen after
    // draw has been done to it; the present screen is then put back by running draw again
    // (every expected picture here is drawn by XOR).
    void ExpectShotShows(const std::function<void()>& draw, const std::string& what) {
        std::ifstream in(shotPath, std::ios::binary);
        const std::vector<uint8_t> shot{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(shot.empty()) << what << ": no shot was taken";
        const Rect savedClip = ClipRect;
        ClipRect = view->bounds;
        WriteMode = wmXor;
        DrawColour = kGestureColour;
        draw();
        const std::vector<uint8_t> expected =
            host::EncodePng(640, 480, host::headless::FramebufferRgb(false));
        WriteMode = wmXor;
        DrawColour = kGestureColour;
        draw();
        WriteMode = wmReplace;
        ClipRect = savedClip;
        EXPECT_TRUE(shot == expected) << what << ": the band on the screen is not the expected one";
    }

    // The shot compared with an index picture of the whole screen, put on the screen for the
    // comparison and taken off again.
    void ExpectShotIs(const std::vector<uint8_t>& picture, const std::string& what) {
        std::ifstream in(shotPath, std::ios::binary);
        const std::vector<uint8_t> shot{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(shot.empty()) << what << ": no shot was taken";
        const std::vector<uint8_t> present = host::headless::FramebufferCopy();
        ShowPicture(picture);
        const std::vector<uint8_t> expected =
            host::EncodePng(640, 480, host::headless::FramebufferRgb(false));
        ShowPicture(present);
        EXPECT_TRUE(shot == expected) << what << ": the screen at the shot is not the expected one";
    }
    static void ShowPicture(const std::vector<uint8_t>& picture) {
        const Rect savedClip = ClipRect;
        ClipRect = ScreenRect;
        WriteMode = wmReplace;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint8_t c = picture[static_cast<size_t>(y) * 640 + x];
                if (Pixel(x, y) == c) continue;
                DrawColour = c;
                Driver.PutPixel(int16_t(x), int16_t(y));
            }
        }
        ClipRect = savedClip;
    }
    // picture with the pixels of a horizontal or vertical segment set to colour (or, with
    // xorColour, XORed with it).
    static void Segment(std::vector<uint8_t>& picture, int x1, int y1, int x2, int y2, uint8_t colour,
                        bool xorColour = false) {
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int i = 0; i <= steps; ++i) {
            const int x = x1 + (x2 > x1 ? i : x2 < x1 ? -i : 0), y = y1 + (y2 > y1 ? i : y2 < y1 ? -i : 0);
            uint8_t& p = picture[static_cast<size_t>(y) * 640 + x];
            p = xorColour ? uint8_t(p ^ colour) : colour;
        }
    }

    static void RingOutline(int cx, int cy, double rx, double ry, double angle, int n) {
        auto at = [&](int i, int16_t& x, int16_t& y) {
            const double t = angle + i * 2 * std::numbers::pi / n;
            x = static_cast<int16_t>(cx + std::lround(rx * std::sin(t)));
            y = static_cast<int16_t>(cy + std::lround(ry * std::cos(t)));
        };
        int16_t x0 = 0, y0 = 0;
        at(0, x0, y0);
        for (int i = 1; i <= n; ++i) {
            int16_t x1 = 0, y1 = 0;
            at(i, x1, y1);
            Driver.DrawLine(x0, y0, x1, y1);
            x0 = x1;
            y0 = y1;
        }
    }

    static void ExpectPoint(const Vector3& p, double u, double v, double w, const std::string& what) {
        EXPECT_NEAR(D(p.x), u, 1e-9) << what << ": u";
        EXPECT_NEAR(D(p.y), v, 1e-9) << what << ": v";
        EXPECT_NEAR(D(p.z), w, 1e-9) << what << ": w";
    }

    uint8_t viewPlane = kPlaneXY;  // the plane of the one edit view
    WatchingRoot* watcher = nullptr;
    EditView* view = nullptr;
    std::vector<uint8_t> initial;
    std::string shotPath;
    int passes = 0, dirtyPasses = 0, pointerPasses = 0;  // by WatchForLeftovers
};

// ---- rubber bands ------------------------------------------------------------------------------

TEST_F(CreationToolsTest, RectangleBandRunsFromThePressToThePointerAndLeavesNoTrace) {
    WatchForLeftovers();
    for (uint16_t tool : {kSquare, kCube, kGrid, kText}) {
        for (bool cancel : {false, true}) {
            const std::string what = "tool " + std::to_string(tool) + (cancel ? " cancelled" : " released");
            sink.commands.clear();
            passes = dirtyPasses = pointerPasses = 0;
            const int pointerLevel = host::MousePointerLevel();
            AppState.CurrentTool = tool;
            // The last corner lies outside the view: the band is cut at the view's edges.
            Play(Move(120, 120) + "press left\nwait 10\n" + Move(150, 140) + Move(340, 280) + "shot " +
                 shotPath + "\n" +
                 (cancel ? "press right\nwait 10\nrelease right\nrelease left\n" : "release left\n") +
                 "wait 20\n");
            EXPECT_GE(passes, 2) << what;
            EXPECT_EQ(dirtyPasses, 0) << what << ": a pass began with a band still drawn";
            EXPECT_EQ(pointerPasses, 0) << what << ": the band was drawn with the pointer shown";
            EXPECT_EQ(host::MousePointerLevel(), pointerLevel) << what << ": the pointer was not given back";
            EXPECT_TRUE(host::headless::FramebufferCopy() == initial) << what << ": the screen kept a trace";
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
    WatchForLeftovers();
    for (const Case& c : cases) {
        for (bool cancel : {false, true}) {
            const std::string what = "tool " + std::to_string(c.tool) + (cancel ? " cancelled" : " released");
            sink.commands.clear();
            passes = dirtyPasses = pointerPasses = 0;
            const int pointerLevel = host::MousePointerLevel();
            AppState.CurrentTool = c.tool;
            // Radii 1 + 131 and 1 + 65: wider than the view (and even, so that no point of the band
            // falls at a half pixel).
            Play(Move(200, 175) + "press left\nwait 10\n" + Move(230, 185) + Move(331, 240) + "shot " +
                 shotPath + "\n" +
                 (cancel ? "press right\nwait 10\nrelease right\nrelease left\n" : "release left\n") +
                 "wait 20\n");
            EXPECT_GE(passes, 2) << what;
            EXPECT_EQ(dirtyPasses, 0) << what << ": a pass began with a band still drawn";
            EXPECT_EQ(pointerPasses, 0) << what << ": the band was drawn with the pointer shown";
            EXPECT_EQ(host::MousePointerLevel(), pointerLevel) << what << ": the pointer was not given back";
            EXPECT_TRUE(host::headless::FramebufferCopy() == initial) << what << ": the screen kept a trace";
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
    WatchForLeftovers();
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
        passes = dirtyPasses = pointerPasses = 0;
        const int pointerLevel = host::MousePointerLevel();
        AppState.CurrentTool = c.tool;
        const int endX = c.pressX + 40, endY = c.pressY + 30;
        Play(Move(c.pressX, c.pressY) + "press left\nwait 10\nrelease left\nwait 10\n" +
             Move(c.pressX + 10, c.pressY + 5) + Move(endX, endY) + "shot " + shotPath +
             "\npress left\nwait 10\nrelease left\nwait 20\n" + Move(260, 230) + "wait 20\n");
        ASSERT_EQ(sink.commands.size(), 1u) << what << ": one command, at the second press only";
        ExpectPoint(sink.commands[0].points[0], c.pu, c.pv, 0, what + " P");
        ExpectPoint(sink.commands[0].points[1], c.qu, c.qv, 0, what + " Q");
        EXPECT_EQ(dirtyPasses, 0) << what;
        EXPECT_EQ(pointerPasses, 0) << what;
        EXPECT_EQ(host::MousePointerLevel(), pointerLevel) << what;
        EXPECT_TRUE(host::headless::FramebufferCopy() == initial) << what;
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
    const int pointerLevel = host::MousePointerLevel();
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
    EXPECT_EQ(host::MousePointerLevel(), pointerLevel);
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

// ---- through the executor ----------------------------------------------------------------------

class CreationToModelTest : public CreationToolsTest {
  protected:
    void SetUp() override {
        CreationToolsTest::SetUp();
        ResetExecutorState();
        SetCommandSink(&executor);
    }
    void TearDown() override {
        SetCommandSink(nullptr);
        CreationToolsTest::TearDown();
        ResetExecutorState();
    }
    // The model's extent on one axis (0 x, 1 y, 2 z).
    std::pair<double, double> Extent(int axis) const {
        double lo = 1e300, hi = -1e300;
        for (int i = 0; i < model->VertexCount; ++i) {
            const Vector3& p = model->Vertices[i].Position;
            const double v = D(axis == 0 ? p.x : axis == 1 ? p.y : p.z);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return {lo, hi};
    }
    CommandExecutor executor;
};

class SideViewToModelTest : public CreationToModelTest {
  protected:
    SideViewToModelTest() { viewPlane = kPlaneZY; }
};

TEST_F(SideViewToModelTest, EveryShapeLiesInOrStraddlesTheCursorPlane) {
    SetVector(Real(20), Real(4), Real(-6), AppState.CursorPosition);
    AppState.ConeSegments = AppState.CircleSegments = AppState.CylinderSegments = 8;
    AppState.SphereSegments = 8;
    AppState.SphereLevels = 4;
    AppState.GridColumns = 3;
    AppState.GridRows = 2;
    const std::string rectangle =
        Move(120, 120) + "press left\nwait 10\n" + Move(160, 140) + "release left\nwait 20\n";
    const std::string ring =
        Move(200, 175) + "press left\nwait 10\n" + Move(230, 185) + "release left\nwait 20\n";
    struct Case {
        uint16_t tool;
        const std::string& script;
        int vertices;
        double halfDepth;  // how far the shape reaches on both sides of x = 20
    } cases[] = {
        {kSquare, rectangle, 4, 0}, {kGrid, rectangle, 6, 0},
        {kCube, rectangle, 8, 15},                                   // 40 x 20 units: 30 deep
        {kCircle, ring, 8, 0},                                       // radii 31 and 11
        {kCylinder, ring, 16, 21},                                   // as high as rx + ry
        {kCone, ring, 9, 21},       {kSphere, ring, 2 + 2 * 8, 21},  // the third radius (rx + ry) / 2
    };
    for (const Case& c : cases) {
        const std::string what = "tool " + std::to_string(c.tool);
        model->ClearModel();
        AppState.CurrentTool = c.tool;
        Play(c.script);
        ASSERT_EQ(model->VertexCount, c.vertices) << what;
        const auto [xlo, xhi] = Extent(0);
        EXPECT_NEAR(xlo, 20 - c.halfDepth, 1e-6) << what;
        EXPECT_NEAR(xhi, 20 + c.halfDepth, 1e-6) << what;
        // The screen's right is the model's z, its down the model's y.
        const auto [zlo, zhi] = Extent(2);
        const auto [ylo, yhi] = Extent(1);
        if (c.tool == kSquare || c.tool == kGrid || c.tool == kCube) {
            EXPECT_NEAR(zlo, -80, 1e-6) << what;
            EXPECT_NEAR(zhi, -40, 1e-6) << what;
            EXPECT_NEAR(ylo, -55, 1e-6) << what;
            EXPECT_NEAR(yhi, -35, 1e-6) << what;
        } else if (c.tool != kSphere) {
            EXPECT_NEAR(zlo, -31, 1e-6) << what;
            EXPECT_NEAR(zhi, 31, 1e-6) << what;
            EXPECT_NEAR(ylo, -11, 1e-6) << what;
            EXPECT_NEAR(yhi, 11, 1e-6) << what;
        }
    }
    // The cone's base is on the side of positive x, its apex (the vertex after the base ring)
    // on the other.
    model->ClearModel();
    AppState.CurrentTool = kCone;
    Play(ring);
    ASSERT_EQ(model->VertexCount, 9);
    EXPECT_NEAR(D(model->Vertices[8].Position.x), 20 - 21, 1e-6);
    EXPECT_NEAR(D(model->Vertices[0].Position.x), 20 + 21, 1e-6);
}

TEST_F(CreationToModelTest, LinesAndDotsLandInTheCursorPlane) {
    SetVector(Real(3), Real(-2), Real(9), AppState.CursorPosition);
    AppState.CurrentTool = kDot;
    Play(Move(213, 177) + "press left\nwait 10\nrelease left\nwait 20\n");
    ASSERT_EQ(model->VertexCount, 1);
    EXPECT_NEAR(D(model->Vertices[0].Position.x), 13, 1e-9);
    EXPECT_NEAR(D(model->Vertices[0].Position.y), 2, 1e-9);
    EXPECT_NEAR(D(model->Vertices[0].Position.z), 9, 1e-9);
}

TEST_F(CreationToModelTest, CtrlTurnsTheFirstPointOfTheRing) {
    AppState.CurrentTool = kCircle;
    AppState.CircleSegments = 6;
    // With Ctrl the movement turns the start angle (50 pixels: 0.5 radians); without it the
    // radii grow (1 + 30, 1 + 10).
    Play("hold ctrl\n" + Move(200, 175) + "press left\nwait 10\n" + Move(250, 175) + "free ctrl\nwait 10\n" +
         Move(280, 185) + "release left\nwait 20\n");
    ASSERT_EQ(model->VertexCount, 6);
    EXPECT_NEAR(D(model->Vertices[0].Position.x), 31 * std::sin(0.5), 1e-6);
    EXPECT_NEAR(D(model->Vertices[0].Position.y), 11 * std::cos(0.5), 1e-6);
}

TEST_F(CreationToModelTest, ClosedAndOpenLinesBecomeClosedAndOpenOutlines) {
    AppState.CurrentTool = kLine;
    // Closed by a click beside the first point: three points, three joins.
    Play(Move(120, 120) + "click\n" + Move(160, 120) + "click\n" + Move(160, 160) + "click\n" +
         Move(122, 119) + "click\nwait 20\n");
    EXPECT_EQ(model->VertexCount, 3);
    EXPECT_EQ(model->JoinCount, 3);
    EXPECT_EQ(model->PolygonCount, 1);
    // Ended by a key: the pointer's place is the last of three points, two joins.
    model->ClearModel();
    Play(Move(120, 120) + "click\n" + Move(160, 120) + "click\n" + Move(170, 150) + "key f1\nwait 20\n");
    EXPECT_EQ(model->VertexCount, 3);
    EXPECT_EQ(model->JoinCount, 2);
    EXPECT_EQ(model->PolygonCount, 1);
    EXPECT_NEAR(D(model->Vertices[2].Position.x), -30, 1e-9);
    EXPECT_NEAR(D(model->Vertices[2].Position.y), -25, 1e-9);
}

TEST_F(CreationToModelTest, ACancelledGestureBuildsNothing) {
    for (uint16_t tool : {kSquare, kCube, kCircle, kSphere}) {
        AppState.CurrentTool = tool;
        Play(Move(150, 150) + "press left\nwait 10\n" + Move(180, 170) +
             "press right\nwait 10\nrelease left\nrelease right\nwait 20\n");
        EXPECT_EQ(model->VertexCount, 0) << "tool " << tool;
        EXPECT_EQ(model->JoinCount, 0) << "tool " << tool;
    }
}

}  // namespace
}  // namespace creation_tools_tests
