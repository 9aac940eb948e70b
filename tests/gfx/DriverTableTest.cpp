/*
 * Checks the mode table, what selecting a mode does to the global screen state, the style and font
 * helpers, drawing into an image, and line clipping. A mode number is looked up as a descriptor,
 * and SelectDriver turns that into a graphics mode, a palette, the screen globals and the filled
 * Driver slots. The image tests take another path: SelectImageTarget comes first, and
 * ImagePutPixel then writes to that image in DrawColour. The clipping tests need only ClipRect, so
 * they select no driver. TearDown resets the shared globals after each test.
 */
#include "gfx/DriverTable.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "DriverFixture.h"
#include "gfx/ClipLine.h"

namespace {

using DriverTableTest = DriverFixture;

// Corners are inclusive, so a 640 x 480 screen is R(0, 0, 639, 479).
Rect R(int x1, int y1, int x2, int y2) {
    Rect r;
    Assign(r, x1, y1, x2, y2);
    return r;
}

}  // namespace

TEST_F(DriverTableTest, ModeTableHoldsTheSixModes) {
    struct Case {
        int n, kind, mode, colours, width, height, shift;
    };
    const Case cases[] = {{1, 1, 0x12, 16, 640, 480, 4},   {2, 1, 0x66, 16, 800, 600, 4},
                          {3, 5, 0x01, 256, 640, 480, 1},  {4, 5, 0x03, 256, 800, 600, 1},
                          {5, 5, 0x05, 256, 1024, 768, 1}, {6, 6, 0x16, 256, 400, 300, 1}};
    for (const Case& c : cases) {
        const DriverDescriptor* d = ModeDescriptor(c.n);
        // Stops the test before a null descriptor is dereferenced.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->kind, c.kind) << c.n;
        EXPECT_EQ(d->mode, c.mode) << c.n;
        EXPECT_EQ(d->colours, c.colours) << c.n;
        EXPECT_EQ(d->width, c.width) << c.n;
        EXPECT_EQ(d->height, c.height) << c.n;
        EXPECT_EQ(d->colourShift, c.shift) << c.n;
    }
    // Numbers just outside 1 to 6 give null, so a caller must check before dereferencing unless
    // its number is known to be in range.
    EXPECT_EQ(ModeDescriptor(0), nullptr);
    EXPECT_EQ(ModeDescriptor(7), nullptr);
    EXPECT_EQ(kDefaultMode, 1);
}

TEST_F(DriverTableTest, SelectionSetsTheScreenGlobals) {
    struct Case {
        int n, bytesPerLine;
        uint8_t drawColour;
    };
    // Modes 1 and 2 pack eight pixels into a byte of each plane, so 640 / 8 = 80 and 800 / 8 = 100
    // bytes per line. Modes 3 and 5 use one byte per pixel. The draw colour starts at the highest
    // index, 15 or 255.
    for (const Case c : {Case{1, 80, 15}, Case{2, 100, 15}, Case{3, 640, 255}, Case{5, 1024, 255}}) {
        SCOPED_TRACE(c.n);
        ASSERT_TRUE(Select(c.n));
        const DriverDescriptor& d = *ModeDescriptor(c.n);
        EXPECT_EQ(DriverKind, d.kind);
        EXPECT_EQ(ColourCount, d.colours);
        EXPECT_EQ(ScreenWidth, d.width);
        EXPECT_EQ(ScreenHeight, d.height);
        EXPECT_EQ(BytesPerLine, c.bytesPerLine);
        // Needs more than 16 bits: mode 5 has 768 * 1024 = 786432 bytes.
        EXPECT_EQ(ScreenBytes, uint32_t(d.height * c.bytesPerLine));
        EXPECT_EQ(RowOffset[1], uint32_t(c.bytesPerLine));
        // The row table holds one entry past the last row, equal to the size of the screen.
        EXPECT_EQ(RowOffset[d.height], uint32_t(d.height * c.bytesPerLine));
        EXPECT_EQ(ScreenRect, R(0, 0, d.width - 1, d.height - 1));
        EXPECT_EQ(ClipRect, ScreenRect);
        EXPECT_EQ(DrawColour, c.drawColour);
        EXPECT_EQ(FillColour, 0);
        EXPECT_EQ(WriteMode, wmReplace);
        EXPECT_EQ(LineStyle, 0xFFFF);
        EXPECT_TRUE(FillPatternSolid);
        EXPECT_FALSE(StyleOpaque);
        EXPECT_EQ(PaletteSize(), d.colours);
        EXPECT_TRUE(host::InGraphicsMode());
        EXPECT_EQ(host::CurrentFramebuffer().widthPx, d.width);
        EXPECT_EQ(CountColour(0), d.width * d.height);
        // The slots have different function types, so they are cast to void* to fit in one list
        // for the null check.
        for (auto slot :
             {(void*)Driver.FillRect, (void*)Driver.FillTriangleSmooth, (void*)Driver.FillTriangle,
              (void*)Driver.DrawLine, (void*)Driver.DrawHLine, (void*)Driver.DrawVLine,
              (void*)Driver.ClearScreen, (void*)Driver.PutPixel, (void*)Driver.GetPixel,
              (void*)Driver.DrawText, (void*)Driver.DrawChars, (void*)Driver.DrawGlyph,
              (void*)Driver.DrawMask, (void*)Driver.PutImage, (void*)Driver.InitMode}) {
            EXPECT_NE(slot, nullptr);
        }
    }
}

