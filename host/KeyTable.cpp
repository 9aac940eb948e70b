/*
 * Turns scan codes and key names into the pairs that go into the BIOS buffer. RowForScan builds
 * the row of a key, by rule for letters, digits and F1 to F10 and from kOtherKeys for the rest,
 * and TranslateKey picks one column of it by the shift state. A key name is first resolved to a
 * scan code and modifiers and then goes through TranslateKey too, so a named key gives the same
 * pair as a pressed one; only "char:N" bypasses this. The tables are constant and no state is kept
 * between calls.
 */
#include "host/KeyTable.h"

#include <array>
#include <cctype>
#include <string>

namespace host {

namespace {

// What one physical key gives: plain, with Shift, with Ctrl, with Alt. A pair {0, 0} means the
// BIOS puts nothing into the buffer for that combination.
struct KeyRow {
    // The physical code, by which rows are found. The pairs may carry another one: F11 is 0x57
    // here, but its plain pair has 0x85.
    uint8_t scan;
    const char* name;  // the key's name ("" for keys named by their character)
    BiosKey plain, shifted, ctrl, alt;
};

// Scan code 0 is what marks a missing pair; character 0 alone is an ordinary extended key.
constexpr BiosKey kNone{0, 0};
constexpr BiosKey Ext(uint8_t scan) {
    return BiosKey{0, scan};
}
constexpr BiosKey Chr(int ch, uint8_t scan) {
    return BiosKey{static_cast<uint8_t>(ch), scan};
}

// Keys other than the letters, digits and function keys, which follow a rule each.
constexpr KeyRow kOtherKeys[] = {
    {0x01, "esc", Chr(27, 0x01), Chr(27, 0x01), Chr(27, 0x01), Ext(0x01)},
    {0x0C, "", Chr('-', 0x0C), Chr('_', 0x0C), Chr(0x1F, 0x0C), Ext(0x82)},
    {0x0D, "", Chr('=', 0x0D), Chr('+', 0x0D), kNone, Ext(0x83)},
    {0x0E, "backspace", Chr(8, 0x0E), Chr(8, 0x0E), Chr(127, 0x0E), Ext(0x0E)},
    {0x0F, "tab", Chr(9, 0x0F), Ext(0x0F), Ext(0x94), Ext(0xA5)},
    {0x1A, "", Chr('[', 0x1A), Chr('{', 0x1A), Chr(0x1B, 0x1A), Ext(0x1A)},
    {0x1B, "", Chr(']', 0x1B), Chr('}', 0x1B), Chr(0x1D, 0x1B), Ext(0x1B)},
    {0x1C, "enter", Chr(13, 0x1C), Chr(13, 0x1C), Chr(10, 0x1C), Ext(0x1C)},
    {0x27, "", Chr(';', 0x27), Chr(':', 0x27), kNone, Ext(0x27)},
    {0x28, "", Chr('\'', 0x28), Chr('"', 0x28), kNone, Ext(0x28)},
    {0x29, "", Chr('`', 0x29), Chr('~', 0x29), kNone, Ext(0x29)},
    {0x2B, "", Chr('\\', 0x2B), Chr('|', 0x2B), Chr(0x1C, 0x2B), Ext(0x2B)},
    {0x33, "", Chr(',', 0x33), Chr('<', 0x33), kNone, Ext(0x33)},
    {0x34, "", Chr('.', 0x34), Chr('>', 0x34), kNone, Ext(0x34)},
    {0x35, "", Chr('/', 0x35), Chr('?', 0x35), kNone, Ext(0x35)},
    {0x39, "space", Chr(' ', 0x39), Chr(' ', 0x39), Chr(' ', 0x39), Chr(' ', 0x39)},
    {0x47, "home", Ext(0x47), Ext(0x47), Ext(0x77), Ext(0x97)},
    {0x48, "up", Ext(0x48), Ext(0x48), Ext(0x8D), Ext(0x98)},
    {0x49, "pgup", Ext(0x49), Ext(0x49), Ext(0x84), Ext(0x99)},
    {0x4B, "left", Ext(0x4B), Ext(0x4B), Ext(0x73), Ext(0x9B)},
    {0x4D, "right", Ext(0x4D), Ext(0x4D), Ext(0x74), Ext(0x9D)},
    {0x4F, "end", Ext(0x4F), Ext(0x4F), Ext(0x75), Ext(0x9F)},
    {0x50, "down", Ext(0x50), Ext(0x50), Ext(0x91), Ext(0xA0)},
    {0x51, "pgdn", Ext(0x51), Ext(0x51), Ext(0x76), Ext(0xA1)},
    {0x52, "ins", Ext(0x52), Ext(0x52), Ext(0x92), Ext(0xA2)},
    {0x53, "del", Ext(0x53), Ext(0x53), Ext(0x93), Ext(0xA3)},
    {0x57, "f11", Ext(0x85), Ext(0x87), Ext(0x89), Ext(0x8B)},
    {0x58, "f12", Ext(0x86), Ext(0x88), Ext(0x8A), Ext(0x8C)},
};

// Other names the script accepts for keys.
struct Alias {
    const char* alias;
    const char* name;
};
constexpr Alias kAliases[] = {
    {"escape", "esc"}, {"bksp", "backspace"}, {"return", "enter"}, {"pageup", "pgup"}, {"pagedown", "pgdn"},
    {"insert", "ins"}, {"delete", "del"},     {"minus", "-"},      {"equals", "="},
};

// Letters a to z in the order of their scan codes' keys.
constexpr uint8_t kLetterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr char kDigitShifted[] = "!@#$%^&*()";  // on the keys 1 ... 9, 0

// Builds the row of any key; false for scan codes without a key.
bool RowForScan(uint8_t scan, KeyRow& row) {
    for (int i = 0; i < 26; ++i) {
        if (kLetterScans[i] == scan) {
            // Ctrl gives the letter's place in the alphabet: for C, i is 2 and the character is 3.
            row = {scan, "", Chr('a' + i, scan), Chr('A' + i, scan), Chr(i + 1, scan), Ext(scan)};
            return true;
        }
    }
    if (scan >= 0x02 && scan <= 0x0B) {  // 1 ... 9, 0
        // The 0 key comes last: scan 0x0B has index 9, so its Alt pair gets 0x78 + 9 = 0x81.
        int index = scan - 0x02;
        char digit = index == 9 ? '0' : static_cast<char>('1' + index);
        BiosKey ctrl = kNone;
        if (digit == '2') ctrl = Ext(0x03);  // Ctrl+2 gives NUL
        if (digit == '6') ctrl = Chr(0x1E, scan);
        row = {scan,
               "",
               Chr(digit, scan),
               Chr(kDigitShifted[index], scan),
               ctrl,
               Ext(static_cast<uint8_t>(0x78 + index))};
        return true;
    }
    if (scan >= kScanF1 && scan < kScanF1 + 10) {
        // Each column counts up from its own base: F4 has index 3 and gives 0x57 with Shift, 0x61
        // with Ctrl and 0x6B with Alt. F11 and F12 do not continue these runs and stand in
        // kOtherKeys.
        int index = scan - kScanF1;
        row = {scan,
               "",
               Ext(scan),
               Ext(static_cast<uint8_t>(0x54 + index)),
               Ext(static_cast<uint8_t>(0x5E + index)),
               Ext(static_cast<uint8_t>(0x68 + index))};
        return true;
    }
    for (const KeyRow& other : kOtherKeys) {
        if (other.scan == scan) {
            row = other;
            return true;
        }
    }
    return false;
}

std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& ch : result) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return result;
}

