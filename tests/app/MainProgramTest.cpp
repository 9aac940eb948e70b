// End to end: the real programs started headless with a script that closes the start-up notice,
// photographs the main window, opens the system menu and leaves with Alt+F4 and "Ok". The parts
// of the pictures that this shell draws (the left column, the menu bar, the system menu) are
// compared with reference pictures in tests/data/app: a missing reference is written and fails;
// a different picture is written beside it as NAME-ACTUAL.png and fails.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/LiteNotice.h"
#include "app/MainLayout.h"
#include "app/MainMenus.h"
#include "app/MainWindow.h"
#include "app/Screen.h"
#include "app/StartUp.h"
#include "host/PngWriter.h"
#include "records/UiFont.h"
#include "tests/host/PngDecode.h"
#include "tests/support/GoldenPicture.h"
#include "tests/support/HeadlessSession.h"
#include "ui/Button.h"
#include "ui/MessageBox.h"

using namespace headless_session;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::RunProgram;

namespace {

class MainProgram : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        dir_ = FreshDirectory(std::string("main-") + GetParam());
        // The menus are measured in the interface font, as the program measures them.
        ASSERT_TRUE(LoadInterfaceFontAndMenus());
    }
    void TearDown() override {
        ResetUiFont();
        std::filesystem::remove_all(dir_);
    }

    bool Lite() const { return std::string(GetParam()) == "vorlin-lite"; }

    ProgramResult Run(const std::string& script) { return RunScript(dir_, script, GetParam()); }

    // Compares the area of a screenshot with tests/data/app/NAME.png.
    void ExpectPictureMatches(const std::string& shot, const std::string& name, const Rect& area) {
        png_test::Picture picture;
        std::string error;
        ASSERT_TRUE(png_test::DecodePng(ReadBytes(dir_ + "/" + shot), picture, error))
            << shot << ": " << error;
        ASSERT_EQ(picture.width, kScreenWidth);
        ASSERT_EQ(picture.height, kScreenHeight);
        const int width = area.x2 - area.x1 + 1, height = area.y2 - area.y1 + 1;
        const std::vector<uint8_t> crop = golden::CropRgb(picture.rgb, kScreenWidth, area);
        EXPECT_TRUE(golden::MatchesReference(std::string(VORLIN_TEST_DATA_DIR) + "/app/" + name + ".png",
                                             width, height, crop));
    }

    std::string dir_;
};

}  // namespace

TEST_P(MainProgram, StartsShowsItsWindowOpensAMenuAndLeavesThroughTheExitQuestion) {
    const std::string noticeOk = StartUpNoticeOk();

    // The system menu opens under the bar's first item; a click that does not move leaves it
    // open, and the next press elsewhere closes it without a choice.
    const Rect bar = MainMenuBar.bounds;
    const MenuItem& systemItem = MainMenuBar.items[0];
    const std::string systemTitle = Point(systemItem.offset + MainMenuBar.margin + 4, 10);
    Rect systemMenu = SystemMenu.bounds;
    if (Lite()) {
        // vorlin-lite has no "Object information" item; its menu is measured without it.
        MenuItem liteItems[3] = {SystemMenu.items[0], SystemMenu.items[1], SystemMenu.items[3]};
        Menu lite;
        lite.Init(0, 0, liteItems, 3, SystemMenu.margin, 0);
        systemMenu = lite.bounds;
    }
    MoveTo(systemMenu, bar.x1 + systemItem.offset + MainMenuBar.margin, bar.y2 + 1);

    // The Exit question's "Ok", centred in the view area like every box.
    ConfirmBox question(0, 0, cmCancel, cmQuit, kExitQuestion);
    const Rect box = CentredInViewArea(question.bounds);
    const Rect& okButton = question.okButton->bounds;
    const std::string questionOk = Point(box.x1 + okButton.x1 + 10, box.y1 + okButton.y1 + 10);

    const std::string script =
        Lines({"wait 200", "click " + noticeOk, "wait 100", "shot window.png", "click " + systemTitle,
               "wait 100", "shot menu.png", "click 400 10", "key alt+f4", "wait 100", "click " + questionOk});
    const ProgramResult result = Run(script);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, std::string(kFarewellLine) + "\n");
    // The whole script was played (the click on "Ok" was its last line): the host reports nothing.
    EXPECT_EQ(result.standardError, "");

    const Rect leftColumn{0, 23, kLeftColumnWidth - 1, kScreenHeight - 1};
    ExpectPictureMatches("window.png", "left_column", leftColumn);
    ExpectPictureMatches("window.png", "menu_bar", bar);
    ExpectPictureMatches("menu.png", Lite() ? "system_menu_lite" : "system_menu", systemMenu);
}

