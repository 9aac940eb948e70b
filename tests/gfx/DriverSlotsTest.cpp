// Slots whose pixels are the same on both drivers.
#include <gtest/gtest.h>

#include "DriverFixture.h"

namespace {

using DriverSlots = BothDrivers;

void Clip(int x1, int y1, int x2, int y2) {
    // Both corners are inclusive. The rectangle is global state that every slot but ClearScreen
    // and GetPixel reads here, so it stays in force until the next call or until the next test's
    // SetUp selects its driver again.
    Assign(ClipRect, x1, y1, x2, y2);
}

}  // namespace

// The row follows y = 3x / 10 rounded to the nearest, so x = 4 gives 1.2 and stays on row 1. At x
// = 5 the value is exactly 1.5 and goes to row 2. That tie would fall the other way if the line
// were simply stepped from its far end, which is why both directions are drawn.
TEST_P(DriverSlots, ElevenPixelXMajorLine) {
    DrawColour = 15;
    Driver.DrawLine(0, 0, 10, 3);
    ExpectPicture(0, 0, R"(
        ff.........
        ..fff......
        .....ffff..
        .........ff
    )");
    // Counts over the whole screen, 2 + 3 + 4 + 2, so a stray pixel outside the compared region
    // fails too.
    EXPECT_EQ(CountColour(15), 11);
    // Drawn from the other end, the same pixels.
    Driver.ClearScreen();
    Driver.DrawLine(10, 3, 0, 0);
    ExpectPicture(0, 0, R"(
        ff.........
        ..fff......
        .....ffff..
        .........ff
    )");
}

// Both deltas are 3, the tie between the two stepping axes; either way one pixel per row and four
// in all are expected.
TEST_P(DriverSlots, FourPixelDiagonalIsYMajor) {
    DrawColour = 9;
    Driver.DrawLine(3, 0, 0, 3);
    ExpectPicture(0, 0, R"(
        ...9
        ..9.
        .9..
        9...
    )");
    EXPECT_EQ(CountColour(9), 4);
}

// Each line reaches x = 99 at most, one column short of the clip, while its rows overlap the
// clip's. The draw colour left by the selection is not 0, so a single leaked pixel lowers the
// count.
TEST_P(DriverSlots, LinesLeftOfTheClipDrawNothing) {
    Clip(100, 100, 199, 199);
    Driver.DrawLine(10, 90, 99, 300);
    Driver.DrawLine(99, 100, 99, 199);
    Driver.DrawHLine(0, 99, 150);
    EXPECT_EQ(CountColour(0), 640 * 480);
}

TEST_P(DriverSlots, DiagonalIsCutAtTwoEdges) {
    Clip(10, 10, 19, 19);
    DrawColour = 5;
    Driver.DrawLine(0, 0, 29, 29);
    for (int i = 10; i <= 19; ++i) EXPECT_EQ(Pixel(i, i), 5) << i;
    EXPECT_EQ(CountColour(5), 10);
    // At x = 10 this line is already near y = 68, below the clip, so it misses the rectangle
    // altogether.
    Driver.DrawLine(-500, 300, 600, -200);  // far outside on both ends
    EXPECT_EQ(ChangedOutside(10, 10, 19, 19), 0);
}

TEST_P(DriverSlots, RunsInEitherOrderAreTheSame) {
    DrawColour = 3;
    // DrawHLine takes x1, x2, y and DrawVLine takes x, y1, y2. Reversed ends still cover both end
    // pixels: 10 down to 5 is six pixels.
    Driver.DrawHLine(10, 5, 1);
    Driver.DrawVLine(2, 4, 0);
    ExpectPicture(0, 0, R"(
        ..3.........
        ..3..333333.
        ..3.........
        ..3.........
        ..3.........
        ............
    )");
}

TEST_P(DriverSlots, RunsAreCutAtTheClip) {
    // Columns 4 to 8 keep five pixels of the row, and rows 2 to 5 keep four of the column.
    Clip(4, 2, 8, 5);
    DrawColour = 7;
    Driver.DrawHLine(0, 20, 3);
    Driver.DrawVLine(6, 0, 20);
    Driver.DrawHLine(0, 20, 1);  // row outside
    Driver.DrawVLine(9, 0, 20);  // column outside
    ExpectPicture(0, 0, R"(
        ..........
        ..........
        ......7...
        ....77777.
        ......7...
        ......7...
        ..........
    )");
}

