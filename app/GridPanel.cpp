// The Grid tool's panel (columns, rows, checkered, kind, heightmap picture) and the Text tool's
// panel (the text box).
#include <memory>

#include "app/AppState.h"
#include "app/ToolPanels.h"
#include "ui/Button.h"
#include "ui/FileDialog.h"
#include "ui/Input.h"
#include "ui/InputLine.h"
#include "ui/Menu.h"
#include "ui/MenuBar.h"
#include "ui/Spinner.h"

namespace {

constexpr uint8_t kMenuMargin = 2;
constexpr uint8_t kPullDownMargin = 3;

// The kind menu. The menus are the panel's module's statics, like the main window's, because a
// MenuBar refers to its menu until the bar is destroyed; the panel's constructor builds them.
Menu GridKindBar, GridKindMenu;
MenuItem gridKindItems[3];
MenuItem gridBarItems[1];

void InitGridMenus(int x, int y) {
    gridKindItems[0] = MenuItem("Flat", 0, cmGridFlat);
    gridKindItems[1] = MenuItem("Sine Wave", 0, cmGridSineWave);
    gridKindItems[2] = MenuItem("Heightmap", 0, cmGridHeightmap);
    gridBarItems[0] = MenuItem("Flat     ", mfBoxed, 0, &GridKindMenu);
    GridKindMenu.Init(0, 0, gridKindItems, 3, kPullDownMargin, 0);
    GridKindBar.Init(x, y, gridBarItems, 1, kMenuMargin, mnBar);
}

}  // namespace

// ---- Grid -----------------------------------------------------------------------------------------

GridPanel::GridPanel(const Rect& bounds, int menuBarShare) : ToolPanel(bounds, "Grid", menuBarShare) {
    columnsSpinner =
        Insert(*this, std::make_unique<Spinner>(X(183), Y(2), 55, 16, 8, 3, 30,
                                                reinterpret_cast<int16_t*>(&AppState.GridColumns)));
    rowsSpinner = Insert(*this, std::make_unique<Spinner>(X(240), Y(2), 55, 16, 8, 3, 30,
                                                          reinterpret_cast<int16_t*>(&AppState.GridRows)));
    Insert(*this,
           std::make_unique<TextButton>(X(320), Y(2), 85, 18, 9, 1, bkLatch, 1, cmCheckered, "Checkered"));
    Insert(*this, std::make_unique<TextButton>(X(320), Y(22), 85, 18, 9, 1, bkRelease, 1, cmLoadHeightmap,
                                               "Load Map"));
    InitGridMenus(X(420), Y(2));
    Insert(*this, std::make_unique<MenuBar>(GridKindBar));
    AddLabel(209, 21, "X");
    AddLabel(266, 21, "Y");
}

void GridPanel::HandleEvent(Event& event) {
    ToolPanel::HandleEvent(event);
    if (event.what != evCommand || !InFront()) return;
    switch (event.command) {
        case cmCheckered:
            AppState.Checkered = !AppState.Checkered;
            break;
        case cmGridFlat:
            AppState.GridKind = 1;
            break;
        case cmGridSineWave:
            AppState.GridKind = 2;
            break;
        case cmGridHeightmap:
            AppState.GridKind = 3;
            break;
        case cmLoadHeightmap:
            OpenHeightmapDialog();
            break;
        default:
            return;
    }
    event.what = 0;
}

void GridPanel::OpenHeightmapDialog() {
    Group* area = AppState.ViewArea;
    if (area == nullptr) return;
    // The dialog's OK goes to the main window, which owns the view area and loads the picture.
    View* target = area->Owner() != nullptr ? static_cast<View*>(area->Owner()) : area;
    auto dialog = std::make_unique<FileDialog>(0, 0, cmCancel, cmHeightmapChosen, "Load Heightmap",
                                               AppState.FontDir, "*.pcx", target);
    InsertChild(*area, std::move(dialog), plCentre, kIdHeightmapDialog);
}

// ---- 3d Text --------------------------------------------------------------------------------------

TextPanel::TextPanel(const Rect& bounds, int menuBarShare) : ToolPanel(bounds, "3d Text", menuBarShare) {
    textBox = Insert(*this, std::make_unique<InputLine>(X(185), Y(5), AppState.Text3D, 28));
}

void TextPanel::HandleEvent(Event& event) {
    ToolPanel::HandleEvent(event);
    if (!InFront()) return;
    // The T key only moves the focus here (a focused box has taken it as a letter already): the
    // main window's key table acts on it as well.
    if (event.what == evKeyDown && KeyScan == kTextBoxScan) SelectView(textBox);
    if (event.what != evCommand) return;
    if (event.command == cmInputKey && event.info == textBox) {
        AppState.Text3D = textBox->Text();
        event.what = 0;
    }
}
