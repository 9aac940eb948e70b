// Buttons: the four behaviours under scripted mouse input, the hot keys, the focus frame.
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/Button.h"

namespace {

// Puts a command-recording root view on a 640 by 480 screen; the tests play scripted input and
// then check which commands the root logged.
class ButtonTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        // The root is passed as a raw pointer, and the fixture keeps ownership of it.
        SetRoot(root.get());
    }
    // The button starts at (100, 100) and measures 60 by 20, so scripts aimed at (110, 110) hit
    // it. Its command is 777.
    TextButton* AddButton(uint8_t kind, uint8_t hotIndex = 0, std::string_view title = "Ok") {
        return Insert(*root,
                      std::make_unique<TextButton>(100, 100, 60, 20, 4, 1, kind, hotIndex, 777, title));
    }
    size_t Fired() const { return root->commands.size(); }

    std::unique_ptr<CommandLog> root;
};

TEST_F(ButtonTest, ReleaseButtonFiresOnlyWhenReleasedOverIt) {
    TextButton* b = AddButton(bkRelease);
    Play("drag 110 110 300 300\n");
    EXPECT_EQ(Fired(), 0u) << "released outside";
    EXPECT_FALSE(b->IsPressed()) << "pops back up";
    Play("click 110 110\n");
    // Exactly one entry also proves that the drag before it logged nothing.
    EXPECT_EQ(root->commands, std::vector<uint16_t>{777});
    EXPECT_FALSE(b->IsPressed());
}

TEST_F(ButtonTest, PressButtonFiresOnceOnThePress) {
    TextButton* b = AddButton(bkPress);
    // At about 55 ms a tick, 200 ms spans more than three ticks, long enough for a repeating
    // button to have fired again.
    Play("move 110 110\npress\nwait 200\nrelease\n");
    EXPECT_EQ(root->commands, std::vector<uint16_t>{777});
    EXPECT_FALSE(b->IsPressed());
}

TEST_F(ButtonTest, PressButtonFiresAgainOnlyOnTheNextPress) {
    AddButton(bkPress);
    Play("click 110 110\nclick 110 110\n");
    EXPECT_EQ(root->commands, (std::vector<uint16_t>{777, 777}));
}

TEST_F(ButtonTest, RepeatButtonFiresAtThePressAndOnEveryPollAfterTheSecondTick) {
    AddButton(bkRepeat);
    Play("move 110 110\npress\nwait 275\nrelease\n");  // about 5 ticks
    // An assertion that stops the test, because the lines below index the first tick.
    ASSERT_GT(Fired(), 2u);
    const uint16_t pressTick = root->ticks[0];
    for (size_t i = 1; i < root->ticks.size(); ++i) {
        // The cast keeps the difference right when the 16-bit tick counter wraps: from 65534 to 1
        // is 3.
        EXPECT_GT(static_cast<uint16_t>(root->ticks[i] - pressTick), 2)
            << "repeat " << i << " came too early";
    }
    // One command per poll once repeating: the 1 ms polls of about two ticks.
    EXPECT_GT(Fired(), 100u);
    // Holding for about five ticks may touch a sixth, depending on where in a tick the press
    // falls.
    EXPECT_LE(static_cast<uint16_t>(root->ticks.back() - pressTick), 6);
}

// A latch button toggles: the first click leaves it down, the second raises it, and both send the
// command.
TEST_F(ButtonTest, LatchButtonStaysDownUntilTheNextClickAndFiresEachTime) {
    TextButton* b = AddButton(bkLatch);
    Play("click 110 110\n");
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(Fired(), 1u);
    Play("click 110 110\n");
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(Fired(), 2u);
}

TEST_F(ButtonTest, LatchButtonDrawsSunkenWhileDown) {
    TextButton* b = AddButton(bkLatch);
    DrawView(b);
    // The raised face has its light edge at the top-left inside the focus frame.
    EXPECT_EQ(Pixel(101, 110), 5);
    Play("click 110 110\n");
    EXPECT_EQ(Pixel(101, 110), 1) << "the sunken face's dark edge";
}

