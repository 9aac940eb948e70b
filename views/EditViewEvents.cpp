// EditView: the mouse. A left press runs the current tool's gesture, the right button places the
// 3D cursor, and moving the mouse with the left Shift key (and Ctrl) held pans (zooms) the view.
#include <algorithm>

#include "gfx/DriverTable.h"
#include "host/Keyboard.h"
#include "ui/EventLoop.h"
#include "ui/Group.h"
#include "ui/Input.h"
#include "views/CommandSink.h"
#include "views/EditSettings.h"
#include "views/EditView.h"
#include "views/ViewSet.h"

namespace {

constexpr uint16_t kBothButtons = mbLeft | mbRight;
constexpr uint16_t kSaveWindowCommand = 201;  // the flat views' window menu item

bool BothButtonsDown() {
    return (MouseState.buttons & kBothButtons) == kBothButtons;
}

// A scroll coordinate held within what the scroll track (or, without one, the limits) allows.
int ClampScroll(int value, const ScrollTrack* track, int lo, int hi) {
    if (track != nullptr) {
        lo = track->min;
        hi = track->max;
    }
    return lo <= hi ? std::clamp(value, lo, hi) : value;
}

}  // namespace

void EditView::HandleEvent(Event& event) {
    Scroller::HandleEvent(event);
    // "Save Window" of the window menu: the picture is the main window's business.
    if (event.what == evCommand && event.command == kSaveWindowCommand) {
        SendCommand(cmSaveViewPicture, RootView, this, this);
        event.what = 0;
        return;
    }
    EditSettings().CopiesAxis = plane;
    const uint16_t tool = EditSettings().CurrentTool;

    if ((event.what & (evMouseDown | evMouseHeld)) != 0 && MouseState.buttons != 0) {
        HandleButtons(event, tool);
        event.what = 0;
    } else if ((event.what & evMouseMove) != 0 && MouseState.buttons == 0 &&
               (KeyboardFlags() & host::ksLeftShift) != 0) {
        PanOrZoom();
        event.what = 0;
    }

    // No snapping outside a gesture; a gesture may have chosen another tool for one command.
    EditSettings().DrawPasses = dpAll;
    SnapGrid.stepX = 0;
    SnapGrid.stepY = 0;
    EditSettings().CurrentTool = tool;
}

void EditView::HandleButtons(const Event& event, uint16_t tool) {
    if ((event.what & evMouseMove) != 0) SendCommand(cmCoordinatesUpdate, RootView, this, this);
    if (EditSettings().GridOn) {
        SetSnapGridFor(*this);
        MousePoll();
    }
    const uint16_t buttons = MouseState.buttons;
    if (buttons == mbLeft || buttons == kBothButtons) {
        RunToolGesture(tool);
    } else if (buttons == mbRight) {
        PlaceCursor();
    }
}

void EditView::RunToolGesture(uint16_t tool) {
    Rect clip = bounds;
    IntersectInto(ClipRect, clip);
    // The group that holds the view's window: dialogs in front of it stay untouched.
    const View* area = Owner() != nullptr && Owner()->Owner() != nullptr ? Owner()->Owner() : Owner();
    if (area != nullptr) IntersectInto(area->bounds, clip);

    ViewCommand command;
    command.code = tool;
    GestureOutcome outcome = goNothing;
    {
        // The gesture draws inside the view only; the command it hands back redraws everything.
        const ClipScope clipScope(clip);
        DrawColour = kGestureColour;
        if (ToolGesture gesture = FindToolGesture(tool)) outcome = gesture(*this, tool, command);
    }

    // Both buttons down at the end cancels a gesture; only the copies of a drag ask for that.
    if (outcome == goCommand && (!BothButtonsDown() || command.code == cmCopyByGesture)) {
        IssueCommand(command, *this);
    }
    WaitRelease();
}

void EditView::PlaceCursor() {
    if (!MouseState.pressed && placed_ && MouseState.x == placedX_ && MouseState.y == placedY_) return;
    placed_ = true;
    placedX_ = MouseState.x;
    placedY_ = MouseState.y;
    EditSettings().DrawPasses = dpCursor;
    RedrawAllViews();  // the cursor disappears everywhere
    const ViewPoint p = ScreenToView(MouseState.snapX, MouseState.snapY, *this);
    EditSettings().CursorPosition = ViewPointToModel(*this, p.h, p.v, EditSettings().CursorPosition);
    RedrawAllViews();  // and comes back at its new place
}

void EditView::PanOrZoom() {
    // The pointer stays where it was before this movement; every movement away from there is
    // applied and the pointer put back.
    const int16_t holdX = MouseState.prevX, holdY = MouseState.prevY;
    int dx = MouseState.x - holdX, dy = MouseState.y - holdY;
    HidePointer();
    for (;;) {
        const uint8_t flags = KeyboardFlags();
        if ((flags & host::ksLeftShift) == 0) break;
        if (dx != 0 || dy != 0) {
            if ((flags & host::ksCtrl) != 0) {
                // Moving the mouse down enlarges.
                const Real scale = Real(ViewScale);
                SetViewScale(scale + Real(dy) * scale / 100);
            } else {
                ScrollTo(ClampScroll(scrollX - dx, hTrack, limits.x1, limits.x2),
                         ClampScroll(scrollY - dy, vTrack, limits.y1, limits.y2));
            }
            SetPointerPos(holdX, holdY);
        }
        MousePoll();
        dx = MouseState.x - holdX;
        dy = MouseState.y - holdY;
    }
    ShowPointer();
}
