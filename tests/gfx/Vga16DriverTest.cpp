// The 16-colour driver: write modes on every slot, line styles, fill patterns, the smooth fill,
// masks and the realignment of planar images.
#include <gtest/gtest.h>

#include <functional>

#include "DriverFixture.h"

namespace {

class Vga16Driver : public DriverFixture {
  protected:
    void SetUp() override { ASSERT_TRUE(Select(1)); }
};

void Clip(int x1, int y1, int x2, int y2) {
    Assign(ClipRect, x1, y1, x2, y2);
}

// A single row whose top bit is set, so it draws just the pixel at the given position.
const uint8_t kDot[1] = {0x80};

}  // namespace

TEST_F(Vga16Driver, EverySlotHonoursTheWriteMode) {
    // Puts a dot in the top left corner of the letter, so that DrawText at (1, 1) covers the pixel
    // under test.
    UiFont.glyphs[uint8_t('A')][0] = 0x80;
    auto bytes = CreateImage(1, 1, 8, ikBytePerPixel);
    bytes->plane[0][0] = 6;
    auto planar = CreateImage(1, 1, 4, ikPlanar);
    // ImagePutPixel draws into the image selected here, in DrawColour, so both must be set first.
    // The planar image then holds colour 6, like the byte image.
    SelectImageTarget(*planar);
    DrawColour = 6;
    ImagePutPixel(0, 0);

    struct Slot {
        const char* name;
        std::function<void()> draw;  // must cover pixel (1, 1)
    };
    // Every entry draws colour 6 at (1, 1). The smooth triangle has 6 at all three corners, so
    // interpolation cannot change it.
    const Slot slots[] = {
        {"PutPixel", [] { Driver.PutPixel(1, 1); }},
        {"DrawHLine", [] { Driver.DrawHLine(1, 1, 1); }},
        {"DrawVLine", [] { Driver.DrawVLine(1, 1, 1); }},
        {"DrawLine", [] { Driver.DrawLine(0, 0, 2, 2); }},
        {"FillRect", [] { Driver.FillRect(1, 1, 1, 1); }},
        {"FillTriangle", [] { Driver.FillTriangle(0, 0, 4, 0, 0, 4); }},
        {"FillTriangleSmooth", [] { Driver.FillTriangleSmooth(0, 0, 4, 0, 0, 4, 6, 6, 6); }},
        {"ClearScreen", [] { Driver.ClearScreen(); }},
        {"DrawGlyph", [] { Driver.DrawGlyph(1, 1, kDot, 1); }},
        {"DrawMask", [] { Driver.DrawMask(1, 1, kDot, 1, 1); }},
        {"DrawText", [] { Driver.DrawText(1, 1, "A"); }},
        {"PutImage kind 2", [&] { Driver.PutImage(1, 1, *bytes); }},
        {"PutImage kind 1", [&] { Driver.PutImage(1, 1, *planar); }},
    };
    struct Mode {
        uint8_t writeMode, result;
    };
    // Screen 1010b, colour 0110b.
    for (const Mode m : {Mode{wmReplace, 6}, Mode{wmAnd, 2}, Mode{wmOr, 14}, Mode{wmXor, 12}}) {
        for (const Slot& slot : slots) {
            // Mode and background are set anew for each slot; otherwise a slot would combine with
            // what the previous one drew.
            WriteMode = wmReplace;
            Paint(0, 0, 5, 5, 10);
            WriteMode = m.writeMode;
            DrawColour = FillColour = 6;
            slot.draw();
            EXPECT_EQ(Pixel(1, 1), m.result) << slot.name << " in write mode " << int(m.writeMode);
        }
    }
}

// Column 0 is kept for two rows and the move comes on the last one, a row later than in the
// 256-colour driver.
TEST_F(Vga16Driver, YMajorLinesStartOneStepLater) {
    Driver.DrawLine(0, 0, 1, 2);
    ExpectPicture(0, 0, R"(
        f.
        f.
        .f
    )");
}

// The top bit of the style belongs to screen column 0 and the style repeats every eight columns.
// F0h therefore draws columns 0 to 3 and 8 to 10 and leaves 4 to 7 out.
TEST_F(Vga16Driver, XMajorLineStyleFollowsTheScreenColumn) {
    SetLineStyle(0xF0, true);  // the opaque flag does not apply to lines
    // Colour 9 would fill the gaps if the opaque flag had an effect on lines.
    FillColour = 9;
    Driver.DrawLine(0, 0, 10, 3);
    ExpectPicture(0, 0, R"(
        ff.........
        ..ff.......
        ........f..
        .........ff
    )");
}

