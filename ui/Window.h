// Window: a movable, resizable, zoomable frame around one scroller, with a title bar, two
// scroll bars, a resize box and an optional pop-up menu.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/Group.h"
#include "ui/Scroller.h"

class Menu;
class ScrollBar;

// The chrome around the contents: the widest and tallest a window may be is its content size
// plus these.
inline constexpr int kWindowChromeWidth = 22;
inline constexpr int kWindowChromeHeight = 43;
inline constexpr int kWindowMinWidth = 130;
inline constexpr int kWindowMinHeight = 170;

class Window : public Group {
  public:
    // Outer bounds (x, y, x + width + 3, y + height + 3) once the frame is added; the interior
    // is owned by the window, the menu (a static of the application) is not.
    Window(int x, int y, int width, int height, std::string_view title, std::unique_ptr<Scroller> interior,
           Menu* menu);

    // Limits the size to the contents plus the chrome (moving the right or bottom edge), then
    // lays the children out by their grow modes.
    void ChangeBounds(const Rect& rect) override;
    // Zoom, menu box, dragging by the title, resizing, scroll bar changes; everything else goes
    // to the interior.
    void HandleEvent(Event& event) override;

    int ContentWidth() const { return interior->limits.x2 - interior->limits.x1; }
    int ContentHeight() const { return interior->limits.y2 - interior->limits.y1; }
    // The bounds a zoom would give: the content size plus the chrome at the same top-left,
    // spanning the owner in each direction where the owner is smaller.
    Rect ZoomedBounds() const;

    Menu* menu;
    int16_t savedWidth = 0;
    int16_t savedHeight = 0;
    bool zoomed = false;
    Scroller* interior;
    ScrollBar* vBar = nullptr;
    ScrollBar* hBar = nullptr;

  private:
    Rect zoomedFrom_{};  // the bounds before the zoom
    Rect zoomedAt_{};    // the bounds the zoom gave
};
