// Where the parts of the main window go on a screen of a given size: pure arithmetic, so that the
// layout can be checked without building the window.
#pragma once

#include <array>

#include "records/Rect.h"

// The four view windows, in the order they are inserted into the view area (the last on top).
enum ViewWindowIndex : int { vwFront = 0, vwSide = 1, vwPlan = 2, vwPerspective = 3 };
inline constexpr int kViewWindowCount = 4;

// The width of the left column (tool icons, mode icons, rotation panel, coordinates box).
inline constexpr int kLeftColumnWidth = 60;
// Icon cells.
inline constexpr int kIconCell = 20;
inline constexpr int kIconColumns = 3;

struct ViewWindowPlacement {
    int x = 0, y = 0;           // the position given to the window
    int width = 0, height = 0;  // its size (hw, hh)
    Rect bounds{};              // the final bounds, frame included: (x, y)-(x + hw + 3, y + hh + 3)
};

struct MainLayout {
    Rect screen{};
    Rect optionStrip{};                  // (60, 0)-(W - 1, 43)
    Rect viewArea{};                     // (60, 44)-(W - 1, H - 1)
    int toolIconsX = 0, toolIconsY = 0;  // 3 x 4 cells from (0, 48)
    int modeIconsX = 0, modeIconsY = 0;  // 3 x 2 cells from (0, 140)
    Rect polyButton{};                   // (5, 210), 50 x 20
    Rect rotationPanel{};                // (3, H - 200)-(57, H - 110)
    Rect coordinatesBox{};               // (3, H - 46)-(55, H - 5)
    std::array<ViewWindowPlacement, kViewWindowCount> windows{};
};

MainLayout ComputeMainLayout(int screenWidth, int screenHeight);

// The menu bar's bounds for a bar whose items are itemsWidth pixels wide altogether.
Rect MenuBarBounds(int itemsWidth);
// What the option strip's panels leave to the menu bar in their top row: the bar's width - 59.
int MenuBarShare(const Rect& menuBar);

// The rotation panel's parts inside its bounds: the three buttons and the spinner.
struct RotationPanelLayout {
    std::array<Rect, 3> buttons{};  // 48 x 18 each (corners inclusive), one pixel apart
    Rect spinner{};                 // the rest of the inside
};
RotationPanelLayout ComputeRotationPanelLayout(const Rect& panel);
