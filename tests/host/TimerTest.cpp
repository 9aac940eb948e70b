/*
 * Checks the virtual clock and the tick count derived from it. Ticks are computed from the total
 * of elapsed microseconds, so the tests move the clock by hand to just before and just after a
 * tick boundary. Each test resets the host first, because the clock is shared.
 */
#include <gtest/gtest.h>

#include "host/Headless.h"
#include "host/Keyboard.h"
#include "host/Timer.h"

namespace {

TEST(Timer, TicksAdvanceAtEighteenPointTwoHertz) {
    host::headless::ResetHost();
    EXPECT_EQ(host::TickCount(), host::kTickOrigin);
    // One tick is 65536 / 1193182 s = 54925.4 us.
    host::headless::AdvanceClock(54925);
    EXPECT_EQ(host::TickCount(), host::kTickOrigin);
    // 54925 us is still short of 54925.4, so the tick falls at 54926.
    host::headless::AdvanceClock(1);
    EXPECT_EQ(host::TickCount(), host::kTickOrigin + 1);
    host::headless::ResetHost();
    host::headless::AdvanceClockMs(10000);
    EXPECT_EQ(host::TickCount(), host::kTickOrigin + 182);  // 182.06 ticks in ten seconds
}

TEST(Timer, TickCountKeepsItsLow16BitsAndWraps) {
    host::headless::ResetHost();
    // 65536 - 256 ticks bring the count to 0: 65280 ticks = 3585.6 s.
    uint64_t ticks = 65536 - host::kTickOrigin;
    // Adding 1193181 before the division rounds up, giving the first whole microsecond at which
    // the count is reached; one less still reads 65535.
    uint64_t micros = (ticks * 65536 * 1000000 + 1193181) / 1193182;
    host::headless::AdvanceClock(micros - 1);
    EXPECT_EQ(host::TickCount(), 65535);
    host::headless::AdvanceClock(1);
    EXPECT_EQ(host::TickCount(), 0);
    // Ten days later the arithmetic still holds.
    host::headless::AdvanceClock(uint64_t{10} * 24 * 3600 * 1000000);
    uint64_t total = host::headless::ClockMicroseconds();
    EXPECT_EQ(host::TickCount(), (host::TicksAtMicroseconds(total) + host::kTickOrigin) & 0xFFFF);
    // This result exceeds 65535: TicksAtMicroseconds is not cut to 16 bits as TickCount is.
    EXPECT_EQ(host::TicksAtMicroseconds(uint64_t{3600} * 1000000), 65543u);  // 18.2065 Hz * 3600
}

TEST(Timer, ReadingTheTicksDoesNotAdvanceTimeButPollsDo) {
    host::headless::ResetHost();
    for (int i = 0; i < 1000; ++i) host::TickCount();
    EXPECT_EQ(host::headless::ClockMicroseconds(), 0u);
    for (int i = 0; i < 1000; ++i) host::KeyWaiting();
    EXPECT_EQ(host::headless::ClockMicroseconds(), 1000 * host::headless::kPollMicroseconds);
    EXPECT_EQ(host::HostMicroseconds(), host::headless::ClockMicroseconds());
}

}  // namespace
