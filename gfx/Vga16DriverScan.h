// The triangle scan of both drivers. Vertices are sorted by y (compare-exchanges 1-3, 1-2, 2-3)
// into top a, middle b and bottom c; each edge is a fixed-point position stepped once per row
// before the row is drawn, so the top row already lies one step in and the bottom row c is not
// drawn. The flat fill works in 1/64 pixel; the smooth fill in 1/Frac pixel with colours in
// 16.16, its first edge always the left one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "records/Rect.h"

namespace scan {

struct Vertex {
    int x, y, c;
};

// ceil(2^32 / d) for d = 1 .. kShortDivisor - 1 (entry 0 unused).
inline constexpr int kShortDivisor = 1024;
struct Reciprocals {
    uint64_t of[kShortDivisor] = {};
    constexpr Reciprocals() {
        for (int d = 1; d < kShortDivisor; ++d) of[d] = ((uint64_t{1} << 32) + uint64_t(d) - 1) / uint64_t(d);
    }
};
inline constexpr Reciprocals kReciprocals{};

// n / d truncated toward zero. The scans divide per triangle (slopes, colour steps) and per
// smooth row; for the usual small triangles |n| * d <= 2^32 with d below 1024, and then the
// product with the rounded-up reciprocal gives exactly the quotient (its excess, below
// |n| * d / 2^32 / d, never reaches the next multiple). Anything else divides.
inline int Divide(int n, int d) {
    const uint32_t magnitude = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    if (d < 1 || d >= kShortDivisor || (magnitude >> 31) != 0 ||
        uint64_t{magnitude} * uint64_t(d) > (uint64_t{1} << 32))
        return n / d;
    const int q = static_cast<int>((uint64_t{magnitude} * kReciprocals.of[d]) >> 32);
    return n < 0 ? -q : q;
}

inline void SortByY(Vertex& a, Vertex& b, Vertex& c) {
    if (a.y > c.y) std::swap(a, c);
    if (a.y > b.y) std::swap(a, b);
    if (b.y > c.y) std::swap(b, c);
}

// span(y, x1, x2) receives each drawn row already ordered and clipped to clip.x1..clip.x2. The
// clip comes by value: the callers' pixel stores cannot alias a copy, so its sides stay in
// registers across the rows.
template <class Span>
void FlatTriangle(Vertex a, Vertex b, Vertex c, const Rect clip, Span&& span) {
    SortByY(a, b, c);
    const int xmin = std::min({a.x, b.x, c.x});
    const int xmax = std::max({a.x, b.x, c.x});
    if (xmax < clip.x1 || xmin > clip.x2 || c.y < clip.y1 || a.y > clip.y2) return;
    const int last = c.y > clip.y2 ? clip.y2 : c.y - 1;
    int shortSlope = a.y == b.y ? 0 : Divide((b.x - a.x) * 64, b.y - a.y);
    const int longSlope = a.y == c.y ? 0 : Divide((c.x - a.x) * 64, c.y - a.y);
    int shortPos = (a.x - xmin) * 64;
    int longPos = shortPos;
    for (int y = a.y; y <= last; ++y) {
        if (y == b.y) {
            shortPos = (b.x - xmin) * 64;
            shortSlope = Divide((c.x - b.x) * 64, c.y == b.y ? 1 : c.y - b.y);
        }
        shortPos += shortSlope;
        longPos += longSlope;
        if (y < clip.y1) continue;
        int x1 = xmin + shortPos / 64;
        int x2 = xmin + longPos / 64;
        if (x1 > x2) std::swap(x1, x2);
        x1 = std::max<int>(x1, clip.x1);
        x2 = std::min<int>(x2, clip.x2);
        if (x1 <= x2) span(y, x1, x2);
    }
}

// run(y, x1, x2, colour88, step88) receives each drawn row clipped to clip.x1..clip.x2: pixel x1
// takes colour88 / 256 and each next pixel adds step88 (8.8 fixed point).
template <int Frac, class Run>
void SmoothTriangle(Vertex a, Vertex b, Vertex c, const Rect clip, Run&& run) {
    SortByY(a, b, c);
    const int xLongAtMiddle =
        a.y == c.y ? c.x : c.x + static_cast<int>(int64_t{b.y - c.y} * (c.x - a.x) / (c.y - a.y));
    const bool longIsLeft = xLongAtMiddle < b.x;
    const int xmin = std::min({a.x, b.x, c.x});
    const int xmax = std::max({a.x, b.x, c.x});
    if (xmax < clip.x1 || xmin > clip.x2 || c.y < clip.y1 || a.y > clip.y2) return;
    const int last = c.y > clip.y2 ? clip.y2 : c.y - 1;
    auto divisor = [](int d) { return d == 0 ? 1 : d; };

    int shortSlope = a.y == b.y ? 0 : Divide((b.x - a.x) * Frac, b.y - a.y);
    const int longSlope = a.y == c.y ? 0 : Divide((c.x - a.x) * Frac, c.y - a.y);
    int shortPos = (a.x - xmin) * Frac;
    int longPos = shortPos;
    int shortColour = a.c * 65536;
    int longColour = shortColour;
    int shortColourStep = Divide((b.c - a.c) * 65536, divisor(b.y - a.y));
    const int longColourStep = Divide((c.c - a.c) * 65536, divisor(c.y - a.y));
    for (int y = a.y; y <= last; ++y) {
        if (y == b.y) {
            shortPos = (b.x - xmin) * Frac;
            shortSlope = Divide((c.x - b.x) * Frac, divisor(c.y - b.y));
            shortColour = b.c * 65536;
            shortColourStep = Divide((c.c - b.c) * 65536, divisor(c.y - b.y));
        }
        shortPos += shortSlope;
        longPos += longSlope;
        shortColour += shortColourStep;
        longColour += longColourStep;
        if (y < clip.y1) continue;
        const int leftPos = longIsLeft ? longPos : shortPos;
        const int rightPos = longIsLeft ? shortPos : longPos;
        const int xl = xmin + leftPos / Frac;
        const int xr = xmin + rightPos / Frac;
        if (xr < xl) continue;  // the edges crossed by rounding: nothing between them
        const int left = (longIsLeft ? longColour : shortColour) / 256;
        const int right = (longIsLeft ? shortColour : longColour) / 256;
        const int step = Divide(right - left, xr - xl + 1);
        const int x1 = std::max<int>(xl, clip.x1);
        const int x2 = std::min<int>(xr, clip.x2);
        if (x1 <= x2) run(y, x1, x2, left, step);
    }
}

}  // namespace scan
