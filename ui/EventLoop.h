// The toolkit's turn of the application loop (MouseStep, KeyStep), command delivery, mouse
// gestures that run their own polling loops (DragView, WaitWhileInside) and the dispatch scope
// that keeps closed views alive until no handler can still be running inside them.
//
// The application's turn is MouseStep, KeyStep, then the value watch's Idle, repeated until
// its quit flag is set. There is no modal loop: dialogs stay in the tree until they close.
#pragma once

#include <cstdint>
#include <memory>

#include "records/Rect.h"
#include "ui/Event.h"

class View;

// Every entry into the view tree from outside (MouseStep, KeyStep, a SendCommand or
// DispatchEvent made by the application) holds one of these. CloseView inside a scope only
// unlinks the view; the views closed meanwhile are destroyed when the outermost scope ends.
class DispatchScope {
  public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

// True while some DispatchScope is open.
bool InDispatch();
// Takes ownership of a view that has been unlinked: destroys it now outside a dispatch, or
// when the outermost dispatch ends.
void RetireView(std::unique_ptr<View> view);

// target.HandleEvent(event) inside a dispatch scope.
void DispatchEvent(View& target, Event& event);

// Delivers an evCommand event to target at once. Nothing happens when target is null or the
// sender has sfSilent.
void SendCommand(uint16_t command, View* target, View* info, View* sender);
// The same for a command that carries a number (cmSetValue) instead of the sending view.
void SendNumber(uint16_t command, View* target, uint16_t number, View* sender);
// SendCommand(command, v.owner, v, v); nothing without an owner.
void NotifyOwner(View* v, uint16_t command);

// Modes of DragView: the top-left follows the pointer, or (any other mode) the bottom-right.
inline constexpr int dmResize = 0;
inline constexpr int dmMove = 1;

// Moves or resizes v with the mouse while a button is held, the pointer confined to limits,
// the size kept within minWidth..maxWidth and minHeight..maxHeight (as x2 - x1, y2 - y1).
void DragView(View* v, int mode, const Rect& limits, int minWidth, int minHeight, int maxWidth,
              int maxHeight);
// Moves v with the mouse while a button is held, the pointer kept inside v's owner (the screen
// when it has none): how a box follows a drag of its title bar.
void DragWithinOwner(View* v);
// Polls the mouse while the pointer is inside rect and a button is held.
void WaitWhileInside(const Rect& rect);

// Installs the root, focuses it, sets the arrow pointer, resets the mouse driver and confines
// the pointer to the screen.
void SetRoot(View* view);
// One poll of the mouse, dispatched to RootView as one event (none when idle).
void MouseStep();
// At most one key, offered to FocusedView and then its owners until one clears it.
void KeyStep();

// The mouse-event kind MouseStep builds from the current MouseState.
uint8_t MouseEventKind();

// Clears the toolkit's module-wide state: FocusedView, RootView, the closed views held for
// destruction, the menus' ReleasedOnce and the message boxes' WarningPicture link (tests start
// here).
void ResetToolkitState();
