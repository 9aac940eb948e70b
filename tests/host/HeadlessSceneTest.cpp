// The headless backend end to end: a mode, pixels and palette entries, a script of pointer
// moves, clicks and keys answered by a small program loop, and screenshots that must be the same
// bytes on every run (checked against a golden image kept beside this file).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/Backend.h"
#include "host/Display.h"
#include "host/Headless.h"
#include "host/Keyboard.h"
#include "host/Mouse.h"
#include "host/Timer.h"
#include "tests/host/PngDecode.h"
#include "tests/support/GoldenPicture.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void FillBlock(int x, int y, int size, uint8_t colour) {
    host::Framebuffer frame = host::CurrentFramebuffer();
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx) {
            int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < frame.widthPx && py < frame.heightPx)
                frame.pixels[py * frame.pitchBytes + px] = colour;
        }
}

// The program under test: marks presses, releases and keys where they happen, until Alt+F4.
void RunSceneProgram(const std::string& script) {
    host::headless::ResetHost();
    ASSERT_TRUE(host::SetBiosVideoMode(host::kVga640x480x16));
    for (int i = 0; i < 16; ++i)
        host::WriteDac(static_cast<uint8_t>(i), static_cast<uint8_t>(i * 4), static_cast<uint8_t>(63 - i * 4),
                       20);
    for (int y = 0; y < 480; y += 4) FillBlock(0, y, 2, static_cast<uint8_t>(y % 16));
    host::ResetMouseDriver();
    host::ShowMousePointer();
    std::string error;
    ASSERT_TRUE(host::headless::LoadScript(script, error)) << error;
    uint16_t previous = 0;
    int keyColumn = 0;
    for (int turn = 0; turn < 100000 && !host::headless::ScriptFinished(); ++turn) {
        int16_t x, y;
        uint16_t buttons;
        host::ReadMouse(x, y, buttons);
        if (buttons != previous) FillBlock(x - 2, y - 2, 5, buttons ? 12 : 10);
        previous = buttons;
        if (host::KeyWaiting()) {
            host::BiosKey key = host::ReadKey();
            FillBlock(100 + keyColumn * 8, 400, 6, static_cast<uint8_t>((key.character + key.scan) % 16));
            if (host::ShiftState() & host::ksCtrl) FillBlock(100 + keyColumn * 8, 410, 6, 15);
            ++keyColumn;
            if (key == host::BiosKey{0, 0x6B}) break;
        }
        if (turn % 16 == 0) host::WaitRetrace();
    }
}

class HeadlessScene : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "vorlin-scene-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0); }
    std::string Script(const std::string& shotName) const {
        return "move 100 100\n"
               "click 120 130\n"
               "drag 200 50 300 90 5\n"
               "key a\n"
               "type Hi!\n"
               "hold ctrl\nkey s\nfree ctrl\n"
               "doubleclick right 400 300\n"
               "wait 100\n"
               "shot " +
               dir_ + "/" + shotName +
               " pointer\n"
               "key alt+f4\n";
    }
    std::string dir_;
};

TEST_F(HeadlessScene, SameScriptGivesTheSameScreenshotBytesEveryRun) {
    RunSceneProgram(Script("first.png"));
    RunSceneProgram(Script("second.png"));
    std::vector<uint8_t> first = ReadBytes(dir_ + "/first.png");
    std::vector<uint8_t> second = ReadBytes(dir_ + "/second.png");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second);

    // Golden image: a missing reference is written and fails; a different picture is written
    // beside it as -ACTUAL for inspection.
    const std::string reference = std::string(VORLIN_SOURCE_DIR) + "/tests/host/golden/headless_scene.png";
    EXPECT_TRUE(golden::MatchesReference(reference, first));
}

