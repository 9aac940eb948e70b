/*
 * Keeps a colour table in step with the display hardware and hands out its entries to callers
 * asking for a colour. Single colours, ranges, fades, swaps and HSV edits all end in SetColour,
 * which checks the index, limits the components and writes table and DAC together. Use counts and
 * the free counter are separate from the colours: AllocColour and ReservePalette change them,
 * while recolouring an entry leaves them alone. InitPalette has to come first, since the other
 * calls need its table.
 */
#include "palette/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/Display.h"

const uint8_t kDefaultPalette[kInterfaceColours * 3] = {
    0,  0,  0,   // 0 black
    6,  6,  8,   // 1 darkest shadow
    16, 17, 22,  // 2
    22, 22, 26,  // 3
    29, 29, 32,  // 4 panel face
    36, 38, 42,  // 5
    48, 50, 52,  // 6
    63, 63, 63,  // 7 white
    9,  7,  19,  // 8
    23, 31, 45,  // 9
    30, 49, 63,  // 10
    9,  47, 0,   // 11
    63, 54, 0,   // 12
    54, 38, 2,   // 13
    46, 0,  0,   // 14 red
    52, 52, 41,  // 15
};

namespace {

struct PaletteEntry {
    PaletteColour colour;
    uint16_t useCount = 0;
};

// The table exists from InitPalette (called by SelectDriver) to FreePalette (RestoreTextMode).
std::vector<PaletteEntry> gTable;
int16_t gFreeCount = 0;

uint8_t ClampComponent(uint8_t value) {
    return std::min(value, kMaxColourComponent);
}

bool InTable(int index) {
    return index >= 0 && index < static_cast<int>(gTable.size());
}

// Use counts only grow; saturating keeps a well-used entry from wrapping round to "free".
void AddUse(PaletteEntry& entry) {
    if (entry.useCount < UINT16_MAX) ++entry.useCount;
}

// Truncates to 64 steps and caps the top: 0.5 gives 32, while 1.0 gives 64 and is held to 63.
uint8_t ComponentFromFraction(long double fraction) {
    long double scaled = std::trunc(fraction * 64);
    if (scaled < 0) return 0;
    if (scaled > kMaxColourComponent) return kMaxColourComponent;
    return static_cast<uint8_t>(scaled);
}

}  // namespace

void InitPalette(int entries) {
    // The cap of 256 keeps each index within the uint8_t that the DAC calls and AllocColour use.
    entries = std::clamp(entries, 0, 256);
    gTable.assign(static_cast<size_t>(entries), PaletteEntry{});
    gFreeCount = static_cast<int16_t>(entries);
    for (int i = 0; i < entries; ++i) {
        PaletteColour& colour = gTable[static_cast<size_t>(i)].colour;
        host::ReadDac(static_cast<uint8_t>(i), colour.red, colour.green, colour.blue);
        colour.red = ClampComponent(colour.red);
        colour.green = ClampComponent(colour.green);
        colour.blue = ClampComponent(colour.blue);
    }
}

void FreePalette() {
    gTable.clear();
    gTable.shrink_to_fit();
    gFreeCount = 0;
}

void ResetPalette() {
    FreePalette();
}

int PaletteSize() {
    return static_cast<int>(gTable.size());
}

uint16_t PaletteUseCount(int index) {
    return InTable(index) ? gTable[static_cast<size_t>(index)].useCount : 0;
}

int16_t PaletteFreeCount() {
    return gFreeCount;
}

void ReservePalette(int first, int count) {
    if (count <= 0) return;
    // The sum is taken in 64 bits because first + count could overflow an int. Reserving 0..15 of
    // 256 fresh entries leaves a free counter of 240.
    const int64_t end = std::min<int64_t>(int64_t{first} + count, PaletteSize());
    for (int64_t i = std::max(first, 0); i < end; ++i) AddUse(gTable[static_cast<size_t>(i)]);
    gFreeCount = static_cast<int16_t>(std::max(0, gFreeCount - count));
}

void SetPaletteRange(const uint8_t* data, int first, int count) {
    if (data == nullptr || count <= 0) return;
    // Only the triples that land inside the table are looked at.
    const int64_t begin = std::max<int64_t>(0, -int64_t{first});
    // With first = -2 and count = 5, begin is 2, so triples 2, 3 and 4 go to entries 0, 1 and 2.
    const int64_t end = std::min<int64_t>(count, int64_t{PaletteSize()} - first);
    for (int64_t k = begin; k < end; ++k) {
        SetColour(static_cast<int>(first + k), data[3 * k], data[3 * k + 1], data[3 * k + 2]);
    }
}

