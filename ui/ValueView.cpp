#include "ui/ValueView.h"

#include "ui/EventLoop.h"
#include "ui/Group.h"

void ValueView::SetRange(int min, int max, int value) {
    this->min = static_cast<int16_t>(min);
    this->max = static_cast<int16_t>(max);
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
