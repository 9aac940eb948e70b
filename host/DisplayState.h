// Host-internal views of the display adapter's state for the backends and the headless tests.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// A 6-bit DAC component as 8 bits: (v << 2) | (v >> 4), so 0 stays 0 and 63 becomes 255.
uint8_t Scale6To8(uint8_t value);

// The picture as colour indices (masked to 4 bits in the 16-colour modes), with the mouse
// pointer drawn over it when asked and shown. Empty in text mode.
void ComposeIndices(std::vector<uint8_t>& out, bool withPointer);

// The same picture as RGB triples through the DAC.
void ComposeRgb(std::vector<uint8_t>& rgb, bool withPointer);

// Text mode, cleared DAC, VESA present.
void ResetDisplay();

}  // namespace host
