// The screen's start-up and teardown in-process on the headless host: what each step leaves
// behind with and without the data files, and that the teardown gives everything back.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppState.h"
#include "app/MainWindow.h"
#include "app/Screen.h"
#include "gfx/DriverTable.h"
#include "host/BuildConfig.h"
#include "host/Display.h"
#include "palette/Palette.h"
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/Button.h"
#include "ui/MessageBox.h"
#include "ui/NoticeWindow.h"
#include "ui/TextViewer.h"
#include "views/CommandSink.h"
#include "views/ViewSet.h"

namespace {

class SessionTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();  // every module reset
    }
    void TearDown() override {
        if (AppState.MainWindow != nullptr) {
            EndSession();
            AppState.Model.reset();
            CloseScreen();
        }
        ResetAppState();
        ResetViewsState();
        ResetModelState();
        ResetDriverState();
        ResetPalette();
        ResetUiFont();
        ToolkitTest::TearDown();
    }

    // The screen and the session as the program starts them, with the data files of dataDir.
    void Start(const std::string& dataDir, const std::string& fontPath) {
        AppState.ProgramDir = dataDir;
        AppState.InterfaceFontPath = fontPath;
        ASSERT_TRUE(StartScreen());
        AppState.Model =
            std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
        StartSession();
    }

    // The application's turns until the script has been played out.
    static void Play(const std::string& script) {
        std::string error;
        ASSERT_TRUE(host::headless::LoadScript(script, error)) << error;
        for (int turns = 0; turns < 100000 && !host::headless::ScriptFinished(); ++turns) {
            MouseStep();
            KeyStep();
        }
        EXPECT_TRUE(host::headless::ScriptFinished());
    }

    static std::string DataDir() { return std::string(VORLIN_SOURCE_DIR) + "/data/"; }
};

}  // namespace

TEST_F(SessionTest, StartsTheDefaultModeWithTheInterfaceColoursAndFont) {
    Start(DataDir(), DataDir() + "sansf16b.fnt");
    EXPECT_EQ(AppState.ModeAccepted, 1);
    EXPECT_EQ(ScreenWidth, 640);
    EXPECT_EQ(ScreenHeight, 480);
    EXPECT_TRUE(host::InGraphicsMode());
    for (int i = 0; i < kInterfaceColours; ++i) {
        SCOPED_TRACE(i);
        // Reserved at start-up (the warning picture may use them once more).
        EXPECT_GE(PaletteUseCount(i), 1);
        const PaletteColour c = GetColour(static_cast<uint8_t>(i));
        EXPECT_EQ(c.red, kDefaultPalette[i * 3]);
        EXPECT_EQ(c.blue, kDefaultPalette[i * 3 + 2]);
    }
    EXPECT_EQ(UiFont.proportional, 1);
    EXPECT_EQ(UiFont.advance[kAltCapCode + 1], 9);
}

TEST_F(SessionTest, LoadsTheDataFilesAndShowsTheNoticeOnTop) {
    Start(DataDir(), DataDir() + "sansf16b.fnt");
    EXPECT_TRUE(AppState.StrokeFontLoaded);
    ASSERT_NE(AppState.AboutText, nullptr);
    EXPECT_GT(std::string(AppState.AboutText.get()).size(), 10u);
    ASSERT_NE(AppState.WarningPicture, nullptr);
    EXPECT_EQ(WarningPicture, AppState.WarningPicture.get());
    ASSERT_NE(AppState.InfoBuffer, nullptr);
    EXPECT_EQ(AppState.HeightmapPicture, nullptr);

    ASSERT_NE(AppState.MainWindow, nullptr);
    EXPECT_EQ(RootView, AppState.MainWindow.get());
    ASSERT_NE(AppState.ViewArea, nullptr);
    EXPECT_NE(InstalledCommandSink(), nullptr);
    auto* notice = dynamic_cast<NoticeWindow*>(AppState.ViewArea->First());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->ownsText);
    EXPECT_EQ(Width(notice->bounds), 500);
    EXPECT_EQ(Height(notice->bounds), 390);
    // Centred in the view area (60, 44)-(639, 479).
    EXPECT_EQ(notice->bounds.x1, 60 + 289 - 250);
    EXPECT_EQ(notice->bounds.y1, 44 + 217 - 195);
    EXPECT_GT(std::string(notice->viewer->text).size(), 10u);
    // vorlin's notice is the only window in front of the view windows.
    EXPECT_EQ(dynamic_cast<MessageBox*>(notice->Next()), nullptr);

    // Its OK closes it and the program goes on.
    const Rect ok = notice->okButton->bounds;
    Play("click " + std::to_string(ok.x1 + 10) + " " + std::to_string(ok.y1 + 10));
    EXPECT_EQ(dynamic_cast<NoticeWindow*>(AppState.ViewArea->First()), nullptr);
    EXPECT_FALSE(AppState.QuitRequested);
}

