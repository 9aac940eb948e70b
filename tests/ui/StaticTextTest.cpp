// StaticText: line wrapping, the height a text needs, and where the lines are drawn.
#include <string>

#include "tests/ui/ToolkitTestSupport.h"
#include "ui/StaticText.h"

namespace {

std::vector<std::string> Lines(const char* text, int maxChars) {
    std::vector<std::string> lines;
    const char* cursor = text;
    for (int guard = 0; *cursor != '\0' && guard < 1000; ++guard) {
        const char* start = cursor;
        const int length = WrapLine(cursor, maxChars);
        lines.emplace_back(start, static_cast<size_t>(length));
    }
    return lines;
}

TEST(WrapLine, BreaksBeforeTheLastSpaceThatFits) {
    struct Case {
        const char* text;
        int maxChars;
        std::vector<std::string> lines;
    } cases[] = {
        {"short", 10, {"short"}},
        {"one two three", 6, {"one two", " three"}},  // up to maxChars + 1
        {"abcdef ghi", 5, {"abcdef", " ghi"}},        // a full line ending at a space
        {"", 5, {}},
        {"averyveryverylongword", 5, {"averyv", "eryver", "ylongw", "ord"}},  // cut where full
        {"a b", 0, {"a", " ", "b"}},                                          // no room: one character a line
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.maxChars), c.lines) << c.text;
}

TEST(WrapLine, FortyCharacterLabelWrapsIntoLinesOfAtMostNineteen) {
    const char* label = "Save the object before loading another.";  // 39 characters and a stop
    std::vector<std::string> lines = Lines(label, 152 / 8 - 1);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 19u) << lines[i];
        if (i > 0) {
            EXPECT_EQ(lines[i][0], ' ') << "continuation line " << i;
        }
        joined += lines[i];
    }
    EXPECT_EQ(joined, label);
}

TEST(WrappedHeight, SixteenPixelsPerLine) {
    EXPECT_EQ(WrappedHeight(200, ""), 0);
    EXPECT_EQ(WrappedHeight(200, "Hello"), 16);
    // 200 div 8 - 1 = 24 characters a line.
    EXPECT_EQ(WrappedHeight(200, "The object has been changed. Save it first?"), 32);
    EXPECT_EQ(WrappedHeight(8, "a b c"), 80) << "a narrow width still advances";
}

class StaticTextTest : public ScreenTest {};

TEST_F(StaticTextTest, CountsLinesAndDrawsThemAtTheirPlaces) {
    StaticText text(100, 100, 252, 200, 0, "one two three four five six seven eight");
    EXPECT_EQ(text.MaxChars(), 18);
    EXPECT_EQ(text.lineCount, 3);
    text.Draw();
    // Top-left layout: the first line starts at (x1 + 3, y1 + 3); nothing is drawn above it.
    bool inkInFirstLine = false;
    for (int y = 103; y < 119; ++y) {
        for (int x = 103; x < 140; ++x) inkInFirstLine = inkInFirstLine || Pixel(x, y) == 1;
    }
    EXPECT_TRUE(inkInFirstLine);
    for (int x = 100; x <= 252; ++x) EXPECT_EQ(Pixel(x, 102), 0) << x;
}

TEST_F(StaticTextTest, CentredBlockStartsHalfItsHeightAboveTheMiddle) {
    StaticText text(100, 100, 260, 200, stCentreVertically | stCentreHorizontally, "Hi");
    EXPECT_EQ(text.lineCount, 1);
    text.Draw();
    // First line at y1 + HalfHeight - 8 + 1 = 143; x at x1 + HalfWidth - 4 * 2 + 1 = 173.
    int top = 480, left = 640;
    for (int y = 100; y <= 200; ++y) {
        for (int x = 100; x <= 260; ++x) {
            if (Pixel(x, y) == 1) {
                top = std::min(top, y);
                left = std::min(left, x);
            }
        }
    }
    EXPECT_GE(top, 143);
    EXPECT_LT(top, 143 + 16);
    EXPECT_GE(left, 173);
    EXPECT_LT(left, 173 + 8);
}

}  // namespace
