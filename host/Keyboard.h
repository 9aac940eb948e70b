// The BIOS keyboard: the key buffer of (character, scan code) pairs that INT 16h services 0 and
// 1 read, and the shift-state byte at 0040:0017.
//
// Written by: the backends (keys as the BIOS translates them for a US keyboard, see
// host/KeyTable.h). Read by: the toolkit's key reading and the widgets that look at the shift
// state. ResetKeyboard returns to the state after power-on.
#pragma once

#include <cstdint>

namespace host {

// One entry of the BIOS key buffer: character 0 for extended keys (function keys, arrows, Alt
// combinations), with the scan code telling them apart.
struct BiosKey {
    uint8_t character = 0;
    uint8_t scan = 0;
    friend bool operator==(const BiosKey&, const BiosKey&) = default;
};

// Bits of the keyboard shift-state byte.
inline constexpr uint8_t ksRightShift = 0x01;
inline constexpr uint8_t ksLeftShift = 0x02;
inline constexpr uint8_t ksCtrl = 0x04;
inline constexpr uint8_t ksAlt = 0x08;
inline constexpr uint8_t ksScrollLock = 0x10;
inline constexpr uint8_t ksNumLock = 0x20;
inline constexpr uint8_t ksCapsLock = 0x40;
inline constexpr uint8_t ksInsert = 0x80;  // toggled by each press of Ins

// The BIOS buffer holds 15 keys; a key typed into a full buffer is dropped.
inline constexpr int kKeyBufferCapacity = 15;

// Service 1: lets the backend deliver pending input, then true when a key is waiting. Leaves the
// key in the buffer.
bool KeyWaiting();

// Service 1 as the BIOS answers it: true with the waiting key (left in the buffer) in key.
bool PeekKey(BiosKey& key);

// Service 0: waits for a key and takes it from the buffer. In the headless backend the wait ends
// when the script can deliver no more keys; the result is then {0, 0}.
BiosKey ReadKey();

// The shift-state byte (ks bits). Reading it does not poll.
uint8_t ShiftState();

// ---- fed by the backends (and by tests through host/Headless.h) ----

// Appends a key to the buffer; false when the buffer was full and the key was dropped.
bool PushKey(BiosKey key);

// Replaces the shift-state byte.
void SetShiftState(uint8_t state);

// Keys in the buffer now.
int KeysInBuffer();

// How many keys have been taken from the buffer since the last reset (the headless script uses
// it to know when a key has been read).
uint64_t KeysTaken();

// Empty buffer, shift state 0, counters 0.
void ResetKeyboard();

}  // namespace host
