/*
 * Judges a program idle from how quickly its polls come and how long input has been quiet.
 */
#include "host/IdleDetector.h"

namespace host {

int IdleDetector::Poll(uint64_t nowMicros, uint64_t lastInputMicros) {
    if (++polls_ < kRestPolls) return 0;
    polls_ = 0;
    const bool waiting =
        nowMicros - windowStart_ < kRestWindowMicros && nowMicros - lastInputMicros >= kQuietMicros;
    // Restarted at every decision, so each batch of polls is timed alone.
    windowStart_ = nowMicros;
    if (!waiting) return 0;
    const bool longQuiet = longRestMilliseconds_ > 0 && nowMicros - lastInputMicros >= kLongQuietMicros;
    return longQuiet ? longRestMilliseconds_ : kRestMilliseconds;
}

}  // namespace host
