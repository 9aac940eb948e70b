// End to end, through headless scripts of the real program: where keys and clicks go. The colour
// editor outliving its grid, the hot letters of a box that is not in focus, the keyboard ways out
// of the notices and menus, clicks on the menu bar, and the palette entry a target pick takes.
// Each case is checked by the screenshot region that shows the answer, the files the program
// writes and its exit status.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandCodes.h"
#include "app/MainLayout.h"
#include "app/MainMenus.h"
#include "app/Screen.h"
#include "app/StartUp.h"
#include "records/UiFont.h"
#include "tests/host/PngDecode.h"
#include "tests/support/HeadlessSession.h"
#include "ui/Menu.h"

using namespace headless_session;
using testing_support::ProgramResult;

namespace {

using Rgb = std::array<int, 3>;

// The start-up notice (500 x 390) and its "OK", 45 pixels in from its right edge, 25 up.
const Rect kNotice = CentredInViewArea(500, 390);
const std::string kNoticeOk = StartUpNoticeOk();

// The Surface attributes box (250 x 220) opened by "Poly>", its palette grid of 4 x 4 cells of
// 11 x 15 pixels at (x2 - 65, y2 - 120) and its "Dismis" button.
const Rect kSurface = CentredInViewArea(250, 220);
const std::string kPolyButton = Point(30, 220);
const std::string kDismiss = Point(kSurface.x2 - 35, kSurface.y2 - 15);
Rect GridCell(int column, int row) {
    const int x = kSurface.x2 - 65 + column * 11, y = kSurface.y2 - 120 + 1 + row * 15;
    return Rect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + 10),
                static_cast<int16_t>(y + 14)};
}
// A point of a cell clear of the XOR letters "F" and "B" drawn at its top left.
std::string InCell(int column, int row) {
    const Rect c = GridCell(column, row);
    return Point(c.x1 + 9, c.y1 + 13);
}

class KeysAndClicks : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = FreshDirectory("keys");
        ASSERT_TRUE(LoadInterfaceFontAndMenus());
    }
    void TearDown() override {
        ResetUiFont();
        std::filesystem::remove_all(dir_);
    }

    ProgramResult Run(const std::string& script, const std::string& program = "vorlin") {
        return RunScript(dir_, script, program);
    }

    // The run ended through the confirmed Exit, with the whole script played.
    static void ExpectCleanExit(const ProgramResult& result) {
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(result.standardOutput, std::string(kFarewellLine) + "\n");
        EXPECT_EQ(result.standardError, "");
    }

    png_test::Picture Shot(const std::string& name) {
        const std::vector<uint8_t> bytes = ReadBytes(dir_ + "/" + name);
        png_test::Picture picture;
        std::string error;
        EXPECT_TRUE(png_test::DecodePng(bytes, picture, error)) << name << ": " << error;
        if (picture.width != kScreenWidth || picture.height != kScreenHeight) {
            ADD_FAILURE() << name << " is " << picture.width << " x " << picture.height;
            picture = png_test::Picture{kScreenWidth, kScreenHeight,
                                        std::vector<uint8_t>(kScreenWidth * kScreenHeight * 3)};
        }
        return picture;
    }
    static Rgb At(const png_test::Picture& p, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * p.width + x) * 3;
        return {p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]};
    }
    // How many pixels of the area differ between two pictures.
    static int Differences(const png_test::Picture& a, const png_test::Picture& b, const Rect& area) {
        int count = 0;
        for (int y = area.y1; y <= area.y2; ++y) {
            for (int x = area.x1; x <= area.x2; ++x) count += At(a, x, y) != At(b, x, y) ? 1 : 0;
        }
        return count;
    }

    std::string dir_;
};

// The colour editor (170 x 230), centred when it opens and dragged by its title to the top left
// of the view area, clear of the Surface attributes box.
const Rect kEditorOpened = CentredInViewArea(170, 230);
constexpr int kEditorDragX = -150, kEditorDragY = -80;
const Rect kEditor{static_cast<int16_t>(kEditorOpened.x1 + kEditorDragX),
                   static_cast<int16_t>(kEditorOpened.y1 + kEditorDragY),
                   static_cast<int16_t>(kEditorOpened.x2 + kEditorDragX),
                   static_cast<int16_t>(kEditorOpened.y2 + kEditorDragY)};
const std::string kEditorOk = Point(kEditor.x2 - 65 + 27, kEditor.y2 - 55 + 10);
const std::string kEditorCopy = Point(kEditor.x2 - 50 + 20, kEditor.y1 + 90 + 10);

