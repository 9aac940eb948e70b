// Input line: typing in overwrite and insert mode with the 255-character limit, caret keys with
// Shift selecting, Backspace and Del, the notifications, scrolling, mouse selection, drawing.
#include "host/Keyboard.h"
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/InputLine.h"

namespace {

// Each test places one line in a logging root and drives it by script. Positions are 1-based: 1 is
// before the first character and length + 1 is after the last, so a 3-character text allows 1 to
// 4. The selection lies between anchor and cursor, and it is empty when they are equal.
class InputLineTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        SetRoot(root.get());
    }
    // The line gets the focus before it is drawn, since keys go to the focused view and the caret
    // and selection show only with the focus. The root owns the line; the member is just a pointer
    // for the checks.
    InputLine* Add(std::string_view text, int visible = 20) {
        line = Insert(*root, std::make_unique<InputLine>(100, 100, text, visible));
        SelectView(line);
        DrawView(line);
        return line;
    }
    // Runs a script and checks text, caret and anchor.
    void Expect(const std::string& script, const std::string& text, int cursor, int anchor) {
        Play(script);
        EXPECT_EQ(line->text, text) << script;
        EXPECT_EQ(line->cursor, cursor) << script;
        EXPECT_EQ(line->anchor, anchor) << script;
    }
    // Counts how often one notification reached the root, whatever else was logged between.
    int Count(uint16_t command) const {
        return static_cast<int>(std::count(root->commands.begin(), root->commands.end(), command));
    }

    std::unique_ptr<CommandLog> root;
    InputLine* line = nullptr;
};

TEST_F(InputLineTest, StartsWithTheCaretAtTheStartAndTheDocumentedBounds) {
    Add("abc");
    EXPECT_EQ(line->bounds, R(100, 100, 287, 122));
    EXPECT_EQ(line->cursor, 1);
    EXPECT_EQ(line->first, 1);
    EXPECT_EQ(line->options, ofSelectable | ofFirstClick | ofTabStop);
}

TEST_F(InputLineTest, EditingKeys) {
    struct Case {
        const char* start;
        const char* script;
        const char* text;
        // Equal values mean no selection is left; 4 and 1 after three Shift+Right mean characters
        // 1 to 3 are selected.
        int cursor, anchor;
    } cases[] = {
        {"", "type hello\n", "hello", 6, 6},
        {"abc", "type X\n", "Xbc", 2, 2},              // overwrite at the caret
        {"abc", "key end\ntype de\n", "abcde", 6, 6},  // appended at the end
        {"abc", "key ins\ntype X\n", "Xabc", 2, 2},    // insert mode
        {"abcdef", "key end\nkey backspace\n", "abcde", 6, 6},
        {"abc", "key backspace\n", "abc", 1, 1},  // nothing before the caret
        {"abcdef", "key right\nkey right\nkey left\n", "abcdef", 2, 2},
        {"abcdef", "key ctrl+right\n", "abcdef", 7, 7},
        {"abcdef", "key end\nkey ctrl+left\n", "abcdef", 1, 1},
        {"abcdef", "key end\nkey home\n", "abcdef", 1, 1},
        {"abcdef", "key del\n", "bcdef", 1, 1},            // the character at the caret
        {"abcdef", "key end\nkey del\n", "abcdef", 7, 7},  // at the end: nothing
        {"abcdef", "key shift+right\nkey shift+right\nkey shift+right\n", "abcdef", 4, 1},
        {"abcdef", "key shift+right\nkey shift+right\nkey shift+right\nkey del\n", "def", 1, 1},
        {"abcdef", "key right\nkey right\nkey right\nkey shift+home\nkey del\n", "def", 1, 1},
        {"abcdef", "key end\nkey shift+left\nkey shift+left\nkey del\n", "abcd", 5, 5},
        // Backspace with a selection removes only the character before the caret.
        {"abcdef", "key right\nkey right\nkey shift+right\nkey shift+right\nkey backspace\n", "abcef", 4, 4},
        {"abcdef", "key shift+end\nkey left\n", "abcdef", 6, 6},  // without Shift: collapsed
        // Home with the caret already at the start still drops the selection, so Home, Shift+End
        // and Del clear the whole line.
        {"abcdef", "key right\nkey right\nkey shift+home\nkey home\n", "abcdef", 1, 1},
        {"abcdef", "key right\nkey right\nkey shift+home\nkey home\nkey shift+end\nkey del\n", "", 1, 1},
        {"abc", "key esc\n", "abc", 1, 1},
    };
    // Clearing the shift state also drops the insert flag, so the case that presses Ins cannot put
    // the later overwrite cases into insert mode.
    for (const Case& c : cases) {
        host::headless::SetShift(0);
        Add(c.start);
        Expect(c.script, c.text, c.cursor, c.anchor);
        // The next pass adds a new line at the same place, so this one has to leave the tree
        // first.
        CloseView(line);
    }
}

