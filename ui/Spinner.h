// Spinner: a number field between a left and a right arrow button; the arrows always step by 1.
#pragma once

#include "ui/Button.h"
#include "ui/Group.h"
#include "ui/NumberField.h"

extern const uint8_t kLeftTrianglePicture[8];
extern const uint8_t kRightTrianglePicture[8];

class Spinner : public Group {
  public:
    // Bounds (x, y, x + width, y + height); valuePtr: the caller's variable.
    Spinner(int x, int y, int width, int height, int arrowWidth, int min, int max, int16_t* valuePtr);
    void HandleEvent(Event& event) override;

    NumberField* field;  // the group's last child
    PictureButton* leftArrow;
    PictureButton* rightArrow;
};
