#include "palette/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "host/Display.h"

// Failure messages name colours as (r, g, b); found by argument-dependent lookup, so it lives in
// the colour's own (global) namespace.
static std::ostream& operator<<(std::ostream& out, const PaletteColour& c) {
    return out << "(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ")";
}
static std::ostream& operator<<(std::ostream& out, const HsvColour& c) {
    return out << "hsv(" << c.hue << ", " << c.saturation << ", " << c.value << ")";
}

namespace {

PaletteColour DacColour(int index) {
    PaletteColour c;
    host::ReadDac(static_cast<uint8_t>(index), c.red, c.green, c.blue);
    return c;
}

PaletteColour Colour(int r, int g, int b) {
    return PaletteColour{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// The palette as start-up leaves it: the table for `entries` colours read from a DAC whose
// entry i holds (i mod 64, (i * 3) mod 64, (i * 5) mod 64), entries 0..15 reserved and set to the
// interface colours.
class PaletteTest : public ::testing::Test {
  protected:
    void TearDown() override { ResetPalette(); }
    static void StartUp(int entries) {
        ResetPalette();
        for (int i = 0; i < 256; ++i)
            host::WriteDac(static_cast<uint8_t>(i), i % 64, (i * 3) % 64, (i * 5) % 64);
        InitPalette(entries);
        ReservePalette(0, kInterfaceColours);
        SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
    }
    static PaletteColour Default(int i) {
        return Colour(kDefaultPalette[3 * i], kDefaultPalette[3 * i + 1], kDefaultPalette[3 * i + 2]);
    }
};

TEST_F(PaletteTest, InitReadsTheDacAndLeavesEveryEntryFree) {
    ResetPalette();
    for (int i = 0; i < 256; ++i) host::WriteDac(static_cast<uint8_t>(i), i % 64, 63 - i % 64, (i / 4) % 64);
    InitPalette(256);
    EXPECT_EQ(PaletteSize(), 256);
    EXPECT_EQ(PaletteFreeCount(), 256);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(GetColour(static_cast<uint8_t>(i)), Colour(i % 64, 63 - i % 64, (i / 4) % 64)) << i;
        EXPECT_EQ(PaletteUseCount(i), 0) << i;
    }
}

TEST_F(PaletteTest, StartUpColoursReachTheDac) {
    StartUp(256);
    for (int i = 0; i < kInterfaceColours; ++i) {
        EXPECT_EQ(GetColour(static_cast<uint8_t>(i)), Default(i)) << i;
        EXPECT_EQ(DacColour(i), Default(i)) << i;
        EXPECT_EQ(PaletteUseCount(i), 1) << i;
    }
    // Entries above the interface colours keep what the adapter had.
    EXPECT_EQ(GetColour(100), Colour(100 % 64, 300 % 64, 500 % 64));
    EXPECT_EQ(PaletteFreeCount(), 240);
}

TEST_F(PaletteTest, SixteenColourModeWrapsReadsAndIgnoresWritesBeyondTheTable) {
    StartUp(16);
    EXPECT_EQ(GetColour(20), Default(4));
    EXPECT_EQ(GetColour(255), Default(15));
    const PaletteColour dac20 = DacColour(20);
    SetColour(20, 1, 2, 3);
    EXPECT_EQ(GetColour(20), Default(4));
    EXPECT_EQ(GetColour(4), Default(4));
    EXPECT_EQ(DacColour(20), dac20);
    EXPECT_EQ(DacColour(4), Default(4));
}

TEST_F(PaletteTest, SetColourKeepsTableAndDacEqual) {
    StartUp(256);
    SetColour(200, 10, 20, 30);
    EXPECT_EQ(GetColour(200), Colour(10, 20, 30));
    EXPECT_EQ(DacColour(200), Colour(10, 20, 30));
    // The DAC would drop the seventh bit of 64 and show black; the palette holds full intensity.
    SetColour(201, 64, 200, 63);
    EXPECT_EQ(GetColour(201), Colour(63, 63, 63));
    EXPECT_EQ(DacColour(201), Colour(63, 63, 63));
    SetColour(-1, 1, 1, 1);
    SetColour(256, 1, 1, 1);
    EXPECT_EQ(GetColour(255), Colour(255 % 64, 765 % 64, 1275 % 64));
}

TEST_F(PaletteTest, ReserveCountsUsesAndStopsTheFreeCounterAtZero) {
    StartUp(16);
    EXPECT_EQ(PaletteFreeCount(), 0);
    ReservePalette(3, 2);
    EXPECT_EQ(PaletteUseCount(2), 1);
    EXPECT_EQ(PaletteUseCount(3), 2);
    EXPECT_EQ(PaletteUseCount(4), 2);
    EXPECT_EQ(PaletteUseCount(5), 1);
    EXPECT_EQ(PaletteFreeCount(), 0);
    // Ranges reaching past the table touch only what is inside.
    ReservePalette(14, 10);
    EXPECT_EQ(PaletteUseCount(15), 2);
    EXPECT_EQ(PaletteUseCount(16), 0);
}

TEST_F(PaletteTest, RangeAndGetPaletteRoundTrip) {
    StartUp(256);
    std::vector<uint8_t> saved(256 * 3);
    GetPalette(saved.data());
    EXPECT_EQ(saved[3 * 7], 63);
    EXPECT_EQ(saved[3 * 14], 46);
    std::vector<uint8_t> other(256 * 3, 5);
    SetPaletteRange(other.data(), 0, 256);
    EXPECT_EQ(DacColour(9), Colour(5, 5, 5));
    SetPaletteRange(saved.data(), 0, 256);
    for (int i = 0; i < 256; ++i) {
        const PaletteColour expected = Colour(saved[3 * i], saved[3 * i + 1], saved[3 * i + 2]);
        ASSERT_EQ(GetColour(static_cast<uint8_t>(i)), expected) << i;
        ASSERT_EQ(DacColour(i), expected) << i;
    }
    // Use counts are not part of the colours.
    EXPECT_EQ(PaletteUseCount(0), 1);
    EXPECT_EQ(PaletteUseCount(16), 0);
}

TEST_F(PaletteTest, RangeReachingPastTheTableSetsOnlyWhatIsInside) {
    StartUp(16);
    const uint8_t data[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    const PaletteColour dac16 = DacColour(16);
    SetPaletteRange(data, 14, 4);
    EXPECT_EQ(GetColour(14), Colour(1, 1, 1));
    EXPECT_EQ(GetColour(15), Colour(2, 2, 2));
    EXPECT_EQ(GetColour(0), Default(0));
    EXPECT_EQ(DacColour(16), dac16);
    SetPaletteRange(data, -2, 4);  // the third and fourth triples land in entries 0 and 1
    EXPECT_EQ(GetColour(0), Colour(3, 3, 3));
    EXPECT_EQ(GetColour(1), Colour(4, 4, 4));
    EXPECT_EQ(GetColour(2), Default(2));
}

TEST_F(PaletteTest, AllocReusesAReservedExactColour) {
    StartUp(256);
    EXPECT_EQ(AllocColour(46, 0, 0), 14);
    EXPECT_EQ(PaletteUseCount(14), 2);
    // A script's colour 1.0 arrives as 64: full intensity, the interface white.
    EXPECT_EQ(AllocColour(64, 64, 64), 7);
    EXPECT_EQ(PaletteUseCount(7), 2);
    EXPECT_EQ(PaletteFreeCount(), 240);
}

TEST_F(PaletteTest, AllocTakesFreeEntriesInOrderAndSharesThem) {
    StartUp(256);
    EXPECT_EQ(AllocColour(1, 2, 3), 16);
    EXPECT_EQ(GetColour(16), Colour(1, 2, 3));
    EXPECT_EQ(DacColour(16), Colour(1, 2, 3));
    EXPECT_EQ(PaletteUseCount(16), 1);
    EXPECT_EQ(PaletteFreeCount(), 239);
    EXPECT_EQ(AllocColour(4, 5, 6), 17);
    EXPECT_EQ(AllocColour(1, 2, 3), 16);
    EXPECT_EQ(PaletteUseCount(16), 2);
    EXPECT_EQ(PaletteFreeCount(), 238);
    // An equal colour in an entry nobody holds is not reused: the first free entry is taken.
    const PaletteColour held = GetColour(40);
    EXPECT_EQ(AllocColour(held.red, held.green, held.blue), 18);
    EXPECT_EQ(PaletteUseCount(40), 0);
}

TEST_F(PaletteTest, AllocWithoutFreeEntriesGivesTheNearestInterfaceColour) {
    StartUp(16);
    EXPECT_EQ(AllocColour(63, 0, 0), 14);
    EXPECT_EQ(PaletteUseCount(14), 2);
    EXPECT_EQ(GetColour(14), Default(14));
}

struct NearestCase {
    PaletteColour wanted;
    int expected;
};

TEST_F(PaletteTest, AllocNearestWeighsGreenThenBlueThenRed) {
    // A full table of four test colours repeated: entry 4k + j holds colour j.
    ResetPalette();
    InitPalette(16);
    ReservePalette(0, 16);
    const std::array<PaletteColour, 4> colours = {Colour(0, 12, 0), Colour(25, 0, 0), Colour(0, 0, 21),
                                                  Colour(20, 10, 0)};
    for (int i = 0; i < 16; ++i) SetColour(i, colours[i % 4].red, colours[i % 4].green, colours[i % 4].blue);
    const NearestCase cases[] = {
        // Black costs 312, 300, 294, 500: the blue entry is nearest, though it is furthest but one
        // by plain component differences.
        {Colour(0, 0, 0), 2},
        // 348, 264, 330, 428: a green step costs more than two red ones.
        {Colour(3, 0, 0), 1},
        // Ties keep the lower index: 306, 306, 444, 350 and 146, 466, 700, 146.
        {Colour(6, 3, 0), 0},
        {Colour(10, 11, 0), 0},
        // An exact match stops the search at the first entry holding the colour.
        {Colour(20, 10, 0), 3},
        {Colour(0, 0, 21), 2},
    };
    for (const NearestCase& c : cases) {
        EXPECT_EQ(AllocColour(c.wanted.red, c.wanted.green, c.wanted.blue), c.expected) << c.wanted;
    }
    EXPECT_EQ(PaletteUseCount(0), 3);
    EXPECT_EQ(PaletteUseCount(1), 2);
    EXPECT_EQ(PaletteUseCount(2), 3);
    EXPECT_EQ(PaletteUseCount(3), 2);
    for (int i = 4; i < 16; ++i) EXPECT_EQ(PaletteUseCount(i), 1) << "repeat " << i << " was chosen";
    // Nothing was rewritten.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(GetColour(static_cast<uint8_t>(i)), colours[i % 4]) << i;
}

TEST_F(PaletteTest, AllocWhenFullReturnsAnUnheldExactMatch) {
    ResetPalette();
    for (int i = 0; i < 16; ++i) host::WriteDac(static_cast<uint8_t>(i), 4 * i, 4 * i, 4 * i);
    InitPalette(16);
    ReservePalette(0, 8);
    ReservePalette(0, 8);  // the counter reaches 0 with entries 8..15 still unheld
    EXPECT_EQ(PaletteFreeCount(), 0);
    EXPECT_EQ(AllocColour(40, 40, 40), 10);
    EXPECT_EQ(PaletteUseCount(10), 1);
    EXPECT_EQ(AllocColour(0, 0, 0), 0);
}

TEST_F(PaletteTest, EmptyTableIsHarmless) {
    ResetPalette();
    EXPECT_EQ(GetColour(5), Colour(0, 0, 0));
    EXPECT_EQ(AllocColour(1, 2, 3), 0);
    SetColour(0, 1, 2, 3);
    ReservePalette(0, 16);
    FadeColours(0, 10);
    HSVToColour(0, 1, 2, 3);
    EXPECT_EQ(ColourToHSV(0), (HsvColour{0, 0, 0}));
    EXPECT_EQ(PaletteSize(), 0);
    EXPECT_EQ(PaletteFreeCount(), 0);
}

TEST_F(PaletteTest, SwapAndCopyMoveColoursNotUseCounts) {
    StartUp(256);
    AllocColour(1, 2, 3);  // entry 16, held once
    SwapColours(16, 14);
    EXPECT_EQ(GetColour(14), Colour(1, 2, 3));
    EXPECT_EQ(GetColour(16), Default(14));
    EXPECT_EQ(DacColour(14), Colour(1, 2, 3));
    EXPECT_EQ(DacColour(16), Default(14));
    EXPECT_EQ(PaletteUseCount(14), 1);
    EXPECT_EQ(PaletteUseCount(16), 1);
    CopyColour(7, 30);
    EXPECT_EQ(GetColour(30), Colour(63, 63, 63));
    EXPECT_EQ(DacColour(30), Colour(63, 63, 63));
    EXPECT_EQ(PaletteUseCount(30), 0);
    CopyColour(7, 7);
    EXPECT_EQ(GetColour(7), Colour(63, 63, 63));
}

}  // namespace
