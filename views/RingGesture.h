// The ring gesture of the Cone, Circle, Cylinder, Sphere and Rotate tools: an XOR ellipse of n
// segments around the snapped press position whose radii follow the mouse (kept equal while the
// left Shift key is held) and whose start angle turns while Ctrl is held.
#pragma once

#include <cstdint>

class EditView;

struct RingResult {
    int16_t centreX = 0, centreY = 0;  // the snapped press position
    int32_t rx = 0, ry = 0;            // radii in pixels, never negative
    double startAngle = 0;             // radians, from +y towards +x
    bool moved = false;                // the gesture ended away from the press position
};

// Runs the gesture under the continuation rule. A radius whose final snapped coordinate equals
// the centre's grows by 2, so a click gives radii of 3 pixels.
RingResult RubberRing(EditView& view, uint16_t segments, uint8_t colour);

// The closed outline of the preview: n + 1 points (cx + round(rx sin t), cy + round(ry cos t))
// for t = a0, a0 + 2 pi / n, ..., a0 + 2 pi, drawn as n lines in DrawColour.
void DrawRingOutline(int cx, int cy, int32_t rx, int32_t ry, double startAngle, uint16_t segments);
