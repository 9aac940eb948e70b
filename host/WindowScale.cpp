/*
 * Turns the scale setting's text into a number, then limits that number to what the desktop can
 * hold.
 */
#include "host/WindowScale.h"

#include <algorithm>

namespace host {

bool ParseScaleSetting(const std::string& text, int& scale, std::string& message) {
    scale = 0;
    if (text.empty()) return true;
    int value = 0;
    // Longer texts fail before any digit is added, so value cannot overflow; "07" gives 7, "007"
    // is refused.
    bool digits = text.size() <= 2;
    for (char c : text) {
        if (c < '0' || c > '9') digits = false;
        if (digits) value = value * 10 + (c - '0');
    }
    if (!digits || value < 1 || value > kMaxWindowScale) {
        message = "host: VORLIN_SCALE must be a whole number from 1 to " + std::to_string(kMaxWindowScale) +
                  ", not \"" + text + "\"";
        return false;
    }
    scale = value;
    return true;
}

int FittingScale(int requested, int widthPx, int heightPx, int usableW, int usableH) {
    if (widthPx <= 0 || heightPx <= 0) return std::max(requested, 1);
    // 640 x 400 on 1920 x 1080 gives min(2, 2) = 2; a desktop too small gives 0 or less, raised to
    // 1.
    const int fits = std::clamp(
        std::min((usableW - kWindowFrameWidthPx) / widthPx, (usableH - kWindowFrameHeightPx) / heightPx), 1,
        kMaxWindowScale);
    return requested <= 0 ? fits : std::min(requested, fits);
}

}  // namespace host
