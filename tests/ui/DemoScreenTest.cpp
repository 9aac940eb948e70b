// End to end through the headless backend: a small demonstration screen (a menu bar with a
// cascade, a window with a scroller, a panel with a button of each kind, a confirmation box
// asked by a menu command) worked by scripts, each gesture checked by the command it delivers.
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/Button.h"
#include "ui/CommandRelay.h"
#include "ui/MenuBar.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/PatternBox.h"
#include "ui/ScrollBar.h"
#include "ui/Window.h"

namespace {

constexpr uint16_t cmNew = 1001;
constexpr uint16_t cmNewConfirmed = 1003;
constexpr uint16_t cmCancel = 1065;
constexpr uint16_t cmPov = 1281;
constexpr uint16_t cmVrml = 1282;

MenuItem exportItems[] = {{"POV", 0, cmPov}, {"VRML", 0, cmVrml}};
MenuItem fileItems[] = {{"New", 0, cmNew}, {"", mfSeparator}, {"Export", 0, 0, nullptr, ">"}};
MenuItem barItems[] = {{"File", 0, 0}, {"Help", 0, 1900}};
Menu exportMenu, fileMenu, barMenu;

// The application: logs the commands that reach it and asks before "New".
class DemoApp : public CommandLog {
  public:
    using CommandLog::CommandLog;
    void HandleEvent(Event& event) override {
        CommandLog::HandleEvent(event);
        if (event.what == evCommand && event.command == cmNew) {
            ShowMessage(cmCancel, cmNewConfirmed, "Start a new object?", 7, *this);
        }
    }
};

class Sheet : public Scroller {
  public:
    using Scroller::Scroller;
    void Draw() override {
        FillColour = 15;
        Driver.FillRect(bounds.x1, bounds.y1, bounds.x2, bounds.y2);
    }
};

// A window that logs the commands its chrome sends it.
class DemoWindow : public Window {
  public:
    using Window::Window;
    void HandleEvent(Event& event) override {
        if (event.what == evCommand) received.push_back(event.command);
        Window::HandleEvent(event);
    }
    std::vector<uint16_t> received;
};

class DemoScreenTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        fileItems[2].submenu = &exportMenu;
        barItems[0].submenu = &fileMenu;
        barMenu.Init(0, 0, barItems, 2, 2, mnBar);
        fileMenu.Init(0, 0, fileItems, 3, 2, 0);
        exportMenu.Init(0, 0, exportItems, 2, 2, 0);

        app = std::make_unique<DemoApp>(R(0, 0, 639, 479));
        Insert(*app, std::make_unique<PatternBox>(0, 0, 639, 479, 8, 15, kCheckerPattern));
        // The buttons sit in a relay over a panel: their commands travel on to the application.
        panel = Insert(*app, std::make_unique<Panel>(R(420, 300, 620, 460)));
        auto* relay = Insert(*app, std::make_unique<CommandRelay>(R(430, 305, 610, 455)));
        relay->options |= ofTiled;
        const char* titles[] = {"Press", "Release", "Repeat", "Latch"};
        for (int kind = 1; kind <= 4; ++kind) {
            buttons[kind - 1] =
                Insert(*relay, std::make_unique<TextButton>(
                                   440, 310 + 35 * (kind - 1), 80, 24, 4, 1, static_cast<uint8_t>(kind), 1,
                                   static_cast<uint16_t>(1100 + kind), titles[kind - 1]));
        }
        window =
            Insert(*app, std::make_unique<DemoWindow>(40, 40, 300, 250, "Sheet",
                                                      std::make_unique<Sheet>(R(0, 0, 799, 599)), nullptr));
        Insert(*app, std::make_unique<MenuBar>(barMenu));
        SetRoot(app.get());
        DrawView(app.get());
    }
    // The commands that reached the application since the last call.
    std::vector<uint16_t> NewCommands() {
        std::vector<uint16_t> fresh(app->commands.begin() + static_cast<long>(seen), app->commands.end());
        seen = app->commands.size();
        return fresh;
    }
    static std::string Middle(const Rect& r) {
        return std::to_string(r.x1 + HalfWidth(r)) + " " + std::to_string(r.y1 + HalfHeight(r));
    }
    static std::string Middle(const Menu& m, int i) { return Middle(m.ItemRect(m.items[i])); }

    std::unique_ptr<DemoApp> app;
    Panel* panel = nullptr;
    TextButton* buttons[4] = {};
    DemoWindow* window = nullptr;
    size_t seen = 0;
};

