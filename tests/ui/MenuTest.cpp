// Menus: item geometry and the hit test, drawing, the tracking loop of bars and pop-ups under
// scripted mouse input, and the order in which a cascade delivers its commands.
#include "host/Keyboard.h"
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/MenuBar.h"
#include "ui/PatternBox.h"
#include "ui/PopupMenu.h"

namespace {

// The application's menus are statics; so are the test's.
bool gridLight = true;
MenuItem exportItems[] = {
    {"POV", 0, 1281},
    {"VRML", 0, 1282},
};
MenuItem fileItems[] = {
    {"Open", 0, 401, nullptr, "F3"},
    {"", mfSeparator},
    {"Locked", mfDisabled, 402},
    {"Export", 0, 0, nullptr, ">"},
    {"Grid", mfLight, 403, nullptr, "", &gridLight},
};
MenuItem editItems[] = {
    {"Undo", 0, 501},
    {"Redo", 0, 502},
};
MenuItem barItems[] = {
    {"File", 0, 0},
    {"Edit", 0, 0},
    {"Help", 0, 900},
};
Menu exportMenu, fileMenu, editMenu, barMenu;

void BuildMenus() {
    fileItems[3].submenu = &exportMenu;
    barItems[0].submenu = &fileMenu;
    barItems[1].submenu = &editMenu;
    // Parents before their submenus: the submenu keeps what its parent marked.
    barMenu.Init(0, 0, barItems, 3, 2, mnBar);
    fileMenu.Init(0, 0, fileItems, 5, 2, 0);
    editMenu.Init(0, 0, editItems, 2, 2, 0);
    exportMenu.Init(0, 0, exportItems, 2, 2, 0);
}

class MenuTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        BuildMenus();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        Insert(*root, std::make_unique<PatternBox>(0, 0, 639, 479, 8, 15, kCheckerPattern));
        bar = Insert(*root, std::make_unique<MenuBar>(barMenu));
        SetRoot(root.get());
        DrawView(root.get());
    }
    // The middle of an item on the screen.
    static std::string At(const Menu& menu, int index) {
        const Rect r = menu.ItemRect(menu.items[index]);
        return std::to_string(r.x1 + HalfWidth(r)) + " " + std::to_string(r.y1 + HalfHeight(r));
    }
    // Where an item of a submenu will be once it opens below (bar) or beside (pop-up) its item.
    static std::string SubAt(const Menu& parent, int parentIndex, Menu& sub, int index) {
        const MenuItem& item = parent.items[parentIndex];
        if (parent.IsBar()) {
            MoveTo(sub.bounds, parent.bounds.x1 + item.offset + parent.margin, parent.bounds.y2 + 1);
        } else {
            MoveTo(sub.bounds, parent.bounds.x2 + 1, parent.bounds.y1 + item.offset + parent.margin);
        }
        return At(sub, index);
    }

    std::unique_ptr<CommandLog> root;
    MenuBar* bar = nullptr;
};

TEST_F(MenuTest, ItemsAreSizedAndLaidOutAlongTheMenu) {
    EXPECT_EQ(barMenu.count, 3);
    EXPECT_EQ(barItems[0].width, TextWidth("File") + 8);
    EXPECT_EQ(barItems[1].offset, barItems[0].width);
    EXPECT_EQ(barMenu.bounds, R(0, 0, barMenu.extent + 4, 4 + 18));
    EXPECT_EQ(fileItems[1].height, 8);
    EXPECT_EQ(fileItems[0].height, 21);
    EXPECT_EQ(fileItems[2].offset, 21 + 8);
    EXPECT_EQ(fileMenu.extent, 4 * 21 + 8);
    EXPECT_EQ(fileMenu.bounds.y2, fileMenu.extent + 4);
    EXPECT_TRUE(fileMenu.IsSubmenu());
    EXPECT_EQ(fileMenu.parent, &barMenu);
    EXPECT_FALSE(barMenu.IsSubmenu());
    EXPECT_EQ(fileMenu.ItemRect(fileItems[0]), R(2, 2, fileMenu.bounds.x2 - 2, 22));
    EXPECT_EQ(
        barMenu.ItemRect(barItems[1]),
        R(2 + barItems[1].offset, 2, 2 + barItems[1].offset + barItems[1].width - 1, barMenu.bounds.y2 - 2));
}

