// The stored form of the 6-byte real: byte layout, rounding on the 41st bit, carry, underflow to
// zero and the overflow flag.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numbers/Real48.h"
#include "tests/support/RealTesting.h"

namespace {

// Checks how a long double is narrowed to a six-byte Real48 and widened back. Tables pin exact
// bytes for chosen values, random bit patterns make the trip through long double, and a second
// store written step by step is compared with the constructor near rounding points. The tests
// share one piece of global state, the RealOverflow flag, which conversions raise and which stays
// up until it is reset. The fixture therefore clears it before and after each test.
Real48 Bytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
    return Real48::FromBytes(b0, b1, b2, b3, b4, b5);
}

class Real48Store : public ::testing::Test {
  protected:
    void SetUp() override { ResetRealOverflow(); }
    void TearDown() override { ResetRealOverflow(); }
};

// The value stays a long double so that bits below the 40th are still there when the constructor
// rounds them.
struct StoreCase {
    const char* what;
    long double value;
    Real48 expected;
};

TEST_F(Real48Store, ConvertsToTheDocumentedBytes) {
    // For values in [1, 2) the last stored place is 2^-39. So two40 is exactly half a unit, the
    // rounding bit, and two41 is a quarter of a unit.
    const long double two40 = std::ldexp(1.0L, -40), two41 = std::ldexp(1.0L, -41);
    // The first byte is the exponent plus 129 and the last holds the sign in bit 7 above the top
    // fraction bits. Three is 1.5 * 2^1, giving 130 = 0x82, and its fraction of a half sets 0x40.
    // The rows using 2^-63 differ from a rounding point only in the last bit of a 64-bit
    // significand; a detour through double would round them onto that point and give the wrong
    // bytes.
    const StoreCase cases[] = {
        {"one", 1.0L, Bytes(0x81, 0, 0, 0, 0, 0)},
        {"minus one", -1.0L, Bytes(0x81, 0, 0, 0, 0, 0x80)},
        {"a half", 0.5L, Bytes(0x80, 0, 0, 0, 0, 0)},
        {"three", 3.0L, Bytes(0x82, 0, 0, 0, 0, 0x40)},
        {"0.3", 0.3L, Bytes(0x7F, 0x9A, 0x99, 0x99, 0x99, 0x19)},
        {"zero", 0.0L, Bytes(0, 0, 0, 0, 0, 0)},
        {"minus zero stores plain zero", -0.0L, Bytes(0, 0, 0, 0, 0, 0)},
        {"41st bit set rounds up", 1.0L + two40, Bytes(0x81, 0x01, 0, 0, 0, 0)},
        {"negative rounds up in magnitude", -(1.0L + two40), Bytes(0x81, 0x01, 0, 0, 0, 0x80)},
        {"42nd bit alone is cut", 1.0L + two41, Bytes(0x81, 0, 0, 0, 0, 0)},
        {"tie with odd last bit goes away from zero", 1.0L + 3 * two40, Bytes(0x81, 0x02, 0, 0, 0, 0)},
        {"tie with even last bit goes away from zero too", 1.0L + 2 * two40 + two40,
         Bytes(0x81, 0x02, 0, 0, 0, 0)},
        {"carry out of the significand raises the exponent", 2.0L - two40, Bytes(0x82, 0, 0, 0, 0, 0)},
        {"largest value", std::ldexp(1.0L, 127) - std::ldexp(1.0L, 87),
         Bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F)},
        {"smallest value", std::ldexp(1.0L, -128), Bytes(0x01, 0, 0, 0, 0, 0)},
        {"just below the smallest rounds up to it", std::ldexp(1.0L, -128) - std::ldexp(1.0L, -170),
         Bytes(0x01, 0, 0, 0, 0, 0)},
        {"half the smallest is zero", std::ldexp(1.0L, -129), Bytes(0, 0, 0, 0, 0, 0)},
        {"far below the smallest is zero", -std::ldexp(1.0L, -140), Bytes(0, 0, 0, 0, 0, 0)},
        {"just under a rounding point in the last extended bits", 1.0L + two40 - std::ldexp(1.0L, -63),
         Bytes(0x81, 0, 0, 0, 0, 0)},
        {"just under a grid point rounds back onto it", 1.0L + 2 * two40 - std::ldexp(1.0L, -63),
         Bytes(0x81, 0x01, 0, 0, 0, 0)},
        {"just under a power of two", 2.0L - std::ldexp(1.0L, -63), Bytes(0x82, 0, 0, 0, 0, 0)},
        {"negative just under a rounding point", -(4.0L + 4 * two40 - std::ldexp(1.0L, -61)),
         Bytes(0x83, 0, 0, 0, 0, 0x80)},
        {"just over a rounding point", 1.0L + two40 + std::ldexp(1.0L, -63), Bytes(0x81, 0x01, 0, 0, 0, 0)},
        {"extended denormal is zero", std::ldexp(1.0L, -16400), Bytes(0, 0, 0, 0, 0, 0)},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_REAL48(Real48(c.value), c.expected);
    }
    // Underflow to zero is silent, so even the rows that store zero must leave the flag down.
    EXPECT_FALSE(RealOverflow);
}

