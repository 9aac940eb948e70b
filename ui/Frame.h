// Frame: a bevelled border of a given thickness (the edge of every window).
#pragma once

#include <cstdint>

#include "ui/View.h"

class Frame : public View {
  public:
    Frame(int x1, int y1, int x2, int y2, uint8_t thickness);
    // A raised outer bevel, thickness - 2 outlines in the panel colour, a sunken inner bevel.
    void Draw() override;

    uint8_t thickness;
};
