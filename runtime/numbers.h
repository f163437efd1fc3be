// numbers.h -- the game's number rules: rounding to nearest with ties to even, 16-bit stores,
// and the test that a sum in double is exact (and so the same as in the x87's 64 bits)
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "runtime/error.h"

// The game's float and double forms round every step to their own type (the build also turns
// contraction into fused multiply-adds off).
static_assert(FLT_EVAL_METHOD == 0, "float and double expressions must round at every step");

// Rounding in the current mode (the game never leaves the default, nearest with ties to even).
// rint is built in, where nearbyint is a library call that saves and restores the whole
// floating-point environment to keep the inexact flag, which nothing here reads.
inline long double roundNearest(long double v) {
    return __builtin_rintl(v);
}

// Rounds to the nearest integer, ties to even (the default rounding mode), as a 32-bit integer.
// A value outside the 32-bit range raises "Overflow", as a store into an integer would. A float
// or a double rounds here exactly as it would in long double.
inline int32_t roundToInt32(double v) {
    double r = __builtin_rint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) raiseError(ERR_OVERFLOW);
    return int32_t(r);
}

// A whole number in a floating type into 16 bits; out of range (or NaN) raises "Overflow". It
// converts through double exactly, without switching the x87 unit to truncation for the store.
template <class Whole> int16_t wholeToInt16(Whole r) {
    if (!(r >= -32768 && r <= 32767)) raiseError(ERR_OVERFLOW);
    return int16_t(double(r));
}

// The result of an SSE conversion into 16 bits: one past the 32-bit range (or NaN) gives
// INT32_MIN, which overflows here as the whole number would.
inline int16_t convertedToInt16(int32_t r) {
    if (r < -32768 || r > 32767) raiseError(ERR_OVERFLOW);
    return int16_t(r);
}

// Rounds to nearest, ties to even, into a 16-bit integer; out of range raises "Overflow".
inline int16_t roundToInt16(long double v) {
    return wholeToInt16(roundNearest(v));
}

// The same for a float or a double, without the x87 unit: the SSE conversion rounds in the
// current mode as rint does and is exact for every float and double.
inline int16_t roundToInt16(float v) {
#if defined(__SSE__)
    return convertedToInt16(_mm_cvtss_si32(_mm_set_ss(v)));
#else
    return wholeToInt16(__builtin_rintf(v));
#endif
}

inline int16_t roundToInt16(double v) {
#if defined(__SSE2__)
    return convertedToInt16(_mm_cvtsd_si32(_mm_set_sd(v)));
#else
    return wholeToInt16(__builtin_rint(v));
#endif
}

// Truncates toward zero into a 16-bit integer; out of range raises "Overflow".
inline int16_t truncToInt16(long double v) {
    return wholeToInt16(std::trunc(v));
}

// The same for a double (or a float, widened exactly).
inline int16_t truncToInt16(double v) {
#if defined(__SSE2__)
    return convertedToInt16(_mm_cvttsd_si32(_mm_set_sd(v)));
#else
    return wholeToInt16(std::trunc(v));
#endif
}

// True when a + b rounded to double is the exact sum: 2Sum's error term (Knuth) is then zero.
// False when an operand or the sum is infinite or NaN.
inline bool sumIsExact(double a, double b) {
    double s = a + b, bRounded = s - a, aRounded = s - bRounded;
    return (a - aRounded) + (b - bRounded) == 0;
}

// A 16-bit store of a value already known to be an integer; out of range raises "Overflow".
inline int16_t toInt16(long v) {
    if (v < -32768 || v > 32767) raiseError(ERR_OVERFLOW);
    return int16_t(v);
}
