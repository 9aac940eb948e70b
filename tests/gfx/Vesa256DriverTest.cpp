// The 256-colour driver's differences from the 16-colour one.
#include <gtest/gtest.h>

#include <vector>

#include "DriverFixture.h"

namespace {

class Vesa256Driver : public DriverFixture {
  protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test draws without its
    // mode.
    void SetUp() override { ASSERT_TRUE(Select(3)); }
};

void Clip(int x1, int y1, int x2, int y2) {
    Assign(ClipRect, x1, y1, x2, y2);
}

}  // namespace

// The line moves to column 1 on its second row. The 16-colour driver draws the same line with the
// move one row later.
TEST_F(Vesa256Driver, YMajorLinesStartWithoutTheExtraStep) {
    DrawColour = 15;
    Driver.DrawLine(0, 0, 1, 2);
    ExpectPicture(0, 0, R"(
        f.
        .f
        .f
    )");
}

TEST_F(Vesa256Driver, OnlyXorChangesLinesRunsAndGlyphs) {
    const uint8_t dot[1] = {0x80};
    for (uint8_t mode : {wmAnd, wmOr, wmXor}) {
        // Repainted for each mode, since the shapes of the previous round are still on the screen.
        Paint(0, 0, 5, 5, 0x5A);
        WriteMode = mode;
        DrawColour = FillColour = 0x0F;
        // The shapes are checked at separate pixels: the runs at columns 0 and 1 of the top row,
        // the diagonal line at (1, 2) and the glyph dot at column 3.
        Driver.DrawHLine(0, 0, 0);
        Driver.DrawVLine(1, 0, 0);
        Driver.DrawLine(0, 1, 2, 3);
        Driver.DrawGlyph(3, 0, dot, 1);
        Driver.PutPixel(4, 0);        // always replaces
        Driver.FillRect(5, 0, 5, 0);  // always replaces
        // With XOR the result is 5Ah ^ 0Fh = 55h; AND and OR behave like replacing and leave 0Fh.
        const uint8_t drawn = mode == wmXor ? 0x5A ^ 0x0F : 0x0F;
        EXPECT_EQ(Pixel(0, 0), drawn) << int(mode);
        EXPECT_EQ(Pixel(1, 0), drawn) << int(mode);
        EXPECT_EQ(Pixel(1, 2), drawn) << int(mode);
        EXPECT_EQ(Pixel(3, 0), drawn) << int(mode);
        EXPECT_EQ(Pixel(4, 0), 0x0F) << int(mode);
        EXPECT_EQ(Pixel(5, 0), 0x0F) << int(mode);
    }
}

TEST_F(Vesa256Driver, StylesAndPatternsAreIgnored) {
    const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    // Pattern and line style are both opaque, so if either were honoured, colours 4 and 7 would
    // appear mixed within a row.
    SetFillPattern(checker, true);
    SetLineStyle(0xAA, true);
    FillColour = 4;
    DrawColour = 7;
    Driver.FillRect(0, 0, 3, 1);
    Driver.DrawHLine(0, 3, 2);
    ExpectPicture(0, 0, R"(
        4444
        4444
        7777
        ....
    )");
}

// The icons of the tool bar are masks of several bytes a row: they must show in these modes too.
TEST_F(Vesa256Driver, MaskRowsOfSeveralBytesAreDrawnAndCutAtTheClip) {
    // Two rows of two bytes, leftmost pixel in the top bit. Drawn at x 3, the first row covers
    // columns 3 to 6 and 15 to 18; the clip edge 16 is inclusive, so 17 and 18 are lost.
    const uint8_t mask[4] = {0xF0, 0x0F, 0x81, 0x80};
    DrawColour = 13;
    Clip(0, 0, 16, 599);
    Driver.DrawMask(3, 0, mask, 2, 2);
    ExpectPicture(0, 0, R"(
        ...dddd........dd..
        ...d......dd.......
    )");
    // XOR twice leaves the screen as it was; clear bits never touch it.
    Paint(0, 4, 20, 5, 0x5A);
    WriteMode = wmXor;
    Driver.DrawMask(3, 4, mask, 2, 2);
    EXPECT_EQ(Pixel(3, 4), 0x5A ^ 13);
    // Column 7 falls on the fifth bit of F0h, which is clear.
    EXPECT_EQ(Pixel(7, 4), 0x5A);
    Driver.DrawMask(3, 4, mask, 2, 2);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(Pixel(x, 4), 0x5A) << x;
}

TEST_F(Vesa256Driver, SmoothTriangleWritesTheColourBytes) {
    // Three corners, then their colours: 64 belongs to (8, 0). The top row agrees with a step of
    // 64/9 rounded down (7.1 gives 7, 49.8 gives 49), so 64 itself is not reached, and the pixel
    // at column 8 stays empty.
    Driver.FillTriangleSmooth(0, 0, 8, 0, 0, 8, 0, 64, 0);
    std::vector<int> row0, row1;
    for (int x = 0; x < 9; ++x) {
        row0.push_back(Pixel(x, 0));
        row1.push_back(Pixel(x, 1));
    }
    EXPECT_EQ(row0, (std::vector<int>{0, 7, 14, 21, 28, 35, 42, 49, 0}));
    EXPECT_EQ(row1, (std::vector<int>{0, 6, 13, 20, 27, 34, 41, 0, 0}));
}

TEST_F(Vesa256Driver, RunCrossingA64KBoundaryIsWhole) {
    // Row 102 of 640-pixel rows holds linear addresses 65280 .. 65919: bank 1 starts at x = 256.
    DrawColour = 200;
    Driver.DrawHLine(250, 262, 102);
    for (int x = 250; x <= 262; ++x) EXPECT_EQ(Pixel(x, 102), 200) << x;
    // Columns 250 to 262 inclusive are 13 pixels. Counting the whole screen also catches pixels
    // that landed in the wrong bank.
    EXPECT_EQ(CountColour(200), 13);
    FillColour = 100;
    // The boundary lies in row 102, in the middle of this rectangle.
    Driver.FillRect(0, 100, 639, 104);
    EXPECT_EQ(CountColour(100), 640 * 5);
}

// All eight bits come back, unlike in the 16-colour driver, which returns the low four.
TEST_F(Vesa256Driver, GetPixelReturnsTheFramebufferValue) {
    SetPixel(10, 10, 0xC3);
    EXPECT_EQ(Driver.GetPixel(10, 10), 0xC3);
}

TEST_F(Vesa256Driver, PlanarImagesAreIgnored) {
    auto image = CreateImage(8, 2, 4, ikPlanar);
    // Set bits in plane 0 would show as a visible colour if the image were drawn.
    image->plane[0].assign(image->planeSize, 0xFF);
    Driver.PutImage(0, 0, *image);
    // A fully black screen shows that nothing was drawn, and the shift still at 0 that the image
    // was not realigned.
    EXPECT_EQ(CountColour(0), 640 * 480);
    EXPECT_EQ(image->bitShift, 0);
}

TEST_F(Vesa256Driver, LargestMode) {
    ASSERT_TRUE(Select(5));
    FillColour = 33;
    Driver.FillRect(1000, 760, 2000, 2000);
    // The rectangle is cut to columns 1000 to 1023 and rows 760 to 767, which is 24 by 8 pixels.
    EXPECT_EQ(CountColour(33), 24 * 8);
    EXPECT_EQ(Pixel(1023, 767), 33);
}
