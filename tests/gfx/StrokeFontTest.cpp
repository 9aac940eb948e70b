/*
 * Checks how stroke font files are decoded into a StrokeFont, using small fonts built in memory.
 * Word packs one stroke word, GlyphSpec gathers a glyph's words and width, and BuildFont lays them
 * out as a file, which the tests pass to DecodeStrokeFont whole or after changing chosen bytes.
 * They then read back the code range, strokes and widths, or check that a refused file left an
 * earlier font alone. The last two tests write a file to the temporary directory and use
 * LoadStrokeFont. Patched byte positions depend on BuildFont's layout, so the two must change
 * together.
 */
#include "gfx/StrokeFont.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A stroke word from its operation and coordinates (x 0..127, y -64..63 in font units).
std::pair<uint8_t, uint8_t> Word(int op, int x, int y) {
    // The two operation bits are split: bit 1 goes to bit 7 of the low byte and bit 0 to bit 7 of
    // the high byte. Operation 2 with x 5 gives 85h here.
    const uint8_t low = static_cast<uint8_t>((x & 0x7F) | ((op >> 1) << 7));
    // The mask keeps y in seven-bit two's complement: -64 becomes 40h and -1 becomes 7Fh.
    const uint8_t high = static_cast<uint8_t>((y & 0x7F) | ((op & 1) << 7));
    return {low, high};
}

// Words are written just as listed. A glyph has an end word only if its list contains one, which
// lets a test leave it out.
struct GlyphSpec {
    std::vector<std::pair<uint8_t, uint8_t>> words;
    uint8_t width = 0;
};

// Builds a font file: 128 header bytes, the 16-byte font header, the offset and width tables
// and the stroke data with the glyphs' word lists one after another.
std::vector<uint8_t> BuildFont(uint8_t first, const std::vector<GlyphSpec>& glyphs, int8_t top = 40,
                               uint16_t countField = 0xFFFF) {
    // With n glyphs the font header starts at byte 128, the offsets at 144, the widths at 144 + 2n
    // and the strokes at 144 + 3n. Tests that patch or cut a file count on these positions.
    std::vector<uint8_t> file(128, 0);
    const char text[] = "PK\b\bBGI Stroked Font V1.1 - test font\x1a";
    // Stopping one short of the end leaves out the string's terminating zero.
    std::copy(std::begin(text), std::end(text) - 1, file.begin());
    const size_t n = glyphs.size();
    // 0xFFFF asks for the true number of glyphs; another value is written as given, even if the
    // tables do not match it.
    const uint16_t count = countField == 0xFFFF ? static_cast<uint16_t>(n) : countField;
    // Counted from the font header, not from the start of the file: two glyphs give 16 + 6 = 22,
    // which is file byte 150.
    const uint16_t dataOffset = static_cast<uint16_t>(16 + 3 * n);
    // The count and the data offset are stored low byte first. F9h in byte 10 is -7 as a signed
    // byte and is expected back as the descender.
    const uint8_t header[16] = {'+',
                                static_cast<uint8_t>(count & 0xFF),
                                static_cast<uint8_t>(count >> 8),
                                0,
                                first,
                                static_cast<uint8_t>(dataOffset & 0xFF),
                                static_cast<uint8_t>(dataOffset >> 8),
                                0,
                                static_cast<uint8_t>(top),
                                0,
                                0xF9,
                                0,
                                0,
                                0,
                                0,
                                0};
    file.insert(file.end(), std::begin(header), std::end(header));
    std::vector<uint8_t> data;
    std::vector<uint16_t> offsets;
    for (const GlyphSpec& g : glyphs) {
        // Taken before the glyph's words are added, in bytes from the start of the stroke data: a
        // glyph that follows one SimpleGlyph starts at 8. The cut to 16 bits does not harm the
        // huge glyphs below, as each is alone in its font and starts at 0.
        offsets.push_back(static_cast<uint16_t>(data.size()));
        for (auto [lo, hi] : g.words) {
            data.push_back(lo);
            data.push_back(hi);
        }
    }
    for (uint16_t off : offsets) {
        file.push_back(static_cast<uint8_t>(off & 0xFF));
        file.push_back(static_cast<uint8_t>(off >> 8));
    }
    for (const GlyphSpec& g : glyphs) file.push_back(g.width);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Four words, eight bytes. The end word counts as a stroke, so a StrokeCount of 4 is expected
// wherever this glyph is used.
GlyphSpec SimpleGlyph(uint8_t width) {
    return {{Word(soMove, 1, 0), Word(soDraw, 2, 10), Word(soDraw, 3, 0), Word(soEnd, 0, 0)}, width};
}

// A font already holding something, to show that a refused load leaves it alone.
StrokeFont LoadedFont() {
    StrokeFont font;
    const std::vector<uint8_t> file = BuildFont('A', {SimpleGlyph(7)});
    // ASSERT_TRUE would not compile here, because it returns without a value and this function
    // returns a font.
    EXPECT_TRUE(DecodeStrokeFont(file, font));
    return font;
}

}  // namespace

