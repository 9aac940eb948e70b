// The one key table: physical keys of a US PC keyboard, named by their scan code, and the
// (character, scan code) pairs that the BIOS makes of them with Shift, Ctrl and Alt. The window
// backend maps host keys onto these scan codes; the headless script names them by their names
// ("a", "ctrl+s", "alt+f4", "shift+right", "char:242").
#pragma once

#include <cstdint>
#include <string_view>

#include "host/Keyboard.h"

namespace host {

// Scan codes of the keys that are not plain characters (set 1 make codes).
inline constexpr uint8_t kScanEsc = 0x01;
inline constexpr uint8_t kScanBackspace = 0x0E;
inline constexpr uint8_t kScanTab = 0x0F;
inline constexpr uint8_t kScanEnter = 0x1C;
inline constexpr uint8_t kScanSpace = 0x39;
inline constexpr uint8_t kScanF1 = 0x3B;   // F1 to F10 are 0x3B to 0x44
inline constexpr uint8_t kScanF11 = 0x57;  // physical codes of F11 and F12
inline constexpr uint8_t kScanF12 = 0x58;
inline constexpr uint8_t kScanHome = 0x47;
inline constexpr uint8_t kScanUp = 0x48;
inline constexpr uint8_t kScanPageUp = 0x49;
inline constexpr uint8_t kScanLeft = 0x4B;
inline constexpr uint8_t kScanRight = 0x4D;
inline constexpr uint8_t kScanEnd = 0x4F;
inline constexpr uint8_t kScanDown = 0x50;
inline constexpr uint8_t kScanPageDown = 0x51;
inline constexpr uint8_t kScanInsert = 0x52;
inline constexpr uint8_t kScanDelete = 0x53;

// The BIOS pair for a physical key (by scan code) under a shift state (ks bits: either Shift,
// Ctrl, Alt, Caps Lock). False for combinations the BIOS ignores (Ctrl+1) and unknown keys.
// Alt takes precedence over Ctrl, Ctrl over Shift.
bool TranslateKey(uint8_t scan, uint8_t shiftState, BiosKey& key);

// The physical key that types a printable ASCII character on a US keyboard, and whether Shift
// is needed for it. False for characters without a key.
bool KeyForCharacter(char ch, uint8_t& scan, bool& needsShift);

// A parsed key name: the pair to put into the buffer and the modifier bits (ks bits) that are
// held while the program reads it.
struct NamedKey {
    BiosKey key;
    uint8_t modifiers = 0;
    uint8_t physicalScan = 0;  // the key pressed; 0 for "char:N", which no key types
};

// Parses a key name: modifiers "shift+", "ctrl+", "alt+" (any order, any case) before a key
// name ("a", "1", "-", "f1".."f12", "enter", "esc", "tab", "backspace", "space", "del", "ins",
// "home", "end", "pgup", "pgdn", "up", "down", "left", "right", ...) or a printable character
// ("A" and "!" imply Shift), or "char:N" for character N (0-255) with scan code 0, as Alt with
// the numeric keypad gives it. False for an unknown name.
bool ParseKeyName(std::string_view keyName, NamedKey& result);

}  // namespace host
