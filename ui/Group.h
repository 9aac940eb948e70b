// Group: a view that holds other views in a front-to-back list, and the operations that change
// that list (Insert, InsertChild, CloseView, BringToFront, Locate).
//
// Ownership: the list is a chain of unique_ptrs, first_ -> child.next_ -> ... -> last, so a
// group owns its children and destroys them with itself, first to last; no view can be owned
// twice or leak. A view leaves the chain only through CloseView. When CloseView runs inside an
// event dispatch (a message box answering from its button's handler), the view is unlinked and
// the screen repaired at once, but its destruction waits until the outermost dispatch returns
// (see DispatchScope in EventLoop.h), so no handler still on the stack touches freed memory.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/View.h"

class Group : public View {
  public:
    Group() = default;
    explicit Group(const Rect& bounds) : View(bounds) {}
    // Destroys every child, first to last.
    ~Group() override;

    // Stores rect, then recomputes every child's bounds by its grow mode; no drawing.
    void ChangeBounds(const Rect& rect) override;
    // Draws the children, front to back, each clipped to its visible region (or, when the
    // group is tiled, directly inside its bounds); a disabled group is stippled over.
    void Draw() override;
    // Mouse events go to the front-most enabled child under the pointer, keys to Tab cycling
    // and the children with ofAllKeys; commands are left to descendants.
    void HandleEvent(Event& event) override;

    View* First() const { return first_.get(); }
    View* Last() const { return last_; }
    View* Current() const { return current_; }

  private:
    friend View* InsertView(Group& group, std::unique_ptr<View> view);
    friend void CloseView(View* v);
    friend void BringToFront(View* v);
    friend void SelectView(View* v);

    // Takes v out of the list and hands back its ownership.
    std::unique_ptr<View> Unlink(View& v);
    // Links v as the front-most child.
    void LinkFirst(std::unique_ptr<View> v);

    std::unique_ptr<View> first_;
    View* last_ = nullptr;
    View* current_ = nullptr;  // the child on the path to the focused view
};

// Where InsertChild puts a new view.
enum Placement : uint8_t {
    plKeep = 0,         // keep its bounds
    plCentre = 1,       // centred in the group
    plBottomRight = 2,  // right edge at group.x2 - 3, bottom edge at group.y2 - 3
    plTopRight = 3,     // right edge at group.x2 - 3, top edge at group.y1 + 3
};

// Links view at the front of group (no drawing) and returns it.
View* InsertView(Group& group, std::unique_ptr<View> view);
template <class T>
T* Insert(Group& group, std::unique_ptr<T> view) {
    T* raw = view.get();
    InsertView(group, std::move(view));
    return raw;
}

// Inserts and draws view with the given id and placement. When a child with that id (not -1)
// already lives in the group, that child comes to the front, the new view is destroyed and
// the existing child is returned.
View* InsertChild(Group& group, std::unique_ptr<View> view, Placement placement, int16_t id);

// Unlinks v, repaints what it covered with the views behind it, and destroys it (at once, or
// when the current event dispatch ends).
void CloseView(View* v);

// Moves or resizes v and repaints its old and new areas.
void Locate(View* v, const Rect& r);

// Moves v to the front of its owner and repaints the parts that were hidden.
void BringToFront(View* v);

// The bounds a child gets by its grow mode when its owner's edges move by the given deltas
// (a pure move offsets it regardless of the grow mode).
Rect GrownBounds(const Rect& child, uint8_t growMode, int dL, int dT, int dR, int dB);
