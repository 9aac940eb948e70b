// ValueView: the base of the controls that hold a 16-bit value within a range (the scroll track
// of a scroll bar, the number field of a spinner). The value lives where valuePtr points.
#pragma once

#include <cstdint>

#include "ui/View.h"

class ValueView : public View {
  public:
    using View::View;

    // Stores the range and writes value, clamped into it, through valuePtr.
    void SetRange(int min, int max, int value);
    // SetParams(min, max, value).
    void SetValue(int value) { SetParams(min, max, value); }
    // Sets range and value; the controls add their redrawing and notification.
    virtual void SetParams(int min, int max, int value);

    int Value() const { return valuePtr != nullptr ? *valuePtr : 0; }
    // Sends cmValueChanged with this control as info to the owner of the control's group
    // (muted by sfSilent on the control).
    void NotifyValueChanged();

    int16_t min = 0;
    int16_t max = 0;
    int16_t* valuePtr = nullptr;
};
