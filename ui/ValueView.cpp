#include "ui/ValueView.h"

#include <algorithm>

#include "ui/EventLoop.h"
#include "ui/Group.h"

namespace {
int16_t Clamp16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}
}  // namespace

void ValueView::SetRange(int min, int max, int value) {
    // Ranges computed from contents far off the 16-bit scale are held at its ends.
    this->min = Clamp16(min);
    this->max = Clamp16(max);
    if (value > this->max) value = this->max;
    if (value < this->min) value = this->min;
    if (valuePtr != nullptr) *valuePtr = static_cast<int16_t>(value);
}

void ValueView::SetParams(int min, int max, int value) {
    SetRange(min, max, value);
}

void ValueView::NotifyValueChanged() {
    Group* group = Owner();
    SendCommand(cmValueChanged, group != nullptr ? group->Owner() : nullptr, this, this);
}
