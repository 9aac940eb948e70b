// The main window in-process on a headless 640 x 480 screen: what it is built from, where its
// parts are, and how its commands, keys, icons and boxes work together.
#include <memory>
#include <string>
#include <vector>

#include "app/MainMenus.h"
#include "app/MainWindowParts.h"
#include "gfx/Primitives.h"
#include "tests/app/MainWindowFixture.h"
#include "ui/Button.h"
#include "ui/IconPalette.h"
#include "ui/MenuBar.h"
#include "ui/MessageBox.h"
#include "ui/NoticeWindow.h"
#include "ui/PatternBox.h"
#include "ui/TextViewer.h"
#include "ui/ValueWatch.h"
#include "ui/Window.h"
#include "views/CommandSink.h"
#include "views/EditView.h"
#include "views/PerspectiveView.h"
#include "views/ViewSet.h"

// Drives a complete main window: Send hands it a command, Play plays key and mouse lines, and a
// few tests send a command to or from a single view. The effect is then read from the window's
// command log, from AppState and from the boxes that appear as children of the view area. The log
// takes a command before the window handles it and grows over a whole test, so it is cleared where
// only the next step counts. Child lists run from front to back, so a box just opened is the view
// area's first child.
TEST_F(MainWindowTest, HoldsItsPartsFrontToBackInTheOrderTheyWereBuilt) {
    std::vector<View*> children;
    for (View* v = window->First(); v != nullptr; v = v->Next()) children.push_back(v);
    ASSERT_EQ(children.size(), 8u);
    EXPECT_EQ(children[0], window->rotationPanel);
    EXPECT_EQ(children[1], window->modeIcons);
    EXPECT_EQ(children[2], static_cast<View*>(window->coordinatesBox));
    EXPECT_EQ(children[3], window->toolIcons);
    auto* poly = dynamic_cast<TextButton*>(children[4]);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->title, "Poly>");
    EXPECT_EQ(poly->command, cmSurfaceAttributes);
    EXPECT_EQ(poly->bounds, R(5, 210, 55, 230));
    EXPECT_EQ(children[5], window->optionStrip);
    EXPECT_EQ(children[6], window->menuBar);
    EXPECT_EQ(children[7], window->viewArea);

    // Both bits have to be set: a plain test for non-zero would pass with one of them.
    EXPECT_EQ(window->options & (ofTiled | ofAllKeys), ofTiled | ofAllKeys);
    EXPECT_EQ(window->optionStrip->bounds, R(60, 0, 639, 43));
    EXPECT_NE(window->optionStrip->options & ofAllKeys, 0);
    EXPECT_EQ(window->viewArea->bounds, R(60, 44, 639, 479));
    EXPECT_EQ(window->menuBar->bounds.y2, 22);
    EXPECT_EQ(window->toolIcons->bounds, R(0, 48, 59, 127));
    EXPECT_EQ(window->modeIcons->bounds, R(0, 140, 59, 179));
    EXPECT_EQ(window->rotationPanel->bounds, R(3, 280, 57, 370));
    EXPECT_EQ(window->coordinatesBox->bounds, R(3, 434, 55, 475));
}

