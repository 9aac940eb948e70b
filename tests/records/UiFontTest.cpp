/*
 * Builds font files in memory and checks the advances LoadUiFontData derives from them and the
 * text measuring that uses those advances. A file is one height byte, which must be 16, then 16
 * row bytes per glyph with the top bit as column 0. Loading fills the global UiFont, which
 * TextWidth, TextOffset and CharsToWidth read, so the fixture resets it before and after each
 * test.
 */
#include "records/UiFont.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A font file whose glyph g has the rows given for it, every other glyph blank.
std::vector<uint8_t> FontFile(std::initializer_list<std::pair<int, std::vector<uint8_t>>> glyphs) {
    std::vector<uint8_t> file(kUiFontFileSize, 0);
    file[0] = 16;
    for (const auto& [g, rows] : glyphs) {
        // Skips the height byte: 'a' is 97, so its rows start at 1 + 97 * 16 = 1553.
        for (size_t r = 0; r < rows.size(); ++r) file[1 + g * 16 + r] = rows[r];
    }
    return file;
}

class UiFontTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetUiFont(); }
    void TearDown() override { ResetUiFont(); }
};

}  // namespace

TEST_F(UiFontTest, AdvancesComeFromTheRightmostSetColumn) {
    const auto file = FontFile({{'a', {0x01}},              // column 7 only
                                {'b', {0xF8, 0x80}},        // columns 0 to 4
                                {'c', {0, 0, 0, 0, 0x10}},  // column 3, low in the glyph
                                {' ', {0xFF}}});            // space: 6 whatever its glyph
    ASSERT_TRUE(LoadUiFontData(file.data(), file.size()));
    // The advance is the rightmost set column plus 2: column 7 gives 9, column 4 gives 6, and a
    // blank glyph gets 2.
    EXPECT_EQ(UiFont.advance[static_cast<uint8_t>('a')], 9);
    EXPECT_EQ(UiFont.advance[static_cast<uint8_t>('b')], 6);
    EXPECT_EQ(UiFont.advance[static_cast<uint8_t>('c')], 5);
    EXPECT_EQ(UiFont.advance[static_cast<uint8_t>(' ')], 6);
    EXPECT_EQ(UiFont.advance[static_cast<uint8_t>('z')], 2);  // blank
    EXPECT_EQ(UiFont.proportional, 1);
    EXPECT_EQ(UiFont.glyphs[uint8_t('b')][1], 0x80);
}

TEST_F(UiFontTest, MeasuresWithTheLoadedAdvances) {
    const auto file = FontFile({{'a', {0x01}}, {'b', {0xF8}}});
    ASSERT_TRUE(LoadUiFontData(file.data(), file.size()));
    const std::string s = "ab a";  // 9 + 6 + 6 + 9
    EXPECT_EQ(TextWidth(s), 30);
    // The index counts from 1 and gives the left edge of that character: 3 is the space, after 9 +
    // 6. Index 0 gives 0 as well.
    EXPECT_EQ(TextOffset(s, 1), 0);
    EXPECT_EQ(TextOffset(s, 0), 0);
    EXPECT_EQ(TextOffset(s, 3), 15);
    EXPECT_EQ(TextOffset(s, 5), TextWidth(s));
    EXPECT_EQ(CharsToWidth(s, 0), 0);
    // The smallest number of characters whose widths reach the given one: 1 needs one, 15 is met
    // by 9 + 6, and 16 needs a third.
    EXPECT_EQ(CharsToWidth(s, 1), 1);
    EXPECT_EQ(CharsToWidth(s, 15), 2);  // exactly the first two
    EXPECT_EQ(CharsToWidth(s, 16), 3);
    EXPECT_EQ(CharsToWidth(s, 30), 4);
    EXPECT_EQ(CharsToWidth(s, 31), 5);  // past the end: callers clamp
}

TEST_F(UiFontTest, WithoutAFontEveryCharacterIsEightWide) {
    EXPECT_EQ(TextWidth("abc"), 24);
    EXPECT_EQ(TextOffset("abc", 3), 16);
    EXPECT_EQ(CharsToWidth("abc", 17), 3);
    // Counting goes on past the three characters at 8 each: 1000000 / 8.
    EXPECT_EQ(CharsToWidth("abc", 1000000), 125000);
}

TEST_F(UiFontTest, RefusesOtherHeightsAndShortFiles) {
    auto file = FontFile({{'a', {0xFF}}});
    file[0] = 14;
    EXPECT_FALSE(LoadUiFontData(file.data(), file.size()));
    // The right height again, so that the next two refusals come from the size alone.
    file[0] = 16;
    EXPECT_FALSE(LoadUiFontData(file.data(), file.size() - 1));
    EXPECT_FALSE(LoadUiFontData(file.data(), 0));
    // A refused file must leave the reset font untouched, so text still measures 8 per character.
    EXPECT_EQ(UiFont.proportional, 0);
    EXPECT_EQ(UiFont.glyphs[uint8_t('a')][0], 0);
    EXPECT_EQ(TextWidth("aa"), 16);
}

TEST_F(UiFontTest, LoadsFromAFile) {
    const auto file = FontFile({{'x', {0x40}}});
    const std::string path = ::testing::TempDir() + "uifont_test.fnt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    EXPECT_TRUE(LoadUiFont(path));
    // 0x40 is column 1, so 1 + 2.
    EXPECT_EQ(UiFont.advance[static_cast<uint8_t>('x')], 3);
    std::remove(path.c_str());
    EXPECT_FALSE(LoadUiFont(path));
}
