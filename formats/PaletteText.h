// Palette colours as the exporters write them: each 0..63 component divided by 64.
#pragma once

#include <cstdint>
#include <string>

#include "formats/TextOutput.h"
#include "numbers/Real.h"

inline std::string ColourComponent(uint8_t component, int width, int decimals) {
    return Fixed(Real48(Real(int32_t{component}) / 64), width, decimals);
}
