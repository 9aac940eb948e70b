/*
 * Runs a rubber-band rectangle as a polling loop that keeps control until the gesture ends. Each
 * pass polls the mouse, asks ContinuationRule whether to go on, draws the outline by XOR, blocks
 * in WaitSnappedChange and draws the same outline again to erase it. The rule, the wait and the
 * loop communicate only through the shared MouseState.
 */
#include "views/RectangleGesture.h"

#include <algorithm>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "host/Keyboard.h"
#include "ui/EventLoop.h"
#include "ui/Input.h"
#include "views/CommandSink.h"
#include "views/EditSettings.h"
#include "views/EditView.h"

bool ContinuationRule::Continues() {
    if (sticky_) return MouseState.buttons == 0;
    if (MouseState.buttons == mbLeft) return true;
    // Asking has a side effect: a release at the press point sets sticky_, so later calls take the
    // branch above.
    if (MouseState.buttons == 0 && EditSettings().StickyMouse && MouseState.snapX == pressX_ &&
        MouseState.snapY == pressY_) {
        sticky_ = true;
        return true;
    }
    return false;
}

void WaitSnappedChange() {
    const int16_t x = MouseState.snapX, y = MouseState.snapY;
    const uint16_t buttons = MouseState.buttons;
    do {
        MousePoll();
    } while (MouseState.snapX == x && MouseState.snapY == y && MouseState.buttons == buttons);
}

void SendCoordinatesUpdate(EditView& view) {
    const uint8_t mode = WriteMode;
    WriteMode = wmReplace;
    SendCommand(cmCoordinatesUpdate, RootView, &view, &view);
    WriteMode = mode;
}

namespace {

void XorOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    DrawColour = colour;
    DrawOutline(x1, y1, x2, y2);
}

}  // namespace

RectangleResult RubberRectangle(EditView& view, uint8_t colour) {
    const int16_t startX = MouseState.snapX, startY = MouseState.snapY;
    ContinuationRule rule(startX, startY);
    const uint8_t savedMode = WriteMode;
    HidePointer();
    while (rule.Continues()) {
        MousePoll();
        if (!rule.Continues()) break;  // this poll ended the gesture: keep its position
        if ((KeyboardFlags() & host::ksLeftShift) != 0) {
            // The pointer is put where the rectangle stays a square.
            const int y = startY + MouseState.snapX - startX;
            // The horizontal travel keeps its sign: from (100, 50) to x = 130 gives y = 80.
            // MouseState is then set by hand so that this pass already draws the square.
            SetPointerPos(MouseState.snapX, y);
            MouseState.x = MouseState.snapX;
            MouseState.y = ClampToScreenRange(y);
            MouseState.snapY = SnapCoordinate(MouseState.y, SnapGrid.originY, SnapGrid.stepY);
        }
        SendCoordinatesUpdate(view);
        // Copied because the wait overwrites MouseState, and the second XOR must hit the same
        // pixels.
        const int16_t x = MouseState.snapX, y = MouseState.snapY;
        WriteMode = wmXor;
        XorOutline(startX, startY, x, y, colour);
        WaitSnappedChange();
        WriteMode = wmXor;
        XorOutline(startX, startY, x, y, colour);
    }
    ShowPointer();
    WriteMode = savedMode;

    int16_t endX = MouseState.snapX, endY = MouseState.snapY;
    RectangleResult r;
    r.moved = endX != startX || endY != startY;
    // A click at (40, 40) gives (40, 40)-(41, 41); moved is computed before this, so it still
    // reports false.
    if (endX == startX) endX = int16_t(startX + 1);
    if (endY == startY) endY = int16_t(startY + 1);
    r.x1 = std::min(startX, endX);
    r.x2 = std::max(startX, endX);
    r.y1 = std::min(startY, endY);
    r.y2 = std::max(startY, endY);
    return r;
}
