// End to end: pictures the real program draws wrong or not at all, each found through a headless
// script and checked on the screenshot region that shows it: the perspective view at the start
// and after a reset, the whole-object key, the tool icons of the 256-colour modes and the
// palette colours of attributes beyond the interface colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandExecutor.h"
#include "app/MainLayout.h"
#include "app/MainMenus.h"
#include "app/Screen.h"
#include "palette/Palette.h"
#include "records/UiFont.h"
#include "tests/host/PngDecode.h"
#include "tests/support/HeadlessSession.h"
#include "ui/Button.h"
#include "ui/MessageBox.h"
#include "views/PerspectiveView.h"

using namespace headless_session;
using testing_support::ProgramResult;

namespace {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A 6-bit DAC colour as the screenshots write it.
Rgb FromDac(int r, int g, int b) {
    auto wide = [](int v) { return uint8_t((v << 2) | (v >> 4)); };
    return {wide(r), wide(g), wide(b)};
}

Rgb InterfaceColour(int index) {
    return FromDac(kDefaultPalette[index * 3], kDefaultPalette[index * 3 + 1],
                   kDefaultPalette[index * 3 + 2]);
}

struct Shot {
    png_test::Picture picture;

    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * picture.width + x) * 3;
        return {picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
    }
    // The smallest rectangle holding every pixel of the colour inside area; x1 > x2 when none.
    Rect Extent(const Rect& area, Rgb colour) const {
        Rect r;
        Assign(r, kScreenWidth, kScreenHeight, -1, -1);
        for (int y = area.y1; y <= area.y2; ++y) {
            for (int x = area.x1; x <= area.x2; ++x) {
                if (!(At(x, y) == colour)) continue;
                r.x1 = std::min<int>(r.x1, x);
                r.y1 = std::min<int>(r.y1, y);
                r.x2 = std::max<int>(r.x2, x);
                r.y2 = std::max<int>(r.y2, y);
            }
        }
        return r;
    }
    int Count(const Rect& area, Rgb colour) const {
        int n = 0;
        for (int y = area.y1; y <= area.y2; ++y)
            for (int x = area.x1; x <= area.x2; ++x) n += At(x, y) == colour;
        return n;
    }
    bool SameAs(const Shot& other, const Rect& area) const {
        for (int y = area.y1; y <= area.y2; ++y)
            for (int x = area.x1; x <= area.x2; ++x)
                if (!(At(x, y) == other.At(x, y))) return false;
        return true;
    }
};

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x1) + ", " + std::to_string(r.y1) + ")-(" + std::to_string(r.x2) + ", " +
           std::to_string(r.y2) + ")";
}

Rect Box(int x1, int y1, int x2, int y2) {
    Rect r;
    Assign(r, x1, y1, x2, y2);
    return r;
}

bool Empty(const Rect& r) {
    return r.x1 > r.x2;
}

class PicturesProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = FreshDirectory("pictures");
        // Menus and boxes are measured in the interface font, as the program measures them.
        ASSERT_TRUE(LoadInterfaceFontAndMenus());
    }
    void TearDown() override {
        ResetUiFont();
        std::filesystem::remove_all(dir_);
    }

    // Runs vorlin with the script after the start-up notice has been closed; the script must end
    // the program (EndLines).
    ProgramResult Run(const std::string& script, const std::vector<std::string>& arguments = {}) {
        return RunScript(dir_, CloseStartUpNotice() + script, "vorlin", arguments);
    }
    static std::string EndLines() { return Lines({"key alt+f4", "wait 100", "key enter"}); }

    Shot Load(const std::string& name) {
        const std::vector<uint8_t> bytes = ReadBytes(dir_ + "/" + name);
        Shot shot;
        std::string error;
        EXPECT_TRUE(png_test::DecodePng(bytes, shot.picture, error)) << name << ": " << error;
        EXPECT_EQ(shot.picture.width, kScreenWidth);
        return shot;
    }

    static Rect Window(int index) {
        return ComputeMainLayout(kScreenWidth, kScreenHeight).windows[index].bounds;
    }
    // A view inside its window: the view's background, colour 8, found on the screen.
    static Rect ViewIn(const Shot& shot, int window) {
        return shot.Extent(Window(window), InterfaceColour(8));
    }
    static std::string TitleOf(int window) {
        const Rect w = Window(window);
        return Point(w.x1 + HalfWidth(w), w.y1 + 10);
    }
    // The Cube tool: the third icon of the first row; the Select tool the first.
    static std::string CubeIcon() { return Point(50, 58); }
    static std::string SelectIcon() { return Point(10, 58); }
    // The "Ok" of a notice with this text.
    static std::string NoticeOkOf(const char* text) {
        InfoBox box(0, 0, 0, text);
        const Rect at = CentredInViewArea(box.bounds);
        return Point(at.x1 + box.okButton->bounds.x1 + 10, at.y1 + box.okButton->bounds.y1 + 10);
    }
    // The script lines that choose an item of a menu-bar pull-down by two clicks.
    static std::string ChooseFromBar(int barItem, const Menu& menu, int item) {
        const MenuItem& title = MainMenuBar.items[barItem];
        const int x = MainMenuBar.bounds.x1 + title.offset + MainMenuBar.margin;
        const int y = MainMenuBar.bounds.y2 + 1 + menu.margin + menu.items[item].offset + kItemHeight / 2;
        return Lines({"click " + Point(x + 4, 10), "wait 100", "click " + Point(x + 20, y), "wait 100"});
    }

    std::string dir_;
};

}  // namespace

// ---- the perspective view's eye -------------------------------------------------------------

// At the start the eye sat at the model origin, inside every object drawn at the start zoom, and
// Tab put it back there: the Perspective view stayed empty.
TEST_F(PicturesProgram, PerspectiveViewShowsTheObjectAtTheStartAndAfterReset3d) {
    const Rect front = Window(vwFront);
    const int cx = front.x1 + HalfWidth(front), cy = front.y1 + HalfHeight(front);
    const ProgramResult result = Run(
        Lines({"click " + CubeIcon(), "drag left " + Point(cx - 40, cy - 30) + " " + Point(cx + 40, cy + 30),
               "wait 100", "shot start.png", "click " + TitleOf(vwPerspective), "key a", "key ,", "wait 100",
               "shot turned.png", "key tab", "wait 100", "shot reset.png"}) +
        EndLines());
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const Shot start = Load("start.png"), turned = Load("turned.png"), reset = Load("reset.png");
    const Rgb joins = InterfaceColour(10);
    const Rect frontView = ViewIn(start, vwFront), perspective = ViewIn(start, vwPerspective);
    const Rect inFront = start.Extent(frontView, joins), inPerspective = start.Extent(perspective, joins);
    ASSERT_FALSE(Empty(inFront));
    ASSERT_FALSE(Empty(inPerspective)) << "nothing drawn in the perspective view " << Describe(perspective);
    // The front face is a little nearer than the plane the flat views show, so it looks a little
    // larger, about the same centre.
    const int frontCx = frontView.x1 + HalfWidth(frontView), frontCy = frontView.y1 + HalfHeight(frontView);
    const int perspectiveCx = perspective.x1 + HalfWidth(perspective);
    const int perspectiveCy = perspective.y1 + HalfHeight(perspective);
    EXPECT_LE(inPerspective.x1 - perspectiveCx, inFront.x1 - frontCx + 1) << Describe(inPerspective);
    EXPECT_GE(inPerspective.x2 - perspectiveCx, inFront.x2 - frontCx - 1) << Describe(inPerspective);
    EXPECT_LE(inPerspective.y1 - perspectiveCy, inFront.y1 - frontCy + 1) << Describe(inPerspective);
    EXPECT_GE(inPerspective.y2 - perspectiveCy, inFront.y2 - frontCy - 1) << Describe(inPerspective);
    EXPECT_LT(Width(inPerspective), Width(inFront) * 3 / 2) << Describe(inPerspective);
    // Turned, the picture changes; Tab brings back the start picture exactly.
    EXPECT_FALSE(turned.SameAs(start, perspective));
    EXPECT_TRUE(reset.SameAs(start, perspective));
}

