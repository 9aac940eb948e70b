// Window: construction, size limits, zoom, dragging by the title, resizing, scrolling through
// its bars and its menu box, and its look.
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/Menu.h"
#include "ui/PatternBox.h"
#include "ui/ScrollBar.h"
#include "ui/Window.h"

namespace {

// Contents of a given extent, drawn as a white sheet with a line every 50 content pixels; logs
// the commands that reach it.
class Sheet : public Scroller {
  public:
    using Scroller::Scroller;
    // Content x is drawn at bounds.x1 + x - scrollX. The loops cover the whole extent rather than
    // the visible part: with limits.x2 599 and the interior at 53 to 334, unscrolled, the last
    // vertical line is computed at 53 + 550 = 603.
    void Draw() override {
        FillColour = 15;
        Driver.FillRect(bounds.x1, bounds.y1, bounds.x2, bounds.y2);
        DrawColour = 12;
        for (int x = 0; x <= limits.x2; x += 50) {
            Driver.DrawVLine(static_cast<int16_t>(bounds.x1 + x - scrollX), bounds.y1, bounds.y2);
        }
        for (int y = 0; y <= limits.y2; y += 50) {
            Driver.DrawHLine(bounds.x1, bounds.x2, static_cast<int16_t>(bounds.y1 + y - scrollY));
        }
    }
    // The base class handles the event first, so a command is logged only if the event still is
    // one afterwards.
    void HandleEvent(Event& event) override {
        Scroller::HandleEvent(event);
        if (event.what == evCommand) commands.push_back(event.command);
    }
    std::vector<uint16_t> commands;
};

MenuItem windowMenuItems[] = {
    {"Reset", 0, 1700},
    {"Centre", 0, 1701},
};
// Shared by all tests of this program; one test moves its bounds, so SetUp initialises it again
// before each test.
Menu windowMenu;

class WindowTest : public ScreenTest {
  protected:
    // The desk is the windows' owner and is deliberately smaller than the screen. Root and desk
    // each get a pattern box with their own bounds. The fixture keeps ownership of the root;
    // SetRoot only gets a plain pointer.
    void SetUp() override {
        ScreenTest::SetUp();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        Insert(*root, std::make_unique<PatternBox>(0, 0, 639, 479, 8, 15, kCheckerPattern));
        desk = Insert(*root, std::make_unique<CommandLog>(R(0, 30, 500, 400)));
        Insert(*desk, std::make_unique<PatternBox>(0, 30, 500, 400, 8, 15, kCheckerPattern));
        SetRoot(root.get());
        windowMenu.Init(0, 0, windowMenuItems, 2, 2, 0);
    }
    // The plain pointer to the sheet is taken before ownership moves into the window. It refers to
    // the contents of the window opened last.
    Window* Open(const Rect& limits, Menu* menu = nullptr) {
        auto sheet = std::make_unique<Sheet>(limits);
        this->sheet = sheet.get();
        auto* w = static_cast<Window*>(InsertChild(
            *desk, std::make_unique<Window>(50, 50, 300, 250, "Demo", std::move(sheet), menu), plKeep, 1));
        return w;
    }
    static std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

