// retrace_pacer.h -- the emulated vertical retrace in the page: 70.086 Hz ticks on the page's
// clock, slept on between frames so the browser runs its events meanwhile
//
// Ticks sit on a fixed grid from the first wait, so the phase never drifts however late a frame
// is: a wait sleeps until the first tick after now (skipping the ticks a late or paused frame
// missed, never catching up with a burst), and never aims twice at the same tick, so a timer
// that fires a little early shows its frame early rather than letting the next one follow at
// once.
#pragma once

#include <cstdint>

struct RetracePacer {
    // 25.175 MHz dot clock over 800 x 449 dots: 14.268 ms.
    static constexpr double PERIOD_MS = 800.0 * 449.0 / 25175.0;

    // Returns at (or just after) the start of the next retrace.
    void wait();

  private:
    double origin = -1;
    int64_t last = 0;
};