// "w" keeps the turn and moves the object so that all of it fits the window, centred.
TEST_F(PicturesProgram, WholeObjectKeyFitsAnObjectLargerThanTheWindow) {
    const Rect front = Window(vwFront);
    const ProgramResult result = Run(
        Lines({"click " + CubeIcon(),
               "drag left " + Point(front.x1 + 10, front.y1 + 30) + " " + Point(front.x2 - 25, front.y2 - 25),
               "wait 100", "click " + TitleOf(vwPerspective), "key a", "wait 100", "shot cut.png", "key w",
               "wait 100", "shot whole.png"}) +
        EndLines());
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const Shot cut = Load("cut.png"), whole = Load("whole.png");
    const Rgb joins = InterfaceColour(10);
    const Rect view = ViewIn(whole, vwPerspective);
    const Rect before = cut.Extent(view, joins), after = whole.Extent(view, joins);
    ASSERT_FALSE(Empty(before));
    ASSERT_FALSE(Empty(after));
    // Before, the cube reaches past the window; after, a margin is free on every side.
    EXPECT_TRUE(before.x1 == view.x1 || before.x2 == view.x2 || before.y1 == view.y1 || before.y2 == view.y2)
        << Describe(before) << " in " << Describe(view);
    EXPECT_GT(after.x1, view.x1 + 4) << Describe(after) << " in " << Describe(view);
    EXPECT_LT(after.x2, view.x2 - 4) << Describe(after) << " in " << Describe(view);
    EXPECT_GT(after.y1, view.y1 + 4) << Describe(after) << " in " << Describe(view);
    EXPECT_LT(after.y2, view.y2 - 4) << Describe(after) << " in " << Describe(view);
    const int dx = (after.x1 + after.x2) - (view.x1 + view.x2),
              dy = (after.y1 + after.y2) - (view.y1 + view.y2);
    EXPECT_LE(std::abs(dx), 8) << Describe(after) << " in " << Describe(view);
    EXPECT_LE(std::abs(dy), 8) << Describe(after) << " in " << Describe(view);
    // The turn stays: the rotation text, in colour 15, is the same in both pictures.
    const Rect text = Box(view.x1, view.y1, view.x2, view.y1 + 14);
    const Rgb textColour = InterfaceColour(15);
    EXPECT_EQ(whole.Count(text, textColour), cut.Count(text, textColour));
    EXPECT_EQ(Describe(whole.Extent(text, textColour)), Describe(cut.Extent(text, textColour)));

    // The window menu's "Whole object" does the same: the menu opens from the window's menu box
    // below its top-left corner, kept on the screen.
    const Rect window = Window(vwPerspective);
    Rect menu = View3dMenu.bounds;
    int menuY = window.y1 + 24;
    if (menuY + Height(menu) > kScreenHeight - 1) menuY -= menuY + Height(menu) - (kScreenHeight - 1);
    MoveTo(menu, window.x1 + 3, menuY);
    const MenuItem& item = View3dMenu.items[2];
    ASSERT_EQ(item.command, cmFrameObject);
    const int itemY = menu.y1 + View3dMenu.margin + item.offset + kItemHeight / 2;
    const ProgramResult popup = Run(
        Lines({"click " + CubeIcon(),
               "drag left " + Point(front.x1 + 10, front.y1 + 30) + " " + Point(front.x2 - 25, front.y2 - 25),
               "wait 100", "click " + TitleOf(vwPerspective), "key a", "wait 100",
               "click " + Point(window.x1 + 8, window.y1 + 10), "wait 100",
               "click " + Point(menu.x1 + 30, itemY), "wait 100", "shot menu.png"}) +
        EndLines());
    ASSERT_EQ(popup.exitCode, 0) << popup.standardError;
    EXPECT_TRUE(Load("menu.png").SameAs(whole, view));
}

