// End to end: the real program started headless with scripts that build, save, load and append
// objects through the menus, the file dialogs and the keys, checked by the files it writes, the
// parts of its screen that matter and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/MainLayout.h"
#include "app/MainMenus.h"
#include "app/Screen.h"
#include "app/StartUp.h"
#include "records/UiFont.h"
#include "tests/host/PngDecode.h"
#include "tests/support/GoldenPicture.h"
#include "tests/support/HeadlessSession.h"

using namespace headless_session;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::RunProgram;

namespace {

// The native file's three counts from its header.
struct Header {
    int vertices = -1, joins = -1, polygons = -1;
    bool operator==(const Header&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Header& h) {
    return out << h.vertices << "/" << h.joins << "/" << h.polygons;
}
Header NativeHeader(const std::string& bytes) {
    if (bytes.size() < 6) return {};
    auto word = [&](int i) {
        return static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8);
    };
    return {word(0), word(2), word(4)};
}

class FileSessions : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = FreshDirectory(std::string("files-") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The menus are measured in the interface font, as the program measures them.
        ASSERT_TRUE(LoadInterfaceFontAndMenus());
    }
    void TearDown() override {
        ResetUiFont();
        std::filesystem::remove_all(dir_);
    }

    ProgramResult Run(const std::string& script) { return RunScript(dir_, script); }

    // The files the run left, other than the script and the screenshots.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != "script.txt" && entry.path().extension() != ".png") names.insert(name);
        }
        return names;
    }
    std::string Bytes(const std::string& name) const { return ReadText(dir_ + "/" + name); }

    // The pixels of a screenshot's area, row by row.
    std::string Area(const std::string& shot, const Rect& area) const {
        png_test::Picture picture;
        std::string error;
        if (!png_test::DecodePng(ReadBytes(dir_ + "/" + shot), picture, error)) {
            ADD_FAILURE() << shot << ": " << error;
            return "";
        }
        std::string pixels;
        for (int y = area.y1; y <= area.y2; ++y) {
            const auto row = picture.rgb.begin() + (static_cast<long>(y) * kScreenWidth + area.x1) * 3;
            pixels.append(row, row + (area.x2 - area.x1 + 1) * 3);
        }
        return pixels;
    }

    // ---- the script's gestures

    // The Cube tool, then a cube dragged in the Front view.
    static std::string Cube(int x1, int y1, int x2, int y2) {
        return Lines({"click 50 58", "wait 100", "drag " + Point(x1, y1) + " " + Point(x2, y2), "wait 100"});
    }
    static Rect Dialog() { return CentredInViewArea(Rect{0, 0, 300, 252}); }
    // Types a name into the open file dialog's name line and presses Enter.
    static std::string Name(const std::string& name) {
        const Rect d = Dialog();
        return Lines({"click " + Point(d.x1 + 40, d.y1 + 48), "key home", "key shift+end", "key del",
                      "type " + name, "key enter", "wait 100"});
    }
    static std::string OkDialog() {
        const Rect d = Dialog();
        return Lines({"click " + Point(d.x2 - 140 + 20, d.y2 - 30 + 10), "wait 100"});
    }
    static std::string CancelDialog() {
        const Rect d = Dialog();
        return Lines({"click " + Point(d.x2 - 70 + 20, d.y2 - 30 + 10), "wait 100"});
    }
    // File ▸ item (Load.., Save as.., Append..) ▸ format entry, by clicks.
    static std::string FileFormat(int item, int format) {
        const MenuItem& fileItem = MainMenuBar.items[1];
        const Rect bar = MainMenuBar.bounds;
        Rect file = FileMenu.bounds;
        MoveTo(file, bar.x1 + fileItem.offset + MainMenuBar.margin, bar.y2 + 1);
        const MenuItem& parent = FileMenu.items[item];
        Rect formats = FormatMenu.bounds;
        MoveTo(formats, file.x2 + 1, file.y1 + parent.offset + FileMenu.margin);
        const int parentY = file.y1 + FileMenu.margin + parent.offset + kItemHeight / 2;
        const int formatY =
            formats.y1 + FormatMenu.margin + FormatMenu.items[format].offset + kItemHeight / 2;
        return Lines({"click " + Point(fileItem.offset + 8, 10), "wait 100",
                      "move " + Point(file.x1 + 20, parentY), "wait 200",
                      "move " + Point(formats.x1 + 10, parentY), "move " + Point(formats.x1 + 10, formatY),
                      "wait 100", "click " + Point(formats.x1 + 10, formatY), "wait 200"});
    }
    // System ▸ Refresh display.
    static std::string RefreshDisplay() {
        const MenuItem& systemItem = MainMenuBar.items[0];
        const Rect bar = MainMenuBar.bounds;
        Rect menu = SystemMenu.bounds;
        MoveTo(menu, bar.x1 + systemItem.offset + MainMenuBar.margin, bar.y2 + 1);
        const int y = menu.y1 + SystemMenu.margin + SystemMenu.items[1].offset + kItemHeight / 2;
        return Lines({"click " + Point(systemItem.offset + MainMenuBar.margin + 4, 10), "wait 100",
                      "click " + Point(menu.x1 + 20, y), "wait 200"});
    }
    static std::string Leave() { return Lines({"key alt+f4", "wait 100", "key enter"}); }

    // Indices of the File menu's items and the format menu's entries.
    static constexpr int kLoadItem = 1, kSaveAsItem = 3, kAppendItem = 4;
    static constexpr int kEntry3d = 0, kEntryPov = 1, kEntryRwx = 2, kEntryObj = 3;

    std::string dir_;
};