TEST_F(SessionTest, GoesOnWithoutAnyDataFile) {
    const std::string empty = ::testing::TempDir() + "vorlin-empty-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(empty);
    Start(empty, empty + "sansf16b.fnt");
    EXPECT_FALSE(AppState.StrokeFontLoaded);
    EXPECT_EQ(AppState.AboutText, nullptr);
    EXPECT_EQ(AppState.WarningPicture, nullptr);
    EXPECT_EQ(WarningPicture, nullptr);
    // Without the font file the interface font stays blank, but the key caps are there.
    EXPECT_EQ(UiFont.glyphs[uint8_t('A')][5], 0);
    EXPECT_NE(UiFont.glyphs[kCtrlCapCode][1], 0);
    // A missing notice text shows an empty window.
    auto* notice = dynamic_cast<NoticeWindow*>(AppState.ViewArea->First());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(std::string(notice->viewer->text), "");
    std::filesystem::remove_all(empty);
}

TEST_F(SessionTest, TeardownGivesBackTheWindowThePicturesAndTheScreen) {
    Start(DataDir(), DataDir() + "sansf16b.fnt");
    EndSession();
    EXPECT_FALSE(AppState.StrokeFontLoaded);
    AppState.Model.reset();
    CloseScreen();
    EXPECT_EQ(AppState.MainWindow, nullptr);
    EXPECT_EQ(AppState.ViewArea, nullptr);
    EXPECT_EQ(AppState.AboutText, nullptr);
    EXPECT_EQ(AppState.WarningPicture, nullptr);
    EXPECT_EQ(WarningPicture, nullptr);
    EXPECT_EQ(RootView, nullptr);
    EXPECT_EQ(FocusedView, nullptr);
    EXPECT_EQ(InstalledCommandSink(), nullptr);
    for (EditView* v : FlatViews) EXPECT_EQ(v, nullptr);
    EXPECT_EQ(ThePerspectiveView, nullptr);
    EXPECT_FALSE(host::InGraphicsMode());
}

TEST_F(SessionTest, TheLoopRunsUntilTheConfirmedExit) {
    Start(DataDir(), DataDir() + "sansf16b.fnt");
    std::string error;
    ASSERT_TRUE(host::headless::LoadScript("key alt+f4\nkey enter\n", error)) << error;
    RunMainLoop();  // returns only once QuitRequested is set
    EXPECT_TRUE(AppState.QuitRequested);
    // The question was asked and answered: no box is left.
    EXPECT_EQ(dynamic_cast<MessageBox*>(AppState.ViewArea->First()), nullptr);
}

TEST_F(SessionTest, AModeWithoutADriverIsRefusedBeforeTheScreenIsUsed) {
    AppState.RequestedMode = 6;
    EXPECT_FALSE(StartScreen());
    EXPECT_EQ(AppState.ModeAccepted, 0);
    EXPECT_FALSE(host::InGraphicsMode());
    EXPECT_EQ(PaletteSize(), 0);
}

TEST_F(SessionTest, ACubeDraggedInTheFrontViewReachesTheModel) {
    Start(DataDir(), DataDir() + "sansf16b.fnt");
    auto* notice = dynamic_cast<NoticeWindow*>(AppState.ViewArea->First());
    ASSERT_NE(notice, nullptr);
    const Rect ok = notice->okButton->bounds;
    // The cube is the third tool icon; the drag runs the tool's gesture and the executor.
    Play("click " + std::to_string(ok.x1 + 10) + " " + std::to_string(ok.y1 + 10) +
         "\nclick 50 58\nwait 100\ndrag 150 100 250 200\nwait 100\n");
    EXPECT_EQ(AppState.CurrentTool, 6142);
    EXPECT_EQ(AppState.Model->VertexCount, 8);
    EXPECT_EQ(AppState.Model->JoinCount, 12);
    EXPECT_EQ(AppState.Model->PolygonCount, 6);
}
