// float_charconv.h -- std::from_chars for double, which the libc++ of Debian's emscripten (3.1.6)
// lacks, for toml++'s float parsing in the settings
//
// Force-included into the settings' sources of the page's build. Without it toml++ reads floats
// through a string stream, and that alone brings the C++ library's locales into the page. An
// overflow is refused as GCC's library refuses it, an underflow taken, so that the page says of a
// float what the native game says. The to_chars for double are only declared: toml++'s stream
// printing names them, and the page never prints to a stream (a use would fail to link).
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#if !defined(__cpp_lib_to_chars)
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    const string text(first, last); // strtod reads up to a NUL
    char* end = nullptr;
    errno = 0;
    const double read = strtod(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (end == text.c_str() || (errno == ERANGE && isinf(read)))
        return {first, errc::invalid_argument};
    value = read;
    return {stop, errc{}};
}
to_chars_result to_chars(char* first, char* last, double value);
to_chars_result to_chars(char* first, char* last, double value, chars_format format);
to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision);
} // namespace std
#endif