TEST_F(Real48Store, ZeroExponentReadsAsZeroWhateverTheOtherBytes) {
    const Real48 junk = Bytes(0, 0x12, 0x34, 0x56, 0x78, 0xFF);
    EXPECT_EQ(static_cast<long double>(junk), 0.0L);
    EXPECT_TRUE(junk.IsZero());
    EXPECT_FALSE(junk.IsNegative());
    EXPECT_EQ(junk.Significand(), 0u);
    // Negating must give the plain zero, not carry the junk bytes or a sign bit along.
    EXPECT_SAME_REAL48(junk.Negated(), Real48());
}

TEST_F(Real48Store, EveryStoredValueSurvivesTheTripThroughExtended) {
    std::mt19937_64 random(481);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        Real48 r;
        // Takes the low 48 bits of the random word, lowest byte first; the upper 16 are dropped.
        for (int b = 0; b < 6; ++b) r.bytes[b] = uint8_t(bits >> (8 * b));
        // A zero exponent byte reads as plain zero, so the other random bytes would be lost and
        // the comparison of bytes below would fail.
        if (r.bytes[0] == 0) r.bytes[0] = 1;
        const long double x = static_cast<long double>(r);
        // The documented formula, computed independently of the bit assembly.
        const long double formula =
            (r.IsNegative() ? -1 : 1) *
            std::ldexp(1.0L + std::ldexp((long double)(r.Significand() & 0x7FFFFFFFFFull), -39),
                       r.bytes[0] - 129);
        // Exact equality is right here because 40 significant bits fit a long double without
        // rounding. The mask drops the leading 1, which the formula adds back as 1.0.
        ASSERT_EQ(x, formula) << DescribeReal48(r);
        ASSERT_TRUE(Real48(x).SameBytes(r)) << DescribeReal48(r);
    }
    EXPECT_FALSE(RealOverflow);
}

// The store's steps written out with the library's frexp on the full extended significand.
Real48 ReferenceStore(long double x) {
    // Must come first: frexp gives zero an exponent of 0, which would become the byte 128 with an
    // empty fraction, and that reads as 0.5. Minus zero also compares equal to 0 and leaves here.
    if (x == 0) return Real48();
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(x), &exponent);  // [0.5, 1)
    // Scaling by 2^64 puts the leading 1 at bit 63, and the cast loses nothing when long double
    // has a 64-bit significand.
    uint64_t significand = uint64_t(std::ldexp(fraction, 64));
    uint64_t top = significand >> 24;    // the leading 1 and 39 fraction bits
    if ((significand >> 23) & 1) ++top;  // round on the next lower bit only
    // The 1 is taken off because frexp's fraction starts at a half, while the stored form starts
    // at one. For 1.0 frexp gives 0.5 and 1, so the byte is 129 = 0x81.
    int biased = exponent - 1 + 129;
    // Only forty ones plus the round-up reach bit 40. The result is then exactly 2^40, so the
    // shift drops a zero bit.
    if (top >> 40) {
        top >>= 1;
        ++biased;
    }
    // Tested after the carry, since a value just below 2^-128 starts with 0 here and is lifted to
    // 1, the smallest stored value.
    if (biased <= 0) return Real48();
    Real48 r;
    // There is no check for more than 255, so callers must pass values within the stored range.
    r.bytes[0] = uint8_t(biased);
    for (int b = 1; b <= 5; ++b) r.bytes[b] = uint8_t(top >> (8 * (b - 1)));
    // Bit 7 of the last byte still holds the leading 1, which is implied in the stored form; the
    // sign takes its place.
    r.bytes[5] = uint8_t((r.bytes[5] & 0x7F) | (x < 0 ? 0x80 : 0));
    return r;
}

