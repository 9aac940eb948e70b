// ScrollTrack: the groove and thumb of a scroll bar, holding its own value. A small range moves
// the thumb one pixel per unit; a large one uses a 15-pixel thumb.
#pragma once

#include <cstdint>

#include "ui/ValueView.h"

inline constexpr int kMinThumb = 15;

// Thumb offsets from the track's start edge for a track of length L = x2 - x1 (or y2 - y1).
struct ThumbGeometry {
    int16_t thumbPos;
    int16_t thumbEnd;
};
ThumbGeometry ComputeThumb(int length, int min, int max, int value);

class ScrollTrack : public ValueView {
  public:
    // Bounds (x, y, x + width, y + height).
    ScrollTrack(int x, int y, int width, int height, int min, int max, int value, bool horizontal);

    // Bounds := rect and the thumb recomputed for the new length.
    void ChangeBounds(const Rect& rect) override;
    void Draw() override;
    // Dragging the thumb; a click on the groove does nothing.
    void HandleEvent(Event& event) override;
    // Range and value; when either changed, repaints only the old and new thumb area and
    // reports cmValueChanged.
    void SetParams(int min, int max, int value) override;

    // The track's length along its direction.
    int Length() const { return horizontal ? Width(bounds) : Height(bounds); }
    Rect ThumbRect() const;

    int16_t thumbPos = 0;
    int16_t thumbEnd = 0;
    int16_t value = 0;
    bool horizontal;

  private:
    void UpdateThumb();
};