TEST_F(HeadlessScene, ScreenshotShowsTheProgramsAnswersAndThePointer) {
    RunSceneProgram(Script("shot.png"));
    png_test::Picture picture;
    std::string error;
    ASSERT_TRUE(png_test::DecodePng(ReadBytes(dir_ + "/shot.png"), picture, error)) << error;
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    auto pixel = [&](int x, int y) {
        size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
        return std::array<int, 3>{picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
    };
    auto colour = [](int index) {
        auto scale = [](int v) { return (v << 2) | (v >> 4); };
        return std::array<int, 3>{scale(index * 4), scale(63 - index * 4), scale(20)};
    };
    EXPECT_EQ(pixel(122, 132), colour(10));  // the click's release mark (its press mark under it)
    EXPECT_EQ(pixel(302, 92), colour(10));   // the drag ended at (300, 90)
    EXPECT_EQ(pixel(398, 302), colour(10));  // the double click, left of the pointer
    // Six keys before the shot: a, H, i, !, Ctrl+S (with Ctrl seen down), nothing more.
    EXPECT_EQ(pixel(100 + 4 * 8, 410), colour(15));
    EXPECT_EQ(pixel(100 + 3 * 8, 410), colour(0));
    EXPECT_EQ(pixel(100 + 5 * 8 + 1, 401), colour(0));
    // The arrow at the pointer (400, 300) over the mark: the screen mask clears the arrow's
    // pixels, the cursor mask then sets its inner ones to all colour bits, the rest stays.
    EXPECT_EQ(pixel(400, 300), colour(0));
    EXPECT_EQ(pixel(401, 301), colour(15));
    EXPECT_EQ(pixel(402, 300), colour(10));
}

TEST(HeadlessProgram, BadScriptStopsTheStart) {
    std::string path = ::testing::TempDir() + "vorlin-bad-script.txt";
    std::ofstream(path) << "move 1 2\nfly away\n";
    setenv("VORLIN_HOST", "headless", 1);
    setenv("VORLIN_SCRIPT", path.c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(host::StartHost());
    std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("line 2: unknown command \"fly\""), std::string::npos) << message;
    setenv("VORLIN_SCRIPT", (path + ".missing").c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(host::StartHost());
    message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("cannot read the script"), std::string::npos) << message;
    setenv("VORLIN_HOST", "wayland", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(host::StartHost());
    message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("VORLIN_HOST"), std::string::npos) << message;
    unsetenv("VORLIN_SCRIPT");
    setenv("VORLIN_HOST", "headless", 1);
    std::remove(path.c_str());
}

TEST(HeadlessProgram, EndingBeforeADueScreenshotIsReported) {
    std::string path = ::testing::TempDir() + "vorlin-late-shot.txt";
    std::ofstream(path) << "key esc\nwait 100\nshot late.png\n";
    setenv("VORLIN_HOST", "headless", 1);
    setenv("VORLIN_SCRIPT", path.c_str(), 1);
    ASSERT_TRUE(host::StartHost());
    for (int i = 0; i < 1000 && !host::KeyWaiting(); ++i) {
    }
    EXPECT_EQ(host::ReadKey(), (host::BiosKey{27, 0x01}));
    ::testing::internal::CaptureStderr();
    host::StopHost();
    std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("ended before line 3 of the script; \"shot late.png\" was not taken"),
              std::string::npos)
        << message;
    unsetenv("VORLIN_SCRIPT");
    host::headless::ResetHost();
    std::remove(path.c_str());
}

// A program that keeps polling after its script has ended must fail loudly, not spin forever.
void PollForever(const std::string& scriptPath) {
    setenv("VORLIN_HOST", "headless", 1);
    setenv("VORLIN_SCRIPT", scriptPath.c_str(), 1);
    if (!host::StartHost()) std::exit(1);
    for (;;) host::KeyWaiting();
}

TEST(HeadlessProgram, ExhaustedScriptEndsAStillRunningProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string path = ::testing::TempDir() + "vorlin-short-script.txt";
    std::ofstream(path) << "move 5 5\nkey a\n";
    EXPECT_EXIT(PollForever(path), ::testing::ExitedWithCode(3), "script .* has ended .* still running");
    std::remove(path.c_str());
}

TEST(HeadlessProgram, ReadKeyAfterTheScriptAlsoEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string path = ::testing::TempDir() + "vorlin-wait-script.txt";
    std::ofstream(path) << "wait 10\n";
    EXPECT_EXIT(
        {
            setenv("VORLIN_HOST", "headless", 1);
            setenv("VORLIN_SCRIPT", path.c_str(), 1);
            if (!host::StartHost()) std::exit(1);
            host::ReadKey();
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "still running");
    std::remove(path.c_str());
}

}  // namespace
