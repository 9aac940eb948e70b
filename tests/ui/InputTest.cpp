// Mouse polling (edges, clicks and double clicks by ticks, snapping), ButtonsIn, the pointer
// shapes and the key globals.
#include "tests/ui/ToolkitTestSupport.h"

namespace {

// The tests set the pointer and advance the tick count by hand, so the click limits are checked
// without real time. Press, release and movement are differences between one poll and the next,
// which makes the order and number of polls part of each test.
class InputTest : public ToolkitTest {
  protected:
    // A press at (x, y) and a release after holdTicks ticks; returns the state after the release.
    MouseRecord ClickAt(int x, int y, int holdTicks) {
        // The press and the release each need a poll of their own, as a change between polls would
        // go unseen.
        PollAt(x, y, mbLeft);
        AdvanceTicks(holdTicks);
        PollAt(x, y, 0);
        // Returned by value, so the caller can keep the first click's result while later polls go
        // on changing MouseState.
        return MouseState;
    }
};

TEST_F(InputTest, PressAndReleaseWithinThreeTicksIsAClick) {
    PollAt(100, 100);
    PollAt(100, 100, mbLeft);
    EXPECT_TRUE(MouseState.pressed);
    EXPECT_FALSE(MouseState.released);
    // Two ticks is the longest hold here that still counts as a click; the next test shows that
    // three is too long.
    AdvanceTicks(2);
    PollAt(100, 100, 0);
    EXPECT_TRUE(MouseState.released);
    EXPECT_FALSE(MouseState.pressed);
    EXPECT_TRUE(MouseState.click);
    EXPECT_FALSE(MouseState.doubleClick);
}

TEST_F(InputTest, HoldingForThreeTicksOrMoreGivesReleaseWithoutClick) {
    PollAt(100, 100);
    MouseRecord m = ClickAt(100, 100, 3);
    EXPECT_TRUE(m.released);
    EXPECT_FALSE(m.click);
}

TEST_F(InputTest, DoubleClickNeedsTheSecondReleaseSoonAndNearTheFirst) {
    struct Case {
        const char* what;
        int secondX, secondY;
        // The second press lasts one more tick, so a gap of 4 puts 5 ticks between the releases
        // and a gap of 6 puts 7.
        int gapTicks;  // ticks from the first release to the second press (the press lasts 1)
        bool doubleClick;
    } cases[] = {
        {"same spot, quick", 100, 100, 1, true},
        {"2 pixels off in both directions", 102, 98, 1, true},
        {"3 pixels off horizontally", 103, 100, 1, false},
        {"3 pixels off vertically", 100, 97, 1, false},
        {"7 ticks between the releases", 100, 100, 6, false},
        {"5 ticks between the releases", 100, 100, 4, true},
    };
    for (const Case& c : cases) {
        // Every case needs a fresh start, or the last click of one case could pair with the first
        // click of the next, which has to be a single one.
        SetUp();
        PollAt(100, 100);
        MouseRecord first = ClickAt(100, 100, 1);
        ASSERT_TRUE(first.click) << c.what;
        EXPECT_FALSE(first.doubleClick) << c.what;
        AdvanceTicks(c.gapTicks);
        // Moves the pointer with the buttons up first, so the second press happens in place and
        // only the distance between the clicks matters.
        PollAt(c.secondX, c.secondY, 0);
        MouseRecord second = ClickAt(c.secondX, c.secondY, 1);
        // A second click that comes too late or too far away is still a click, just not a double
        // one.
        EXPECT_TRUE(second.click) << c.what;
        EXPECT_EQ(second.doubleClick, c.doubleClick) << c.what;
    }
}

TEST_F(InputTest, SecondButtonPressCountsAsPressedAndPartialReleaseAsNeither) {
    PollAt(10, 10, mbLeft);
    EXPECT_TRUE(MouseState.pressed);
    // The left button is already held; the right one going down is enough to report a press again.
    PollAt(10, 10, mbLeft | mbRight);
    EXPECT_TRUE(MouseState.pressed);
    PollAt(10, 10, mbRight);
    EXPECT_FALSE(MouseState.pressed) << "a button went up, none went down";
    EXPECT_FALSE(MouseState.released);
    // A release is reported only when the last button goes up, not when one of two does.
    PollAt(10, 10, 0);
    EXPECT_TRUE(MouseState.released);
}

TEST_F(InputTest, PollTracksMovementAndPreviousValues) {
    PollAt(10, 20);
    PollAt(15, 18, mbRight);
    EXPECT_EQ(MouseState.prevX, 10);
    EXPECT_EQ(MouseState.prevY, 20);
    // 15 - 10 = 5 and 18 - 20 = -2, so the deltas are the new position minus the previous one.
    EXPECT_EQ(MouseState.dx, 5);
    EXPECT_EQ(MouseState.dy, -2);
    EXPECT_TRUE(MouseState.moved);
    EXPECT_EQ(MouseState.buttons, mbRight);
    EXPECT_EQ(MouseState.prevButtons, 0);
    PollAt(15, 18, mbRight);
    EXPECT_FALSE(MouseState.moved);
    EXPECT_FALSE(MouseState.snapMoved);
}

TEST(SnapCoordinate, SnapsTowardTheOriginByWholeSteps) {
    struct Case {
        // The result is the origin plus the whole steps in the distance: for 20, 3, 8 it is 3 +
        // (17 / 8) * 8 = 19. A step of 0 returns the value as it is, which avoids the division.
        // For -5 with step 4, -5 / 4 is -1, giving -4 and not -8.
        int value, origin, step, expected;
    } cases[] = {
        {20, 3, 8, 19}, {10, 3, 8, 3}, {27, 3, 8, 27},
        {5, 0, 1, 5},   {5, 2, 0, 5},  {-5, 0, 4, -4},  // division truncates toward zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapCoordinate(c.value, c.origin, c.step), c.expected)
            << c.value << " origin " << c.origin << " step " << c.step;
    }
}

TEST_F(InputTest, PollSnapsToTheGridAndReportsSnapMoves) {
    SnapGrid.originX = 3;
    SnapGrid.stepX = 8;
    SnapGrid.stepY = 10;
    // x gives 3 + 2 * 8 = 19 and y gives 2 * 10 = 20.
    PollAt(20, 25);
    EXPECT_EQ(MouseState.snapX, 19);
    EXPECT_EQ(MouseState.snapY, 20);
    // The pointer moves inside the same grid cell: 18 / 8 is still 2 and 29 / 10 is still 2, so
    // only the raw position changes.
    PollAt(21, 29);
    EXPECT_TRUE(MouseState.moved);
    EXPECT_FALSE(MouseState.snapMoved);
    // (27 - 3) / 8 is exactly 3, so x snaps to 27 and the snapped position moves.
    PollAt(27, 29);
    EXPECT_TRUE(MouseState.snapMoved);
    EXPECT_EQ(MouseState.prevSnapX, 19);
    EXPECT_EQ(MouseState.snapX, 27);
}

TEST_F(InputTest, PollButtonsKeepsThePositionsOfBeforeTheCall) {
    PollAt(10, 10);
    PollAt(20, 30);
    // Moves the pointer without polling, so MousePollButtons is the first to see both the new
    // place and the button.
    PointerAt(50, 60, mbLeft);
    MousePollButtons();
    EXPECT_EQ(MouseState.x, 20);
    EXPECT_EQ(MouseState.y, 30);
    EXPECT_EQ(MouseState.prevX, 10);
    EXPECT_EQ(MouseState.snapX, 20);
    EXPECT_EQ(MouseState.buttons, mbLeft);
    EXPECT_TRUE(MouseState.pressed);
    // 50 - 20 = 30: the delta reflects the pointer's real move although x is back at 20. Code that
    // uses dx after this call must not expect it to match x - prevX.
    EXPECT_EQ(MouseState.dx, 30) << "the poll's own deltas stay";
}

TEST_F(InputTest, ButtonsInIncludesTheFarEdges) {
    PollAt(110, 220, mbLeft);
    // The size is added to the corner and the result still counts as inside: 100 + 10 = 110 and
    // 200 + 20 = 220. Outside, the answer is 0xFF, which keeps it apart from 0 for no button held.
    EXPECT_EQ(ButtonsIn(100, 200, 10, 20), mbLeft);
    EXPECT_EQ(ButtonsIn(100, 200, 9, 20), 0xFF);
    EXPECT_EQ(ButtonsIn(100, 200, 10, 19), 0xFF);
    // With both sizes 0 the area is the single point (110, 220).
    EXPECT_EQ(ButtonsIn(110, 220, 0, 0), mbLeft);
    EXPECT_EQ(ButtonsIn(111, 220, 5, 5), 0xFF);
}

TEST_F(InputTest, InitMouseStateLeavesNoClickPending) {
    InitMouseState();
    EXPECT_EQ(MouseState.clickDeadline, 3);
    EXPECT_EQ(MouseState.doubleClickDeadline, 6);
    // A release with no press seen since start-up is no click.
    host::headless::SetButtons(mbLeft);
    // Written straight into the record, so the next poll sees a button go up without having seen
    // it go down.
    MouseState.buttons = mbLeft;
    PollAt(0, 0, 0);
    EXPECT_TRUE(MouseState.released);
    EXPECT_FALSE(MouseState.click);
}

TEST_F(InputTest, ReadKeyStoresCharacterAndScanCode) {
    EXPECT_FALSE(KeyPressed());
    // Character 0 marks a key without a character; the scan code then tells which key it is.
    host::headless::FeedKey({0, 0x48});
    EXPECT_TRUE(KeyPressed());
    ReadKey();
    EXPECT_EQ(KeyChar, 0);
    EXPECT_EQ(KeyScan, 0x48);
    EXPECT_FALSE(KeyPressed());
}

TEST_F(InputTest, KeyboardFlagsReadTheShiftState) {
    host::headless::SetShift(host::ksLeftShift | host::ksInsert);
    EXPECT_EQ(KeyboardFlags() & kfShift, kfLeftShift);
    EXPECT_TRUE(KeyboardFlags() & kfInsert);
}

TEST_F(InputTest, WaitReleasePollsUntilTheButtonsAreUp) {
    std::string error;
    ASSERT_TRUE(host::headless::LoadScript("move 10 10\npress\nwait 100\nrelease\n", error)) << error;
    // Each poll lets the script advance. The limit of 100 makes a script that never presses fail
    // at the assertion below instead of hanging.
    for (int i = 0; i < 100 && MouseState.buttons == 0; ++i) MousePoll();
    ASSERT_EQ(MouseState.buttons, mbLeft);
    // The rest of the script, the wait and the release, is played by the polls inside this call.
    WaitRelease();
    EXPECT_EQ(MouseState.buttons, 0);
    EXPECT_TRUE(MouseState.released);
    EXPECT_TRUE(host::headless::ScriptFinished());
}

// ---- pointer shapes ----------------------------------------------------------------------------

// What a shape does to a pixel: 't' leaves it, 'b' black, 'w' white, 'i' inverts it.
char PixelEffect(const PointerShape& s, int x, int y) {
    // The leftmost pixel is the top bit. The first 16 words are the screen mask and the next 16
    // the cursor mask: the screen is ANDed with the first and XORed with the second, so bits 1 and
    // 0 leave a pixel and 1 and 1 invert it.
    const uint16_t bit = static_cast<uint16_t>(0x8000u >> x);
    const bool screen = (s.masks[y] & bit) != 0;
    const bool cursor = (s.masks[16 + y] & bit) != 0;
    return screen ? (cursor ? 'i' : 't') : (cursor ? 'w' : 'b');
}

TEST_F(InputTest, SetRootInstallsTheArrowWithItsGivenMasks) {
    View root(R(0, 0, 639, 479));
    SetRoot(&root);
    host::PointerShape shape = host::MouseShape();
    EXPECT_EQ(shape.hotX, 0);
    EXPECT_EQ(shape.hotY, 0);
    EXPECT_EQ(shape.screenMask[0], 0x3FFF);
    EXPECT_EQ(shape.screenMask[15], 0xFCFF);
    EXPECT_EQ(shape.cursorMask[8], 0x7F80);
    // Installing a root also gives it the focus, so keys have a target before any other view is
    // selected.
    EXPECT_EQ(FocusedView, &root);
    EXPECT_EQ(RootView, &root);
}

TEST_F(InputTest, SetPointerShapeInstallsTheMasksAndLeavesThePointerWhereItWas) {
    PollAt(100, 120);
    // This shape's hot spot is (8, 15), unlike the arrow's (0, 0). The change must not shift the
    // reported position, which is checked below.
    SetPointerShape(TargetPointer);
    host::PointerShape shape = host::MouseShape();
    EXPECT_EQ(shape.hotX, 8);
    EXPECT_EQ(shape.hotY, 15);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(shape.screenMask[i], TargetPointer.masks[i]) << i;
        EXPECT_EQ(shape.cursorMask[i], TargetPointer.masks[16 + i]) << i;
    }
    int x, y;
    uint16_t buttons;
    host::MouseStateNow(x, y, buttons);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 120);
}

