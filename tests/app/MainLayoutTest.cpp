// The main window's layout arithmetic on the screen sizes of the graphics modes.
#include <gtest/gtest.h>

#include <ostream>

#include "app/MainLayout.h"

namespace {

// Corners are inclusive: a screen 640 pixels wide ends at x 639.
Rect R(int x1, int y1, int x2, int y2) {
    Rect r;
    Assign(r, x1, y1, x2, y2);
    return r;
}

}  // namespace

// Lets a failed Equals check show the rectangle that was computed, since the boolean alone says
// nothing about which edge is off.
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ")";
}

// The expected numbers follow from the view area, which starts at (60, 44). At 640 x 480 its spans
// are 579 and 435, halved and rounded down to 289 and 217. The front window then ends at 60 + 289
// = 349 and 44 + 217 = 261. The side window starts 4 further right at 353, the plan window 3
// further down at 264. The right windows reach the last column, while the lower ones stop one row
// short of the bottom, at 478.
TEST(MainLayout, ViewWindowsTileTheViewAreaOnEveryScreenSize) {
    struct Case {
        int width, height;
        Rect front, side, plan, perspective;
    };
    const Case cases[] = {
        {640, 480, R(63, 47, 349, 261), R(353, 47, 639, 261), R(63, 264, 349, 478), R(353, 264, 639, 478)},
        {800, 600, R(63, 47, 429, 321), R(433, 47, 799, 321), R(63, 324, 429, 598), R(433, 324, 799, 598)},
        // 1024 x 768: the view area's halves are 963 div 2 = 481 and 723 div 2 = 361.
        {1024, 768, R(63, 47, 541, 405), R(545, 47, 1023, 405), R(63, 408, 541, 766), R(545, 408, 1023, 766)},
        // 400 x 300: halves 169 and 127.
        {400, 300, R(63, 47, 229, 171), R(233, 47, 399, 171), R(63, 174, 229, 298), R(233, 174, 399, 298)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const MainLayout layout = ComputeMainLayout(c.width, c.height);
        EXPECT_TRUE(Equals(layout.viewArea, R(60, 44, c.width - 1, c.height - 1))) << layout.viewArea;
        // The order must match the indices of layout.windows; swapping two entries here would
        // compare a window with its neighbour's place.
        const Rect expected[kViewWindowCount] = {c.front, c.side, c.plan, c.perspective};
        for (int i = 0; i < kViewWindowCount; ++i) {
            SCOPED_TRACE(i);
            const ViewWindowPlacement& p = layout.windows[i];
            EXPECT_TRUE(Equals(p.bounds, expected[i])) << p.bounds;
            // The window is given its position and its inner size; the frame adds the rest.
            EXPECT_EQ(p.x, expected[i].x1);
            EXPECT_EQ(p.y, expected[i].y1);
            EXPECT_EQ(p.width, Width(expected[i]) - 3);
            EXPECT_EQ(p.height, Height(expected[i]) - 3);
            // No window leaves the view area.
            EXPECT_GE(p.bounds.x1, layout.viewArea.x1);
            EXPECT_LE(p.bounds.x2, layout.viewArea.x2);
            EXPECT_LE(p.bounds.y2, layout.viewArea.y2);
        }
    }
}

// Only the rotation panel and the coordinates box hang from the bottom edge. At 480 lines the
// panel spans 280 to 370 and the box 434 to 475, while the icons and the "Poly>" button keep their
// places at every height.
TEST(MainLayout, LeftColumnFollowsTheBottomOfTheScreen) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{640, 480}, Case{800, 600}, Case{1024, 768}}) {
        SCOPED_TRACE(c.height);
        const MainLayout layout = ComputeMainLayout(c.width, c.height);
        const int h = c.height;
        EXPECT_TRUE(Equals(layout.optionStrip, R(60, 0, c.width - 1, 43))) << layout.optionStrip;
        EXPECT_TRUE(Equals(layout.rotationPanel, R(3, h - 200, 57, h - 110))) << layout.rotationPanel;
        EXPECT_TRUE(Equals(layout.coordinatesBox, R(3, h - 46, 55, h - 5))) << layout.coordinatesBox;
        EXPECT_TRUE(Equals(layout.polyButton, R(5, 210, 55, 230))) << layout.polyButton;
        EXPECT_EQ(layout.toolIconsY, 48);
        EXPECT_EQ(layout.modeIconsY, 140);
        // The tool grid (4 rows) ends where the sunken bar above the mode icons begins.
        EXPECT_EQ(layout.toolIconsY + 4 * kIconCell, 128);
    }
}

TEST(MainLayout, MenuBarAndTheOptionStripsShareTheTopRow) {
    const Rect bar = MenuBarBounds(180);
    EXPECT_TRUE(Equals(bar, R(0, 0, 184, 22))) << bar;
    // The option strip starts at x 60 and the bar ends at 184, so the bar covers columns 60 to 184
    // of it: 184 - 60 + 1 = 125.
    EXPECT_EQ(MenuBarShare(bar), 125);
}

// Each button is 19 pixels high and the next starts 20 below it, at 283, 303 and 323, so one free
// row separates them. The spinner starts at the next step, 343, and runs to 367, three above the
// panel's bottom edge.
TEST(MainLayout, RotationPanelStacksThreeButtonsOverTheSpinner) {
    const Rect panel = R(3, 280, 57, 370);  // a 480-line screen
    const RotationPanelLayout layout = ComputeRotationPanelLayout(panel);
    EXPECT_TRUE(Equals(layout.buttons[0], R(6, 283, 54, 301))) << layout.buttons[0];
    EXPECT_TRUE(Equals(layout.buttons[1], R(6, 303, 54, 321))) << layout.buttons[1];
    EXPECT_TRUE(Equals(layout.buttons[2], R(6, 323, 54, 341))) << layout.buttons[2];
    EXPECT_TRUE(Equals(layout.spinner, R(6, 343, 54, 367))) << layout.spinner;
    // Everything stays 3 pixels inside the panel's frame.
    for (const Rect& r : {layout.buttons[0], layout.buttons[2], layout.spinner}) {
        EXPECT_GE(r.x1, panel.x1 + 3);
        EXPECT_LE(r.x2, panel.x2 - 3);
        EXPECT_LE(r.y2, panel.y2 - 3);
    }
}
