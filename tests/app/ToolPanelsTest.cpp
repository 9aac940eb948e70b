// The tool option panels in the main window: which panel shows for which tool, the spinners
// bound to the settings and held to their ranges, and the panels' own commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "app/ToolPanels.h"
#include "records/ImageBuffer.h"
#include "tests/app/MainWindowFixture.h"
#include "ui/Button.h"
#include "ui/FileDialog.h"
#include "ui/IconPalette.h"
#include "ui/InputLine.h"
#include "ui/MenuBar.h"
#include "ui/Spinner.h"
#include "views/EditView.h"

namespace {

std::string At(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}
std::string ClickOn(const View* v) {
    return "click " + At((v->bounds.x1 + v->bounds.x2) / 2, (v->bounds.y1 + v->bounds.y2) / 2);
}

class ToolPanelsTest : public MainWindowTest {
  protected:
    template <class T>
    T* Panel(int tool) {
        auto* panel = dynamic_cast<T*>(window->toolPanels[tool]);
        EXPECT_NE(panel, nullptr) << "panel " << tool;
        return panel;
    }
    // A click on the first cell of a grid of icons, offset by cell cells.
    static std::string ClickCell(const IconPalette* icons, int cell) {
        return "click " + At(icons->bounds.x1 + cell * icons->cellWidth + 10, icons->bounds.y1 + 10);
    }
};

TEST_F(ToolPanelsTest, EveryToolHasItsTitledPanelAndSelectsStartsInFront) {
    const char* titles[kToolCount] = {
        "Select: Move/Resize", "Square", "Cube",   "Dot", "Line", "Cone", "Circle", "Cylinder", "Sphere",
        "Rotated form",        "Grid",   "3d Text"};
    const int share = MenuBarShare(window->menuBar->bounds);
    for (int n = 0; n < kToolCount; ++n) {
        SCOPED_TRACE(n);
        auto* panel = Panel<ToolPanel>(n);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->title, titles[n]);
        EXPECT_EQ(panel->Owner(), window->optionStrip);
        EXPECT_EQ(panel->bounds, R(60, 0, 639, 43));
        EXPECT_EQ(panel->menuBarShare, share);
        EXPECT_EQ(panel->options & (ofTiled | ofAllKeys), ofTiled | ofAllKeys);
    }
    EXPECT_EQ(window->optionStrip->First(), window->toolPanels[0]);
    EXPECT_EQ(window->optionStrip->Last(), window->toolPanels[11]);
}

TEST_F(ToolPanelsTest, ChoosingAToolBringsItsPanelToTheFront) {
    AppState.StrokeFontLoaded = true;  // no font question for the Text tool
    for (int n : {9, 3, 11, 10, 0, 5}) {
        SCOPED_TRACE(n);
        Send(ToolCommand(n));
        EXPECT_EQ(window->optionStrip->First(), window->toolPanels[n]);
        EXPECT_TRUE(Panel<ToolPanel>(n)->InFront());
    }
    // Clicking the tool icon does the same.
    const Rect icons = window->toolIcons->bounds;
    Play("click " + At(icons.x1 + 2 * kIconCell + 10, icons.y1 + kIconCell + 10));  // cell 5
    EXPECT_EQ(window->optionStrip->First(), window->toolPanels[5]);
}

