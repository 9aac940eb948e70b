/*
 * Derives fixed rectangles from a screen size. The left column's upper parts hang from the top,
 * the rotation panel and coordinates box are measured from the bottom edge, and the four view
 * windows share the area that remains. No state is kept between calls; the rotation panel's inner
 * layout needs a panel rectangle that has already been placed.
 */
#include "app/MainLayout.h"

namespace {

Rect Box(int x1, int y1, int x2, int y2) {
    Rect r;
    Assign(r, x1, y1, x2, y2);
    return r;
}

}  // namespace

MainLayout ComputeMainLayout(int screenWidth, int screenHeight) {
    const int w = screenWidth, h = screenHeight;
    MainLayout layout;
    layout.screen = Box(0, 0, w - 1, h - 1);
    layout.optionStrip = Box(kLeftColumnWidth, 0, w - 1, 43);
    layout.viewArea = Box(kLeftColumnWidth, 44, w - 1, h - 1);
    layout.toolIconsX = 0;
    layout.toolIconsY = 48;
    layout.modeIconsX = 0;
    layout.modeIconsY = 140;
    layout.polyButton = Box(5, 210, 5 + 50, 210 + 20);
    layout.rotationPanel = Box(3, h - 200, 57, h - 110);
    layout.coordinatesBox = Box(3, h - 46, 55, h - 5);

    const Rect& area = layout.viewArea;
    const int halfWidth = HalfWidth(area), halfHeight = HalfHeight(area);
    const int hw = halfWidth - 6, hh = halfHeight - 6;
    // Subtracting halfWidth from the right edge makes the right-hand windows end exactly on it,
    // whatever the rounding: x2 + 3 - halfWidth + (halfWidth - 6) + 3 = x2.
    const int left = area.x1 + 3, right = area.x2 + 3 - halfWidth;
    const int top = area.y1 + 3, bottom = area.y1 + 3 + halfHeight;
    const int xs[kViewWindowCount] = {left, right, left, right};
    const int ys[kViewWindowCount] = {top, top, bottom, bottom};
    for (int i = 0; i < kViewWindowCount; ++i) {
        ViewWindowPlacement& p = layout.windows[i];
        p.x = xs[i];
        p.y = ys[i];
        p.width = hw;
        p.height = hh;
        p.bounds = Box(p.x, p.y, p.x + hw + 3, p.y + hh + 3);
    }
    return layout;
}

Rect MenuBarBounds(int itemsWidth) {
    return Box(0, 0, itemsWidth + 4, 22);
}

int MenuBarShare(const Rect& menuBar) {
    return Width(menuBar) - 59;
}

RotationPanelLayout ComputeRotationPanelLayout(const Rect& panel) {
    RotationPanelLayout layout;
    const int x = panel.x1 + 3;
    // For a panel from y 400 to 490 the buttons start at 403, 423 and 443; y is then 463, where
    // the spinner begins.
    int y = panel.y1 + 3;
    for (Rect& button : layout.buttons) {
        button = Box(x, y, x + 48, y + 18);
        y += 18 + 2;
    }
    layout.spinner = Box(x, y, panel.x2 - 3, panel.y2 - 3);
    return layout;
}
