// Feeds arbitrary bytes to the stroke-font decoder as if they were a ".chr" file, and checks
// that a font it accepts holds only what it promised.
// libFuzzer options: -max_len=4096
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gfx/StrokeFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StrokeFont font;
    if (!DecodeStrokeFont(std::span<const uint8_t>(data, size), font)) return 0;
    for (size_t code = 0; code < 256; ++code) {
        const StrokeGlyph& glyph = font.Glyph[code];
        const bool inRange = code >= font.First && code < size_t{font.First} + font.Count;
        if (glyph.StrokeCount != glyph.Strokes.size()) abort();
        if (inRange && (glyph.StrokeCount == 0 || glyph.Strokes.back().Operation != soEnd)) abort();
        if (!inRange && glyph.StrokeCount != 0) abort();
        for (size_t s = 0; s + 1 < glyph.Strokes.size(); ++s)
            if (glyph.Strokes[s].Operation == soEnd || glyph.Strokes[s].X > 127) abort();
    }
    FreeStrokeFont(font);
    return 0;
}