TEST_F(DemoScreenTest, MenuDragResizeScrollAndConfirmEachDeliverTheirCommand) {
    // Open the menu and pick an entry of its cascade: File > Export > POV.
    {
        // Where the cascade will open (below "File", then beside "Export").
        MoveTo(fileMenu.bounds, barMenu.bounds.x1 + barItems[0].offset + 2, barMenu.bounds.y2 + 1);
        MoveTo(exportMenu.bounds, fileMenu.bounds.x2 + 1, fileMenu.bounds.y1 + fileItems[2].offset + 2);
        Play("move " + Middle(barMenu, 0) + "\npress\nwait 50\nmove " + Middle(fileMenu, 2) +
             "\nwait 50\nmove " + Middle(exportMenu, 0) + "\nwait 50\nrelease\n");
        EXPECT_EQ(NewCommands(), (std::vector<uint16_t>{cmPov, 0, 0}));
    }
    // Drag the window by its title.
    {
        const Rect before = window->bounds;
        const int x = before.x1 + 150, y = before.y1 + 12;
        Play("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 60) + " " +
             std::to_string(y + 30) + "\n");
        EXPECT_EQ(window->received.back(), cmDragTitle);
        EXPECT_EQ(window->bounds.x1, before.x1 + 60);
        EXPECT_EQ(window->bounds.y1, before.y1 + 30);
        EXPECT_TRUE(NewCommands().empty());
    }
    // Resize it by the box at its bottom-right corner.
    {
        const Rect before = window->bounds;
        Play("drag " + std::to_string(before.x2 - 10) + " " + std::to_string(before.y2 - 10) + " " +
             std::to_string(before.x2 + 40) + " " + std::to_string(before.y2 - 30) + "\n");
        EXPECT_EQ(window->received.back(), cmResize);
        EXPECT_EQ(window->bounds.x2, before.x2 + 50);
        EXPECT_EQ(window->bounds.y2, before.y2 - 20);
        EXPECT_EQ(window->bounds.x1, before.x1);
    }
    // Scroll it: the down arrow, then the vertical thumb dragged down.
    {
        const Rect down = window->vBar->forwardArrow->bounds;
        Play("click " + Middle(down) + "\n");
        EXPECT_EQ(window->received.back(), cmValueChanged);
        EXPECT_EQ(window->interior->scrollY, 1);
        const Rect thumb = window->interior->vTrack->ThumbRect();
        const int x = thumb.x1 + HalfWidth(thumb), y = thumb.y1 + HalfHeight(thumb);
        Play("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x) + " " +
             std::to_string(y + 40) + "\n");
        EXPECT_GT(window->interior->scrollY, 1);
        EXPECT_EQ(window->interior->scrollY, window->interior->vTrack->value);
        EXPECT_TRUE(NewCommands().empty());
    }
    // Ask by the menu and answer the confirmation box with "Ok".
    {
        MoveTo(fileMenu.bounds, barMenu.bounds.x1 + barItems[0].offset + 2, barMenu.bounds.y2 + 1);
        Play("move " + Middle(barMenu, 0) + "\npress\nwait 50\nmove " + Middle(fileMenu, 0) +
             "\nwait 50\nrelease\n");
        EXPECT_EQ(NewCommands(), (std::vector<uint16_t>{cmNew, 0}));
        auto* box = dynamic_cast<MessageBox*>(app->First());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->id, 7);
        Play("click " + Middle(box->okButton->bounds) + "\n");
        EXPECT_EQ(NewCommands(), std::vector<uint16_t>{cmNewConfirmed});
        for (View* v = app->First(); v != nullptr; v = v->Next()) EXPECT_NE(v->id, 7) << "the box closed";
    }
}

TEST_F(DemoScreenTest, ButtonsOfEachKindDeliverTheirCommands) {
    Play("click " + Middle(buttons[0]->bounds) + "\n");
    EXPECT_EQ(NewCommands(), std::vector<uint16_t>{1101});
    Play("click " + Middle(buttons[1]->bounds) + "\n");
    EXPECT_EQ(NewCommands(), std::vector<uint16_t>{1102});
    Play("click " + Middle(buttons[2]->bounds) + "\n");
    EXPECT_EQ(NewCommands(), std::vector<uint16_t>{1103});
    Play("click " + Middle(buttons[3]->bounds) + "\nclick " + Middle(buttons[3]->bounds) + "\n");
    EXPECT_EQ(NewCommands(), (std::vector<uint16_t>{1104, 1104}));
    // The hot keys reach the panel's buttons through the tree.
    Play("key alt+p\nkey r\n");
    EXPECT_EQ(NewCommands(), (std::vector<uint16_t>{1101, 1103})) << "R: the front-most of the two";
}

TEST_F(DemoScreenTest, ClosingTheAppDestroysEveryViewButTheStaticMenus) {
    app.reset();
    EXPECT_EQ(RootView, nullptr);
    EXPECT_EQ(FocusedView, nullptr);
    // The static menus are untouched and can be built again.
    EXPECT_EQ(barMenu.count, 2);
    barMenu.Init(0, 0, barItems, 2, 2, mnBar);
    EXPECT_EQ(barMenu.count, 2);
}

}  // namespace
