/*
 * Draws each compound shape through the selected driver and compares the screen with a picture
 * typed into the test. In those pictures a character is one pixel's colour as a hex digit and a
 * dot is a pixel left undrawn; the blank border around a shape catches drawing that goes too far.
 * Shapes too large to type are checked against a simpler primitive, by copying the screen,
 * clearing it and drawing again. DrawColour, FillColour, WriteMode and LineStyle are globals that
 * the primitives read or change, so the tests set them first and check what is left behind.
 */
#include "gfx/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DriverFixture.h"

namespace {

using Primitives = BothDrivers;

// Fixed to driver selection 1, for expectations that are not repeated on the other driver.
class Primitives16 : public DriverFixture {
  protected:
    void SetUp() override { ASSERT_TRUE(Select(1)); }
};

// Copies the whole framebuffer, row padding included, because the next clear or draw would change
// the pixels behind a plain pointer.
std::vector<uint8_t> Screen() {
    const host::Framebuffer fb = host::CurrentFramebuffer();
    return std::vector<uint8_t>(fb.pixels, fb.pixels + fb.pitchBytes * fb.heightPx);
}

void LoadFont(std::initializer_list<std::pair<int, std::vector<uint8_t>>> glyphs) {
    std::vector<uint8_t> file(kUiFontFileSize, 0);
    // The first byte is the glyph height; 16 bytes per character follow, one per row with the
    // leftmost pixel in the high bit. Row 0 of 'A' (65) is therefore at 1 + 65 * 16 = 1041.
    // Characters not listed stay blank.
    file[0] = 16;
    for (const auto& [g, rows] : glyphs) {
        for (size_t r = 0; r < rows.size(); ++r) file[1 + g * 16 + r] = rows[r];
    }
    ASSERT_TRUE(LoadUiFontData(file.data(), file.size()));
}

}  // namespace

// The first outline is given bottom right corner first, and the second has equal y values, so it
// collapses to a single line.
TEST_P(Primitives, OutlineCornersInAnyOrderAndOneRow) {
    DrawColour = 6;
    DrawOutline(5, 3, 0, 0);
    DrawOutline(0, 5, 5, 5);
    ExpectPicture(0, 0, R"(
        666666.
        6....6.
        6....6.
        666666.
        .......
        666666.
    )");
}

TEST_P(Primitives, NestedOutlinesStepInwards) {
    DrawColour = 2;
    // Three outlines, each one pixel further in, leave the 5 by 5 hole from 3 to 7; the call with
    // a count of 0 must draw nothing, which the check outside the first box confirms.
    DrawNestedOutlines(0, 0, 10, 10, 3);
    DrawNestedOutlines(20, 0, 30, 10, 0);
    ExpectPicture(0, 0, R"(
        22222222222
        22222222222
        22222222222
        222.....222
        222.....222
        222.....222
        222.....222
        222.....222
        22222222222
        22222222222
        22222222222
    )");
    EXPECT_EQ(ChangedOutside(0, 0, 10, 10), 0);
}

TEST_P(Primitives, RaisedBoxLeavesItsColoursSet) {
    DrawRaisedBox(0, 0, 7, 5);
    ExpectPicture(0, 0, R"(
        75555551.
        54444431.
        54444431.
        54444431.
        53333331.
        11111111.
        .........
    )");
    // The box overwrites both colours and does not restore them, so a caller that goes on drawing
    // must set its own.
    EXPECT_EQ(FillColour, 4);
    EXPECT_EQ(DrawColour, 1);
}

TEST_P(Primitives, SunkenAndInsetFaces) {
    DrawSunkenBox(0, 0, 6, 4);
    // The inset face is filled with the current FillColour, so 9 shows up inside it.
    FillColour = 9;
    DrawInsetFace(10, 0, 16, 4);
    ExpectPicture(0, 0, R"(
        1111111...1111111.
        1222222...1999995.
        1244444...1999995.
        1244444...1999995.
        1244444...155555f.
        ..................
    )");
}