TEST_F(Real48Store, AgreesWithTheStepByStepReferenceNearEveryRoundingPoint) {
    std::mt19937_64 random(99);
    for (int i = 0; i < 200000; ++i) {
        uint64_t significand = random() | uint64_t(1) << 63;
        // Most cases sit on or next to a rounding point: bits below the 40th set to a half,
        // zero or all ones, give or take a few units of the extended last place.
        switch (i % 4) {
            case 0:
                significand = (significand & ~((uint64_t(1) << 24) - 1)) | uint64_t(1) << 23;
                break;
            case 1:
                significand &= ~((uint64_t(1) << 24) - 1);
                break;
            case 2:
                significand |= (uint64_t(1) << 24) - 1;
                break;
            default:
                break;
        }
        // The unsigned subtraction may wrap, but the addition wraps back, so the net shift is -3
        // to +3.
        significand += (random() % 7) - 3;
        // The shift can borrow from or overflow bit 63. Setting it again keeps the significand
        // normalised, as 2^63 - 1 becomes all ones.
        if ((significand >> 63) == 0) significand |= uint64_t(1) << 63;
        // Gives -125 to 124, so the exponent byte stays within 4 to 254 even after a carry and
        // neither underflow nor overflow interferes.
        const int exponent = int(random() % 250) - 125;
        // Bit 3 of i picks the sign, so the four patterns chosen by i % 4 each occur with both
        // signs.
        const long double x = std::ldexp((long double)significand, exponent - 63) * ((i & 8) ? -1 : 1);
        ASSERT_TRUE(Real48(x).SameBytes(ReferenceStore(x)))
            << DescribeReal48(Real48(x)) << " but the steps give " << DescribeReal48(ReferenceStore(x));
    }
    EXPECT_FALSE(RealOverflow);
}

TEST_F(Real48Store, PackRoundsLikeAStore) {
    // Pack takes the leading bit at 63; bit 23 is the rounding bit.
    EXPECT_SAME_REAL48(Real48::Pack(false, 0, uint64_t(1) << 63), kReal48One);
    EXPECT_SAME_REAL48(Real48::Pack(false, 0, uint64_t(1) << 63 | uint64_t(1) << 23),
                       Bytes(0x81, 1, 0, 0, 0, 0));
    EXPECT_SAME_REAL48(Real48::Pack(true, 0, uint64_t(1) << 63 | ((uint64_t(1) << 23) - 1)),
                       Bytes(0x81, 0, 0, 0, 0, 0x80));
    EXPECT_SAME_REAL48(Real48::Pack(false, 0, ~uint64_t(0)), Bytes(0x82, 0, 0, 0, 0, 0));
    // A zero significand has no leading bit, so the result is zero whatever the exponent.
    EXPECT_SAME_REAL48(Real48::Pack(false, 5, 0), Real48());
}

struct OverflowCase {
    const char* what;
    long double value;
    Real48 expected;
};

TEST_F(Real48Store, TooLargeSaturatesAndRaisesTheFlag) {
    const long double inf = std::numeric_limits<long double>::infinity();
    // The second row lies half a unit of 2^87 above the largest value. It rounds up to 2^127,
    // whose exponent byte would be 256.
    const OverflowCase cases[] = {
        {"two to the 127", std::ldexp(1.0L, 127), kReal48Max},
        {"rounding carries past the largest", std::ldexp(1.0L, 127) - std::ldexp(1.0L, 86), kReal48Max},
        {"negative", -std::ldexp(1.0L, 200), kReal48Max.Negated()},
        {"infinity", inf, kReal48Max},
        {"minus infinity", -inf, kReal48Max.Negated()},
        {"NaN stores zero", std::numeric_limits<long double>::quiet_NaN(), Real48()},
    };
    for (const OverflowCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag stays up once raised, so without this the first row would satisfy the check for
        // the later ones.
        ResetRealOverflow();
        EXPECT_SAME_REAL48(Real48(c.value), c.expected);
        EXPECT_TRUE(RealOverflow);
    }
}

TEST_F(Real48Store, OverflowScopeSeesOnlyItsOwnOverflowAndKeepsTheOuterOne) {
    {
        OverflowScope outer;
        Real48 big = std::ldexp(1.0L, 130);
        (void)big;
        EXPECT_TRUE(outer.Overflowed());
        {
            // Opened while the flag is up, yet it must start with a clean view and report only
            // what happens inside it.
            OverflowScope inner;
            Real48 fine = 2.0L;
            (void)fine;
            EXPECT_FALSE(inner.Overflowed());
        }
        EXPECT_TRUE(RealOverflow);  // the inner scope gave the outer overflow back
    }
    // An overflow inside a scope is still visible after the scope ends.
    EXPECT_TRUE(RealOverflow);
    // Starts again from a clear flag, to show that a scope without overflow does not raise it on
    // leaving.
    ResetRealOverflow();
    {
        OverflowScope scope;
        Real48 fine = 2.0L;
        (void)fine;
    }
    EXPECT_FALSE(RealOverflow);
}

}  // namespace
