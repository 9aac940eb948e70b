// The data files the programs ship with, loaded by the program's own loaders: the interface
// font and the stroked font of the 3D text tool (also run through the text builder). The build
// copies data/ beside the programs, so the copies there are checked against the sources too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gfx/StrokeFont.h"
#include "model/Model.h"
#include "model/Primitives.h"
#include "records/UiFont.h"
#include "tests/support/RunProgram.h"

namespace {

const std::string kDataDir = std::string(VORLIN_SOURCE_DIR) + "/data/";

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class ShippedUiFont : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetUiFont();
        ASSERT_TRUE(LoadUiFont(kDataDir + "sansf16b.fnt"));
    }
    void TearDown() override { ResetUiFont(); }

    static int LeftmostColumn(uint8_t c) {
        uint8_t used = 0;
        for (uint8_t row : UiFont.glyphs[c]) used |= row;
        for (int column = 0; column < 8; ++column)
            if (used & (0x80 >> column)) return column;
        return -1;
    }
};

}  // namespace

TEST(ShippedDataFiles, AreCopiedBesideThePrograms) {
    for (const char* name : {"sansf16b.fnt", "simp.chr", "warn.pcx", "info.txt", "help.txt", "register.txt",
                             "OFL.txt", "hershey.txt"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> source = ReadWhole(kDataDir + name);
        ASSERT_FALSE(source.empty());
        EXPECT_EQ(ReadWhole(testing_support::BinDir() + "/" + name), source);
    }
}

TEST_F(ShippedUiFont, GivesTheAdvancesOfItsGlyphs) {
    struct Case {
        uint8_t code;
        int advance;
    };
    // Narrow letters stay narrow, m and w use the whole cell, the space is always 6, the
    // box-drawing and block characters keep their place in the cell (the full block reaches
    // column 7, the vertical line sits in columns 3 and 4).
    const Case cases[] = {{'i', 5}, {'l', 5}, {'!', 3}, {'.', 3},  {'A', 8},  {'a', 8},
                          {'m', 9}, {'w', 9}, {' ', 6}, {0xDB, 9}, {0xB3, 6}, {0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code));
        EXPECT_EQ(CharAdvance(c.code), c.advance);
    }
    EXPECT_EQ(UiFont.proportional, 1);
    EXPECT_EQ(TextWidth("Vorlin"), 8 + 8 + 8 + 5 + 5 + 8);
}

TEST_F(ShippedUiFont, StartsEveryCharacterAtTheLeftEdgeExceptLinesAndBlocks) {
    // Code page 437: 1 to 31 and 127 are symbols, 33 to 254 printable; 179 to 223 are the
    // box-drawing and block characters, which must meet their neighbours.
    for (int code = 1; code < 255; ++code) {
        if (code == ' ') continue;
        SCOPED_TRACE(testing::Message() << "code " << code);
        int leftmost = LeftmostColumn(uint8_t(code));
        ASSERT_GE(leftmost, 0) << "blank glyph";
        if (code >= 179 && code <= 223) continue;
        EXPECT_EQ(leftmost, 0);
    }
    EXPECT_EQ(LeftmostColumn(0xB3), 3);  // the vertical line stays in the middle
    EXPECT_EQ(LeftmostColumn(0), -1);
    EXPECT_EQ(LeftmostColumn(255), -1);  // the blank of code page 437
}

TEST(ShippedStrokeFont, HoldsTheCharactersFromSpaceToTilde) {
    StrokeFont font;
    ASSERT_TRUE(LoadStrokeFont(kDataDir + "simp.chr", font));
    EXPECT_EQ(font.First, 32);
    EXPECT_EQ(font.Count, 95);
    EXPECT_EQ(font.Top, 21);
    EXPECT_EQ(font.Baseline, 0);
    EXPECT_EQ(font.Descender, -7);
    EXPECT_EQ(font.Glyph[31].StrokeCount, 0);
    EXPECT_EQ(font.Glyph[127].StrokeCount, 0);
    FreeStrokeFont(font);
}

