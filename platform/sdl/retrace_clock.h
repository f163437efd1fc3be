// retrace_clock.h -- the emulated vertical retrace: 70.086 Hz ticks on a steady clock
//
// The VGA's 25.175 MHz dot clock over 800 x 449 dots makes one frame last exactly
// 14368000000 / 1007 ns (14.268 ms). Ticks sit on a fixed grid from the clock's origin, so the
// phase never drifts however late a frame is: a wait returns at the first tick after now, which
// skips the ticks a late frame missed, and a stall of any length is just a very late frame (the
// next wait lands on the grid again, with no burst of catch-up frames).
#pragma once

#include <cstdint>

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
    // One frame is RETRACE_PERIOD_NS + RETRACE_PERIOD_REMAINDER / 1007 ns.
    static constexpr int64_t RETRACE_PERIOD_NS = 14268123;
    static constexpr int64_t RETRACE_PERIOD_REMAINDER = 139;
    static constexpr int64_t RETRACE_PERIOD_DIVISOR = 1007;

    // The grid starts at the time source's present reading.
    explicit RetraceClock(RetraceTimeSource& time);

    // Returns at the start of the next retrace: the first tick strictly after now, so a
    // retrace that has just begun is let pass.
    void wait();

    // Time of tick k (tick 0 is the origin), rounded down to whole nanoseconds.
    int64_t tickTime(int64_t k) const;
    // The tick the last wait aimed at, and how many ticks the waits have skipped in all.
    int64_t lastTick() const { return last; }
    int64_t ticksSkipped() const { return skipped; }

  private:
    RetraceTimeSource& time;
    int64_t origin;
    int64_t last = 0;
    int64_t skipped = 0;
};
