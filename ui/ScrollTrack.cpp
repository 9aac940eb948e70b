// ScrollTrack: thumb geometry, drawing with partial repaints, and dragging the thumb.
#include "ui/ScrollTrack.h"

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "ui/Input.h"

namespace {

constexpr uint8_t kGrip[4] = {0x30, 0x78, 0x78, 0x30};

// Narrows without clamping, so a coordinate beyond 16 bits wraps round: 70000 becomes 4464.
int16_t I16(int v) {
    return static_cast<int16_t>(v);
}

}  // namespace

// Callers must rule out max < min beforehand; an empty range gives a thumb as long as the track.
ThumbGeometry ComputeThumb(int length, int min, int max, int value) {
    const int range = max - min;
    if (range == 0) return {0, I16(length)};
    // At length 100, a range of 20 gives a thumb of 80, and a value 5 above min puts it at 5 to
    // 85. A range of 200 gives the 15-pixel thumb, and 100 above min lands at 100 * 85 / 200 = 42,
    // so 42 to 57.
    const int thumb = range < length - kMinThumb ? length - range : kMinThumb;
    // 64-bit: a full 16-bit range times a full 16-bit length does not fit in an int.
    const int pos = static_cast<int>(int64_t{value - min} * (length - thumb) / range);
    return {I16(pos), I16(pos + thumb)};
}

ScrollTrack::ScrollTrack(int x, int y, int width, int height, int min, int max, int value, bool horizontal)
    : horizontal(horizontal) {
    Assign(bounds, x, y, x + width, y + height);
    // The parameter hides the member of the same name; without this-> the pointer would dangle
    // once the constructor returns.
    valuePtr = &this->value;
    if (max < min) min = max = 0;
    SetRange(min, max, value);
    UpdateThumb();
}

// The offsets are cached, so this must follow a change of bounds, range or value; drawing and hit
// tests would otherwise use the old place.
void ScrollTrack::UpdateThumb() {
    const ThumbGeometry g = ComputeThumb(Length(), min, max, value);
    thumbPos = g.thumbPos;
    thumbEnd = g.thumbEnd;
}

Rect ScrollTrack::ThumbRect() const {
    Rect r;
    if (horizontal) {
        Assign(r, bounds.x1 + thumbPos, bounds.y1 + 2, bounds.x1 + thumbEnd, bounds.y2 - 2);
    } else {
        Assign(r, bounds.x1 + 2, bounds.y1 + thumbPos, bounds.x2 - 2, bounds.y1 + thumbEnd);
    }
    return r;
}

void ScrollTrack::ChangeBounds(const Rect& rect) {
    View::ChangeBounds(rect);
    UpdateThumb();
}

void ScrollTrack::SetParams(int newMin, int newMax, int newValue) {
    if (newMax < newMin) newMin = newMax = 0;
    const int oldMin = min, oldMax = max, oldValue = value;
    SetRange(newMin, newMax, newValue);
    // Compares what SetRange stored, not the arguments.
    if (min == oldMin && max == oldMax && value == oldValue) return;
    if ((state & sfVisible) != 0) {
        // The old thumb rectangle has to be taken before UpdateThumb moves the offsets. A move
        // from 5-85 to 8-88 then repaints 5-88, cut to the clip that was in force before.
        const ClipScope clipScope(ThumbRect());
        UpdateThumb();
        UnionInto(ThumbRect(), ClipRect);
        if (IntersectInto(clipScope.saved(), ClipRect)) DrawView(this);
    } else {
        UpdateThumb();
    }
    NotifyValueChanged();
}

