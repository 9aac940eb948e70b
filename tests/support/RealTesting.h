// Helpers for tests of the 6-byte real: readable failure output and distances in units in the
// last place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "numbers/Real48.h"

inline std::string DescribeReal48(const Real48& r) {
    char text[80];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X (%.17g)", r.bytes[0], r.bytes[1],
                  r.bytes[2], r.bytes[3], r.bytes[4], r.bytes[5], r.ToDouble());
    return text;
}

// gtest prints Real48 values through this.
inline void PrintTo(const Real48& r, std::ostream* out) {
    *out << DescribeReal48(r);
}

// Position of r on the line of all Real48 values, so that neighbours differ by one.
inline int64_t Real48Ordinal(const Real48& r) {
    if (r.IsZero()) return 0;
    const int64_t magnitude =
        int64_t(r.bytes[0]) << 39 | int64_t(r.Significand() & ((uint64_t(1) << 39) - 1));
    return r.IsNegative() ? -magnitude : magnitude;
}

inline int64_t UlpDistance(const Real48& a, const Real48& b) {
    const int64_t d = Real48Ordinal(a) - Real48Ordinal(b);
    return d < 0 ? -d : d;
}

#define EXPECT_SAME_REAL48(actual, expected) \
    EXPECT_PRED2([](const Real48& a, const Real48& e) { return a.SameBytes(e); }, actual, expected)
