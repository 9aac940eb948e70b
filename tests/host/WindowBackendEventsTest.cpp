// The window backend's input under SDL's dummy video driver: SDL events pushed into the queue
// reach the emulated mouse driver as a real program would read them.
#include <gtest/gtest.h>

#if VORLIN_HAS_WINDOW
#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/Display.h"
#include "host/Headless.h"
#include "host/HostBackend.h"
#include "host/Mouse.h"

namespace {

class WindowBackendEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        host::headless::ResetHost();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::unique_ptr<host::HostBackend> backend = host::MakeWindowBackend();
        ASSERT_NE(backend, nullptr);
        host::InstallBackend(std::move(backend));
        if (!host::SetBiosVideoMode(host::kVga640x480x16)) {
            host::headless::ResetHost();
            GTEST_SKIP() << "SDL's dummy video driver cannot open a window here";
        }
        host::ResetMouseDriver();
        // Whatever the window's opening queued is taken now.
        for (int i = 0; i < 5; ++i) ReadButtons();
    }
    void TearDown() override {
        host::headless::ResetHost();
        unsetenv("SDL_VIDEODRIVER");
    }

    static uint16_t ReadButtons() {
        int16_t x = 0, y = 0;
        uint16_t buttons = 0;
        host::ReadMouse(x, y, buttons);
        return buttons;
    }

    static void Push(Uint32 type, Uint8 button) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = 100;
        event.button.y = 100;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // The button states that successive mouse reads report for a while, each change from
    // `before` once.
    static std::vector<uint16_t> ObservedChanges(uint16_t before = 0) {
        std::vector<uint16_t> seen;
        uint16_t last = before;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        while (std::chrono::steady_clock::now() < until) {
            const uint16_t now = ReadButtons();
            if (now != last) seen.push_back(now);
            last = now;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return seen;
    }
};

struct TapCase {
    const char* name;
    std::vector<Uint8> buttons;  // each pressed and released, all in the queue before a read
    std::vector<uint16_t> seen;  // what the reads report, change by change
};

TEST_F(WindowBackendEvents, EveryPressAndReleaseInOnePumpIsSeenByAMouseRead) {
    const TapCase cases[] = {
        {"a left tap", {SDL_BUTTON_LEFT}, {host::mbLeft, 0}},
        {"a right tap", {SDL_BUTTON_RIGHT}, {host::mbRight, 0}},
        {"a double tap", {SDL_BUTTON_LEFT, SDL_BUTTON_LEFT}, {host::mbLeft, 0, host::mbLeft, 0}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (Uint8 button : c.buttons) {
            Push(SDL_MOUSEBUTTONDOWN, button);
            Push(SDL_MOUSEBUTTONUP, button);
        }
        EXPECT_EQ(ObservedChanges(), c.seen);
    }
}

TEST_F(WindowBackendEvents, AButtonHeldAcrossReadsIsSeenUntilItsRelease) {
    Push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    EXPECT_EQ(ObservedChanges(), std::vector<uint16_t>{host::mbLeft});
    Push(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    EXPECT_EQ(ObservedChanges(host::mbLeft), std::vector<uint16_t>{0});
}

}  // namespace

#endif  // VORLIN_HAS_WINDOW