TEST_F(InputLineTest, OverwriteAtTheEndOfAFullTextChangesNothing) {
    // With 255 characters the end position is 256. Overwriting there would have to append, which
    // the limit forbids, so the caret stays too.
    const std::string full(255, 'a');
    Add(full);
    Expect("key end\ntype b\n", full, 256, 256);
}

TEST_F(InputLineTest, InsertIntoAFullTextPushesTheLastCharacterOut) {
    std::string full(254, 'a');
    full += 'z';
    Add(full);
    Play("key ins\ntype b\n");
    // Stops here on a wrong length, because the checks below index into the text.
    ASSERT_EQ(line->text.size(), 255u);
    EXPECT_EQ(line->text[0], 'b');
    EXPECT_EQ(line->text.back(), 'a') << "the last character fell off";
    EXPECT_EQ(line->cursor, 2);
}

TEST_F(InputLineTest, TextLongerThanTheLimitIsCut) {
    Add(std::string(300, 'x'));
    EXPECT_EQ(line->text.size(), 255u);
}

TEST_F(InputLineTest, NotifiesFifteenAfterEveryHandledKeyAndFourteenOnEnter) {
    Add("abc");
    // Five handled keys give five notifications. Left and Esc count although they leave the text
    // as it is.
    Play("type x\nkey left\nkey esc\nkey del\nkey enter\n");
    EXPECT_EQ(Count(cmInputKey), 5);
    EXPECT_EQ(Count(cmInputEnter), 1);
    // Enter: 14 first, then 15.
    ASSERT_GE(root->commands.size(), 2u);
    // The size was asserted to be at least 2, so the subtraction cannot wrap around.
    EXPECT_EQ(root->commands[root->commands.size() - 2], cmInputEnter);
    EXPECT_EQ(root->commands.back(), cmInputKey);
}

TEST_F(InputLineTest, KeysThatAreNotTheFieldsStayAlive) {
    Add("abc");
    // None of these is handled by the field, so neither a notification nor a text change may
    // follow.
    Play("key char:200\nkey f1\nkey up\n");
    EXPECT_EQ(Count(cmInputKey), 0);
    EXPECT_EQ(line->text, "abc");
}

TEST_F(InputLineTest, CaretScrollsTheFieldAndTheArrowsShowWhatIsHidden) {
    Add(std::string(40, 'm'), 10);
    const Rect b = line->bounds;
    const int arrowY = b.y1 + HalfHeight(b) - 4 + 3;  // a row inside both arrow glyphs
    EXPECT_EQ(Pixel(b.x2 - 10 + 3, arrowY), 4) << "more text to the right";
    EXPECT_NE(Pixel(b.x1 + 2 + 4, arrowY), 4) << "nothing to the left yet";
    Play("key end\n");
    // The caret stands at 41, after the 40th character. With 10 visible characters the field
    // starts at 31 and shows 31 to 40.
    EXPECT_EQ(line->first, 41 - 10);
    EXPECT_EQ(Pixel(b.x1 + 2 + 4, arrowY), 4);
    Play("key home\n");
    EXPECT_EQ(line->first, 1);
}

