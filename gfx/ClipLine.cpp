#include "gfx/ClipLine.h"

#include <algorithm>
#include <utility>

#include "gfx/DriverTable.h"

namespace {

int OutCode(const Rect& clip, int x, int y) {
    int code = 0;
    if (x > clip.x2) code |= 1;
    if (y > clip.y2) code |= 2;
    if (x < clip.x1) code |= 4;
    if (y < clip.y1) code |= 8;
    return code;
}

}  // namespace

bool ClipLine(const Rect& clip, int& x1, int& y1, int& x2, int& y2) {
    // Every pass puts one end point onto an edge, so a handful of passes always settles it;
    // the bound only guards against a rounding cycle.
    for (int pass = 0; pass < 16; ++pass) {
        int c1 = OutCode(clip, x1, y1);
        int c2 = OutCode(clip, x2, y2);
        if (c1 & c2) return false;
        if (c1 == 0 && c2 == 0) return true;
        if (c1 == 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
        }
        // The product is taken in 64 bits: two 16-bit spans can exceed 32 bits.
        if (c1 & 2) {
            x1 += static_cast<int>(int64_t{x2 - x1} * (clip.y2 - y1) / (y2 - y1));
            y1 = clip.y2;
        } else if (c1 & 8) {
            x1 += static_cast<int>(int64_t{x2 - x1} * (clip.y1 - y1) / (y2 - y1));
            y1 = clip.y1;
        } else if (c1 & 1) {
            y1 += static_cast<int>(int64_t{y2 - y1} * (clip.x2 - x1) / (x2 - x1));
            x1 = clip.x2;
        } else {
            y1 += static_cast<int>(int64_t{y2 - y1} * (clip.x1 - x1) / (x2 - x1));
            x1 = clip.x1;
        }
    }
    return false;
}

bool ClipLine(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
    int a = x1, b = y1, c = x2, d = y2;
    if (!ClipLine(ClipRect, a, b, c, d)) return false;
    x1 = static_cast<int16_t>(a);
    y1 = static_cast<int16_t>(b);
    x2 = static_cast<int16_t>(c);
    y2 = static_cast<int16_t>(d);
    return true;
}

bool DrawableClip(Rect& clip) {
    if (VideoMemory == nullptr || ScreenWidth <= 0 || ScreenHeight <= 0) return false;
    clip = ClipRect;
    const Rect screen{0, 0, static_cast<int16_t>(ScreenWidth - 1), static_cast<int16_t>(ScreenHeight - 1)};
    if (clip.x1 > clip.x2 || clip.y1 > clip.y2) return false;
    return IntersectInto(screen, clip);
}

namespace {

// The run a1..a2 at `across` against the clip's run range [lo, hi] and cross range
// [acrossLo, acrossHi].
bool ClipRun(int a1, int a2, int across, int lo, int hi, int acrossLo, int acrossHi, int& first, int& last) {
    const int a = std::min(a1, a2), b = std::max(a1, a2);
    if (across < acrossLo || across > acrossHi || b < lo || a > hi) return false;
    first = std::max(a, lo);
    last = std::min(b, hi);
    return true;
}

}  // namespace

bool ClipHorizontalRun(int16_t x1, int16_t x2, int16_t y, int& first, int& last) {
    Rect clip;
    return DrawableClip(clip) && ClipRun(x1, x2, y, clip.x1, clip.x2, clip.y1, clip.y2, first, last);
}

bool ClipVerticalRun(int16_t x, int16_t y1, int16_t y2, int& first, int& last) {
    Rect clip;
    return DrawableClip(clip) && ClipRun(y1, y2, x, clip.y1, clip.y2, clip.x1, clip.x2, first, last);
}
