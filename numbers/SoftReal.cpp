// Software arithmetic on Real48. Each operation takes its operands apart into sign, exponent and
// the 40 significant bits, computes in integers wide enough for the exact result (or, for the
// root and the circular functions, for many more bits than a Real48 holds) and hands the
// leading 64 bits to Real48::Pack, which rounds like every store.
//
// Rounding needs only the bit below the 40th: a half rounds away from zero, so the bits under it
// never matter, and truncating a wide result to 64 bits before packing is exact rounding.
#include "numbers/SoftReal.h"

#include <bit>
#include <utility>

namespace {

using U128 = unsigned __int128;
using S128 = __int128;

constexpr uint64_t kFractionMask = (uint64_t(1) << 39) - 1;
constexpr uint64_t kSignBit = uint64_t(1) << 47;

struct Parts {
    bool negative = false;
    int32_t exponent = 0;      // of the leading bit
    uint64_t significand = 0;  // 40 bits, leading 1 at bit 39; 0 for zero
};

Parts Unpack(uint64_t word) {
    const int32_t biased = int32_t(word & 0xFF);
    if (biased == 0) return Parts{};
    return Parts{(word & kSignBit) != 0, biased - 129, uint64_t(1) << 39 | (word >> 8 & kFractionMask)};
}

uint64_t NegatedWord(uint64_t word) {
    return (word & 0xFF) ? word ^ kSignBit : 0;
}

int LeadingBit(U128 v) {  // v != 0
    const uint64_t high = uint64_t(v >> 64);
    return high ? 127 - std::countl_zero(high) : 63 - std::countl_zero(uint64_t(v));
}

// value = v * 2^scale; packs it with the rounding of a store.
uint64_t PackWide(bool negative, U128 v, int32_t scale) {
    if (v == 0) return 0;
    const int lead = LeadingBit(v);
    const uint64_t top = lead >= 63 ? uint64_t(v >> (lead - 63)) : uint64_t(v) << (63 - lead);
    return Real48::PackWord(negative, scale + lead, top);
}

uint64_t Saturated(bool negative) {
    RealOverflow = true;
    return kReal48Max.Word() | (negative ? kSignBit : 0);
}

uint64_t AddParts(Parts a, Parts b) {
    if (b.significand == 0) return Real48::PackWord(a.negative, a.exponent, a.significand << 24);
    if (a.significand == 0) return Real48::PackWord(b.negative, b.exponent, b.significand << 24);
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand))
        std::swap(a, b);
    const int32_t shift = a.exponent - b.exponent;
    // Far below the rounding bit the smaller operand cannot change the rounded result.
    if (shift > 87) return Real48::PackWord(a.negative, a.exponent, a.significand << 24);
    const U128 wideA = U128(a.significand) << 87;  // leading bit at 126
    const U128 wideB = (U128(b.significand) << 87) >> shift;
    const U128 sum = a.negative == b.negative ? wideA + wideB : wideA - wideB;
    return PackWide(a.negative, sum, a.exponent - 126);
}

// 2^100 * pi / 2, rounded.
constexpr U128 kHalfPi100 = U128(0x1921fb5444ull) << 64 | 0x2d18469898cc5170ull;
constexpr int kFixedBits = 62;
constexpr S128 kOne62 = S128(1) << kFixedBits;

// sin(u) / u and cos(u) for u in [0, pi/4], z = u^2, all fixed point with 62 fraction bits.
S128 SinOverU(S128 z) {
    S128 h = kOne62;
    for (int k = 11; k >= 1; --k) h = kOne62 - (z * h >> kFixedBits) / ((2 * k) * (2 * k + 1));
    return h;
}
S128 CosU(S128 z) {
    S128 h = kOne62;
    for (int k = 11; k >= 1; --k) h = kOne62 - (z * h >> kFixedBits) / ((2 * k - 1) * (2 * k));
    return h;
}

// sin and cos of an angle u in [0, pi/4] given with 100 fraction bits.
uint64_t SinOfReduced(U128 u) {
    if (u == 0) return 0;
    const S128 u62 = S128(u >> (100 - kFixedBits));
    const S128 s = SinOverU(u62 * u62 >> kFixedBits);
    const int lead = LeadingBit(u);
    const uint64_t u64 = lead >= 63 ? uint64_t(u >> (lead - 63)) : uint64_t(u) << (63 - lead);
    // u = u64 * 2^(lead - 63 - 100), s = s * 2^-62
    return PackWide(false, U128(u64) * U128(s), lead - 63 - 100 - kFixedBits);
}
uint64_t CosOfReduced(U128 u) {
    const S128 u62 = S128(u >> (100 - kFixedBits));
    return PackWide(false, U128(CosU(u62 * u62 >> kFixedBits)), -kFixedBits);
}

