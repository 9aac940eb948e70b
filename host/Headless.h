// In-process control of the headless backend for tests: a known starting state, input fed
// directly or through script lines, the virtual clock, and the picture as the program drew it.
//
// Every call here selects the headless backend for the rest of the process (the window backend
// is never used by tests).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/Keyboard.h"

namespace host::headless {

// The host as at program start with the headless backend: text mode, DAC and framebuffer
// cleared, VESA present, virtual clock 0 (tick count kTickOrigin), key buffer empty, shift state
// 0, mouse driver not reset, no script.
void ResetHost();

// Direct input (takes effect at once, without a poll).
void MoveMouse(int x, int y);
void SetButtons(uint16_t buttons);           // mb bits
bool FeedKey(BiosKey key);                   // false when the BIOS buffer was full
bool FeedKeyName(std::string_view keyName);  // ParseKeyName; pushes the key only (no modifiers)
void SetShift(uint8_t state);                // ks bits

// The virtual clock: advancing it does not apply script lines.
void AdvanceClock(uint64_t microseconds);
void AdvanceClockMs(uint64_t milliseconds);
uint64_t ClockMicroseconds();

// Every poll (mouse read, key check, key wait, retrace wait) advances the clock by this much.
inline constexpr uint64_t kPollMicroseconds = 1000;

// Script lines for the program under test. LoadScript replaces any script; false with a
// message naming the line for a bad script (nothing is loaded then). The lines are consumed as
// the program polls. In-process, an exhausted script does not end the process.
bool LoadScript(std::string_view text, std::string& error);
bool ScriptFinished();
int ScriptLine();  // the line of the step now due (0 when none)

// Polls as a program's loop would (one mouse read per turn) until the script is finished or the
// given number of polls has been made; true when it finished.
bool RunScript(int maxPolls);

// The framebuffer as an index copy, with the pointer drawn over it when asked and shown.
std::vector<uint8_t> FramebufferCopy(bool withPointer = false);

// The picture as 8-bit RGB triples through the DAC (6-bit component v becomes (v << 2) | (v >> 4)).
std::vector<uint8_t> FramebufferRgb(bool withPointer = false);

// Writes the picture as a PNG file; false when it cannot be written or no graphics mode is set.
bool SavePng(const std::string& path, bool withPointer = false);

}  // namespace host::headless
