// Internal to the 2D primitives: coordinates are worked out in int and handed to the slots as
// 16-bit pixels.
#pragma once

#include <cstdint>

#include "gfx/DriverTable.h"

namespace primitives {

inline int16_t C(int v) {
    return static_cast<int16_t>(v);
}

inline void HLine(int x1, int x2, int y) {
    Driver.DrawHLine(C(x1), C(x2), C(y));
}
inline void VLine(int x, int y1, int y2) {
    Driver.DrawVLine(C(x), C(y1), C(y2));
}

}  // namespace primitives