// Opens the box, opens the editor by a double click on the grid, drags the editor aside, closes
// the box (the editor stays) and opens the box and the editor once more.
std::string EditorOutlivesItsBox() {
    return Lines({"wait 200", "click " + kNoticeOk, "wait 100", "click " + kPolyButton, "wait 100",
                  "doubleclick " + InCell(1, 1), "wait 100",
                  "drag " + Point(kEditorOpened.x1 + 60, kEditorOpened.y1 + 8) + " " +
                      Point(kEditorOpened.x1 + 60 + kEditorDragX, kEditorOpened.y1 + 8 + kEditorDragY),
                  "wait 100", "click " + kDismiss, "wait 100", "click " + kPolyButton, "wait 100",
                  "doubleclick " + InCell(1, 1), "wait 100"});
}

TEST_F(KeysAndClicks, AColourEditorLeftOpenByAClosedBoxServesTheNextBox) {
    // Ok in the adopted editor, then a pick on the grid: the grid must not call into the editor
    // that Ok destroyed.
    const ProgramResult result =
        Run(EditorOutlivesItsBox() + Lines({"click " + kEditorOk, "wait 100", "click " + InCell(2, 0),
                                            "wait 100", "shot picked.png", "key alt+f4", "key enter"}));
    ExpectCleanExit(result);
    // The pick moved the "F" to the cell: its top left is drawn in exclusive or over the swatch.
    const png_test::Picture picked = Shot("picked.png");
    const Rect cell = GridCell(2, 0);
    const Rect letter{cell.x1, cell.y1, static_cast<int16_t>(cell.x1 + 6),
                      static_cast<int16_t>(cell.y1 + 12)};
    int letterPixels = 0;
    for (int y = letter.y1; y <= letter.y2; ++y) {
        for (int x = letter.x1; x <= letter.x2; ++x)
            letterPixels += At(picked, x, y) != At(picked, cell.x1 + 9, cell.y1 + 13);
    }
    EXPECT_GT(letterPixels, 5);
}

TEST_F(KeysAndClicks, TheAdoptedColourEditorCopiesOntoTheGridItWasOpenedFrom) {
    // "Copy" and a click on cell (0, 0): entry 0 takes the colour of the entry being edited
    // (cell (1, 1), the one double-clicked).
    const ProgramResult result =
        Run(EditorOutlivesItsBox() +
            Lines({"shot before.png", "click " + kEditorCopy, "wait 100", "click " + InCell(0, 0), "wait 100",
                   "shot copied.png", "key alt+f4", "key enter"}));
    ExpectCleanExit(result);
    const png_test::Picture before = Shot("before.png");
    const png_test::Picture copied = Shot("copied.png");
    const Rect source = GridCell(1, 1), target = GridCell(0, 0);
    ASSERT_NE(At(before, target.x1 + 9, target.y1 + 13), At(before, source.x1 + 9, source.y1 + 13));
    EXPECT_EQ(At(copied, target.x1 + 9, target.y1 + 13), At(before, source.x1 + 9, source.y1 + 13));
}

TEST_F(KeysAndClicks, TheColourEditorsTargetPickTakesOnlyAClick) {
    // "Copy", then a press held for half a second on cell (0, 0): no pick; the click on cell
    // (2, 1) that follows is the pick.
    const std::string lines =
        Lines({"wait 200",
               "click " + kNoticeOk,
               "wait 100",
               "click " + kPolyButton,
               "wait 100",
               "doubleclick " + InCell(1, 1),
               "wait 100",
               "drag " + Point(kEditorOpened.x1 + 60, kEditorOpened.y1 + 8) + " " +
                   Point(kEditorOpened.x1 + 60 + kEditorDragX, kEditorOpened.y1 + 8 + kEditorDragY),
               "wait 100",
               "shot before.png",
               "click " + kEditorCopy,
               "wait 100",
               "move " + InCell(0, 0),
               "press",
               "wait 500",
               "release",
               "wait 100",
               "click " + InCell(2, 1),
               "wait 100",
               "shot copied.png",
               "key alt+f4",
               "key enter"});
    const ProgramResult result = Run(lines);
    ExpectCleanExit(result);
    const png_test::Picture before = Shot("before.png");
    const png_test::Picture copied = Shot("copied.png");
    const Rect source = GridCell(1, 1), held = GridCell(0, 0), clicked = GridCell(2, 1);
    const Rgb colour = At(before, source.x1 + 9, source.y1 + 13);
    ASSERT_NE(At(before, held.x1 + 9, held.y1 + 13), colour);
    ASSERT_NE(At(before, clicked.x1 + 9, clicked.y1 + 13), colour);
    EXPECT_EQ(At(copied, held.x1 + 9, held.y1 + 13), At(before, held.x1 + 9, held.y1 + 13));
    EXPECT_EQ(At(copied, clicked.x1 + 9, clicked.y1 + 13), colour);
}

// ---- menus, notices and the keyboard ------------------------------------------------------------