// The scan code of a named key (names of more than one character), false when unknown.
bool ScanForName(std::string name, uint8_t& scan) {
    // Aliases are replaced first, so that the searches below need to know one name per key.
    for (const Alias& alias : kAliases) {
        if (name == alias.alias) name = alias.name;
    }
    if (name.size() >= 2 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        // The digit test above makes sure that stoi finds a number, and two characters at most
        // cannot overflow it. A name like "f1x" reads as 1 here and is refused by the next test.
        int number = std::stoi(name.substr(1, 2));
        if (name.size() > 3 || (name.size() == 3 && !std::isdigit(static_cast<unsigned char>(name[2]))))
            return false;
        // 11 and 12 go on to the table search; 0 and 13 match nothing there and end as unknown
        // names.
        if (number >= 1 && number <= 10) {
            scan = static_cast<uint8_t>(kScanF1 + number - 1);
            return true;
        }
    }
    for (const KeyRow& row : kOtherKeys) {
        // The name must not be empty, or it would match the first row that is named by its
        // character. ParseKeyName refuses an empty key part before it calls.
        if (name == row.name) {
            scan = row.scan;
            return true;
        }
    }
    // Reached by "minus" and "equals", whose aliases are single characters; ParseKeyName looks up
    // names of one character itself.
    if (name.size() == 1) {
        bool shift = false;
        return KeyForCharacter(name[0], scan, shift) && !shift;
    }
    return false;
}

}  // namespace