// Letters give the same code in either case. Digits run upward from '1' at 0x78, so '3' is 0x7A,
// and '0' follows '9' at 0x81. Characters that cannot be hot keys give 0.
TEST(HotScanFor, LettersAndAltDigits) {
    struct Case {
        char c;
        uint8_t scan;
    } cases[] = {{'a', 0x1E}, {'A', 0x1E}, {'o', 0x18}, {'C', 0x2E}, {'z', 0x2C}, {'m', 0x32},
                 {'1', 0x78}, {'3', 0x7A}, {'9', 0x80}, {'0', 0x81}, {' ', 0},    {'-', 0}};
    for (const Case& c : cases) EXPECT_EQ(HotScanFor(c.c), c.scan) << c.c;
}

// The hot index counts from 1, so index 1 picks 'o' in "ok" and '3' in "3D". Of the four keys
// played, only the plain 3 has no effect, which leaves 777 twice and 333 once.
TEST_F(ButtonTest, TextButtonHotKeyFiresWithOrWithoutAltForLettersAndOnlyWithAltForDigits) {
    AddButton(bkRelease, 1, "ok");
    TextButton* three =
        Insert(*root, std::make_unique<TextButton>(300, 100, 60, 20, 4, 1, bkRelease, 1, 333, "3D"));
    EXPECT_EQ(three->hotScan, 0x7A);
    Play("key o\nkey alt+o\nkey 3\nkey alt+3\n");
    EXPECT_EQ(root->commands, (std::vector<uint16_t>{777, 777, 333}));
}

TEST_F(ButtonTest, TitleLongerThanTwentyCharactersIsCut) {
    TextButton* b = AddButton(bkPress, 0, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(b->title, "abcdefghijklmnopqrst");
    // Hot index 0 means no hot key, hence scan code 0.
    EXPECT_EQ(b->hotScan, 0);
}

TEST_F(ButtonTest, EnterFiresOnlyTheFocusedButton) {
    TextButton* a = AddButton(bkRelease);
    // A second button with its own command, 555, would show up in the log if Enter reached
    // unfocused buttons.
    Insert(*root, std::make_unique<TextButton>(300, 100, 60, 20, 4, 1, bkRelease, 0, 555, "Other"));
    SelectView(a);
    Play("key enter\n");
    EXPECT_EQ(root->commands, std::vector<uint16_t>{777});
}

TEST_F(ButtonTest, FocusChangeRepaintsOnlyTheFrame) {
    TextButton* a = AddButton(bkRelease);
    DrawView(a);
    EXPECT_EQ(Pixel(100, 100), 2) << "unfocused frame";
    // Paint over the face; a frame-only repaint must leave it.
    FillColour = 9;
    // The patch lies inside the button, clear of its frame, and covers the pixel (107, 107)
    // checked below.
    Driver.FillRect(105, 105, 110, 110);
    SelectView(a);
    EXPECT_EQ(Pixel(100, 100), 14) << "focused frame";
    EXPECT_EQ(Pixel(107, 107), 9) << "the face was not repainted";
    // Selecting the root takes the focus away from the button, so the frame returns to its
    // unfocused colour.
    SelectView(root.get());
    EXPECT_EQ(Pixel(100, 100), 2);
}

TEST_F(ButtonTest, PictureButtonSinksItsPictureWhenPressed) {
    static const uint8_t dot[8] = {0x80, 0, 0, 0, 0, 0, 0, 0};
    // The latch kind keeps the button down after the click ends, so the pressed look can still be
    // sampled.
    auto* b = Insert(*root, std::make_unique<PictureButton>(200, 200, 14, 14, 4, 0, bkLatch, 9, 0, dot));
    DrawView(b);
    // Up: colour 5 at (x1 + 7 - 3 + 1, y1 + 7 - 3 + 1), colour 1 one pixel up and left.
    EXPECT_EQ(Pixel(205, 205), 5);
    EXPECT_EQ(Pixel(204, 204), 1);
    Play("click 207 207\n");
    // Both sampled pixels have moved two right and two down: 205 became 207, and 204 became 206.
    EXPECT_EQ(Pixel(207, 207), 5);
    EXPECT_EQ(Pixel(206, 206), 1);
}

}  // namespace
