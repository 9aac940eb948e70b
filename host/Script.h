// The headless input script: parsed once, whole, into a list of steps that the headless backend
// applies as the program polls (the language is documented in docs/headless.md).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/KeyTable.h"

namespace host {

enum class StepKind {
    move,     // pointer to (x, y)
    press,    // buttons go down
    release,  // buttons go up
    key,      // a key with its modifiers held until it is read
    hold,     // modifier bits held across later lines
    free,     // modifier bits let go
    wait,     // no further step for micros of virtual time
    shot,     // screenshot to path
    drop,     // the file path dropped on the window
};

struct ScriptStep {
    StepKind kind = StepKind::wait;
    int line = 0;  // 1-based line of the script it came from
    int x = 0, y = 0;
    uint16_t buttons = 0;
    NamedKey key;
    uint8_t bits = 0;
    uint64_t micros = 0;
    std::string path;
    bool withPointer = false;
};

// The pause after a click or double click, so that two separate clicks never form a double
// click (the double-click time is 6 ticks, about 330 ms).
inline constexpr uint64_t kClickPauseMicroseconds = 400000;

// Steps of a drag when the line does not give their number.
inline constexpr int kDefaultDragSteps = 8;

// Parses a whole script; false with a message "line N: ..." for the first bad line. Lines are
// at most 1000 characters, scripts at most 100000 lines.
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace host
