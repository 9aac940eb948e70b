// The rubber-band rectangle of the edit views' gestures and the continuation rule that the
// rectangle, ring and move/resize gestures share.
//
// Every gesture polls the mouse itself, draws its rubber band by XOR with the pointer hidden and
// waits for the snapped position or the buttons to change before it removes the band again.
#pragma once

#include <cstdint>

class EditView;

// The gesture goes on while the left button alone is held. When, at some pass, no button is
// down and the snapped position is still the press position, and StickyMouse is on, it switches
// to sticky mode: it then goes on while no button is down and ends at the next press. Pressing
// the right button as well ends it at once (with both buttons down: a cancel).
class ContinuationRule {
  public:
    // The snapped press position.
    ContinuationRule(int16_t pressX, int16_t pressY) : pressX_(pressX), pressY_(pressY) {}
    // True while the gesture goes on, judged from the current MouseState.
    bool Continues();
    bool Sticky() const { return sticky_; }

  private:
    int16_t pressX_, pressY_;
    bool sticky_ = false;
};

// Polls until the snapped position or the buttons differ from their values at the call.
void WaitSnappedChange();

// Sends the coordinates update for view to the root view, drawing in WriteMode 0 meanwhile.
void SendCoordinatesUpdate(EditView& view);

struct RectangleResult {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 <= x2, y1 <= y2, never equal
    bool moved = false;                      // the gesture ended away from the press position
};

// The rectangle gesture from the snapped press position: an XOR outline in colour to the
// snapped pointer (a square while the left Shift key is held, the pointer being moved to keep
// it one) until the continuation rule ends it. Equal corners are forced apart by one pixel and
// the result is ordered.
RectangleResult RubberRectangle(EditView& view, uint8_t colour);
