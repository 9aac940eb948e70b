// ListBox: entries, selection with scrolling, the three draw modes, mouse and keys, and the
// coupling to a scroll bar.
#include "ui/ListBox.h"

#include <algorithm>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "ui/EventLoop.h"
#include "ui/Input.h"
#include "ui/ValueView.h"

namespace {

// Entry returns a reference, so an index out of range needs a string that outlives the call.
const std::string kNoEntry;

int16_t I16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

ListBox::ListBox(int x, int y, int width, int height, std::unique_ptr<ListItems> list, int n) {
    Assign(bounds, x, y, x + width, y + height);
    options = ofSelectable | ofFirstClick | ofTabStop;
    visibleRows = static_cast<int16_t>(RowsThatFit());
    // Adopt guarantees that entry 0 exists, so it can be cleared next even when list was null or
    // empty.
    SetItems(n, std::move(list));
    (*items)[0].clear();
}

ListBox::ListBox(int x, int y, int width, int height, ListItems* list, int n) {
    Assign(bounds, x, y, x + width, y + height);
    options = ofSelectable | ofFirstClick | ofTabStop;
    visibleRows = static_cast<int16_t>(RowsThatFit());
    SetItems(n, list);
    (*items)[0].clear();
}

void ListBox::Adopt(int n, ListItems* list) {
    // count is 16 bits wide, so a larger n must be cut before it is stored.
    n = std::clamp(n, 0, 32767);
    if (list == nullptr) {
        ownedItems_ = std::make_unique<ListItems>(static_cast<size_t>(n) + 1);
        list = ownedItems_.get();
        ownsItems = true;
    }
    // Entry 0 always exists; a count beyond the entries given is held to them.
    if (list->empty()) list->resize(1);
    // Five strings with n = 10 give a count of 4, since entry 0 is not an item.
    n = std::min(n, static_cast<int>(list->size()) - 1);
    items = list;
    count = static_cast<int16_t>(n);
    // Lets the first Select(1) through although selected is already 1, so the owner is told of it.
    selectedOnce = false;
    selected = top = prevSelected = 1;
}

void ListBox::SetItems(int n, std::unique_ptr<ListItems> list) {
    ownedItems_ = std::move(list);
    ownsItems = true;
    Adopt(n, ownedItems_.get());
}

void ListBox::SetItems(int n, ListItems* list) {
    // Keeps the former entries alive until items points to the new ones; they are freed on return.
    std::unique_ptr<ListItems> old = std::move(ownedItems_);
    // Cleared before Adopt, which sets it again when list is null and it makes the entries itself.
    ownsItems = false;
    Adopt(n, list);
}

void ListBox::Reload(std::unique_ptr<ListItems> list, int n) {
    SetItems(n, std::move(list));
    Redraw(ldFull);
}

void ListBox::Reload(ListItems* list, int n) {
    SetItems(n, list);
    Redraw(ldFull);
}

const std::string& ListBox::Entry(int i) const {
    if (items == nullptr || i < 0 || i > count) return kNoEntry;
    return (*items)[static_cast<size_t>(i)];
}

void ListBox::ChangeBounds(const Rect& rect) {
    View::ChangeBounds(rect);
    visibleRows = static_cast<int16_t>(RowsThatFit());
}

void ListBox::SetState(uint8_t bits, bool enable) {
    const uint8_t before = state;
    View::SetState(bits, enable);
    if (((before ^ state) & sfFocused) != 0) Redraw(ldSelected);
}

void ListBox::Redraw(uint8_t mode) {
    // Draw takes no arguments, so the mode travels in this field. Setting it back to ldFull makes
    // a redraw that comes from elsewhere paint the whole list.
    drawMode = mode;
    DrawView(this);
    drawMode = ldFull;
}

void ListBox::DrawRow(int i) {
    if (i < top || i > count) return;
    const Rect& b = bounds;
    // With top 5, item 7 starts at y1 + 36: two rows of 16 and an inset of 4. ItemAt reverses this
    // sum, so the two must change together.
    const int y = b.y1 + (i - top) * kListRowHeight + 4;
    if (y > b.y2) return;
    // Just these two rows can need another background: the old selection is wiped with colour 5,
    // the new one gets colour 2 while the list has the focus. Other rows rely on the fill made by
    // a full draw.
    if (i == selected || i == prevSelected) {
        FillColour = (i == selected && (state & sfFocused) != 0) ? 2 : 5;
        Driver.FillRect(I16(b.x1 + 4), I16(y), I16(b.x2 - 4), I16(y + 15));
    }
    // Long names are cut at the row's right edge.
    Rect row;
    Assign(row, b.x1 + 4, y, b.x2 - 4, y + 15);
    if (IntersectInto(ClipRect, row)) {
        const ClipScope clipScope(row);
        DrawColour = i == selected ? 4 : 1;
        Driver.DrawText(I16(b.x1 + 4), I16(y + 1), Entry(i));
    }
}

void ListBox::Draw() {
    const Rect& b = bounds;
    switch (drawMode) {
        case ldSelection:
            DrawRow(prevSelected);
            DrawRow(selected);
            break;
        case ldSelected:
            DrawRow(selected);
            break;
        default:
            FillColour = 5;
            Driver.FillRect(I16(b.x1 + 2), I16(b.y1 + 2), I16(b.x2 - 2), I16(b.y2 - 2));
            if (count > 0) {
                // Tries one row more than fits, for a strip left at the bottom; DrawRow drops rows
                // past count or starting below the lower edge.
                for (int i = top; i <= top + visibleRows; ++i) DrawRow(i);
            } else {
                DrawColour = 1;
                Driver.DrawText(I16(b.x1 + 4), I16(b.y1 + 4), Entry(0));
            }
            break;
    }
    DrawFrame(b.x1, b.y1, b.x2, b.y2);
}

void ListBox::Select(int i) {
    if (count <= 0) return;
    i = std::clamp(i, 1, static_cast<int>(count));
    // Stops repeated redraws and notices while a drag rests on one item.
    if (i == selected && selectedOnce) return;
    selectedOnce = true;
    visibleRows = static_cast<int16_t>(RowsThatFit());
    const int oldTop = top;
    prevSelected = selected;
    selected = static_cast<int16_t>(i);
    // With top 1 and 5 visible rows, selecting item 6 moves top to 2, so it becomes the last full
    // row.
    if (top + visibleRows <= selected) top = static_cast<int16_t>(selected + 1 - visibleRows);
    // Scrolls up to an item above the window. It also corrects the line before when no row fits,
    // where top would come out as selected + 1.
    if (selected <= top) top = selected;
    if (top != oldTop) {
        Redraw(ldFull);
        // Sent before cmListMoved; selected and top already hold their new values in both notices.
        NotifyOwner(this, cmListScrolled);
    } else {
        Redraw(ldSelection);
    }
    NotifyOwner(this, cmListMoved);
}

void ListBox::HandleEvent(Event& event) {
    View::HandleEvent(event);
    if (event.what == evCommand) {
        if (event.command != cmValueChanged) return;
        const auto* control = dynamic_cast<const ValueView*>(event.info);
        // The cast also yields null for a null info, so a notice that does not come from a
        // ValueView is ignored.
        if (control == nullptr) return;
        // The upper limit is at least 1, because clamp needs its limits in order even for an empty
        // list. Only top follows the control; the selection stays and the owner gets no notice.
        const int newTop = std::clamp(control->Value(), 1, std::max<int>(count, 1));
        if (newTop != top) {
            top = static_cast<int16_t>(newTop);
            Redraw(ldFull);
        }
        return;
    }
    if (count <= 0) return;
    if ((event.what & (evMouseDown | evMouseHeld)) != 0) {
        // Dragging above or below the list scrolls it.
        while (MouseState.buttons != 0) {
            MousePoll();
            // ItemAt may give a row outside the list, which Select holds to 1 ... count. At y1 +
            // 40 with top 3 it gives 36 / 16 + 3 = 5.
            Select(ItemAt(MouseState.y));
        }
        event.what = 0;
        // Sent after the button is up, when the item under the pointer is already selected.
        if (MouseState.doubleClick) NotifyOwner(this, cmListChosen);
        return;
    }
    if ((event.what & evKeyDown) == 0) return;
    switch (KeyScan) {
        case scUp:
            event.what = 0;
            Select(selected - 1);
            return;
        case scDown:
            event.what = 0;
            Select(selected + 1);
            return;
        // Page Up and Page Down go to the first and last item, not one page on.
        case scPageUp:
            event.what = 0;
            Select(1);
            return;
        case scPageDown:
            event.what = 0;
            Select(count);
            return;
        default:
            break;
    }
    if (KeyChar == kcEnter) {
        event.what = 0;
        NotifyOwner(this, cmListChosen);
    } else if (KeyChar >= 0x41 && KeyChar <= 0x7A) {
        // The first entry from entry 0 that begins with exactly this character.
        event.what = 0;
        // The search starts over on each press, so the same key again stays on the first match.
        // Case counts.
        for (int i = 0; i <= count; ++i) {
            const std::string& e = Entry(i);
            if (!e.empty() && static_cast<uint8_t>(e[0]) == KeyChar) {
                // Entry 0 is no item, so a match there selects item 1.
                Select(std::max(i, 1));
                break;
            }
        }
    }
}
