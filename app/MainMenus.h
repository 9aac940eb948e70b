// The main window's menus: the menu bar and its pull-downs with their submenus, and the pop-up
// menus of the view windows. They are static objects of the application with static item
// arrays; InitMainMenus constructs them in place before the main window is built (and again for
// every main window a test builds).
//
// Texts are exact, trailing blanks included: the blanks set the widths of the menus in the
// proportional interface font. Characters 252, 253 draw the Ctrl key cap, 254, 255 the Alt key
// cap (VORLIN_CTRL_CAP, VORLIN_ALT_CAP: macros, so that they join string literals).
#pragma once

#include "ui/Menu.h"

// The key-cap glyph pairs of the shortcut labels.
#define VORLIN_CTRL_CAP "\xFC\xFD"
#define VORLIN_ALT_CAP "\xFE\xFF"

extern Menu MainMenuBar;  // horizontal, margin 2: system, File, Draw, Select, Text, Window
extern Menu SystemMenu;
extern Menu FileMenu;
extern Menu FormatMenu;  // the sub-menu of Load, Save as and Append
extern Menu DrawMenu;
extern Menu SelectMenu;
extern Menu FlipMenu;
extern Menu PolygonMenu;
extern Menu AttributeMenu;
extern Menu TextMenu;
extern Menu WindowMenu;
extern Menu View2dMenu;   // pop-up of the Front, Side and Plan windows
extern Menu View3dMenu;   // pop-up of the Perspective window
extern Menu DisplayMenu;  // the 3D menu's "Render depth" sub-menu

// Margins of the pull-downs and of the bar.
inline constexpr uint8_t kPullDownMargin = 3;
inline constexpr uint8_t kMenuBarMargin = 2;

// Constructs every menu in place at (0, 0) (pop-ups are placed when they open). The builds
// differ here: vorlin-lite has no "Object information" item and no JAVA and OPENGL formats.
void InitMainMenus();
