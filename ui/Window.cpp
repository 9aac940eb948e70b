// Window: construction, size limits, zooming, dragging and resizing.
#include "ui/Window.h"

#include "gfx/DriverTable.h"
#include "ui/Button.h"
#include "ui/EventLoop.h"
#include "ui/Frame.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "ui/TitleBar.h"

namespace {
// The picture of the resize box: a corner.
constexpr uint8_t kResizePicture[8] = {0x00, 0x7E, 0x40, 0x5C, 0x50, 0x50, 0x40, 0x00};
}  // namespace

// The children are placed inside the frame area first, and the bounds grow by the frame's 3 pixels
// last. The interior pointer is taken before content is moved into the group, and the size
// calculations below depend on it.
Window::Window(int x, int y, int width, int height, std::string_view title, std::unique_ptr<Scroller> content,
               Menu* menu)
    : menu(menu), interior(content.get()) {
    // With x = 10 and width = 200 this spans 13 to 210; the Grow below makes it 10 to 213.
    Assign(bounds, x + 3, y + 3, x + width, y + height);
    growMode = 0;
    options |= ofTiled | ofTopSelect;
    Insert(*this, std::move(content));
    TitleBar(*this, title);
    const Rect& b = bounds;
    vBar = Insert(*this, std::make_unique<ScrollBar>(b.x2 - 15, b.y1 + 21, 15, height - 40, 0, 0, 0, false));
    // HandleEvent compares these track pointers with event.info to tell which bar changed.
    interior->vTrack = vBar->track;
    hBar = Insert(*this, std::make_unique<ScrollBar>(b.x1, b.y2 - 15, width - 19, 15, 0, 0, 0, true));
    interior->hTrack = hBar->track;
    auto* resize = Insert(*this, std::make_unique<PictureButton>(b.x2 - 15, b.y2 - 15, 15, 15, 4, 0, bkPress,
                                                                 cmResize, 0, kResizePicture));
    resize->growMode = 0x3C;
    interior->ChangeBounds(Rect{static_cast<int16_t>(b.x1), static_cast<int16_t>(b.y1 + 21),
                                static_cast<int16_t>(b.x2 - 16), static_cast<int16_t>(b.y2 - 16)});
    const Rect& limits = interior->limits;
    // Contents smaller than the interior shrink the window to fit. The added 16 and 37, plus 3
    // pixels of frame on each side, make up kWindowChromeWidth (22) and kWindowChromeHeight (43).
    if (ContentWidth() < Width(interior->bounds) || ContentHeight() < Height(interior->bounds)) {
        Rect fitted;
        Assign(fitted, x + 3 + limits.x1, y + 3 + limits.y1, x + 3 + limits.x2 + 16, y + 3 + limits.y2 + 37);
        ChangeBounds(fitted);
    }
    // Changes bounds directly, not through ChangeBounds, so the children already placed stay put
    // and the frame gets the outer 3 pixels.
    Grow(bounds, 3, 3);
    Insert(*this, std::make_unique<Frame>(bounds.x1, bounds.y1, bounds.x2, bounds.y2, 3));
    savedWidth = static_cast<int16_t>(Width(bounds));
    savedHeight = static_cast<int16_t>(Height(bounds));
}

// Reads the interior's limits, so interior must be set before any call. Only the upper size limit
// is applied here; the minimum is passed to DragView by cmResize.
void Window::ChangeBounds(const Rect& rect) {
    Rect r = rect;
    const int maxWidth = ContentWidth() + kWindowChromeWidth;
    const int maxHeight = ContentHeight() + kWindowChromeHeight;
    if (Width(r) > maxWidth) r.x2 = static_cast<int16_t>(r.x1 + maxWidth);
    if (Height(r) > maxHeight) r.y2 = static_cast<int16_t>(r.y1 + maxHeight);
    Group::ChangeBounds(r);
}

// Contents of 300 by 200 in a window at (50, 40) give (50, 40, 372, 283). Width and height are
// checked separately, so a window too wide for its owner takes the owner's left and right edges
// but can keep its own top.
Rect Window::ZoomedBounds() const {
    Rect r;
    Assign(r, bounds.x1, bounds.y1, bounds.x1 + ContentWidth() + kWindowChromeWidth,
           bounds.y1 + ContentHeight() + kWindowChromeHeight);
    if (const Group* o = Owner()) {
        if (Width(o->bounds) < Width(r)) {
            r.x1 = o->bounds.x1;
            r.x2 = o->bounds.x2;
        }
        if (Height(o->bounds) < Height(r)) {
            r.y1 = o->bounds.y1;
            r.y2 = o->bounds.y2;
        }
    }
    return r;
}

// The group handles the event first. Commands recognised here end with event.what set to 0, and
// whatever is still pending goes to the interior.
void Window::HandleEvent(Event& event) {
    Group::HandleEvent(event);
    if (event.what == evCommand) {
        const Rect limits = Owner() != nullptr ? Owner()->bounds : ScreenRect;
        switch (event.command) {
            case cmZoom:
                if (zoomed) {
                    // Back where the zoom found it, unless the window has been moved since.
                    int left = bounds.x1, top = bounds.y1;
                    // If a zoom moved the window from (40, 30) to (0, 30), it returns to (40, 30);
                    // if it was then dragged to (5, 30), it stays there and only the saved size
                    // comes back.
                    if (left == zoomedAt_.x1 && top == zoomedAt_.y1) {
                        left = zoomedFrom_.x1;
                        top = zoomedFrom_.y1;
                    }
                    Rect r;
                    Assign(r, left, top, left + savedWidth, top + savedHeight);
                    Locate(this, r);
                } else {
                    savedWidth = static_cast<int16_t>(Width(bounds));
                    savedHeight = static_cast<int16_t>(Height(bounds));
                    zoomedFrom_ = bounds;
                    Locate(this, ZoomedBounds());
                    // Read back after Locate, so the later comparison uses the position the window
                    // really got.
                    zoomedAt_ = bounds;
                }
                zoomed = !zoomed;
                event.what = 0;
                return;
            case cmWindowMenu:
                if (menu != nullptr) {
                    // PopupMenu receives this same event record, so the command is first turned
                    // into a held mouse press.
                    event.what = evMouseDown | evMouseHeld;
                    // 24 is the 3 pixels of frame plus the 21 above the interior, so the position
                    // passed is the interior's top-left corner.
                    PopupMenu(bounds.x1 + 3, bounds.y1 + 24, event, menu, this, menu);
                }
                event.what = 0;
                return;
            case cmDragTitle:
                DragView(this, dmMove, limits, -32000, -32000, 32000, 32000);
                event.what = 0;
                return;
            case cmResize:
                // Bounded by the screen, not by the owner as a title drag is; the largest size
                // matches the limit in ChangeBounds.
                DragView(this, dmResize, ScreenRect, kWindowMinWidth, kWindowMinHeight,
                         ContentWidth() + kWindowChromeWidth, ContentHeight() + kWindowChromeHeight);
                event.what = 0;
                return;
            case cmValueChanged:
                // Each bar drives one axis; the other axis is passed its current scroll position
                // and so stays where it is.
                if (event.info == interior->hTrack) {
                    interior->ScrollTo(interior->hTrack->value, interior->scrollY);
                } else if (event.info == interior->vTrack) {
                    interior->ScrollTo(interior->scrollX, interior->vTrack->value);
                }
                event.what = 0;
                return;
            default:
                break;
        }
    }
    // Commands without a case above also arrive here.
    if (event.what != 0) interior->HandleEvent(event);
}
