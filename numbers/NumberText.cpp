/*
 * Converts integers and Real48 values to decimal text and back, and appends text to fixed buffers.
 * Both parsers walk from the last character with a growing place value, so they need no digit
 * count beforehand. Every append ends in AppendText, the one place that enforces the buffer's end.
 * No state is kept between calls, but stores in TextToReal can raise the shared RealOverflow flag.
 */
#include "numbers/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "numbers/Real.h"

int DigitCount(int32_t n) {
    // Work on the magnitude as unsigned so that the most negative value has one too.
    uint32_t magnitude = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

int32_t IntPower(int32_t base, int32_t exp) {
    uint32_t result = 1;
    // Unsigned multiplication makes overflow wrap, where signed overflow would be undefined;
    // (-2)^3 still comes back as -8.
    for (int32_t i = 0; i < exp; ++i) result *= uint32_t(base);
    return int32_t(result);
}

int32_t MinLong(int32_t a, int32_t b) {
    return a < b ? a : b;
}

int32_t TextToLong(std::string_view s) {
    uint32_t value = 0, place = 1;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        value += (uint32_t(uint8_t(*it)) - 48u) * place;
        place *= 10u;
    }
    return int32_t(value);
}

std::string LongToText(int32_t n) {
    char digits[12];
    int length = 0;
    uint32_t magnitude = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    do {
        digits[length++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text;
    if (n < 0) text += '-';
    while (length > 0) text += digits[--length];
    return text;
}

void AppendText(std::span<char> buf, std::string_view s) {
    if (buf.empty()) return;
    const size_t capacity = buf.size() - 1;  // room for characters before the terminator
    const void* end = std::memchr(buf.data(), 0, buf.size());
    // A buffer of 8 bytes holding "abc" has length 3 and room for 4 more, so appending "defghi"
    // gives "abcdefg".
    const size_t length = end ? size_t(static_cast<const char*>(end) - buf.data()) : capacity;
    const size_t count = std::min(s.size(), capacity - length);
    std::memcpy(buf.data() + length, s.data(), count);
    buf[length + count] = 0;
}

void AppendChar(std::span<char> buf, char ch) {
    AppendText(buf, std::string_view(&ch, 1));
}

void AppendLong(std::span<char> buf, int32_t n) {
    AppendText(buf, LongToText(n));
}

std::string RealToText(const Real48& x, int width, int decimals) {
    width = std::clamp(width, 0, 255);
    decimals = std::clamp(decimals, 0, 40);
    // A stored value has at most 167 decimals (2^-128 with 39 fraction bits), so the C library's
    // expansion to 170 places is exact; it is then rounded here with a half away from zero, as
    // written numbers are expected to round (0.640625 gives 0.64063 at five places).
    char expansion[256];
    // The largest magnitude is below 2^127, so 39 integer digits, the point and 170 decimals fit
    // in the buffer.
    std::snprintf(expansion, sizeof expansion, "%.170f", x.IsNegative() ? -x.ToDouble() : x.ToDouble());
    const char* point = std::strchr(expansion, '.');
    const size_t integerDigits = size_t(point - expansion);
    std::string digits(expansion, integerDigits);
    digits.append(point + 1, size_t(decimals));
    if (point[1 + decimals] >= '5') {
        size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
        // 9.97 at one decimal leaves "99", which the carry turns into "00"; the new leading 1
        // makes "100", printed as 10.0.
        if (k == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[k - 1];
    }
    // Counted from the end, since a carry may have added an integer digit.
    const size_t integerLength = digits.size() - size_t(decimals);
    std::string text = x.IsNegative() ? "-" : "";
    text.append(digits, 0, integerLength);
    if (decimals > 0) {
        text += '.';
        text.append(digits, integerLength, std::string::npos);
    }
    if (text.size() < size_t(width)) text.insert(0, size_t(width) - text.size(), ' ');
    return text;
}

Real48 TextToReal(std::string_view s) {
    Real48 value, place = kReal48One;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        const char ch = *it;
        if (ch >= '0' && ch <= '9') {
            value = Real(value) + Real(ch - '0') * Real(place);
            place = Real(place) * 10;
        } else if (ch == '.') {
            // In "12.5" the 5 is summed first and becomes 5 / 10 = 0.5 here; place restarts at 1,
            // so the 2 and the 1 then add 2 and 10.
            value = Real(value) / Real(place);
            place = kReal48One;
        }
    }
    if (!s.empty() && s.front() == '-') value = value.Negated();
    return value;
}

// The count is one byte wide, so a call exchanges at most 255 bytes.
void SwapBytes(void* a, void* b, uint8_t n) {
    auto* p = static_cast<unsigned char*>(a);
    auto* q = static_cast<unsigned char*>(b);
    for (unsigned i = 0; i < n; ++i) std::swap(p[i], q[i]);
}
