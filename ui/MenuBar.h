// MenuBar: the view that puts a static menu bar into the tree. The tree owns the MenuBar; the
// menu and its items stay the application's.
#pragma once

#include "ui/Menu.h"

// The view that puts a static menu bar into the tree. The tree owns the MenuBar; the menu
// stays the application's.
class MenuBar : public View {
  public:
    explicit MenuBar(Menu& menu);
    ~MenuBar() override;

    void ChangeBounds(const Rect& rect) override;
    void Draw() override;
    // Tracks the bar; unless cancelled delivers the queued commands and then the bar item's
    // command to the bar's owner.
    void HandleEvent(Event& event) override;

    Menu& menu;
};
