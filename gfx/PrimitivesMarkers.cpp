// Markers, grids and text effects.
#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "gfx/PrimitivesSupport.h"
#include "records/UiFont.h"

using namespace primitives;

// Draws cursors, markers, grids and text effects through Driver. The swatch grid and the embossed
// text set a global colour themselves and leave it changed; the rest draw in the DrawColour the
// caller has set.
void DrawTextCursor(int16_t x, int16_t y, int16_t h) {
    HLine(x - 2, x + 2, y - 1);
    HLine(x - 2, x + 2, y + h);
    VLine(x, y, y + h - 1);
}

void DrawCrossMarker(int16_t x, int16_t y) {
    HLine(x - 7, x + 7, y);
    HLine(x - 7, x + 7, y + 1);
    VLine(x + 1, y - 7, y + 7);
    VLine(x, y - 7, y + 7);
}

void DrawXMarker(int16_t x, int16_t y) {
    Driver.DrawLine(C(x - 5), C(y - 5), C(x + 5), C(y + 5));
    Driver.DrawLine(C(x - 5), C(y + 5), C(x + 5), C(y - 5));
}

void DrawDotGrid(int16_t x, int16_t y, int16_t dx, int16_t dy, int columns, int rows) {
    for (int c = 0; c < columns; ++c) {
        const int64_t px = x + int64_t{c} * dx;
        for (int r = 0; r < rows; ++r) Driver.PutPixel(C(px), C(y + int64_t{r} * dy));
    }
}

void DrawSwatchGrid(int16_t x, int16_t y, int16_t w, int16_t h, int columns, int rows, uint8_t first) {
    FillColour = first;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const int64_t left = x + int64_t{w} * j, top = y + int64_t{h} * i;
            // FillRect includes both corners, hence the - 1 that keeps neighbours from
            // overlapping. Colours run along each row: with 8 columns, row 1, column 2 gets first
            // + 10.
            Driver.FillRect(C(left), C(top), C(left + w - 1), C(top + h - 1));
            ++FillColour;
        }
    }
}

void DrawEmbossedText(int16_t x, int16_t y, std::string_view s) {
    // The light copy goes first so that the shadow text covers it where they overlap.
    DrawColour = icLightEdge;
    Driver.DrawText(C(x + 1), C(y + 1), s);
    DrawColour = icShadow;
    Driver.DrawText(x, y, s);
}

void DrawTextUnderlined(int16_t x, int16_t y, std::string_view s, int k) {
    Driver.DrawText(x, y, s);
    // k counts from 1; 0 or a position past the end leaves the text without an underline.
    if (k <= 0 || static_cast<size_t>(k) > s.size()) return;
    const uint8_t ch = static_cast<uint8_t>(s[static_cast<size_t>(k - 1)]);
    // The lowest row with a set pixel, searched within the glyph only: a blank glyph has none
    // and gets no underline.
    int row = kGlyphRows - 1;
    while (row >= 0 && UiFont.glyphs[ch][row] == 0) --row;
    if (row < 0) return;
    const int left = x + TextOffset(s, k);
    // Both ends are drawn: an advance of 8 gives left to left + 6, and row + 2 leaves one blank
    // row below the glyph's lowest pixel.
    HLine(left, left + CharAdvance(ch) - 2, y + row + 2);
}