TEST_F(MainWindowTest, ViewAreaHoldsTheBackgroundTheKeyboardBoxAndFourViewWindows) {
    std::vector<View*> children;
    for (View* v = Area().First(); v != nullptr; v = v->Next()) children.push_back(v);
    ASSERT_EQ(children.size(), 6u);
    // Perspective on top, then Plan, Side, Front, the keyboard-state box and the pattern.
    const int order[4] = {vwPerspective, vwPlan, vwSide, vwFront};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(children[i], window->viewWindows[order[i]]);
    EXPECT_EQ(children[4], window->keyboardWatch);
    auto* pattern = dynamic_cast<PatternBox*>(children[5]);
    ASSERT_NE(pattern, nullptr);
    // Bounds are in screen coordinates, not relative to the parent: the pattern that fills the
    // area starts at 60, 44 like the area itself.
    EXPECT_EQ(pattern->bounds, Area().bounds);
    EXPECT_EQ(pattern->foreground, 8);
    EXPECT_EQ(pattern->background, 15);
    EXPECT_EQ(window->keyboardWatch->bounds, R(80, 60, 200, 160));

    // Each window shows its view and opens its pop-up menu.
    const Rect bounds[4] = {R(63, 47, 349, 261), R(353, 47, 639, 261), R(63, 264, 349, 478),
                            R(353, 264, 639, 478)};
    // Window numbers and plane numbers differ: window 0 shows plane 2, window 1 plane 0, window 2
    // plane 1 and window 3 the perspective view.
    const View* interiors[4] = {window->editViews[2], window->editViews[0], window->editViews[1],
                                window->perspectiveView};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Window* w = window->viewWindows[i];
        EXPECT_EQ(w->bounds, bounds[i]);
        EXPECT_EQ(w->interior, interiors[i]);
        EXPECT_EQ(w->menu, i == vwPerspective ? &View3dMenu : &View2dMenu);
    }
    // An edit view's index is its plane, which is why other tests can take editViews[2] as the
    // front view.
    for (uint8_t plane = 0; plane < 3; ++plane) EXPECT_EQ(window->editViews[plane]->plane, plane);
    EXPECT_EQ(window->currentEditView, window->editViews[0]);
}

TEST_F(MainWindowTest, IconsStartWithSelectChosenTheGridOffAndAllNodesShown) {
    for (int i = 0; i < kToolCount; ++i) {
        SCOPED_TRACE(i);
        // A state joins the icon's kind with the csDown bit; of the radio icons just one, the
        // first, is down.
        EXPECT_EQ(window->toolStates[i], i == 0 ? (csRadio | csDown) : csRadio);
    }
    EXPECT_EQ(window->modeStates[kModeGrid], csToggle);
    EXPECT_EQ(window->modeStates[kModeNodes], csToggle | csDown);
    for (int cell : {kModeZoomIn, kModeZoomOut, kModeUndo, kModeNew})
        EXPECT_EQ(window->modeStates[cell], csMomentary);
}

TEST_F(MainWindowTest, KeysBecomeTheCommandsOfTheThreeTables) {
    struct Case {
        const char* key;
        std::vector<uint16_t> commands;
    };
    const Case cases[] = {
        {"+", {cmZoomIn}},
        {"-", {cmZoomOut}},
        {"backspace", {cmDeletePolygons}},
        {"ctrl+backspace", {cmDeleteJoins}},
        {"shift+backspace", {cmDeletePolygons}},
        // The history's keys: Alt makes Backspace character 0, which nothing else takes.
        {"alt+backspace", {cmHistoryBack}},
        {"shift+alt+backspace", {cmHistoryForward}},
        // Ctrl+letters choose tools; the letter's scan code also matches table 3.
        {"ctrl+s", {ToolCommand(0), cmSingleSided}},
        {"ctrl+c", {ToolCommand(2), cmCopy}},
        {"ctrl+i", {ToolCommand(6)}},
        {"ctrl+t", {ToolCommand(11), cmTriangulate}},
        {"ctrl+u", {cmUndo}},
        {"ctrl+z", {cmFlipZ}},
        // Letters match by scan code with or without Alt.
        {"j", {cmSelectAll}},
        {"alt+j", {cmSelectAll}},
        {"alt+n", {cmShowAllNodesMenu}},
        {"m", {cmMerge}},
        {"f1", {cmHelp}},
        {"alt+f1", {cmClearObject}},
        {"alt+f2", {cmLoad}},
        {"alt+f3", {cmSaveAs}},
        {"alt+f4", {cmExit}},
        // Save without a file name opens the Save as dialog itself, in the object's format.
        {"alt+f5", {cmSave}},
        {"alt+f6", {cmAppend}},
        {"del", {cmDeleteSelection}},
        // These press a mode icon, which sends its command.
        {"g", {cmGridToggle}},
        {"alt+-", {cmZoomIn}},
        {"alt+=", {cmZoomOut}},
        // Keys of no table.
        {"x", {}},
        {"f2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // One window serves all the cases, so a key acts on the state that the keys before it have
        // left. Only the log starts afresh, so that a case is compared with its own commands.
        window->commands.clear();
        Play(std::string("key ") + c.key);
        // Compares the whole sequence, so an extra command fails as well: Ctrl+S must give the
        // tool command first and cmSingleSided second, and nothing more.
        EXPECT_EQ(window->commands, c.commands);
    }
}

TEST_F(MainWindowTest, ExitAsksAndOnlyOkEndsTheLoop) {
    Play("key alt+f4");
    auto* box = dynamic_cast<MessageBox*>(Area().First());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->id, kIdExitQuestion);
    EXPECT_EQ(box->okCommand, cmQuit);
    EXPECT_EQ(box->cancelCommand, cmCancel);
    // Ok has the focus from the start, which is what lets Enter answer the question.
    EXPECT_EQ(FocusedView, box->okButton);

    // C is Cancel's hot key here; it must not also reach the main window as Alt+C (Copy).
    window->commands.clear();
    Play("key c");
    EXPECT_EQ(window->commands, std::vector<uint16_t>{cmCancel});
    EXPECT_FALSE(AppState.QuitRequested);
    EXPECT_EQ(ChildWithId(Area(), kIdExitQuestion), nullptr);

    Play("key alt+f4\nkey enter");
    EXPECT_TRUE(AppState.QuitRequested);
    // Only the last entry is compared, since cmCancel and cmExit stand before it in the log.
    EXPECT_EQ(window->commands.back(), cmQuit);
}

