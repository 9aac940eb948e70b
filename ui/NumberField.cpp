/*
 * Shows the number in the caller's variable as centred decimal text, and repaints and reports a
 * change of range or value only if the number itself changed.
 */
#include "ui/NumberField.h"

#include <string>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "records/UiFont.h"

NumberField::NumberField(int x1, int y1, int x2, int y2, int min, int max, int16_t* valuePtr) {
    Assign(bounds, x1, y1, x2, y2);
    this->min = static_cast<int16_t>(min);
    this->max = static_cast<int16_t>(max);
    this->valuePtr = valuePtr;
}

void NumberField::SetParams(int newMin, int newMax, int newValue) {
    const int before = Value();
    SetRange(newMin, newMax, newValue);
    // The stored value is compared, not newValue, because SetRange decides what is stored; a new
    // range that leaves the value alone is silent.
    if (Value() == before) return;
    DrawView(this);
    NotifyValueChanged();
}

void NumberField::Draw() {
    const Rect& b = bounds;
    DrawFilledFrame(b.x1, b.y1, b.x2, b.y2);
    const std::string text = std::to_string(Value());
    DrawColour = 1;
    Driver.DrawText(static_cast<int16_t>(b.x1 + HalfWidth(b) - TextWidth(text) / 2),
                    static_cast<int16_t>(b.y1 + HalfHeight(b) - 6), text);
}