// The bar's title i, the point of the menu it opens at entry n, and that menu's bounds.
std::string BarTitle(int i) {
    return Point(MainMenuBar.items[i].offset + MainMenuBar.margin + 6, 10);
}
Rect OpenedUnder(const Menu& menu, int barItem) {
    Rect r = menu.bounds;
    MoveTo(r, MainMenuBar.bounds.x1 + MainMenuBar.items[barItem].offset + MainMenuBar.margin,
           MainMenuBar.bounds.y2 + 1);
    return r;
}
int EntryY(const Menu& menu, const Rect& at, int n) {
    return at.y1 + menu.margin + menu.items[n].offset + kItemHeight / 2;
}

// The view area below the menus, where dialogs and notices open.
const Rect kViewArea = ComputeMainLayout(kScreenWidth, kScreenHeight).viewArea;

TEST_F(KeysAndClicks, AClickOnAMenuBarTitleLeavesTheMenuOpenAndEscClosesIt) {
    // The release comes a moment after the press, as a hand's click does: the File menu has
    // opened by then.
    const Rect file = OpenedUnder(FileMenu, 1);
    const ProgramResult result =
        Run(Lines({"wait 200", "click " + kNoticeOk, "wait 100", "shot closed.png", "move " + BarTitle(1),
                   "press", "wait 100", "release", "wait 200", "shot open.png", "key esc", "wait 100",
                   "shot escaped.png", "key alt+f4", "key enter"}));
    ExpectCleanExit(result);
    const png_test::Picture closed = Shot("closed.png");
    EXPECT_GT(Differences(closed, Shot("open.png"), file), Width(file) * Height(file) / 4)
        << "the File menu is not open after the click";
    EXPECT_EQ(Differences(closed, Shot("escaped.png"), file), 0) << "Esc left the menu on the screen";
}

TEST_F(KeysAndClicks, AReleaseAwayFromEveryMenuAfterASubmenuChoosesNothing) {
    // File, down to "Append..", right into the formats, then down over the views and release:
    // no Append dialog.
    const Rect file = OpenedUnder(FileMenu, 1);
    int append = 0;
    while (FileMenu.items[append].command != cmAppend) ++append;
    const int appendY = EntryY(FileMenu, file, append);
    const ProgramResult result = Run(Lines({"wait 200",
                                            "click " + kNoticeOk,
                                            "wait 100",
                                            "shot before.png",
                                            "move " + BarTitle(1),
                                            "press",
                                            "wait 100",
                                            "move " + Point(file.x1 + 20, file.y1 + 30),
                                            "wait 50",
                                            "move " + Point(file.x1 + 20, appendY),
                                            "wait 100",
                                            "move " + Point(file.x2 + 20, appendY + 2),
                                            "wait 100",
                                            "move 400 420",
                                            "wait 100",
                                            "release",
                                            "wait 200",
                                            "shot after.png",
                                            "key alt+f4",
                                            "key enter"}));
    ExpectCleanExit(result);
    EXPECT_EQ(Differences(Shot("before.png"), Shot("after.png"), kViewArea), 0)
        << "a dialog opened (or a menu stayed) after the release over the views";
}

TEST_F(KeysAndClicks, EnterAndEscCloseTheStartUpNotice) {
    for (const char* key : {"enter", "esc"}) {
        SCOPED_TRACE(key);
        const ProgramResult result =
            Run(Lines({"wait 200", "shot open.png", "key " + std::string(key), "wait 100", "shot closed.png",
                       "click " + kNoticeOk, "wait 100", "shot clicked.png", "key alt+f4", "key enter"}));
        ExpectCleanExit(result);
        const png_test::Picture closed = Shot("closed.png");
        EXPECT_GT(Differences(Shot("open.png"), closed, kNotice), Width(kNotice) * Height(kNotice) / 4);
        // Closed by the key as by its "OK" (the click on where "OK" was finds nothing to close).
        EXPECT_EQ(Differences(closed, Shot("clicked.png"), kNotice), 0);
    }
}

TEST_F(KeysAndClicks, VorlinLitesNoticeIsAnsweredByEnterOnceTheStartUpNoticeHasClosed) {
    // Its "System message" box waits behind the start-up notice; the keys reach it once the
    // notice has gone.
    const ProgramResult result =
        Run(Lines({"wait 200", "shot start.png", "key enter", "wait 100", "shot notice-closed.png",
                   "key enter", "wait 100", "shot answered.png", "key alt+f4", "key enter"}),
            "vorlin-lite");
    ExpectCleanExit(result);
    const png_test::Picture noticeClosed = Shot("notice-closed.png");
    EXPECT_GT(Differences(Shot("start.png"), noticeClosed, kNotice), Width(kNotice) * Height(kNotice) / 4);
    EXPECT_GT(Differences(noticeClosed, Shot("answered.png"), kViewArea), 1000) << "the box is still there";
}