    std::unique_ptr<CommandLog> root;
    CommandLog* desk = nullptr;
    Sheet* sheet = nullptr;
};

// The chrome takes 3 pixels at the left, 24 at the top and 19 at the right and bottom, so 22
// across and 43 down. The interior is therefore 303 - 22 = 281 by 253 - 43 = 210, and each scroll
// range is the contents' extent less that size: 318 and 189.
TEST_F(WindowTest, InitLaysOutTheChromeAroundTheInterior) {
    Window* w = Open(R(0, 0, 599, 399));
    EXPECT_EQ(w->bounds, R(50, 50, 353, 303));
    EXPECT_EQ(w->interior->bounds, R(53, 74, 334, 284));
    EXPECT_EQ(w->vBar->bounds, R(335, 74, 350, 284));
    EXPECT_EQ(w->hBar->bounds, R(53, 285, 334, 300));
    EXPECT_EQ(w->Last(), w->interior) << "the interior stays the back-most child";
    EXPECT_EQ(w->First()->bounds, w->bounds) << "the frame is the front-most child";
    EXPECT_EQ(w->interior->hTrack->max, 599 - 281);
    EXPECT_EQ(w->interior->vTrack->max, 399 - 210);
    EXPECT_EQ(w->savedWidth, 303);
    EXPECT_EQ(w->savedHeight, 253);
    EXPECT_FALSE(w->zoomed);
}

TEST_F(WindowTest, SmallContentsShrinkTheWindowToFit) {
    Window* w = Open(R(0, 0, 199, 149));
    EXPECT_EQ(Width(w->bounds), 199 + 22);
    EXPECT_EQ(Height(w->bounds), 149 + 43);
    EXPECT_EQ(Width(w->interior->bounds), 199) << "the contents fill the interior";
    EXPECT_EQ(w->interior->hTrack->max, 0);
}

// The request is 1990 by 1960. The corner (10, 40) is kept and the size is cut to 621 by 442,
// which still reaches below the desk: here the contents set the limit, not the owner.
TEST_F(WindowTest, ChangeBoundsLimitsTheSizeToTheContentsPlusChrome) {
    Window* w = Open(R(0, 0, 599, 399));
    Locate(w, R(10, 40, 2000, 2000));
    EXPECT_EQ(w->bounds, R(10, 40, 10 + 599 + 22, 40 + 399 + 43));
}

// The contents would allow 621 by 442, but the desk offers 500 by 370. The first zoom comes from
// the mouse and the second from the command, so both ways must share the same state.
TEST_F(WindowTest, ZoomTwiceReturnsToTheEarlierSizeAndPlaceAndSpansASmallerOwner) {
    Window* w = Open(R(0, 0, 599, 399));
    const Rect before = w->bounds;
    Play("click 342 63\n");  // the zoom box
    EXPECT_TRUE(w->zoomed);
    EXPECT_EQ(w->bounds.x1, desk->bounds.x1) << "the owner is narrower than the contents";
    EXPECT_EQ(w->bounds.x2, desk->bounds.x2);
    EXPECT_EQ(w->bounds.y1, desk->bounds.y1);
    EXPECT_EQ(w->bounds.y2, desk->bounds.y2);
    SendCommand(cmZoom, w, nullptr, nullptr);
    EXPECT_FALSE(w->zoomed);
    EXPECT_EQ(w->bounds, before);
}

// The pointer moves by (50, 40), so every edge does too: 50 becomes 100 across and 90 down.
TEST_F(WindowTest, DraggingTheTitleMovesTheWindow) {
    Window* w = Open(R(0, 0, 599, 399));
    Play("drag 200 60 250 100\n");
    EXPECT_EQ(w->bounds, R(100, 90, 403, 343));
    EXPECT_EQ(w->interior->bounds, R(103, 114, 384, 324)) << "the children move along";
}

TEST_F(WindowTest, ResizingStaysWithin130By170AndTheContentsPlusChrome) {
    Window* w = Open(R(0, 0, 599, 399));
    // The grab point is 11 pixels inside the bottom-right corner. Moving it by (-282, -232) would
    // leave a window of 21 by 21, so both minimums apply.
    Play("drag 342 292 60 60\n");
    EXPECT_EQ(Width(w->bounds), 130);
    EXPECT_EQ(Height(w->bounds), 170);
    EXPECT_EQ(w->bounds.x1, 50) << "the top-left stays";
    EXPECT_EQ(w->interior->hTrack->max, 599 - Width(w->interior->bounds)) << "ranges follow the size";
    Window* small = nullptr;
    CloseView(w);
    small = Open(R(0, 0, 199, 149));
    const Rect r = small->bounds;
    // This window ends at (271, 242), so the grab point is computed from its bounds instead of
    // reusing the one above.
    Play("drag " + Point(r.x2 - 8, r.y2 - 8) + " 630 470\n");
    EXPECT_EQ(Width(small->bounds), 199 + 22) << "never wider than the contents and chrome";
    EXPECT_EQ(Height(small->bounds), 149 + 43);
}

// A plain arrow click scrolls by 1 and one with Shift by 10. Shift is released in the script so
// that it doesn't stay held.
TEST_F(WindowTest, ScrollBarArrowsScrollTheInterior) {
    Window* w = Open(R(0, 0, 599, 399));
    Play("click 342 277\nclick 342 277\n");  // the down arrow, twice
    EXPECT_EQ(w->interior->scrollY, 2);
    Play("hold shift\nclick 326 292\nfree shift\n");  // the right arrow with Shift
    EXPECT_EQ(w->interior->scrollX, 10);
    EXPECT_TRUE(sheet->commands.empty()) << "the window handled the scroll bars' reports";
}

TEST_F(WindowTest, MenuBoxOpensTheWindowMenuAndTheChoiceReachesTheInterior) {
    Window* w = Open(R(0, 0, 599, 399), &windowMenu);
    // The menu is placed at (53, 74), the interior's corner, before the item's rectangle is read,
    // because the script aims at the item on the screen.
    MoveTo(windowMenu.bounds, w->bounds.x1 + 3, w->bounds.y1 + 24);
    const Rect centre = windowMenu.ItemRect(windowMenuItems[1]);
    // The click on the menu box leaves the menu open; a separate press and release on the second
    // item makes the choice. The log must then hold 1701 alone.
    Play("click 60 63\nmove " + Point(centre.x1 + 10, centre.y1 + 8) + "\nwait 100\npress\nrelease\n");
    EXPECT_EQ(sheet->commands, std::vector<uint16_t>{1701});
}

// The contents fit whole, so the picture holds every line of the sheet: vertical ones at 53, 103,
// 153 and 203.
TEST_F(WindowTest, LookOfASmallWindow) {
    Window* w = Open(R(0, 0, 199, 149));
    w->interior->ScrollTo(0, 0);
    DrawView(w);
    ExpectPictureMatches("window", w->bounds);
}

}  // namespace
