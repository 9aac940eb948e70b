#include "ui/MenuBar.h"

#include "ui/EventLoop.h"
#include "ui/Input.h"

MenuBar::MenuBar(Menu& menu) : View(menu.bounds), menu(menu) {
    growMode = menu.growMode;
    options = menu.options;
    menu.presenter_ = this;
}

MenuBar::~MenuBar() {
    if (menu.presenter_ == this) menu.presenter_ = nullptr;
}

void MenuBar::ChangeBounds(const Rect& rect) {
    View::ChangeBounds(rect);
    menu.bounds = rect;
}

void MenuBar::Draw() {
    menu.Draw();
}

void MenuBar::HandleEvent(Event& event) {
    // The bar's submenus and its queue deliver to the group that holds the bar.
    menu.SetTarget(Owner());
    menu.Track(event);
    if (!menu.cancelled) {
        menu.DeliverQueue(this);
        if (menu.current != nullptr) {
            MenuItem* chosen = menu.current;
            NotifyOwner(this, chosen->command);
            // The chosen item goes back to its resting look.
            menu.current = chosen;
            menu.drawMode = mdFinalRepaint;
            DrawView(this);
            menu.drawMode = mdFull;
        }
    }
    menu.current = nullptr;
}