TEST_F(MainWindowTest, OkOfTheExitQuestionClickedWithTheMouseEndsTheLoop) {
    Send(cmExit);
    auto* box = dynamic_cast<MessageBox*>(Area().First());
    ASSERT_NE(box, nullptr);
    // The bounds are screen coordinates, so a point 10 pixels in from the corner can be clicked
    // without adding the box's position.
    const Rect ok = box->okButton->bounds;
    Play("click " + std::to_string(ok.x1 + 10) + " " + std::to_string(ok.y1 + 10));
    EXPECT_TRUE(AppState.QuitRequested);
}

TEST_F(MainWindowTest, CommandsSentIntoTheViewAreaReachTheWindowOnTop) {
    auto front = std::make_unique<RecordingView>(R(100, 100, 120, 120));
    RecordingView* recorder = Insert(Area(), std::move(front));
    {
        // The fixture's Send aims at the main window, so this command is sent by hand, inside a
        // DispatchScope as Send does it.
        DispatchScope scope;
        SendCommand(cmScrollHome, &Area(), nullptr, nullptr);
    }
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].command, cmScrollHome);
    EXPECT_TRUE(window->commands.empty());
}

TEST_F(MainWindowTest, ChoosingTheTextToolWithoutAFontAsksForOne) {
    // Fatal, because with a font loaded the question would not come up and the steps below would
    // have no box to look at.
    ASSERT_FALSE(AppState.StrokeFontLoaded);
    Send(ToolCommand(11));
    EXPECT_EQ(AppState.CurrentTool, ToolCommand(11));
    EXPECT_EQ(window->toolStates[11], csRadio | csDown);
    EXPECT_EQ(window->toolStates[0], csRadio);
    // The icon was pressed silently: no second 6151 came back.
    EXPECT_EQ(window->commands, std::vector<uint16_t>{ToolCommand(11)});
    auto* box = dynamic_cast<MessageBox*>(ChildWithId(Area(), kIdFontNeeded));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->okCommand, cmLoadFont);

    window->commands.clear();
    Play("key enter");
    EXPECT_EQ(window->commands, std::vector<uint16_t>{cmLoadFont});

    // With a font there is no question.
    AppState.StrokeFontLoaded = true;
    Send(ToolCommand(11));
    // This also shows that Enter removed the first question, which would otherwise still be found
    // by its id.
    EXPECT_EQ(ChildWithId(Area(), kIdFontNeeded), nullptr);
}

