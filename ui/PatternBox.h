// PatternBox: a rectangle filled with an 8 x 8 two-colour pattern (the desktop background).
#pragma once

#include <cstdint>

#include "ui/View.h"

// The 50 % checkerboard of the application's background.
inline constexpr uint8_t kCheckerPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

class PatternBox : public View {
  public:
    // pattern: 8 rows, bit 7 leftmost; copied.
    PatternBox(int x1, int y1, int x2, int y2, uint8_t foreground, uint8_t background,
               const uint8_t pattern[8]);
    // Set bits in the foreground colour, clear bits in the background colour.
    void Draw() override;

    uint8_t foreground;
    uint8_t background;
    uint8_t pattern[8];
};
