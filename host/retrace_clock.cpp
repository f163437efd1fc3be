// retrace_clock.cpp -- the retrace grid and sleeping until its next tick
#include "host/retrace_clock.h"

#include <cerrno>
#include <ctime>

int64_t SteadyTimeSource::nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void SteadyTimeSource::sleepUntilNs(int64_t t) {
    timespec ts{};
    ts.tv_sec = time_t(t / 1000000000);
    ts.tv_nsec = long(t % 1000000000);
    // A signal cuts the sleep short; the deadline is absolute, so sleeping again is exact.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {}
}

RetraceClock::RetraceClock(RetraceTimeSource& source, TickPeriod tick)
    : time(source), period(tick), origin(source.nowNs()) {}

int64_t RetraceClock::tickTime(int64_t k) const {
    return origin + period.tick(k);
}

int64_t RetraceClock::firstTickIndexAfter(int64_t t) const {
    // The whole-nanosecond part of the period gives an estimate at or just above the answer.
    int64_t k = (t - origin) / period.whole + 1;
    while (k > 1 && tickTime(k - 1) > t) --k;
    while (tickTime(k) <= t) ++k;
    return k;
}

void RetraceClock::wait() {
    int64_t k = firstTickIndexAfter(time.nowNs());
    // A sleep that came back early must not aim at its tick again: that frame would follow at
    // once.
    if (k <= last) k = last + 1;
    if (k > last + 1) skipped += k - last - 1;
    last = k;
    time.sleepUntilNs(tickTime(k));
}
