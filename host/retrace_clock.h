// retrace_clock.h -- the emulated vertical retrace: 70.086 Hz ticks on a steady clock
//
// The VGA's 25.175 MHz dot clock over 800 x 449 dots makes one frame last exactly
// 14368000000 / 1007 ns (14.268 ms). Ticks sit on a fixed grid from the clock's origin, so the
// phase never drifts however late a frame is: a wait returns at the first tick after now, which
// skips the ticks a late frame missed, and a stall of any length is just a very late frame (the
// next wait lands on the grid again, with no burst of catch-up frames).
#pragma once

#include <cstdint>

#include "host/pacing.h"

// Where the clock reads the time and sleeps; the tests drive a fake one.
struct RetraceTimeSource {
    virtual ~RetraceTimeSource() = default;
    // Nanoseconds on a clock that never goes back.
    virtual int64_t nowNs() = 0;
    // Returns at or after the moment t (same clock), sleeping meanwhile.
    virtual void sleepUntilNs(int64_t t) = 0;
};

// The host's monotonic clock, slept on with absolute deadlines.
struct SteadyTimeSource : RetraceTimeSource {
    int64_t nowNs() override;
    void sleepUntilNs(int64_t t) override;
};

struct RetraceClock {
    // The grid starts at the time source's present reading; the display pacing mode ticks at
    // the display's refresh instead of the VGA's.
    explicit RetraceClock(RetraceTimeSource& time, TickPeriod period = RETRACE_PERIOD);

    // Returns at the start of the next retrace: the first tick strictly after now, so a
    // retrace that has just begun is let pass, and never the tick the last wait aimed at.
    void wait();

    // Time of tick k (tick 0 is the origin), rounded down to whole nanoseconds.
    int64_t tickTime(int64_t k) const;
    // The time of the first tick strictly after t; safe from any thread.
    int64_t firstTickAfter(int64_t t) const { return tickTime(firstTickIndexAfter(t)); }
    // The tick the last wait aimed at, and how many ticks the waits have skipped in all.
    int64_t lastTick() const { return last; }
    int64_t ticksSkipped() const { return skipped; }

  private:
    int64_t firstTickIndexAfter(int64_t t) const;

    RetraceTimeSource& time;
    TickPeriod period;
    int64_t origin;
    int64_t last = 0;
    int64_t skipped = 0;
};
