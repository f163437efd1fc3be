// game_speed.cpp -- reading and writing a speed in hundredths
#include "host/game_speed.h"

#include <cmath>
#include <cstdio>

std::optional<int> speedHundredths(double value) {
    double h = value * SPEED_FULL;
    if (!std::isfinite(h)) return std::nullopt;
    long r = std::lround(h);
    // 0.55 is 55.000000000000007 hundredths as a double: a step is whatever rounds to one.
    if (std::abs(h - double(r)) > 1e-6 || r < SPEED_SLOWEST || r > SPEED_FULL ||
        r % SPEED_STEP != 0)
        return std::nullopt;
    return int(r);
}

TickPeriod slowedPeriod(TickPeriod period, int hundredths) {
    // (whole * divisor + remainder) / divisor ns, times 100 / hundredths.
    int64_t numerator = (period.whole * period.divisor + period.remainder) * SPEED_FULL;
    int64_t divisor = period.divisor * hundredths;
    return {numerator / divisor, numerator % divisor, divisor};
}

PacingPlan slowedPlan(PacingPlan plan, int hundredths) {
    if (hundredths == SPEED_FULL) return plan;
    if (plan.mode == PACING_DISPLAY) {
        plan.mode = PACING_RETRACE;
        plan.gamePeriod = RETRACE_PERIOD;
        plan.fallback = "pacing display: the game slowed to " + speedText(hundredths) +
                        " keeps its own clock, ran as retrace";
    }
    plan.gamePeriod = slowedPeriod(plan.gamePeriod, hundredths);
    return plan;
}

std::string speedText(int hundredths) {
    char s[16];
    std::snprintf(s, sizeof s, "%d.%02d", hundredths / SPEED_FULL, hundredths % SPEED_FULL);
    return s;
}