// Each code gets its own width, from 12 for the space to 106 for code 126, so a width table read
// one entry off would show.
TEST(StrokeFont, PrintableRangeFillsOnlyItsCodes) {
    std::vector<GlyphSpec> glyphs;
    for (int c = 32; c <= 126; ++c) glyphs.push_back(SimpleGlyph(static_cast<uint8_t>(c - 20)));
    StrokeFont font;
    ASSERT_TRUE(DecodeStrokeFont(BuildFont(32, glyphs), font));
    EXPECT_EQ(font.First, 32);
    EXPECT_EQ(font.Count, 95);
    EXPECT_EQ(font.Top, 40);
    EXPECT_EQ(font.Descender, -7);
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        if (code >= 32 && code <= 126) {
            EXPECT_EQ(font.Glyph[code].StrokeCount, 4);
            EXPECT_EQ(font.Glyph[code].Strokes.size(), 4u);
            EXPECT_EQ(font.Width[code], code - 20);
        } else {
            EXPECT_EQ(font.Glyph[code].StrokeCount, 0);
            EXPECT_TRUE(font.Glyph[code].Strokes.empty());
            EXPECT_EQ(font.Width[code], 0);
        }
    }
}

TEST(StrokeFont, DecodesOperationsAndCoordinates) {
    // 85h 0Ah: x 5 with A = 1, y 10 with B = 0, a move. 05h 7Fh: x 5, y bits 7Fh (-1), operation
    // 0, which also ends the glyph.
    GlyphSpec glyph{{{0x85, 0x0A}, {0x05, 0x7F}, Word(soDraw, 1, 1), Word(soEnd, 0, 0)}, 6};
    StrokeFont font;
    ASSERT_TRUE(DecodeStrokeFont(BuildFont('x', {glyph}, 40), font));
    const StrokeGlyph& g = font.Glyph['x'];
    // Two more words follow the one that ends the glyph. They must not be counted, so four stored
    // words give two strokes.
    ASSERT_EQ(g.StrokeCount, 2);
    ASSERT_EQ(g.Strokes.size(), 2u);
    EXPECT_EQ(g.Strokes[0].Operation, soMove);
    EXPECT_EQ(g.Strokes[0].X, 5);
    EXPECT_EQ(g.Strokes[0].Y, 40 - 10);
    EXPECT_EQ(g.Strokes[1].Operation, soEnd);
    EXPECT_EQ(g.Strokes[1].X, 5);
    // The decoded y is the font's top minus the stored y, so the stored -1 becomes 41.
    EXPECT_EQ(g.Strokes[1].Y, 40 + 1);
}

