#include "gfx/Vesa256Driver.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gfx/ClipLine.h"
#include "gfx/Vga16DriverRaster.h"
#include "gfx/Vga16DriverScan.h"
#include "host/Display.h"
#include "records/UiFont.h"

namespace {

uint8_t* PixelAddress(int x, int y) {
    return VideoMemory + static_cast<ptrdiff_t>(y) * VideoPitch + x;
}

bool XorMode() {
    return WriteMode == wmXor;
}

// n pixels from p in colour c, XORed or replacing.
void Run(uint8_t* p, int n, uint8_t c, bool xorMode) {
    if (!xorMode) {
        vga16::FillBytes(p, n, c);
        return;
    }
    for (int i = 0; i < n; ++i) p[i] ^= c;
}

// Fails without a VESA BIOS or when the mode cannot be set (mode n is VESA mode 100h + n).
bool InitMode(uint8_t mode) {
    if (!host::VesaPresent()) return false;
    if (!host::SetVesaMode(static_cast<uint16_t>(0x100 + mode))) return false;
    const host::Framebuffer fb = host::CurrentFramebuffer();
    if (fb.pixels == nullptr || fb.widthPx < ScreenWidth || fb.heightPx < ScreenHeight) return false;
    VideoMemory = fb.pixels;
    VideoPitch = fb.pitchBytes;
    return true;
}

// Solid FillColour, replacing; corners in any order; clipped.
void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Rect clip;
    if (!DrawableClip(clip)) return;
    Rect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (!IntersectInto(clip, r)) return;
    for (int y = r.y1; y <= r.y2; ++y) Run(PixelAddress(r.x1, y), r.x2 - r.x1 + 1, FillColour, false);
}

// Solid FillColour, 1/64-pixel edges; clipped.
void FillTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3) {
    Rect clip;
    if (!DrawableClip(clip)) return;
    // The colour and the framebuffer are read once: the pixel stores could alias the globals.
    const uint8_t colour = FillColour;
    uint8_t* const base = VideoMemory;
    const ptrdiff_t pitch = VideoPitch;
    scan::FlatTriangle({x1, y1, 0}, {x2, y2, 0}, {x3, y3, 0}, clip, [=](int y, int a, int b) {
        vga16::FillBytes(base + y * pitch + a, b - a + 1, colour);
    });
}

// 1/64-pixel edges, 16.16 colours written as bytes; clipped.
void FillTriangleSmooth(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, uint8_t c1,
                        uint8_t c2, uint8_t c3) {
    Rect clip;
    if (!DrawableClip(clip)) return;
    uint8_t* const base = VideoMemory;
    const ptrdiff_t pitch = VideoPitch;
    scan::SmoothTriangle<64>({x1, y1, c1}, {x2, y2, c2}, {x3, y3, c3}, clip,
                             [=](int y, int a, int b, int colour, int step) {
                                 uint8_t* p = base + y * pitch + a;
                                 for (int x = a; x <= b; ++x, colour += step) {
                                     *p++ = static_cast<uint8_t>(colour / 256);
                                 }
                             });
}

// Solid; XOR with wmXor, else replace. Rejected when y or the whole run is outside the clip.
void DrawHLine(int16_t x1, int16_t x2, int16_t y) {
    int a, b;
    if (!ClipHorizontalRun(x1, x2, y, a, b)) return;
    Run(PixelAddress(a, y), b - a + 1, DrawColour, XorMode());
}

// Solid; XOR with wmXor, else replace. Rejected when x or the whole run is outside the clip.
void DrawVLine(int16_t x, int16_t y1, int16_t y2) {
    int a, b;
    if (!ClipVerticalRun(x, y1, y2, a, b)) return;
    const bool xorMode = XorMode();
    const uint8_t c = DrawColour;
    for (int y = a; y <= b; ++y) {
        uint8_t& p = *PixelAddress(x, y);
        p = xorMode ? p ^ c : c;
    }
}

// As the 16-colour line except that a y-major line starts with d = 2dx - dy; solid.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (x1 == x2) return DrawVLine(x1, y1, y2);
    if (y1 == y2) return DrawHLine(x1, x2, y1);
    Rect clip;
    if (!DrawableClip(clip)) return;
    int ax = x1, ay = y1, bx = x2, by = y2;
    if (!ClipLine(clip, ax, ay, bx, by)) return;
    const int dx = std::abs(bx - ax);
    const int dy = std::abs(by - ay);
    const bool xorMode = XorMode();
    const uint8_t c = DrawColour;
    auto plot = [&](int x, int y) {
        uint8_t* p = PixelAddress(x, y);
        *p = xorMode ? *p ^ c : c;
    };
    if (dx > dy) {
        if (ax > bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        const int stepY = by > ay ? 1 : -1;
        int d = 2 * dy - dx;
        for (int x = ax, y = ay; x <= bx; ++x) {
            plot(x, y);
            if (d >= 0) {
                y += stepY;
                d += 2 * (dy - dx);
            } else {
                d += 2 * dy;
            }
        }
    } else {
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        const int stepX = bx > ax ? 1 : -1;
        int d = 2 * dx - dy;
        for (int y = ay, x = ax; y <= by; ++y) {
            plot(x, y);
            if (d >= 0) {
                x += stepX;
                d += 2 * (dx - dy);
            } else {
                d += 2 * dx;
            }
        }
    }
}

// The whole screen in FillColour; not clipped.
void ClearScreen() {
    if (VideoMemory == nullptr) return;
    for (int y = 0; y < ScreenHeight; ++y)
        std::memset(PixelAddress(0, y), FillColour, static_cast<size_t>(ScreenWidth));
}

