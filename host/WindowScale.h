// The window backend's enlargement factor: the VORLIN_SCALE setting and what fits the desktop.
// Pure functions, so that they are tested without a display.
#pragma once

#include <string>

namespace host {

inline constexpr int kMaxWindowScale = 16;
// Room the desktop keeps around a window for its frame and title bar.
inline constexpr int kWindowFrameWidthPx = 16;
inline constexpr int kWindowFrameHeightPx = 64;

// Reads a VORLIN_SCALE value: an empty text gives 0 (the largest factor that fits); a whole
// number from 1 to 16 gives itself. Anything else is false with the message to show.
bool ParseScaleSetting(const std::string& text, int& scale, std::string& message);

// The factor for a screen of widthPx x heightPx on a desktop of usableW x usableH: the largest
// that fits when requested is 0, otherwise requested cut to that; never below 1.
int FittingScale(int requested, int widthPx, int heightPx, int usableW, int usableH);

}  // namespace host
