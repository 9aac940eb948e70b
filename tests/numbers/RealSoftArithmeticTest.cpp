// The software arithmetic of vorlin-lite against the extended arithmetic of vorlin: every single
// operation must land within one unit in the last place of the extended result rounded once, and
// exactly on values that are representable.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "numbers/Real.h"
#include "numbers/SoftReal.h"
#include "tests/support/RealTesting.h"

namespace {

// Runs the same operands through SoftReal and through long double, narrows both results to Real48
// and compares them. Random operands are allowed one unit of difference where the extended result
// may be rounded twice, while exact cases must match byte for byte. The operands come from a
// generator with a fixed seed that belongs to the fixture, so each test starts the same sequence.
// The global overflow flag is cleared around each test, because several tests end by checking that
// it stayed down or went up.
class SoftArithmetic : public ::testing::Test {
  protected:
    void SetUp() override { ResetRealOverflow(); }
    void TearDown() override { ResetRealOverflow(); }

    // Random stored reals with exponents spread over [-span, span].
    Real48 RandomReal(int span) {
        // The exponent byte becomes 129 plus a draw from this range. A span above 126 could push
        // it past 255, and one above 128 could also take it below 1.
        std::uniform_int_distribution<int> exponent(-span, span);
        Real48 r;
        const uint64_t bits = random_();
        // Byte 5 is filled too, so the sign is random as well as the fraction.
        for (int b = 1; b < 6; ++b) r.bytes[b] = uint8_t(bits >> (8 * b));
        r.bytes[0] = uint8_t(129 + exponent(random_));
        return r;
    }

