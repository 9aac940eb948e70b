/*
 * Translates script text into a flat list of ScriptStep records, one line at a time. ParseScript
 * cuts the text into lines and gives each to a fresh LineParser, which picks a handler by the
 * first word; the handler checks its arguments and appends one or more steps. An error travels
 * back as a message, with the empty string meaning success, and ParseScript puts the line number
 * in front. Handlers check everything before they append, and the caller's list is replaced only
 * when the whole script is good.
 */
#include "host/Script.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace host {

namespace {

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    for (char ch : line) {
        if (std::isspace(static_cast<unsigned char>(ch))) {
            if (!current.empty()) words.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    if (!current.empty()) words.push_back(current);
    return words;
}

// The whole word must be a number: "12px" fails because ptr stops early, and "+5" fails because
// from_chars takes no plus sign. value may already be overwritten when the range check fails, so
// callers use it only on success.
bool ParseInt(const std::string& word, long long minimum, long long maximum, long long& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && value >= minimum && value <= maximum;
}

// Leaves buttons untouched when the word is no button name. Click and Drag rely on this to keep
// their default, the left button.
bool ParseButton(const std::string& word, uint16_t& buttons) {
    if (word == "left")
        buttons = 1;
    else if (word == "right")
        buttons = 2;
    else if (word == "middle")
        buttons = 4;
    else
        return false;
    return true;
}

bool ParseModifier(const std::string& word, uint8_t& bits) {
    if (word == "shift" || word == "lshift")
        bits = 0x02;
    else if (word == "rshift")
        bits = 0x01;
    else if (word == "ctrl")
        bits = 0x04;
    else if (word == "alt")
        bits = 0x08;
    else
        return false;
    return true;
}

std::string Lower(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // which bytes above 127 can be where char is signed.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

class LineParser {
  public:
    LineParser(int line, std::vector<ScriptStep>& steps) : line_(line), steps_(steps) {}

    // Adds the steps of one line; "" on success, otherwise what is wrong.
    std::string Parse(std::string_view text) {
        std::vector<std::string> words = Words(text);
        // Words never returns an empty word, so reading the first character is fine. A # starts a
        // comment only at the front of a line; after a command it counts as an argument.
        if (words.empty() || words[0][0] == '#') return "";
        std::string command = Lower(words[0]);
        words.erase(words.begin());
        if (command == "move") return Move(words);
        if (command == "press" || command == "release") return Button(command == "press", words);
        if (command == "click") return Click(words, 1);
        if (command == "doubleclick") return Click(words, 2);
        if (command == "drag") return Drag(words);
        if (command == "key") return Key(words);
        if (command == "hold" || command == "free") return Modifier(command == "hold", words);
        // Type and Drop get the raw line instead of the words, because splitting has lost the
        // exact spacing.
        if (command == "type") return Type(text);
        if (command == "wait") return Wait(words);
        if (command == "shot") return Shot(words);
        if (command == "drop") return Drop(text);
        return "unknown command \"" + command + "\"";
    }

  private:
    // The reference returned is valid only until the next Add, which may move the vector's
    // storage. Handlers therefore fill in one step before they add another.
    ScriptStep& Add(StepKind kind) {
        steps_.push_back(ScriptStep{});
        steps_.back().kind = kind;
        steps_.back().line = line_;
        return steps_.back();
    }

    bool Point(const std::string& xWord, const std::string& yWord, int& x, int& y) {
        long long vx = 0, vy = 0;
        // The limits are those of a signed 16-bit number, so negative coordinates are accepted. x
        // and y change only when both words are good.
        if (!ParseInt(xWord, -32768, 32767, vx) || !ParseInt(yWord, -32768, 32767, vy)) return false;
        x = static_cast<int>(vx);
        y = static_cast<int>(vy);
        return true;
    }

    std::string Move(const std::vector<std::string>& words) {
        int x = 0, y = 0;
        if (words.size() != 2 || !Point(words[0], words[1], x, y)) return "expected \"move X Y\"";
        ScriptStep& step = Add(StepKind::move);
        step.x = x;
        step.y = y;
        return "";
    }

    std::string Button(bool press, const std::vector<std::string>& words) {
        uint16_t buttons = 1;
        if (words.size() > 1 || (words.size() == 1 && !ParseButton(Lower(words[0]), buttons)))
            return press ? "expected \"press [left|right|middle]\""
                         : "expected \"release [left|right|middle]\"";
        Add(press ? StepKind::press : StepKind::release).buttons = buttons;
        return "";
    }

    std::string Click(std::vector<std::string> words, int count) {
        uint16_t buttons = 1;
        const char* usage = count == 1 ? "expected \"click [left|right|middle] [X Y]\""
                                       : "expected \"doubleclick [left|right|middle] [X Y]\"";
        // In "click 10 20" the first word is no button, so it stays in the list and the left
        // button is used. After this line only zero or two words are valid.
        if (!words.empty() && ParseButton(Lower(words[0]), buttons)) words.erase(words.begin());
        if (words.size() == 2) {
            int x = 0, y = 0;
            if (!Point(words[0], words[1], x, y)) return usage;
            ScriptStep& step = Add(StepKind::move);
            step.x = x;
            step.y = y;
        } else if (!words.empty()) {
            return usage;
        }
        for (int i = 0; i < count; ++i) {
            Add(StepKind::press).buttons = buttons;
            Add(StepKind::release).buttons = buttons;
        }
        // The pause follows the last release only. Between the two presses of a double click it
        // would exceed the double-click time and split them into single clicks.
        Add(StepKind::wait).micros = kClickPauseMicroseconds;
        return "";
    }

    std::string Drag(std::vector<std::string> words) {
        uint16_t buttons = 1;
        const char* usage = "expected \"drag [left|right|middle] X1 Y1 X2 Y2 [STEPS]\"";
        if (!words.empty() && ParseButton(Lower(words[0]), buttons)) words.erase(words.begin());
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        long long count = kDefaultDragSteps;
        // The short-circuit order matters: the word count is checked before any word is indexed.
        // The number of steps is read only when a fifth word exists.
        if (words.size() < 4 || words.size() > 5 || !Point(words[0], words[1], x1, y1) ||
            !Point(words[2], words[3], x2, y2) || (words.size() == 5 && !ParseInt(words[4], 1, 1000, count)))
            return usage;
        ScriptStep& start = Add(StepKind::move);
        start.x = x1;
        start.y = y1;
        Add(StepKind::press).buttons = buttons;
        for (long long i = 1; i <= count; ++i) {
            ScriptStep& step = Add(StepKind::move);
            // Multiplying before dividing keeps the fractions from adding up, and the last step
            // lands exactly on the end point. From 0 to 10 in 8 steps, x goes 1, 2, 3, 5, 6, 7, 8,
            // 10.
            step.x = static_cast<int>(x1 + (static_cast<long long>(x2) - x1) * i / count);
            step.y = static_cast<int>(y1 + (static_cast<long long>(y2) - y1) * i / count);
        }
        Add(StepKind::release).buttons = buttons;
        return "";
    }

    std::string Key(const std::vector<std::string>& words) {
        NamedKey keyName;
        if (words.size() != 1) return "expected \"key KEY\"";
        // The key name is passed on as written, without Lower, unlike button and modifier names.
        if (!ParseKeyName(words[0], keyName)) return "unknown key \"" + words[0] + "\"";
        Add(StepKind::key).key = keyName;
        return "";
    }

    std::string Modifier(bool hold, const std::vector<std::string>& words) {
        uint8_t bits = 0;
        if (words.size() != 1 || !ParseModifier(Lower(words[0]), bits))
            return hold ? "expected \"hold shift|ctrl|alt\"" : "expected \"free shift|ctrl|alt\"";
        Add(hold ? StepKind::hold : StepKind::free).bits = bits;
        return "";
    }

    std::string Type(std::string_view text) {
        // The text is everything after "type" and one separating space, as it stands.
        size_t start = 0;
        while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
        // Skips the four letters of the command, which Parse has already recognised in upper or
        // lower case. For "  type hi" start goes from 2 to 6, then past the separator to 7.
        // Further blanks are typed, as are those at the end of the line.
        start += 4;
        if (start < text.size()) ++start;
        std::string_view typed = start < text.size() ? text.substr(start) : std::string_view();
        if (typed.empty()) return "expected \"type TEXT\"";
        for (char ch : typed) {
            NamedKey keyName;
            uint8_t scan = 0;
            bool shift = false;
            // Each byte becomes a key step of its own. One without a key on the table's keyboard
            // still goes in, as a bare character with scan code 0 and no modifiers set here.
            if (KeyForCharacter(ch, scan, shift)) {
                keyName.key = BiosKey{static_cast<uint8_t>(ch), scan};
                keyName.modifiers = shift ? 0x02 : 0;
                keyName.physicalScan = scan;
            } else {
                keyName.key = BiosKey{static_cast<uint8_t>(ch), 0};
            }
            Add(StepKind::key).key = keyName;
        }
        return "";
    }

    std::string Wait(const std::vector<std::string>& words) {
        long long ms = 0;
        if (words.size() != 1 || !ParseInt(words[0], 0, 3600000, ms))
            return "expected \"wait MS\" (0 to 3600000)";
        // Widened before multiplying: the largest wait, 3600000 ms, is 3600000000 microseconds,
        // more than a signed 32-bit integer holds.
        Add(StepKind::wait).micros = static_cast<uint64_t>(ms) * 1000;
        return "";
    }

    std::string Shot(const std::vector<std::string>& words) {
        if (words.empty() || words.size() > 2 || (words.size() == 2 && Lower(words[1]) != "pointer"))
            return "expected \"shot FILE.png [pointer]\"";
        ScriptStep& step = Add(StepKind::shot);
        // The name comes from the split words, so it cannot contain blanks; its case is kept,
        // while "pointer" is accepted in any case.
        step.path = words[0];
        step.withPointer = words.size() == 2;
        return "";
    }

    // The rest of the line after "drop " is the file's name, spaces and all.
    std::string Drop(std::string_view text) {
        const size_t start = text.find_first_not_of(" \t");
        // Parse has found a word on this line, so start is a real position. The search finds the
        // space that ends the command; any blanks after that one belong to the name.
        const size_t space = text.find(' ', start);
        if (space == std::string_view::npos || space + 1 >= text.size()) return "expected \"drop FILE\"";
        Add(StepKind::drop).path = std::string(text.substr(space + 1));
        return "";
    }

    int line_;
    std::vector<ScriptStep>& steps_;
};

}  // namespace

bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
    constexpr size_t kMaxLine = 1000;
    constexpr int kMaxLines = 100000;
    // Steps gather here first, so a bad line leaves the caller's steps as they were. On success
    // they replace the old contents; an empty script gives an empty list.
    std::vector<ScriptStep> parsed;
    int lineNumber = 0;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        // For the last line this may point one past the end of the text, which ends the loop. A
        // final newline does not create an extra empty line.
        position = end + 1;
        ++lineNumber;
        // Accepts CRLF line ends. The carriage return is dropped before the length check, so it
        // does not count towards the limit.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank and comment lines count as well, since the number is raised for every line before
        // its content is looked at.
        if (lineNumber > kMaxLines) {
            error = "line " + std::to_string(lineNumber) + ": script longer than 100000 lines";
            return false;
        }
        if (line.size() > kMaxLine) {
            error = "line " + std::to_string(lineNumber) + ": line longer than 1000 characters";
            return false;
        }
        std::string problem = LineParser(lineNumber, parsed).Parse(line);
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
    }
    steps = std::move(parsed);
    return true;
}

}  // namespace host