TEST_F(Vga16Driver, YMajorLineStyleCountsPixelsFromTheTop) {
    // Here the lowest bit belongs to the first pixel: 05h has bits 0 and 2 set, and pixel 8 uses
    // bit 0 again.
    SetLineStyle(0x05, false);  // pixels 0, 2 and 8
    // The line is given from bottom to top, yet the count begins at the upper end.
    Driver.DrawLine(2, 9, 0, 0);
    ExpectPicture(0, 0, R"(
        f..
        ...
        f..
        ...
        ...
        ...
        ...
        ...
        ..f
        ...
    )");
}

TEST_F(Vga16Driver, StyledRunsWithAndWithoutOpaque) {
    DrawColour = 3;
    FillColour = 9;
    // CCh sets columns 0, 1, 4, 5, 8 and 9. The run from 2 to 5 draws only 4 and 5, because the
    // style follows the screen column and not the start of the run.
    SetLineStyle(0xCC, false);
    Driver.DrawHLine(0, 9, 0);
    Driver.DrawHLine(2, 5, 1);
    // With the opaque flag the gaps are drawn in FillColour instead of being left alone.
    SetLineStyle(0xCC, true);
    Driver.DrawHLine(0, 9, 2);
    Driver.DrawHLine(2, 5, 3);
    ExpectPicture(0, 0, R"(
        33..33..33.
        ....33.....
        3399339933.
        ..9933.....
    )");
}

// Vertical runs take the style from its lowest bit up, so 05h draws pixels 0, 2 and 8 of a run in
// DrawColour. Clipping comes before counting: cutting off two rows moves the style down by two.
TEST_F(Vga16Driver, StyledVerticalRunsCountFromTheTopOfTheClippedRun) {
    DrawColour = 3;
    FillColour = 9;
    SetLineStyle(0x05, true);
    Driver.DrawVLine(0, 9, 0);
    Clip(0, 2, 639, 479);
    Driver.DrawVLine(1, 0, 9);  // starts at row 2, which becomes pixel 0
    SetLineStyle(0x05, false);
    // Without the opaque flag only rows 2 and 4 are drawn; pixel 8 would be row 10, past the end
    // of the run.
    Driver.DrawVLine(2, 0, 9);
    SetLineStyle(0x00, true);
    Driver.DrawVLine(3, 0, 3);  // style 0 is solid
    ExpectPicture(0, 0, R"(
        3...
        9...
        3333
        99.3
        933.
        99..
        99..
        99..
        39..
        99..
        ....
    )");
}