// The descriptor exists but selection refuses it. Mode 1 is selected first so that there are known
// values to keep: a failed selection must leave the earlier screen usable.
TEST_F(DriverTableTest, ModeSixHasNoDriverAndChangesNothing) {
    ASSERT_TRUE(Select(1));
    EXPECT_FALSE(SelectDriver(*ModeDescriptor(6)));
    EXPECT_EQ(ScreenWidth, 640);
    EXPECT_EQ(ColourCount, 16);
    EXPECT_EQ(DriverKind, dkPlanar16);
}

TEST_F(DriverTableTest, TheBankedDriverNeedsVesa) {
    // Calls SelectDriver directly after this, because the fixture's Select begins with another
    // reset and would replace the host prepared here.
    ResetAll();
    host::SetVesaPresent(false);
    EXPECT_FALSE(SelectDriver(*ModeDescriptor(3)));
    EXPECT_TRUE(SelectDriver(*ModeDescriptor(1)));  // the BIOS mode needs no VESA
}

TEST_F(DriverTableTest, RestoreTextModeLeavesGraphicsAndThePalette) {
    ASSERT_TRUE(Select(3));
    RestoreTextMode();
    EXPECT_FALSE(host::InGraphicsMode());
    EXPECT_EQ(PaletteSize(), 0);
    // Nothing is compared afterwards; the call only has to return without touching a framebuffer
    // that is gone.
    Driver.FillRect(0, 0, 10, 10);  // the slots draw nothing without a framebuffer
}

TEST_F(DriverTableTest, Styles) {
    // The 8-bit style is repeated in both halves of the 16-bit LineStyle, and the second argument
    // becomes StyleOpaque.
    SetLineStyle(0xA5, true);
    EXPECT_EQ(LineStyle, 0xA5A5);
    EXPECT_TRUE(StyleOpaque);
    const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    SetFillPattern(checker, false);
    EXPECT_FALSE(FillPatternSolid);
    EXPECT_FALSE(StyleOpaque);
    EXPECT_EQ(FillPattern[1], 0x55);
    const uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Eight 0xFF rows are recognised as solid from the bytes themselves; no argument says so.
    SetFillPattern(solid, true);
    EXPECT_TRUE(FillPatternSolid);
    // Sets a patterned, opaque style again so that ResetStyles has something to undo.
    SetFillPattern(checker, true);
    ResetStyles();
    EXPECT_TRUE(FillPatternSolid);
    EXPECT_FALSE(StyleOpaque);
    EXPECT_EQ(LineStyle, 0xFFFF);
}

TEST_F(DriverTableTest, ClearFontBlanksTheGlyphs) {
    UiFont.glyphs[uint8_t('A')][3] = 0x18;
    UiFont.advance[uint8_t('A')] = 7;
    ClearFont();
    EXPECT_EQ(UiFont.glyphs[uint8_t('A')][3], 0);
    EXPECT_EQ(UiFont.advance[uint8_t('A')], 7);  // the advances are the loader's business
}

TEST_F(DriverTableTest, BytePerPixelImageTarget) {
    auto image = CreateImage(4, 3, 8, ikBytePerPixel);
    SelectImageTarget(*image);
    DrawColour = 200;
    // Four points, each one step beyond a different edge of the 4 x 3 image.
    ImagePutPixel(-1, 0);
    ImagePutPixel(4, 0);
    ImagePutPixel(0, 3);
    ImagePutPixel(0, -1);
    for (uint8_t b : image->plane[0]) EXPECT_EQ(b, 0);
    ImagePutPixel(3, 2);
    // Row 2, column 3 is byte 2 * 4 + 3 = 11, the last of the 12.
    EXPECT_EQ(image->plane[0][2 * 4 + 3], 200);
}

