/*
 * Runs input scripts against the emulated host and checks what a polling program sees of them:
 * button changes, keys, modifier state and screenshots. Time is virtual and moves with the polls.
 * ReadMouse and KeyWaiting both advance the clock and let the script take steps that are due, so
 * the loop counts here stand for about a millisecond per poll. The fixture resets the host, sets a
 * video mode and resets the mouse driver before a script is loaded. ToolkitMouse derives clicks
 * from the polled states, while the ScriptParser tests look at parsing and loading alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "host/Display.h"
#include "host/Headless.h"
#include "host/Keyboard.h"
#include "host/Mouse.h"
#include "host/Script.h"
#include "host/Timer.h"

namespace {

using host::headless::LoadScript;

// GoogleTest calls SetUp once per test; tests that loop over a table call it again so that clock,
// buffer and script start afresh for each case.
class ScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::headless::ResetHost();
        ASSERT_TRUE(host::SetBiosVideoMode(host::kVga640x480x16));
        host::ResetMouseDriver();
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on without a
    // script.
    void Load(const char* text) {
        std::string error;
        ASSERT_TRUE(LoadScript(text, error)) << error;
    }
};

// The edges the toolkit's mouse poll computes, with its click rule: a press sets the click
// deadline 3 ticks ahead, a release before it is a click; a click before the double-click
// deadline (6 ticks after the previous click) and within 2 pixels of it is a double click.
struct ToolkitMouse {
    uint16_t buttons = 0;
    int16_t x = 0, y = 0;
    uint16_t clickDeadline = 3, doubleClickDeadline = 6;
    // The last click's position starts far from the coordinates used here, so a first click cannot
    // pass for a double click.
    int boxX = -100, boxY = -100;
    int presses = 0, releases = 0, clicks = 0, doubleClicks = 0;
    std::vector<uint16_t> seenButtons;

    void Poll() {
        uint16_t previous = buttons;
        host::ReadMouse(x, y, buttons);
        uint16_t now = host::TickCount();
        // A release counts only when the last button goes up. Any change to another nonzero state
        // counts as a press, so going from 1 to 3 is a second press.
        bool released = previous != 0 && buttons == 0;
        bool pressed = buttons != previous && buttons != 0;
        if (pressed) clickDeadline = static_cast<uint16_t>(now + 3);
        bool click = released && now < clickDeadline;
        // This must be decided before the block below stores the new deadline and position;
        // otherwise each click would be compared with itself and count as a double click.
        bool doubleClick =
            click && now < doubleClickDeadline && std::abs(x - boxX) <= 2 && std::abs(y - boxY) <= 2;
        if (click) {
            // Renewed by a double click too, so a quick third click on the spot is again a double
            // click.
            doubleClickDeadline = static_cast<uint16_t>(now + 6);
            boxX = x;
            boxY = y;
        }
        presses += pressed;
        releases += released;
        clicks += click;
        doubleClicks += doubleClick;
        // Repeated states are stored once. The state of the very first poll is stored even if it
        // is 0.
        if (seenButtons.empty() || seenButtons.back() != buttons) seenButtons.push_back(buttons);
    }
};

// One turn of a main loop: a mouse poll and two keyboard checks, so that script steps are also
// taken by polls that do not report the mouse.
void RunTurns(ToolkitMouse& mouse, int turns) {
    // A turn is three polls, so the 3000 turns of the click test cover roughly nine seconds of
    // virtual time.
    for (int i = 0; i < turns; ++i) {
        mouse.Poll();
        host::KeyWaiting();
        host::KeyWaiting();
    }
}

struct ClickCase {
    const char* name;
    const char* script;
    int presses, releases, clicks, doubleClicks;
};

// A tick lasts about 54.9 ms. The long press waits 300 ms, past the three ticks (165 ms) allowed
// for a click. The wait of 385 ms is just over seven ticks (384.5 ms), past the six allowed for a
// double click. Positions 9 and 12 differ by 3, one more than the permitted 2. Two click lines on
// one spot must not pair up, whereas bare press and release lines follow each other fast enough to
// do so.
TEST_F(ScriptTest, ClicksAndDoubleClicksMeetTheToolkitTiming) {
    const ClickCase cases[] = {
        {"click", "click 10 10\n", 1, 1, 1, 0},
        {"right click", "click right 10 10\n", 1, 1, 1, 0},
        {"double click", "doubleclick 50 60\n", 2, 2, 2, 1},
        {"two separate clicks on one spot", "click 10 10\nclick 10 10\n", 2, 2, 2, 0},
        {"long press", "press left\nwait 300\nrelease left\n", 1, 1, 0, 0},
        {"raw press and release twice", "press\nrelease\npress\nrelease\n", 2, 2, 2, 1},
        {"raw clicks 3 pixels apart", "move 9 9\npress\nrelease\nmove 12 9\npress\nrelease\n", 2, 2, 2, 0},
        {"raw clicks 7 ticks apart", "press\nrelease\nwait 385\npress\nrelease\n", 2, 2, 2, 0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ToolkitMouse mouse;
        Load(c.script);
        RunTurns(mouse, 3000);
        EXPECT_TRUE(host::headless::ScriptFinished());
        EXPECT_EQ(mouse.presses, c.presses);
        EXPECT_EQ(mouse.releases, c.releases);
        EXPECT_EQ(mouse.clicks, c.clicks);
        EXPECT_EQ(mouse.doubleClicks, c.doubleClicks);
    }
}

TEST_F(ScriptTest, EveryButtonChangeIsReportedByAMouseRead) {
    // Even when most polls are keyboard checks, the mouse sees each state in order.
    Load("press left\npress right\nrelease left\nrelease right\nclick middle\n");
    ToolkitMouse mouse;
    for (int i = 0; i < 3000; ++i) {
        // Only one pass in ten reads the mouse, so a script that moved on without waiting for such
        // a read would lose states.
        if (i % 10 == 0) mouse.Poll();
        host::KeyWaiting();
    }
    // Left is 1, right 2 and middle 4: left down, both down, right alone, none, middle, none.
    // There is no leading 0 because the first poll already takes the first press.
    const std::vector<uint16_t> expected = {1, 3, 2, 0, 4, 0};
    EXPECT_EQ(mouse.seenButtons, expected);
}

TEST_F(ScriptTest, AProgramThatStopsReadingDoesNotStallTheScriptForGood) {
    // Nobody reads the mouse: the release waits for the press to be seen, then goes ahead after
    // one second of virtual time.
    Load("press\nrelease\n");
    int polls = 0;
    for (; polls < 5000 && !host::headless::ScriptFinished(); ++polls) host::KeyWaiting();
    // One second at about one millisecond per poll makes 1000 polls; the upper bound leaves 100
    // for the steps themselves.
    EXPECT_GE(polls, 1000);
    EXPECT_LT(polls, 1100);
    // Nobody reads the keyboard: Ctrl goes up after one second and the next line follows.
    Load("key ctrl+a\nmove 7 8\n");
    int16_t x, y;
    uint16_t buttons;
    // This single read takes the key step, which puts Ctrl down before the first check.
    host::ReadMouse(x, y, buttons);
    EXPECT_EQ(host::ShiftState() & host::ksCtrl, host::ksCtrl);
    for (polls = 0; polls < 5000 && !host::headless::ScriptFinished(); ++polls)
        host::ReadMouse(x, y, buttons);
    // The bound is 999 and not 1000 because the read before the loop has already used one poll.
    EXPECT_GE(polls, 999);
    EXPECT_LT(polls, 1100);
    EXPECT_EQ(host::ShiftState() & host::ksCtrl, 0);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(host::KeysInBuffer(), 1);  // the key is still there for a later read
}

TEST_F(ScriptTest, AScreenshotWaitsForTheProgramToAnswerTheLastInput) {
    const std::string path = ::testing::TempDir() + "vorlin-settle.png";
    // A picture left by an earlier run would make the final check pass without a new screenshot.
    std::remove(path.c_str());
    Load(("move 3 3\nshot " + path + "\n").c_str());
    int16_t x, y;
    uint16_t buttons;
    for (int i = 0; i < 40; ++i) host::ReadMouse(x, y, buttons);
    EXPECT_FALSE(host::headless::ScriptFinished());  // 40 ms after the move: not yet
    // Lets the script run on without a polling program, long enough for the pause before the
    // screenshot to end.
    EXPECT_TRUE(host::headless::RunScript(100));
    std::ifstream shot(path, std::ios::binary);
    EXPECT_TRUE(shot.good());
    std::remove(path.c_str());
}

TEST_F(ScriptTest, MovesArePositionsClampedToTheRange) {
    host::SetMouseHorizontalRange(0, 99);
    Load("move 500 20\n");
    int16_t x, y;
    uint16_t buttons;
    host::ReadMouse(x, y, buttons);
    // Only the horizontal range was narrowed, so 500 becomes 99 while y keeps its 20.
    EXPECT_EQ(x, 99);
    EXPECT_EQ(y, 20);
}

TEST_F(ScriptTest, DragMovesInStepsWithTheButtonHeld) {
    Load("drag 0 0 80 40 4\n");
    ToolkitMouse mouse;
    std::vector<std::pair<int, int>> heldAt;
    for (int i = 0; i < 100; ++i) {
        mouse.Poll();
        // Positions are collected only while the left button alone is down. The first and last
        // entries thus show that the press comes at the start point and the release after the end
        // point is reached.
        if (mouse.buttons == host::mbLeft) heldAt.emplace_back(mouse.x, mouse.y);
    }
    ASSERT_FALSE(heldAt.empty());
    EXPECT_EQ(heldAt.front(), std::make_pair(0, 0));
    EXPECT_EQ(heldAt.back(), std::make_pair(80, 40));
    EXPECT_EQ(mouse.releases, 1);
    EXPECT_EQ(mouse.x, 80);
}

TEST_F(ScriptTest, KeyModifiersAreHeldUntilTheProgramReadsTheKey) {
    Load("key ctrl+s\n");
    // Counts the polls that found no key, so a script that never delivers one ends the loop at 100
    // instead of hanging.
    int polls = 0;
    while (!host::KeyWaiting() && polls < 100) ++polls;
    ASSERT_LT(polls, 100);
    for (int i = 0; i < 20; ++i) host::KeyWaiting();  // not read yet: Ctrl stays down
    EXPECT_EQ(host::ShiftState() & host::ksCtrl, host::ksCtrl);
    host::BiosKey key = host::ReadKey();
    // Ctrl+S gives the control code 19, S being the 19th letter, with the scan code of the S key.
    EXPECT_EQ(key, (host::BiosKey{19, 0x1F}));
    EXPECT_EQ(host::ShiftState() & host::ksCtrl, host::ksCtrl);  // still down while it is handled
    // ReadKey does not lift Ctrl itself; the next poll does, which gives the program time to look
    // at the modifiers that belong to the key.
    host::KeyWaiting();
    EXPECT_EQ(host::ShiftState() & host::ksCtrl, 0);
    EXPECT_TRUE(host::headless::ScriptFinished());
}

TEST_F(ScriptTest, HoldAndFreeSpanLines) {
    Load("hold shift\nkey right\nkey left\nfree shift\nkey right\n");
    std::vector<std::pair<host::BiosKey, uint8_t>> read;
    for (int i = 0; i < 200 && read.size() < 3; ++i) {
        if (host::KeyWaiting()) {
            host::BiosKey key = host::ReadKey();
            // The state is taken right after the key, before another KeyWaiting lets the script
            // reach the free line.
            read.emplace_back(key, host::ShiftState());
        }
    }
    ASSERT_EQ(read.size(), 3u);
    // Arrow keys have no character, so the first half is 0 and the scan code alone tells right
    // (0x4D) from left (0x4B).
    EXPECT_EQ(read[0].first, (host::BiosKey{0, 0x4D}));
    EXPECT_EQ(read[0].second & host::ksLeftShift, host::ksLeftShift);
    EXPECT_EQ(read[1].first, (host::BiosKey{0, 0x4B}));
    EXPECT_EQ(read[1].second & host::ksLeftShift, host::ksLeftShift);
    EXPECT_EQ(read[2].first, (host::BiosKey{0, 0x4D}));
    EXPECT_EQ(read[2].second & host::ksLeftShift, 0);
}

// Modifiers set by a hold line act on later key and type lines as if they were part of the key
// name: s under Ctrl becomes 19, and ab under Shift becomes AB. A key given by character code
// keeps its value under Alt and has scan code 0.
TEST_F(ScriptTest, HeldModifiersChangeTheKeysTheBiosMakes) {
    struct Case {
        const char* script;
        std::vector<host::BiosKey> keys;
    };
    const Case cases[] = {
        {"hold ctrl\nkey s\nfree ctrl\nkey s\n", {{19, 0x1F}, {'s', 0x1F}}},
        {"hold shift\ntype ab\n", {{'A', 0x1E}, {'B', 0x30}}},
        {"hold alt\nkey f4\n", {{0, 0x6B}}},
        {"hold alt\nkey char:242\n", {{242, 0}}},
        {"hold ctrl\nkey 1\nfree ctrl\nkey x\n", {{'x', 0x2D}}},  // the BIOS ignores Ctrl+1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();
        Load(c.script);
        std::vector<host::BiosKey> keys;
        // The loop runs until the script is finished, not until a number of keys has come, so a
        // surplus key would show up in the comparison.
        for (int i = 0; i < 3000 && !host::headless::ScriptFinished(); ++i)
            if (host::KeyWaiting()) keys.push_back(host::ReadKey());
        EXPECT_EQ(keys, c.keys);
    }
}

// Insert is a toggle and not a held modifier: the first key sets the bit, the second clears it,
// and releasing the key does not matter.
TEST_F(ScriptTest, InsertKeyTogglesTheInsertBit) {
    Load("key ins\nkey ins\n");
    std::vector<uint8_t> states;
    for (int i = 0; i < 200 && states.size() < 2; ++i)
        if (host::KeyWaiting()) {
            host::ReadKey();
            states.push_back(host::ShiftState());
        }
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0] & host::ksInsert, host::ksInsert);
    EXPECT_EQ(states[1] & host::ksInsert, 0);
}

TEST_F(ScriptTest, TypeDeliversEachCharacterWithItsScanCode) {
    Load("type Hi! x\n");
    std::vector<host::BiosKey> keys;
    for (int i = 0; i < 500 && keys.size() < 5; ++i)
        if (host::KeyWaiting()) keys.push_back(host::ReadKey());
    // A shifted character carries the scan code of its physical key: the exclamation mark has
    // 0x02, the key of the digit 1.
    const std::vector<host::BiosKey> expected = {
        {'H', 0x23}, {'i', 0x17}, {'!', 0x02}, {' ', 0x39}, {'x', 0x2D}};
    EXPECT_EQ(keys, expected);
}

TEST_F(ScriptTest, ReadKeyWaitsThroughAScriptWait) {
    Load("wait 2000\nkey esc\n");
    uint64_t before = host::headless::ClockMicroseconds();
    // No poll comes before this call, so ReadKey itself has to move the clock and the script
    // through the two seconds. The bounds allow 100 ms beyond the wait.
    EXPECT_EQ(host::ReadKey(), (host::BiosKey{27, 0x01}));
    EXPECT_GE(host::headless::ClockMicroseconds() - before, 2000000u);
    EXPECT_LT(host::headless::ClockMicroseconds() - before, 2100000u);
}

TEST_F(ScriptTest, ReadKeyReturnsNothingOnceAnInProcessScriptIsDone) {
    Load("key a\n");
    EXPECT_EQ(host::ReadKey(), (host::BiosKey{'a', 0x1E}));
    // With the script used up no key can arrive any more, so an empty BiosKey comes back instead
    // of an endless wait.
    EXPECT_EQ(host::ReadKey(), (host::BiosKey{}));
}

TEST_F(ScriptTest, KeysTypedIntoAFullBufferAreDropped) {
    for (int i = 0; i < host::kKeyBufferCapacity; ++i) EXPECT_TRUE(host::headless::FeedKeyName("a"));
    // The new key is refused and the older ones stay; reading one key frees exactly the place that
    // the last line needs.
    EXPECT_FALSE(host::headless::FeedKeyName("b"));
    EXPECT_EQ(host::KeysInBuffer(), host::kKeyBufferCapacity);
    EXPECT_EQ(host::ReadKey(), (host::BiosKey{'a', 0x1E}));
    EXPECT_TRUE(host::headless::FeedKeyName("b"));
}

TEST_F(ScriptTest, ScriptLineFollowsTheSteps) {
    Load("# comment\n\nmove 1 1\nwait 10\nmove 2 2\n");
    // ScriptLine names the line of the next step, counted from 1 with comments and blank lines
    // included. It moves to 4 once the first poll has taken the move, and 0 means that nothing is
    // left.
    EXPECT_EQ(host::headless::ScriptLine(), 3);
    ToolkitMouse mouse;
    mouse.Poll();
    EXPECT_EQ(host::headless::ScriptLine(), 4);
    EXPECT_TRUE(host::headless::RunScript(1000));
    EXPECT_EQ(host::headless::ScriptLine(), 0);
}

struct ErrorCase {
    const char* script;
    const char* message;
};

TEST(ScriptParser, BadLinesAreReportedWithTheirNumber) {
    const ErrorCase cases[] = {
        {"jump 1 2\n", "line 1: unknown command \"jump\""},
        {"move 1 1\n\n# note\nmove 1\n", "line 4: expected \"move X Y\""},
        {"move 1 x\n", "line 1: expected \"move X Y\""},
        {"move 1 99999\n", "line 1: expected \"move X Y\""},
        {"press up\n", "line 1: expected \"press [left|right|middle]\""},
        {"release left right\n", "line 1: expected \"release [left|right|middle]\""},
        {"click 5\n", "line 1: expected \"click [left|right|middle] [X Y]\""},
        {"doubleclick 1 2 3\n", "line 1: expected \"doubleclick [left|right|middle] [X Y]\""},
        {"drag 1 2 3\n", "line 1: expected \"drag [left|right|middle] X1 Y1 X2 Y2 [STEPS]\""},
        {"key\n", "line 1: expected \"key KEY\""},
        {"key ctrl+nothing\n", "line 1: unknown key \"ctrl+nothing\""},
        {"hold meta\n", "line 1: expected \"hold shift|ctrl|alt\""},
        {"free\n", "line 1: expected \"free shift|ctrl|alt\""},
        {"type\n", "line 1: expected \"type TEXT\""},
        {"wait -1\n", "line 1: expected \"wait MS\" (0 to 3600000)"},
        {"wait 10ms\n", "line 1: expected \"wait MS\" (0 to 3600000)"},
        {"shot\n", "line 1: expected \"shot FILE.png [pointer]\""},
        {"shot a.png b.png\n", "line 1: expected \"shot FILE.png [pointer]\""},
        {"move 1 1\r\nbogus\r\n", "line 2: unknown command \"bogus\""},
    };
    for (const ErrorCase& c : cases) {
        std::vector<host::ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(host::ParseScript(c.script, steps, error)) << c.script;
        EXPECT_EQ(error, c.message) << c.script;
    }
    std::vector<host::ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(host::ParseScript(std::string(1001, 'x'), steps, error));
    // The length is checked before the command word, or this would be reported as an unknown
    // command.
    EXPECT_EQ(error, "line 1: line longer than 1000 characters");
}

TEST(ScriptParser, ABadScriptLoadsNothing) {
    host::headless::ResetHost();
    std::string error;
    ASSERT_TRUE(LoadScript("move 3 4\n", error));
    EXPECT_FALSE(LoadScript("move 5 6\nnonsense\n", error));
    EXPECT_EQ(error, "line 2: unknown command \"nonsense\"");
    // A rejected load must not clear what is pending; 0 here would mean that it had.
    EXPECT_EQ(host::headless::ScriptLine(), 1);  // the first script is still due
}

TEST(ScriptParser, CommandsAndButtonNamesIgnoreCase) {
    std::vector<host::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(host::ParseScript("CLICK Right 1 2\nKey Alt+F4\nHOLD Ctrl\n", steps, error)) << error;
    // The click line alone expands to four steps, which puts its press at index 1 and the key line
    // at index 4.
    ASSERT_EQ(steps.size(), 6u);  // move, press, release, pause, key, hold
    EXPECT_EQ(steps[1].buttons, host::mbRight);
    EXPECT_EQ(steps[4].key.key, (host::BiosKey{0, 0x6B}));
}

}  // namespace
