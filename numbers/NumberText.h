// Conversions between numbers and text, and a byte-block swap, used throughout the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "numbers/Real48.h"

// Decimal digits of n, sign not counted; 1 for 0.
int DigitCount(int32_t n);
// base^exp in 32-bit arithmetic with wrap-around; 1 when exp <= 0.
int32_t IntPower(int32_t base, int32_t exp);
int32_t MinLong(int32_t a, int32_t b);
// Value of a string of decimal digits, walked from the last character to the first with
// wrap-around. Characters are not checked: callers pass digits only.
int32_t TextToLong(std::string_view s);
// Decimal text with a leading "-" when negative and no leading zeros.
std::string LongToText(int32_t n);

// Append to a zero-terminated text in buf and terminate it again. The text is cut where buf ends
// (the last byte always stays the terminator); a buf without a terminator counts as full.
void AppendText(std::span<char> buf, std::string_view s);
void AppendChar(std::span<char> buf, char ch);
void AppendLong(std::span<char> buf, int32_t n);

// Fixed-point text of x with `decimals` decimals (0 to 40), right-aligned in a field of `width`
// characters (at most 255), padded on the left with blanks; a longer text is not cut.
std::string RealToText(const Real48& x, int width, int decimals);
// Value of a decimal text: digits are summed from the last one with a growing place value, a "."
// divides what is summed so far by the place value, a leading "-" negates, every other character
// is skipped. Each step rounds to Real48 (an overflow raises RealOverflow).
Real48 TextToReal(std::string_view s);

// Exchanges the n bytes at a and at b (the blocks must not overlap).
void SwapBytes(void* a, void* b, uint8_t n);
