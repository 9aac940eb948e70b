/*
 * Displays one byte, read through a pointer or from a function, as a line of text in a bevelled
 * box. Idle fetches the byte and compares it with the copy in shown; Draw prints that copy, so a
 * repaint for other reasons does not fetch a new value.
 */
#include "ui/ValueWatch.h"

#include <cstdio>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "ui/EventLoop.h"
#include "ui/Group.h"

ValueWatch::ValueWatch(const Rect& bounds, const uint8_t* watched) : View(bounds), watched(watched) {}

ValueWatch::ValueWatch(const Rect& bounds, uint8_t (*source)()) : View(bounds), source(source) {}

uint8_t ValueWatch::Value() const {
    // The function wins over the pointer; with neither, the value is 0.
    if (source != nullptr) return source();
    return watched != nullptr ? *watched : 0;
}

void ValueWatch::Draw() {
    const Rect& b = bounds;
    DrawToggleBevel(b.x1, b.y1, b.x2, b.y2, false);
    DrawToggleBevel(b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1, true);
    FillColour = 4;
    Driver.FillRect(static_cast<int16_t>(b.x1 + 2), static_cast<int16_t>(b.y1 + 2),
                    static_cast<int16_t>(b.x2 - 2), static_cast<int16_t>(b.y2 - 2));
    char text[32];
    // A byte of 65 prints as 65.000.
    std::snprintf(text, sizeof text, "val1  :%3.3f", static_cast<double>(shown));
    DrawColour = 1;
    Driver.DrawText(static_cast<int16_t>(b.x1 + 4), static_cast<int16_t>(b.y1 + 4), text);
}

void ValueWatch::HandleEvent(Event& event) {
    View::HandleEvent(event);
    if ((event.what & evMouseDown) != 0 && Owner() != nullptr) {
        DragView(this, dmMove, Owner()->bounds, 0, 0, 1000, 1000);
        event.what = 0;
    }
}

void ValueWatch::Idle() {
    const uint8_t value = Value();
    if (value == shown) return;
    // Stored before DrawView, because Draw prints shown.
    shown = value;
    DrawView(this);
}