TEST_F(DriverTableTest, PlanarImageTargetSetsAndClearsPlaneBits) {
    auto image = CreateImage(12, 2, 4, ikPlanar);
    SelectImageTarget(*image);
    // Column 9 is the second pixel of byte 1, and the leftmost pixel is the top bit, so its mask
    // is 0x80 >> 1 = 0x40.
    DrawColour = 0x0B;  // planes 0, 1 and 3
    ImagePutPixel(9, 1);
    const size_t byte = 1 * 2 + 1;  // row 1, bytesPerRow 2, column 9 in byte 1
    EXPECT_EQ(image->plane[0][byte], 0x40);
    EXPECT_EQ(image->plane[1][byte], 0x40);
    EXPECT_EQ(image->plane[2][byte], 0x00);
    EXPECT_EQ(image->plane[3][byte], 0x40);
    // Replacing colour 0x0B with 0x04 has to clear the bit in planes 0, 1 and 3 as well as set it
    // in plane 2; setting bits alone would leave colour 15.
    DrawColour = 0x04;
    ImagePutPixel(9, 1);
    EXPECT_EQ(image->plane[0][byte], 0x00);
    EXPECT_EQ(image->plane[2][byte], 0x40);
    EXPECT_EQ(image->plane[3][byte], 0x00);
    // A row's two bytes have room for 16 columns, so column 12 exists in memory. Only a check
    // against the width of 12 keeps it out.
    ImagePutPixel(12, 0);  // outside: the spare byte is not touched
    for (const auto& p : image->plane) EXPECT_EQ(p[1], 0);
}

TEST_F(DriverTableTest, ClipLineMovesEndPointsOntoTheEdges) {
    ClipRect = R(0, 0, 99, 99);
    struct Case {
        int x1, y1, x2, y2;
        bool visible;
        int cx1, cy1, cx2, cy2;
    };
    // In the sixth case the left edge gives y = 50 - 71 * 20 / 70 = 50 - 20 = 30, and the top edge
    // gives x = 50 - 50 * 21 / 51 = 50 - 20 = 30. Rounding to the nearest would give 29 for x.
    const Case cases[] = {
        {-50, 10, 50, 60, true, 0, 35, 50, 60},    // left edge: y = 10 + 50 * 50 / 100
        {50, 60, -50, 10, true, 0, 35, 50, 60},    // the outside end is moved whichever it is
        {-10, -10, 109, 109, true, 0, 0, 99, 99},  // across the whole square, cut at two edges
        {10, 50, 10, 150, true, 10, 50, 10, 99},   // bottom
        {-5, 0, -1, 50, false, 0, 0, 0, 0},        // both left
        {-20, 50, 50, -21, true, 0, 30, 30, 0},    // -20.3 and -20.6 truncate toward zero
        {20, 20, 30, 30, true, 20, 20, 30, 30},    // inside: unchanged
    };
    for (const Case& c : cases) {
        // ClipLine moves the end points in place, so it gets copies and the table row stays intact
        // for the messages.
        int16_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        const bool visible = ClipLine(x1, y1, x2, y2);
        EXPECT_EQ(visible, c.visible) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // A hidden line has no end points to compare; the zeros in its row are only filler.
        if (!visible || !c.visible) continue;
        // The clipper may return the ends in either order.
        const bool same = x1 == c.cx1 && y1 == c.cy1 && x2 == c.cx2 && y2 == c.cy2;
        const bool swapped = x2 == c.cx1 && y2 == c.cy1 && x1 == c.cx2 && y1 == c.cy2;
        EXPECT_TRUE(same || swapped) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " -> " << x1
                                     << "," << y1 << " " << x2 << "," << y2;
    }
}

TEST_F(DriverTableTest, ClipLineSurvivesTheWholeCoordinateRange) {
    ClipRect = R(0, 0, 639, 479);
    // The difference between the ends is 65535, which does not fit in int16_t, so the clipper must
    // calculate in a wider type. Only containment is checked, not the exact points.
    int16_t x1 = -32768, y1 = -32768, x2 = 32767, y2 = 32767;
    EXPECT_TRUE(ClipLine(x1, y1, x2, y2));
    EXPECT_TRUE(Contains(ClipRect, x1, y1));
    EXPECT_TRUE(Contains(ClipRect, x2, y2));
}

TEST_F(DriverTableTest, ImageTargetsTallerThanTheScreenTableAreServedWhole) {
    // 1000 rows exceed the 768 of the tallest mode, so row offsets for images cannot be limited to
    // the screen's height. The pixel at (2, 999) is byte 2999, the last one.
    auto image = CreateImage(3, 1000, 8, ikBytePerPixel);
    SelectImageTarget(*image);
    DrawColour = 77;
    ImagePutPixel(2, 999);
    ImagePutPixel(2, 1000);  // one past the last row: nothing
    EXPECT_EQ(image->plane[0][999 * 3 + 2], 77);
    EXPECT_EQ(std::count(image->plane[0].begin(), image->plane[0].end(), 77), 1);
}

// Point (5, 5) passes any check against the stated 10 x 10 size, yet its byte, 5 * 10 + 5 = 55,
// does not exist. The missing buffer itself has to be noticed.
TEST_F(DriverTableTest, ARecordWithoutItsPlanesGetsATargetThatDrawsNothing) {
    ImageBuffer broken;
    broken.kind = ikBytePerPixel;
    broken.width = 10;
    broken.height = 10;
    broken.bytesPerRow = 10;  // but no plane buffer
    SelectImageTarget(broken);
    DrawColour = 1;
    ImagePutPixel(5, 5);
    EXPECT_TRUE(broken.plane[0].empty());
}
