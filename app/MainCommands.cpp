// MainWindow's commands and keys: the interface commands it carries out itself and the three key
// tables that turn key presses into commands.
#include <memory>

#include "app/AppState.h"
#include "app/CommandExecutor.h"
#include "app/MainWindow.h"
#include "app/MainWindowParts.h"
#include "gfx/DriverTable.h"
#include "palette/Palette.h"
#include "ui/EventLoop.h"
#include "ui/IconPalette.h"
#include "ui/Input.h"
#include "ui/MessageBox.h"
#include "ui/NoticeWindow.h"
#include "ui/TextViewer.h"
#include "views/CommandSink.h"
#include "views/EditView.h"
#include "views/ViewSet.h"

namespace {

// Bit of the BIOS keyboard-flags byte for a held Ctrl key.
constexpr uint8_t kfCtrl = 0x04;

// The undo history's keys: Alt+Backspace (character 0 with the Backspace scan code, so plain
// Backspace, character 8, keeps deleting polygons) steps back, with Shift forward.
constexpr uint8_t kfAlt = 0x08;
constexpr uint8_t kBackspaceScan = 0x0E;

struct KeyCommand {
    uint8_t key;
    uint16_t command;
};

// Table 1, by character.
constexpr KeyCommand kCharacterKeys[] = {
    {'+', cmZoomIn},
    {'-', cmZoomOut},
    {8, cmDeletePolygons},
    {127, cmDeleteJoins},
};
// The character that asks for the version notice (Alt with 242 on the keypad).
constexpr uint8_t kVersionKey = 242;

// Table 2, by character while Ctrl is held.
constexpr KeyCommand kCtrlKeys[] = {
    {19, ToolCommand(0)}, {17, ToolCommand(1)}, {3, ToolCommand(2)},   {4, ToolCommand(3)},
    {12, ToolCommand(4)}, {15, ToolCommand(5)}, {9, ToolCommand(6)},   {18, ToolCommand(7)},
    {16, ToolCommand(8)}, {7, ToolCommand(10)}, {20, ToolCommand(11)}, {21, cmUndo},
    {24, cmFlipX},        {25, cmFlipY},        {26, cmFlipZ},
};

// Table 3, by scan code whatever the shift state, so the letter keys match with or without Alt.
constexpr KeyCommand kScanKeys[] = {
    {0x24, cmSelectAll},      {0x14, cmTriangulate},    {0x10, cmQuadDivide},
    {0x2E, cmCopy},           {0x26, cmClearSelection}, {0x31, cmShowAllNodesMenu},
    {0x1E, cmApplyAttribute}, {0x15, cmAddPolygon},     {0x1F, cmSingleSided},
    {0x21, cmFlipNormals},    {0x2F, cmSmooth},         {0x18, cmFlat},
    {0x30, cmDoubleSided},    {0x3B, cmHelp},           {0x6B, cmExit},
    {0x6A, cmSaveAs},         {0x68, cmClearObject},    {0x69, cmLoad},
    {0x6C, cmSave},           {0x6D, cmAppend},         {0x53, cmDeleteSelection},
    {0x32, cmMerge},
};
// Keys of table 3 that press a mode icon (which then sends its command).
struct KeyIcon {
    uint8_t scan;
    int cell;
};
constexpr KeyIcon kScanIcons[] = {{0x22, kModeGrid}, {0x82, kModeZoomIn}, {0x83, kModeZoomOut}};

// The zoom factor of one zoom step.
constexpr double kZoomStep = 1.05;

// Shown by About when "info.txt" was not there.
constexpr char kNoText[] = "";

}  // namespace

void MainWindow::HandleEvent(Event& event) {
    Group::HandleEvent(event);
    if (event.what == evCommand) {
        if (HandleCommand(event)) event.what = 0;
    } else if (event.what == evKeyDown) {
        if (HandleKey()) event.what = 0;
    }
}

bool MainWindow::HandleKey() {
    bool matched = false;
    auto send = [this, &matched](uint16_t command) {
        matched = true;
        SendCommand(command, this, this, this);
    };
    if (KeyChar == kVersionKey) {
        matched = true;
        ShowMessage(0, 0, kVersionNotice, kIdVersionNotice, *viewArea);
    }
    for (const KeyCommand& k : kCharacterKeys) {
        if (KeyChar == k.key) send(k.command);
    }
    if ((KeyboardFlags() & kfCtrl) != 0) {
        for (const KeyCommand& k : kCtrlKeys) {
            if (KeyChar == k.key) send(k.command);
        }
    }
    for (const KeyCommand& k : kScanKeys) {
        if (KeyScan == k.key) send(k.command);
    }
    if (KeyChar == 0 && KeyScan == kBackspaceScan && (KeyboardFlags() & kfAlt) != 0) {
        send((KeyboardFlags() & kfShift) != 0 ? cmHistoryForward : cmHistoryBack);
    }
    for (const KeyIcon& k : kScanIcons) {
        if (KeyScan == k.scan) {
            matched = true;
            PressModeIcon(k.cell, Notify::yes);
        }
    }
    return matched;
}