TEST_P(MainProgram, FileMenuCascadesIntoTheFormatsOfTheBuild) {
    const std::string noticeOk = StartUpNoticeOk();
    // File is the bar's second item; "Load.." the File menu's second, which opens the formats.
    const MenuItem& fileItem = MainMenuBar.items[1];
    const Rect bar = MainMenuBar.bounds;
    Rect file = FileMenu.bounds;
    MoveTo(file, bar.x1 + fileItem.offset + MainMenuBar.margin, bar.y2 + 1);
    const MenuItem& loadItem = FileMenu.items[1];
    ASSERT_EQ(loadItem.submenu, &FormatMenu);
    Rect formats = FormatMenu.bounds;
    if (Lite()) {
        // vorlin-lite has no JAVA and OPENGL entries; it is measured without them.
        std::vector<MenuItem> items;
        for (int i = 0; i < FormatMenu.count; ++i) {
            const uint16_t command = FormatMenu.items[i].command;
            if (command != kFormatJava && command != kFormatOpenGl) items.push_back(FormatMenu.items[i]);
        }
        Menu lite;
        lite.Init(0, 0, items.data(), static_cast<int>(items.size()), FormatMenu.margin, 0);
        formats = lite.bounds;
    }
    MoveTo(formats, file.x2 + 1, file.y1 + loadItem.offset + FileMenu.margin);

    const int loadY = file.y1 + FileMenu.margin + loadItem.offset + kItemHeight / 2;
    const ProgramResult result =
        // A click on the title that does not move leaves the File menu open without a button
        // held; moving onto "Load.." opens the formats; a press away from the menus closes both.
        Run(Lines({"wait 200", "click " + noticeOk, "wait 100", "click " + Point(fileItem.offset + 8, 10),
                   "wait 100", "move " + Point(file.x1 + 20, loadY), "wait 200", "shot formats.png",
                   "click 400 10", "key alt+f4", "key enter"}));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, std::string(kFarewellLine) + "\n");
    EXPECT_EQ(result.standardError, "");
    ExpectPictureMatches("formats.png", Lite() ? "format_menu_lite" : "format_menu", formats);
}

// Loads a Wavefront file through File, Load.., "WOBJ" and its file box, and saves it through
// File, Save as.., "STL": the STL file holds the square's two triangles, Z up.
TEST_P(MainProgram, LoadsWavefrontAndSavesStlThroughTheFormatMenu) {
    std::ofstream(dir_ + "/square.obj") << "v 0 0 0\nv 10 0 0\nv 10 20 0\nv 0 20 0\nf 1 2 3 4\n";
    const std::string noticeOk = StartUpNoticeOk();
    const MenuItem& fileItem = MainMenuBar.items[1];
    const Rect bar = MainMenuBar.bounds;
    Rect file = FileMenu.bounds;
    MoveTo(file, bar.x1 + fileItem.offset + MainMenuBar.margin, bar.y2 + 1);
    // The format list of this build (vorlin-lite has no JAVA and OPENGL).
    std::vector<MenuItem> items;
    for (int i = 0; i < FormatMenu.count; ++i) {
        const uint16_t command = FormatMenu.items[i].command;
        if (!Lite() || (command != kFormatJava && command != kFormatOpenGl))
            items.push_back(FormatMenu.items[i]);
    }
    Menu formats;
    formats.Init(0, 0, items.data(), static_cast<int>(items.size()), FormatMenu.margin, 0);
    // Opens the File menu, moves onto its item and clicks the format in the list beside it.
    auto choose = [&](int fileIndex, uint16_t format) {
        const MenuItem& item = FileMenu.items[fileIndex];
        const int itemY = file.y1 + FileMenu.margin + item.offset + kItemHeight / 2;
        const int listY = file.y1 + item.offset + FileMenu.margin;
        int formatY = 0;
        for (int i = 0; i < formats.count; ++i) {
            if (formats.items[i].command == format)
                formatY = listY + formats.margin + formats.items[i].offset + kItemHeight / 2;
        }
        return std::vector<std::string>{"click " + Point(fileItem.offset + 8, 10), "wait 100",
                                        "move " + Point(file.x1 + 20, itemY),      "wait 200",
                                        "move " + Point(file.x2 + 15, formatY),    "wait 100",
                                        "click " + Point(file.x2 + 15, formatY),   "wait 200"};
    };
    std::vector<std::string> lines = {"wait 200", "click " + noticeOk, "wait 100"};
    for (const std::string& line : choose(1, kFormatWavefront)) lines.push_back(line);
    // The file box lists the directory's "*.OBJ" files; a double click on the first loads it.
    const Rect box = CentredInViewArea(Rect{0, 0, 300, 252});
    lines.insert(lines.end(),
                 {"shot load.png", "doubleclick " + Point(box.x1 + 30, box.y2 - 168 + 12), "wait 200"});
    for (const std::string& line : choose(3, kFormatStl)) lines.push_back(line);
    // Alt+N goes to the name line, whose text the name typed replaces.
    lines.insert(lines.end(), {"key alt+n", "type " + dir_ + "/square.stl", "shot save.png", "key enter",
                               "wait 200", "key alt+f4", "key enter"});
    std::string script;
    for (const std::string& line : lines) script += line + "\n";
    const ProgramResult result = Run(script);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "");
    // The file box keeps the name as it was typed.
    const std::vector<uint8_t> stl = ReadBytes(dir_ + "/square.stl");
    ASSERT_EQ(stl.size(), 84u + 2 * 50) << "the square as two triangles";
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
            float p[3];
            std::memcpy(p, stl.data() + 84 + 50 * t + 12 + 12 * k, sizeof p);
            EXPECT_EQ(p[1], 0) << "the Wavefront file's Z is STL's Y";
            EXPECT_TRUE(p[2] == 0 || p[2] == 20) << "the Wavefront file's Y (up) is STL's Z (up)";
        }
    }
}

