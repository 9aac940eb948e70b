// Shared pieces of the creation tools' tests: one edit view at (100, 100)-(300, 250), scale 1,
// origin (200, 175), drawn and with the pointer shown; a root that lets a test look at the
// screen at the start of every pass of a gesture; and the comparison of a script's shot with an
// expected picture.
#pragma once

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>

#include "gfx/Primitives.h"
#include "host/PngWriter.h"
#include "tests/views/ViewsTestSupport.h"
#include "views/SelectGesture.h"
#include "views/ToolCodes.h"

namespace creation_tools_tests {

inline constexpr uint16_t kSquare = kToolSquare, kCube = kToolCube, kDot = kToolDot, kLine = kToolLine,
                          kCone = kToolCone, kCircle = kToolCircle, kCylinder = kToolCylinder,
                          kSphere = kToolSphere, kRotate = kToolRotate, kGrid = kToolGrid, kText = kToolText;
// The bit of the Line tool's count that says the line is closed.
inline constexpr uint16_t kClosedLine = 0x100;

inline double D(const Real48& r) {
    return static_cast<double>(static_cast<long double>(r));
}

inline std::string Move(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 10\n";
}

// A click held long enough for the extra poll an edit view makes on the grid before it runs the
// gesture (a script's "click" lets go at the very next poll).
inline const std::string kHeldClick = "press left\nwait 10\nrelease left\nwait 10\n";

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

    // Watches the passes of the next gesture: each must begin with the picture as it was before
    // the gesture (no band left over, no stray pixel), with the pointer hidden, and with the
    // coordinates update sent by this view in WriteMode 0.
    void WatchPasses() {
        passes = dirtyPasses = pointerPasses = strayUpdates = 0;
        pointerLevel = host::MousePointerLevel();
        watcher->onUpdate = [this] {
            ++passes;
            if (host::headless::FramebufferCopy() != initial) ++dirtyPasses;
            if (host::MousePointerVisible()) ++pointerPasses;
            if (WriteMode != wmReplace || watcher->infos.back() != view) ++strayUpdates;
        };
    }
    // The verdict on the watched gesture, which is over: it also left the screen as it was and
    // gave the pointer back.
    void ExpectCleanPasses(const std::string& what) {
        EXPECT_GE(passes, 2) << what;
        EXPECT_EQ(dirtyPasses, 0) << what << ": a pass began with a band still drawn";
        EXPECT_EQ(pointerPasses, 0) << what << ": the band was drawn with the pointer shown";
        EXPECT_EQ(strayUpdates, 0) << what << ": an update came in another write mode or from elsewhere";
        EXPECT_EQ(host::MousePointerLevel(), pointerLevel) << what << ": the pointer was not given back";
        EXPECT_TRUE(host::headless::FramebufferCopy() == initial) << what << ": the screen kept a trace";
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
    int passes = 0, dirtyPasses = 0, pointerPasses = 0, strayUpdates = 0;  // by WatchPasses
    int pointerLevel = 0;
};

}  // namespace creation_tools_tests
