// PopupMenu: shows a static menu as a pop-up over the screen and runs it to its end.
#pragma once

#include "ui/Menu.h"

// Shows menu as a pop-up at (x, y), kept on the screen, tracks it, has the tree repaint what it
// covered and queues the choice in root's queue; a menu that is not a submenu then delivers the
// queue to target.
void PopupMenu(int x, int y, Event& event, Menu* root, Group* target, Menu* menu);