TEST_F(MainWindowTest, ClickingAToolIconChoosesTheTool) {
    const Rect icons = window->toolIcons->bounds;
    // Cell 2 (Cube) is the third in the first row.
    Play("click " + std::to_string(icons.x1 + 2 * kIconCell + 10) + " " + std::to_string(icons.y1 + 10));
    EXPECT_EQ(AppState.CurrentTool, ToolCommand(2));
    EXPECT_EQ(window->toolStates[2], csRadio | csDown);
    EXPECT_EQ(window->toolStates[0], csRadio);
}

TEST_F(MainWindowTest, MenuAndKeyTogglesKeepTheirIconsInStep) {
    // The nodes start shown and the grid off, so the first command turns its setting off and the
    // second turns its setting on.
    Send(cmShowAllNodesMenu);
    EXPECT_FALSE(AppState.ShowAllNodes);
    EXPECT_EQ(window->modeStates[kModeNodes], csToggle);
    EXPECT_EQ(AppState.DrawPasses, 255);
    Send(cmGridMenu);
    EXPECT_TRUE(AppState.GridOn);
    EXPECT_EQ(window->modeStates[kModeGrid], csToggle | csDown);
    // Only the menu's commands arrived: the icons were pressed silently.
    EXPECT_EQ(window->commands, (std::vector<uint16_t>{cmShowAllNodesMenu, cmGridMenu}));
    // G presses the grid icon, which toggles the grid back through its command.
    Play("key g");
    EXPECT_FALSE(AppState.GridOn);
    EXPECT_EQ(window->modeStates[kModeGrid], csToggle);
    Send(cmStickyMouse);
    EXPECT_TRUE(AppState.StickyMouse);
}

TEST_F(MainWindowTest, FormatCommandsChooseTheFormat) {
    Send(kFormatVrml);
    EXPECT_EQ(AppState.CurrentFormat, kFormatVrml);
    Send(kFormatOpenGl);
    EXPECT_EQ(AppState.CurrentFormat, kFormatOpenGl);
    Send(kFormatGltf);
    EXPECT_EQ(AppState.CurrentFormat, kFormatGltf);
}

TEST_F(MainWindowTest, NewAsksOnlyWhenTheModelHasVertices) {
    Send(cmNew);
    EXPECT_EQ(ChildWithId(Area(), kIdNewQuestion), nullptr);
    // Raising the count is enough to bring up the question; no vertex is added. It is put back at
    // the end so that the count matches the empty model again.
    AppState.Model->VertexCount = 1;
    Send(cmNew);
    auto* box = dynamic_cast<MessageBox*>(ChildWithId(Area(), kIdNewQuestion));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->okCommand, cmClearObject);
    AppState.Model->VertexCount = 0;
}

TEST_F(MainWindowTest, AboutOpensOneWindowWithTheInformationText) {
    const char text[] = "About this program\r\n";
    // sizeof counts the closing zero: 20 characters and the zero make 21, and the copy below takes
    // all 21. Without the zero the text would have no end.
    AppState.AboutText = std::make_unique<char[]>(sizeof text);
    std::copy(std::begin(text), std::end(text), AppState.AboutText.get());
    Send(cmAbout);
    auto* about = dynamic_cast<NoticeWindow*>(ChildWithId(Area(), kIdAboutWindow));
    ASSERT_NE(about, nullptr);
    // AppState owns this block through a unique_ptr; a window that freed it too would free it
    // twice.
    EXPECT_FALSE(about->ownsText);
    EXPECT_EQ(Width(about->bounds), 300);
    // Asking again must bring the open window to the front rather than add another: the count
    // stays 1 and the first child is the same pointer.
    Send(cmAbout);
    EXPECT_EQ(ChildrenOf<NoticeWindow>(Area()).size(), 1u);
    EXPECT_EQ(Area().First(), about);
    // Closing it leaves the text to the program.
    Play("key enter");
    ASSERT_NE(AppState.AboutText, nullptr);
}

