// The 16-colour driver: glyphs, text, one-bit masks and images.
#include <algorithm>
#include <bit>

#include "gfx/ClipLine.h"
#include "gfx/Vga16DriverRaster.h"
#include "records/UiFont.h"

namespace vga16 {

namespace {

// Rows r0..r1 and columns c0..c1 of a bitmap at (x, y), set bits only. Everything arrives by
// value, so the pixel stores (which may alias anything) do not force reloads.
template <Op op>
void BitsLoop(int x, int y, const uint8_t* bitmap, int bytesPerRow, int r0, int r1, int c0, int c1,
              uint8_t c) {
    for (int r = r0; r <= r1; ++r) {
        const uint8_t* row = bitmap + static_cast<ptrdiff_t>(r) * bytesPerRow;
        uint8_t* line = PixelAddress(0, y + r) + (x + c0);  // column c0 of the bitmap
        for (int b = c0 >> 3; b <= c1 >> 3; ++b) {
            const int first = b * 8;
            if (first >= c0 && first + 7 <= c1) {
                if (row[b] != 0) Apply8<op>(line + (first - c0), SpreadBits(row[b]), c);
                continue;
            }
            // A byte cut by the clip: pixel by pixel.
            for (int col = std::max(first, c0); col <= std::min(first + 7, c1); ++col) {
                if ((row[b] << (col & 7)) & 0x80) Apply<op>(line[col - c0], c);
            }
        }
    }
}

// Set bits of a bitmap (bit 7 of each byte leftmost) in DrawColour through the function select;
// rows above the clip are skipped, drawing stops at its bottom, columns are cut at its sides.
void DrawBits(int x, int y, const uint8_t* bitmap, int bytesPerRow, int rows) {
    Rect clip;
    if (bitmap == nullptr || bytesPerRow <= 0 || rows <= 0 || !DrawableClip(clip)) return;
    const int width = bytesPerRow * 8;
    if (x > clip.x2 || y > clip.y2 || x + width - 1 < clip.x1 || y + rows - 1 < clip.y1) return;
    const int r0 = std::max(0, clip.y1 - y), r1 = std::min(rows - 1, clip.y2 - y);
    const int c0 = std::max(0, clip.x1 - x), c1 = std::min(width - 1, clip.x2 - x);
    const uint8_t c = Colour4(DrawColour);
    WithOp(CurrentOp(), [&]<Op op>() { BitsLoop<op>(x, y, bitmap, bytesPerRow, r0, r1, c0, c1, c); });
}

// Rotates a row of n bytes (bit 7 of byte 0 first) right by k bits (1..7); the bits leaving
// the end come back at the front, so no pixel is lost however wide the image.
void RotateRowRight(uint8_t* row, int n, int k) {
    uint8_t carry = static_cast<uint8_t>(row[n - 1] << (8 - k));
    for (int i = 0; i < n; ++i) {
        const uint8_t t = row[i];
        row[i] = static_cast<uint8_t>((t >> k) | carry);
        carry = static_cast<uint8_t>(t << (8 - k));
    }
}

void RotateRowLeft(uint8_t* row, int n, int k) {
    uint8_t carry = static_cast<uint8_t>(row[0] >> (8 - k));
    for (int i = n - 1; i >= 0; --i) {
        const uint8_t t = row[i];
        row[i] = static_cast<uint8_t>((t << k) | carry);
        carry = static_cast<uint8_t>(t >> (8 - k));
    }
}

// Realigns every row of every plane in place from the stored shift to m and records m.
void Realign(ImageBuffer& image, int planes, int m) {
    const int s = image.bitShift;
    if (s == m) return;
    const int n = image.bytesPerRow;
    for (int k = 0; k < planes; ++k) {
        for (int y = 0; y < image.height; ++y) {
            uint8_t* row = image.plane[k].data() + static_cast<ptrdiff_t>(y) * n;
            if (s < m) {
                RotateRowRight(row, n, m - s);
            } else {
                RotateRowLeft(row, n, s - m);
            }
        }
    }
    image.bitShift = static_cast<uint8_t>(m);
}

}  // namespace

void DrawGlyph(int16_t x, int16_t y, const uint8_t* bitmap, int rows) {
    DrawBits(x, y, bitmap, 1, rows);
}

void DrawMask(int16_t x, int16_t y, const uint8_t* bitmap, int bytesPerRow, int rows) {
    DrawBits(x, y, bitmap, bytesPerRow, rows);
}

// Glyphs of the interface font, advancing by the width table once a font is loaded, else by 8.
// Characters that would start right of the clip are not visited.
void DrawChars(int16_t x, int16_t y, const char* chars, int count) {
    Rect clip;
    if (chars == nullptr || !DrawableClip(clip)) return;
    int at = x;
    for (int i = 0; i < count && at <= clip.x2; ++i) {
        const uint8_t ch = static_cast<uint8_t>(chars[i]);
        DrawBits(at, y, UiFont.glyphs[ch], 1, kGlyphRows);
        at += CharAdvance(ch);
    }
}

void DrawText(int16_t x, int16_t y, std::string_view text) {
    DrawChars(x, y, text.data(), static_cast<int>(text.size()));
}

// Kind 1: realigned in place to x mod 8 when stored at another shift, then copied plane by
// plane; kind 2: pixel by pixel, each byte the colour. Both through the function select and cut
// at the clip; other kinds and records that do not hold their pixels draw nothing.
void PutImage(int16_t x, int16_t y, ImageBuffer& image) {
    Rect clip;
    if (!DrawableClip(clip)) return;
    const int w = image.width, h = image.height;
    if (x > clip.x2 || y > clip.y2 || x + w < clip.x1 || y + h < clip.y1 + 1) return;
    const size_t need = static_cast<size_t>(image.bytesPerRow) * h;
    const int r0 = std::max(0, clip.y1 - y), r1 = std::min(h - 1, clip.y2 - y);
    const int c0 = std::max(0, clip.x1 - x), c1 = std::min(w - 1, clip.x2 - x);
    const Op op = CurrentOp();
    if (image.kind == ikPlanar) {
        if (image.bytesPerRow == 0 || image.bytesPerRow * 8 < w + 1) return;
        int planes = 0;
        while (planes < 4 && image.plane[planes].size() >= need) ++planes;  // the planes it holds
        Realign(image, planes, x & 7);
        const int bitsPerRow = image.bytesPerRow * 8;
        for (int r = r0; r <= r1; ++r) {
            uint8_t* line = PixelAddress(0, y + r);
            const size_t rowStart = static_cast<size_t>(r) * image.bytesPerRow;
            for (int col = c0; col <= c1; ++col) {
                int bit = col + image.bitShift;
                if (bit >= bitsPerRow) bit -= bitsPerRow;
                const size_t byte = rowStart + bit / 8;
                const int shift = 7 - bit % 8;
                uint8_t colour = 0;
                for (int k = 0; k < planes; ++k) colour |= ((image.plane[k][byte] >> shift) & 1) << k;
                ApplyOp(op, line[x + col], colour);
            }
        }
    } else if (image.kind == ikBytePerPixel) {
        if (image.bytesPerRow < w || image.plane[0].size() < need) return;
        for (int r = r0; r <= r1; ++r) {
            uint8_t* line = PixelAddress(0, y + r);
            const uint8_t* src = image.plane[0].data() + static_cast<size_t>(r) * image.bytesPerRow;
            for (int col = c0; col <= c1; ++col) ApplyOp(op, line[x + col], Colour4(src[col]));
        }
    }
}

}  // namespace vga16
