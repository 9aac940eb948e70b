// View: a rectangle of the screen that draws itself and handles events; the base of every
// widget. Also the operations that act on one view in its tree: drawing it clipped to its
// visible region, selecting it, testing the pointer against it.
//
// Ownership: a view is created detached (owned by whoever made it, through a unique_ptr) and
// handed to a Group with Insert or InsertChild; from then on the group owns it (see Group.h).
// Owner and the links of the sibling list are private so that only the group operations can
// change them.
//
// Module-wide state (written by SelectView, SetRoot and CloseView, read by the event loop and
// by handlers): FocusedView and RootView. ResetToolkitState (EventLoop.h) clears them.
#pragma once

#include <cstdint>
#include <memory>

#include "records/Rect.h"
#include "ui/Event.h"

class Group;
class Menu;

// State bits (View::state).
inline constexpr uint8_t sfVisible = 0x01;       // drawn; DrawView skips a view without it
inline constexpr uint8_t sfFocused = 0x02;       // holds the keyboard focus
inline constexpr uint8_t sfActive = 0x04;        // on the path from the root to the focused view
inline constexpr uint8_t sfRedrawRepeat = 0x08;  // Draw runs for the second or later rectangle
inline constexpr uint8_t sfDisabled = 0x10;      // no events, no selection, stippled
inline constexpr uint8_t sfHover = 0x20;         // the pointer is over the view (set by the owner)
inline constexpr uint8_t sfSilent = 0x80;        // SendCommand from this view does nothing

// Option bits (View::options).
inline constexpr uint16_t ofSelectable = 0x0001;  // SelectView may focus it
inline constexpr uint16_t ofTiled = 0x0002;       // group: children never overlap
inline constexpr uint16_t ofTopSelect = 0x0020;   // selecting brings it to the front
inline constexpr uint16_t ofFirstClick = 0x0040;  // any mouse event over it selects it
inline constexpr uint16_t ofAllKeys = 0x0100;     // offered key events even when not focused
inline constexpr uint16_t ofTabStop = 0x0400;     // group: Tab cycles; child: a Tab stop

// Grow-mode bits (View::growMode): how the bounds follow a change of the owner's bounds.
inline constexpr uint8_t gmGrowLeft = 0x01;
inline constexpr uint8_t gmGrowTop = 0x02;
inline constexpr uint8_t gmGrowRight = 0x04;
inline constexpr uint8_t gmGrowBottom = 0x08;
inline constexpr uint8_t gmKeepWidth = 0x10;
inline constexpr uint8_t gmKeepHeight = 0x20;

class View {
  public:
    View() = default;
    explicit View(const Rect& bounds) : bounds(bounds) {}
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // bounds := rect; no drawing.
    virtual void ChangeBounds(const Rect& rect);
    // Sets or clears bits in state; no drawing.
    virtual void SetState(uint8_t bits, bool enable);
    // Paints the view inside ClipRect. The base view paints nothing.
    virtual void Draw();
    // Selects the view on mouse activity.
    virtual void HandleEvent(Event& event);

    Group* Owner() const { return owner_; }
    View* Next() const { return next_.get(); }

    Rect bounds{0, 0, 0, 0};  // absolute screen coordinates, corners inclusive
    uint8_t growMode = gmGrowLeft | gmGrowTop | gmGrowRight | gmGrowBottom;
    uint8_t state = sfVisible;
    int16_t id = -1;  // key for InsertChild; -1 is none
    uint16_t options = ofSelectable;

  private:
    friend class Group;
    friend class Menu;  // a pop-up menu's owner is the target of its commands, not a container

    Group* owner_ = nullptr;
    std::unique_ptr<View> next_;  // the sibling behind this one; owned through the list
};

// The view with sfFocused; null before the first SelectView.
extern View* FocusedView;
// The root of the tree; receives every mouse event.
extern View* RootView;

// Draws v clipped to the part of it that no view in front of it covers, once per rectangle of
// that region. Views not linked into their owner's list (closed views, pop-up menus) and
// views wholly hidden are not drawn.
void DrawView(View* v);
// Lays the disabled stipple over rect inside ClipRect.
void DrawDisabledStipple(const Rect& rect);
// Moves the keyboard focus to v (see the rules in View.cpp).
void SelectView(View* v);
// True when the pointer is over a visible part of v.
bool MouseInView(const View* v);
// The view behind v, or its owner's first child when v is last; null without owner.
View* NextCyclic(const View* v);
// The sibling in front of v; null when v is first or has no owner.
View* Predecessor(const View* v);