// Pressing swaps the light and dark edges, 5 and 1; the inside is left untouched in both states.
TEST_P(Primitives, ToggleBevelUpAndPressed) {
    DrawToggleBevel(0, 0, 5, 3, false);
    DrawToggleBevel(8, 0, 13, 3, true);
    ExpectPicture(0, 0, R"(
        755551..111115
        5....1..1....5
        5....1..1....5
        111111..555557
    )");
}

TEST_P(Primitives, FramesAndGroove) {
    DrawFrame(0, 0, 6, 5);
    // Same borders as the plain frame, but the inside is filled with 5, and that colour stays in
    // FillColour.
    DrawFilledFrame(8, 0, 14, 5);
    EXPECT_EQ(FillColour, 5);
    // Any value other than 1 will do, so that the check after the groove shows the call itself set
    // DrawColour.
    DrawColour = 7;
    DrawGroove(0, 4, 7);
    EXPECT_EQ(DrawColour, 1);
    ExpectPicture(0, 0, R"(
        1111111.1111111
        1444461.1444461
        14...61.1455561
        14...61.1455561
        1666661.1666661
        1111111.1111111
        ...............
        11111..........
        77777..........
    )");
}

TEST_P(Primitives, TextCursorAndCross) {
    DrawColour = 15;
    // The stem covers rows 1 to 4, and the bars lie just outside it, on rows 0 and 5.
    DrawTextCursor(3, 1, 4);
    ExpectPicture(0, 0, R"(
        .fffff.
        ...f...
        ...f...
        ...f...
        ...f...
        .fffff.
        .......
    )");
    Driver.ClearScreen();
    // Each arm is two pixels thick, on 8 and 9, and reaches 7 pixels either way from the given
    // point.
    DrawCrossMarker(8, 8);
    ExpectPicture(0, 0, R"(
        .................
        ........ff.......
        ........ff.......
        ........ff.......
        ........ff.......
        ........ff.......
        ........ff.......
        ........ff.......
        .fffffffffffffff.
        .fffffffffffffff.
        ........ff.......
        ........ff.......
        ........ff.......
        ........ff.......
        ........ff.......
        ........ff.......
        .................
    )");
}

TEST_P(Primitives, XMarker) {
    DrawColour = 15;
    DrawXMarker(6, 6);
    ExpectPicture(0, 0, R"(
        .............
        .f.........f.
        ..f.......f..
        ...f.....f...
        ....f...f....
        .....f.f.....
        ......f......
        .....f.f.....
        ....f...f....
        ...f.....f...
        ..f.......f..
        .f.........f.
        .............
    )");
}

TEST_P(Primitives, DotAndSwatchGrids) {
    DrawColour = 15;
    // Steps come before counts: 3 dots at a step of 3 fall on columns 1, 4 and 7, and 2 rows at a
    // step of 2 on rows 1 and 3. The next two calls have a count of 0 in one direction and must
    // leave row 6 blank.
    DrawDotGrid(1, 1, 3, 2, 3, 2);
    DrawDotGrid(0, 6, 1, 1, 0, 5);
    DrawDotGrid(0, 6, 1, 1, 5, 0);
    DrawSwatchGrid(10, 0, 2, 1, 3, 2, 4);
    // Six swatches use colours 4 to 9, and FillColour is left one past the last.
    EXPECT_EQ(FillColour, 10);
    ExpectPicture(0, 0, R"(
        ..........445566
        .f..f..f..778899
        ................
        .f..f..f........
        ................
        ................
        ................
    )");
}

TEST_P(Primitives, EmbossedAndUnderlinedText) {
    LoadFont({{'A', {0xC0}}, {'a', {0, 0, 0xE0, 0xE0}}, {'b', {0, 0, 0, 0, 0, 0xF8}}});
    // The text appears in 5 one pixel right and down, with 1 on top at the given position;
    // DrawColour stays at 1.
    DrawEmbossedText(20, 0, "A");
    EXPECT_EQ(DrawColour, 1);
    DrawColour = 14;
    // Characters are counted from 1, so 2 means b. The line lies two rows below the glyph's lowest
    // lit row: 5 + 2 = 7.
    DrawTextUnderlined(0, 0, "ab", 2);  // b: lowest row 5, advance 7, at x = 4
    ExpectPicture(0, 0, R"(
        ....................11.
        .....................55
        eee....................
        eee....................
        .......................
        ....eeeee..............
        .......................
        ....eeeee..............
        .......................
    )");
}

