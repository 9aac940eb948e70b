// The palette: our copy of the display's colour table (16 or 256 entries of 6-bit red, green and
// blue, as the VGA DAC holds them) with a use count per entry and a counter of free entries.
// This module is the only code that writes the DAC; every colour change goes through SetColour
// or SetPaletteRange, so the table and the DAC never differ.
//
// Module-wide state. Written by: SelectDriver (InitPalette), RestoreTextMode (FreePalette), the
// start-up (ReservePalette, the default colours), the colour editor, the picture loader and the
// importers (AllocColour). Read by: everything that draws or exports colours. ResetPalette puts
// it back to the state before the first InitPalette (tests).
//
// Until InitPalette has run (and after FreePalette) the table is empty: reads give black, writes
// and reservations are ignored and AllocColour answers 0.
#pragma once

#include <cstdint>

// One colour as the DAC holds it: components 0..63.
struct PaletteColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const PaletteColour&) const = default;
};

// Hue, saturation and value on the colour editor's scale: saturation and value are fractions
// times 64, hue a fraction of the full turn times 64 (each of the six sectors is 64/6 wide).
struct HsvColour {
    int hue = 0;
    int saturation = 0;
    int value = 0;
    bool operator==(const HsvColour&) const = default;
};

// The largest component value the DAC holds.
inline constexpr uint8_t kMaxColourComponent = 63;

// The 16 interface colours, red, green, blue: 1..7 is the grey ramp of the bevels (1 the darkest
// shadow, 4 the panel face, 7 white), the others are accents.
inline constexpr int kInterfaceColours = 16;
extern const uint8_t kDefaultPalette[kInterfaceColours * 3];

// Creates the table for `entries` colours (16 or 256; at most 256): every use count 0, the free
// counter = entries, the colours read from the DAC.
void InitPalette(int entries);

// Releases the table.
void FreePalette();

// Back to the empty state of program start (tests).
void ResetPalette();

// Entries in the table (0 while there is none).
int PaletteSize();

// Use count of entry i (0 outside the table) and the free-entry counter.
uint16_t PaletteUseCount(int index);
int16_t PaletteFreeCount();

// Use count + 1 for entries first..first+count-1 (those inside the table); the free counter
// drops by count but not below 0.
void ReservePalette(int first, int count);

// Copies count red, green, blue triples from data into entries first..first+count-1 and writes
// them to the DAC. Entries beyond the table are skipped.
void SetPaletteRange(const uint8_t* data, int first, int count);

// Copies every entry's red, green, blue triple into buffer (PaletteSize() * 3 bytes).
void GetPalette(uint8_t* buffer);

// Entry index mod PaletteSize(), so a 16-colour mode repeats its 16 colours.
PaletteColour GetColour(uint8_t index);

// Stores the colour in entry index and writes it to the DAC; an index beyond the table is
// ignored. Components above 63 are taken as 63, so the table always holds what the DAC shows.
void SetColour(int index, uint8_t red, uint8_t green, uint8_t blue);

// Hands out an entry for the colour: an entry in use with exactly this colour, else a free
// entry set to it, else the nearest entry under the weighting 26 green, 14 blue, 12 red (ties
// keep the lower index). The entry's use count goes up. Components above 63 are taken as 63.
uint8_t AllocColour(uint8_t red, uint8_t green, uint8_t blue);

// Exchanges the colours of entries a and b (use counts stay).
void SwapColours(int a, int b);

// Entry b takes the colour of entry a.
void CopyColour(int a, int b);

// Sets entry index from hue, saturation and value on the 0..64 scale (hue wraps round the
// circle, saturation and value are held to 0..64).
void HSVToColour(int index, long double hue, long double saturation, long double value);

// Hue, saturation and value of entry index (wrapped like GetColour).
HsvColour ColourToHSV(uint8_t index);

// Grades the entries strictly between a and b (in either order) from the lower entry's colour to
// the upper entry's colour; both end entries keep their colours.
void FadeColours(int a, int b);