// The pattern row is y mod 8 and its top bit belongs to x mod 8 = 0. Row 3 uses 10h, which sets
// columns 3 and 11, whatever the rectangle's own corner.
TEST_F(Vga16Driver, PatternFillsAreAlignedWithTheScreen) {
    const uint8_t diagonal[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    FillColour = 4;
    DrawColour = 7;
    SetFillPattern(diagonal, false);
    Driver.FillRect(2, 3, 12, 5);
    // For opaque patterns the clear bits take DrawColour and the set bits FillColour, the reverse
    // of opaque line styles.
    SetFillPattern(diagonal, true);
    // The corners are given with the lower row first and must still fill rows 11 to 13.
    Driver.FillRect(2, 13, 12, 11);  // rows 11 to 13 are pattern rows 3 to 5 again
    ExpectPicture(0, 3, R"(
        ...4.......4..
        ....4.......4.
        .....4........
    )");
    ExpectPicture(0, 11, R"(
        ..74777777747.
        ..77477777774.
        ..77747777777.
    )");
}

TEST_F(Vga16Driver, SmoothTriangleInterpolatesInSixteenColours) {
    // The top row agrees with a step of 15/9 rounded down: 1.7 gives 1, 3.3 gives 3, and 11.7 at
    // column 7 gives 11.
    Driver.FillTriangleSmooth(0, 0, 8, 0, 0, 8, 0, 15, 0);
    ExpectPicture(0, 0, R"(
        .134689b.
        .134689..
    )");
    Driver.ClearScreen();
    // Clipped at the left, the first drawn pixel takes the left edge's colour.
    Clip(2, 0, 639, 479);
    // Column 2 now has colour 0 and column 3 colour 1, where the unclipped triangle had 3 and 4:
    // the colours are not advanced over the columns cut off.
    Driver.FillTriangleSmooth(0, 0, 8, 0, 0, 8, 0, 15, 0);
    ExpectPicture(0, 0, R"(
        ...13468.
    )");
}

TEST_F(Vga16Driver, MasksAreCutAtTheClip) {
    const uint8_t mask[4] = {0xF0, 0x0F, 0x81, 0x80};
    DrawColour = 13;
    // The right edge 16 is inclusive, so the first row loses the two pixels that would fall on
    // columns 17 and 18.
    Clip(0, 0, 16, 479);
    Driver.DrawMask(3, 0, mask, 2, 2);
    ExpectPicture(0, 0, R"(
        ...dddd........dd..
        ...d......dd.......
    )");
}

TEST_F(Vga16Driver, PlanarImageIsRealignedToEachNewColumnModEight) {
    // 13 pixels wide: at shift 5 the row needs 18 bits of its 16, which must not lose pixels.
    auto image = CreateImage(13, 2, 4, ikPlanar);
    SelectImageTarget(*image);
    for (int i = 0; i < 13; ++i) {
        // The first row runs through colours 0 to 12 and the second from 15 down to 3, so a lost
        // or misplaced pixel shows in the picture.
        DrawColour = static_cast<uint8_t>(i);
        ImagePutPixel(static_cast<int16_t>(i), 0);
        DrawColour = static_cast<uint8_t>(15 - i);
        ImagePutPixel(static_cast<int16_t>(i), 1);
    }
    const std::string picture = R"(
        .123456789abc
        fedcba9876543
    )";
    Driver.PutImage(3, 0, *image);
    ExpectPicture(3, 0, picture);
    // The shift is x mod 8. PutImage changes the image's own planes and records the new shift, so
    // the next call starts from the data as left by this one.
    EXPECT_EQ(image->bitShift, 3);
    Driver.PutImage(5, 4, *image);
    ExpectPicture(5, 4, picture);
    EXPECT_EQ(image->bitShift, 5);
    // Byte 0 of row 0 now holds pixels 0..2 at bits 5..7 and, wrapped round from the end of the
    // row, pixels 11 and 12 (colours 1011b and 1100b) at bits 0 and 1.
    EXPECT_EQ(image->plane[0][0], 0x82);
    EXPECT_EQ(image->plane[1][0], 0x81);
    EXPECT_EQ(image->plane[2][0], 0x40);
    EXPECT_EQ(image->plane[3][0], 0xC0);
    Driver.PutImage(13, 8, *image);  // same alignment: drawn as stored
    ExpectPicture(13, 8, picture);
    EXPECT_EQ(image->bitShift, 5);
    // The three copies lie within columns 3 to 25 and rows 0 to 9, so wrapped bits drawn beyond an
    // image's right edge in the last copy would be found here.
    EXPECT_EQ(ChangedOutside(3, 0, 25, 9), 0);
}

TEST_F(Vga16Driver, PlanarImageIsClipped) {
    auto image = CreateImage(10, 3, 4, ikPlanar);
    SelectImageTarget(*image);
    DrawColour = 5;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) ImagePutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
    // The image covers columns 2 to 11 and rows 0 to 2. The clip cuts it on all four sides and
    // leaves six pixels of the middle row.
    Clip(4, 1, 9, 1);
    Driver.PutImage(2, 0, *image);
    ExpectPicture(0, 0, R"(
        ............
        ....555555..
        ............
    )");
}

TEST_F(Vga16Driver, ReadsBackTheLowFourBits) {
    // The upper half of the stored value is dropped: 3Ch reads back as 0Ch.
    SetPixel(4, 4, 0x3C);
    EXPECT_EQ(Driver.GetPixel(4, 4), 0x0C);
}

TEST_F(Vga16Driver, EightHundredBySixHundredMode) {
    ASSERT_TRUE(Select(2));
    EXPECT_EQ(host::CurrentFramebuffer().widthPx, 800);
    Driver.PutPixel(799, 599);
    EXPECT_EQ(Pixel(799, 599), 15);
    // A line from corner to corner reaches the last column and the last row of the larger mode.
    Driver.DrawLine(0, 599, 799, 0);
    EXPECT_EQ(Pixel(0, 599), 15);
    EXPECT_EQ(Pixel(799, 0), 15);
}

TEST_F(Vga16Driver, WithoutAFontFileTextAdvancesEightPixels) {
    UiFont.glyphs[uint8_t('a')][0] = 0x80;
    UiFont.glyphs[uint8_t('b')][0] = 0xC0;
    // The advance of eight pixels expected below holds only while the font is not proportional, so
    // the test stops here if it is.
    ASSERT_EQ(UiFont.proportional, 0);
    // The letters start at columns 0, 8 and 16, though their dots are only one or two pixels wide.
    Driver.DrawText(0, 0, "aba");
    ExpectPicture(0, 0, R"(
        f.......ff......f.......
    )");
}