// Reduces |x| (at least 2^-21) modulo pi/2: the quadrant (0 to 3) and the remainder with 100
// fraction bits. Exact against the 101-bit pi/2 above, so accurate while |x| is well below 2^40.
void Reduce(const Parts& x, int& quadrant, U128& remainder) {
    const int32_t shift = x.exponent + 61;  // x * 2^100 = significand << (exponent - 39 + 100)
    const int32_t direct = shift < 87 ? shift : 87;
    const U128 start = U128(x.significand) << direct;
    U128 q = start / kHalfPi100;
    U128 r = start % kHalfPi100;
    for (int32_t i = direct; i < shift; ++i) {  // the remaining doublings, modulo pi/2
        r <<= 1;
        q <<= 1;
        if (r >= kHalfPi100) {
            r -= kHalfPi100;
            ++q;
        }
    }
    quadrant = int(q & 3);
    remainder = r;
}

// sin (wantSine) or cos of |x| for x at least 2^-21 in magnitude.
uint64_t Circular(const Parts& x, bool wantSine) {
    int quadrant;
    U128 r;
    Reduce(x, quadrant, r);
    // Past pi/4 the co-function of the complement keeps the series short and the result precise.
    const bool complement = r > kHalfPi100 / 2;
    const U128 u = complement ? kHalfPi100 - r : r;
    const uint64_t sinR = complement ? CosOfReduced(u) : SinOfReduced(u);
    const uint64_t cosR = complement ? SinOfReduced(u) : CosOfReduced(u);
    // Quadrants 0 to 3 of sin: sin r, cos r, -sin r, -cos r; of cos: cos r, -sin r, -cos r, sin r.
    const uint64_t first = wantSine ? sinR : cosR;
    const uint64_t second = wantSine ? cosR : NegatedWord(sinR);
    switch (quadrant) {
        case 0:
            return first;
        case 1:
            return second;
        case 2:
            return NegatedWord(first);
        default:
            return NegatedWord(second);
    }
}

uint64_t IntegerSquareRoot64(uint64_t n) {
    uint64_t root = 0;
    uint64_t bit = uint64_t(1) << 62;
    while (bit > n) bit >>= 2;
    while (bit != 0) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

// floor(sqrt(n)) for n of at least 2^64: the root of the high word gives 32 good bits, and
// Newton's step from that overestimate falls to the exact root in two or three divisions.
U128 IntegerSquareRoot(U128 n) {
    const uint64_t high = uint64_t(n >> 64);
    U128 x = (U128(IntegerSquareRoot64(high)) + 1) << 32;  // (r + 1)^2 > high, so x^2 > n
    for (;;) {
        const U128 next = (x + n / x) >> 1;
        if (next >= x) return x;
        x = next;
    }
}

}  // namespace

uint64_t SoftReal::FromInteger(int64_t n) {
    if (n == 0) return 0;
    const uint64_t magnitude = n < 0 ? 0ull - uint64_t(n) : uint64_t(n);
    const int lead = 63 - std::countl_zero(magnitude);
    return Real48::PackWord(n < 0, lead, magnitude << (63 - lead));
}

SoftReal::SoftReal(double x) {
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const bool negative = (bits >> 63) != 0;
    const int32_t field = int32_t((bits >> 52) & 0x7FF);
    if (field == 0x7FF) {
        RealOverflow = true;
        word_ = (bits << 12) != 0 ? 0 : Saturated(negative);
    } else if (field == 0) {  // zero or a denormal, far below the smallest Real48
        word_ = 0;
    } else {
        word_ =
            Real48::PackWord(negative, field - 1023, uint64_t(1) << 63 | (bits << 11 & ~(uint64_t(1) << 63)));
    }
}

SoftReal operator+(SoftReal a, SoftReal b) {
    return SoftReal::FromWord(AddParts(Unpack(a.Word()), Unpack(b.Word())));
}

SoftReal operator-(SoftReal a, SoftReal b) {
    Parts negatedB = Unpack(b.Word());
    negatedB.negative = !negatedB.negative;
    return SoftReal::FromWord(AddParts(Unpack(a.Word()), negatedB));
}