void ScrollTrack::Draw() {
    const Rect& b = bounds;
    const Rect t = ThumbRect();
    FillColour = 2;
    if (horizontal) {
        const int half = HalfHeight(b);
        Driver.FillRect(b.x1, I16(b.y1 + 1), b.x2, I16(b.y2 - 1));
        DrawColour = 5;
        Driver.DrawHLine(b.x1, b.x2, b.y1);
        DrawColour = 3;
        Driver.DrawHLine(I16(b.x1 + 1), I16(b.x2 - 1), I16(b.y1 + 1 + half));
        DrawColour = 2;
        Driver.DrawHLine(b.x1, b.x2, I16(b.y2 - 1));
        DrawColour = 1;
        Driver.DrawHLine(b.x1, b.x2, I16(b.y1 + half));
        Driver.DrawHLine(b.x1, b.x2, b.y2);
        // Drawn after the groove lines, which run the full length and would otherwise cross the
        // thumb.
        DrawRaisedBox(t.x1, t.y1, t.x2, t.y2);
        const int gx = b.x1 + thumbPos + (thumbEnd - thumbPos) / 2 - 2;
        const int gy = b.y1 + half - 1;
        DrawColour = 5;
        // The second copy, one pixel up and to the left, leaves this one showing as an edge at the
        // lower right.
        Driver.DrawGlyph(I16(gx), I16(gy), kGrip, 4);
        DrawColour = 2;
        Driver.DrawGlyph(I16(gx - 1), I16(gy - 1), kGrip, 4);
    } else {
        const int half = HalfWidth(b);
        Driver.FillRect(I16(b.x1 + 1), b.y1, I16(b.x2 - 1), b.y2);
        DrawColour = 5;
        Driver.DrawVLine(b.x1, b.y1, b.y2);
        DrawColour = 3;
        Driver.DrawVLine(I16(b.x1 + 1 + half), I16(b.y1 + 1), I16(b.y2 - 1));
        DrawColour = 2;
        Driver.DrawVLine(I16(b.x2 - 1), b.y1, b.y2);
        DrawColour = 1;
        Driver.DrawVLine(I16(b.x1 + half), b.y1, b.y2);
        Driver.DrawVLine(b.x2, b.y1, b.y2);
        DrawRaisedBox(t.x1, t.y1, t.x2, t.y2);
        const int gx = b.x1 + half - 1;
        const int gy = b.y1 + thumbPos + (thumbEnd - thumbPos) / 2 - 1;
        DrawColour = 5;
        Driver.DrawGlyph(I16(gx), I16(gy), kGrip, 4);
        DrawColour = 2;
        Driver.DrawGlyph(I16(gx - 1), I16(gy - 1), kGrip, 4);
    }
}

void ScrollTrack::HandleEvent(Event& event) {
    View::HandleEvent(event);
    if (MouseState.buttons == 0 || (event.what & evMouse) == 0 ||
        !Contains(ThumbRect(), MouseState.x, MouseState.y)) {
        return;
    }
    const int start = horizontal ? bounds.x1 : bounds.y1;
    const int pointer = horizontal ? MouseState.x : MouseState.y;
    // Where the thumb was caught, kept so that it does not jump under the pointer: start 50,
    // thumbPos 42 and pointer 97 give 5. With a span of 85 the pointer may then move from 55 to
    // 140.
    const int grab = pointer - (start + thumbPos);
    // The pointer stays on its row (or column), over the span that keeps the thumb inside.
    const int span = Length() - (thumbEnd - thumbPos);
    if (horizontal) {
        SetPointerRange(start + grab, MouseState.y, start + grab + span, MouseState.y);
    } else {
        SetPointerRange(MouseState.x, start + grab, MouseState.x, start + grab + span);
    }
    const int length = Length();
    // At least 1, since it divides below and a track of 15 pixels or less leaves no travel.
    const int travel = length - kMinThumb > 0 ? length - kMinThumb : 1;
    // Control stays in this loop until the buttons are released.
    while (MouseState.buttons != 0) {
        MousePoll();
        if (!MouseState.moved) continue;
        int pos = (horizontal ? MouseState.x : MouseState.y) - start - grab;
        const int range = max - min;
        // Reverses ComputeThumb with the same threshold: for range 200 and travel 85, offset 85
        // gives 200. Below the threshold a pixel is already a unit.
        if (range >= travel) pos = static_cast<int>(int64_t{range} * pos / travel);
        SetValue(min + pos);
    }
    // Undoes the confinement set before the loop.
    SetPointerRange(ScreenRect);
    event.what = 0;
}
