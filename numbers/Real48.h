// Real48: the 6-byte real in which every coordinate, depth and scale of the program is stored.
//
//   byte 0     biased exponent e (bias 129); e = 0 means zero whatever the other bytes hold
//   bytes 1-5  bits 0-38 the fraction f (byte 1 the lowest eight bits), bit 39 the sign
//   value      (-1)^sign * (1 + f / 2^39) * 2^(e - 129)
//
// There is no infinity, NaN or denormal. Storing a number rounds it to the leading 1 and 39
// fraction bits on the next lower bit only (a half rounds away from zero, a carry raises the
// exponent); a magnitude below 2^-128 stores zero.
//
// Overflow. A magnitude of 2^127 or more (after rounding), an infinity or a NaN cannot be stored.
// Instead of ending the program, the store saturates to the largest magnitude of the same sign
// (a NaN stores zero) and raises the sticky flag RealOverflow. Operations that change the model
// watch the flag with an OverflowScope and refuse the whole change when it rose during them
// (the model sets ModelError = meNumberOverflow and leaves its records as they were). The
// command executor resets the flag together with ModelError after every command.
//
// Conversions. In vorlin the working number is long double and a Real48 converts to and from it
// implicitly, so `Real x = v.x;` and `v.x = x * 2;` read naturally. In vorlin-lite the working
// number is SoftReal (numbers/SoftReal.h); there the conversion to long double is explicit, so no
// hardware arithmetic slips into the software build through a stored value.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "host/BuildConfig.h"

// Sticky overflow flag: set by every store that cannot represent its value (and by the software
// arithmetic when an intermediate overflows or divides by zero). Read by the model operations and
// by the command executor; reset by ResetRealOverflow.
extern bool RealOverflow;

void ResetRealOverflow();

// Watches RealOverflow over one operation: clears it on entry, answers whether it rose since,
// and on exit leaves it set if it was set before the scope or rose inside it.
class OverflowScope {
  public:
    OverflowScope() : outer_(RealOverflow) { RealOverflow = false; }
    ~OverflowScope() { RealOverflow = RealOverflow || outer_; }
    OverflowScope(const OverflowScope&) = delete;
    OverflowScope& operator=(const OverflowScope&) = delete;

    bool Overflowed() const { return RealOverflow; }

  private:
    bool outer_;
};

struct Real48 {
    uint8_t bytes[6] = {0, 0, 0, 0, 0, 0};

    constexpr Real48() = default;

    // Stores x with the rounding described above (the one conversion of the main build).
    [[gnu::always_inline]] Real48(long double x) { *this = FromExtended(x); }  // NOLINT: implicit by design

    static constexpr Real48 FromBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4,
                                      uint8_t b5) {
        Real48 r;
        r.bytes[0] = b0;
        r.bytes[1] = b1;
        r.bytes[2] = b2;
        r.bytes[3] = b3;
        r.bytes[4] = b4;
        r.bytes[5] = b5;
        return r;
    }

    // Assembles a value from its parts: sign, the leading 1 at bit 63 of significand (a zero
    // significand gives zero) and the unbiased exponent of that leading bit. Rounds on bit 23 of
    // the significand exactly as a store does; sets RealOverflow and saturates when too large.
    [[gnu::always_inline]] static Real48 Pack(bool negative, int32_t exponent, uint64_t significand);
    // The same, giving the six bytes as the low 48 bits of a word (byte 0 lowest).
    [[gnu::always_inline]] static uint64_t PackWord(bool negative, int32_t exponent, uint64_t significand);
    static Real48 FromWord(uint64_t word) {
        Real48 r;
        std::memcpy(r.bytes, &word, 6);
        return r;
    }

    [[gnu::always_inline]] static Real48 FromExtended(long double x);
    // The same, giving the six bytes as the low 48 bits of a word, so that a caller that goes on
    // with the stored value keeps it in a register.
    [[gnu::always_inline]] static uint64_t FromExtendedWord(long double x);
    // FromExtendedWord of a value that is a double, without the trip through extended precision.
    [[gnu::always_inline]] static uint64_t FromDoubleWord(double x);
    // The value of six bytes given as the low 48 bits of a word; the same as ToDouble.
    static double WordToDouble(uint64_t word) {
        const uint64_t e = word & 0xFF;
        if (e == 0) return 0.0;
        const uint64_t bits =
            (word >> 47) << 63 | (e - 129 + 1023) << 52 | (word >> 8 & ((uint64_t(1) << 39) - 1)) << 13;
        return std::bit_cast<double>(bits);
    }

    // Exact: every Real48 is a double, and every double a long double.
    double ToDouble() const { return WordToDouble(Word()); }

    // The six bytes as the low 48 bits of a word (byte 0 lowest).
    uint64_t Word() const {
        uint32_t low;
        uint16_t high;
        std::memcpy(&low, bytes, 4);
        std::memcpy(&high, bytes + 4, 2);
        return uint64_t(low) | uint64_t(high) << 32;
    }

    explicit(build::kSoftwareArithmetic) operator long double() const { return ToDouble(); }

    // Field access for the software arithmetic and the file formats.
    bool IsZero() const { return bytes[0] == 0; }
    bool IsNegative() const { return bytes[0] != 0 && (bytes[5] & 0x80) != 0; }
    int32_t Exponent() const { return int32_t(bytes[0]) - 129; }  // of the leading bit
    // The 40 significant bits with the leading 1 at bit 39 (0 for zero).
    uint64_t Significand() const {
        const uint64_t word = Word();
        if ((word & 0xFF) == 0) return 0;
        return uint64_t(1) << 39 | (word >> 8 & ((uint64_t(1) << 39) - 1));
    }
    Real48 Negated() const {
        if (bytes[0] == 0) return Real48();
        Real48 r = *this;
        r.bytes[5] ^= 0x80;
        return r;
    }
    // Byte-for-byte equality (zeros with different junk bytes differ); for tests and files.
    bool SameBytes(const Real48& other) const { return std::memcmp(bytes, other.bytes, 6) == 0; }
};

