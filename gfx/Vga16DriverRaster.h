// Pixel writing of the 16-colour driver, shared by its slot files. A pixel takes the set/reset
// colour (four bits) combined with the screen by the function select of WriteMode; the
// operation is chosen once per call, never per pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "gfx/DriverTable.h"

namespace vga16 {

enum class Op : uint8_t { Replace, And, Or, Xor };

// The function select: bits 3 and 4 of WriteMode, as the Graphics Controller reads them.
inline Op CurrentOp() {
    return static_cast<Op>((WriteMode >> 3) & 3);
}

inline uint8_t Colour4(uint8_t c) {
    return c & 0x0F;
}

template <Op op>
inline void Apply(uint8_t& p, uint8_t c) {
    if constexpr (op == Op::Replace) p = c;
    if constexpr (op == Op::And) p = p & c;
    if constexpr (op == Op::Or) p = p | c;
    if constexpr (op == Op::Xor) p = p ^ c;
}

inline void ApplyOp(Op op, uint8_t& p, uint8_t c) {
    switch (op) {
        case Op::Replace:
            p = c;
            break;
        case Op::And:
            p = p & c;
            break;
        case Op::Or:
            p = p | c;
            break;
        case Op::Xor:
            p = p ^ c;
            break;
    }
}

// Calls body.template operator()<op>() with the current function select as a constant, so the
// pixel loops inside are compiled once per operation.
template <class Body>
inline void WithOp(Op op, Body&& body) {
    switch (op) {
        case Op::Replace:
            body.template operator()<Op::Replace>();
            break;
        case Op::And:
            body.template operator()<Op::And>();
            break;
        case Op::Or:
            body.template operator()<Op::Or>();
            break;
        case Op::Xor:
            body.template operator()<Op::Xor>();
            break;
    }
}

inline uint8_t* PixelAddress(int x, int y) {
    return VideoMemory + static_cast<ptrdiff_t>(y) * VideoPitch + x;
}

// n >= 1 bytes from p set to c. Triangle rows are mostly a few pixels wide, where a call of
// memset costs more than the stores: those are written as two overlapping words.
inline void FillBytes(uint8_t* p, int n, uint8_t c) {
    const uint64_t word = uint64_t{c} * 0x0101010101010101ull;
    if (n >= 8) {
        if (n > 32) {
            std::memset(p, c, static_cast<size_t>(n));
            return;
        }
        if (n > 16) {
            std::memcpy(p + 8, &word, 8);
            std::memcpy(p + (n - 16), &word, 8);
        }
        std::memcpy(p, &word, 8);
        std::memcpy(p + (n - 8), &word, 8);
    } else if (n >= 4) {
        std::memcpy(p, &word, 4);
        std::memcpy(p + (n - 4), &word, 4);
    } else if (n >= 2) {
        std::memcpy(p, &word, 2);
        std::memcpy(p + (n - 2), &word, 2);
    } else if (n == 1) {
        *p = c;
    }
}

// n pixels from p in colour c.
template <Op op>
inline void Run(uint8_t* p, int n, uint8_t c) {
    if constexpr (op == Op::Replace) {
        FillBytes(p, n, c);
    } else {
        for (int i = 0; i < n; ++i) Apply<op>(p[i], c);
    }
}

// The pixels of columns x .. x + n - 1 whose bit 7 - (column mod 8) in bits equals set.
template <Op op>
inline void MaskedRun(uint8_t* p, int x, int n, uint8_t bits, bool set, uint8_t c) {
    for (int i = 0; i < n; ++i) {
        const bool on = (bits << ((x + i) & 7)) & 0x80;
        if (on == set) Apply<op>(p[i], c);
    }
}

// Eight bits of a bitmap byte spread to eight bytes (0xFF where the bit is set, bit 7 first), so
// a glyph row is combined with eight screen bytes at once. Stored as bytes, used through memcpy,
// so the layout does not depend on the machine's byte order.
struct BitSpread {
    uint8_t bytes[256][8];
    constexpr BitSpread() : bytes{} {
        for (int v = 0; v < 256; ++v)
            for (int k = 0; k < 8; ++k) bytes[v][k] = (v << k) & 0x80 ? 0xFF : 0x00;
    }
};
inline constexpr BitSpread kBitSpread{};

inline uint64_t SpreadBits(uint8_t bits) {
    uint64_t mask;
    std::memcpy(&mask, kBitSpread.bytes[bits], 8);
    return mask;
}

// Combines colour c into the eight pixels at p where mask has its bytes set.
template <Op op>
inline void Apply8(uint8_t* p, uint64_t mask, uint8_t c) {
    uint64_t screen;
    std::memcpy(&screen, p, 8);
    const uint64_t colour = uint64_t{c} * 0x0101010101010101ull;
    if constexpr (op == Op::Replace) screen = (screen & ~mask) | (colour & mask);
    if constexpr (op == Op::And) screen = screen & (colour | ~mask);
    if constexpr (op == Op::Or) screen = screen | (colour & mask);
    if constexpr (op == Op::Xor) screen = screen ^ (colour & mask);
    std::memcpy(p, &screen, 8);
}

// The slots, by file: Vga16Driver.cpp (mode, lines, pixels, screen), Vga16DriverFills.cpp
// (rectangles, triangles), Vga16DriverBlits.cpp (glyphs, text, masks, images).
bool InitMode(uint8_t mode);
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawHLine(int16_t x1, int16_t x2, int16_t y);
void DrawVLine(int16_t x, int16_t y1, int16_t y2);
void ClearScreen();
void PutPixel(int16_t x, int16_t y);
uint8_t GetPixel(int16_t x, int16_t y);
void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void FillTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3);
void FillTriangleSmooth(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, uint8_t c1,
                        uint8_t c2, uint8_t c3);
void DrawText(int16_t x, int16_t y, std::string_view text);
void DrawChars(int16_t x, int16_t y, const char* chars, int count);
void DrawGlyph(int16_t x, int16_t y, const uint8_t* bitmap, int rows);
void DrawMask(int16_t x, int16_t y, const uint8_t* bitmap, int bytesPerRow, int rows);
void PutImage(int16_t x, int16_t y, ImageBuffer& image);

}  // namespace vga16
