// Selection feedback of the edit views: the selection box with its handles, and the dotted
// outlines that animate a rotation or a change of size.
#include <cmath>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "gfx/PrimitivesSupport.h"

using namespace primitives;

namespace {

// Draws the selection box and plays dotted outlines that lead up to a final state. Both animators
// set line style 0xAA around their steps, return to 0xFF and then draw the end state from the
// caller's own values, so rounding in the steps does not reach it. DrawColour and the write mode
// are the caller's to set. Rotated points are saturated to 16 bits, because casting an
// out-of-range double to int16_t is undefined.
int16_t Clamp16(double v) {
    if (!(v > -32768.0)) return -32768;  // also NaN
    if (v > 32767.0) return 32767;
    return static_cast<int16_t>(v);
}

}  // namespace

// Turns the point in place about (cx, cy), theta in radians, clockwise on screen as y grows
// downward. The offset is truncated towards the centre: (10, 0) about the origin by a quarter turn
// gives (0, 10). Rotate from the original point each time, as repeated calls add up the loss.
void RotatePoint(int16_t& px, int16_t& py, int16_t cx, int16_t cy, double theta) {
    if (theta == 0) return;
    const double x = px - cx, y = py - cy;
    const double c = std::cos(theta), s = std::sin(theta);
    px = Clamp16(std::trunc(x * c - y * s) + cx);
    py = Clamp16(std::trunc(x * s + y * c) + cy);
}

void DrawRotatedOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t cx, int16_t cy,
                        double theta) {
    // Points pair up as top, right, bottom and left sides. The upright sides stop one pixel short
    // of the corners, so an unrotated outline does not draw a corner twice.
    int16_t p[8][2] = {{C(x1 - 8), C(y1 - 8)}, {C(x2 + 8), C(y1 - 8)}, {C(x2 + 8), C(y1 - 7)},
                       {C(x2 + 8), C(y2 + 7)}, {C(x1 - 8), C(y2 + 8)}, {C(x2 + 8), C(y2 + 8)},
                       {C(x1 - 8), C(y1 - 7)}, {C(x1 - 8), C(y2 + 7)}};
    if (theta != 0) {
        for (auto& point : p) RotatePoint(point[0], point[1], cx, cy, theta);
    }
    for (int i = 0; i < 8; i += 2) Driver.DrawLine(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]);
}

void DrawSelectionHandles(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    DrawOutline(C(x1 - 8), C(y1 - 8), C(x2 + 8), C(y2 + 8));
    // Each handle is a 7-pixel square centred on the box line, which lies 8 pixels outside the
    // selection.
    DrawOutline(C(x2 + 5), C(y2 + 5), C(x2 + 11), C(y2 + 11));
    DrawOutline(C(x1 - 11), C(y2 + 5), C(x1 - 5), C(y2 + 11));
    DrawOutline(C(x1 - 11), C(y1 - 11), C(x1 - 5), C(y1 - 5));
    DrawOutline(C(x2 + 5), C(y1 - 11), C(x2 + 11), C(y1 - 5));
    // The middles are halved as unsigned 16-bit spans.
    const int mx = (x1 - 8) + static_cast<uint16_t>(x2 - x1 + 16) / 2;
    // For y1 = 10 and y2 = 30 this is 2 + 36 / 2 = 20. A y2 more than 16 below y1 in value would
    // wrap to a huge span.
    const int my = (y1 - 8) + static_cast<uint16_t>(y2 - y1 + 16) / 2;
    DrawOutline(C(mx - 3), C(y2 + 5), C(mx + 3), C(y2 + 11));
    DrawOutline(C(x2 + 5), C(my - 3), C(x2 + 11), C(my + 3));
    DrawOutline(C(mx - 3), C(y1 - 11), C(mx + 3), C(y1 - 5));
    DrawOutline(C(x1 - 11), C(my - 3), C(x1 - 5), C(my + 3));
}

void AnimateRotatedOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t cx, int16_t cy,
                           double thetaEnd, double thetaStart, int steps, bool drawFirst) {
    if (steps > 0 && thetaEnd != thetaStart) {
        const double step = (thetaEnd - thetaStart) / steps;
        double angle = 0;
        SetLineStyle(0xAA, false);
        for (int k = 0; k < steps; ++k) {
            if (k != 0 || drawFirst) DrawRotatedOutline(x1, y1, x2, y2, cx, cy, angle);
            angle += step;
        }
        SetLineStyle(0xFF, false);
    }
    DrawRotatedOutline(x1, y1, x2, y2, cx, cy, thetaEnd);
}

void AnimateZoomOutline(const Rect& start, const Rect& end, int steps, bool drawFirst) {
    if (start == end) {
        DrawSelectionHandles(end.x1, end.y1, end.x2, end.y2);
        return;
    }
    // Each coordinate as 16.16 fixed point, stepped by a fixed fraction of the way.
    int32_t at[4] = {start.x1 * 65536, start.y1 * 65536, start.x2 * 65536, start.y2 * 65536};
    const int32_t to[4] = {end.x1 * 65536, end.y1 * 65536, end.x2 * 65536, end.y2 * 65536};
    int32_t step[4] = {0, 0, 0, 0};
    if (steps > 0) {
        // The difference is taken in 64 bits, as two 16.16 values can lie further apart than
        // int32_t holds.
        for (int i = 0; i < 4; ++i) step[i] = static_cast<int32_t>((int64_t{to[i]} - at[i]) / steps);
    }
    SetLineStyle(0xAA, false);
    for (int i = 1; i <= steps; ++i) {
        // Going from 0 to 100 in 4 steps passes 0, 25, 50 and 75; the handles then stand at 100.
        // Without drawFirst the outline at 0 is left out, but the position still advances.
        if (i != 1 || drawFirst) {
            DrawOutline(C((at[0] >> 16) - 3), C((at[1] >> 16) - 3), C((at[2] >> 16) + 3),
                        C((at[3] >> 16) + 3));
        }
        for (int j = 0; j < 4; ++j) at[j] += step[j];
    }
    SetLineStyle(0xFF, false);
    DrawSelectionHandles(end.x1, end.y1, end.x2, end.y2);
}
