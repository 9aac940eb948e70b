// ScrollBar: a scroll track between two auto-repeating arrow buttons. The arrows step by 1, or
// by 10 while Shift is held; the keyboard jumps to the ends.
#pragma once

#include "ui/Button.h"
#include "ui/Group.h"
#include "ui/ScrollTrack.h"

extern const uint8_t kLeftArrowPicture[8];
extern const uint8_t kRightArrowPicture[8];
extern const uint8_t kUpArrowPicture[8];
extern const uint8_t kDownArrowPicture[8];

class ScrollBar : public Group {
  public:
    // Bounds (x, y, x + width, y + height); the arrows are square.
    ScrollBar(int x, int y, int width, int height, int min, int max, int value, bool horizontal);
    void HandleEvent(Event& event) override;

    ScrollTrack* track;  // the group's last child
    PictureButton* backArrow;
    PictureButton* forwardArrow;
};
