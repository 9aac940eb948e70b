/*
 * Runs one pop-up from placement to choice; the calling menu shares its root's queue, so nested
 * calls collect their commands there until the outermost one delivers them.
 */
#include "ui/PopupMenu.h"

#include "gfx/DriverTable.h"
#include "ui/EventLoop.h"
#include "ui/Input.h"

void PopupMenu(int x, int y, Event& event, Menu* root, Group* target, Menu* menu) {
    menu->root = root;
    menu->SetTarget(target);

    // Keep the whole menu on the screen.
    const int width = Width(menu->bounds);
    const int height = Height(menu->bounds);
    if (x + width > ScreenRect.x2) x = ScreenRect.x2 - width;
    // Moves the menu up by what hangs over: y = 450, height 100 and a screen bottom of 479 give y
    // = 379.
    if (y + height > ScreenRect.y2) y -= y + height - ScreenRect.y2;
    MoveTo(menu->bounds, x, y);

    HidePointer();
    menu->Draw();
    ShowPointer();

    menu->HandleEvent(event);

    // The tree repaints what the pop-up covered.
    ClipRect = menu->bounds;
    DrawView(RootView);
    ClipRect = ScreenRect;

    menu->chose = !menu->cancelled && menu->current != nullptr;
    if (menu->chose) root->queue.Append(NewWordNode(menu->current->command));
    if (!menu->IsSubmenu()) root->DeliverQueue(menu);
    // Cleared last, since the choice above is read from it, and the static menu then opens without
    // an old highlight.
    menu->current = nullptr;
}