constexpr Header kOneCube{8, 12, 6};
constexpr Header kTwoCubes{16, 24, 12};

TEST_F(FileSessions, SaveKeepsTheFormatOfTheFileAndTheNameAsTyped) {
    const ProgramResult result =
        Run(CloseStartUpNotice() + Cube(150, 100, 250, 200) +
            // Saved as "3d" under a lower-case name.
            Lines({"key alt+f3", "wait 100"}) + Name("cube1.3d") +
            // Save as.. ▸ RWX opened and cancelled, then Save: the object file stays an object file.
            FileFormat(kSaveAsItem, kEntryRwx) + CancelDialog() + Cube(160, 110, 200, 150) +
            Lines({"key alt+f5", "wait 100"}) +
            // Load.. ▸ POV is refused; Save still writes "3d".
            FileFormat(kLoadItem, kEntryPov) + Lines({"key enter", "wait 100"}) + Cube(170, 120, 210, 160) +
            Lines({"key alt+f5", "wait 100"}) + Leave());
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, std::string(kFarewellLine) + "\n");
    EXPECT_EQ(Files(), (std::set<std::string>{"cube1.3d"})) << "the name as typed, one file";
    const std::string bytes = Bytes("cube1.3d");
    EXPECT_EQ(NativeHeader(bytes), (Header{24, 36, 18}));
    EXPECT_EQ(bytes.size(), 6u + 18 * 24 + 4 * 36 + 11 * 18);
}