TEST_P(DriverSlots, FillRectCornersInAnyOrderAndClipped) {
    FillColour = 2;
    Driver.FillRect(3, 2, 1, 0);
    Clip(6, 1, 8, 3);
    // Cut to columns 6 to 8 and rows 1 to 2, which gives the 6 in the count below; the first
    // rectangle gives 3 x 3 = 9.
    Driver.FillRect(5, 0, 20, 2);
    Driver.FillRect(20, 20, 30, 30);  // wholly outside
    Clip(0, 0, 639, 479);
    ExpectPicture(0, 0, R"(
        .222.....
        .222..222
        .222..222
        .........
    )");
    EXPECT_EQ(CountColour(2), 9 + 6);
}

// XOR only undoes itself when both draws touch the same pixels. 6 ^ 5 is 3, and 3 ^ 5 is 6 again.
// The horizontal run is undone from its other end, the remaining shapes by repeating the same
// call.
TEST_P(DriverSlots, XorRunDrawnTwiceRestoresTheScreen) {
    Paint(0, 0, 15, 2, 6);
    WriteMode = wmXor;
    DrawColour = 5;
    Driver.DrawHLine(2, 12, 1);
    EXPECT_EQ(Pixel(2, 1), 6 ^ 5);
    EXPECT_EQ(Pixel(12, 1), 6 ^ 5);
    Driver.DrawHLine(12, 2, 1);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Pixel(x, 1), 6) << x;
    Driver.DrawLine(0, 0, 15, 2);
    Driver.DrawLine(0, 0, 15, 2);
    Driver.DrawVLine(4, 0, 2);
    Driver.DrawVLine(4, 0, 2);
    EXPECT_EQ(CountColour(6), 16 * 3);
}

TEST_P(DriverSlots, FlatTriangleDrawsNothing) {
    // Set to a visible colour because the selection leaves FillColour at 0, with which the test
    // would pass whatever was drawn.
    FillColour = 4;
    Driver.FillTriangle(0, 5, 10, 5, 20, 5);
    Driver.FillTriangleSmooth(0, 5, 10, 5, 20, 5, 1, 2, 3);
    EXPECT_EQ(CountColour(0), 640 * 480);
}

// A row's span is taken after the edges have advanced by one row. From (0,0) and (8,0) to (4,1)
// the edges move 4 columns each and meet at x = 4, so row 0 gets one pixel rather than nine.
TEST_P(DriverSlots, OneRowTriangleDrawsItsTopRowOneStepIn) {
    FillColour = 4;
    Driver.FillTriangle(0, 0, 8, 0, 4, 1);
    ExpectPicture(0, 0, R"(
        ....4....
        .........
    )");
    Driver.FillTriangle(0, 3, 16, 4, 0, 4);  // long edge vertical, short edge from (0,3) to (16,4)
    ExpectPicture(0, 3, R"(
        44444444444444444.
        ..................
    )");
}

// Row y runs from 4 - (y + 1) to 4 + (y + 1): row 0 covers 3 to 5, row 3 covers 0 to 8, and row 4,
// where the base lies, stays empty.
TEST_P(DriverSlots, TrianglesLeaveOutTheirBottomRow) {
    FillColour = 4;
    Driver.FillTriangle(4, 0, 0, 4, 8, 4);
    ExpectPicture(0, 0, R"(
        ...444...
        ..44444..
        .4444444.
        444444444
        .........
    )");
    // ClearScreen fills with FillColour, so it must be 0 here for an empty screen.
    FillColour = 0;
    Driver.ClearScreen();
    FillColour = 4;
    Driver.FillTriangle(0, 0, 8, 0, 0, 8);
    ExpectPicture(0, 0, R"(
        44444444.
        4444444..
        444444...
        44444....
        4444.....
        444......
        44.......
        4........
        .........
    )");
}

TEST_P(DriverSlots, TrianglesAreCutAtTheClip) {
    FillColour = 4;
    Clip(2, 1, 5, 2);
    // Uncut, rows 1 and 2 would span columns 2 to 6 and 1 to 7. Equal corner colours make the
    // smooth version draw the same flat picture.
    Driver.FillTriangle(4, 0, 0, 4, 8, 4);
    Driver.FillTriangleSmooth(4, 0, 0, 4, 8, 4, 4, 4, 4);
    ExpectPicture(0, 0, R"(
        .........
        ..4444...
        ..4444...
        .........
        .........
    )");
    Driver.FillTriangle(-300, -300, 900, -250, 100, 900);
    EXPECT_EQ(ChangedOutside(2, 1, 5, 2), 0);
}