TEST(PointerShapes, HotSpotsAndTheDrawnShapes) {
    EXPECT_EQ(ArrowPointer.hotX, 0);
    EXPECT_EQ(ArrowPointerOffset.hotX, 1);
    EXPECT_EQ(ArrowPointerOffset.hotY, 1);
    // The two arrows share one picture and differ only in the hot spot.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(ArrowPointer.masks[i], ArrowPointerOffset.masks[i]);
    EXPECT_EQ(HourglassPointer.hotX, 1);
    EXPECT_EQ(HourglassPointer.hotY, 1);
    EXPECT_EQ(TargetPointer.hotX, 8);
    EXPECT_EQ(TargetPointer.hotY, 15);
    // The target's hot spot is the tip of its arrow: painted, with nothing below the arrow.
    EXPECT_NE(PixelEffect(TargetPointer, 8, 15), 't');
    EXPECT_EQ(PixelEffect(TargetPointer, 8, 14), 'w');
    // Both drawn shapes show white inside a black outline and leave their corners alone.
    for (const PointerShape* s : {&HourglassPointer, &TargetPointer}) {
        int white = 0, black = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                white += PixelEffect(*s, x, y) == 'w';
                black += PixelEffect(*s, x, y) == 'b';
            }
        }
        // A loose lower bound: it catches an empty or inverted picture without fixing each pixel.
        EXPECT_GT(white, 20);
        EXPECT_GT(black, 20);
        EXPECT_EQ(PixelEffect(*s, 15, 15), 't');
    }
}

}  // namespace
