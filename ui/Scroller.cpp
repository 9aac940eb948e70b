/*
 * Keeps a view's scroll position in step with up to two optional tracks. SetLimits turns the
 * contents' extent into track ranges and hands the tracks' values to ScrollTo, which stores the
 * position, writes it back to the tracks with notification muted, and repaints. Where a track is
 * missing, scrollX or scrollY stands in for its value. Clearing sfVisible around a group of
 * changes holds back the drawing in between.
 */
#include "ui/Scroller.h"

#include "ui/Input.h"

void SetTrackSilently(ScrollTrack& track, int min, int max, int value) {
    // The earlier bit is kept so that a track that was already silent stays silent afterwards.
    const uint8_t silent = track.state & sfSilent;
    track.state |= sfSilent;
    track.SetParams(min, max, value);
    track.state = static_cast<uint8_t>((track.state & ~sfSilent) | silent);
}

Scroller::Scroller(const Rect& limits) : limits(limits) {
    options = ofSelectable | ofFirstClick | ofAllKeys;
}

void Scroller::SetLimits(const Rect& rect) {
    limits = rect;
    if (hTrack != nullptr) {
        const int half = HalfWidth(bounds);
        if (limits.x1 == 0) {
            // An extent of 0 to 800 in a view 200 wide gives 0 to 600. Contents narrower than the
            // view give max < min, which SetParams turns into 0 to 0.
            SetTrackSilently(*hTrack, 0, limits.x2 - Width(bounds), hTrack->value);
        } else {
            // Here the value is the centre: -400 to 400 with half 100 gives -300 to 300.
            SetTrackSilently(*hTrack, limits.x1 + half, limits.x2 - half, hTrack->value);
        }
    }
    if (vTrack != nullptr) {
        const int half = HalfHeight(bounds);
        if (limits.y1 == 0) {
            SetTrackSilently(*vTrack, 0, limits.y2 - Height(bounds), vTrack->value);
        } else {
            SetTrackSilently(*vTrack, limits.y1 + half, limits.y2 - half, vTrack->value);
        }
    }
    // The tracks are read back because a new range may have changed their values.
    ScrollTo(hTrack != nullptr ? hTrack->value : scrollX, vTrack != nullptr ? vTrack->value : scrollY);
}

void Scroller::ScrollTo(int x, int y) {
    if (x == scrollX && y == scrollY) return;
    scrollX = static_cast<int16_t>(x);
    scrollY = static_cast<int16_t>(y);
    if (hTrack != nullptr) SetTrackSilently(*hTrack, hTrack->min, hTrack->max, x);
    if (vTrack != nullptr) SetTrackSilently(*vTrack, vTrack->min, vTrack->max, y);
    DrawView(this);
}

void Scroller::ChangeBounds(const Rect& rect) {
    View::ChangeBounds(rect);
    // With a track missing, the ranges stay as they were.
    if (hTrack == nullptr || vTrack == nullptr) return;
    hTrack->state &= static_cast<uint8_t>(~sfVisible);
    vTrack->state &= static_cast<uint8_t>(~sfVisible);
    state &= static_cast<uint8_t>(~sfVisible);
    SetLimits(limits);
    hTrack->state |= sfVisible;
    vTrack->state |= sfVisible;
    state |= sfVisible;
}

void Scroller::HandleEvent(Event& event) {
    View::HandleEvent(event);
    const bool home = (event.what == evCommand && event.command == cmScrollHome) ||
                      ((event.what & evKeyDown) != 0 && KeyChar == 0 && KeyScan == scHome);
    if (!home) return;
    event.what = 0;
    const int oldX = hTrack != nullptr ? hTrack->value : scrollX;
    const int oldY = vTrack != nullptr ? vTrack->value : scrollY;
    // Hidden while the tracks move one after the other, so the view is repainted once, at the
    // final position.
    state &= static_cast<uint8_t>(~sfVisible);
    if (hTrack != nullptr) hTrack->SetValue(0);
    if (vTrack != nullptr) vTrack->SetValue(0);
    state |= sfVisible;
    const int x = hTrack != nullptr ? hTrack->value : scrollX;
    const int y = vTrack != nullptr ? vTrack->value : scrollY;
    if (x == oldX && y == oldY) return;
    // The window follows the tracks' reports; a scroller outside one follows them here.
    if (x != scrollX || y != scrollY) {
        ScrollTo(x, y);
    } else {
        // ScrollTo would return early here, as the position already matches, and leave the old
        // picture standing.
        DrawView(this);
    }
}
