/*
 * Drags out an ellipse by adding the mouse movement of each pass to two signed radii or, with
 * Ctrl, to a start angle. The continuation rule, the wait and the coordinates update come from the
 * rectangle gesture, and each outline is drawn twice by XOR. Movement is measured on the raw
 * pointer, while the wait and the moved flag use the snapped position.
 */
#include "views/RingGesture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "gfx/DriverTable.h"
#include "host/Keyboard.h"
#include "ui/Input.h"
#include "views/EditView.h"
#include "views/RectangleGesture.h"

namespace {

// Radii stay well inside what the preview's arithmetic and the screen range can carry.
constexpr int32_t kRadiusLimit = 1 << 20;

}  // namespace

void DrawRingOutline(int cx, int cy, int32_t rx, int32_t ry, double startAngle, uint16_t segments) {
    // Without this the step would be infinite and the first point not a number. Four segments,
    // angle 0 and radii 10 give the offsets (0, 10), (10, 0), (0, -10), (-10, 0) and the first
    // again.
    if (segments == 0) return;
    const double step = 2 * std::numbers::pi / segments;
    auto point = [&](int i, int16_t& x, int16_t& y) {
        const double t = startAngle + step * i;
        x = ClampToScreenRange(cx + std::lround(rx * std::sin(t)));
        y = ClampToScreenRange(cy + std::lround(ry * std::cos(t)));
    };
    int16_t x0 = 0, y0 = 0;
    point(0, x0, y0);
    for (int i = 1; i <= segments; ++i) {
        int16_t x1 = 0, y1 = 0;
        point(i, x1, y1);
        Driver.DrawLine(x0, y0, x1, y1);
        x0 = x1;
        y0 = y1;
    }
}

RingResult RubberRing(EditView& view, uint16_t segments, uint8_t colour) {
    RingResult r;
    r.centreX = MouseState.snapX;
    r.centreY = MouseState.snapY;
    // A radius may turn negative when dragged back past zero, which mirrors the outline; the sign
    // is dropped at the end.
    int32_t rx = 1, ry = 1;
    ContinuationRule rule(r.centreX, r.centreY);
    int16_t lastX = MouseState.x, lastY = MouseState.y;
    const uint8_t savedMode = WriteMode;
    HidePointer();
    while (rule.Continues()) {
        MousePoll();
        if (!rule.Continues()) break;  // this poll ended the gesture: keep its position
        SendCoordinatesUpdate(view);
        const int dx = MouseState.x - lastX, dy = MouseState.y - lastY;
        // Updated in Ctrl passes too, so the radii do not jump when Ctrl is let go.
        lastX = MouseState.x;
        lastY = MouseState.y;
        const uint8_t flags = KeyboardFlags();
        if ((flags & host::ksCtrl) != 0) {
            // A hundred pixels turn the ring by one radian.
            r.startAngle += dx / 100.0;
        } else {
            rx = std::clamp(rx + dx, -kRadiusLimit, kRadiusLimit);
            ry = std::clamp(ry + ((flags & host::ksLeftShift) != 0 ? dx : dy), -kRadiusLimit, kRadiusLimit);
        }
        WriteMode = wmXor;
        DrawColour = colour;
        DrawRingOutline(r.centreX, r.centreY, rx, ry, r.startAngle, segments);
        WaitSnappedChange();
        WriteMode = wmXor;
        DrawColour = colour;
        DrawRingOutline(r.centreX, r.centreY, rx, ry, r.startAngle, segments);
    }
    ShowPointer();
    WriteMode = savedMode;
    r.rx = std::abs(rx);
    r.ry = std::abs(ry);
    r.moved = MouseState.snapX != r.centreX || MouseState.snapY != r.centreY;
    if (MouseState.snapX == r.centreX) r.rx += 2;
    if (MouseState.snapY == r.centreY) r.ry += 2;
    return r;
}