TEST(ShippedStrokeFont, KeepsEveryStrokeInsideItsGlyphBox) {
    StrokeFont font;
    ASSERT_TRUE(LoadStrokeFont(kDataDir + "simp.chr", font));
    for (int c = 32; c <= 126; ++c) {
        SCOPED_TRACE(testing::Message() << "character " << char(c));
        const StrokeGlyph& glyph = font.Glyph[c];
        ASSERT_GE(glyph.StrokeCount, 2);
        ASSERT_EQ(glyph.Strokes.size(), glyph.StrokeCount);
        EXPECT_GT(font.Width[c], 0);
        // x from the left bearing to the advance; y within the Hershey em square, which reaches
        // 25 units above the baseline (brackets) and 7 below it (descenders).
        for (const Stroke& s : glyph.Strokes) {
            if (s.Operation == soEnd) continue;
            EXPECT_LE(s.X, font.Width[c]);
            EXPECT_GE(s.Y, font.Top - 25);
            EXPECT_LE(s.Y, font.Top - font.Descender);
        }
        // The text builder drops the record before the end: it must be a move to the point the
        // pen is on, so that no line is lost and none is added.
        const Stroke& end = glyph.Strokes[glyph.StrokeCount - 1];
        const Stroke& dropped = glyph.Strokes[glyph.StrokeCount - 2];
        EXPECT_EQ(end.Operation, soEnd);
        EXPECT_EQ(dropped.Operation, soMove);
        if (glyph.StrokeCount > 2) {
            const Stroke& last = glyph.Strokes[glyph.StrokeCount - 3];
            EXPECT_EQ(dropped.X, last.X);
            EXPECT_EQ(dropped.Y, last.Y);
        }
        for (int i = 0; i + 1 < glyph.StrokeCount; ++i)
            EXPECT_NE(glyph.Strokes[i].Operation, soEnd) << "end record at " << i;
    }
    FreeStrokeFont(font);
}

TEST(ShippedStrokeFont, DrawsTheCapitalAWithThreeLinesOnTheBaseline) {
    StrokeFont font;
    ASSERT_TRUE(LoadStrokeFont(kDataDir + "simp.chr", font));
    const StrokeGlyph& a = font.Glyph['A'];
    EXPECT_EQ(font.Width['A'], 18);
    ASSERT_EQ(a.StrokeCount, 8);  // three move-draw pairs, the dropped move, the end
    // The apex at the top of the capitals (y 0 from the top), the feet on the baseline (21).
    const Stroke expected[] = {{soMove, 9, 0},  {soDraw, 1, 21},  {soMove, 9, 0},  {soDraw, 17, 21},
                               {soMove, 4, 14}, {soDraw, 14, 14}, {soMove, 14, 14}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.Strokes[i].Operation, expected[i].Operation);
        EXPECT_EQ(a.Strokes[i].X, expected[i].X);
        EXPECT_EQ(a.Strokes[i].Y, expected[i].Y);
    }
    const StrokeGlyph& space = font.Glyph[' '];
    EXPECT_EQ(space.StrokeCount, 2);  // nothing but the dropped move and the end
    EXPECT_EQ(font.Width[' '], 16);
    FreeStrokeFont(font);
}

TEST(ShippedStrokeFont, BuildsEveryLineOfEveryGlyphAsThreeDText) {
    // The text builder leaves out each glyph's last record before the end; with the shipped font
    // every line of every glyph must still become exactly one join and one line polygon, from
    // the point of the record before it to its own point.
    StrokeFont font;
    ASSERT_TRUE(LoadStrokeFont(kDataDir + "simp.chr", font));
    for (int c = 33; c <= 126; ++c) {
        SCOPED_TRACE(testing::Message() << "character " << char(c));
        ResetModelState();
        Model model(4900, 4200, 4200);
        MakeText(model, 0, 0, 0, std::string(1, char(c)), &font);
        const StrokeGlyph& glyph = font.Glyph[c];
        std::vector<std::pair<const Stroke*, const Stroke*>> lines;
        for (int i = 1; i < glyph.StrokeCount; ++i)
            if (glyph.Strokes[i].Operation == soDraw)
                lines.push_back({&glyph.Strokes[i - 1], &glyph.Strokes[i]});
        ASSERT_FALSE(lines.empty());
        ASSERT_EQ(model.JoinCount, lines.size());
        ASSERT_EQ(model.PolygonCount, lines.size());
        for (size_t k = 0; k < lines.size(); ++k) {
            const ModelVertex& from = model.Vertices[model.Joins[k].First];
            const ModelVertex& to = model.Vertices[model.Joins[k].Second];
            EXPECT_EQ(static_cast<long double>(from.Position.x), lines[k].first->X) << "line " << k;
            EXPECT_EQ(static_cast<long double>(from.Position.y), lines[k].first->Y) << "line " << k;
            EXPECT_EQ(static_cast<long double>(to.Position.x), lines[k].second->X) << "line " << k;
            EXPECT_EQ(static_cast<long double>(to.Position.y), lines[k].second->Y) << "line " << k;
        }
    }
    ResetModelState();
    FreeStrokeFont(font);
}
