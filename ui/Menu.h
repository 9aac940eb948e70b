// Menu: a row (menu bar) or column (pop-up) of items built from a static array of MenuItem
// records. Menus are static objects of the application: a pop-up is never inserted into the
// tree; it paints itself over the screen, tracks the mouse in a loop of its own, has the tree
// repaint what it covered and delivers the chosen command. A menu bar appears in the tree
// through a MenuBar view (MenuBar.h) that the tree owns and that presents the static menu.
//
// The commands chosen anywhere in a cascade collect in the root menu's queue and are delivered
// when the outermost menu closes: first the deepest entry's, then those of the items that
// opened the submenus (0 for items that only open one; the application ignores 0).
//
// Module-wide state: ReleasedOnce and MenuEscaped (written and read by Track).
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/ItemList.h"
#include "ui/View.h"

class Menu;

// MenuItem::flags.
inline constexpr uint16_t mfBoxed = 0x01;      // a raised button box, sunken while highlighted
inline constexpr uint16_t mfCentred = 0x02;    // text centred in the item
inline constexpr uint16_t mfDisabled = 0x04;   // embossed in grey; cannot be highlighted or chosen
inline constexpr uint16_t mfInert = 0x08;      // cannot be highlighted or chosen
inline constexpr uint16_t mfSeparator = 0x10;  // a horizontal rule, 8 pixels high
inline constexpr uint16_t mfLight = 0x20;      // an indicator light bound to a boolean
inline constexpr uint16_t mfHeader = mfBoxed | mfCentred | mfInert;  // edge to edge in colour 9
inline constexpr uint16_t mfNotChoosable = mfDisabled | mfInert | mfSeparator;

// Menu::menuFlags.
inline constexpr uint8_t mnBar = 0x01;      // horizontal menu bar (else a vertical pop-up)
inline constexpr uint8_t mnSubmenu = 0x04;  // opened from another menu's item

// Menu::drawMode.
inline constexpr uint8_t mdFull = 1;
inline constexpr uint8_t mdHighlightMoved = 2;
inline constexpr uint8_t mdFinalRepaint = 3;

inline constexpr size_t kMaxItemText = 20;
inline constexpr size_t kMaxItemRightText = 10;
inline constexpr int kItemHeight = 21;
inline constexpr int kSeparatorHeight = 8;
// How far the pointer may stray across the menu's direction and still hit an item.
inline constexpr int kHitSlack = 4;

struct MenuItem {
    // The application's item arrays are written as brace lists: {text, flags, command,
    // submenu, rightText, light}, trailing ones left out.
    constexpr MenuItem(std::string_view text = {}, uint16_t flags = 0, uint16_t command = 0,
                       Menu* submenu = nullptr, std::string_view rightText = {}, const bool* light = nullptr)
        : text(text), flags(flags), command(command), submenu(submenu), rightText(rightText), light(light) {}

    std::string_view text;  // at most 20 characters are shown
    uint16_t flags = 0;
    uint16_t command = 0;  // 0 for items that only open a submenu
    Menu* submenu = nullptr;
    std::string_view rightText;   // shortcut hint, right-aligned; at most 10 characters
    const bool* light = nullptr;  // shown by the indicator light (mfLight)
    // Computed by AddItem.
    uint16_t offset = 0;  // position along the menu, in pixels from the first item
    uint8_t width = 0;
    uint8_t height = 0;
};

// The root menu was clicked and released without moving: the cascade stays open without a
// button held until the next press.
extern bool ReleasedOnce;
// Esc was pressed while a cascade was open: every menu of it closes without a choice.
extern bool MenuEscaped;

class Menu : public View {
  public:
    Menu() = default;
    // Constructs the menu in place (the application's menus are statics): no bounds, an empty
    // queue, its own root, every item added, sized at (x, y). A submenu keeps the parent and
    // the mnSubmenu bit an earlier Init of its parent gave it.
    void Init(int x, int y, MenuItem* items, int count, uint8_t margin, uint8_t menuFlags);
    // Computes the item's offset, width and height and adds it along the menu.
    void AddItem(MenuItem& item);

    Rect ItemRect(const MenuItem& item) const;
    // True when (x, y) is on the item, allowing kHitSlack pixels across the menu's direction.
    bool HitsItem(const MenuItem& item, int x, int y) const;
    // The item under (x, y), or null; a disabled, inert or separator item counts as none.
    MenuItem* ItemAt(int x, int y) const;

    // By drawMode: the whole menu; the highlight moved from previous to current; current in
    // its resting look.
    void Draw() override;
    // Track (a bar in the tree is handled by its MenuBar, which tracks and then delivers).
    void HandleEvent(Event& event) override;
    // The tracking loop: runs while the left button is held (or, after a click in place, until
    // the next press), opening submenus as the pointer moves over their items.
    void Track(Event& event);

    bool IsBar() const { return (menuFlags & mnBar) != 0; }
    bool IsSubmenu() const { return (menuFlags & mnSubmenu) != 0; }
    // Delivers the root queue in order to the owner with NotifyOwner and empties it.
    void DeliverQueue(View* sender);

    uint8_t count = 0;
    uint8_t menuFlags = 0;
    uint8_t drawMode = mdFull;
    uint8_t margin = 0;
    uint16_t maxWidth = 0;
    uint16_t extent = 0;
    ItemList queue;
    bool cancelled = false;
    // The last tracking ended on one of this menu's entries (set by PopupMenu): the item that
    // opened this menu takes part in the choice.
    bool chose = false;
    Menu* parent = nullptr;
    Menu* root = this;
    MenuItem* items = nullptr;
    MenuItem* previous = nullptr;
    MenuItem* current = nullptr;

  private:
    friend class MenuBar;
    friend void PopupMenu(int x, int y, Event& event, Menu* root, Group* target, Menu* menu);

    void DrawItem(const MenuItem& item, int highlight);
    // True, with the key taken, when Esc is waiting.
    static bool EscapeTaken();
    // The view that receives the menu's commands (it does not hold the menu).
    void SetTarget(Group* target) { owner_ = target; }
    // The view that shows this menu in the tree (its MenuBar), or null for a pop-up.
    View* presenter_ = nullptr;
};
