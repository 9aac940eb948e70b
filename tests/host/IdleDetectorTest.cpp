// When the window and browser backends let a polling program rest: only a program that polls
// fast, a while after the last input, is waiting for the user.
#include <gtest/gtest.h>

#include "host/IdleDetector.h"

namespace {

using host::IdleDetector;

struct IdleCase {
    const char* name;
    int longRestMilliseconds;
    uint64_t pollSpacingMicros;  // between two polls
    uint64_t quietMicros;        // since the last input, at the first poll
    int rest;                    // what the detector says after two full windows of polls
};

TEST(IdleDetector, RestsOnlyAProgramThatPollsFastLongAfterTheLastInput) {
    const IdleCase cases[] = {
        {"fast polls, quiet a while: the short rest", 250, 10, 30000, IdleDetector::kRestMilliseconds},
        {"fast polls, quiet for long: the long rest", 250, 10, 600000, 250},
        {"no long rest asked for: the short one", 0, 10, 600000, IdleDetector::kRestMilliseconds},
        {"input just now: no rest", 250, 10, 0, 0},
        {"polls a millisecond apart (a busy program): no rest", 250, 1000, 600000, 0},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.name);
        IdleDetector idle(c.longRestMilliseconds);
        const uint64_t start = 1000000;
        const uint64_t lastInput = start - c.quietMicros;
        uint64_t now = start;
        int rest = -1;
        // The first window only starts the count; the second is judged.
        for (int i = 0; i < 2 * IdleDetector::kRestPolls; ++i, now += c.pollSpacingMicros) {
            rest = idle.Poll(now, lastInput);
        }
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(IdleDetector, TheTimeAsleepDoesNotCountAsPolling) {
    IdleDetector idle(250);
    uint64_t now = 1000000;
    int rest = 0;
    for (int i = 0; i < 2 * IdleDetector::kRestPolls; ++i, now += 10) rest = idle.Poll(now, 0);
    ASSERT_GT(rest, 0);
    now += 250000;  // the rest
    idle.Rested(now);
    for (int i = 0; i < IdleDetector::kRestPolls; ++i, now += 10) rest = idle.Poll(now, 0);
    EXPECT_GT(rest, 0) << "fast polls after the rest are judged from its end";
}

}  // namespace