bool MainWindow::HandleCommand(Event& event) {
    const uint16_t command = event.command;
    if (command >= kToolSelect && command <= kToolText) {
        ChooseTool(command);
        return true;
    }
    if (command >= kFormatNative && command <= kFormatStl) {
        AppState.CurrentFormat = command;
        return true;
    }
    if (command == kFormatGltf) {
        AppState.CurrentFormat = command;
        return true;
    }
    if (command >= cmFirstModelCommand && command <= cmLastModelCommand) {
        // Commands from the menus and keys act in the Side view's context.
        if (command == cmCopy) {
            ::ExecuteCommand(cmCopy, CopyOffset, AppState.CopiesCount, *currentEditView);
        } else {
            ::ExecuteCommand(command, 0, *currentEditView);
        }
        return true;
    }
    if (HandleFileCommand(event)) return true;
    if (HandlePanelCommand(event)) return true;
    switch (command) {
        case cmExit:
            ShowMessage(cmCancel, cmQuit, kExitQuestion, kIdExitQuestion, *viewArea);
            return true;
        case cmQuit:
            AppState.QuitRequested = true;
            return true;
        case cmNew:
            if (AppState.Model != nullptr && AppState.Model->VertexCount > 0) {
                ShowMessage(cmCancel, cmClearObject, kNewQuestion, kIdNewQuestion, *viewArea);
            }
            return true;
        case cmDeleteSelection:
            ShowMessage(cmCancel, cmDeleteConfirmed, kDeleteQuestion, kIdDeleteQuestion, *viewArea);
            return true;
        case cmAbout:
            ShowTextWindow(300, 300, AppState.AboutText != nullptr ? AppState.AboutText.get() : kNoText,
                           kIdAboutWindow);
            return true;
        case cmHelp: {
            std::unique_ptr<char[]> text = LoadTextFile(AppState.ProgramDir + "help.txt");
            AppState.HelpText = text.get();
            auto window = std::make_unique<NoticeWindow>(0, 0, 400, 270, std::move(text));
            InsertChild(*viewArea, std::move(window), plCentre, kIdHelpWindow);
            return true;
        }
        case cmShowAllNodesMenu:
            PressModeIcon(kModeNodes, Notify::no);
            ToggleShowAllNodes();
            return true;
        case cmShowAllNodes:
            ToggleShowAllNodes();
            return true;
        case cmStickyMouse:
            AppState.StickyMouse = !AppState.StickyMouse;
            return true;
        case cmGridMenu:
            PressModeIcon(kModeGrid, Notify::no);
            ToggleGrid();
            return true;
        case cmGridToggle:
            ToggleGrid();
            return true;
        case cmRefreshDisplay:
            FillColour = 0;
            Driver.ClearScreen();
            DrawView(this);
            return true;
        case cmZoomIn:
            SetViewScale(Real(ViewScale) * kZoomStep);
            return true;
        case cmZoomOut:
            SetViewScale(Real(ViewScale) / kZoomStep);
            return true;
        case cmDefaultPalette:
            // Entry 15 keeps the colour the user gave it.
            SetPaletteRange(kDefaultPalette, 0, kInterfaceColours - 1);
            return true;
        case cmCoordinatesUpdate:
            UpdateCoordinates(event.info);
            return true;
        default:
            return false;
    }
}

void MainWindow::ToggleShowAllNodes() {
    AppState.ShowAllNodes = !AppState.ShowAllNodes;
    // Showing more nodes only adds markers; hiding them needs the whole picture again.
    AppState.DrawPasses = AppState.ShowAllNodes ? dpNodes : dpAll;
    RedrawFlatViews();
    AppState.DrawPasses = dpAll;
}

void MainWindow::ToggleGrid() {
    AppState.GridOn = !AppState.GridOn;
    RedrawFlatViews();
}

void MainWindow::UpdateCoordinates(View* sender) {
    const EditView* view = nullptr;
    for (EditView* v : editViews) {
        if (v == sender) view = v;
    }
    if (view == nullptr) return;
    const ViewPoint p = ScreenToView(MouseState.x, MouseState.y, *view);
    coordinatesBox->value = ViewPointToModel(*view, p.h, p.v, AppState.CursorPosition);
    // The update comes from inside a gesture, which has narrowed ClipRect to its view and goes on
    // drawing its rubber band in its own colours afterwards: the box is drawn outside that clip
    // and the gesture gets its drawing state back.
    const ClipScope clipScope(ScreenRect);
    const uint8_t drawColour = DrawColour, fillColour = FillColour;
    DrawView(coordinatesBox);
    DrawColour = drawColour;
    FillColour = fillColour;
}

void MainWindow::ShowTextWindow(int width, int height, const char* text, int16_t id) {
    InsertChild(*viewArea, std::make_unique<NoticeWindow>(0, 0, width, height, text), plCentre, id);
}