TEST_P(Primitives, UnderliningABlankGlyphOrNoCharacterDrawsOnlyTheText) {
    LoadFont({{'a', {0, 0, 0xE0}}});
    DrawColour = 14;
    for (int k : {0, 2, 4, -1}) {
        FillColour = 0;
        Driver.ClearScreen();
        DrawTextUnderlined(0, 0, "a a", k);  // character 2 is the blank space
        // Each a lights three pixels, so any underline would push the count above 6.
        EXPECT_EQ(CountColour(14), 6) << k;
    }
}

TEST(RotatePoint, TurnsAndTruncatesTowardZero) {
    struct Case {
        int px, py, cx, cy;
        double theta;
        int x, y;
    };
    const double pi = std::acos(-1.0);
    // The offset from the centre is truncated before the centre is added: (13, 14) about (10, 10)
    // turns to the offset (-0.71, 4.95), giving (10, 14), whereas truncating 9.29 would give 9. In
    // the last case y comes to about 65535 * 1.414 - 32768 = 59912 and is held at 32767.
    const Case cases[] = {
        {10, 0, 0, 0, pi / 2, 0, 10},
        {10, 0, 0, 0, 0, 10, 0},
        {3, 4, 0, 0, pi / 4, 0, 4},                             // (-0.71, 4.95)
        {13, 14, 10, 10, pi / 4, 10, 14},                       // the same about (10, 10)
        {-3, -4, 0, 0, pi / 4, 0, -4},                          // (0.71, -4.95)
        {32767, 32767, -32768, -32768, pi / 4, -32768, 32767},  // y beyond the range: held
    };
    for (const Case& c : cases) {
        int16_t x = c.px, y = c.py;
        RotatePoint(x, y, c.cx, c.cy, c.theta);
        EXPECT_EQ(x, c.x) << c.px << "," << c.py << " by " << c.theta;
        EXPECT_EQ(y, c.y) << c.px << "," << c.py << " by " << c.theta;
    }
}

TEST_P(Primitives, RotatedOutlineUnturnedIsTheBoxGrownByEight) {
    DrawColour = 15;
    DrawRotatedOutline(10, 10, 12, 11, 0, 0, 0);
    const std::vector<uint8_t> rotated = Screen();
    Driver.ClearScreen();
    DrawOutline(2, 2, 20, 19);
    EXPECT_EQ(Screen(), rotated);
    // Turned by 0.5 about (111, 110): the eight end points, worked out by hand, are lit.
    Driver.ClearScreen();
    DrawRotatedOutline(110, 110, 112, 111, 111, 110, 0.5);
    // The grown box runs from (102, 102) to (120, 119). Its first corner lies (-9, -8) from the
    // centre, turns to (-4.06, -11.34) and lands on (107, 99). The side edges start one row inside
    // the corners, at 103 and 118, which is why there are eight ends and not four.
    const int ends[8][2] = {{107, 99}, {122, 108}, {122, 109}, {115, 121},
                            {99, 113}, {114, 122}, {107, 100}, {100, 112}};
    for (const auto& e : ends) EXPECT_EQ(Pixel(e[0], e[1]), 15) << e[0] << "," << e[1];
}

TEST_P(Primitives, SelectionHandlesOfAPoint) {
    DrawColour = 15;
    // The frame is the point grown by 8, from 12 to 28, with a 7 by 7 handle centred on each
    // corner and edge middle. Handles reach 3 pixels further, so the whole shape spans 9 to 31.
    DrawSelectionHandles(20, 20, 20, 20);
    ExpectPicture(9, 9, R"(
        fffffff.fffffff.fffffff
        f.....f.f.....f.f.....f
        f.....f.f.....f.f.....f
        f..fffffffffffffffff..f
        f..f..f.f.....f.f..f..f
        f..f..f.f.....f.f..f..f
        fffffff.fffffff.fffffff
        ...f...............f...
        fffffff.........fffffff
        f..f..f.........f..f..f
        f..f..f.........f..f..f
        f..f..f.........f..f..f
        f..f..f.........f..f..f
        f..f..f.........f..f..f
        fffffff.........fffffff
        ...f...............f...
        fffffff.fffffff.fffffff
        f..f..f.f.....f.f..f..f
        f..f..f.f.....f.f..f..f
        f..fffffffffffffffff..f
        f.....f.f.....f.f.....f
        f.....f.f.....f.f.....f
        fffffff.fffffff.fffffff
    )");
    EXPECT_EQ(ChangedOutside(9, 9, 31, 31), 0);
}

