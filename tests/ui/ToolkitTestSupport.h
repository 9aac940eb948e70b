// Shared pieces of the toolkit tests: a fixture that starts every test from the state of
// program start on a headless 640 x 480 screen, a view that records what it is asked to do,
// and helpers that drive the mouse and the virtual clock.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/DriverTable.h"
#include "host/Headless.h"
#include "host/Keyboard.h"
#include "host/Mouse.h"
#include "host/PngWriter.h"
#include "host/Timer.h"
#include "palette/Palette.h"
#include "records/UiFont.h"
#include "tests/support/GoldenPicture.h"
#include "tests/support/ModuleState.h"
#include "ui/EventLoop.h"
#include "ui/Group.h"
#include "ui/Input.h"
#include "ui/View.h"

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ")";
}

inline Rect R(int x1, int y1, int x2, int y2) {
    Rect r;
    Assign(r, x1, y1, x2, y2);
    return r;
}

// A view that logs its Draw calls (the clip rectangle and whether sfRedrawRepeat was set) and
// the events it sees, clears them when asked, and counts its destruction.
class RecordingView : public View {
  public:
    struct DrawCall {
        Rect clip;
        bool repeat;
    };

    explicit RecordingView(const Rect& bounds, int* destroyed = nullptr)
        : View(bounds), destroyed_(destroyed) {}
    ~RecordingView() override {
        if (destroyed_ != nullptr) ++*destroyed_;
    }

    void Draw() override { draws.push_back({ClipRect, (state & sfRedrawRepeat) != 0}); }
    void HandleEvent(Event& event) override {
        View::HandleEvent(event);
        events.push_back(event);
        if (onEvent) onEvent(event);
        if (clearEvents) event.what = 0;
    }

    std::vector<DrawCall> draws;
    std::vector<Event> events;
    bool clearEvents = true;
    std::function<void(Event&)> onEvent;

  private:
    int* destroyed_;
};

// A group that counts its destruction and logs commands that reach it.
class RecordingGroup : public Group {
  public:
    explicit RecordingGroup(const Rect& bounds, int* destroyed = nullptr)
        : Group(bounds), destroyed_(destroyed) {}
    ~RecordingGroup() override {
        if (destroyed_ != nullptr) ++*destroyed_;
    }
    void HandleEvent(Event& event) override {
        Group::HandleEvent(event);
        if (event.what == evCommand) {
            commands.push_back(event.command);
            if (onCommand) onCommand(event);
        }
    }
    std::vector<uint16_t> commands;
    std::function<void(Event&)> onCommand;

  private:
    int* destroyed_;
};

class ToolkitTest : public ::testing::Test {
  protected:
    // The toolkit's gestures poll until the mouse lets go; a script that never releases would
    // leave a test polling for ever. The alarm ends the test program instead of hanging it.
    static constexpr unsigned kWatchdogSeconds = 60;

    void SetUp() override {
        alarm(kWatchdogSeconds);
        ResetAllModuleState();
        ScreenRect = R(0, 0, 639, 479);
        ClipRect = ScreenRect;
    }
    void TearDown() override {
        ResetToolkitState();
        alarm(0);
    }

    // Puts the pointer and buttons where a poll will find them.
    static void PointerAt(int x, int y, uint16_t buttons = 0) {
        host::headless::MoveMouse(x, y);
        host::headless::SetButtons(buttons);
    }
    // Sets the pointer and polls once, as MouseStep does.
    static void PollAt(int x, int y, uint16_t buttons = 0) {
        PointerAt(x, y, buttons);
        MousePoll();
    }
    // Advances the virtual clock until the tick count has moved on by n.
    static void AdvanceTicks(int n) {
        const uint16_t target = static_cast<uint16_t>(host::TickCount() + n);
        for (int guard = 0; guard < 100000 && host::TickCount() != target; ++guard) {
            host::headless::AdvanceClock(1000);
        }
    }
};

// A 640 x 480 16-colour screen with the interface colours and font, for drawing and for
// scripted sessions through the event loop.
class ScreenTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ResetPalette();
        ResetUiFont();
        ASSERT_TRUE(SelectDriver(*ModeDescriptor(1)));
        SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
        ASSERT_TRUE(LoadUiFont(std::string(VORLIN_SOURCE_DIR) + "/data/sansf16b.fnt"));
    }
    void TearDown() override {
        ToolkitTest::TearDown();
        ResetDriverState();
        ResetPalette();
        ResetUiFont();
    }

    static uint8_t Pixel(int x, int y) {
        return Driver.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
    }

    // Loads a headless script and runs the application's turn (MouseStep, KeyStep) until the
    // script has been played out.
    static void Play(const std::string& script, int maxTurns = 200000) {
        std::string error;
        ASSERT_TRUE(host::headless::LoadScript(script, error)) << error;
        int turns = 0;
        for (; turns < maxTurns && !host::headless::ScriptFinished(); ++turns) {
            MouseStep();
            KeyStep();
        }
        EXPECT_TRUE(host::headless::ScriptFinished())
            << "stopped at script line " << host::headless::ScriptLine();
    }

    // Compares the picture inside area with tests/data/ui/NAME.png. A missing reference is
    // written and fails; a different picture is written beside it as NAME-ACTUAL.png and fails.
    static void ExpectPictureMatches(const std::string& name, const Rect& area) {
        const int width = area.x2 - area.x1 + 1, height = area.y2 - area.y1 + 1;
        const std::vector<uint8_t> crop =
            golden::CropRgb(host::headless::FramebufferRgb(false), ScreenWidth, area);
        EXPECT_TRUE(golden::MatchesReference(std::string(VORLIN_TEST_DATA_DIR) + "/ui/" + name + ".png",
                                             width, height, crop));
    }
};

// A group that logs every command that reaches it with the tick count at its arrival.
class CommandLog : public Group {
  public:
    using Group::Group;
    void HandleEvent(Event& event) override {
        Group::HandleEvent(event);
        if (event.what == evCommand) {
            commands.push_back(event.command);
            ticks.push_back(Ticks());
            infos.push_back(event.info);
        }
    }
    std::vector<uint16_t> commands;
    std::vector<uint16_t> ticks;
    std::vector<View*> infos;
};
