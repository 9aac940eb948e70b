// NumberField: the value of a spinner shown as a decimal number; it edits the caller's
// variable in place.
#pragma once

#include <cstdint>

#include "ui/ValueView.h"

class NumberField : public ValueView {
  public:
    // valuePtr: the caller's variable, which must outlive the field.
    NumberField(int x1, int y1, int x2, int y2, int min, int max, int16_t* valuePtr);
    void Draw() override;
    // Range and value; when the value changed, repaints and reports cmValueChanged.
    void SetParams(int min, int max, int value) override;
};
