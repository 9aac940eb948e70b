// Number and text conversions and the byte swap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "numbers/NumberText.h"
#include "numbers/Real.h"
#include "tests/support/RealTesting.h"

namespace {

TEST(NumberText, DigitCountIgnoresTheSign) {
    const struct {
        int32_t n;
        // Zero counts as one digit. INT32_MIN has no positive counterpart in 32 bits, yet its ten
        // digits must still be counted.
        int digits;
    } cases[] = {{0, 1}, {-120, 3}, {9, 1}, {10, 2}, {-9, 1}, {99999, 5}, {INT32_MAX, 10}, {INT32_MIN, 10}};
    for (const auto& c : cases) EXPECT_EQ(DigitCount(c.n), c.digits) << c.n;
}

TEST(NumberText, IntPowerWrapsAndIsOneForNonPositiveExponents) {
    const struct {
        // Products keep their low 32 bits: 10^10 - 2 * 2^32 = 1410065408. An exponent of zero or
        // less gives 1 whatever the base, including 0.
        int32_t base, exp, result;
    } cases[] = {{10, 0, 1},           {7, -3, 1}, {2, 10, 1024}, {-2, 3, -8},
                 {10, 10, 1410065408}, {0, 0, 1},  {0, 5, 0}};
    for (const auto& c : cases) EXPECT_EQ(IntPower(c.base, c.exp), c.result) << c.base << "^" << c.exp;
    EXPECT_EQ(MinLong(-5, 3), -5);
    EXPECT_EQ(MinLong(INT32_MAX, INT32_MIN), INT32_MIN);
}

TEST(NumberText, LongTextBothWays) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"0", 0}, {"7", 7}, {"12345", 12345}, {"2147483647", INT32_MAX}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(TextToLong(c.text), c.value) << c.text;
    // The value is 2^32 + 1, so only the 1 survives.
    EXPECT_EQ(TextToLong("4294967297"), 1);  // wraps around
    EXPECT_EQ(TextToLong("007"), 7);
    EXPECT_EQ(LongToText(0), "0");
    EXPECT_EQ(LongToText(-5), "-5");
    EXPECT_EQ(LongToText(1234567), "1234567");
    EXPECT_EQ(LongToText(INT32_MIN), "-2147483648");
}

TEST(NumberText, AppendingKeepsTheTerminatorAndStopsAtTheEnd) {
    char buf[12] = "ab";
    AppendText(buf, "cd");
    AppendChar(buf, '-');
    AppendLong(buf, -42);
    EXPECT_STREQ(buf, "abcd--42");
    // The array holds 11 characters and a terminator. Eight are in use, so "xyz" fits and the rest
    // is dropped without an error.
    AppendText(buf, "xyz789");  // only three more fit before the terminator
    EXPECT_STREQ(buf, "abcd--42xyz");
    AppendChar(buf, '!');
    EXPECT_STREQ(buf, "abcd--42xyz");

    // No terminator is found within the array, so the last byte is given up for one and "e" is not
    // added. Comparing four bytes includes that terminator.
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    AppendText(unterminated, "e");
    EXPECT_EQ(std::memcmp(unterminated, "abc", 4), 0);
    AppendText(std::span<char>(), "e");  // no room at all: nothing happens
}

TEST(NumberText, RealToTextRightAlignsFixedPoint) {
    // Halves round away from zero, so -0.125 gives -0.13, and a carry may add a digit, as 9.996
    // gives 10.00. The width is a minimum: shorter text is padded on the left, longer text is
    // never cut.
    const struct {
        long double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {0.640625L, 0, 5, "0.64063"},
        {0.640625L, 0, 4, "0.6406"},
        {-0.125L, 0, 2, "-0.13"},
        {9.996L, 5, 2, "10.00"},
        {99.5L, 0, 0, "100"},
        {0.5L, 0, 0, "1"},
        {0.25L, 0, 1, "0.3"},
        {1.7e38L, 0, 0, "170000000000001565887595605745326882816"},
        {std::ldexp(1.0L, -128), 0, 3, "0.000"},
        {2.5L, 6, 2, "  2.50"},
        {3.14159L, 8, 3, "   3.142"},
        {-0.75L, 6, 1, "  -0.8"},
        {12345.678L, 3, 1, "12345.7"},
        {2.7L, 0, 0, "3"},
        {0, 4, 2, "0.00"},
        {-1e6L, 1, 0, "-1000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealToText(c.value, c.width, c.decimals), c.text)
            << double(c.value) << ":" << c.width << ":" << c.decimals;
    // Out-of-range arguments are held to their limits instead of overrunning anything.
    EXPECT_EQ(RealToText(1, -3, -1), "1");
    // The width is held at 255, padding and digit together.
    EXPECT_EQ(RealToText(1, 1000, 0).size(), 255u);
}

TEST(NumberText, TextToRealSumsDigitsAndSkipsEverythingElse) {
    const struct {
        const char* text;
        // Characters that are not digits, sign or point are skipped and do not end the number, so
        // the digits of "+1e3" join up as 13.
        long double value;
    } cases[] = {{"12.5", 12.5L}, {"-0.25", -0.25L}, {"3.", 3},       {".5", 0.5L}, {"-7", -7},
                 {"", 0},         {"+1e3", 13},      {"1 000", 1000}, {"0", 0},     {"-", 0}};
    for (const auto& c : cases) EXPECT_EQ(static_cast<long double>(TextToReal(c.text)), c.value) << c.text;
    EXPECT_SAME_REAL48(TextToReal("0.1"), Real48(0.1L));
    // A minus sign before zero leaves no negative zero behind.
    EXPECT_SAME_REAL48(TextToReal("-0"), Real48());
}

TEST(NumberText, TextToRealOverflowIsReported) {
    ResetRealOverflow();
    // Forty nines are close to 1e40, beyond the Real48 range, so the result stays at the largest
    // value.
    EXPECT_SAME_REAL48(TextToReal("9999999999999999999999999999999999999999"), kReal48Max);
    EXPECT_TRUE(RealOverflow);
    // The flag is global and is cleared again so that later tests do not see it.
    ResetRealOverflow();
}

TEST(NumberText, SwapBytesExchangesExactlyNBytes) {
    char a[6] = "abcde", b[6] = "12345";
    // The first three bytes change places while "de" and "45" stay where they are; a count of 0
    // changes nothing.
    SwapBytes(a, b, 3);
    EXPECT_STREQ(a, "123de");
    EXPECT_STREQ(b, "abc45");
    SwapBytes(a, b, 0);
    EXPECT_STREQ(a, "123de");
}

}  // namespace
