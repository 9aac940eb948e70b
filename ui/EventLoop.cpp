// The event loop's steps, command delivery, the mouse gestures with polling loops of their own,
// and the dispatch scope that defers the destruction of closed views.
#include "ui/EventLoop.h"

#include <vector>

#include "gfx/DriverTable.h"
#include "ui/Group.h"
#include "ui/Input.h"
#include "ui/Menu.h"
#include "ui/MessageBox.h"
#include "ui/View.h"

namespace {

// Written by DispatchScope and RetireView, read by CloseView through InDispatch.
int dispatchDepth = 0;
std::vector<std::unique_ptr<View>> closedViews;

void DestroyClosedViews() {
    // A destructor might retire further views; take the batch out before destroying it.
    while (!closedViews.empty()) {
        std::vector<std::unique_ptr<View>> batch = std::move(closedViews);
        closedViews.clear();
        batch.clear();
    }
}

}  // namespace

DispatchScope::DispatchScope() {
    ++dispatchDepth;
}

DispatchScope::~DispatchScope() {
    if (--dispatchDepth == 0) DestroyClosedViews();
}

bool InDispatch() {
    return dispatchDepth > 0;
}

void RetireView(std::unique_ptr<View> view) {
    if (!view) return;
    if (dispatchDepth > 0) {
        closedViews.push_back(std::move(view));
    } else {
        view.reset();
    }
}

void DispatchEvent(View& target, Event& event) {
    DispatchScope scope;
    target.HandleEvent(event);
}

namespace {

void Deliver(View* target, View* sender, Event& event) {
    if (target == nullptr || (sender != nullptr && (sender->state & sfSilent) != 0)) return;
    DispatchScope scope;
    target->HandleEvent(event);
}

}  // namespace

void SendCommand(uint16_t command, View* target, View* info, View* sender) {
    Event event;
    event.what = evCommand;
    event.command = command;
    event.info = info;
    Deliver(target, sender, event);
}

void SendNumber(uint16_t command, View* target, uint16_t number, View* sender) {
    Event event;
    event.what = evCommand;
    event.command = command;
    event.infoNumber = number;
    Deliver(target, sender, event);
}

void NotifyOwner(View* v, uint16_t command) {
    if (v == nullptr || v->Owner() == nullptr) return;
    SendCommand(command, v->Owner(), v, v);
}

void DragWithinOwner(View* v) {
    const Rect limits = v->Owner() != nullptr ? v->Owner()->bounds : ScreenRect;
    DragView(v, dmMove, limits, 0, 0, 32000, 32000);
}

void DragView(View* v, int mode, const Rect& limits, int minWidth, int minHeight, int maxWidth,
              int maxHeight) {
    Rect r = v->bounds;
    // Offsets of the top-left and bottom-right corners from the pointer.
    const int leftOffset = r.x1 - MouseState.x;
    const int topOffset = r.y1 - MouseState.y;
    const int rightOffset = r.x2 - MouseState.x;
    const int bottomOffset = r.y2 - MouseState.y;
    SetPointerRange(limits);
    while (MouseState.buttons != 0) {
        MousePoll();
        const Rect previous = r;
        if (mode == dmMove) {
            MoveTo(r, MouseState.x + leftOffset, MouseState.y + topOffset);
        } else {
            r.x2 = static_cast<int16_t>(MouseState.x + rightOffset);
            r.y2 = static_cast<int16_t>(MouseState.y + bottomOffset);
        }
        if (r.x2 - r.x1 < minWidth) r.x2 = static_cast<int16_t>(r.x1 + minWidth);
        if (r.y2 - r.y1 < minHeight) r.y2 = static_cast<int16_t>(r.y1 + minHeight);
        if (r.x2 - r.x1 > maxWidth) r.x2 = static_cast<int16_t>(r.x1 + maxWidth);
        if (r.y2 - r.y1 > maxHeight) r.y2 = static_cast<int16_t>(r.y1 + maxHeight);
        if (!Equals(r, previous) && MouseState.moved) Locate(v, r);
        WaitRetrace();
    }
    SetPointerRange(ScreenRect);
}

void WaitWhileInside(const Rect& rect) {
    while (MouseState.buttons != 0 && Contains(rect, MouseState.x, MouseState.y)) MousePoll();
}

void SetRoot(View* view) {
    RootView = view;
    SelectView(view);
    SetPointerShape(ArrowPointer);
    MouseReset();
    SetPointerRange(ScreenRect);
}

uint8_t MouseEventKind() {
    uint8_t what = 0;
    if (MouseState.released) {
        what = evMouseUp;
    } else {
        if (MouseState.buttons != 0) what |= evMouseHeld;
        if (MouseState.pressed) what |= evMouseDown;
    }
    if (MouseState.moved) what |= evMouseMove;
    return what;
}

void MouseStep() {
    MousePoll();
    Event event;
    event.what = MouseEventKind();
    if (event.what == 0 || RootView == nullptr) return;
    DispatchEvent(*RootView, event);
}

void KeyStep() {
    if (!KeyPressed()) return;
    ReadKey();
    Event event;
    event.what = evKeyDown;
    DispatchScope scope;
    // A handler that closes its view leaves it alive (unlinked) until the scope ends, so its
    // owner link can still be followed.
    for (View* v = FocusedView; v != nullptr && event.what != 0; v = v->Owner()) v->HandleEvent(event);
}

void ResetToolkitState() {
    FocusedView = nullptr;
    RootView = nullptr;
    DestroyClosedViews();
    ReleasedOnce = false;
    MenuEscaped = false;
    WarningPicture = nullptr;  // the application owns the picture; only the link goes
}