TEST_F(MenuTest, HitTestAllowsFourPixelsAcrossTheMenusDirection) {
    const Rect bar1 = barMenu.ItemRect(barItems[1]);
    const int x = bar1.x1 + 3;
    struct Case {
        int x, y;
        const MenuItem* expected;
    } barCases[] = {
        {x, bar1.y1 - 2, &barItems[1]},  // above, within 4 (also above the menu itself)
        {x, bar1.y2 + 4, &barItems[1]}, {x, bar1.y2 + 5, nullptr},
        {bar1.x1, 10, &barItems[1]},    {bar1.x2 + 1, 10, &barItems[2]},
    };
    for (const Case& c : barCases) EXPECT_EQ(barMenu.ItemAt(c.x, c.y), c.expected) << c.x << ", " << c.y;

    MoveTo(fileMenu.bounds, 100, 100);
    const Rect open = fileMenu.ItemRect(fileItems[0]);
    EXPECT_EQ(fileMenu.ItemAt(open.x1 - 4, open.y1), &fileItems[0]);
    EXPECT_EQ(fileMenu.ItemAt(open.x2 + 4, open.y2), &fileItems[0]);
    EXPECT_EQ(fileMenu.ItemAt(open.x2 + 5, open.y2), nullptr);
    const Rect separator = fileMenu.ItemRect(fileItems[1]);
    EXPECT_EQ(fileMenu.ItemAt(open.x1, separator.y1), nullptr) << "a separator is no choice";
    const Rect locked = fileMenu.ItemRect(fileItems[2]);
    EXPECT_EQ(fileMenu.ItemAt(open.x1, locked.y1 + 3), nullptr) << "nor is a disabled item";
}

TEST_F(MenuTest, ChoosingASubmenuEntryDeliversItThenTheBarItem) {
    Play("move " + At(barMenu, 0) + "\npress\nwait 50\nmove " + SubAt(barMenu, 0, fileMenu, 0) +
         "\nrelease\n");
    EXPECT_EQ(root->commands, (std::vector<uint16_t>{401, 0}));
    EXPECT_EQ(barMenu.current, nullptr);
    EXPECT_TRUE(barMenu.queue.head() == nullptr);
}

TEST_F(MenuTest, ReleasingOnASeparatorOrDisabledEntryDeliversNothingFromTheSubmenu) {
    for (int entry : {1, 2}) {
        root->commands.clear();
        Play("move " + At(barMenu, 0) + "\npress\nwait 50\nmove " + SubAt(barMenu, 0, fileMenu, entry) +
             "\nrelease\n");
        EXPECT_EQ(root->commands, std::vector<uint16_t>{0}) << "entry " << entry;
    }
}

TEST_F(MenuTest, ACascadeDeliversTheDeepestEntryFirst) {
    const std::string exportAt = SubAt(barMenu, 0, fileMenu, 3);
    const std::string povAt = SubAt(fileMenu, 3, exportMenu, 0);
    Play("move " + At(barMenu, 0) + "\npress\nwait 50\nmove " + exportAt + "\nwait 50\nmove " + povAt +
         "\nwait 50\nrelease\n");
    EXPECT_EQ(root->commands, (std::vector<uint16_t>{1281, 0, 0}));
}

TEST_F(MenuTest, MovingBackOntoAnotherBarItemSwitchesSubmenus) {
    Play("move " + At(barMenu, 0) + "\npress\nwait 50\nmove " + SubAt(barMenu, 0, fileMenu, 0) +
         "\nwait 50\nmove " + At(barMenu, 1) + "\nwait 50\nmove " + SubAt(barMenu, 1, editMenu, 1) +
         "\nwait 50\nrelease\n");
    EXPECT_EQ(root->commands, (std::vector<uint16_t>{502, 0}));
}

// Clicked in place, the bar (its own root) stays open without a button held; the next press
// chooses the highlighted item.
TEST_F(MenuTest, BarItemWithoutSubmenuClickedInPlaceIsChosenByTheNextPress) {
    Play("click " + At(barMenu, 2) + "\nmove " + At(barMenu, 1) + "\nmove " + At(barMenu, 2) +
         "\npress\nwait 50\nrelease\n");
    EXPECT_EQ(root->commands, std::vector<uint16_t>{900});
}

TEST_F(MenuTest, SubmenuOfTheBarStaysOpenAfterAClickOnItsTitleUntilTheNextPress) {
    // Pressed and released in place on "File", the release coming after the submenu opened (as
    // a hand's click does): the submenu stays open; the next press chooses the entry under it.
    Play("move " + At(barMenu, 0) + "\npress\nwait 50\nrelease\nwait 50\nmove " +
         SubAt(barMenu, 0, fileMenu, 0) + "\nwait 50\npress\nrelease\n");
    EXPECT_EQ(root->commands, (std::vector<uint16_t>{401, 0}));

    // A press away from the menus closes it with no choice at all.
    root->commands.clear();
    Play("move " + At(barMenu, 0) +
         "\npress\nwait 50\nrelease\nwait 50\nmove 600 400\nwait 50\npress\n"
         "release\nwait 50\n");
    EXPECT_EQ(root->commands, std::vector<uint16_t>{});
    // The screen under the submenu has been repainted from the tree.
    const Rect open = fileMenu.ItemRect(fileItems[0]);
    EXPECT_EQ(Pixel(open.x1 + 5, open.y1 + 5), Pixel(open.x1 + 5, open.y1 + 205)) << "background again";
}