// Every spinner of every panel: bound to its setting, stepped by its arrows, held to its range.
TEST_F(ToolPanelsTest, SpinnersStepTheirSettingWithinTheirRange) {
    struct Case {
        const char* name;
        int tool;
        std::function<Spinner*(MainWindow&)> spinner;
        uint16_t* setting;
        int min, max;
    };
    auto segments = [](MainWindow& w, int tool) { return dynamic_cast<SegmentsPanel*>(w.toolPanels[tool]); };
    const Case cases[] = {
        {"copies", 0,
         [](MainWindow& w) { return dynamic_cast<SelectPanel*>(w.toolPanels[0])->copiesSpinner; },
         &AppState.CopiesCount, 1, 30},
        {"cone", 5, [&](MainWindow& w) { return segments(w, 5)->segmentsSpinner; }, &AppState.ConeSegments, 3,
         60},
        {"circle", 6, [&](MainWindow& w) { return segments(w, 6)->segmentsSpinner; },
         &AppState.CircleSegments, 3, 60},
        {"cylinder", 7, [&](MainWindow& w) { return segments(w, 7)->segmentsSpinner; },
         &AppState.CylinderSegments, 3, 60},
        {"sphere segments", 8, [&](MainWindow& w) { return segments(w, 8)->segmentsSpinner; },
         &AppState.SphereSegments, 3, 60},
        {"sphere levels", 8, [&](MainWindow& w) { return segments(w, 8)->levelsSpinner; },
         &AppState.SphereLevels, 3, 60},
        {"rotated form", 9,
         [](MainWindow& w) { return dynamic_cast<RotatedFormPanel*>(w.toolPanels[9])->segmentsSpinner; },
         &AppState.RotatedFormSegments, 3, 30},
        {"grid columns", 10,
         [](MainWindow& w) { return dynamic_cast<GridPanel*>(w.toolPanels[10])->columnsSpinner; },
         &AppState.GridColumns, 3, 30},
        {"grid rows", 10,
         [](MainWindow& w) { return dynamic_cast<GridPanel*>(w.toolPanels[10])->rowsSpinner; },
         &AppState.GridRows, 3, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(ToolCommand(c.tool));
        Spinner* spinner = c.spinner(*window);
        ASSERT_NE(spinner, nullptr);
        EXPECT_EQ(spinner->field->min, c.min);
        EXPECT_EQ(spinner->field->max, c.max);
        const uint16_t start = static_cast<uint16_t>(c.min + 5);
        *c.setting = start;
        Play(ClickOn(spinner->rightArrow));
        EXPECT_EQ(*c.setting, start + 1);
        Play(ClickOn(spinner->leftArrow) + "\n" + ClickOn(spinner->leftArrow));
        EXPECT_EQ(*c.setting, start - 1);
        // At the top end the right arrow goes no higher, at the bottom the left no lower.
        *c.setting = static_cast<uint16_t>(c.max);
        Play(ClickOn(spinner->rightArrow));
        EXPECT_EQ(*c.setting, c.max);
        *c.setting = static_cast<uint16_t>(c.min);
        Play(ClickOn(spinner->leftArrow));
        EXPECT_EQ(*c.setting, c.min);
    }
}

TEST_F(ToolPanelsTest, OnlyTheFrontPanelTakesKeys) {
    // The Grid panel's "Checkered" answers the C key only while its panel is in front; hidden, the
    // key belongs to the main window's table (Copy).
    Send(ToolCommand(5));
    window->commands.clear();
    Play("key c");
    EXPECT_FALSE(AppState.Checkered);
    EXPECT_EQ(window->commands, std::vector<uint16_t>{cmCopy});
    Send(ToolCommand(10));
    window->commands.clear();
    Play("key c");
    EXPECT_TRUE(AppState.Checkered);
    EXPECT_TRUE(window->commands.empty());
}

TEST_F(ToolPanelsTest, SelectPanelIconsSetModeKindAndConnect) {
    auto* panel = Panel<SelectPanel>(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(AppState.SelectMode, kSelectMoveResize);
    Play(ClickCell(panel->modeIcons, 1));
    EXPECT_EQ(AppState.SelectMode, kSelectRotate);
    EXPECT_EQ(panel->title, "Select: Rotate");
    Play(ClickCell(panel->modeIcons, 2));
    EXPECT_EQ(AppState.SelectMode, kSelectDeform);
    EXPECT_EQ(panel->title, "Select: Deform");
    Play(ClickCell(panel->modeIcons, 0));
    EXPECT_EQ(AppState.SelectMode, kSelectMoveResize);
    EXPECT_EQ(panel->title, "Select: Move/Resize");
    EXPECT_EQ(AppState.DrawPasses, dpAll);

    Play(ClickCell(panel->kindIcons, 1));
    EXPECT_EQ(AppState.SelectKind, kSelectByShape);
    Play(ClickCell(panel->kindIcons, 0));
    EXPECT_EQ(AppState.SelectKind, kSelectByRectangle);

    EXPECT_FALSE(AppState.ConnectCopies);
    Play(ClickCell(panel->connectIcon, 0));
    EXPECT_TRUE(AppState.ConnectCopies);
    Play(ClickCell(panel->connectIcon, 0));
    EXPECT_FALSE(AppState.ConnectCopies);
}

TEST_F(ToolPanelsTest, SwitchingToRotateReplacesTheHandlesByTheRotateFrame) {
    // Two vertices selected in the views.
    Model& model = *AppState.Model;
    model.AddVertex(Vector3{Real48(-20), Real48(-20), Real48(-20)});
    model.AddVertex(Vector3{Real48(20), Real48(20), Real48(20)});
    model.SelectAll();
    DrawView(window.get());
    const std::vector<uint8_t> before = host::headless::FramebufferRgb(false);
    auto* panel = Panel<SelectPanel>(0);
    ASSERT_NE(panel, nullptr);
    Play(ClickCell(panel->modeIcons, 1));
    const std::vector<uint8_t> rotated = host::headless::FramebufferRgb(false);
    // Every flat view shows something else now.
    for (const EditView* view : window->editViews) {
        int changed = 0;
        for (int y = view->bounds.y1; y <= view->bounds.y2; ++y) {
            for (int x = view->bounds.x1; x <= view->bounds.x2; ++x) {
                const size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
                changed += before[i] != rotated[i];
            }
        }
        EXPECT_GT(changed, 0) << "plane " << static_cast<int>(view->plane);
    }
    // And what it shows is the rotate frame alone: the screen drawn afresh in that mode is the same.
    DrawView(window.get());
    EXPECT_EQ(host::headless::FramebufferRgb(false), rotated);
    // Switching back gives the very same picture: the XOR frame was taken off whole.
    Play(ClickCell(panel->modeIcons, 0));
    EXPECT_EQ(host::headless::FramebufferRgb(false), before);
}

TEST_F(ToolPanelsTest, RotatedFormButtonsRunRotateAroundOnTheSelection) {
    // A selected outline of two points off the y axis, turned about y into a ring of faces.
    Model& model = *AppState.Model;
    model.AddVertex(Vector3{Real48(10), Real48(0), Real48(0)});
    model.AddVertex(Vector3{Real48(10), Real48(10), Real48(0)});
    model.AddJoin(0, 1);
    model.SelectAll();
    AppState.RotatedFormSegments = 6;
    Send(ToolCommand(9));
    auto* panel = Panel<RotatedFormPanel>(9);
    ASSERT_NE(panel, nullptr);
    const TextButton* y = nullptr;
    for (View* v = panel->First(); v != nullptr; v = v->Next()) {
        if (auto* b = dynamic_cast<TextButton*>(v); b != nullptr && b->title == "Y") y = b;
    }
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->command, cmRotateAroundY);
    Play(ClickOn(y));
    EXPECT_GT(model.PolygonCount, 0);
    EXPECT_EQ(model.PolygonCount % 6, 0) << "one face per segment and outline edge";
}

TEST_F(ToolPanelsTest, GridPanelSetsCheckeredAndKindAndOpensTheHeightmapDialog) {
    Send(ToolCommand(10));
    auto* panel = Panel<GridPanel>(10);
    ASSERT_NE(panel, nullptr);
    const TextButton* checkered = nullptr;
    const TextButton* loadMap = nullptr;
    for (View* v = panel->First(); v != nullptr; v = v->Next()) {
        if (auto* b = dynamic_cast<TextButton*>(v)) (b->title == "Checkered" ? checkered : loadMap) = b;
    }
    ASSERT_NE(checkered, nullptr);
    ASSERT_NE(loadMap, nullptr);
    Play(ClickOn(checkered));
    EXPECT_TRUE(AppState.Checkered);
    Play(ClickOn(checkered));
    EXPECT_FALSE(AppState.Checkered);

    const uint16_t kinds[][2] = {{cmGridSineWave, 2}, {cmGridHeightmap, 3}, {cmGridFlat, 1}};
    for (const auto& k : kinds) {
        DispatchScope scope;
        SendCommand(k[0], panel, nullptr, nullptr);
        EXPECT_EQ(AppState.GridKind, k[1]) << k[0];
    }

    AppState.FontDir = std::string(VORLIN_SOURCE_DIR) + "/data/";
    Play(ClickOn(loadMap));
    auto* dialog = dynamic_cast<FileDialog*>(ChildWithId(Area(), kIdHeightmapDialog));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->okCommand, cmHeightmapChosen);
    EXPECT_EQ(dialog->mask, "*.pcx");
}

