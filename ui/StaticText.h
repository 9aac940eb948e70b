// StaticText: a block of word-wrapped text drawn in the interface font, and the wrapping rule
// that message boxes use to size themselves.
#pragma once

#include <cstdint>

#include "ui/View.h"

// StaticText::flags.
inline constexpr uint8_t stCentreVertically = 0x01;    // centre the block vertically
inline constexpr uint8_t stCentreHorizontally = 0x02;  // centre each line horizontally

// The length of the next line of a zero-terminated text, advancing cursor past it. A line ends
// before the last space that fits; that space begins the next line. A line holds at most
// maxChars + 1 characters; a word longer than that is cut where the line is full.
int WrapLine(const char*& cursor, int maxChars);
// 16 x the number of lines text wraps into at width div 8 - 1 characters a line.
int WrappedHeight(int width, const char* text);

class StaticText : public View {
  public:
    // text: zero-terminated, owned by the caller, which keeps it alive and unchanged.
    StaticText(int x1, int y1, int x2, int y2, uint8_t flags, const char* text);
    void Draw() override;

    // Characters a line holds before wrapping: Width div 8 - 1 (layout at 8 pixels a character).
    int MaxChars() const;

    uint8_t flags;
    const char* text;
    uint8_t lineCount = 0;
};
