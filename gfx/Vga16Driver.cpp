// The 16-colour driver: mode setting, lines, runs, pixels and the whole screen.
#include "gfx/Vga16Driver.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "gfx/ClipLine.h"
#include "gfx/Vga16DriverRaster.h"
#include "host/Display.h"

namespace vga16 {

// Mode bytes above 64h are VESA modes 100h + (mode - 64h) (66h: 800 x 600 x 16); the others BIOS
// modes. Fails when the host cannot set the mode or its framebuffer is smaller than the screen.
bool InitMode(uint8_t mode) {
    const bool set = mode > 0x64 ? host::SetVesaMode(static_cast<uint16_t>(0x100 + (mode - 0x64)))
                                 : host::SetBiosVideoMode(mode);
    if (!set) return false;
    const host::Framebuffer fb = host::CurrentFramebuffer();
    if (fb.pixels == nullptr || fb.widthPx < ScreenWidth || fb.heightPx < ScreenHeight) return false;
    VideoMemory = fb.pixels;
    VideoPitch = fb.pitchBytes;
    return true;
}

namespace {

// The clipped line's pixels, with the style byte (0 = solid) and the operation fixed per call.
template <Op op>
void Bresenham(int ax, int ay, int bx, int by, uint8_t style, uint8_t c) {
    const int dx = std::abs(bx - ax);
    const int dy = std::abs(by - ay);
    if (dx > dy) {
        if (ax > bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        const int stepRow = (by > ay ? 1 : -1) * VideoPitch;
        uint8_t* p = PixelAddress(ax, ay);
        int d = 2 * dy - dx;
        // The pointer only moves when another pixel follows, so it never leaves the screen.
        for (int x = ax;; ++x, ++p) {
            if (style == 0 || ((style << (x & 7)) & 0x80)) Apply<op>(*p, c);
            if (x == bx) break;
            if (d >= 0) {
                p += stepRow;
                d += 2 * (dy - dx);
            } else {
                d += 2 * dy;
            }
        }
        return;
    }
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const int stepX = bx > ax ? 1 : -1;
    uint8_t* p = PixelAddress(ax, ay);
    int d = 2 * dx - dy - 1;
    for (int i = 0;; ++i, p += VideoPitch) {
        if (style == 0 || ((style >> (i & 7)) & 1)) Apply<op>(*p, c);
        if (i == dy) break;
        if (d >= 0) {
            p += stepX;
            d += 2 * (dx - dy);
        } else {
            d += 2 * dx;
        }
    }
}

}  // namespace

// Bresenham in two flavours; the y-major one starts with d = 2dx - dy - 1. Vertical and
// horizontal lines go to the run slots with the unclipped end points.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (x1 == x2) return DrawVLine(x1, y1, y2);
    if (y1 == y2) return DrawHLine(x1, x2, y1);
    Rect clip;
    if (!DrawableClip(clip)) return;
    int ax = x1, ay = y1, bx = x2, by = y2;
    if (!ClipLine(clip, ax, ay, bx, by)) return;
    const uint8_t style = static_cast<uint8_t>(LineStyle);
    const uint8_t c = Colour4(DrawColour);
    WithOp(CurrentOp(), [&]<Op op>() { Bresenham<op>(ax, ay, bx, by, style, c); });
}

// Pixels where the style has bit 7 - (x mod 8) set; with the opaque flag the others follow in
// FillColour. Rejected when y or the whole run lies outside the clip.
void DrawHLine(int16_t x1, int16_t x2, int16_t y) {
    int a, b;
    if (!ClipHorizontalRun(x1, x2, y, a, b)) return;
    const uint8_t style = static_cast<uint8_t>(LineStyle);
    uint8_t* p = PixelAddress(a, y);
    const int n = b - a + 1;
    WithOp(CurrentOp(), [&]<Op op>() {
        if (style == 0xFF) {
            Run<op>(p, n, Colour4(DrawColour));
            return;
        }
        MaskedRun<op>(p, a, n, style, true, Colour4(DrawColour));
        if (StyleOpaque) MaskedRun<op>(p, a, n, style, false, Colour4(FillColour));
    });
}

// Style byte 0 or FFh is solid; otherwise pixel i from the top of the clipped run is drawn when
// bit i mod 8 is set, the others in FillColour with the opaque flag. Rejected when x or the
// whole run lies outside the clip.
void DrawVLine(int16_t x, int16_t y1, int16_t y2) {
    int a, b;
    if (!ClipVerticalRun(x, y1, y2, a, b)) return;
    const uint8_t style = static_cast<uint8_t>(LineStyle);
    const bool solid = style == 0 || style == 0xFF;
    const uint8_t draw = Colour4(DrawColour);
    const uint8_t fill = Colour4(FillColour);
    uint8_t* p = PixelAddress(x, a);
    WithOp(CurrentOp(), [&]<Op op>() {
        for (int i = 0; i <= b - a; ++i) {
            uint8_t& pixel = p[static_cast<ptrdiff_t>(i) * VideoPitch];
            if (solid || ((style >> (i & 7)) & 1)) {
                Apply<op>(pixel, draw);
            } else if (StyleOpaque) {
                Apply<op>(pixel, fill);
            }
        }
    });
}

// Every pixel of the screen takes FillColour through the function select; not clipped.
void ClearScreen() {
    if (VideoMemory == nullptr) return;
    const uint8_t c = Colour4(FillColour);
    WithOp(CurrentOp(), [&]<Op op>() {
        for (int y = 0; y < ScreenHeight; ++y) Run<op>(PixelAddress(0, y), ScreenWidth, c);
    });
}

// One pixel in DrawColour through the function select; clipped.
void PutPixel(int16_t x, int16_t y) {
    Rect clip;
    if (!DrawableClip(clip) || !Contains(clip, x, y)) return;
    ApplyOp(CurrentOp(), *PixelAddress(x, y), Colour4(DrawColour));
}

// The BIOS read dot: the colour at (x, y), 0 outside the screen; not clipped.
uint8_t GetPixel(int16_t x, int16_t y) {
    if (VideoMemory == nullptr || x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return 0;
    return Colour4(*PixelAddress(x, y));
}

}  // namespace vga16

void InstallVga16Driver(DriverTable& table) {
    table.InitMode = vga16::InitMode;
    table.FillRect = vga16::FillRect;
    table.FillTriangleSmooth = vga16::FillTriangleSmooth;
    table.FillTriangle = vga16::FillTriangle;
    table.DrawLine = vga16::DrawLine;
    table.DrawHLine = vga16::DrawHLine;
    table.DrawVLine = vga16::DrawVLine;
    table.ClearScreen = vga16::ClearScreen;
    table.PutPixel = vga16::PutPixel;
    table.GetPixel = vga16::GetPixel;
    table.DrawText = vga16::DrawText;
    table.DrawChars = vga16::DrawChars;
    table.DrawGlyph = vga16::DrawGlyph;
    table.DrawMask = vga16::DrawMask;
    table.PutImage = vga16::PutImage;
}