bool TranslateKey(uint8_t scan, uint8_t shiftState, BiosKey& key) {
    KeyRow row{};
    if (!RowForScan(scan, row)) return false;
    bool shift = (shiftState & (ksLeftShift | ksRightShift)) != 0;
    bool isLetter = row.plain.character >= 'a' && row.plain.character <= 'z';
    // Caps Lock reverses Shift for letters alone, so both together give a small letter again,
    // while Shift+1 stays "!" with or without it.
    if (isLetter && (shiftState & ksCapsLock)) shift = !shift;
    if (shiftState & ksAlt) {
        key = row.alt;
    } else if (shiftState & ksCtrl) {
        key = row.ctrl;
    } else {
        key = shift ? row.shifted : row.plain;
    }
    // Tests the scan code and not the character: Ctrl+2 is {0, 3} and counts, Ctrl+1 is {0, 0} and
    // does not. In the second case key has been overwritten all the same.
    return key.scan != 0;
}

bool KeyForCharacter(char ch, uint8_t& scan, bool& needsShift) {
    if (ch >= 'a' && ch <= 'z') {
        scan = kLetterScans[ch - 'a'];
        needsShift = false;
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        scan = kLetterScans[ch - 'A'];
        needsShift = true;
        return true;
    }
    // The range ends at the space bar, since the keys above it give character 0 in their plain and
    // shifted pairs. The plain pair is tried first, so a space needs no Shift.
    for (int s = 0x01; s <= 0x39; ++s) {
        KeyRow row{};
        if (!RowForScan(static_cast<uint8_t>(s), row)) continue;
        // The lower bound keeps control characters out; without it, character 13 would be found on
        // the Enter key.
        if (row.plain.character == static_cast<uint8_t>(ch) && ch >= ' ') {
            scan = row.scan;
            needsShift = false;
            return true;
        }
        if (row.shifted.character == static_cast<uint8_t>(ch) && ch >= ' ') {
            scan = row.scan;
            needsShift = true;
            return true;
        }
    }
    return false;
}

// The result is written only on success; a refused name leaves it as it was.
bool ParseKeyName(std::string_view keyName, NamedKey& result) {
    if (keyName.empty() || keyName.size() > 40) return false;
    std::string lower = Lower(keyName);
    if (lower.rfind("char:", 0) == 0) {
        std::string digits = lower.substr(5);
        if (digits.empty() || digits.size() > 3) return false;
        for (char ch : digits)
            if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
        // Three digits at most, so stoi cannot overflow and only 256 to 999 are left to refuse.
        int value = std::stoi(digits);
        if (value > 255) return false;
        // Built directly, because TranslateKey works from a physical key and this character has
        // none.
        result = NamedKey{BiosKey{static_cast<uint8_t>(value), 0}, 0};
        return true;
    }
    // The key is what follows the last "+", except that a trailing "++" names the "+" key.
    std::string_view keyPart = keyName;
    std::string_view modifierPart;
    // "ctrl++" splits into "ctrl" and "+". A lone "+" is too short for both branches and stays the
    // whole key.
    if (keyName.size() >= 2 && keyName.substr(keyName.size() - 2) == "++") {
        keyPart = keyName.substr(keyName.size() - 1);
        modifierPart = keyName.substr(0, keyName.size() - 2);
    } else if (size_t plus = keyName.rfind('+'); plus != std::string_view::npos && keyName.size() > 1) {
        keyPart = keyName.substr(plus + 1);
        modifierPart = keyName.substr(0, plus);
    }
    // Nothing follows the last plus, as in "ctrl+".
    if (keyPart.empty()) return false;
    uint8_t modifiers = 0;
    while (!modifierPart.empty()) {
        size_t plus = modifierPart.find('+');
        std::string word = Lower(modifierPart.substr(0, plus));
        if (word == "shift") {
            modifiers |= ksLeftShift;
        } else if (word == "ctrl") {
            modifiers |= ksCtrl;
        } else if (word == "alt") {
            modifiers |= ksAlt;
        } else {
            return false;
        }
        modifierPart = plus == std::string_view::npos ? std::string_view() : modifierPart.substr(plus + 1);
        // Refuses a stray plus between modifiers and key: "ctrl++a" has the modifier part "ctrl+",
        // which leaves nothing after its plus.
        if (plus != std::string_view::npos && modifierPart.empty()) return false;
    }
    uint8_t scan = 0;
    // A single character keeps its case, because "A" has to add Shift; longer names are matched in
    // lower case.
    if (keyPart.size() == 1) {
        bool needsShift = false;
        if (!KeyForCharacter(keyPart[0], scan, needsShift)) return false;
        if (needsShift) modifiers |= ksLeftShift;
    } else if (!ScanForName(Lower(keyPart), scan)) {
        return false;
    }
    BiosKey key;
    // A known key can still fail here when the combination has no pair, as with "ctrl+1".
    if (!TranslateKey(scan, modifiers, key)) return false;
    result = NamedKey{key, modifiers, scan};
    return true;
}

}  // namespace host
