// virtual_clock.h -- a clock that advances exactly one retrace per frame
//
// The headless backend's time of day, and a demo's "clock virtual" replayed on any backend: the
// same formula in both places, so the same frame reads the same bit pattern.
#pragma once

// 25.175 MHz dot clock over 800 x 449 dots per frame.
constexpr double RETRACE_HZ = 25175000.0 / (800.0 * 449.0);

// Seconds since midnight after `retraces` retraces from `start`, wrapping at midnight.
float virtualTimeOfDay(double start, long retraces);