TEST_P(MainProgram, CancelLeavesTheProgramRunningUntilExitIsConfirmed) {
    ConfirmBox question(0, 0, cmCancel, cmQuit, kExitQuestion);
    const Rect box = CentredInViewArea(question.bounds);
    const Rect& cancel = question.cancelButton->bounds;
    // Cancel first: the program goes on and asks again on the second Alt+F4.
    const std::string script =
        Lines({"key alt+f4", "click " + Point(box.x1 + cancel.x1 + 10, box.y1 + cancel.y1 + 10), "key alt+f4",
               "key enter"});
    const ProgramResult result = Run(script);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, std::string(kFarewellLine) + "\n");
    EXPECT_EQ(result.standardError, "");

    // Without the confirmation the program is still running when the script ends.
    const ProgramResult unanswered = Run("key alt+f4\n");
    EXPECT_EQ(unanswered.exitCode, 3);
    EXPECT_EQ(unanswered.standardOutput, "");
    EXPECT_NE(unanswered.standardError.find("still running"), std::string::npos) << unanswered.standardError;
}

TEST_P(MainProgram, RunsWithoutAnyDataFiles) {
    // No font, no texts, no pictures: the program starts, draws with a blank font and leaves.
    ProgramRun run;
    run.program = GetParam();
    const std::string scriptPath = dir_ + "/script.txt";
    std::ofstream(scriptPath) << "key alt+f4\nkey enter\n";
    run.workingDirectory = dir_;
    run.environment = {{"VORLIN_HOST", "headless"},
                       {"VORLIN_SCRIPT", scriptPath},
                       {"VORL_dir", dir_},
                       {"KIVO_fontdir", dir_ + "/missing.fnt"}};
    run.unset = {"VORLIN_FREE_MEMORY"};
    const ProgramResult result = RunProgram(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, std::string(kFarewellLine) + "\n");
    EXPECT_EQ(result.standardError, "");
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, MainProgram, ::testing::Values("vorlin", "vorlin-lite"),
                         [](const auto& info) {
                             return std::string(info.param) == "vorlin" ? "Full" : "Lite";
                         });

// vorlin-lite's one-line notice over the main window.
class LiteProgram : public MainProgram {};

TEST_P(LiteProgram, ShowsItsNoticeBehindTheStartUpNoticeUntilItsOkIsPressed) {
    const std::string noticeOk = StartUpNoticeOk();
    InfoBox liteBox(0, 0, 0, kLiteNotice);
    const Rect box = CentredInViewArea(liteBox.bounds);
    const Rect& ok = liteBox.okButton->bounds;
    ConfirmBox question(0, 0, cmCancel, cmQuit, kExitQuestion);
    const Rect questionBox = CentredInViewArea(question.bounds);
    const Rect& questionOk = question.okButton->bounds;
    const ProgramResult result = Run(
        Lines({"wait 200", "click " + noticeOk, "wait 100", "shot with.png",
               "click " + Point(box.x1 + ok.x1 + 10, box.y1 + ok.y1 + 10), "wait 100", "shot without.png",
               "key alt+f4", "wait 100",
               "click " + Point(questionBox.x1 + questionOk.x1 + 10, questionBox.y1 + questionOk.y1 + 10)}));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, std::string(kFarewellLine) + "\n");
    EXPECT_EQ(result.standardError, "");

    // The box was there once the start-up notice had gone, and its "Ok" took it away.
    png_test::Picture with, without;
    std::string error;
    ASSERT_TRUE(png_test::DecodePng(ReadBytes(dir_ + "/with.png"), with, error)) << error;
    ASSERT_TRUE(png_test::DecodePng(ReadBytes(dir_ + "/without.png"), without, error)) << error;
    int changed = 0;
    for (int y = box.y1; y <= box.y2; ++y) {
        for (int x = box.x1; x <= box.x2; ++x) {
            const size_t i = (static_cast<size_t>(y) * kScreenWidth + x) * 3;
            if (with.rgb[i] != without.rgb[i] || with.rgb[i + 1] != without.rgb[i + 1]) ++changed;
        }
    }
    EXPECT_GT(changed, (Width(box) * Height(box)) / 2);
}

INSTANTIATE_TEST_SUITE_P(LiteOnly, LiteProgram, ::testing::Values("vorlin-lite"));
