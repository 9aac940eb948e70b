// View: the base operations, drawing clipped to the visible region, selection, pointer tests
// and the sibling walks.
#include "ui/View.h"

#include "gfx/DriverTable.h"
#include "ui/Group.h"
#include "ui/Input.h"

View* FocusedView = nullptr;
View* RootView = nullptr;

View::~View() {
    // A view destroyed with its group (shutdown, a test) must not leave the globals dangling.
    if (FocusedView == this) FocusedView = nullptr;
    if (RootView == this) RootView = nullptr;
}

void View::ChangeBounds(const Rect& rect) {
    bounds = rect;
}

void View::SetState(uint8_t bits, bool enable) {
    if (enable) {
        state = static_cast<uint8_t>(state | bits);
    } else {
        state = static_cast<uint8_t>(state & ~bits);
    }
}

void View::Draw() {}

void View::HandleEvent(Event& event) {
    if ((event.what & evMouse) != 0 && ((options & ofFirstClick) != 0 || MouseState.buttons != 0)) {
        SelectView(this);
    }
}

namespace {

// The 50 % checkerboard laid over disabled views.
constexpr uint8_t kStipple[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Cuts s out of every rectangle of region, splicing the fragments in place of the rectangle
// they came from so that the list keeps its order.
void CutRegion(RectList& region, const Rect& s) {
    std::unique_ptr<RectNode>* link = &region;
    while (*link) {
        SubtractResult cut = Subtract((*link)->rect, s);
        switch (cut.outcome) {
            case SubtractOutcome::Apart:
                link = &(*link)->next;
                break;
            case SubtractOutcome::Covered: {
                std::unique_ptr<RectNode> gone = std::move(*link);
                *link = std::move(gone->next);
                break;
            }
            case SubtractOutcome::Split: {
                std::unique_ptr<RectNode> gone = std::move(*link);
                cut.last->next = std::move(gone->next);
                *link = std::move(cut.list);
                link = &cut.last->next;
                break;
            }
        }
    }
}

// True when v is linked into its owner's list (and so on up the tree). A closed view or a
// pop-up menu, whose owner is only the target of its commands, is not.
bool IsLinked(const View* v, const Group* o) {
    for (const View* s = o->First(); s != nullptr; s = s->Next()) {
        if (s == v) return true;
    }
    return false;
}

}  // namespace

void DrawDisabledStipple(const Rect& rect) {
    // The driver paints a pattern's set bits in FillColour (DrawColour only for the clear bits
    // of an opaque pattern), so both are set: the stipple is always the panel grey.
    DrawColour = 4;
    FillColour = 4;
    SetFillPattern(kStipple, false);
    Driver.FillRect(rect.x1, rect.y1, rect.x2, rect.y2);
    ResetStyles();
}

void DrawView(View* v) {
    if (v == nullptr || (v->state & sfVisible) == 0 || !Intersects(v->bounds, ClipRect)) return;

    const ClipScope clipScope;
    Rect clip = ClipRect;
    bool visible = IntersectInto(v->bounds, clip);
    for (const Group* o = v->Owner(); visible && o != nullptr; o = o->Owner()) {
        visible = IntersectInto(o->bounds, clip);
    }
    if (!visible) return;

    RectList region = std::make_unique<RectNode>(clip);
    const View* w = v;
    for (const Group* o = v->Owner(); o != nullptr; w = o, o = o->Owner()) {
        if ((o->options & ofTiled) != 0) {
            if (!IsLinked(w, o)) return;
            continue;
        }
        const View* s = o->First();
        for (; s != nullptr && s != w; s = s->Next()) {
            CutRegion(region, s->bounds);
            if (!region) return;  // wholly hidden
        }
        if (s == nullptr) return;  // not in the list: nothing of it is on the screen
    }

    HidePointer();
    for (const RectNode* n = region.get(); n != nullptr; n = n->next.get()) {
        ClipRect = n->rect;
        v->Draw();
        v->state = static_cast<uint8_t>(v->state | sfRedrawRepeat);
    }
    if ((v->state & sfDisabled) != 0) {
        for (const RectNode* n = region.get(); n != nullptr; n = n->next.get()) {
            ClipRect = n->rect;
            DrawDisabledStipple(v->bounds);
        }
    }
    ShowPointer();
    v->state = static_cast<uint8_t>(v->state & ~sfRedrawRepeat);
}

void SelectView(View* v) {
    if (v == nullptr || (v->state & (sfFocused | sfDisabled)) != 0 || (v->options & ofSelectable) == 0) {
        return;
    }
    for (View* f = FocusedView; f != nullptr; f = f->Owner()) f->SetState(sfFocused | sfActive, false);
    FocusedView = v;
    View* child = v;
    for (Group* o = v->Owner(); o != nullptr; child = o, o = o->Owner()) {
        o->current_ = child;
        o->SetState(sfActive, true);
    }
    v->SetState(sfFocused | sfActive, true);
    if ((v->options & ofTopSelect) != 0) BringToFront(v);
}

bool MouseInView(const View* v) {
    const int x = MouseState.x;
    const int y = MouseState.y;
    if (v == nullptr || !Contains(v->bounds, x, y)) return false;
    const View* w = v;
    for (const Group* o = v->Owner(); o != nullptr; w = o, o = o->Owner()) {
        if ((o->options & ofTiled) != 0) continue;
        for (const View* s = o->First(); s != nullptr && s != w; s = s->Next()) {
            if (Contains(s->bounds, x, y)) return false;
        }
        if (!Contains(o->bounds, x, y)) return false;
    }
    return true;
}

View* NextCyclic(const View* v) {
    if (v == nullptr || v->Owner() == nullptr) return nullptr;
    return v->Next() != nullptr ? v->Next() : v->Owner()->First();
}

View* Predecessor(const View* v) {
    if (v == nullptr || v->Owner() == nullptr) return nullptr;
    for (View* s = v->Owner()->First(); s != nullptr; s = s->Next()) {
        if (s->Next() == v) return s;
    }
    return nullptr;
}
