#include "host/Timer.h"

#include "host/HostBackend.h"

namespace host {

uint64_t TicksAtMicroseconds(uint64_t microseconds) {
    // 128-bit product: microseconds times the input clock overflows 64 bits after some months.
    unsigned __int128 product = static_cast<unsigned __int128>(microseconds) * kTimerInputHz;
    return static_cast<uint64_t>(product / (static_cast<unsigned __int128>(kTimerDivisor) * 1000000u));
}

uint64_t HostMicroseconds() {
    return ActiveBackend().NowMicroseconds();
}

uint16_t TickCount() {
    return static_cast<uint16_t>((TicksAtMicroseconds(HostMicroseconds()) + kTickOrigin) & 0xFFFF);
}

}  // namespace host
