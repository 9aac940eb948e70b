// Forced into every source of the WebAssembly build: what the C++ library of Debian 12's
// emscripten does not have yet.
#pragma once

#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// Floating-point from_chars (decimal, general format), through strtold on a bounded copy. The
// callers check the grammar themselves and give only plain decimal numbers.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

#if !defined(__cpp_lib_to_chars)
namespace std {
template <class Real>
requires is_floating_point_v<Real> from_chars_result from_chars(const char* first, const char* last,
                                                                Real& value,
                                                                chars_format = chars_format::general) {
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const long double parsed = strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - text.c_str()), errc::result_out_of_range};
    value = static_cast<Real>(parsed);
    return {first + (end - text.c_str()), errc{}};
}
}  // namespace std
#endif