TEST_P(Primitives, AnimatedRotationWithoutStepsIsTheFinalOutline) {
    DrawColour = 15;
    // The first angle is the final one and the second the start; with no steps in between only the
    // final outline remains.
    AnimateRotatedOutline(100, 100, 140, 120, 120, 110, 0.3, 0.0, 0, true);
    const std::vector<uint8_t> animated = Screen();
    Driver.ClearScreen();
    DrawRotatedOutline(100, 100, 140, 120, 120, 110, 0.3);
    EXPECT_EQ(Screen(), animated);
}

TEST_P(Primitives, AnimationsDrawnTwiceInXorEraseThemselves) {
    Paint(0, 0, 300, 300, 3);
    WriteMode = wmXor;
    DrawColour = 12;
    for (bool drawFirst : {true, false}) {
        AnimateRotatedOutline(100, 100, 140, 120, 120, 110, 0.8, 0.2, 5, drawFirst);
        // Drawing the same thing twice in XOR must restore the background, so a caller can erase
        // an animation by repeating the call with the same arguments, drawFirst included.
        AnimateRotatedOutline(100, 100, 140, 120, 120, 110, 0.8, 0.2, 5, drawFirst);
        AnimateZoomOutline(Rect{50, 50, 60, 60}, Rect{80, 70, 150, 120}, 4, drawFirst);
        AnimateZoomOutline(Rect{50, 50, 60, 60}, Rect{80, 70, 150, 120}, 4, drawFirst);
    }
    EXPECT_EQ(CountColour(3), 301 * 301);
    // The steps are drawn dotted; the solid style must be back afterwards or later lines would be
    // dotted too.
    EXPECT_EQ(LineStyle, 0xFFFF);
}

TEST_P(Primitives, ZoomBetweenEqualRectanglesDrawsOnlyTheHandles) {
    DrawColour = 15;
    // With nothing to travel, the five steps are skipped and no dotted outline is left under the
    // handles.
    AnimateZoomOutline(Rect{40, 40, 60, 50}, Rect{40, 40, 60, 50}, 5, true);
    const std::vector<uint8_t> zoom = Screen();
    Driver.ClearScreen();
    DrawSelectionHandles(40, 40, 60, 50);
    EXPECT_EQ(Screen(), zoom);
}

TEST_F(Primitives16, ZoomStepsAreDottedOutlinesGrownByThree) {
    DrawColour = 15;
    // Going from 20 to 60 in two steps puts the outlines at 20 and 40. Grown by 3 they span 17 to
    // 23 and 37 to 43, and the dots of the first top edge fall on columns 18, 20 and 22.
    AnimateZoomOutline(Rect{20, 20, 20, 20}, Rect{60, 60, 60, 60}, 2, true);
    // Step 1 at the start point, step 2 half way; both dotted on the even columns.
    ExpectPicture(16, 17, R"(
        ..f.f.f.
        ........
    )");
    ExpectPicture(36, 37, R"(
        ..f.f.f.
    )");
    EXPECT_EQ(Pixel(17, 18), 0);  // the vertical edges are dotted too
    Driver.ClearScreen();
    AnimateZoomOutline(Rect{20, 20, 20, 20}, Rect{60, 60, 60, 60}, 2, false);
    // Without drawFirst the step at the start is left out, while the half-way step is still drawn.
    EXPECT_EQ(Pixel(18, 17), 0);
    EXPECT_EQ(Pixel(38, 37), 15);
}

// Every TEST_P above runs once for driver selection 1 and once for 3, so both drivers must give
// identical pictures.
INSTANTIATE_TEST_SUITE_P(Drivers, Primitives, ::testing::Values(1, 3), DriverName);
