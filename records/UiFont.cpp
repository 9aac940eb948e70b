#include "records/UiFont.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

UiFontData UiFont;

namespace {

// Advance of a glyph: its rightmost set column (0 = leftmost) + 2; a blank glyph gets 2.
uint8_t GlyphAdvance(const uint8_t (&rows)[kGlyphRows]) {
    uint8_t bits = 0;
    for (uint8_t row : rows) bits |= row;
    int column = -1;
    for (int c = 0; c < 8; ++c) {
        if (bits & (0x80 >> c)) column = c;
    }
    return static_cast<uint8_t>(column < 0 ? 2 : column + 2);
}

}  // namespace

void ResetUiFont() {
    UiFont = UiFontData{};
}

bool LoadUiFontData(const uint8_t* data, size_t size) {
    // The glyph table holds 16 rows per character, so any other height (or a short file) would
    // leave part of the table unreadable; such files are refused whole.
    if (data == nullptr || size < kUiFontFileSize || data[0] != kGlyphRows) return false;
    std::memcpy(UiFont.glyphs, data + 1, sizeof UiFont.glyphs);
    for (int g = 0; g < kGlyphCount; ++g) UiFont.advance[g] = GlyphAdvance(UiFont.glyphs[g]);
    UiFont.advance[uint8_t(' ')] = kSpaceAdvance;
    UiFont.proportional = 1;
    return true;
}

bool LoadUiFont(const std::string& fileName) {
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr) return false;
    std::vector<uint8_t> bytes(kUiFontFileSize);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return LoadUiFontData(bytes.data(), got);
}

int CharAdvance(uint8_t c) {
    return UiFont.proportional ? UiFont.advance[c] : 8;
}

int TextWidth(std::string_view s) {
    int width = 0;
    for (char c : s) width += CharAdvance(static_cast<uint8_t>(c));
    return width;
}

int TextOffset(std::string_view s, int n) {
    if (n <= 1) return 0;
    const size_t before = static_cast<size_t>(n - 1);
    if (before <= s.size()) return TextWidth(s.substr(0, before));
    const int64_t offset = int64_t{TextWidth(s)} + static_cast<int64_t>(before - s.size()) * 8;
    return static_cast<int>(std::min<int64_t>(offset, INT32_MAX));
}

int CharsToWidth(std::string_view s, int w) {
    if (w <= 0) return 0;
    int sum = 0;
    int i = 0;
    for (char c : s) {
        sum += CharAdvance(static_cast<uint8_t>(c));
        ++i;
        if (sum >= w) return i;
    }
    // Past the end: 8-pixel characters until w is reached.
    return static_cast<int>(std::min<int64_t>(i + (int64_t{w} - sum + 7) / 8, INT32_MAX));
}
