// The 16-colour driver: rectangles and triangles.
#include <algorithm>

#include "gfx/ClipLine.h"
#include "gfx/Vga16DriverRaster.h"
#include "gfx/Vga16DriverScan.h"

namespace vga16 {

// Corners in any order; rejected when outside the clip, else cut to it. A solid pattern fills
// in FillColour; otherwise row y takes pattern byte y mod 8 (set bits FillColour, and with the
// opaque flag the clear bits DrawColour).
void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Rect clip;
    if (!DrawableClip(clip)) return;
    Rect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (!IntersectInto(clip, r)) return;
    const int n = r.x2 - r.x1 + 1;
    const uint8_t fill = Colour4(FillColour);
    const uint8_t draw = Colour4(DrawColour);
    WithOp(CurrentOp(), [&]<Op op>() {
        for (int y = r.y1; y <= r.y2; ++y) {
            uint8_t* p = PixelAddress(r.x1, y);
            if (FillPatternSolid) {
                Run<op>(p, n, fill);
                continue;
            }
            const uint8_t bits = FillPattern[static_cast<size_t>(y & 7)];
            MaskedRun<op>(p, r.x1, n, bits, true, fill);
            if (StyleOpaque) MaskedRun<op>(p, r.x1, n, bits, false, draw);
        }
    });
}

// Solid FillColour, 1/64-pixel edges; nothing when the three rows are equal.
void FillTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3) {
    Rect clip;
    if (!DrawableClip(clip)) return;
    // The colour and the framebuffer are read once: the pixel stores could alias the globals.
    const uint8_t fill = Colour4(FillColour);
    uint8_t* const base = VideoMemory;
    const ptrdiff_t pitch = VideoPitch;
    WithOp(CurrentOp(), [&]<Op op>() {
        scan::FlatTriangle({x1, y1, 0}, {x2, y2, 0}, {x3, y3, 0}, clip,
                           [=](int y, int a, int b) { Run<op>(base + y * pitch + a, b - a + 1, fill); });
    });
}

// 1/128-pixel edges and 16.16 colours; each pixel takes the integer part of its 8.8 colour
// through the set/reset register (so only its low four bits count).
void FillTriangleSmooth(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, uint8_t c1,
                        uint8_t c2, uint8_t c3) {
    Rect clip;
    if (!DrawableClip(clip)) return;
    uint8_t* const base = VideoMemory;
    const ptrdiff_t pitch = VideoPitch;
    WithOp(CurrentOp(), [&]<Op op>() {
        scan::SmoothTriangle<128>({x1, y1, c1}, {x2, y2, c2}, {x3, y3, c3}, clip,
                                  [=](int y, int a, int b, int colour, int step) {
                                      uint8_t* p = base + y * pitch + a;
                                      for (int x = a; x <= b; ++x, colour += step) {
                                          Apply<op>(*p++, Colour4(static_cast<uint8_t>(colour / 256)));
                                      }
                                  });
    });
}

}  // namespace vga16
