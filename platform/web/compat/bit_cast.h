// bit_cast.h -- std::bit_cast for the libc++ of Debian's emscripten (3.1.6), which lacks it
//
// Force-included into every source of the page's build (-include), so the shared code compiles
// there as it does natively. Where the library has bit_cast this adds nothing.
#pragma once

#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
