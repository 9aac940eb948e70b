// MainWindow: construction of the whole window and the decoration of its left column.
#include "app/MainWindow.h"

#include <memory>

#include "app/AppState.h"
#include "app/MainMenus.h"
#include "app/MainWindowParts.h"
#include "app/ToolPanels.h"
#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "ui/Button.h"
#include "ui/IconPalette.h"
#include "ui/Input.h"
#include "ui/MenuBar.h"
#include "ui/MessageBox.h"
#include "ui/PatternBox.h"
#include "ui/ValueWatch.h"
#include "ui/Window.h"
#include "views/EditView.h"
#include "views/PerspectiveView.h"

namespace {

// The keyboard-state box and the colours of the view area's background.
constexpr Rect kKeyboardWatchBounds{80, 60, 200, 160};
constexpr uint8_t kBackgroundForeground = 8;
constexpr uint8_t kBackgroundBackground = 15;

// Indexed by ViewWindowIndex, like the contents and placements in BuildViewArea, so all three
// orders must agree.
constexpr const char* kViewWindowTitles[kViewWindowCount] = {"Front", "Side", "Plan", "Perspective"};

}  // namespace

// The order of the steps matters. The edit views must exist before BuildToolPanels receives
// *currentEditView, the menu bar before its bounds are measured for the panels' top row, and the
// perspective view before BuildLeftColumn passes it to the rotation panel.
MainWindow::MainWindow(const Rect& bounds, Model& model) : Group(bounds) {
    options |= ofTiled | ofAllKeys;
    toolStates = InitialToolStates();
    modeStates = InitialModeStates();
    InitMainMenus();
    // The corners are inclusive, so the span is one less than the pixel count: (0, 0)-(799, 599)
    // gives 800 and 600.
    const MainLayout layout = ComputeMainLayout(Width(bounds) + 1, Height(bounds) + 1);
    BuildViewArea(layout, model);
    menuBar = Insert(*this, std::make_unique<MenuBar>(MainMenuBar));
    // The tools' option panels are inserted from panel 11 down to panel 0 as they are built, so
    // that Select's starts in front.
    optionStrip = Insert(*this, std::make_unique<Group>(layout.optionStrip));
    optionStrip->options |= ofAllKeys;
    BuildToolPanels(*optionStrip, MenuBarShare(menuBar->bounds), *currentEditView, toolPanels);
    BuildLeftColumn(layout);
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildViewArea(const MainLayout& layout, Model& model) {
    // Planes: 0 Side, 1 Plan, 2 Front.
    std::unique_ptr<EditView> views[3];
    // The plain pointers are stored now because the local unique_ptrs are emptied when the views
    // move into their windows.
    for (uint8_t plane = 0; plane < 3; ++plane) {
        views[plane] = std::make_unique<EditView>(plane, model);
        editViews[plane] = views[plane].get();
    }
    currentEditView = editViews[0];
    auto perspective = std::make_unique<PerspectiveView>(model);
    perspectiveView = perspective.get();

    viewArea = Insert(*this, std::make_unique<ViewAreaGroup>(layout.viewArea));
    const Rect& a = layout.viewArea;
    // The pattern goes in first, so that it lies behind the keyboard box and the view windows.
    Insert(*viewArea, std::make_unique<PatternBox>(a.x1, a.y1, a.x2, a.y2, kBackgroundForeground,
                                                   kBackgroundBackground, kCheckerPattern));
    keyboardWatch = Insert(*viewArea, std::make_unique<ValueWatch>(kKeyboardWatchBounds, &KeyboardFlags));

    // Maps planes to windows: Front takes plane 2, Side plane 0 and Plan plane 1. editViews keeps
    // the plane order, so editViews[0] is shown in viewWindows[1].
    std::unique_ptr<Scroller> contents[kViewWindowCount] = {std::move(views[2]), std::move(views[0]),
                                                            std::move(views[1]), std::move(perspective)};
    for (int i = 0; i < kViewWindowCount; ++i) {
        const ViewWindowPlacement& p = layout.windows[i];
        Menu* menu = i == vwPerspective ? &View3dMenu : &View2dMenu;
        viewWindows[i] =
            Insert(*viewArea, std::make_unique<Window>(p.x, p.y, p.width, p.height, kViewWindowTitles[i],
                                                       std::move(contents[i]), menu));
    }
}

void MainWindow::BuildLeftColumn(const MainLayout& layout) {
    const Rect& poly = layout.polyButton;
    Insert(*this, std::make_unique<TextButton>(poly.x1, poly.y1, Width(poly), Height(poly), 4, 1, bkRelease,
                                               0, cmSurfaceAttributes, "Poly>"));
    // The row count is an integer division, 12 / 3 = 4, so the number of tools must stay a
    // multiple of the columns.
    toolIcons =
        Insert(*this, std::make_unique<IconPalette>(
                          layout.toolIconsX, layout.toolIconsY, kIconColumns, kToolCount / kIconColumns,
                          kIconCell, kIconCell, kToolIcons.data(), toolStates.data(), kToolCommands.data()));
    // The box copies the cursor position into its own value, so later movements show only once
    // that value is set again.
    coordinatesBox =
        Insert(*this, std::make_unique<CoordinatesBox>(layout.coordinatesBox, AppState.CursorPosition));
    modeIcons =
        Insert(*this, std::make_unique<IconPalette>(
                          layout.modeIconsX, layout.modeIconsY, kIconColumns, kModeIconCount / kIconColumns,
                          kIconCell, kIconCell, kModeIcons.data(), modeStates.data(), kModeCommands.data()));
    rotationPanel = Insert(*this, std::make_unique<RotationPanel>(layout.rotationPanel,
                                                                  &AppState.RotationStep, perspectiveView));
}

// The offsets repeat the layout's numbers and must change with them: the raised box ends at 47 and
// the tool icons start at 48, the first sunken box ends at 139 and the mode icons start at 140.
// "Coords" is placed 18 pixels above the coordinates box.
void MainWindow::Draw() {
    const int x = bounds.x1, y = bounds.y1;
    const int bottom = bounds.y2;
    auto X = [x](int dx) { return static_cast<int16_t>(x + dx); };
    auto Y = [y](int dy) { return static_cast<int16_t>(y + dy); };
    DrawRaisedBox(X(0), Y(23), X(59), Y(47));
    DrawEmbossedText(X(5), Y(30), "Shapes");
    DrawSunkenBox(X(0), Y(127), X(59), Y(139));
    DrawSunkenBox(X(0), Y(179), X(59), static_cast<int16_t>(bottom));
    DrawColour = 1;
    Driver.DrawVLine(X(59), Y(20), static_cast<int16_t>(bottom));
    DrawEmbossedText(X(5), static_cast<int16_t>(bottom - 63), "Coords");
    // Comes last, so that the children are painted over the decoration.
    Group::Draw();
}

// command must be a tool command, because the difference serves as an index: 6145 gives tool 5. A
// tool without a panel still becomes the current one and has its icon pressed.
void MainWindow::ChooseTool(uint16_t command) {
    const int tool = command - kToolSelect;
    AppState.CurrentTool = command;
    if (toolPanels[tool] != nullptr) {
        // A panel that goes behind the new one takes no more keys: the focus leaves it (the 3d
        // Text panel's input line would go on taking letters that the Text tool never sees).
        for (View* v = FocusedView; v != nullptr; v = v->Owner()) {
            // Going up from the focused view, the direct child of optionStrip is the panel that
            // holds the focus. If the focus is outside the strip or already in the new tool's
            // panel, it stays where it is.
            if (v->Owner() == optionStrip && v != toolPanels[tool]) {
                SelectView(this);
                break;
            }
        }
        BringToFront(toolPanels[tool]);
    }
    // The tool has already been chosen at this point and remains so; the notice does not undo the
    // choice.
    if (command == ToolCommand(11) && !AppState.StrokeFontLoaded) {
        ShowMessage(0, cmLoadFont, kFontNeededNotice, kIdFontNeeded, *viewArea);
    }
    // sfSilent keeps PressCell from reporting a tool that is already chosen. It is lifted
    // afterwards, so that later presses are reported again.
    toolIcons->SetState(sfSilent, true);
    toolIcons->PressCell(tool);
    toolIcons->SetState(sfSilent, false);
}

void MainWindow::PressModeIcon(int cell, Notify notify) {
    if (notify == Notify::no) modeIcons->SetState(sfSilent, true);
    modeIcons->PressCell(cell);
    if (notify == Notify::no) modeIcons->SetState(sfSilent, false);
}
