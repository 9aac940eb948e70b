// Shared pieces of the toolkit tests: a fixture that starts every test from the state of
// program start on a headless 640 x 480 screen, a view that records what it is asked to do,
// and helpers that drive the mouse and the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/DriverTable.h"
#include "host/Headless.h"
#include "host/Keyboard.h"
#include "host/Mouse.h"
#include "host/Timer.h"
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
    void SetUp() override {
        host::headless::ResetHost();
        host::ResetMouse();
        host::ResetKeyboard();
        ResetDriverState();
        ResetInputState();
        ResetToolkitState();
        ScreenRect = R(0, 0, 639, 479);
        ClipRect = ScreenRect;
    }
    void TearDown() override { ResetToolkitState(); }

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