TEST_F(ToolPanelsTest, GridKindMenuChoosesTheKindWithTheMouse) {
    Send(ToolCommand(10));
    auto* panel = Panel<GridPanel>(10);
    ASSERT_NE(panel, nullptr);
    const MenuBar* bar = nullptr;
    for (View* v = panel->First(); v != nullptr; v = v->Next()) {
        if (auto* b = dynamic_cast<MenuBar*>(v)) bar = b;
    }
    ASSERT_NE(bar, nullptr);
    const Menu& menu = bar->menu;
    ASSERT_EQ(menu.count, 1);
    ASSERT_NE(menu.items[0].submenu, nullptr);
    const Menu& kinds = *menu.items[0].submenu;
    ASSERT_EQ(kinds.count, 3);
    EXPECT_EQ(kinds.items[1].text, "Sine Wave");
    // Press on the bar item, let go on the second item of its pull-down, which opens below it.
    const Rect item = menu.ItemRect(menu.items[0]);
    Menu& pullDown = *menu.items[0].submenu;
    MoveTo(pullDown.bounds, menu.bounds.x1 + menu.items[0].offset + menu.margin, menu.bounds.y2 + 1);
    const Rect sine = pullDown.ItemRect(pullDown.items[1]);
    Play("move " + At(item.x1 + 5, item.y1 + 5) + "\npress\nwait 50\nmove " + At(sine.x1 + 5, sine.y1 + 5) +
         "\nwait 50\nrelease\n");
    EXPECT_EQ(AppState.GridKind, 2);
}

