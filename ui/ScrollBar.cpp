/*
 * Builds a scroll bar from a track, which holds the value and its range, and an arrow button at
 * each end. Events pass through the children first; the bar then turns a step command, a set-value
 * command or a remaining key into a SetValue call on the track. The bar keeps no value of its own,
 * so owners read it from the track. Which keys count depends on the track's orientation.
 */
#include "ui/ScrollBar.h"

#include "ui/Input.h"

const uint8_t kLeftArrowPicture[8] = {0x08, 0x18, 0x38, 0x78, 0x78, 0x38, 0x18, 0x08};
const uint8_t kRightArrowPicture[8] = {0x10, 0x18, 0x1C, 0x1E, 0x1E, 0x1C, 0x18, 0x10};
const uint8_t kUpArrowPicture[8] = {0x00, 0x18, 0x3C, 0x7E, 0xFF, 0x00, 0x00, 0x00};
const uint8_t kDownArrowPicture[8] = {0x00, 0x00, 0x00, 0xFF, 0x7E, 0x3C, 0x18, 0x00};

ScrollBar::ScrollBar(int x, int y, int width, int height, int min, int max, int value, bool horizontal) {
    Assign(bounds, x, y, x + width, y + height);
    options |= ofTiled | ofAllKeys | ofFirstClick;
    const Rect& b = bounds;
    if (horizontal) {
        growMode = 0x2D;
        // The bar's height is also the side of the square arrows, with a pixel left free beside
        // each. A bar 200 wide and 15 high has its arrows at x1 and x1 + 185 and a track 168 wide
        // from x1 + 16.
        track = Insert(*this, std::make_unique<ScrollTrack>(b.x1 + height + 1, b.y1, width - 2 * height - 2,
                                                            height, min, max, value, true));
        track->growMode = 0x2D;
        backArrow = Insert(*this, std::make_unique<PictureButton>(b.x1, b.y1, height, height, 4, 0, bkRepeat,
                                                                  cmStepBack, scLeft, kLeftArrowPicture));
        backArrow->growMode = 0x1B;
        forwardArrow =
            Insert(*this, std::make_unique<PictureButton>(b.x2 - height, b.y1, height, height, 4, 0, bkRepeat,
                                                          cmStepForward, scRight, kRightArrowPicture));
        forwardArrow->growMode = 0x1E;
    } else {
        growMode = 0x1E;
        // The same layout turned upright, with the bar's width as the side of the arrows: 15 by
        // 200 gives a track 168 high from y1 + 16.
        track = Insert(*this, std::make_unique<ScrollTrack>(b.x1, b.y1 + width + 1, width,
                                                            height - 2 * width - 2, min, max, value, false));
        track->growMode = 0x1E;
        backArrow = Insert(*this, std::make_unique<PictureButton>(b.x1, b.y1, width, width, 4, 0, bkRepeat,
                                                                  cmStepBack, scUp, kUpArrowPicture));
        backArrow->growMode = 0x27;
        forwardArrow =
            Insert(*this, std::make_unique<PictureButton>(b.x1, b.y2 - width, width, width, 4, 0, bkRepeat,
                                                          cmStepForward, scDown, kDownArrowPicture));
        forwardArrow->growMode = 0x2D;
    }
}

void ScrollBar::HandleEvent(Event& event) {
    Group::HandleEvent(event);
    if (event.what == evCommand) {
        // Shift is read anew for each command, so it can be pressed or let go between steps: from
        // 20, a forward step asks for 30 with Shift and 21 without.
        const int step = (KeyboardFlags() & kfShift) != 0 ? 10 : 1;
        switch (event.command) {
            case cmStepForward:
                track->SetValue(track->value + step);
                event.what = 0;
                break;
            case cmStepBack:
                track->SetValue(track->value - step);
                event.what = 0;
                break;
            case cmSetValue:
                track->SetValue(static_cast<int16_t>(event.infoNumber));
                event.what = 0;
                break;
            default:
                break;
        }
        // A command not listed above leaves here with the event untouched, so the owner can still
        // act on it.
        return;
    }
    if ((event.what & evKeyDown) == 0 || KeyScan == 0) return;
    if (track->horizontal) {
        switch (KeyScan) {
            case scEnd:
            case scCtrlRight:
                track->SetValue(track->max);
                event.what = 0;
                break;
            case scCtrlLeft:
                track->SetValue(track->min);
                event.what = 0;
                break;
            // These are the scan codes given to the arrow buttons, whose commands do the stepping
            // above. One that is still a key at this point is only consumed: the value stays, and
            // the key goes no further.
            case scLeft:
            case scRight:
                event.what = 0;
                break;
            default:
                break;
        }
    } else {
        switch (KeyScan) {
            // On a vertical bar the page keys jump straight to the ends of the range, not by a
            // page.
            case scPageUp:
                track->SetValue(track->min);
                event.what = 0;
                break;
            case scPageDown:
                track->SetValue(track->max);
                event.what = 0;
                break;
            case scUp:
            case scDown:
                event.what = 0;
                break;
            default:
                break;
        }
    }
}
