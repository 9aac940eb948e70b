// Idle detection of the backends that show a window or a page: a program that polls many times
// within a few milliseconds, a while after the last input, is waiting for the user, and the
// backend lets it rest in the host's event wait (the window) or in the browser (the page).
#pragma once

#include <cstdint>

namespace host {

class IdleDetector {
  public:
    static constexpr int kRestPolls = 50;
    static constexpr uint64_t kRestWindowMicros = 10000;
    static constexpr uint64_t kQuietMicros = 20000;
    static constexpr int kRestMilliseconds = 8;
    static constexpr uint64_t kLongQuietMicros = 500000;

    // longRestMilliseconds: the rest once nothing has come for kLongQuietMicros; 0 keeps the
    // short rest however long the quiet lasts.
    explicit IdleDetector(int longRestMilliseconds = 0) : longRestMilliseconds_(longRestMilliseconds) {}

    // Counts one poll; the milliseconds to rest now, or 0 to go on. After a rest the caller says
    // when it ended (Rested), so that the time asleep does not count as polling.
    int Poll(uint64_t nowMicros, uint64_t lastInputMicros);
    void Rested(uint64_t nowMicros) { windowStart_ = nowMicros; }

  private:
    int longRestMilliseconds_;
    int polls_ = 0;
    uint64_t windowStart_ = 0;
};

}  // namespace host