// Both extremes fall outside a signed byte, so neither the subtraction nor the stored Y may be
// done in eight bits.
TEST(StrokeFont, DecodesFullCoordinateRangeWithoutWrapping) {
    GlyphSpec glyph{{Word(soDraw, 127, -64), Word(soScan, 9, 63), Word(soEnd, 0, 0)}, 3};
    StrokeFont font;
    ASSERT_TRUE(DecodeStrokeFont(BuildFont('x', {glyph}, 100), font));
    const std::vector<Stroke>& s = font.Glyph['x'].Strokes;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Operation, soDraw);
    EXPECT_EQ(s[0].X, 127);
    EXPECT_EQ(s[0].Y, 164);  // top 100 minus -64
    EXPECT_EQ(s[1].Operation, soScan);
    EXPECT_EQ(s[1].Y, 37);
    EXPECT_EQ(s[2].Operation, soEnd);
    ASSERT_TRUE(DecodeStrokeFont(BuildFont('x', {glyph}, -128), font));
    // -128 - 63 = -191, the lowest y that a signed top byte and a seven-bit coordinate can give.
    EXPECT_EQ(font.Glyph['x'].Strokes[1].Y, -191);
}

// A blank glyph keeps its end word as a stroke, so its count is 1. A count of 0 is what codes
// outside the font have.
TEST(StrokeFont, GlyphEndingAtItsFirstWordHasOneStroke) {
    StrokeFont font;
    ASSERT_TRUE(DecodeStrokeFont(BuildFont(' ', {{{Word(soEnd, 0, 0)}, 12}, SimpleGlyph(5)}), font));
    EXPECT_EQ(font.Glyph[' '].StrokeCount, 1);
    EXPECT_EQ(font.Glyph[' '].Strokes[0].Operation, soEnd);
    EXPECT_EQ(font.Width[' '], 12);
    EXPECT_EQ(font.Glyph['!'].StrokeCount, 4);
}

TEST(StrokeFont, GlyphsMayShareStrokeData) {
    std::vector<uint8_t> file = BuildFont('a', {SimpleGlyph(1), SimpleGlyph(2)});
    // The offset was 8 and its high byte is already zero, so clearing the low byte is enough.
    file[144 + 2] = 0;  // second offset points at the first glyph's words too
    StrokeFont font;
    ASSERT_TRUE(DecodeStrokeFont(file, font));
    EXPECT_EQ(font.Glyph['b'].StrokeCount, 4);
}

// 0102h is 258, but its low byte is 2, the number of glyphs really built.
TEST(StrokeFont, OnlyLowByteOfCharacterCountIsUsed) {
    StrokeFont font;
    ASSERT_TRUE(DecodeStrokeFont(BuildFont('a', {SimpleGlyph(1), SimpleGlyph(2)}, 40, 0x0102), font));
    EXPECT_EQ(font.Count, 2);
    EXPECT_EQ(font.Glyph['b'].StrokeCount, 4);
}

// Without glyphs the file is just the 144 bytes of the two headers, the shortest one accepted
// here; a file of 143 bytes is refused below.
TEST(StrokeFont, EmptyFontLoads) {
    StrokeFont font;
    ASSERT_TRUE(DecodeStrokeFont(BuildFont('a', {}), font));
    EXPECT_EQ(font.Count, 0);
}

TEST(StrokeFont, SuccessfulLoadReplacesEveryGlyph) {
    StrokeFont font = LoadedFont();
    ASSERT_TRUE(DecodeStrokeFont(BuildFont('0', {SimpleGlyph(3)}), font));
    EXPECT_EQ(font.First, '0');
    EXPECT_EQ(font.Glyph['A'].StrokeCount, 0);
    EXPECT_EQ(font.Width['A'], 0);
    EXPECT_EQ(font.Glyph['0'].StrokeCount, 4);
}

