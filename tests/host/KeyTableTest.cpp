/*
 * Checks the keyboard tables in each direction they are used: a key name to a BIOS character and
 * scan code pair, a scan code with shift state to such a pair, and a character back to the key
 * that types it. The calls work only on their arguments and results here, so no fixture or host
 * reset is needed. The last test joins two directions into a round trip.
 */
#include <gtest/gtest.h>

#include "host/KeyTable.h"

namespace {

struct KeyNameCase {
    const char* keyName;
    // Zero for keys that have no character, such as f1 or alt+x; the scan code then tells them
    // apart.
    uint8_t character;
    uint8_t scan;
    // Shift state that goes with the key. A shift implied by the character counts too: "A" and
    // "shift+a" both expect the left shift bit.
    uint8_t modifiers;
};

// What a US PC BIOS puts into its buffer for each key the program reads.
const KeyNameCase kKeyNameCases[] = {
    {"a", 'a', 0x1E, 0},
    {"A", 'A', 0x1E, host::ksLeftShift},
    {"shift+a", 'A', 0x1E, host::ksLeftShift},
    {"z", 'z', 0x2C, 0},
    {"ctrl+a", 1, 0x1E, host::ksCtrl},
    {"ctrl+s", 19, 0x1F, host::ksCtrl},
    {"ctrl+c", 3, 0x2E, host::ksCtrl},
    {"ctrl+i", 9, 0x17, host::ksCtrl},
    {"ctrl+z", 26, 0x2C, host::ksCtrl},
    {"alt+x", 0, 0x2D, host::ksAlt},
    {"alt+n", 0, 0x31, host::ksAlt},
    {"ALT+G", 0, 0x22, host::ksAlt | host::ksLeftShift},
    {"alt+1", 0, 0x78, host::ksAlt},
    {"alt+9", 0, 0x80, host::ksAlt},
    {"alt+0", 0, 0x81, host::ksAlt},
    {"alt+-", 0, 0x82, host::ksAlt},
    {"alt+=", 0, 0x83, host::ksAlt},
    {"-", '-', 0x0C, 0},
    {"+", '+', 0x0D, host::ksLeftShift},
    {"f1", 0, 0x3B, 0},
    {"F10", 0, 0x44, 0},
    {"shift+f1", 0, 0x54, host::ksLeftShift},
    {"ctrl+f1", 0, 0x5E, host::ksCtrl},
    {"alt+f1", 0, 0x68, host::ksAlt},
    {"alt+f2", 0, 0x69, host::ksAlt},
    {"alt+f3", 0, 0x6A, host::ksAlt},
    {"alt+f4", 0, 0x6B, host::ksAlt},
    {"alt+f5", 0, 0x6C, host::ksAlt},
    {"alt+f6", 0, 0x6D, host::ksAlt},
    {"f11", 0, 0x85, 0},
    {"f12", 0, 0x86, 0},
    {"enter", 13, 0x1C, 0},
    {"return", 13, 0x1C, 0},
    {"esc", 27, 0x01, 0},
    {"tab", 9, 0x0F, 0},
    {"shift+tab", 0, 0x0F, host::ksLeftShift},
    {"backspace", 8, 0x0E, 0},
    {"ctrl+backspace", 127, 0x0E, host::ksCtrl},
    {"space", ' ', 0x39, 0},
    {"del", 0, 0x53, 0},
    {"ins", 0, 0x52, 0},
    {"home", 0, 0x47, 0},
    {"end", 0, 0x4F, 0},
    {"pgup", 0, 0x49, 0},
    {"pgdn", 0, 0x51, 0},
    {"up", 0, 0x48, 0},
    {"down", 0, 0x50, 0},
    {"left", 0, 0x4B, 0},
    {"right", 0, 0x4D, 0},
    {"shift+right", 0, 0x4D, host::ksLeftShift},
    {"shift+home", 0, 0x47, host::ksLeftShift},
    {"ctrl+left", 0, 0x73, host::ksCtrl},
    {"ctrl+right", 0, 0x74, host::ksCtrl},
    {"char:242", 242, 0, 0},
    {"char:0", 0, 0, 0},
    {"!", '!', 0x02, host::ksLeftShift},
    {"/", '/', 0x35, 0},
    {"?", '?', 0x35, host::ksLeftShift},
    {"\\", '\\', 0x2B, 0},
};

// Ctrl with a letter gives its place in the alphabet, so ctrl+s is 19, while Alt gives character
// 0. "ALT+G" shows that modifier names ignore case but the letter does not: its capital adds
// shift.
TEST(NamedKey, MapsToTheBiosPairs) {
    for (const KeyNameCase& c : kKeyNameCases) {
        SCOPED_TRACE(c.keyName);
        host::NamedKey keyName;
        ASSERT_TRUE(host::ParseKeyName(c.keyName, keyName));
        EXPECT_EQ(keyName.key.character, c.character);
        EXPECT_EQ(keyName.key.scan, c.scan);
        EXPECT_EQ(keyName.modifiers, c.modifiers);
    }
}

TEST(NamedKey, RefusesUnknownNamesAndCombinationsTheBiosIgnores) {
    // Several entries sit just past an accepted one: f0 and f13 around f1 to f12, char:256 above
    // the byte range, f1x with a trailing letter. A lone "+" is a valid key, yet "ctrl+" and
    // "ctrl++" are refused.
    const char* bad[] = {"",       "foo",      "ctrl+", "+ctrl",   "hyper+a", "f13",
                         "f0",     "char:256", "char:", "char:x1", "ctrl+1",  "ctrl++",
                         "ctrl+;", "shift+",   "f1x",   "a+b",     "é"};
    for (const char* keyName : bad) {
        host::NamedKey parsed;
        EXPECT_FALSE(host::ParseKeyName(keyName, parsed)) << "accepted \"" << keyName << "\"";
    }
}

TEST(TranslateKey, CapsLockTurnsLettersOnlyAndShiftTurnsThemBack) {
    host::BiosKey key;
    ASSERT_TRUE(host::TranslateKey(0x1E, host::ksCapsLock, key));
    EXPECT_EQ(key, (host::BiosKey{'A', 0x1E}));
    // Caps Lock and Shift cancel out on a letter. On the digit key below, Caps Lock alone leaves
    // '1', although Shift would give '!'.
    ASSERT_TRUE(host::TranslateKey(0x1E, host::ksCapsLock | host::ksRightShift, key));
    EXPECT_EQ(key, (host::BiosKey{'a', 0x1E}));
    ASSERT_TRUE(host::TranslateKey(0x02, host::ksCapsLock, key));
    EXPECT_EQ(key, (host::BiosKey{'1', 0x02}));
}

TEST(TranslateKey, AltWinsOverCtrlAndCtrlOverShift) {
    host::BiosKey key;
    // Alt decides first, so S gives character 0 rather than 19; without Alt, Ctrl gives 19 whether
    // or not Shift is down.
    ASSERT_TRUE(host::TranslateKey(0x1F, host::ksAlt | host::ksCtrl, key));
    EXPECT_EQ(key, (host::BiosKey{0, 0x1F}));
    ASSERT_TRUE(host::TranslateKey(0x1F, host::ksCtrl | host::ksLeftShift, key));
    EXPECT_EQ(key, (host::BiosKey{19, 0x1F}));
    // Scan codes with no key behind them are reported by the return value.
    EXPECT_FALSE(host::TranslateKey(0x00, 0, key));
    EXPECT_FALSE(host::TranslateKey(0x7F, 0, key));
}

TEST(KeyForCharacter, EveryPrintableAsciiCharacterHasAKeyThatTypesIt) {
    for (int ch = 32; ch < 127; ++ch) {
        uint8_t scan = 0;
        bool shift = false;
        ASSERT_TRUE(host::KeyForCharacter(static_cast<char>(ch), scan, shift)) << ch;
        host::BiosKey key;
        // Feeds the answer back in: '!' should come out as scan 0x02 with shift, which must
        // translate to '!' again.
        ASSERT_TRUE(host::TranslateKey(scan, shift ? host::ksLeftShift : 0, key)) << ch;
        EXPECT_EQ(key.character, ch);
    }
}

}  // namespace