// Always replaces; clipped.
void PutPixel(int16_t x, int16_t y) {
    Rect clip;
    if (!DrawableClip(clip) || !Contains(clip, x, y)) return;
    *PixelAddress(x, y) = DrawColour;
}

// The framebuffer's value at (x, y), 0 outside the screen; not clipped.
uint8_t GetPixel(int16_t x, int16_t y) {
    if (VideoMemory == nullptr || x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return 0;
    return *PixelAddress(x, y);
}

// Set bits in DrawColour (XOR with wmXor), clear bits untouched; cut at the clip.
void DrawGlyph(int16_t x, int16_t y, const uint8_t* bitmap, int rows) {
    Rect clip;
    if (bitmap == nullptr || rows <= 0 || !DrawableClip(clip)) return;
    if (x > clip.x2 || y > clip.y2 || x + 7 < clip.x1 || y + rows - 1 < clip.y1) return;
    const int r0 = std::max(0, clip.y1 - y), r1 = std::min(rows - 1, clip.y2 - y);
    const int c0 = std::max(0, clip.x1 - x), c1 = std::min(7, clip.x2 - x);
    const bool xorMode = XorMode();
    const uint8_t c = DrawColour;
    const bool whole = c0 == 0 && c1 == 7;
    for (int r = r0; r <= r1; ++r) {
        uint8_t* line = PixelAddress(0, y + r) + (x + c0);  // column c0 of the glyph
        const uint8_t bits = bitmap[r];
        if (bits == 0) continue;
        if (whole) {
            if (xorMode) {
                vga16::Apply8<vga16::Op::Xor>(line, vga16::SpreadBits(bits), c);
            } else {
                vga16::Apply8<vga16::Op::Replace>(line, vga16::SpreadBits(bits), c);
            }
            continue;
        }
        for (int col = c0; col <= c1; ++col) {
            if ((bits << col) & 0x80) {
                uint8_t& p = line[col - c0];
                p = xorMode ? p ^ c : c;
            }
        }
    }
}

// Characters always advance by the width table of the interface font.
void DrawChars(int16_t x, int16_t y, const char* chars, int count) {
    Rect clip;
    if (chars == nullptr || !DrawableClip(clip)) return;
    int at = x;
    for (int i = 0; i < count && at <= clip.x2; ++i) {
        const uint8_t ch = static_cast<uint8_t>(chars[i]);
        DrawGlyph(static_cast<int16_t>(at), y, UiFont.glyphs[ch], kGlyphRows);
        at += UiFont.advance[ch];
    }
}

void DrawText(int16_t x, int16_t y, std::string_view text) {
    DrawChars(x, y, text.data(), static_cast<int>(text.size()));
}

// Rows of bytesPerRow bytes, bit 7 of each byte leftmost: set bits in DrawColour (XOR with
// wmXor), clear bits untouched; cut at the clip.
void DrawMask(int16_t x, int16_t y, const uint8_t* bitmap, int bytesPerRow, int rows) {
    Rect clip;
    if (bitmap == nullptr || rows <= 0 || bytesPerRow <= 0 || !DrawableClip(clip)) return;
    const int width = bytesPerRow * 8;
    if (x > clip.x2 || y > clip.y2 || x + width - 1 < clip.x1 || y + rows - 1 < clip.y1) return;
    const int r0 = std::max(0, clip.y1 - y), r1 = std::min(rows - 1, clip.y2 - y);
    const int c0 = std::max(0, clip.x1 - x), c1 = std::min(width - 1, clip.x2 - x);
    const bool xorMode = XorMode();
    const uint8_t c = DrawColour;
    for (int r = r0; r <= r1; ++r) {
        const uint8_t* bits = bitmap + static_cast<ptrdiff_t>(r) * bytesPerRow;
        uint8_t* line = PixelAddress(x, y + r);
        for (int col = c0; col <= c1; ++col) {
            if (!((bits[col >> 3] << (col & 7)) & 0x80)) continue;
            line[col] = xorMode ? uint8_t(line[col] ^ c) : c;
        }
    }
}

// Kind 2 images row by row inside the clip, replacing; other kinds are ignored.
void PutImage(int16_t x, int16_t y, ImageBuffer& image) {
    Rect clip;
    if (image.kind != ikBytePerPixel || !DrawableClip(clip)) return;
    const int w = image.width, h = image.height;
    if (image.bytesPerRow < w || image.plane[0].size() < static_cast<size_t>(image.bytesPerRow) * h) return;
    const int r0 = std::max(0, clip.y1 - y), r1 = std::min(h - 1, clip.y2 - y);
    const int c0 = std::max(0, clip.x1 - x), c1 = std::min(w - 1, clip.x2 - x);
    if (c0 > c1) return;
    for (int r = r0; r <= r1; ++r) {
        const uint8_t* src = image.plane[0].data() + static_cast<size_t>(r) * image.bytesPerRow;
        std::memcpy(PixelAddress(0, y + r) + (x + c0), src + c0, static_cast<size_t>(c1 - c0 + 1));
    }
}

}  // namespace

void InstallVesa256Driver(DriverTable& table) {
    table.InitMode = InitMode;
    table.FillRect = FillRect;
    table.FillTriangleSmooth = FillTriangleSmooth;
    table.FillTriangle = FillTriangle;
    table.DrawLine = DrawLine;
    table.DrawHLine = DrawHLine;
    table.DrawVLine = DrawVLine;
    table.ClearScreen = ClearScreen;
    table.PutPixel = PutPixel;
    table.GetPixel = GetPixel;
    table.DrawText = DrawText;
    table.DrawChars = DrawChars;
    table.DrawGlyph = DrawGlyph;
    table.DrawMask = DrawMask;
    table.PutImage = PutImage;
}