// Each malformed file must be refused and leave the previously loaded font as it was.
TEST(StrokeFont, RefusesMalformedFiles) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    // The cases that patch or cut this file work on a copy of their own, so the damage does not
    // add up.
    const std::vector<uint8_t> good = BuildFont('a', {SimpleGlyph(1), SimpleGlyph(2)});
    {
        std::vector<uint8_t> f = good;
        f[128] = '*';
        cases.push_back({"wrong signature", f});
    }
    cases.push_back({"empty file", {}});
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 143)});
    // Two glyphs need six table bytes, four for offsets and two for widths, and five are left.
    cases.push_back({"tables cut short", std::vector<uint8_t>(good.begin(), good.begin() + 144 + 5)});
    {
        std::vector<uint8_t> f = good;
        // F0h makes the offset 240, while the stroke data is 16 bytes long.
        f[144 + 2] = 0xF0;  // second glyph's offset beyond the data
        cases.push_back({"offset past end", f});
    }
    {
        std::vector<uint8_t> f = good;
        f.resize(f.size() - 2);  // the last glyph loses its end word
        cases.push_back({"glyph never ends", f});
    }
    {
        std::vector<uint8_t> f = good;
        f.resize(f.size() - 1);  // the end word is cut in half
        cases.push_back({"half a stroke word", f});
    }
    {
        // Starting at 254, the third glyph would need code 256.
        std::vector<GlyphSpec> glyphs(3, SimpleGlyph(1));
        cases.push_back({"codes past 255", BuildFont(254, glyphs)});
    }
    {
        GlyphSpec open{{Word(soMove, 1, 1), Word(soDraw, 2, 2)}, 4};
        cases.push_back({"only glyph without end", BuildFont('a', {open})});
    }
    {
        // 65536 stroke words before the end word do not fit the 16-bit stroke count.
        GlyphSpec huge;
        huge.words.assign(65536, Word(soDraw, 1, 1));
        huge.words.push_back(Word(soEnd, 0, 0));
        cases.push_back({"stroke count overflow", BuildFont('a', {huge})});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A newly loaded font for each case keeps one wrongly accepted file from upsetting the
        // checks of the next.
        StrokeFont font = LoadedFont();
        EXPECT_FALSE(DecodeStrokeFont(c.file, font));
        EXPECT_EQ(font.First, 'A');
        EXPECT_EQ(font.Count, 1);
        EXPECT_EQ(font.Glyph['A'].StrokeCount, 4);
        EXPECT_EQ(font.Width['A'], 7);
    }
}

// 65534 words and the end word make 65535, the largest value of a 16-bit count.
TEST(StrokeFont, LongestCountableGlyphLoads) {
    GlyphSpec huge;
    huge.words.assign(65534, Word(soDraw, 1, 1));
    huge.words.push_back(Word(soEnd, 0, 0));
    StrokeFont font;
    ASSERT_TRUE(DecodeStrokeFont(BuildFont('a', {huge}), font));
    EXPECT_EQ(font.Glyph['a'].StrokeCount, 65535);
}

TEST(StrokeFont, LoadsFromFileAndFrees) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vorlin_strokefont_" + std::to_string(::getpid()) + ".chr");
    {
        // The inner block destroys the stream at its end, so the file is flushed and closed before
        // it is loaded.
        const std::vector<uint8_t> file = BuildFont('a', {SimpleGlyph(9), SimpleGlyph(8)});
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    StrokeFont font;
    ASSERT_TRUE(LoadStrokeFont(path.string(), font));
    EXPECT_EQ(font.Glyph['b'].StrokeCount, 4);
    EXPECT_EQ(font.Width['b'], 8);
    FreeStrokeFont(font);
    EXPECT_EQ(font.Glyph['a'].StrokeCount, 0);
    EXPECT_TRUE(font.Glyph['b'].Strokes.empty());
    std::filesystem::remove(path);
    EXPECT_FALSE(LoadStrokeFont(path.string(), font));
}

// The file dialog upper-cases what the user typed; the font is found whatever the case.
TEST(StrokeFont, LoadsUnderAnyCaseOfItsName) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vorlin_strokefont_dir_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        const std::vector<uint8_t> file = BuildFont('a', {SimpleGlyph(9)});
        std::ofstream out(dir / "simp.chr", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    StrokeFont font;
    // On a case-sensitive file system an exact open would miss the file, so this needs the search
    // that ignores case.
    EXPECT_TRUE(LoadStrokeFont((dir / "SIMP.CHR").string(), font));
    EXPECT_EQ(font.Width['a'], 9);
    EXPECT_FALSE(LoadStrokeFont(dir.string(), font)) << "a directory is not a font";
    std::filesystem::remove_all(dir);
}