TEST_F(ToolPanelsTest, TextPanelEditsTheTextAndTheTKeyFocusesItsBox) {
    AppState.StrokeFontLoaded = true;
    // A selected quad, so that the Triangulate the key also sends has work and no notice.
    Model& model = *AppState.Model;
    for (int i = 0; i < 4; ++i)
        model.AddVertex(Vector3{Real48(10 * (i % 2)), Real48(10 * (i / 2)), Real48(0)});
    model.AddQuad(0, 1, 3, 2, pfClosed);
    model.SelectAll();
    Send(ToolCommand(11));
    auto* panel = Panel<TextPanel>(11);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(FocusedView, panel->textBox);
    window->commands.clear();
    Play("key alt+t");
    EXPECT_EQ(FocusedView, panel->textBox);
    // The key also went on to the main window's table.
    EXPECT_EQ(window->commands, std::vector<uint16_t>{cmTriangulate});
    Play("key h\nkey i");
    EXPECT_EQ(AppState.Text3D, "hi");
    EXPECT_EQ(panel->textBox->Text(), "hi");
}

TEST_F(ToolPanelsTest, TheTKeyLeavesTheFocusWhenTheTextPanelIsHidden) {
    Play("key t");
    auto* panel = Panel<TextPanel>(11);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(FocusedView, panel->textBox);
    EXPECT_TRUE(AppState.Text3D.empty());
}

TEST_F(ToolPanelsTest, TheEmptyTextNoticesOkFocusesTheTextBox) {
    auto* panel = Panel<TextPanel>(11);
    ASSERT_NE(panel, nullptr);
    Send(cmLoadHeightmap);
    EXPECT_EQ(FocusedView, panel->textBox);
}