TEST_F(MainWindowTest, HelpOpensAWindowThatOwnsTheHelpText) {
    AppState.ProgramDir = std::string(VORLIN_SOURCE_DIR) + "/data/";
    Send(cmHelp);
    auto* help = dynamic_cast<NoticeWindow*>(ChildWithId(Area(), kIdHelpWindow));
    ASSERT_NE(help, nullptr);
    // The opposite of the About window: here the window owns the block, and the pointer in
    // AppState does not keep it alive.
    EXPECT_TRUE(help->ownsText);
    EXPECT_EQ(Width(help->bounds), 400);
    EXPECT_EQ(Height(help->bounds), 270);
    ASSERT_NE(AppState.HelpText, nullptr);
    // The window shows the very block that was read, and the file was found.
    EXPECT_EQ(help->viewer->text, AppState.HelpText);
    EXPECT_GT(std::string(AppState.HelpText).size(), 100u);
}

TEST_F(MainWindowTest, RotationButtonsTurnThePerspectiveViewByTheStep) {
    AppState.RotationStep = 9;
    const Rect panel = window->rotationPanel->bounds;
    // "Y Rot" is the second button.
    Play("click " + std::to_string(panel.x1 + 20) + " " + std::to_string(panel.y1 + 3 + 20 + 9));
    const Real x = window->perspectiveView->RotationAngles.x;
    const Real y = window->perspectiveView->RotationAngles.y;
    EXPECT_TRUE(x == Real(0));
    // A step of 9 is kept as 9 / 180 = 0.05. Truncation to a whole number would make that 0, so it
    // is scaled first and compared as 50000 millionths, give or take one.
    EXPECT_NEAR(static_cast<double>(TruncReal(y * 1000000)), 9.0 / 180 * 1000000, 1.0);
}

TEST_F(MainWindowTest, CoordinatesUpdateShowsThePointerInModelUnits) {
    EditView* front = window->editViews[2];
    // The pointer gives only two axes in a flat view; z, the one across the front view, has to
    // come from CursorPosition.
    AppState.CursorPosition.z = Real48(7.0L);
    // At the initial scale of 0.3 pixels a unit, 12 pixels are 40 units.
    PointerAt(front->OriginX() + 12, front->OriginY() - 6);
    MousePoll();
    {
        DispatchScope scope;
        SendCommand(cmCoordinatesUpdate, window.get(), front, front);
    }
    const Vector3& v = window->coordinatesBox->value;
    EXPECT_EQ(RoundReal(Real(v.x)), 40);
    // Six pixels above the origin are 6 / 0.3 = 20 units, negative because y grows downwards.
    EXPECT_EQ(RoundReal(Real(v.y)), -20);
    EXPECT_EQ(RoundReal(Real(v.z)), 7);
    // A sender that is not an edit view changes nothing.
    {
        DispatchScope scope;
        SendCommand(cmCoordinatesUpdate, window.get(), window->toolIcons, nullptr);
    }
    EXPECT_EQ(RoundReal(Real(window->coordinatesBox->value.x)), 40);
}

TEST_F(MainWindowTest, TheVersionKeyShowsTheProgramsNameAndVersion) {
    Play("key char:242");
    auto* box = dynamic_cast<MessageBox*>(ChildWithId(Area(), kIdVersionNotice));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->cancelCommand, 0);
    // With a start position of 0, rfind looks only at the beginning, so a result of 0 means that
    // the text starts with these words.
    EXPECT_EQ(std::string(kVersionNotice).rfind("Vorlin V2.45", 0), 0u);
}

TEST(KeyCaps, AddsTheCtrlAndAltCapsToTheInterfaceFont) {
    // The font is global: the reset makes sure that the caps found below come from this AddKeyCaps
    // call, and the one at the end takes them out again.
    ResetUiFont();
    AddKeyCaps();
    EXPECT_EQ(UiFont.proportional, 1);
    // Widths of the first and second half of each cap: a whole one takes 8 + 9 = 17 pixels.
    const uint8_t advances[4] = {8, 9, 8, 9};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(UiFont.advance[kCtrlCapCode + i], advances[i]);
    // Row 4 of each cell (the third row below the cap's top edge), and the empty rows at the bottom.
    EXPECT_EQ(UiFont.glyphs[252][3], 0x9F);
    EXPECT_EQ(UiFont.glyphs[253][9], 0xAD);
    EXPECT_EQ(UiFont.glyphs[254][7], 0xBA);
    EXPECT_EQ(UiFont.glyphs[255][9], 0xD2);
    for (int code = 252; code <= 255; ++code) {
        for (int row = 12; row < kGlyphRows; ++row) EXPECT_EQ(UiFont.glyphs[code][row], 0) << code;
    }
    ResetUiFont();
}