    // RandomReal and the tests draw from this one generator, so an added draw changes the inputs
    // that follow it.
    std::mt19937_64 random_{4812};
};

long double Ext(const Real48& r) {
    return static_cast<long double>(r);
}

// Holds one operation in both arithmetics. The results keep their own types, and the test does the
// narrowing, so both sides pass through a conversion to Real48.
struct BinaryOperation {
    const char* name;
    std::function<SoftReal(SoftReal, SoftReal)> soft;
    std::function<long double(long double, long double)> extended;
};

TEST_F(SoftArithmetic, BasicOperationsAgreeWithExtendedWithinOneUnit) {
    const BinaryOperation operations[] = {
        {"add", [](SoftReal a, SoftReal b) { return a + b; },
         [](long double a, long double b) { return a + b; }},
        {"subtract", [](SoftReal a, SoftReal b) { return a - b; },
         [](long double a, long double b) { return a - b; }},
        {"multiply", [](SoftReal a, SoftReal b) { return a * b; },
         [](long double a, long double b) { return a * b; }},
        {"divide", [](SoftReal a, SoftReal b) { return a / b; },
         [](long double a, long double b) { return a / b; }},
    };
    for (const BinaryOperation& op : operations) {
        SCOPED_TRACE(op.name);
        int exact = 0;
        const int trials = 20000;
        for (int i = 0; i < trials; ++i) {
            // Near exponents exercise cancellation and carries, far ones the alignment.
            const Real48 a = RandomReal(i % 2 ? 3 : 60), b = RandomReal(i % 2 ? 3 : 60);
            const Real48 soft = op.soft(SoftReal(a), SoftReal(b));
            // Rounded twice: the operation rounds to long double, then the conversion to Real48
            // rounds again. This can differ by one unit from a result rounded once.
            const Real48 extended = op.extended(Ext(a), Ext(b));
            ASSERT_LE(UlpDistance(soft, extended), 1) << DescribeReal48(a) << " and " << DescribeReal48(b);
            // A match adds 1. With 20000 trials the check below needs more than 19800 matches, so
            // a routine that is often one unit off still fails.
            exact += soft.SameBytes(extended);
        }
        // Only a double rounding in the extended result can part the two.
        EXPECT_GT(exact, trials * 99 / 100);
    }
    // Exponents of at most 60 keep products below 2^122 and quotients below 2^121, well short of
    // the limit of 2^127.
    EXPECT_FALSE(RealOverflow);
}

TEST_F(SoftArithmetic, SubtractionCancelsExactly) {
    for (int i = 0; i < 5000; ++i) {
        const Real48 a = RandomReal(10);
        Real48 b = a;
        // The mask runs from 1 to 255 and is never 0, so b always differs from a. Byte 1 is the
        // lowest fraction byte, so the two share an exponent and lie at most 255 units apart.
        b.bytes[1] ^= uint8_t(1 + i % 255);  // a neighbour a few units away
        const Real48 soft = SoftReal(a) - SoftReal(b);
        // Operands with the same exponent are multiples of the same unit and their difference
        // needs few bits, so it is exact and no tolerance is given.
        ASSERT_TRUE(soft.SameBytes(Real48(Ext(a) - Ext(b))))
            << DescribeReal48(a) << " - " << DescribeReal48(b);
    }
    EXPECT_TRUE(Real48(SoftReal(kReal48One) - SoftReal(kReal48One)).SameBytes(Real48()));
}

TEST_F(SoftArithmetic, SubtractingASmallNumberFromAPowerOfTwoRoundsOnTheFinerGrid) {
    // Below a power of two the spacing halves, so a subtrahend far under the last place can still
    // move the result down one unit; the extended result is exact here.
    for (int shift = 30; shift <= 100; ++shift) {
        for (int k = 0; k < 20; ++k) {
            Real48 b = Real48(std::ldexp(1.0L, -shift));
            // Random low and high fraction bytes keep the subtrahend from being a bare power of
            // two, so the bits shifted out are not just zeros.
            b.bytes[1] = uint8_t(random_());
            b.bytes[4] = uint8_t(random_());
            const Real48 a = Real48(std::ldexp(1.0L, k - 10));
            // Both operands are scaled by the same power of two, from 2^-10 to 2^9. This changes
            // only exponents, so the rounding must come out alike at each scale.
            const Real48 scaledB = Real48(Ext(b) * std::ldexp(1.0L, k - 10));
            const Real48 soft = SoftReal(a) - SoftReal(scaledB);
            ASSERT_TRUE(soft.SameBytes(Real48(Ext(a) - Ext(scaledB))))
                << DescribeReal48(a) << " - " << DescribeReal48(scaledB) << " gave " << DescribeReal48(soft);
        }
    }
    // Just below 1 the spacing is 2^-40, so this is half a step and the tie goes back up to 1. One
    // and a half times as much is three quarters of a step, which rounds to 1 - 2^-40.
    const long double half = std::ldexp(1.0L, -41);
    EXPECT_TRUE(Real48(SoftReal(kReal48One) - SoftReal(Real48(half))).SameBytes(kReal48One));  // a tie
    EXPECT_TRUE(Real48(SoftReal(kReal48One) - SoftReal(Real48(1.5L * half)))
                    .SameBytes(Real48(1.0L - std::ldexp(1.0L, -40))));
}

TEST_F(SoftArithmetic, SquareRootAgreesWithExtendedWithinOneUnit) {
    int exact = 0;
    for (int i = 0; i < 20000; ++i) {
        Real48 a = RandomReal(120);
        // Clears the sign, since the root of a negative number gives zero and raises the flag.
        a.bytes[5] &= 0x7F;
        const Real48 soft = Sqrt(SoftReal(a));
        const Real48 extended = std::sqrt(Ext(a));
        ASSERT_LE(UlpDistance(soft, extended), 1) << DescribeReal48(a);
        exact += soft.SameBytes(extended);
    }
    EXPECT_GT(exact, 20000 * 99 / 100);
    // Roots that are representable, so they must be exact. The last row takes the smallest stored
    // value, 2^-128.
    const struct {
        long double value, root;
    } squares[] = {{4, 2}, {2.25L, 1.5L}, {1, 1}, {0, 0}, {std::ldexp(1.0L, -128), std::ldexp(1.0L, -64)}};
    for (const auto& c : squares) EXPECT_EQ(Ext(Sqrt(SoftReal(c.value))), c.root) << double(c.value);
    EXPECT_FALSE(RealOverflow);
}

TEST_F(SoftArithmetic, SineAndCosineAgreeWithExtendedWithinOneUnit) {
    std::uniform_real_distribution<double> angle(-40.0, 40.0);
    for (int i = 0; i < 20000; ++i) {
        // The first 100 angles are scaled by 2^-20 down to 2^-44, where the sine is close to the
        // angle itself and the cosine close to 1.
        const Real48 x = Real48(
            static_cast<long double>(i < 100 ? std::ldexp(angle(random_), -20 - i / 4) : angle(random_)));
        ASSERT_LE(UlpDistance(Sin(SoftReal(x)), Real48(std::sin(Ext(x)))), 1) << "sin " << DescribeReal48(x);
        ASSERT_LE(UlpDistance(Cos(SoftReal(x)), Real48(std::cos(Ext(x)))), 1) << "cos " << DescribeReal48(x);
    }
    // Angles of many turns still reduce accurately.
    for (long double x : {1000.0L, 12345.678L, -98765.4321L, 3.0e6L}) {
        // The extended side gets the angle after rounding to Real48, as both must work on the same
        // argument. Near 12345.678 the stored spacing is 2^-26, so rounding the angle alone can
        // move the sine by many units.
        EXPECT_LE(UlpDistance(Sin(SoftReal(x)), Real48(std::sin(Ext(Real48(x))))), 1) << double(x);
        EXPECT_LE(UlpDistance(Cos(SoftReal(x)), Real48(std::cos(Ext(Real48(x))))), 1) << double(x);
    }
}

TEST_F(SoftArithmetic, CircularFunctionsGiveTheExactValues) {
    EXPECT_TRUE(Real48(Sin(SoftReal(0))).SameBytes(Real48()));
    EXPECT_TRUE(Real48(Cos(SoftReal(0))).SameBytes(kReal48One));
    // The stored Pi is off by at most 2^-39. Near a peak the cosine changes with half the square
    // of that, about 2^-79, which vanishes in rounding and leaves exactly -1.
    EXPECT_TRUE(Real48(Cos(SoftReal(Pi()))).SameBytes(Real48(-1.0L)));
    EXPECT_TRUE(Real48(Sin(SoftReal(Pi()) / 2)).SameBytes(kReal48One));
    EXPECT_TRUE(Real48(Sin(SoftReal(Pi()) / -2)).SameBytes(Real48(-1.0L)));
    // Pi is the stored real nearest to pi.
    EXPECT_TRUE(Real48(Pi()).SameBytes(Real48(3.14159265358979323846264338327950288L)));
}

TEST_F(SoftArithmetic, ComparisonsOrderByValue) {
    const Real48 junkZero = Real48::FromBytes(0, 1, 2, 3, 4, 0x80);
    // Listed in ascending order and compared in pairs, each value also with itself. 1 and 1 +
    // 2^-39 are neighbours that differ only in the last stored bit.
    const long double ordered[] = {-1e30L,
                                   -2.5L,
                                   -1,
                                   -std::ldexp(1.0L, -120),
                                   0,
                                   std::ldexp(1.0L, -128),
                                   0.75L,
                                   1,
                                   1.0L + std::ldexp(1.0L, -39),
                                   7e37L};
    for (long double a : ordered) {
        for (long double b : ordered) {
            const SoftReal x = SoftReal(a), y = SoftReal(b);
            EXPECT_EQ(x < y, a < b) << double(a) << " < " << double(b);
            EXPECT_EQ(x == y, a == b) << double(a) << " == " << double(b);
            EXPECT_EQ(x >= y, a >= b) << double(a) << " >= " << double(b);
        }
    }
    // Zero is decided by the exponent byte alone; the sign bit in byte 5 must not make this value
    // negative or unequal to 0.
    EXPECT_TRUE(SoftReal(junkZero) == SoftReal(0));
    EXPECT_FALSE(SoftReal(junkZero) < SoftReal(0));
    EXPECT_TRUE(-SoftReal(2) < SoftReal(junkZero));
}

TEST_F(SoftArithmetic, ConversionsFromIntegersAndDoublesMatchTheStore) {
    // 2^40 + 1 is a tie and rounds up to 2^40 + 2, while 2^41 + 1 is a quarter of a unit over and
    // is cut. INT64_MAX carries up to 2^63. INT64_MIN has no positive counterpart in int64_t, so
    // its magnitude cannot be had by plain negation.
    const int64_t integers[] = {0,
                                1,
                                -1,
                                7,
                                1000,
                                -6400000,
                                INT32_MAX,
                                INT32_MIN,
                                (int64_t(1) << 40) + 1,
                                (int64_t(1) << 41) + 1,
                                -((int64_t(1) << 41) + 3),
                                INT64_MAX,
                                INT64_MIN};
    for (int64_t n : integers)
        EXPECT_TRUE(Real48(SoftReal(n)).SameBytes(Real48(static_cast<long double>(n)))) << n;
    std::uniform_real_distribution<double> spread(-300.0, 300.0);
    for (int i = 0; i < 10000; ++i) {
        // Spreads magnitudes from about e^-150 to e^150, past both ends of the stored range, so
        // saturation and underflow to zero are compared too.
        const double d = std::exp(spread(random_) / 2) * (i % 2 ? 1 : -1);
        ASSERT_TRUE(Real48(SoftReal(d)).SameBytes(Real48(static_cast<long double>(d)))) << d;
    }
}

TEST_F(SoftArithmetic, IntegerConversionsMatchTheExtendedOnes) {
    const long double values[] = {0,         0.49L,  0.5L, -0.5L, 1.5L,   2.5L,          -2.5L,
                                  2.4999L,   -7.75L, 1e9L, 1e10L, -1e10L, 2147483647.0L, -2147483648.0L,
                                  123456.5L, 1e-30L};
    for (long double v : values) {
        // Stored first, so that both versions see the same rounded value.
        const Real48 stored = v;
        EXPECT_EQ(TruncReal(SoftReal(stored)), TruncReal(Ext(stored))) << double(v);
        EXPECT_EQ(RoundReal(SoftReal(stored)), RoundReal(Ext(stored))) << double(v);
    }
    // Fixed answers, because a comparison of the two versions would miss an error they share:
    // halves round away from zero and truncation goes towards it.
    EXPECT_EQ(RoundReal(SoftReal(2.5)), 3);
    EXPECT_EQ(RoundReal(SoftReal(-2.5)), -3);
    EXPECT_EQ(TruncReal(SoftReal(-7.75)), -7);
}

TEST_F(SoftArithmetic, OverflowAndDivisionByZeroRaiseTheFlag) {
    const SoftReal big = SoftReal(Real48(std::ldexp(1.0L, 100)));
    EXPECT_TRUE(Real48(big * big).SameBytes(kReal48Max));
    EXPECT_TRUE(RealOverflow);
    ResetRealOverflow();
    EXPECT_TRUE(Real48(-big * big).SameBytes(kReal48Max.Negated()));
    EXPECT_TRUE(RealOverflow);
    ResetRealOverflow();
    // Division by zero saturates with the sign of the dividend.
    EXPECT_TRUE(Real48(SoftReal(-3) / SoftReal(0)).SameBytes(kReal48Max.Negated()));
    EXPECT_TRUE(RealOverflow);
    ResetRealOverflow();
    // Too small is zero, without the flag.
    const SoftReal tiny = SoftReal(Real48(std::ldexp(1.0L, -100)));
    EXPECT_TRUE(Real48(tiny * tiny).SameBytes(Real48()));
    EXPECT_FALSE(RealOverflow);
    // A negative root also gives zero but, unlike the underflow above, raises the flag.
    EXPECT_TRUE(Real48(Sqrt(SoftReal(-4))).SameBytes(Real48()));
    EXPECT_TRUE(RealOverflow);
}

}  // namespace
