// SoftReal: arithmetic done in software on the 6-byte real itself, the working number of
// vorlin-lite. Every operation unpacks its Real48 operands with integer operations, computes the
// exact (or, for Sqrt, Sin and Cos, a much more precise) result and rounds it to Real48 exactly as
// a store does: on the 41st significant bit, a half away from zero.
//
// Failures follow the store's rules: a result too large saturates and raises RealOverflow, a
// result too small is zero. Dividing by zero and the root of a negative number also raise
// RealOverflow (and give the saturated value of the dividend's sign, or zero).
//
// The class is part of both builds so that the main build's tests and benchmarks can exercise it;
// only in vorlin-lite is it the type `Real` (render/Real.h). There a Real48 converts to it
// implicitly; in vorlin that conversion is explicit so that overloads on long double and SoftReal
// stay unambiguous for a stored value.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

#include "host/BuildConfig.h"
#include "render/Real48.h"

class SoftReal {
  public:
    constexpr SoftReal() = default;
    explicit(!build::kSoftwareArithmetic) constexpr SoftReal(Real48 value) : value_(value) {}
    // Integers and double literals, converted with integer operations on their bits.
    template <std::integral T>
    SoftReal(T n) : value_(FromInteger(int64_t(n))) {}  // NOLINT: implicit by design
    SoftReal(double x);                                 // NOLINT: implicit by design
    explicit SoftReal(long double x) : value_(Real48::FromExtended(x)) {}

    operator Real48() const { return value_; }  // NOLINT: storing a SoftReal is a plain copy
    explicit operator long double() const { return value_.ToDouble(); }

    const Real48& Stored() const { return value_; }

    SoftReal& operator+=(SoftReal other);
    SoftReal& operator-=(SoftReal other);
    SoftReal& operator*=(SoftReal other);
    SoftReal& operator/=(SoftReal other);

    static Real48 FromInteger(int64_t n);

  private:
    Real48 value_;
};

static_assert(sizeof(SoftReal) == 6, "SoftReal holds nothing but the 6-byte real");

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
