// Menu: construction in place, item geometry and hit testing, drawing and the tracking loop.
#include "ui/Menu.h"

#include <algorithm>
#include <vector>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "records/UiFont.h"
#include "ui/EventLoop.h"
#include "ui/Group.h"
#include "ui/Input.h"
#include "ui/PopupMenu.h"

bool ReleasedOnce = false;
bool MenuEscaped = false;

namespace {

// Where the cascade's tracking ended, as the deepest open menu saw it: set once per cascade.
bool CascadeEndSeen = false;
bool EndedAwayFromMenus = false;

std::string_view Shown(std::string_view s, size_t limit) {
    return s.substr(0, limit);
}

int16_t I16(int v) {
    return static_cast<int16_t>(v);
}

}  // namespace

void Menu::Init(int x, int y, MenuItem* items, int count, uint8_t margin, uint8_t menuFlags) {
    // An Init of the parent menu may already have marked this one as its submenu.
    const uint8_t submenuBit = static_cast<uint8_t>(this->menuFlags & mnSubmenu);
    bounds = Rect{};
    growMode = 0x33;
    // A menu is worked with the mouse only; it never takes the keyboard focus.
    options = static_cast<uint16_t>(options & ~ofSelectable);
    queue.Done();
    owner_ = nullptr;  // the target is set each time the menu opens
    root = this;
    current = nullptr;
    previous = nullptr;
    drawMode = mdFull;
    cancelled = false;
    this->items = items;
    this->count = 0;
    this->margin = margin;
    this->menuFlags = static_cast<uint8_t>(menuFlags | submenuBit);
    if (submenuBit == 0) parent = nullptr;
    maxWidth = 0;
    extent = 0;
    for (int i = 0; i < count && i < 255; ++i) AddItem(items[i]);
    const int m = margin;
    if (IsBar()) {
        Assign(bounds, x, y, x + extent + 2 * m, y + 2 * m + 18);
    } else {
        Assign(bounds, x, y, x + maxWidth + 2 * m, y + extent + 2 * m);
    }
}

void Menu::AddItem(MenuItem& item) {
    item.offset = extent;
    item.height = (item.flags & mfSeparator) != 0 ? kSeparatorHeight : kItemHeight;
    const int width =
        TextWidth(Shown(item.rightText, kMaxItemRightText)) + TextWidth(Shown(item.text, kMaxItemText)) + 8;
    item.width = static_cast<uint8_t>(std::min(width, 255));
    if (item.submenu != nullptr) {
        item.submenu->parent = this;
        item.submenu->menuFlags |= mnSubmenu;
    }
    maxWidth = std::max<uint16_t>(maxWidth, item.width);
    extent = static_cast<uint16_t>(extent + (IsBar() ? item.width : item.height));
    ++count;
}

Rect Menu::ItemRect(const MenuItem& item) const {
    const int m = (item.flags & mfHeader) == mfHeader ? 0 : margin;
    Rect r;
    if (IsBar()) {
        Assign(r, bounds.x1 + item.offset + m, bounds.y1 + m, bounds.x1 + item.offset + m + item.width - 1,
               bounds.y2 - m);
    } else {
        Assign(r, bounds.x1 + m, bounds.y1 + item.offset + m, bounds.x2 - m,
               bounds.y1 + item.offset + m + item.height - 1);
    }
    return r;
}

bool Menu::HitsItem(const MenuItem& item, int x, int y) const {
    Rect r = ItemRect(item);
    if (IsBar()) {
        Grow(r, 0, kHitSlack);
    } else {
        Grow(r, kHitSlack, 0);
    }
    return Contains(r, x, y);
}

MenuItem* Menu::ItemAt(int x, int y) const {
    for (int i = 0; i < count; ++i) {
        if (HitsItem(items[i], x, y)) return (items[i].flags & mfNotChoosable) != 0 ? nullptr : &items[i];
    }
    return nullptr;
}

void Menu::DrawItem(const MenuItem& item, int highlight) {
    const Rect r = ItemRect(item);
    if ((item.flags & mfSeparator) != 0) {
        DrawColour = 5;
        DrawGroove(bounds.x1, bounds.x2 - 2, r.y1 + (r.y2 - r.y1) / 2);
        return;
    }
    const bool isCurrent = &item == current;
    // The current item drawn at rest (the final repaint after a choice) loses its highlight.
    const bool lit = isCurrent && highlight != 0;
    const bool boxed = (item.flags & mfBoxed) != 0;
    const std::string_view text = Shown(item.text, kMaxItemText);
    const std::string_view rightText = Shown(item.rightText, kMaxItemRightText);
    int xOff = 4;
    if ((item.flags & mfCentred) != 0) xOff += Width(r) / 2 + 1 - item.width / 2;
    int shift = 0;

    uint8_t ink = 1;
    if ((item.flags & mfHeader) == mfHeader) {
        FillColour = 9;
    } else if (lit && !boxed) {
        FillColour = 2;
        ink = 4;
    } else {
        FillColour = 4;
    }

    if (boxed) {
        if (lit) {
            DrawSunkenFace(r.x1, r.y1, r.x2, r.y2);
            shift = 2;
        } else {
            DrawRaisedFace(r.x1, r.y1, r.x2, r.y2);
        }
    } else if (isCurrent || highlight == 0) {
        Driver.FillRect(r.x1, r.y1, I16(r.x2 - 1), r.y2);
    }

    const int y = r.y1 + shift + HalfHeight(r) - 7;
    const int rightX = r.x2 - xOff - shift - TextWidth(rightText);
    if ((item.flags & mfDisabled) != 0) {
        DrawColour = 5;
        Driver.DrawText(I16(r.x1 + xOff + shift), I16(y + 2), text);
        Driver.DrawText(I16(rightX), I16(y), rightText);
        ink = 3;
    }
    DrawColour = ink;
    Driver.DrawText(I16(r.x1 + xOff + shift - 1), I16(y + 1), text);
    Driver.DrawText(I16(rightX), I16(y), rightText);

    if ((item.flags & mfLight) != 0) {
        const int mid = r.y1 + HalfHeight(r);
        FillColour = item.light != nullptr && *item.light ? 12 : 4;
        DrawInsetFace(r.x2 - 7, mid - 3, r.x2 - 2, mid + 3);
    }
}