static_assert(sizeof(Real48) == 6, "Real48 is stored as six bytes");
// Word() and Pack() move the six bytes as one little-endian word.
static_assert(std::endian::native == std::endian::little,
              "the 6-byte real is handled as a little-endian word");

inline constexpr Real48 kReal48Zero = Real48();
inline constexpr Real48 kReal48One = Real48::FromBytes(0x81, 0, 0, 0, 0, 0);
// The largest magnitude, stored by a saturating overflow.
inline constexpr Real48 kReal48Max = Real48::FromBytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F);

[[gnu::always_inline]] inline uint64_t Real48::PackWord(bool negative, int32_t exponent,
                                                        uint64_t significand) {
    if (significand == 0) return 0;
    // Keep the leading 1 and 39 bits, then add the next lower bit: a half rounds away from zero.
    uint64_t top = (significand >> 24) + ((significand >> 23) & 1);
    if (top >> 40) {  // the carry ran out of the significand
        top >>= 1;
        ++exponent;
    }
    const int32_t biased = exponent + 129;
    if (biased <= 0) return 0;
    if (biased > 255) {
        RealOverflow = true;
        return kReal48Max.Word() | uint64_t(negative) << 47;
    }
    return uint64_t(biased) | (top & ((uint64_t(1) << 39) - 1)) << 8 | uint64_t(negative) << 47;
}

[[gnu::always_inline]] inline Real48 Real48::Pack(bool negative, int32_t exponent, uint64_t significand) {
    return FromWord(PackWord(negative, exponent, significand));
}

[[gnu::always_inline]] inline uint64_t Real48::FromExtendedWord(long double x) {
    // The significand is read through a double, which a register move gives without a trip
    // through memory. The double keeps 53 of the 64 bits; the rounding bit (the 41st) can only
    // differ from the long double's when the double rounded up onto a point whose bits 42 to 53
    // are zero. Then the long double is just below it, which taking one unit off bit 63 of
    // the significand reproduces for the leading 41 bits.
    const double rounded = static_cast<double>(x);
    const uint64_t bits = std::bit_cast<uint64_t>(rounded);
    const bool negative = (bits >> 63) != 0;
    const int32_t field = int32_t((bits >> 52) & 0x7FF);
    if (field == 0x7FF) {  // infinity or NaN, or a long double beyond the range of a double
        RealOverflow = true;
        if ((bits << 12) != 0) return 0;
        return negative ? kReal48Max.Negated().Word() : kReal48Max.Word();
    }
    if (field == 0) return 0;  // zero or far below the smallest Real48
    uint64_t significand = uint64_t(1) << 63 | (bits << 11 & ~(uint64_t(1) << 63));
    int32_t exponent = field - 1023;
    if ((bits & 0xFFF) == 0 && __builtin_fabsl(x) < __builtin_fabs(rounded)) {
        --significand;
        if ((significand >> 63) == 0) {  // it was a power of two: one bit finer below it
            significand <<= 1;
            --exponent;
        }
    }
    return PackWord(negative, exponent, significand);
}

[[gnu::always_inline]] inline uint64_t Real48::FromDoubleWord(double x) {
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const bool negative = (bits >> 63) != 0;
    const int32_t field = int32_t((bits >> 52) & 0x7FF);
    if (field == 0x7FF) {
        RealOverflow = true;
        if ((bits << 12) != 0) return 0;
        return negative ? kReal48Max.Negated().Word() : kReal48Max.Word();
    }
    if (field == 0) return 0;
    return PackWord(negative, field - 1023, uint64_t(1) << 63 | (bits << 11 & ~(uint64_t(1) << 63)));
}

[[gnu::always_inline]] inline Real48 Real48::FromExtended(long double x) {
    return FromWord(FromExtendedWord(x));
}
