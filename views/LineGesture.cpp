#include "views/LineGesture.h"

#include <cstdlib>

#include "gfx/DriverTable.h"
#include "host/Keyboard.h"
#include "ui/Input.h"
#include "views/EditView.h"
#include "views/RectangleGesture.h"

namespace {

// The polls of one gesture, remembering whether any of them completed a double click.
struct LinePolls {
    bool doubleClickSeen = false;
    void Poll() {
        MousePoll();
        doubleClickSeen = doubleClickSeen || MouseState.doubleClick;
    }
    // Polls until the snapped position or the buttons change, or a key is waiting (which ends
    // the line where the pointer is).
    void WaitChange() {
        const int16_t x = MouseState.snapX, y = MouseState.snapY;
        const uint16_t buttons = MouseState.buttons;
        do {
            Poll();
        } while (MouseState.snapX == x && MouseState.snapY == y && MouseState.buttons == buttons &&
                 !KeyPressed());
    }
};

void XorSegment(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    WriteMode = wmXor;
    DrawColour = colour;
    Driver.DrawLine(x1, y1, x2, y2);
}

}  // namespace

LineResult RubberLine(EditView& view, uint8_t colour) {
    LineResult r;
    LinePolls polls;
    const int16_t firstX = MouseState.snapX, firstY = MouseState.snapY;
    r.x[0] = firstX;
    r.y[0] = firstY;
    r.count = 1;
    int16_t lastX = firstX, lastY = firstY;
    bool firstPhase = true, clickMode = false;
    const uint8_t savedMode = WriteMode;
    HidePointer();
    while (!polls.doubleClickSeen && r.count < kMaxLinePoints && !r.closed && !KeyPressed()) {
        // The rubber band: the first segment may be dragged; every later one is placed by a click.
        auto goOn = [&] {
            if (MouseState.buttons == 0 && MouseState.snapX == lastX && MouseState.snapY == lastY)
                clickMode = true;
            return firstPhase && !clickMode ? MouseState.buttons == mbLeft
                                            : MouseState.buttons == 0 && !KeyPressed();
        };
        while (goOn()) {
            polls.Poll();
            if (!goOn()) break;  // this poll ended the phase: keep its position
            if ((KeyboardFlags() & host::ksLeftShift) != 0) {
                // The pointer is put where the new segment runs at 45 degrees.
                const int y = lastY + MouseState.snapX - lastX;
                SetPointerPos(MouseState.x, y);
                MouseState.y = ClampToScreenRange(y);
                MouseState.snapY = SnapCoordinate(MouseState.y, SnapGrid.originY, SnapGrid.stepY);
            }
            SendCoordinatesUpdate(view);
            const int16_t x = MouseState.snapX, y = MouseState.snapY;
            XorSegment(lastX, lastY, x, y, colour);
            polls.WaitChange();
            XorSegment(lastX, lastY, x, y, colour);
        }
        const int16_t x = MouseState.snapX, y = MouseState.snapY;
        if (std::abs(x - firstX) <= kLineClosingSlack && std::abs(y - firstY) <= kLineClosingSlack) {
            r.closed = true;
            break;
        }
        r.x[r.count] = x;
        r.y[r.count] = y;
        ++r.count;
        if (!MouseState.doubleClick && !KeyPressed()) {
            WriteMode = wmReplace;
            DrawColour = kLineSegmentColour;
            Driver.DrawLine(lastX, lastY, x, y);
            lastX = x;
            lastY = y;
        }
        while (MouseState.buttons != 0) polls.Poll();
        firstPhase = false;
        clickMode = true;
    }
    ShowPointer();
    WriteMode = savedMode;
    return r;
}