void Menu::Draw() {
    switch (drawMode) {
        case mdFull:
            DrawRaisedBox(bounds.x1, bounds.y1, bounds.x2, bounds.y2);
            for (int i = 0; i < count; ++i) DrawItem(items[i], 1);
            break;
        case mdHighlightMoved:
            if (previous != current) {
                if (previous != nullptr) DrawItem(*previous, 0);
                if (current != nullptr) DrawItem(*current, 1);
            }
            break;
        case mdFinalRepaint:
            if (current != nullptr) DrawItem(*current, 0);
            break;
        default:
            break;
    }
}

void Menu::HandleEvent(Event& event) {
    Track(event);
}

bool Menu::EscapeTaken() {
    uint8_t character = 0, scan = 0;
    if (!PeekKey(character, scan) || character != kcEsc) return false;
    ReadKey();
    return true;
}

void Menu::Track(Event& event) {
    View::HandleEvent(event);
    if ((event.what & evMouseDown) == 0) {
        cancelled = true;
        return;
    }
    previous = nullptr;
    cancelled = false;
    chose = false;
    if (root == this) {
        ReleasedOnce = false;
        MenuEscaped = false;
        CascadeEndSeen = false;
        EndedAwayFromMenus = false;
    }
    // The pointer has been over this menu since it opened: a release then is no click in place.
    bool visited = false;

    auto tracking = [] {
        return (MouseState.buttons == mbLeft && !ReleasedOnce) || (ReleasedOnce && MouseState.buttons == 0);
    };
    while (tracking()) {
        MousePoll();
        const int x = MouseState.x;
        const int y = MouseState.y;
        if (root == this && MouseState.buttons == 0 && !MouseState.moved) ReleasedOnce = true;
        if (Contains(bounds, x, y)) visited = true;
        // A click on a bar's title that the pointer has not left: the menu it opened stays open
        // until the next press, as a menu released in place does.
        if (!ReleasedOnce && MouseState.buttons == 0 && !visited && parent != nullptr && parent->IsBar() &&
            parent->current != nullptr && parent->HitsItem(*parent->current, x, y)) {
            ReleasedOnce = true;
        }
        if (MenuEscaped || EscapeTaken()) {
            MenuEscaped = true;
            break;
        }
        previous = current;
        // Back on the parent, but on another of its items: this submenu gives way.
        if (parent != nullptr && Contains(parent->bounds, x, y) &&
            !(parent->current != nullptr && parent->HitsItem(*parent->current, x, y))) {
            cancelled = true;
            return;
        }
        current = ItemAt(x, y);
        if (current == previous) continue;
        drawMode = mdHighlightMoved;
        HidePointer();
        Draw();  // menus are always on top: no clipping is computed
        ShowPointer();
        drawMode = mdFull;
        if (current != nullptr && current->submenu != nullptr) {
            Menu* sub = current->submenu;
            sub->parent = this;
            if (IsBar()) {
                PopupMenu(bounds.x1 + current->offset + margin, bounds.y2 + 1, event, root, Owner(), sub);
            } else {
                PopupMenu(bounds.x2 + 1, bounds.y1 + current->offset + margin, event, root, Owner(), sub);
            }
        }
    }
    if (!CascadeEndSeen) {
        // The deepest menu ends first; it and its parents are the whole open cascade.
        CascadeEndSeen = true;
        EndedAwayFromMenus = true;
        for (const Menu* m = this; m != nullptr; m = m->parent) {
            if (Contains(m->bounds, MouseState.x, MouseState.y)) EndedAwayFromMenus = false;
        }
    }
    MenuItem* chosen = current;
    if (MenuEscaped) {
        cancelled = true;
        chosen = nullptr;
    } else if (EndedAwayFromMenus) {
        // Released away from every menu: what was highlighted on the way is not chosen.
        chosen = nullptr;
    }
    // A menu left open by a click ends at the next press, and the release of that press belongs
    // to the menu too: otherwise it would reach the view under the pointer, which would take the
    // keyboard focus from the box the chosen item has just opened.
    if (root == this && ReleasedOnce) {
        while (MouseState.buttons != 0) MousePoll();
    }
    event.what = 0;
    drawMode = mdFinalRepaint;
    DrawView(presenter_ != nullptr ? presenter_ : this);
    drawMode = mdFull;
    current = chosen;
}

void Menu::DeliverQueue(View* sender) {
    // Take the commands out first: a handler may open another menu.
    std::vector<uint16_t> commands;
    for (const ItemNode* n = queue.head(); n != nullptr; n = n->next.get()) {
        commands.push_back(static_cast<const WordNode*>(n)->value);
    }
    queue.Done();
    for (uint16_t command : commands) NotifyOwner(sender, command);
}