TEST_F(ToolPanelsTest, HeightmapChosenLoadsThePictureOrSaysItIsMissing) {
    const std::string dir = std::string(VORLIN_SOURCE_DIR) + "/data/";
    auto send = [&](const std::string& name) {
        auto dialog = std::make_unique<FileDialog>(0, 0, cmCancel, cmHeightmapChosen, "Load Heightmap", dir,
                                                   "*.pcx", window.get());
        FileDialog* d =
            static_cast<FileDialog*>(InsertChild(Area(), std::move(dialog), plCentre, kIdHeightmapDialog));
        d->nameLine->SetText(name);
        DispatchScope scope;
        SendCommand(cmHeightmapChosen, window.get(), d, d);
        CloseView(d);
    };
    AppState.FontDir = "/fonts/";
    send(dir + "warn.pcx");
    ASSERT_NE(AppState.HeightmapPicture, nullptr);
    EXPECT_EQ(AppState.HeightmapPicture->kind, ikBytePerPixel);
    EXPECT_EQ(ChildWithId(Area(), kIdFileNotFound), nullptr);
    EXPECT_EQ(ChildWithId(Area(), kIdFontError), nullptr);
    // The dialog's directory is not kept.
    EXPECT_EQ(AppState.FontDir, "/fonts/");
    send(dir + "no-such-map.pcx");
    EXPECT_NE(ChildWithId(Area(), kIdFileNotFound), nullptr);
    EXPECT_NE(AppState.HeightmapPicture, nullptr) << "a missing file keeps the picture";
    // A file too short for its header gives no picture and says so.
    const std::string bad = ::testing::TempDir() + "vorlin-bad-map-" + std::to_string(getpid()) + ".pcx";
    {
        std::ofstream out(bad, std::ios::binary);
        out << "PCX";
    }
    send(bad);
    std::remove(bad.c_str());
    EXPECT_EQ(AppState.HeightmapPicture, nullptr);
    EXPECT_NE(ChildWithId(Area(), kIdFontError), nullptr);
}

}  // namespace

namespace {

TEST_F(ToolPanelsTest, PanelsDrawTheirFaceAndEdgesAndLeaveTheMenuBarItsPart) {
    const Rect b = window->toolPanels[0]->bounds;
    const int m = Panel<ToolPanel>(0)->menuBarShare;
    ASSERT_GT(m, 0);
    std::vector<uint8_t> before;
    for (int x = b.x1; x < b.x1 + m - 1; ++x) before.push_back(Pixel(x, b.y1 + 5));
    for (int tool : {0, 5, 10}) {
        SCOPED_TRACE(tool);
        Send(ToolCommand(tool));
        DrawView(window->optionStrip);
        // The chequered face, where no control lies: colours 4 and 9 by the pattern's parity.
        for (int x = b.x2 - 12; x < b.x2 - 2; ++x) {
            for (int y : {b.y1 + 2, b.y1 + 30}) {
                const bool set = ((0xAA >> (7 - x % 8)) & 1) != (y % 2);
                EXPECT_EQ(Pixel(x, y), set ? 4 : 9) << x << "," << y;
            }
        }
        EXPECT_EQ(Pixel(b.x1 + m + 10, b.y1), 5);   // top edge right of the menu bar
        EXPECT_EQ(Pixel(b.x1 + m, b.y1 + 21), 5);   // the step down beside it
        EXPECT_EQ(Pixel(b.x1 + 10, b.y1 + 23), 5);  // under the menu bar
        EXPECT_EQ(Pixel(b.x1, b.y1 + 30), 5);       // left edge
        EXPECT_EQ(Pixel(b.x1 + 100, b.y2 - 1), 2);
        EXPECT_EQ(Pixel(b.x1 + 100, b.y2), 1);
        // The menu bar's part of the top row is untouched (the Grid's first spinner, placed at
        // 183, reaches one pixel into its last column).
        std::vector<uint8_t> after;
        for (int x = b.x1; x < b.x1 + m - 1; ++x) after.push_back(Pixel(x, b.y1 + 5));
        EXPECT_EQ(after, before);
    }
}

}  // namespace