TEST_F(FileSessions, SaveAsAnotherFormatMakesThatTheFormatOfTheNextSave) {
    const ProgramResult result = Run(
        CloseStartUpNotice() + Cube(150, 100, 250, 200) + Lines({"key alt+f3", "wait 100"}) +
        Name("Cube1.3d") + FileFormat(kSaveAsItem, kEntryRwx) + Name("cube1.rwx") + Cube(160, 110, 200, 150) +
        Lines({"key alt+f5", "wait 100"}) +
        // A name that differs only in case is the existing file: the question, then its "Ok".
        FileFormat(kSaveAsItem, kEntry3d) + Name("CUBE1.3D") + Lines({"key enter", "wait 100"}) + Leave());
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(Files(), (std::set<std::string>{"Cube1.3d", "cube1.rwx"}));
    EXPECT_EQ(NativeHeader(Bytes("Cube1.3d")), kTwoCubes) << "overwritten after the question";
    const std::string script = Bytes("cube1.rwx");
    EXPECT_EQ(script.rfind("ModelBegin", 0), 0u) << script.substr(0, 40);
    size_t vertices = 0;
    for (size_t at = script.find("Vertex "); at != std::string::npos; at = script.find("Vertex ", at + 1)) {
        ++vertices;
    }
    EXPECT_EQ(vertices, 16u) << "the second Save wrote the script again";
}

TEST_F(FileSessions, AfterNewSaveAsksForANameInsteadOfOverwritingTheOldFile) {
    const ProgramResult result = Run(
        CloseStartUpNotice() + Cube(150, 100, 250, 200) + Lines({"key alt+f3", "wait 100"}) + Name("old.3d") +
        // New at once (Alt+F1), two cubes, then Save: it asks, and the answer is a new file.
        Lines({"key alt+f1", "wait 100"}) + Cube(150, 100, 250, 200) + Cube(160, 110, 200, 150) +
        Lines({"key alt+f5", "wait 100"}) + Name("new.3d") +
        // Three steps back bring the old object back with its name: Save writes it to its own
        // file, not to the new one.
        Lines({"key alt+backspace", "key alt+backspace", "key alt+backspace", "wait 100", "key alt+f5",
               "wait 100"}) +
        Leave());
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(Files(), (std::set<std::string>{"old.3d", "new.3d"}));
    EXPECT_EQ(NativeHeader(Bytes("old.3d")), kOneCube) << "the old file keeps the old object";
    EXPECT_EQ(NativeHeader(Bytes("new.3d")), kTwoCubes);
}

TEST_F(FileSessions, AppendAddsTheFileInEveryReadableFormatAndRedrawsTheViews) {
    const Rect area = ComputeMainLayout(kScreenWidth, kScreenHeight).viewArea;
    for (const int entry : {kEntryObj, kEntryRwx, kEntry3d}) {
        SCOPED_TRACE(entry);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const std::string part = entry == kEntryObj   ? "part.obj"
                                 : entry == kEntryRwx ? "part.rwx"
                                                      : "part.3d";
        const ProgramResult result = Run(
            CloseStartUpNotice() + Cube(150, 100, 250, 200) + FileFormat(kSaveAsItem, entry) + Name(part) +
            // A new object, another cube, and the saved one appended to it.
            Lines({"key alt+f1", "wait 100"}) + Cube(160, 110, 200, 150) + FileFormat(kAppendItem, entry) +
            Name(part) + Lines({"shot appended.png"}) + RefreshDisplay() + Lines({"shot refreshed.png"}) +
            // Saved under a new name in "3d" to count what the object holds.
            FileFormat(kSaveAsItem, kEntry3d) + Name("both.3d") + Leave());
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        const Header both = NativeHeader(Bytes("both.3d"));
        EXPECT_EQ(both.vertices, 16);
        EXPECT_EQ(both.polygons, 12);
        EXPECT_GE(both.joins, 24);
        // The append drew the whole picture: what Refresh display draws.
        EXPECT_TRUE(Area("appended.png", area) == Area("refreshed.png", area))
            << "stale views after the append";
    }
}

