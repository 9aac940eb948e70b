/*
 * Cuts a byte stream into tokens and checks each one against a number grammar before converting
 * it. Peek and Advance give one character of look-ahead, which ReadToken and SkipLine share, so
 * number reads and line skips can be mixed in any order. A refused token is still consumed whole,
 * and the caller's value is written only when the result is srNumber.
 */
#include "formats/TextScanner.h"

#include <charconv>
#include <limits>

namespace {

// Control characters and the blank separate numbers; so does a NUL byte inside a text file.
bool IsSeparator(int ch) {
    // The end mark -1 is not a separator; otherwise the skipping loop in ReadToken would never
    // end.
    return ch >= 0 && ch <= ' ';
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

}  // namespace

int TextScanner::Peek() {
    if (!havePeek_) {
        const uint8_t byte = ReadByte(file_);
        // The end shows only after the read, so atEnd is tested second and the byte is then
        // dropped.
        peek_ = file_.atEnd ? -1 : byte;
        havePeek_ = true;
    }
    return peek_;
}

bool TextScanner::ReadToken(std::string& token, bool& tooLong) {
    token.clear();
    tooLong = false;
    while (IsSeparator(Peek())) Advance();
    if (Peek() < 0) return false;
    for (int ch = Peek(); ch >= 0 && !IsSeparator(ch); ch = Peek()) {
        if (static_cast<int>(token.size()) < kMaxNumberToken) {
            token.push_back(static_cast<char>(ch));
        } else {
            // Reading goes on past the limit, so that the next call starts after this token and
            // not in its middle.
            tooLong = true;
        }
        Advance();
    }
    return true;
}

void TextScanner::SkipLine() {
    for (int ch = Peek(); ch >= 0; ch = Peek()) {
        Advance();
        if (ch == '\n') return;
        if (ch == '\r') {
            // Peek only looks, so after a lone CR the next line's first character stays unread.
            if (Peek() == '\n') Advance();
            return;
        }
    }
}

ScanResult TextScanner::ReadInteger(int32_t& value) {
    std::string token;
    bool tooLong = false;
    if (!ReadToken(token, tooLong)) return ScanResult::srEndOfFile;
    if (tooLong) return ScanResult::srNotANumber;
    size_t start = 0;
    bool negative = false;
    if (token[0] == '+' || token[0] == '-') {
        negative = token[0] == '-';
        start = 1;
    }
    if (start == token.size()) return ScanResult::srNotANumber;
    int64_t magnitude = 0;
    for (size_t i = start; i < token.size(); ++i) {
        if (!IsDigit(token[i])) return ScanResult::srNotANumber;
        magnitude = magnitude * 10 + (token[i] - '0');
        // The limit is 2147483648, one above the maximum, so that -2147483648 gets through;
        // testing after each digit also keeps the 64-bit sum from overflowing.
        if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1) return ScanResult::srNotANumber;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    // Only an unsigned or "+" 2147483648 is still too large here.
    if (signedValue > std::numeric_limits<int32_t>::max()) return ScanResult::srNotANumber;
    value = static_cast<int32_t>(signedValue);
    return ScanResult::srNumber;
}

ScanResult TextScanner::ReadReal(long double& value) {
    std::string token;
    bool tooLong = false;
    if (!ReadToken(token, tooLong)) return ScanResult::srEndOfFile;
    if (tooLong) return ScanResult::srNotANumber;
    // Check the grammar ourselves: from_chars would also take "inf", "nan" and hex forms.
    size_t i = 0;
    bool negative = false;
    if (token[i] == '+' || token[i] == '-') {
        negative = token[i] == '-';
        ++i;
    }
    const size_t mantissaStart = i;
    // Counts digits on both sides of the point: "5." and ".5" pass, "." does not.
    int digits = 0;
    while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
    }
    if (digits == 0) return ScanResult::srNotANumber;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        int exponentDigits = 0;
        while (i < token.size() && IsDigit(token[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return ScanResult::srNotANumber;
    }
    if (i != token.size()) return ScanResult::srNotANumber;

    // The grammar above is a subset of what from_chars takes once the sign is removed.
    std::string body = token.substr(mantissaStart);
    long double magnitude = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), magnitude);
    if (error == std::errc::result_out_of_range) {
        // Beyond even the working precision: a negative exponent means zero, anything else a
        // value that the caller's range check refuses.
        const bool tiny = body.find("e-") != std::string::npos || body.find("E-") != std::string::npos;
        // "1e-9999" becomes 0 and "1e9999" infinity.
        magnitude = tiny ? 0.0L : std::numeric_limits<long double>::infinity();
    } else if (error != std::errc() || end != body.data() + body.size()) {
        return ScanResult::srNotANumber;
    }
    value = negative ? -magnitude : magnitude;
    return ScanResult::srNumber;
}