SoftReal operator*(SoftReal a, SoftReal b) {
    const Parts x = Unpack(a.Word()), y = Unpack(b.Word());
    if (x.significand == 0 || y.significand == 0) return SoftReal();
    const U128 full = U128(x.significand) * y.significand;  // 79 or 80 bits, exact
    return SoftReal::FromWord(PackWide(x.negative != y.negative, full, x.exponent + y.exponent - 78));
}

SoftReal operator/(SoftReal a, SoftReal b) {
    const Parts x = Unpack(a.Word()), y = Unpack(b.Word());
    if (y.significand == 0) {
        if (x.significand == 0) {
            RealOverflow = true;
            return SoftReal();
        }
        return SoftReal::FromWord(Saturated(x.negative));
    }
    if (x.significand == 0) return SoftReal();
    // At least 86 quotient bits; the truncated ones lie far below the rounding bit.
    const U128 quotient = (U128(x.significand) << 87) / y.significand;
    return SoftReal::FromWord(PackWide(x.negative != y.negative, quotient, x.exponent - y.exponent - 87));
}

SoftReal operator-(SoftReal a) {
    return SoftReal::FromWord(NegatedWord(a.Word()));
}

std::strong_ordering operator<=>(SoftReal a, SoftReal b) {
    const Parts x = Unpack(a.Word()), y = Unpack(b.Word());
    if (x.significand == 0 && y.significand == 0) return std::strong_ordering::equal;
    const int signX = x.significand == 0 ? 0 : (x.negative ? -1 : 1);
    const int signY = y.significand == 0 ? 0 : (y.negative ? -1 : 1);
    if (signX != signY) return signX <=> signY;
    // Same sign, both non-zero: compare magnitudes, reversed for negative numbers.
    const auto magnitude =
        x.exponent != y.exponent ? x.exponent <=> y.exponent : x.significand <=> y.significand;
    return signX > 0 ? magnitude : 0 <=> magnitude;
}

bool operator==(SoftReal a, SoftReal b) {
    return (a <=> b) == 0;
}

SoftReal& SoftReal::operator+=(SoftReal other) {
    return *this = *this + other;
}
SoftReal& SoftReal::operator-=(SoftReal other) {
    return *this = *this - other;
}
SoftReal& SoftReal::operator*=(SoftReal other) {
    return *this = *this * other;
}
SoftReal& SoftReal::operator/=(SoftReal other) {
    return *this = *this / other;
}

SoftReal Sqrt(SoftReal a) {
    const Parts x = Unpack(a.Word());
    if (x.significand == 0) return SoftReal();
    if (x.negative) {
        RealOverflow = true;
        return SoftReal();
    }
    // x = significand * 2^(exponent - 39); shift so the power of two left over is even.
    const int32_t shift = ((x.exponent - 39 - 87) & 1) ? 86 : 87;
    const U128 root = IntegerSquareRoot(U128(x.significand) << shift);
    return SoftReal::FromWord(PackWide(false, root, (x.exponent - 39 - shift) / 2));
}

SoftReal Sin(SoftReal a) {
    const Parts x = Unpack(a.Word());
    if (x.significand == 0) return SoftReal();
    if (x.exponent < -21) return a;  // sin x rounds to x
    const uint64_t s = Circular(x, true);
    return SoftReal::FromWord(x.negative ? NegatedWord(s) : s);
}

SoftReal Cos(SoftReal a) {
    const Parts x = Unpack(a.Word());
    if (x.significand == 0 || x.exponent < -21) return SoftReal(1);  // cos x rounds to 1
    return SoftReal::FromWord(Circular(x, false));
}

SoftReal Abs(SoftReal a) {
    return (a.Word() & kSignBit) ? -a : a;
}

int32_t TruncReal(SoftReal a) {
    const Parts x = Unpack(a.Word());
    if (x.significand == 0 || x.exponent < 0) return 0;
    if (x.exponent >= 31) return x.negative ? INT32_MIN : INT32_MAX;
    const uint64_t magnitude = x.significand >> (39 - x.exponent);
    return x.negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
}

int32_t RoundReal(SoftReal a) {
    const Parts x = Unpack(a.Word());
    if (x.significand == 0 || x.exponent < -1) return 0;
    if (x.exponent >= 31) return x.negative ? INT32_MIN : INT32_MAX;
    // twice the magnitude, truncated, then halved with the half rounding up
    const uint64_t twice = x.significand >> (38 - x.exponent);
    const uint64_t magnitude = (twice + 1) >> 1;
    if (magnitude > uint64_t(INT32_MAX)) return x.negative ? INT32_MIN : INT32_MAX;
    return x.negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
}
