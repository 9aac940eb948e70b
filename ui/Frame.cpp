/*
 * Draws a border inwards from its bounds, outer bevel first.
 */
#include "ui/Frame.h"

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"

Frame::Frame(int x1, int y1, int x2, int y2, uint8_t thickness) : thickness(thickness) {
    Assign(bounds, x1, y1, x2, y2);
}

void Frame::Draw() {
    const Rect& b = bounds;
    const int t = thickness;
    DrawToggleBevel(b.x1, b.y1, b.x2, b.y2, false);
    DrawColour = 4;
    DrawNestedOutlines(b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1, t - 2);
    // With thickness 4, two outlines start 1 pixel in and this bevel lies 3 in.
    DrawToggleBevel(b.x1 + t - 1, b.y1 + t - 1, b.x2 - t + 1, b.y2 - t + 1, true);
}
