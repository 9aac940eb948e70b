// Group: the owned child list, drawing and routing of the children, and the operations that
// change the list.
#include "ui/Group.h"

#include <cassert>

#include "gfx/DriverTable.h"
#include "ui/EventLoop.h"
#include "ui/Input.h"

namespace {

int16_t Clip16(int v) {
    return static_cast<int16_t>(v);
}

// True when v is d or lies inside d's subtree.
bool IsWithin(const View* v, const View* d) {
    for (; v != nullptr; v = v->Owner()) {
        if (v == d) return true;
    }
    return false;
}

bool IsChildOf(const View* v, const Group* o) {
    for (const View* s = o->First(); s != nullptr; s = s->Next()) {
        if (s == v) return true;
    }
    return false;
}

}  // namespace

Group::~Group() {
    current_ = nullptr;
    last_ = nullptr;
    // First to last, one at a time, so that a long list cannot recurse deeply.
    while (first_) {
        std::unique_ptr<View> child = std::move(first_);
        first_ = std::move(child->next_);
        child.reset();
    }
}

std::unique_ptr<View> Group::Unlink(View& v) {
    View* before = Predecessor(&v);
    std::unique_ptr<View>& slot = before != nullptr ? before->next_ : first_;
    std::unique_ptr<View> owned = std::move(slot);
    slot = std::move(owned->next_);
    if (last_ == &v) last_ = before;
    return owned;
}

void Group::LinkFirst(std::unique_ptr<View> v) {
    v->owner_ = this;
    v->next_ = std::move(first_);
    if (!v->next_) last_ = v.get();
    first_ = std::move(v);
}

Rect GrownBounds(const Rect& child, uint8_t growMode, int dL, int dT, int dR, int dB) {
    int x1 = child.x1, y1 = child.y1, x2 = child.x2, y2 = child.y2;
    if (dL == dR && dT == dB) {
        return Rect{Clip16(x1 + dL), Clip16(y1 + dT), Clip16(x2 + dL), Clip16(y2 + dT)};
    }
    const bool keepWidth = (growMode & gmKeepWidth) != 0;
    const bool keepHeight = (growMode & gmKeepHeight) != 0;
    if ((growMode & gmGrowLeft) != 0) {
        x1 += dL;
        if (keepWidth) x2 += dL;
    }
    if ((growMode & gmGrowTop) != 0) {
        y1 += dT;
        if (keepHeight) y2 += dT;
    }
    if ((growMode & gmGrowRight) != 0) {
        x2 += dR;
        if (keepWidth) x1 += dR;
    }
    if ((growMode & gmGrowBottom) != 0) {
        y2 += dB;
        if (keepHeight) y1 += dB;
    }
    return Rect{Clip16(x1), Clip16(y1), Clip16(x2), Clip16(y2)};
}

void Group::ChangeBounds(const Rect& rect) {
    const int dL = rect.x1 - bounds.x1;
    const int dT = rect.y1 - bounds.y1;
    const int dR = rect.x2 - bounds.x2;
    const int dB = rect.y2 - bounds.y2;
    bounds = rect;
    for (View* k = First(); k != nullptr; k = k->Next()) {
        k->ChangeBounds(GrownBounds(k->bounds, k->growMode, dL, dT, dR, dB));
    }
}

void Group::Draw() {
    const bool tiled = (options & ofTiled) != 0;
    for (View* k = First(); k != nullptr; k = k->Next()) {
        if (!tiled) {
            DrawView(k);
        } else if ((k->state & sfVisible) != 0 && Intersects(k->bounds, ClipRect)) {
            const ClipScope clipScope;
            IntersectInto(k->bounds, ClipRect);
            k->Draw();
        }
    }
    if ((state & sfDisabled) != 0) DrawDisabledStipple(bounds);
}

void Group::HandleEvent(Event& event) {
    View::HandleEvent(event);
    if ((event.what & evMouse) != 0) {
        // A child that closes itself is unlinked (its next becomes null) but stays alive until
        // the dispatch ends, so reading k->Next() afterwards is safe and ends the walk.
        for (View* k = First(); k != nullptr && event.what != 0; k = k->Next()) {
            if ((k->state & sfDisabled) == 0 && MouseInView(k)) {
                k->SetState(sfHover, true);
                k->HandleEvent(event);
            } else {
                k->SetState(sfHover, false);
            }
        }
    } else if ((event.what & evKeyDown) != 0) {
        if (KeyChar == kcTab && (options & ofTabStop) != 0 && FocusedView != nullptr &&
            FocusedView->Owner() == this) {
            View* n = NextCyclic(FocusedView);
            while (n != FocusedView && (n->options & ofTabStop) == 0) n = NextCyclic(n);
            if (n != FocusedView) SelectView(n);
            event.what = 0;
            return;
        }
        for (View* k = First(); k != nullptr && event.what != 0; k = k->Next()) {
            if (k == FocusedView || (k->state & sfDisabled) != 0 || (k->options & ofAllKeys) == 0) continue;
            // A box (a view brought to the front when selected) takes keys only while it holds
            // the focus, so its hot letters never act behind the user's back.
            if ((k->options & ofTopSelect) != 0 && (k->state & sfActive) == 0) continue;
            k->HandleEvent(event);
        }
    }
    // Commands are left to descendants.
}

