// SoftReal: arithmetic done in software on the 6-byte real itself, the working number of
// vorlin-lite. Every operation takes its Real48 operands apart with integer operations, computes
// the exact (or, for Sqrt, Sin and Cos, a much more precise) result and rounds it to Real48
// exactly as a store does: on the 41st significant bit, a half away from zero.
//
// Failures follow the store's rules: a result too large saturates and raises RealOverflow, a
// result too small is zero. Dividing by zero and the root of a negative number also raise
// RealOverflow (and give the saturated value of the dividend's sign, or zero).
//
// A SoftReal keeps the six bytes as the low 48 bits of a machine word, so that values travel in
// registers between the operations; the bits are exactly those of the stored Real48.
//
// The class is part of both builds so that the main build's tests and benchmarks can exercise it;
// only in vorlin-lite is it the type `Real` (numbers/Real.h). There a Real48 converts to it
// implicitly; in vorlin that conversion is explicit so that overloads on long double and SoftReal
// stay unambiguous for a stored value.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

#include "host/BuildConfig.h"
#include "numbers/Real48.h"

class SoftReal {
  public:
    constexpr SoftReal() = default;
    explicit(!build::kSoftwareArithmetic) SoftReal(Real48 value) : word_(value.Word()) {}
    // Integers and double literals, converted with integer operations on their bits.
    template <std::integral T>
    SoftReal(T n) : word_(FromInteger(int64_t(n))) {}  // NOLINT: implicit by design
    SoftReal(double x);                                // NOLINT: implicit by design
    explicit SoftReal(long double x) : word_(Real48::FromExtended(x).Word()) {}

    operator Real48() const { return Real48::FromWord(word_); }  // NOLINT: storing is a plain copy
    explicit operator long double() const { return Stored().ToDouble(); }

    Real48 Stored() const { return Real48::FromWord(word_); }
    uint64_t Word() const { return word_; }
    static SoftReal FromWord(uint64_t word) {
        SoftReal r;
        r.word_ = word;
        return r;
    }

    SoftReal& operator+=(SoftReal other);
    SoftReal& operator-=(SoftReal other);
    SoftReal& operator*=(SoftReal other);
    SoftReal& operator/=(SoftReal other);

    // The word of the stored real nearest to n.
    static uint64_t FromInteger(int64_t n);

  private:
    uint64_t word_ = 0;
};

SoftReal operator+(SoftReal a, SoftReal b);
SoftReal operator-(SoftReal a, SoftReal b);
SoftReal operator*(SoftReal a, SoftReal b);
SoftReal operator/(SoftReal a, SoftReal b);
SoftReal operator-(SoftReal a);
// Compares values: every zero is equal to every other zero.
std::strong_ordering operator<=>(SoftReal a, SoftReal b);
bool operator==(SoftReal a, SoftReal b);

SoftReal Sqrt(SoftReal x);
SoftReal Sin(SoftReal x);  // radians; within one unit in the last place for |x| below 2^26
SoftReal Cos(SoftReal x);
SoftReal Abs(SoftReal x);
// Conversions to a signed 32-bit integer: toward zero, and to nearest with a half away from zero.
// Out-of-range values give the nearest end of the range.
int32_t TruncReal(SoftReal x);
int32_t RoundReal(SoftReal x);