void GetPalette(uint8_t* buffer) {
    for (const PaletteEntry& entry : gTable) {
        *buffer++ = entry.colour.red;
        *buffer++ = entry.colour.green;
        *buffer++ = entry.colour.blue;
    }
}

PaletteColour GetColour(uint8_t index) {
    if (gTable.empty()) return PaletteColour{};
    return gTable[index % gTable.size()].colour;
}

void SetColour(int index, uint8_t red, uint8_t green, uint8_t blue) {
    if (!InTable(index)) return;
    PaletteColour colour{ClampComponent(red), ClampComponent(green), ClampComponent(blue)};
    gTable[static_cast<size_t>(index)].colour = colour;
    host::WriteDac(static_cast<uint8_t>(index), colour.red, colour.green, colour.blue);
}

uint8_t AllocColour(uint8_t red, uint8_t green, uint8_t blue) {
    if (gTable.empty()) return 0;
    const PaletteColour wanted{ClampComponent(red), ClampComponent(green), ClampComponent(blue)};
    const int size = PaletteSize();

    // One pass: stop at the first exact match; while nothing is free, also track the nearest
    // entry (green weighs most, then blue, then red; a tie keeps the lower index).
    int best = 32000;
    int bestIndex = 0;
    int found = -1;
    for (int i = 0; i < size && found < 0; ++i) {
        const PaletteColour& c = gTable[static_cast<size_t>(i)].colour;
        if (c == wanted) {
            found = i;
        } else if (gFreeCount <= 0) {
            int d = 26 * std::abs(wanted.green - c.green);
            // The green part alone rules out an entry once it reaches the best total, since the
            // other two parts only add to it. A wanted (10, 10, 10) against (12, 11, 10) scores 26
            // + 0 + 24 = 50.
            if (d < best) {
                d += 14 * std::abs(wanted.blue - c.blue) + 12 * std::abs(wanted.red - c.red);
                if (d < best) {
                    best = d;
                    bestIndex = i;
                }
            }
        }
    }

    // Only an entry already in use is shared here. An exact match with use count 0 falls through
    // to the branch below, which claims the lowest free entry and lowers the counter.
    if (found >= 0 && gTable[static_cast<size_t>(found)].useCount > 0) {
        AddUse(gTable[static_cast<size_t>(found)]);
        return static_cast<uint8_t>(found);
    }
    if (gFreeCount > 0) {
        int index = size - 1;
        for (int i = 0; i < size; ++i) {
            if (gTable[static_cast<size_t>(i)].useCount == 0) {
                index = i;
                break;
            }
        }
        gTable[static_cast<size_t>(index)].useCount = 1;
        SetColour(index, wanted.red, wanted.green, wanted.blue);
        --gFreeCount;
        return static_cast<uint8_t>(index);
    }
    // Nothing free. An exact match in an entry nobody holds yet is still the best answer; the
    // nearest-colour search above did not score it.
    const int index = found >= 0 ? found : bestIndex;
    AddUse(gTable[static_cast<size_t>(index)]);
    return static_cast<uint8_t>(index);
}

void SwapColours(int a, int b) {
    if (!InTable(a) || !InTable(b)) return;
    const PaletteColour ca = gTable[static_cast<size_t>(a)].colour;
    const PaletteColour cb = gTable[static_cast<size_t>(b)].colour;
    SetColour(a, cb.red, cb.green, cb.blue);
    SetColour(b, ca.red, ca.green, ca.blue);
}

void CopyColour(int a, int b) {
    if (!InTable(a) || !InTable(b)) return;
    const PaletteColour ca = gTable[static_cast<size_t>(a)].colour;
    SetColour(b, ca.red, ca.green, ca.blue);
}

