// The polyline gesture of the Line tool: up to 30 points placed by dragging the first segment or
// by clicks, each segment drawn for good in colour 10 as it is placed and the next one as an XOR
// rubber band. A click near the first point closes the line; a double click or a key ends it
// open (the key stays waiting for the event loop).
#pragma once

#include <cstdint>

class EditView;

inline constexpr int kMaxLinePoints = 30;
// Half the side of the box around the first point in which a click closes the line.
inline constexpr int kLineClosingSlack = 3;
inline constexpr uint8_t kLineSegmentColour = 10;

struct LineResult {
    int count = 0;
    int16_t x[kMaxLinePoints] = {};
    int16_t y[kMaxLinePoints] = {};
    bool closed = false;
};

LineResult RubberLine(EditView& view, uint8_t colour);