TEST_F(MenuTest, ADragIntoTheSubmenuAndOutOfEveryMenuChoosesNothing) {
    // Over an entry of the submenu on the way, released below every menu.
    Play("move " + At(barMenu, 0) + "\npress\nwait 50\nmove " + SubAt(barMenu, 0, fileMenu, 0) +
         "\nwait 50\nmove 600 400\nrelease\nwait 50\n");
    EXPECT_EQ(root->commands, std::vector<uint16_t>{});
}

TEST_F(MenuTest, EscClosesTheOpenCascadeWithoutAChoice) {
    for (const char* way : {"press\nwait 50\nrelease\nwait 50\n", "press\nwait 50\n"}) {
        SCOPED_TRACE(way);
        root->commands.clear();
        // Opened by a click (no button held) or held open by the button, with an entry lit.
        Play("move " + At(barMenu, 0) + "\n" + way + "move " + SubAt(barMenu, 0, fileMenu, 0) +
             "\nwait 50\nkey esc\nwait 50\nrelease\nwait 50\n");
        EXPECT_EQ(root->commands, std::vector<uint16_t>{});
        EXPECT_EQ(host::KeysInBuffer(), 0) << "the Esc was the menu's";
    }
}

// A view that opens a pop-up on a press, as a window's menu box does.
class MenuOpener : public View {
  public:
    MenuOpener(const Rect& r, Menu& menu) : View(r), menu(menu) {}
    void HandleEvent(Event& event) override {
        View::HandleEvent(event);
        if ((event.what & evMouseDown) != 0)
            PopupMenu(bounds.x1, bounds.y2 + 1, event, &menu, Owner(), &menu);
    }
    Menu& menu;
};

MenuItem popupItems[] = {
    {"Zoom", 0, 601},
    {"Close", 0, 602},
};
Menu popupMenu;

class PopupTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        popupMenu.Init(0, 0, popupItems, 2, 2, 0);
        opener = Insert(*root, std::make_unique<MenuOpener>(R(300, 100, 315, 120), popupMenu));
        MoveTo(popupMenu.bounds, 300, 121);
    }
    MenuOpener* opener = nullptr;
};

TEST_F(PopupTest, ClickedInPlaceAPopupStaysOpenUntilTheNextPress) {
    Play("click 305 110\nmove " + At(popupMenu, 0) + "\nmove " + At(popupMenu, 1) +
         "\nwait 500\npress\nrelease\n");
    EXPECT_EQ(root->commands, std::vector<uint16_t>{602});
}

TEST_F(PopupTest, PressOutsideTheEntriesOfAnOpenPopupChoosesNothing) {
    Play("click 305 110\nmove 500 400\npress\nrelease\n");
    EXPECT_TRUE(root->commands.empty());
}

TEST_F(PopupTest, PopupNearTheScreenEdgesIsShiftedOntoTheScreen) {
    Event none;  // not a press: the menu is drawn and closes at once
    PopupMenu(630, 470, none, &popupMenu, root.get(), &popupMenu);
    EXPECT_EQ(popupMenu.bounds.x2, ScreenRect.x2);
    EXPECT_EQ(popupMenu.bounds.y2, ScreenRect.y2);
    EXPECT_TRUE(popupMenu.cancelled);
    EXPECT_TRUE(root->commands.empty());
}

TEST_F(MenuTest, IndicatorLightFollowsItsBooleanAtEveryRepaint) {
    MoveTo(fileMenu.bounds, 100, 100);
    const Rect r = fileMenu.ItemRect(fileItems[4]);
    const int mid = r.y1 + HalfHeight(r);
    gridLight = true;
    fileMenu.Draw();
    EXPECT_EQ(Pixel(r.x2 - 4, mid), 12);
    gridLight = false;
    fileMenu.Draw();
    EXPECT_EQ(Pixel(r.x2 - 4, mid), 4);
    gridLight = true;
}

TEST_F(MenuTest, LookOfABarAndAPopupWithAHighlightedEntry) {
    MoveTo(fileMenu.bounds, 0, barMenu.bounds.y2 + 1);
    fileMenu.current = &fileItems[0];
    fileMenu.Draw();
    fileMenu.current = nullptr;
    Rect area = barMenu.bounds;
    UnionInto(fileMenu.bounds, area);
    ExpectPictureMatches("menu", area);
}

}  // namespace
