// Real: the working number of all geometry code.
//
//   vorlin       long double (a 64-bit significand on x86-64): whole expressions are evaluated
//                in extended precision and rounded once when stored into a Real48.
//   vorlin-lite  SoftReal: every operation is done in software on the 6-byte real and rounded
//                to it.
//
// The switch is build::kSoftwareArithmetic (host/BuildConfig.h); geometry code is written once
// against Real and Real48 and uses only what both types offer:
//   - locals and parameters of type Real, stored values of type Real48;
//   - `Real x = v.x;` to load, `v.x = expression;` to store (rounds once);
//   - + - * / (also with int and double literals), comparisons, unary minus, += -= *= /=;
//   - Sqrt, Sin, Cos, Abs, Pi() and the integer conversions TruncReal and RoundReal.
// Never convert a Real to an integer or a double implicitly: that compiles in vorlin only.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "host/BuildConfig.h"
#include "numbers/Real48.h"
#include "numbers/SoftReal.h"

using Real = std::conditional_t<build::kSoftwareArithmetic, SoftReal, long double>;

inline long double Sqrt(long double x) {
    return std::sqrt(x);
}
inline long double Sin(long double x) {
    return std::sin(x);
}
inline long double Cos(long double x) {
    return std::cos(x);
}
inline long double Abs(long double x) {
    return std::fabs(x);
}

// Toward zero, and to nearest with a half away from zero; out-of-range values (and NaN, as 0)
// give the nearest end of the signed 32-bit range.
inline int32_t TruncReal(long double x) {
    if (!(x == x)) return 0;
    if (x >= 2147483647.0L) return INT32_MAX;
    if (x <= -2147483648.0L) return INT32_MIN;
    return int32_t(x);
}
inline int32_t RoundReal(long double x) {
    if (!(x == x)) return 0;
    if (x >= 2147483647.0L) return INT32_MAX;
    if (x <= -2147483648.0L) return INT32_MIN;
    return int32_t(std::lround(x));
}

// Pi as a stored real (0x82 21 A2 DA 0F 49) for both builds.
inline Real Pi() {
    return Real(Real48::FromBytes(0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49));
}
