/*
 * Fills a rectangle with its own copy of a two-colour 8 x 8 pattern, by way of drawing settings
 * shared with other views.
 */
#include "ui/PatternBox.h"

#include "gfx/DriverTable.h"

PatternBox::PatternBox(int x1, int y1, int x2, int y2, uint8_t foreground, uint8_t background,
                       const uint8_t pattern[8])
    : foreground(foreground), background(background) {
    Assign(bounds, x1, y1, x2, y2);
    for (int i = 0; i < 8; ++i) this->pattern[i] = pattern[i];
}

void PatternBox::Draw() {
    DrawColour = foreground;
    SetFillPattern(pattern, true);
    FillColour = background;
    Driver.FillRect(bounds.x1, bounds.y1, bounds.x2, bounds.y2);
    // Without this the pattern would still be set when the next view fills something.
    ResetStyles();
}
