// The BIOS timer: the tick count of the BIOS data area (0040:006C), which the timer chip advances
// 1193182 / 65536 (about 18.2) times per second. Time is real in the window backend and virtual
// in the headless one (see docs/headless.md).
#pragma once

#include <cstdint>

namespace host {

inline constexpr uint64_t kTimerInputHz = 1193182;  // the timer chip's input clock
inline constexpr uint64_t kTimerDivisor = 65536;    // one tick per full count of channel 0

// The tick count at host start; it keeps the click deadlines that the toolkit sets at start-up
// (ticks 3 and 6) in the past.
inline constexpr uint16_t kTickOrigin = 256;

// The low 16 bits of the tick count; wraps from 65535 to 0. Reading it does not advance time.
uint16_t TickCount();

// Microseconds since the host started (virtual time in the headless backend).
uint64_t HostMicroseconds();

// The number of whole ticks in a span of microseconds from host start.
uint64_t TicksAtMicroseconds(uint64_t microseconds);

}  // namespace host