// ---- the 256-colour modes -------------------------------------------------------------------

// The 256-colour driver drew no masks, so every tool and mode icon was blank in v3 to v5.
TEST_F(PicturesProgram, ToolAndModeIconsLookTheSameInTheSixteenAndTheTwoHundredFiftySixColourModes) {
    ASSERT_EQ(Run(Lines({"shot icons.png"}) + EndLines(), {"v1"}).exitCode, 0);
    const Shot sixteen = Load("icons.png");
    ASSERT_EQ(Run(Lines({"shot icons.png"}) + EndLines(), {"v3"}).exitCode, 0);
    const Shot many = Load("icons.png");
    const MainLayout layout = ComputeMainLayout(kScreenWidth, kScreenHeight);
    const Rect tools = Box(0, layout.toolIconsY, kLeftColumnWidth - 1, layout.toolIconsY + 4 * kIconCell - 1);
    const Rect modes = Box(0, layout.modeIconsY, kLeftColumnWidth - 1, layout.modeIconsY + 2 * kIconCell - 1);
    EXPECT_TRUE(many.SameAs(sixteen, tools));
    EXPECT_TRUE(many.SameAs(sixteen, modes));
}

// An attribute past the sixteen interface colours is drawn in its palette colour, as the
// exporters write it, not in black: the grid is scrolled to entry 32, the pure blue of the
// mode's palette, a cube is drawn with it and shown flat shaded.
TEST_F(PicturesProgram, AttributesPastTheInterfaceColoursShowTheirPaletteColourInThePerspectiveView) {
    // The Surface Attributes box, centred in the view area: its grid's scroll arrow and first cell.
    const Rect area = ComputeMainLayout(kScreenWidth, kScreenHeight).viewArea;
    const int boxX2 = area.x1 + HalfWidth(area) + 125, boxY2 = area.y1 + HalfHeight(area) + 110;
    std::string scroll;
    for (int i = 0; i < 32; ++i) scroll += "click " + Point(boxX2 - 13, boxY2 - 63) + "\n";  // four a row
    const Rect front = Window(vwFront);
    const int cx = front.x1 + HalfWidth(front), cy = front.y1 + HalfHeight(front);
    const ProgramResult result =
        Run(Lines({"click 30 220", "wait 200"}) + scroll +
                Lines({"click " + Point(boxX2 - 60, boxY2 - 111), "click " + Point(boxX2 - 30, boxY2 - 15),
                       "wait 100", "click " + CubeIcon(),
                       "drag left " + Point(cx - 40, cy - 30) + " " + Point(cx + 40, cy + 30), "wait 100",
                       "click " + TitleOf(vwPerspective), "key 4", "wait 100", "shot flat.png"}) +
                EndLines(),
            {"v3"});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const Shot flat = Load("flat.png");
    const Rect perspective = ViewIn(flat, vwPerspective);
    EXPECT_GT(flat.Count(perspective, FromDac(0, 0, 63)), 400);
    EXPECT_EQ(flat.Count(perspective, FromDac(0, 0, 0)), 0);
}

// ---- creation tools -------------------------------------------------------------------------

// A click without a drag once built a shape of one pixel (a cube of eight coincident vertices at
// the start zoom) or a ring of three: it builds nothing now, and a drag still builds the shape.
TEST_F(PicturesProgram, AClickWithACreationToolBuildsNothing) {
    struct Case {
        const char* tool;
        int iconX, iconY;
    } cases[] = {{"Square", 30, 58}, {"Cube", 50, 58}, {"Circle", 10, 98}, {"Sphere", 50, 98}};
    const Rect front = Window(vwFront);
    const int cx = front.x1 + HalfWidth(front), cy = front.y1 + HalfHeight(front);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        const ProgramResult result = Run(
            Lines({"click " + Point(c.iconX, c.iconY), "click " + Point(cx - 30, cy - 30), "wait 100",
                   "shot click.png", "drag left " + Point(cx + 20, cy + 20) + " " + Point(cx + 50, cy + 45),
                   "wait 100", "shot drag.png"}) +
            EndLines());
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const Shot click = Load("click.png"), drag = Load("drag.png");
        const Rect view = ViewIn(click, vwFront);
        EXPECT_EQ(click.Count(view, InterfaceColour(10)), 0) << "joins after a click";
        EXPECT_EQ(click.Count(view, InterfaceColour(7)), 0) << "nodes after a click";
        EXPECT_GT(drag.Count(view, InterfaceColour(10)), 20) << "no shape after a drag";
    }
}

