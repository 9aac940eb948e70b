// Text viewer: loading texts, measuring the markup, skipping lines when scrolled, and drawing
// with colours, bold, underlines and rules on a headless screen; any bytes draw safely.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "gfx/Primitives.h"
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/TextViewer.h"

namespace {

namespace fs = std::filesystem;

// A temporary file that is removed with the object.
class TempFile {
  public:
    // The name joins the process id and a counter, so test programs running side by side and
    // several files within one test do not collide. Binary mode keeps "\r\n" as written, and the
    // unnamed stream closes at the end of its statement, so the contents are on disk before a test
    // opens the path.
    explicit TempFile(const std::string& contents) {
        path_ = (fs::temp_directory_path() /
                 ("vorlin_text_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++) + ".txt"))
                    .string();
        std::ofstream(path_, std::ios::binary) << contents;
    }
    ~TempFile() { fs::remove(path_); }
    const std::string& Path() const { return path_; }

  private:
    static inline int counter_ = 0;
    std::string path_;
};

// The expected columns are the longest line plus one, and the expected lines are the carriage
// returns plus three, with one more for a rule. For "one\r^L\rtwo" that gives 3 + 1 = 4 columns
// and 2 + 1 + 3 = 6 lines. A lone "^" at the end takes one off, so "x^" comes to 1 - 1 + 1 = 1.
TEST(MeasureText, CountsColumnsAndLinesWithCodesTakingNoRoom) {
    struct Case {
        const char* text;
        int columns;
        int lines;
    } cases[] = {
        {"", 1, 3},
        {"abc", 4, 3},
        {"abc\rde", 4, 4},
        {"ab\r\nlonger line\r", 13, 5},  // the line feed counts as a character
        {"^Bbold^B", 5, 3},
        {"^CMred^CB", 6, 3},     // the colour letters count towards the width, the codes not
        {"x^", 1, 3},            // a lone "^" at the end counts -1
        {"one\r^L\rtwo", 4, 6},  // a rule takes a line of its own
        {"^l", 1, 3},            // only a capital L is a rule
    };
    for (const Case& c : cases) {
        const TextExtent e = MeasureText(c.text);
        EXPECT_EQ(e.columns, c.columns) << '"' << c.text << '"';
        EXPECT_EQ(e.lines, c.lines) << '"' << c.text << '"';
    }
}

TEST(LoadTextFile, ReadsTheWholeFileFollowedByAZeroByte) {
    TempFile f("line one\r\nline two\r\n");
    TextLoad result;
    std::unique_ptr<char[]> text = LoadTextFile(f.Path(), &result);
    EXPECT_EQ(result, TextLoad::loaded);
    EXPECT_STREQ(text.get(), "line one\r\nline two\r\n");
}

TEST(LoadTextFile, MissingFileGivesAnEmptyText) {
    TextLoad result;
    std::unique_ptr<char[]> text = LoadTextFile("/nonexistent/vorlin/none.txt", &result);
    EXPECT_EQ(result, TextLoad::missing);
    // A missing file still yields a buffer, so callers can read the text without testing for null.
    // The assertion stops the test before the next line would dereference a null pointer.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 0);
}

TEST(LoadTextFile, LongFileIsCutAtALineEndWithANote) {
    std::string big;
    while (big.size() < 70000) big += "0123456789 abcdefghij 0123456789 abcdefghij\r";
    TempFile f(big);
    TextLoad result;
    std::unique_ptr<char[]> text = LoadTextFile(f.Path(), &result);
    EXPECT_EQ(result, TextLoad::cut);
    const std::string kept = text.get();
    EXPECT_LE(kept.size(), kMaxTextFileBytes);
    // The search finds the rule that opens the note. Each source line is 43 characters and a
    // carriage return, so a cut after a whole line puts the note's own leading carriage return at
    // a multiple of 44.
    const size_t note = kept.find("\r^L\r");
    ASSERT_NE(note, std::string::npos);
    EXPECT_EQ(kept.compare(0, note, big, 0, note), 0) << "whole lines from the start are kept";
    EXPECT_EQ(note % 44, 0u) << "the cut comes after a carriage return";
    EXPECT_NE(kept.find("not shown"), std::string::npos);
}

TEST(LoadTextFile, TextWithTooManyLinesIsCutSoThatEveryLineCanBeScrolledTo) {
    std::string many;
    // These lines come to only 10000 bytes but would measure 5000 + 3 = 5003 lines, so this text
    // is cut for its line count.
    for (int i = 0; i < 5000; ++i) many += "x\r";
    TempFile f(many);
    TextLoad result;
    std::unique_ptr<char[]> text = LoadTextFile(f.Path(), &result);
    EXPECT_EQ(result, TextLoad::cut);
    EXPECT_LE(MeasureText(text.get()).lines, kMaxTextLines);
    TextViewer viewer(text.get(), tsFramed, false);
    // The scroll range is already set by the constructor, before the viewer has bounds or an
    // owner. It is 16 pixels a line, counted from 0, hence the minus one.
    EXPECT_EQ(viewer.limits.y2, 16 * MeasureText(text.get()).lines - 1);
}

class TextViewerTest : public ScreenTest {
  protected:
    void SetUp() override {
        // The base fixture resets the module state and opens the screen, so it has to run before
        // the group is built and made the root.
        ScreenTest::SetUp();
        root = std::make_unique<Group>(R(0, 0, 639, 479));
        SetRoot(root.get());
    }
    // A viewer at (100, 100, 400, 300) showing a copy of text in a block of exactly its size, so
    // that a read past the zero byte is caught by the address sanitizer.
    TextViewer* Show(const std::string& text, uint8_t style = tsFramed) {
        // The viewer reads this block in place, and the assignment frees the block of the previous
        // call. A viewer from an earlier Show must therefore be closed before Show is called
        // again.
        buffer = std::make_unique<char[]>(text.size() + 1);
        std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
        TextViewer* v = Insert(*root, std::make_unique<TextViewer>(buffer.get(), style, false));
        v->ChangeBounds(R(100, 100, 400, 300));
        DrawView(v);
        return v;
    }
    // True when every set pixel of glyph c drawn at (x, y) has the colour.
    static bool GlyphAt(int x, int y, uint8_t c, uint8_t colour) {
        for (int row = 0; row < kGlyphRows; ++row) {
            for (int bit = 0; bit < 8; ++bit) {
                // Bit 0x80 is the leftmost pixel of a row. Only set bits are compared, so the
                // background may have any colour and overlapping glyphs do not disturb the test.
                if ((UiFont.glyphs[c][row] & (0x80 >> bit)) != 0 && Pixel(x + bit, y + row) != colour) {
                    return false;
                }
            }
        }
        return true;
    }
    static int CountColour(const Rect& r, uint8_t colour) {
        int n = 0;
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x) n += Pixel(x, y) == colour;
        return n;
    }

    std::unique_ptr<Group> root;
    std::unique_ptr<char[]> buffer;
};

TEST_F(TextViewerTest, DrawsTheFrameAndGlyphsInColourOneFromTheTopLeft) {
    Show("AB");
    EXPECT_EQ(Pixel(200, 200), 5) << "the interior";
    // Glyphs are drawn 4 pixels right of and below the pen, which starts at the viewer's corner
    // (100, 100). The expected positions in the tests below add the same 4.
    EXPECT_TRUE(GlyphAt(104, 104, 'A', 1));
    EXPECT_TRUE(GlyphAt(104 + CharAdvance('A'), 104, 'B', 1));
}

TEST_F(TextViewerTest, CarriageReturnStartsANewLineAndLineFeedTakesNoRoom) {
    Show("A\r\nB");
    EXPECT_TRUE(GlyphAt(104, 104, 'A', 1));
    EXPECT_TRUE(GlyphAt(104, 120, 'B', 1));
}

TEST_F(TextViewerTest, ColourCodeLastsUntilTheNextOneAndMarkupMovesByCaretMinusPreviousAdvance) {
    Show("A^CMB^CBH");
    const int adv = CharAdvance('^');
    EXPECT_TRUE(GlyphAt(104, 104, 'A', 1));
    const int xB = 100 + adv + 4;  // the pen went back by A's advance and on by the caret's
    EXPECT_TRUE(GlyphAt(xB, 104, 'B', 12));
    // After B the pen is at 100 + adv + B's advance. The second code takes B's advance off again
    // and adds the caret's, which leaves 100 + 2 * adv, plus the 4 for the glyph.
    const int xH = 100 + adv + CharAdvance('B') - CharAdvance('B') + adv + 4;
    EXPECT_TRUE(GlyphAt(xH, 104, 'H', 1));
}

TEST_F(TextViewerTest, BoldDrawsEveryGlyphTwiceOnePixelApart) {
    Show("^BI");
    // No character comes before the code, so there is no advance to take back and the pen moves on
    // by the caret's advance alone.
    const int x = 100 + CharAdvance('^') + 4;
    EXPECT_TRUE(GlyphAt(x, 104, 'I', 1));
    EXPECT_TRUE(GlyphAt(x + 1, 104, 'I', 1));
}

TEST_F(TextViewerTest, SingleAndDoubleUnderlines) {
    Show(" ^uab^u\r ^Ucd^U");
    // The space moves the pen on by 6 and the code takes those 6 back, so the underline starts one
    // caret advance from the left edge. The second line opens with the same characters, which is
    // why start serves for it too.
    const int start = 100 + 6 - 6 + CharAdvance('^');  // space, then the code
    const int end = start + CharAdvance('a') + CharAdvance('b');
    EXPECT_EQ(Pixel(start + 4, 100 + 16), 1);
    EXPECT_EQ(Pixel(end + 4, 100 + 16), 1);
    EXPECT_NE(Pixel(end + 6, 100 + 16), 1) << "the line stops at the pen";
    EXPECT_NE(Pixel(start + 4, 100 + 18), 1) << "^u is a single line";
    EXPECT_EQ(Pixel(start + 4, 116 + 16), 1);
    EXPECT_EQ(Pixel(start + 4, 116 + 18), 1) << "^U is a double line";
}

TEST_F(TextViewerTest, UnderlineOpenAtALineEndGoesToTheEndAndRestartsAtTheLeftMargin) {
    Show(" ^uabc\rde^u");
    const int start = 100 + CharAdvance('^');
    const int lineEnd = start + CharAdvance('a') + CharAdvance('b') + CharAdvance('c');
    EXPECT_EQ(Pixel(start + 4, 116), 1);
    EXPECT_EQ(Pixel(lineEnd + 4, 116), 1);
    EXPECT_NE(Pixel(lineEnd + 8, 116), 1);
    // The second line's top is 116 and its underline lies 16 rows below, at 132. The first column
    // is 100 + 4, because no code stands at the start of this line.
    EXPECT_EQ(Pixel(104, 132), 1) << "second line from the margin";
}

TEST_F(TextViewerTest, RuleEndsTheLineWithAGrooveUnderIt) {
    Show("A^LB");
    // The new line's top is 116: a colour-1 line 8 rows below and a colour-15 line 9 rows below.
    EXPECT_EQ(Pixel(150, 124), 1);
    EXPECT_EQ(Pixel(150, 125), 15);
    EXPECT_EQ(Pixel(103, 124), 1) << "across the viewer from x1 + 2";
    // The letter's rows begin at 120 and take in both groove rows, 124 and 125, so it has to be
    // drawn after the groove to keep its own colour there.
    EXPECT_TRUE(GlyphAt(104, 120, 'B', 1)) << "the text after the rule starts on the new line";
}

TEST_F(TextViewerTest, ScrollingSkipsWholeLinesAndForgetsTheirColour) {
    TextViewer* v = Show("^CMone\rtwo\rthree\rfour\r");
    EXPECT_GT(CountColour(R(104, 104, 150, 119), 12), 20) << "the first line in colour 12";
    // No DrawView follows, so the checks below also rely on ScrollTo repainting the viewer. At 16
    // pixels a line, 40 pixels are two whole lines and 8 pixels of the third.
    v->ScrollTo(0, 40);
    // Two lines lie wholly above; drawing starts with "three" 8 pixels above the top edge.
    EXPECT_EQ(v->lineY, 100 - 40 + 32);
    EXPECT_EQ(std::string(v->firstChar, 5), "three");
    EXPECT_EQ(CountColour(R(102, 102, 398, 298), 12), 0) << "the colour of a skipped line is forgotten";
    EXPECT_GT(CountColour(R(102, 102, 398, 298), 1), 20);
}

TEST_F(TextViewerTest, ScrollingPastTheEndStopsAtTheZeroByte) {
    TextViewer* v = Show("a\rb");
    // This offset is worth 30000 / 16 = 1875 lines while the text has two, so skipping has to end
    // at the zero byte and not at a line count.
    v->ScrollTo(0, 30000);
    EXPECT_EQ(*v->firstChar, 0);
}

TEST_F(TextViewerTest, DrawingIsClippedToTheInteriorShrunkByTwo) {
    std::string wide(200, 'W');
    Show(wide + "\r" + wide);
    // Taking columns 399 and 400 off the count leaves columns 401 to 420, all beyond the viewer's
    // right edge at 400.
    EXPECT_EQ(CountColour(R(399, 100, 420, 140), 1) - CountColour(R(399, 100, 400, 140), 1), 0)
        << "nothing right of the viewer";
    for (int x = 398; x <= 400; ++x) EXPECT_NE(Pixel(x, 110), 5) << "frame edge at " << x;
}

// There is nothing to compare here: the test passes when no read leaves the buffer. Bytes from
// 0x80 up are negative where char is signed, so they must be converted before they index the glyph
// table.
TEST_F(TextViewerTest, AnyBytesDrawWithoutReadingPastTheEnd) {
    const std::string cases[] = {
        "^",
        "abc^",
        "^C",
        "^C^",
        "^Z^q^7^\x01",
        "^u^U^u",
        "^L^L^L",
        std::string("\xff\x80^C\xfe", 5),
        "^B^I^U^u\r^",
        "\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r^C",
        std::string(3000, '^'),
    };
    for (const std::string& text : cases) {
        TextViewer* v = Show(text);
        // Scrolling down one line sends the first line through the skipping code instead of the
        // drawing code, so both meet the same broken markup.
        v->ScrollTo(0, 16);
        v->ScrollTo(40, 0);
        CloseView(v);
    }
}

TEST_F(TextViewerTest, NoLineBreaksStyleKeepsOneLine) {
    Show("A\rB", tsFramed | tsNoLineBreaks);
    EXPECT_TRUE(GlyphAt(104, 104, 'A', 1));
    EXPECT_FALSE(GlyphAt(104, 120, 'B', 1));
}

TEST_F(TextViewerTest, ShippedTextsLoadMeasureAndDrawThroughToTheEnd) {
    for (const char* name : {"help.txt", "register.txt", "info.txt"}) {
        TextLoad result;
        std::unique_ptr<char[]> text =
            LoadTextFile(std::string(VORLIN_SOURCE_DIR) + "/data/" + name, &result);
        EXPECT_EQ(result, TextLoad::loaded) << name;
        TextViewer* v = Insert(*root, std::make_unique<TextViewer>(text.get(), tsFramed, false));
        v->ChangeBounds(R(100, 100, 400, 300));
        // An empty text already measures 3 lines, so more than 3 shows that real content was
        // loaded.
        EXPECT_GT(v->lines, 3) << name;
        // 97 is 6 * 16 + 1, so each step stops one pixel row further into a line and the partly
        // scrolled positions get drawn as well.
        for (int y = 0; y <= v->limits.y2; y += 97) v->ScrollTo(0, y);
        v->ScrollTo(0, 0);
        EXPECT_GT(CountColour(R(102, 102, 398, 298), 1), 0) << name;
        // The viewer points into text, which is freed at the end of this pass, so it is closed
        // first.
        CloseView(v);
    }
}

}  // namespace
