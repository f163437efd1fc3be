// pacing.cpp -- pacing plans, the schedule of shown frames and the --stats line
#include "host/pacing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Turns an asked mode and a refresh rate into a plan, predicts what each refresh shows, and sums
// up a real run in one line. The predictions compare two integer tick grids with a common origin,
// the plan's game period and the display's, and read no clock. FrameStats works from measured
// present times instead, which frameShown collects and statsLine reduces to percentiles and
// repeats.
std::optional<PacingMode> pacingModeNamed(std::string_view name) {
    for (PacingMode m : {PACING_RETRACE, PACING_VRR, PACING_DISPLAY})
        if (name == pacingModeName(m)) return m;
    return std::nullopt;
}

const char* pacingModeName(PacingMode mode) {
    switch (mode) {
    case PACING_VRR:
        return "vrr";
    case PACING_DISPLAY:
        return "display";
    case PACING_RETRACE:
    default:
        return "retrace";
    }
}

// At 60 Hz the parts are 16666666 and 40/60 ns, so tick 3 is 49999998 + 2 = 50000000 with nothing
// lost.
TickPeriod refreshPeriod(int hz) {
    return {1000000000 / hz, 1000000000 % hz, hz};
}

PacingPlan planPacing(PacingMode asked, int displayHz) {
    PacingPlan plan;
    plan.mode = asked;
    plan.waitForRefresh = asked != PACING_VRR;
    if (asked != PACING_DISPLAY) return plan;
    // A rate of 0 fails this test too and ends as the retrace plan, whose period is already set.
    if (displayHz >= DISPLAY_PACING_LOWEST_HZ && displayHz <= DISPLAY_PACING_HIGHEST_HZ) {
        plan.gamePeriod = refreshPeriod(displayHz);
        return plan;
    }
    plan.mode = PACING_RETRACE;
    plan.fallback = displayHz > 0
                        ? "pacing display: the display refreshes at " + std::to_string(displayHz) +
                              " Hz, ran as retrace"
                        : "pacing display: the display gave no refresh rate, ran as retrace";
    return plan;
}

// The last k with period.tick(k) <= t, for t >= 0.
static int64_t lastTickAtOrBefore(TickPeriod period, int64_t t) {
    int64_t k = t / period.whole; // at or just above the answer: whole underestimates the period
    while (k > 0 && period.tick(k) > t) --k;
    while (period.tick(k + 1) <= t) ++k;
    return k;
}

int64_t frameShownAtRefresh(const PacingPlan& plan, TickPeriod display, int64_t r) {
    return lastTickAtOrBefore(plan.gamePeriod, display.tick(r));
}

ScheduleCounts simulateSchedule(const PacingPlan& plan, TickPeriod display, int64_t refreshes) {
    ScheduleCounts c;
    int64_t end = display.tick(refreshes);
    c.made = lastTickAtOrBefore(plan.gamePeriod, end);
    if (!plan.waitForRefresh) {
        c.shown = c.made;
        return c;
    }
    int64_t previous = 0; // frame 0 was on screen at the origin
    for (int64_t r = 1; r <= refreshes; ++r) {
        int64_t f = frameShownAtRefresh(plan, display, r);
        if (f == previous) {
            ++c.doubled;
        } else {
            ++c.shown;
            // With the retrace period on a 60 Hz display, refresh 5 shows frame 5 and refresh 6
            // shows frame 7, so 7 - 5 - 1 = 1 is dropped.
            c.dropped += f - previous - 1;
        }
        previous = f;
    }
    return c;
}

void FrameStats::frameShown(int64_t nowNs) {
    ++shown;
    // -1 marks no earlier frame, so the first present of a run or after a pause adds no interval.
    if (lastShownNs >= 0) intervalsNs.push_back(nowNs - lastShownNs);
    lastShownNs = nowNs;
}

int64_t FrameStats::doubled(TickPeriod display) const {
    int64_t refresh = display.tick(1);
    int64_t n = 0;
    for (int64_t interval : intervalsNs) {
        // Rounds to the nearest count of refreshes: at 60 Hz, 24 ms spans 1 and adds nothing, 33
        // ms spans 2 and adds 1.
        int64_t spans = (interval + refresh / 2) / refresh;
        if (spans > 1) n += spans - 1;
    }
    return n;
}

// Works on its own copy because nth_element reorders it; p picks the nearest rank, so 0.99 of 11
// values is index lround(9.9) = 10, the largest.
static double percentileMs(std::vector<int64_t> v, double p) {
    if (v.empty()) return 0;
    auto at = v.begin() + std::ptrdiff_t(std::lround(double(v.size() - 1) * p));
    std::nth_element(v.begin(), at, v.end());
    return double(*at) / 1e6;
}

std::string statsLine(const char* prog, const FrameStats& stats, TickPeriod display,
                      double cpuPercent, const std::string& note) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s: stats: made %lld, shown %lld, dropped %lld, doubled %lld, interval p50 "
                  "%.1f ms p99 %.1f ms, cpu %.1f %% of a core",
                  prog, static_cast<long long>(stats.made), static_cast<long long>(stats.shown),
                  static_cast<long long>(std::max<int64_t>(0, stats.made - stats.shown)),
                  static_cast<long long>(stats.doubled(display)),
                  percentileMs(stats.intervalsNs, 0.5), percentileMs(stats.intervalsNs, 0.99),
                  cpuPercent);
    // The note joins outside the fixed buffer, so its length cannot cut it.
    std::string s = line;
    if (!note.empty()) s += " (" + note + ")";
    return s;
}
