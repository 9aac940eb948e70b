// Hue, saturation and value conversions and the graded runs of the colour editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "host/Display.h"
#include "palette/Palette.h"

// Exercises the conversions between palette colours and hue, saturation and value, and the fades
// between two entries. A test puts colours into table entries, runs a conversion or fade on the
// entry numbers, and reads the result back from the table and in places from the DAC. Table and
// DAC are global state, so the fixture rebuilds both before each test. Colour components run from
// 0 to 63, saturation from 0 to 64, and hue counts 64 steps to a full turn.
static std::ostream& operator<<(std::ostream& out, const PaletteColour& c) {
    return out << "(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ")";
}
// Defined outside the unnamed namespace so that googletest can find it through the argument's own
// namespace when it prints a failed comparison.
static std::ostream& operator<<(std::ostream& out, const HsvColour& c) {
    return out << "hsv(" << c.hue << ", " << c.saturation << ", " << c.value << ")";
}

namespace {

// The casts are needed because brace initialisation refuses to narrow an int to uint8_t. Values
// are not clamped.
PaletteColour Colour(int r, int g, int b) {
    return PaletteColour{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// Reads the DAC directly, so a test can tell a colour that reached it from one that only changed
// the table.
PaletteColour DacColour(int index) {
    PaletteColour c;
    host::ReadDac(static_cast<uint8_t>(index), c.red, c.green, c.blue);
    return c;
}

class PaletteHsvTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPalette();
        // Must come before InitPalette, which fills the table from the DAC. It makes the entries
        // start black, which the fade test relies on for its untouched neighbours.
        for (int i = 0; i < 256; ++i) host::WriteDac(static_cast<uint8_t>(i), 0, 0, 0);
        InitPalette(256);
    }
    void TearDown() override { ResetPalette(); }
    static void Set(int index, const PaletteColour& c) { SetColour(index, c.red, c.green, c.blue); }
};

// Serves both directions: rgb is the input in one table of cases and the expected result in the
// other.
struct HsvCase {
    PaletteColour rgb;
    HsvColour hsv;
};

// Worked by hand from the conversion (exact fractions, truncated).
const HsvCase kColourToHsvCases[] = {
    {Colour(63, 0, 0), {0, 64, 63}},   {Colour(63, 63, 0), {10, 64, 63}}, {Colour(0, 63, 0), {21, 64, 63}},
    {Colour(0, 63, 63), {32, 64, 63}}, {Colour(0, 0, 63), {42, 64, 63}},  {Colour(63, 0, 63), {53, 64, 63}},
    {Colour(40, 40, 40), {0, 0, 40}},  {Colour(0, 0, 0), {0, 0, 0}},      {Colour(32, 0, 0), {0, 64, 32}},
    {Colour(40, 21, 21), {0, 30, 40}}, {Colour(0, 55, 24), {25, 64, 55}},
};

// For (40, 21, 21) the saturation is 19 * 64 / 40 = 30.4, cut to 30. For (0, 55, 24) the hue is (2
// + 24/55) * 64 / 6 = 25.99, cut to 25.
TEST_F(PaletteHsvTest, ColourToHsvOfKnownColours) {
    for (const HsvCase& c : kColourToHsvCases) {
        Set(50, c.rgb);
        EXPECT_EQ(ColourToHSV(50), c.hsv) << c.rgb;
    }
}

const HsvCase kHsvToColourCases[] = {
    {Colour(63, 0, 0), {0, 64, 63}},
    {Colour(63, 59, 0), {10, 64, 63}},
    {Colour(1, 63, 0), {21, 64, 63}},
    {Colour(0, 63, 63), {32, 64, 63}},
    {Colour(0, 3, 63), {42, 64, 63}},
    {Colour(63, 35, 0), {6, 64, 63}},
    {Colour(63, 0, 11), {62, 64, 63}},
    {Colour(50, 48, 25), {10, 32, 50}},
    {Colour(56, 43, 63), {50, 20, 63}},
    {Colour(0, 10, 20), {37, 64, 20}},
    {Colour(1, 0, 0), {0, 1, 1}},
    // Without saturation the hue does not matter: a grey of the value's level.
    {Colour(37, 37, 37), {45, 0, 37}},
    {Colour(0, 0, 0), {20, 0, 0}},
    // A hue of 64 is a full turn.
    {Colour(40, 21, 21), {64, 30, 40}},
    {Colour(40, 21, 21), {0, 30, 40}},
};

TEST_F(PaletteHsvTest, HsvToColourOfKnownValues) {
    for (const HsvCase& c : kHsvToColourCases) {
        HSVToColour(60, c.hsv.hue, c.hsv.saturation, c.hsv.value);
        EXPECT_EQ(GetColour(60), c.rgb) << c.hsv;
        // The conversion has to update the DAC along with the table.
        EXPECT_EQ(DacColour(60), c.rgb) << c.hsv;
    }
}

TEST_F(PaletteHsvTest, HsvOutsideTheScaleIsWrappedOrHeld) {
    HSVToColour(61, 6, 64, 63);
    const PaletteColour hueSix = GetColour(61);
    HSVToColour(61, 70, 64, 63);
    EXPECT_EQ(GetColour(61), hueSix);
    // -58 is 6 less a full turn. The C++ remainder of a negative number is not positive, so a bare
    // % 64 would not bring it back to 6.
    HSVToColour(61, -58, 64, 63);
    EXPECT_EQ(GetColour(61), hueSix);
    // Only the hue wraps. Saturation is held at 64 and value between 0 and 63.
    HSVToColour(61, 0, 200, 63);
    EXPECT_EQ(GetColour(61), Colour(63, 0, 0));
    HSVToColour(61, 0, 64, 500);
    EXPECT_EQ(GetColour(61), Colour(63, 0, 0));
    HSVToColour(61, 0, 64, -5);
    EXPECT_EQ(GetColour(61), Colour(0, 0, 0));
    // Beyond the table nothing is written.
    InitPalette(16);
    HSVToColour(20, 0, 64, 63);
    EXPECT_EQ(GetColour(20), GetColour(4));
}

// The hue travels in 64 steps per turn, so a round trip keeps the largest and the smallest
// component exactly and moves the middle one by less than one hue step (at most 6 levels).
TEST_F(PaletteHsvTest, RoundTripOfEveryColourKeepsItsExtremes) {
    int worstMiddle = 0;
    for (int r = 0; r < 64; ++r) {
        for (int g = 0; g < 64; ++g) {
            for (int b = 0; b < 64; ++b) {
                SetColour(70, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
                const HsvColour hsv = ColourToHSV(70);
                // The hue stays below 64, since a full turn is hue 0 again, but saturation may
                // reach 64.
                ASSERT_TRUE(hsv.hue >= 0 && hsv.hue < 64 && hsv.saturation >= 0 && hsv.saturation <= 64 &&
                            hsv.value >= 0 && hsv.value <= 63)
                    << Colour(r, g, b) << " gave " << hsv;
                // Written to another entry, so the source colour in 70 is left as it was.
                HSVToColour(71, hsv.hue, hsv.saturation, hsv.value);
                const PaletteColour back = GetColour(71);
                std::array<int, 3> in = {r, g, b};
                std::array<int, 3> out = {back.red, back.green, back.blue};
                ASSERT_EQ(*std::max_element(out.begin(), out.end()), *std::max_element(in.begin(), in.end()))
                    << Colour(r, g, b) << " came back as " << back;
                ASSERT_EQ(*std::min_element(out.begin(), out.end()), *std::min_element(in.begin(), in.end()))
                    << Colour(r, g, b) << " came back as " << back;
                // A hue step is 6/64 of the way between two neighbouring pure hues. With the
                // widest spread of 63 levels that moves the middle component by 5.9, hence the
                // limit of 6.
                for (int k = 0; k < 3; ++k) worstMiddle = std::max(worstMiddle, std::abs(in[k] - out[k]));
                if (r == g && g == b) {
                    ASSERT_EQ(back, Colour(r, g, b));
                }
            }
        }
    }
    EXPECT_LE(worstMiddle, 6);
}

TEST_F(PaletteHsvTest, FadeGradesBetweenTheEndsInEitherOrder) {
    Set(20, Colour(0, 10, 60));
    Set(24, Colour(40, 10, 20));
    // The ends are given high to low, yet the run must still start from the colour in entry 20.
    // Four steps move red up and blue down by 10 each.
    FadeColours(24, 20);
    const PaletteColour expected[] = {Colour(0, 10, 60), Colour(10, 10, 50), Colour(20, 10, 40),
                                      Colour(30, 10, 30), Colour(40, 10, 20)};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(GetColour(static_cast<uint8_t>(20 + k)), expected[k]) << 20 + k;
        EXPECT_EQ(DacColour(20 + k), expected[k]) << 20 + k;
    }
    // The entries just outside the run must keep the black from SetUp.
    EXPECT_EQ(GetColour(19), Colour(0, 0, 0));
    EXPECT_EQ(GetColour(25), Colour(0, 0, 0));
}

TEST_F(PaletteHsvTest, FadeRoundsRisingAndFallingComponentsAlike) {
    Set(30, Colour(0, 0, 0));
    Set(33, Colour(1, 2, 63));
    FadeColours(30, 33);
    // Three steps take red through 1/3 and 2/3, which round to 0 and 1, and green through 2/3 and
    // 4/3, which both round to 1.
    EXPECT_EQ(GetColour(31), Colour(0, 1, 21));
    EXPECT_EQ(GetColour(32), Colour(1, 1, 42));
    // The same ends the other way round give the same run backwards.
    Set(40, Colour(1, 2, 63));
    Set(43, Colour(0, 0, 0));
    FadeColours(40, 43);
    // Cutting the fraction instead of rounding would turn the falling red of 2/3 into 0, and the
    // two runs would no longer mirror each other.
    EXPECT_EQ(GetColour(41), Colour(1, 1, 42));
    EXPECT_EQ(GetColour(42), Colour(0, 1, 21));
}

TEST_F(PaletteHsvTest, FadeLeavesNeighboursUseCountsAndOutsideRangesAlone) {
    Set(10, Colour(5, 5, 5));
    Set(11, Colour(60, 60, 60));
    ReservePalette(10, 2);
    FadeColours(10, 11);  // nothing lies between
    FadeColours(10, 10);
    // An end outside the table cancels the whole fade; it is not shortened to the part that fits.
    FadeColours(10, 300);
    EXPECT_EQ(GetColour(10), Colour(5, 5, 5));
    EXPECT_EQ(GetColour(11), Colour(60, 60, 60));
    Set(0, Colour(0, 0, 0));
    Set(255, Colour(63, 63, 63));
    // Rewrites entries 10 and 11 as well, so their colours had to be checked before this.
    FadeColours(0, 255);
    for (int i = 1; i < 255; ++i) {
        const PaletteColour c = GetColour(static_cast<uint8_t>(i));
        const PaletteColour before = GetColour(static_cast<uint8_t>(i - 1));
        ASSERT_TRUE(c.red == c.green && c.green == c.blue) << i << " " << c;
        // 63 levels are spread over 255 steps, so a level repeats or rises by one, and a jump or a
        // drop would mean a rounding error.
        ASSERT_TRUE(c.red == before.red || c.red == before.red + 1) << i << " " << c << " after " << before;
    }
    // 128 * 63 / 255 = 31.6, which rounds to 32.
    EXPECT_EQ(GetColour(128), Colour(32, 32, 32));
    // The full fade changed these colours but not their counts, and entry 100 was coloured without
    // becoming held.
    EXPECT_EQ(PaletteUseCount(10), 1);
    EXPECT_EQ(PaletteUseCount(11), 1);
    EXPECT_EQ(PaletteUseCount(100), 0);
}

}  // namespace
