// Scroller: the base of views whose contents are larger than the view (the edit views, the text
// viewer). Two scroll tracks, attached by the window that holds the scroller, move it.
#pragma once

#include <cstdint>

#include "ui/ScrollTrack.h"
#include "ui/View.h"

class Scroller : public View {
  public:
    // limits: the extent of the contents in content coordinates. The window sets the bounds.
    explicit Scroller(const Rect& limits);

    // Bounds := rect; with both tracks attached the ranges are re-clamped for the new size
    // without drawing.
    void ChangeBounds(const Rect& rect) override;
    // cmScrollHome or the Home key: both tracks to their minimum, repainting when that moved.
    void HandleEvent(Event& event) override;
    // Sets the contents' extent and the tracks' ranges: from 0 with the scroll position at the
    // left (top) edge when the limits start at 0, else around the centre of the view.
    virtual void SetLimits(const Rect& rect);
    // Moves the contents to (x, y), sets the tracks silently and repaints.
    virtual void ScrollTo(int x, int y);

    ScrollTrack* hTrack = nullptr;
    ScrollTrack* vTrack = nullptr;
    int16_t scrollX = 0;
    int16_t scrollY = 0;
    Rect limits;
};

// Sets a track's parameters with its notification muted.
void SetTrackSilently(ScrollTrack& track, int min, int max, int value);