TEST_P(DriverSlots, PixelsAreClippedAndReadBack) {
    Clip(1, 1, 3, 3);
    DrawColour = 12;
    Driver.PutPixel(2, 2);
    Driver.PutPixel(0, 2);
    Driver.PutPixel(4, 2);
    EXPECT_EQ(Driver.GetPixel(2, 2), 12);
    EXPECT_EQ(CountColour(12), 1);
    // Written straight to the framebuffer, since PutPixel would be clipped at (0, 0).
    SetPixel(0, 0, 9);
    EXPECT_EQ(Driver.GetPixel(0, 0), 9);  // not clipped
    EXPECT_EQ(Driver.GetPixel(-1, 0), 0);
    EXPECT_EQ(Driver.GetPixel(640, 479), 0);
}

TEST_P(DriverSlots, ClearScreenIgnoresTheClip) {
    Clip(5, 5, 6, 6);
    FillColour = 11;
    Driver.ClearScreen();
    EXPECT_EQ(CountColour(11), 640 * 480);
}

// The top bit of each byte is the leftmost column, and zero bits leave the background alone. At x
// = 1 the row 0x3C lands on columns 3 to 6, while 0x81 on row 3 loses column 1 to the clip and
// keeps column 8.
TEST_P(DriverSlots, GlyphSetBitsOnlyCutAtAllFourSides) {
    Paint(0, 0, 11, 5, 1);
    const uint8_t glyph[4] = {0x81, 0xFF, 0x3C, 0x81};
    DrawColour = 10;
    Clip(2, 1, 8, 3);
    Driver.DrawGlyph(1, 0, glyph, 4);
    ExpectPicture(0, 0, R"(
        111111111111
        11aaaaaaa111
        111aaaa11111
        11111111a111
        111111111111
    )");
    Clip(0, 0, 639, 479);
    Driver.DrawGlyph(-7, 10, glyph, 4);  // only its last column is on screen
    ExpectPicture(0, 10, R"(
        a.
        a.
        ..
        a.
    )");
}

TEST_P(DriverSlots, TextAdvancesByTheWidthTable) {
    std::vector<uint8_t> file(kUiFontFileSize, 0);
    // Byte 0 is the row count and 16 bytes per glyph follow, so 'i' (105) starts at 1 + 105 * 16 =
    // 1681.
    file[0] = 16;
    file[1 + 'i' * 16 + 0] = 0x80;  // one column: advance 2
    file[1 + 'i' * 16 + 2] = 0x80;
    file[1 + 'm' * 16 + 0] = 0xE0;  // columns 0..2: advance 4
    ASSERT_TRUE(LoadUiFontData(file.data(), file.size()));
    DrawColour = 14;
    // The glyphs start at x = 1, 3, 7, 9 and 15; the blank space glyph therefore advances by 6.
    Driver.DrawText(1, 0, "imi m");
    ExpectPicture(0, 0, R"(
        .e.eee.e.......eee
        ..................
        .e.....e..........
    )");
    Driver.ClearScreen();
    const char chars[] = {'m', 'i', 'x'};
    // The count ends the text, not a zero byte: 'x' is left out and the array has no terminator.
    Driver.DrawChars(0, 0, chars, 2);
    ExpectPicture(0, 0, R"(
        eee.e.
        ......
        ....e.
    )");
}

TEST_P(DriverSlots, BytePerPixelImageIsClipped) {
    auto image = CreateImage(3, 2, 8, ikBytePerPixel);
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    std::copy(pixels, pixels + 6, image->plane[0].begin());
    Driver.PutImage(1, 1, *image);
    Clip(4, 0, 639, 479);
    // The image covers columns 3 to 5, so its first column is lost and drawing must start at the
    // second pixel of each stored row.
    Driver.PutImage(3, 3, *image);
    Driver.PutImage(-1, 6, *image);  // wholly left of the clip
    ExpectPicture(0, 0, R"(
        .......
        .123...
        .456...
        ....23.
        ....56.
        .......
        .......
    )");
}

// New tests should keep drawn colours within 0 to 15, as those above do, or one expected picture
// cannot serve both drivers.
INSTANTIATE_TEST_SUITE_P(Drivers, DriverSlots, ::testing::Values(1, 3), DriverName);