View* InsertView(Group& group, std::unique_ptr<View> view) {
    assert(view != nullptr && "Insert needs a view");
    assert(view->Owner() == nullptr && "a view lives in one group at a time");
    View* raw = view.get();
    group.LinkFirst(std::move(view));
    return raw;
}

namespace {

// A box (a view that comes to the front when selected) that opens or is asked for again takes
// the keyboard focus, so its keys work at once and no other box's hot letters act meanwhile.
void TakeFocusWhenBox(View* v) {
    const uint16_t box = ofTopSelect | ofSelectable;
    if ((v->options & box) == box && RootView != nullptr && IsWithin(v, RootView)) SelectView(v);
}

// After a box that held the focus has closed, the front-most box that answers keys without
// the focus in the old way (a message box, a file box) takes it, at the child it last had, so
// that a question left behind a closed window can still be answered from the keyboard.
void FocusNextBox(Group& owner) {
    for (View* k = owner.First(); k != nullptr; k = k->Next()) {
        const uint16_t box = ofTopSelect | ofSelectable | ofAllKeys;
        if ((k->options & box) != box || (k->state & sfDisabled) != 0) continue;
        if (RootView == nullptr || !IsWithin(k, RootView)) return;
        auto* group = dynamic_cast<Group*>(k);
        View* last = group != nullptr ? group->Current() : nullptr;
        SelectView(last != nullptr && IsChildOf(last, group) ? last : k);
        return;
    }
}

}  // namespace

View* InsertChild(Group& group, std::unique_ptr<View> view, Placement placement, int16_t id) {
    if (id != -1) {
        for (View* k = group.First(); k != nullptr; k = k->Next()) {
            if (k->id == id) {
                BringToFront(k);
                TakeFocusWhenBox(k);
                return k;  // the new view dies with its unique_ptr here
            }
        }
    }
    View* v = InsertView(group, std::move(view));
    v->id = id;
    if (placement != plKeep) {
        Rect r = v->bounds;
        const Rect& g = group.bounds;
        switch (placement) {
            case plCentre:
                MoveTo(r, g.x1 + HalfWidth(g) - HalfWidth(r), g.y1 + HalfHeight(g) - HalfHeight(r));
                break;
            case plBottomRight:
                MoveTo(r, g.x2 - 3 - Width(r), g.y2 - 3 - Height(r));
                break;
            case plTopRight:
                MoveTo(r, g.x2 - 3 - Width(r), g.y1 + 3);
                break;
            case plKeep:
                break;
        }
        v->ChangeBounds(r);
    }
    DrawView(v);
    TakeFocusWhenBox(v);
    return v;
}

void CloseView(View* v) {
    Group* o = v != nullptr ? v->Owner() : nullptr;
    // Only a linked child can be closed; closing a view twice does nothing the second time.
    if (o == nullptr || !IsChildOf(v, o)) return;

    // The focus leaves v. A focus elsewhere stays where it is: a box that v's own last command
    // opened (a confirmation after a dialog's Ok) keeps the keys.
    const bool hadFocus = IsWithin(FocusedView, v);
    if (hadFocus) {
        SelectView(RootView);
        if (IsWithin(FocusedView, v)) FocusedView = nullptr;  // no root to take the focus
    }

    Rect area = v->bounds;
    const bool onScreen = IntersectInto(ScreenRect, area);
    View* behind = v->Next();
    if (o->current_ == v) o->current_ = nullptr;
    std::unique_ptr<View> owned = o->Unlink(*v);
    if (onScreen) {
        const ClipScope clipScope(area);
        for (View* k = behind; k != nullptr; k = k->Next()) DrawView(k);
    }
    RetireView(std::move(owned));
    if (hadFocus) FocusNextBox(*o);
}

void Locate(View* v, const Rect& r) {
    const Rect old = v->bounds;
    v->ChangeBounds(r);
    DrawView(v);
    if (v->Owner() == nullptr) return;
    const ClipScope clipScope;
    if (IntersectInto(old, ClipRect)) {
        for (View* k = v->Next(); k != nullptr; k = k->Next()) DrawView(k);
    }
}

void BringToFront(View* v) {
    Group* o = v != nullptr ? v->Owner() : nullptr;
    if (o == nullptr || o->First() == v || !IsChildOf(v, o)) return;

    Rect hidden = o->First()->bounds;
    for (const View* s = o->First(); s != v; s = s->Next()) {
        if (Intersects(s->bounds, v->bounds)) UnionInto(s->bounds, hidden);
    }
    bool any = IntersectInto(v->bounds, hidden);
    any = any && IntersectInto(ScreenRect, hidden);

    o->LinkFirst(o->Unlink(*v));

    if (!any) return;
    const ClipScope clipScope(hidden);
    DrawView(v);
}