// ---- stale pictures ---------------------------------------------------------------------------

// Copy takes the selection box away before it runs; a Copy that ran out of room left the box away
// although the selection stayed. A grid of 10 by 10 copied 30 times needs more joins than fit.
TEST_F(PicturesProgram, SelectionBoxComesBackAfterACopyThatFails) {
    std::string copies;
    for (int i = 0; i < 29; ++i) copies += "click 500 14\n";  // the Copies spinner's arrow: 1 to 30
    const Rect front = Window(vwFront);
    const int cx = front.x1 + HalfWidth(front), cy = front.y1 + HalfHeight(front);
    const ProgramResult result =
        Run(Lines({"click " + SelectIcon(), "wait 100"}) + copies +
            Lines({"click 30 118", "drag left " + Point(cx - 50, cy - 45) + " " + Point(cx + 50, cy + 45),
                   "wait 100", "click " + SelectIcon(), "key j", "wait 100", "shot selected.png", "key c",
                   "wait 200", "shot notice.png", "click " + NoticeOkOf(kOutOfMemoryNotice), "wait 100",
                   "shot after.png"}) +
            EndLines());
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const Shot selected = Load("selected.png"), notice = Load("notice.png"), after = Load("after.png");
    const Rect view = ViewIn(selected, vwFront);
    // The notice was there (the views' middle is covered), and the Front view is as before it.
    EXPECT_FALSE(notice.SameAs(selected, CentredInViewArea(Box(0, 0, 40, 40))));
    EXPECT_TRUE(after.SameAs(selected, view)) << "the Front view differs after the failed copy";
    EXPECT_TRUE(after.SameAs(selected, ViewIn(selected, vwSide))) << "the Side view differs";
}

// The markers of selected nodes are drawn over, not by XOR: Clear took the box away but left the
// markers in the flat views with Show all nodes off, and in the perspective view always.
TEST_F(PicturesProgram, ClearSelectionTakesTheMarkersOfTheSelectedNodesAway) {
    const Rect front = Window(vwFront);
    const int cx = front.x1 + HalfWidth(front), cy = front.y1 + HalfHeight(front);
    for (const bool allNodes : {false, true}) {
        SCOPED_TRACE(allNodes ? "with every node shown" : "with only the selected nodes shown");
        const std::string nodes = allNodes ? "" : "key n";
        const ProgramResult result =
            Run(Lines({"click " + CubeIcon(),
                       "drag left " + Point(cx - 40, cy - 30) + " " + Point(cx + 40, cy + 30), "wait 100",
                       "click " + SelectIcon(), nodes, "shot before.png", "key j", "wait 100",
                       "shot selected.png", "key l", "wait 100", "shot cleared.png"}) +
                EndLines());
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const Shot before = Load("before.png"), selected = Load("selected.png"),
                   cleared = Load("cleared.png");
        const Rgb markers = InterfaceColour(7);
        const Rect perspective = ViewIn(before, vwPerspective);
        ASSERT_GT(selected.Count(perspective, markers), 0);
        for (int window : {int(vwFront), int(vwSide), int(vwPlan), int(vwPerspective)}) {
            const Rect view = ViewIn(before, window);
            EXPECT_TRUE(cleared.SameAs(before, view))
                << "view " << window << " is not as before the selection";
        }
    }
}