void HSVToColour(int index, long double hue, long double saturation, long double value) {
    if (!InTable(index)) return;
    // A NaN would pass through fmod and clamp, and an infinite hue turns into NaN in fmod;
    // converting that to an integer is undefined.
    if (!std::isfinite(hue)) hue = 0;
    if (!std::isfinite(saturation)) saturation = 0;
    if (!std::isfinite(value)) value = 0;
    // A hue of 64 is a full turn; any other value outside the circle wraps round it too.
    hue = std::fmod(hue, 64.0L);
    if (hue < 0) hue += 64;
    const long double s = std::clamp(saturation, 0.0L, 64.0L) / 64;
    const long double v = std::clamp(value, 0.0L, 64.0L) / 64;

    long double r = v, g = v, b = v;
    if (s != 0) {
        long double h = hue * 6;
        // Adding 64 to a tiny negative hue can round to exactly 64, which is the same direction as
        // 0.
        if (h >= 384) h = 0;
        h /= 64;  // position among the six sectors, 0 <= h < 6
        const int k = std::clamp(static_cast<int>(std::trunc(h)), 0, 5);
        const long double f = h - k;
        // p is the lowest component, q falls and t rises across a sector. Hue 16 with full
        // saturation and value gives h = 1.5, so k = 1, f = 0.5, and the colour (q, v, p) = (0.5,
        // 1, 0) is stored as 32, 63, 0.
        const long double p = v * (1 - s);
        const long double q = v * (1 - s * f);
        const long double t = v * (1 - s * (1 - f));
        switch (k) {
            case 0:
                r = v, g = t, b = p;
                break;
            case 1:
                r = q, g = v, b = p;
                break;
            case 2:
                r = p, g = v, b = t;
                break;
            case 3:
                r = p, g = q, b = v;
                break;
            case 4:
                r = t, g = p, b = v;
                break;
            default:
                r = v, g = p, b = q;
                break;
        }
    }
    SetColour(index, ComponentFromFraction(r), ComponentFromFraction(g), ComponentFromFraction(b));
}

HsvColour ColourToHSV(uint8_t index) {
    const PaletteColour c = GetColour(index);
    const long double r = c.red / 64.0L, g = c.green / 64.0L, b = c.blue / 64.0L;
    const long double max = std::max({r, g, b});
    const long double min = std::min({r, g, b});
    const long double delta = max - min;
    const long double v = max;
    const long double s = max == 0 ? 0 : delta / max;
    long double h = 0;
    // Greys have no hue and a zero delta; skipping them keeps hue 0 and avoids dividing by it.
    if (s != 0) {
        const long double rc = (max - r) / delta, gc = (max - g) / delta, bc = (max - b) / delta;
        if (max == r) {
            h = bc - gc;
        } else if (max == g) {
            h = 2 + rc - bc;
        } else {
            h = 4 + gc - rc;
        }
        h *= 64;
        // Reds leaning to blue come out negative and move up one full turn of 6 * 64. For (63, 0,
        // 32), h is about -32.5, becomes 351.5 and yields hue 58.
        if (h < 0) h += 384;
    }
    // Truncation means a round trip can lose a step: the 32, 63, 0 stored for hue 16 reads back as
    // hue 15.
    return HsvColour{static_cast<int>(std::trunc(h / 6)), static_cast<int>(std::trunc(s * 64)),
                     static_cast<int>(std::trunc(v * 64))};
}

// The run starts at the lower entry's colour and ends at the upper one's: entry low + k gets
// each component at k / distance of the way, rounded to the nearest level with halves away from
// the lower colour, so rising and falling components are graded alike and no error accumulates.
void FadeColours(int a, int b) {
    const int low = std::min(a, b), high = std::max(a, b);
    // A gap below 2 has nothing between its ends, and rejecting it also keeps distance from being
    // zero.
    if (!InTable(low) || !InTable(high) || high - low < 2) return;
    const PaletteColour from = gTable[static_cast<size_t>(low)].colour;
    const PaletteColour to = gTable[static_cast<size_t>(high)].colour;
    const int distance = high - low;
    auto graded = [distance](int start, int end, int k) {
        const int change = (end - start) * k;
        // From 10 to 20 over a distance of 4, k = 1 gives change 10 and (20 + 4) / 8 = 3 steps, so
        // the entries become 13, 15 and 18; from 20 down to 10 they are 17, 15 and 12.
        const int steps = (std::abs(change) * 2 + distance) / (2 * distance);
        return static_cast<uint8_t>(change < 0 ? start - steps : start + steps);
    };
    for (int k = 1; k < distance; ++k) {
        SetColour(low + k, graded(from.red, to.red, k), graded(from.green, to.green, k),
                  graded(from.blue, to.blue, k));
    }
}
