// The screen's start-up, the main loop and the teardown.
#include "app/Screen.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/AppState.h"
#include "app/CommandExecutor.h"
#include "app/LiteNotice.h"
#include "app/MainWindow.h"
#include "gfx/DriverTable.h"
#include "gfx/Picture.h"
#include "gfx/StrokeFont.h"
#include "host/BuildConfig.h"
#include "host/FileDrop.h"
#include "model/Model.h"
#include "palette/Palette.h"
#include "records/UiFont.h"
#include "ui/EventLoop.h"
#include "ui/FileUtils.h"
#include "ui/Input.h"
#include "ui/MessageBox.h"
#include "ui/NoticeWindow.h"
#include "ui/TextViewer.h"
#include "ui/ValueWatch.h"
#include "views/CommandSink.h"
#include "views/SelectGesture.h"

namespace {

// Rows 1 to 12 of the two cells of each key cap; rows 13 to 16 stay empty.
constexpr uint8_t kCapRows = 12;
constexpr uint8_t kCtrlCap[2][kCapRows] = {
    {0x00, 0x7F, 0x80, 0x9F, 0xA2, 0xA2, 0xA2, 0xA2, 0xA2, 0x9A, 0x80, 0x7F},
    {0x00, 0xFE, 0x01, 0xC9, 0xA9, 0xA9, 0xC9, 0xA9, 0xA9, 0xAD, 0x01, 0xFE},
};
constexpr uint8_t kAltCap[2][kCapRows] = {
    {0x00, 0x7F, 0x80, 0x92, 0xAA, 0xAA, 0xAA, 0xBA, 0xAA, 0xAB, 0x80, 0x7F},
    {0x00, 0xFC, 0x02, 0x3A, 0x12, 0x12, 0x12, 0x12, 0x12, 0xD2, 0x02, 0xFC},
};
// The advances of the first and second cell of a cap: the caps touch the following text.
constexpr uint8_t kCapAdvances[2] = {8, 9};

// The start-up notice's size.
constexpr int kNoticeWidth = 500;
constexpr int kNoticeHeight = 390;

void CopyCap(uint8_t firstCode, const uint8_t (&cap)[2][kCapRows]) {
    for (int cell = 0; cell < 2; ++cell) {
        uint8_t(&glyph)[kGlyphRows] = UiFont.glyphs[firstCode + cell];
        std::memset(glyph, 0, sizeof glyph);
        std::memcpy(glyph, cap[cell], kCapRows);
        UiFont.advance[firstCode + cell] = kCapAdvances[cell];
    }
}

MainWindow* TheMainWindow() {
    return static_cast<MainWindow*>(AppState.MainWindow.get());
}

}  // namespace

void AddKeyCaps() {
    CopyCap(kCtrlCapCode, kCtrlCap);
    CopyCap(kAltCapCode, kAltCap);
    UiFont.proportional = 1;
}

bool StartScreen() {
    const DriverDescriptor* mode = ModeDescriptor(AppState.RequestedMode);
    AppState.ModeAccepted = mode != nullptr && SelectDriver(*mode) ? 1 : 0;
    // The default mode's result is not looked at when it was not asked for by name; but with no
    // mode at all nothing could be drawn, so that ends the run as a refused mode does.
    if (AppState.ModeAccepted == 0) return false;
    ReservePalette(0, kInterfaceColours);
    // A missing font leaves the text blank as it always did; a font that is there but cannot be
    // read would do the same without a word, so that is said.
    if (FileExists(AppState.InterfaceFontPath) && !LoadUiFont(AppState.InterfaceFontPath)) {
        std::fprintf(stderr,
                     "The interface font %s cannot be read (a font of 256 glyphs of 16 rows is "
                     "needed); the interface text stays blank.\n",
                     AppState.InterfaceFontPath.c_str());
    }
    AddKeyCaps();
    return true;
}

void StartSession() {
    const std::string& dir = AppState.ProgramDir;
    const std::string strokeFontPath = dir + "simp.chr";
    AppState.StrokeFontLoaded =
        FileExists(strokeFontPath) && LoadStrokeFont(strokeFontPath, AppState.StrokeFont);
    if (FileExists(dir + "info.txt")) AppState.AboutText = LoadTextFile(dir + "info.txt");
    AppState.InfoBuffer = std::make_unique<char[]>(kInfoBufferBytes);
    AppState.HeightmapPicture.reset();

    SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
    std::array<std::array<uint8_t, 3>, 16> colours{};
    for (int i = 0; i < kInterfaceColours; ++i) {
        for (int c = 0; c < 3; ++c) colours[i][c] = kDefaultPalette[i * 3 + c];
    }
    InitAttributeTable(colours);

    AppState.MainWindow = std::make_unique<MainWindow>(ScreenRect, *AppState.Model);
    MainWindow* window = TheMainWindow();
    AppState.ViewArea = window->viewArea;
    // The views' gestures reach the model through the executor, which reports into the view area.
    InstallCommandExecutor();
    InstallViewGestures();
    SetRoot(window);

    if (FileExists(dir + "warn.pcx")) {
        AppState.WarningPicture = LoadPicture(dir + "warn.pcx", kWarningPictureMode);
        WarningPicture = AppState.WarningPicture.get();
    }

    DrawView(window);
    ShowPointer();
    RootView = window;
    if (build::kLite) ShowMessage(0, 0, kLiteNotice, -1, *window->viewArea);

    // The notice is read without looking for the file first: a missing one shows an empty text.
    std::unique_ptr<char[]> notice = LoadTextFile(dir + "register.txt");
    InsertChild(*window->viewArea,
                std::make_unique<NoticeWindow>(0, 0, kNoticeWidth, kNoticeHeight, std::move(notice)),
                plCentre, -1);
}

void RunMainLoop() {
    MainWindow* window = TheMainWindow();
    std::string dropped;
    while (!AppState.QuitRequested) {
        MouseStep();
        KeyStep();
        window->keyboardWatch->Idle();
        // A file dropped on the window (the host's drop event) is loaded.
        if (host::TakeDroppedFile(dropped)) window->LoadDroppedFile(dropped);
    }
}

void EndSession() {
    HidePointer();
    if (AppState.StrokeFontLoaded) {
        FreeStrokeFont(AppState.StrokeFont);
        AppState.StrokeFontLoaded = false;
    }
}

void CloseScreen() {
    // The root and the focus point into the window; nothing may reach it while it goes.
    ResetToolkitState();
    ResetViewHooks();
    AppState.ViewArea = nullptr;
    AppState.MainWindow.reset();
    AppState.AboutText.reset();
    WarningPicture = nullptr;
    AppState.WarningPicture.reset();
    RestoreTextMode();
}