TEST_F(KeysAndClicks, TheHelpAndObjectInformationWindowsCloseFromTheKeyboard) {
    // Help (F1, 400 x 270) by its "OK" letter, Enter and Esc; Object information (300 x 300,
    // from the system menu) by Esc.
    const Rect help = CentredInViewArea(400, 270);
    const Rect information = CentredInViewArea(300, 300);
    const Rect system = OpenedUnder(SystemMenu, 0);
    int item = 0;
    while (SystemMenu.items[item].command != cmObjectInformation) ++item;
    const std::string openInformation = "click " + Point(system.x1 + 20, EntryY(SystemMenu, system, item));
    struct Case {
        const char* name;
        std::string open;
        std::string key;
        Rect window;
    } cases[] = {
        {"Help, O", "key f1", "key o", help},
        {"Help, Enter", "key f1", "key enter", help},
        {"Help, Esc", "key f1", "key esc", help},
        {"Object information, Esc", "click " + BarTitle(0) + "\nwait 100\n" + openInformation, "key esc",
         information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult result =
            Run(Lines({"wait 200", "click " + kNoticeOk, "wait 100", "shot before.png", c.open, "wait 100",
                       "shot open.png", c.key, "wait 100", "shot after.png", "key alt+f4", "key enter"}));
        ExpectCleanExit(result);
        const png_test::Picture before = Shot("before.png");
        EXPECT_GT(Differences(before, Shot("open.png"), c.window), Width(c.window) * Height(c.window) / 4)
            << "the window did not open";
        // Gone: the view area is as it was before the window opened.
        EXPECT_EQ(Differences(before, Shot("after.png"), kViewArea), 0);
    }
}

// ---- hot letters and the focus -------------------------------------------------------------------

// Tool icons of the left column: Select, Cube and 3d Text.
const std::string kSelectTool = Point(10, 58);
const std::string kCubeTool = Point(50, 58);
const std::string kTextTool = Point(50, 116);
// The inside of the Front view, and the title of its window.
const Rect kFrontView{70, 72, 325, 238};
const std::string kFrontTitle = Point(120, 52);

TEST_F(KeysAndClicks, TheSurfaceBoxKeepsItsHotLettersWhenTheFocusIsElsewhere) {
    // A selected cube, the Surface attributes box opened and a colour picked, then the focus
    // back in the Front window: L clears the selection (the box's "Apply All" answers to L only
    // while the box has the focus).
    const ProgramResult result = Run(Lines({"wait 200",
                                            "click " + kNoticeOk,
                                            "wait 100",
                                            "click " + kCubeTool,
                                            "wait 100",
                                            "drag 150 100 250 200",
                                            "wait 100",
                                            "click " + kSelectTool,
                                            "wait 100",
                                            "shot unselected.png",
                                            "drag 130 80 270 220",
                                            "wait 100",
                                            "shot selected.png",
                                            "click " + kPolyButton,
                                            "wait 100",
                                            "click " + InCell(2, 1),
                                            "wait 100",
                                            "click " + kFrontTitle,
                                            "wait 100",
                                            "key l",
                                            "wait 100",
                                            "shot cleared.png",
                                            "key alt+f4",
                                            "key enter"}));
    ExpectCleanExit(result);
    const png_test::Picture unselected = Shot("unselected.png");
    ASSERT_GT(Differences(unselected, Shot("selected.png"), kFrontView), 100) << "nothing was selected";
    EXPECT_EQ(Differences(unselected, Shot("cleared.png"), kFrontView), 0)
        << "the selection box is still shown";
}

TEST_F(KeysAndClicks, TheHiddenTextPanelTakesNoKeys) {
    // "AB" typed into the 3d Text panel's line; the Dot tool by its key (every press of a
    // button would move the focus anyway), a letter, and the Text tool again by its key: the line
    // shows what it shows when no letter was typed meanwhile, the text the tool builds.
    const Rect line{245, 5, 496, 27};
    auto lineAfter = [&](const std::string& meanwhile) {
        const ProgramResult result =
            Run(Lines({"wait 200", "click " + kNoticeOk, "wait 100", "click " + kTextTool, "wait 100",
                       "click 300 16", "wait 100", "type AB", "wait 100", "key ctrl+d", "wait 100", meanwhile,
                       "wait 100", "key ctrl+t", "wait 100", "shot again.png", "key alt+f4", "key enter"}));
        ExpectCleanExit(result);
        return Shot("again.png");
    };
    const png_test::Picture quiet = lineAfter("wait 1");
    const png_test::Picture typed = lineAfter("type k");
    EXPECT_EQ(Differences(quiet, typed, line), 0) << "the hidden line took the k";
}

}  // namespace