// Object information asked for again while its window is open shows the new counts: the same
// picture as the window opened afresh after the same cube.
TEST_F(PicturesProgram, ObjectInformationAskedAgainShowsTheNewCounts) {
    const Rect side = Window(vwSide);
    const std::string cube =
        Lines({"click " + CubeIcon(),
               "drag left " + Point(side.x2 - 110, side.y1 + 40) + " " + Point(side.x2 - 40, side.y1 + 90),
               "wait 100"});
    const std::string information = ChooseFromBar(0, SystemMenu, 2);
    ASSERT_EQ(Run(information + cube + information + "shot again.png\n" + EndLines()).exitCode, 0);
    const Shot again = Load("again.png");
    ASSERT_EQ(Run(cube + "shot cube.png\n" + information + "shot fresh.png\n" + EndLines()).exitCode, 0);
    const Shot cubeOnly = Load("cube.png"), fresh = Load("fresh.png");
    const Rect window = CentredInViewArea(Box(0, 0, 300, 300));
    ASSERT_FALSE(fresh.SameAs(cubeOnly, window)) << "the window did not open";
    EXPECT_TRUE(again.SameAs(fresh, window));
}

// After a choice from a pull-down the bar's title goes back to its resting look: it stayed
// highlighted until something else drew the bar. Each pull-down of the bar, choosing an item that
// changes nothing in the bar.
TEST_F(PicturesProgram, MenuBarTitleRestsAgainAfterAChoice) {
    struct Case {
        const char* title;
        int barItem;
        const Menu* menu;
        int item;
    } cases[] = {{"System: Object information", 0, &SystemMenu, 2},
                 {"Window: Default pal", 5, &WindowMenu, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_LT(c.barItem, MainMenuBar.count);
        const ProgramResult result = Run("shot rest.png\n" + ChooseFromBar(c.barItem, *c.menu, c.item) +
                                         "shot chosen.png\n" + EndLines());
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const Shot rest = Load("rest.png"), chosen = Load("chosen.png");
        EXPECT_TRUE(chosen.SameAs(rest, MainMenuBar.bounds));
    }
}

// Ctrl or Alt held when a move drag is released once dropped the move and left the frame erased;
// the drag was decided at the press, so it moves the selection just as without the keys.
TEST_F(PicturesProgram, CtrlOrAltAtTheReleaseOfAMoveDragStillMoves) {
    const Rect front = Window(vwFront);
    const int cx = front.x1 + HalfWidth(front), cy = front.y1 + HalfHeight(front);
    const std::string cube =
        Lines({"click " + CubeIcon(), "drag left " + Point(cx - 40, cy - 30) + " " + Point(cx + 40, cy + 30),
               "wait 100", "click " + SelectIcon(), "key j", "wait 100"});
    auto drag = [&](const std::string& key) {
        std::string lines = "move " + Point(cx - 10, cy + 10) + "\npress left\n";
        for (int i = 1; i <= 5; ++i) lines += "move " + Point(cx - 10 + 6 * i, cy + 10 + 4 * i) + "\n";
        if (!key.empty()) lines += "hold " + key + "\n";
        lines += "release left\nwait 100\n";
        if (!key.empty()) lines += "free " + key + "\n";
        return lines + "wait 100\nshot moved.png\n";
    };
    ASSERT_EQ(Run(cube + "shot still.png\n" + drag("") + EndLines()).exitCode, 0);
    const Shot still = Load("still.png"), plain = Load("moved.png");
    const Rect view = ViewIn(still, vwFront);
    ASSERT_FALSE(plain.SameAs(still, view)) << "the plain drag moved nothing";
    for (const char* key : {"ctrl", "alt"}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(Run(cube + drag(key) + EndLines()).exitCode, 0);
        const Shot held = Load("moved.png");
        EXPECT_TRUE(held.SameAs(plain, view));
        EXPECT_TRUE(held.SameAs(plain, ViewIn(still, vwPerspective)));
    }
}
