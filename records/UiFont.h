// The interface font: one proportional bitmap font, 8 pixels wide and 16 rows high, drawn by the
// driver's text slots and measured by the widgets. The file holds a height byte (16) and the
// 256 glyphs of 16 rows; the advances are worked out from the glyphs when it is loaded.
//
// Module-wide state. Written by: ClearFont and LoadUiFont at start-up (ResetUiFont in tests).
// Read by: the drivers' text slots, the 2D text primitives and every widget that lays out text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kGlyphRows = 16;
inline constexpr int kGlyphCount = 256;
inline constexpr int kSpaceAdvance = 6;
// The size of a font file: the height byte and 256 glyphs of 16 rows.
inline constexpr size_t kUiFontFileSize = 1 + kGlyphCount * kGlyphRows;

struct UiFontData {
    uint8_t glyphs[kGlyphCount][kGlyphRows] = {};  // one byte per row from the top, bit 7 leftmost
    uint8_t advance[kGlyphCount] = {};             // advance width in pixels of each character
    uint8_t proportional = 0;                      // 1 once a font file has been loaded
};

extern UiFontData UiFont;

// Back to the zeroed record of program start: blank glyphs, fixed 8-pixel advances.
void ResetUiFont();

// Reads a font file into UiFont and computes the advances (rightmost set column + 2, space 6).
// A file that cannot be opened, whose height byte is not 16 or that is shorter than a whole font
// is refused: false, and UiFont is left as it was.
bool LoadUiFont(const std::string& fileName);
// The same from bytes in memory.
bool LoadUiFontData(const uint8_t* data, size_t size);

// The advance of character c as the text slots use it: advance[c] once a font is loaded, else 8.
int CharAdvance(uint8_t c);
// Sum of the advances of all characters (length * 8 while no font is loaded).
int TextWidth(std::string_view s);
// x offset of character n (1-based) from the start of s: 0 for n <= 1, otherwise the advances of
// characters 1 to n - 1. Characters past the end of s count 8 pixels each.
int TextOffset(std::string_view s, int n);
// The smallest count i such that characters 1 to i are at least w pixels wide; 0 for w <= 0.
// Past the end of s the count goes on as if s were followed by 8-pixel characters, so the
// result may exceed the length; callers clamp it.
int CharsToWidth(std::string_view s, int w);