TEST_F(MainWindowTest, ZoomStepsTheFlatViewsScaleByFivePercent) {
    const Real start = ViewScale;
    Send(cmZoomIn);
    Send(cmZoomIn);
    // Compared in millionths, so that tiny rounding differences do not count: from 0.3, two steps
    // give 0.3 * 1.1025 = 0.33075, or 330750.
    EXPECT_EQ(RoundReal(Real(ViewScale) * 1000000), RoundReal(start * 1.05 * 1.05 * 1000000));
    Send(cmZoomOut);
    // Zooming out divides by 1.05 rather than taking off five percent: 0.33075 / 1.05 = 0.315
    // undoes one step, while 0.33075 * 0.95 would leave about 0.3142.
    EXPECT_EQ(RoundReal(Real(ViewScale) * 1000000), RoundReal(start * 1.05 * 1000000));
}

TEST_F(MainWindowTest, DefaultPaletteRestoresTheInterfaceColoursButTheLast) {
    SetColour(3, 63, 0, 0);
    SetColour(15, 0, 63, 0);
    Send(cmDefaultPalette);
    const PaletteColour grey = GetColour(3);
    // The table holds three bytes a colour, so colour 3 begins at 3 * 3 = 9.
    EXPECT_EQ(grey.red, kDefaultPalette[9]);
    EXPECT_EQ(grey.green, kDefaultPalette[10]);
    EXPECT_EQ(GetColour(15), (PaletteColour{0, 63, 0}));
}

TEST_F(MainWindowTest, RefreshDisplayRepaintsTheWholeScreen) {
    FillColour = 0;
    Driver.FillRect(0, 0, 639, 479);
    Send(cmRefreshDisplay);
    // The left column's raised "Shapes" box and the view area's pattern are back.
    EXPECT_EQ(Pixel(54, 27), 4);
    const Rect area = Area().bounds;
    // This point, at y 45, lies above the view windows, which start at y 47, so the pattern shows
    // there. Its two colours, 8 and 15, are not 0, so a 0 left from the wipe would mean that it
    // was not repainted.
    EXPECT_NE(Pixel(area.x2 - 1, area.y1 + 1), 0);
}

TEST_F(MainWindowTest, CoordinatesAreDrawnFromInsideAGestureAndItsDrawingStateIsKept) {
    EditView* front = window->editViews[2];
    const Rect box = window->coordinatesBox->bounds;
    FillColour = 0;
    Driver.FillRect(box.x1, box.y1, box.x2, box.y2);
    // A gesture has narrowed the clip to its view and draws its rubber band in colour 2.
    ClipRect = front->bounds;
    // The clip and both colours are globals that the gesture goes on using after the command
    // returns, so whatever draws the box has to put them back. The box ends at x 55 and the view
    // area starts at x 60, so with the gesture's clip still in force nothing of the box would
    // appear.
    DrawColour = 2;
    FillColour = 9;
    PointerAt(front->OriginX() + 30, front->OriginY() + 30, mbLeft);
    MousePoll();
    {
        DispatchScope scope;
        SendCommand(cmCoordinatesUpdate, window.get(), front, front);
    }
    EXPECT_EQ(ClipRect, front->bounds);
    EXPECT_EQ(DrawColour, 2);
    EXPECT_EQ(FillColour, 9);
    // The box's light inside is on the screen again.
    EXPECT_EQ(Pixel(box.x2 - 4, box.y2 - 4), icLightEdge);
    // The test narrowed the global clip itself, so it opens it to the whole screen again before
    // the teardown.
    ClipRect = ScreenRect;
}