TEST_F(FileSessions, AfterASaveWithABareNameTheDialogsShowTheDirectory) {
    const Rect d = Dialog();
    // The name line's band of the Load dialog.
    const Rect nameLine{static_cast<int16_t>(d.x1 + 10), static_cast<int16_t>(d.y1 + 40),
                        static_cast<int16_t>(d.x1 + 200), static_cast<int16_t>(d.y1 + 58)};
    const ProgramResult result =
        Run(CloseStartUpNotice() + Lines({"key alt+f2", "wait 100", "shot before.png"}) + CancelDialog() +
            Cube(150, 100, 250, 200) + Lines({"key alt+f3", "wait 100"}) + Name("bare.3d") +
            Lines({"key alt+f2", "wait 100", "shot after.png"}) + CancelDialog() + Leave());
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(Files(), (std::set<std::string>{"bare.3d"}));
    EXPECT_TRUE(Area("before.png", nameLine) == Area("after.png", nameLine))
        << "the Load dialog lost the directory after the save";
}

// The save dialog offers its mask ("/dir/*.3D") as the name. Ok on it writes no file called
// "*.3D": the save fails with the file error, and the object stays without a name, so the next
// Save asks for one.
TEST_F(FileSessions, OkOnTheOfferedMaskSavesNoFileOfThatNameAndSaysSo) {
    struct Case {
        int entry;
        const char* name;
    };
    for (const Case& c : {Case{kEntry3d, "cube.3d"}, Case{kEntryRwx, "cube.rwx"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const ProgramResult result =
            Run(CloseStartUpNotice() + Cube(150, 100, 250, 200) + FileFormat(kSaveAsItem, c.entry) +
                OkDialog() + Lines({"shot notice.png", "key enter", "wait 100", "key alt+f5", "wait 100"}) +
                Name(c.name) + Leave());
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(Files(), (std::set<std::string>{c.name}));
        png_test::Picture notice;
        std::string error;
        ASSERT_TRUE(png_test::DecodePng(ReadBytes(dir_ + "/notice.png"), notice, error)) << error;
        EXPECT_TRUE(
            golden::MatchesReference(std::string(VORLIN_TEST_DATA_DIR) + "/app/save_mask_error.png", 202, 120,
                                     golden::CropRgb(notice.rgb, kScreenWidth, Rect{248, 200, 449, 319})));
    }
}

// Home, Shift+End and Del clear the name line also when a selection ends where the caret
// stands: before, Home at the start kept the old selection's far end as the anchor, Shift+End
// then selected nothing, and the name was typed after the mask ("dir/*.3Dcube.3d").
TEST_F(FileSessions, HomeShiftEndDelClearsTheNameLineAfterASelectionToItsStart) {
    const Rect d = Dialog();
    const ProgramResult result = Run(
        CloseStartUpNotice() + Cube(150, 100, 250, 200) +
        Lines({"key alt+f3", "wait 100", "click " + Point(d.x1 + 40, d.y1 + 48), "key end", "key shift+home",
               "key home", "key shift+end", "key del", "type cube.3d", "key enter", "wait 100"}) +
        Leave());
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(Files(), (std::set<std::string>{"cube.3d"}));
    EXPECT_EQ(NativeHeader(Bytes("cube.3d")), kOneCube);
}

TEST_F(FileSessions, AScriptThatIsNoFileStopsTheStart) {
    const std::string directory = dir_ + "/scripts";
    std::filesystem::create_directories(directory);
    for (const std::string& script : {directory, dir_ + "/missing.txt"}) {
        SCOPED_TRACE(script);
        ProgramRun run;
        run.program = "vorlin";
        run.workingDirectory = dir_;
        run.environment = {{"VORLIN_HOST", "headless"},
                           {"VORLIN_SCRIPT", script},
                           {"VORL_dir", std::string(VORLIN_SOURCE_DIR) + "/data"},
                           {"KIVO_fontdir", std::string(VORLIN_SOURCE_DIR) + "/data/sansf16b.fnt"}};
        const ProgramResult result = RunProgram(run);
        // Refused at the start, as a missing script is; not run as an empty script.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.standardError.find(script), std::string::npos) << result.standardError;
        EXPECT_EQ(result.standardError.find("has ended"), std::string::npos) << result.standardError;
        EXPECT_EQ(result.standardOutput, "");
    }
}

}  // namespace