TEST_F(InputLineTest, SetTextPullsTheCaretBackAndCollapsesTheSelection) {
    Add(std::string(40, 'q'), 10);
    // Leaves the caret at 40 and the anchor at 41, both far beyond the shorter text set next.
    Play("key end\nkey shift+left\n");
    line->SetText("short");
    EXPECT_EQ(line->text, "short");
    EXPECT_EQ(line->cursor, 6);
    EXPECT_EQ(line->anchor, 6);
    EXPECT_EQ(line->first, 1) << "the field scrolls back so the text shows";
    // The text has 5 characters, so 99 is pulled back to 6.
    line->SetCursor(99);
    EXPECT_EQ(line->cursor, 6) << "held to length + 1";
}

TEST_F(InputLineTest, DraggingTheMouseSelectsWithoutNotifying) {
    Add("abcdefgh");
    const int tx = line->bounds.x1 + InputLine::kMargin;
    // TextOffset gives where position 2 starts; one pixel less is still inside the first
    // character. A press there puts the caret behind that character, at 2.
    const int x1 = tx + TextOffset("abcdefgh", 2) - 1;  // inside the first character: 1 character
    const int x2 = tx + TextOffset("abcdefgh", 5) - 1;  // inside the fourth: 4 characters
    Play("drag " + std::to_string(x1) + " 110 " + std::to_string(x2) + " 110\n");
    EXPECT_EQ(line->anchor, 2);
    EXPECT_EQ(line->cursor, 5);
    EXPECT_TRUE(root->commands.empty());
    // Anchor 2 and cursor 5 cover "bcd", so deleting the selection leaves "aefgh".
    Play("key del\n");
    EXPECT_EQ(line->text, "aefgh");
}

TEST_F(InputLineTest, SelectionIsDrawnInTheSelectionColoursWhileFocused) {
    Add("abcdef");
    Play("key shift+right\nkey shift+right\n");
    const int tx = line->bounds.x1 + InputLine::kMargin;
    // Two Shift+Right from position 1 end at position 3, so the selection's fill runs from tx up
    // to this column.
    const int xe = tx + TextOffset("abcdef", 3);
    // The selection's background and its text.
    EXPECT_EQ(Pixel(tx, line->bounds.y1 + 3), 2);
    // It is enough that some pixel in the selected columns has the text colour, so the check does
    // not depend on the glyph shapes.
    bool selectedText = false;
    for (int x = tx; x < xe; ++x)
        for (int y = 104; y < 120; ++y) selectedText |= Pixel(x, y) == 4;
    EXPECT_TRUE(selectedText);
    EXPECT_EQ(Pixel(xe + 1, line->bounds.y1 + 3), 5) << "outside the selection";
    // Moving the focus to the root must repaint the line by itself; the test does not draw it
    // again.
    SelectView(root.get());
    EXPECT_EQ(Pixel(tx, line->bounds.y1 + 3), 5) << "without the focus the selection is not filled";
}

TEST_F(InputLineTest, CaretIsDrawnOnlyWithTheFocus) {
    Add("");
    // The text is empty, so no glyph can add pixels of the caret's colour near the margin.
    const int x = line->bounds.x1 + InputLine::kMargin;
    auto caretPixels = [&] {
        int n = 0;
        // Searches two columns to either side of the margin, so the test does not fix the caret's
        // exact column. Each comparison adds 0 or 1 to the count.
        for (int dx = -2; dx <= 2; ++dx)
            for (int y = line->bounds.y1 + 3; y < line->bounds.y2 - 2; ++y) n += Pixel(x + dx, y) == 1;
        return n;
    };
    EXPECT_GT(caretPixels(), 5);
    SelectView(root.get());
    EXPECT_EQ(caretPixels(), 0);
}

}  // namespace
