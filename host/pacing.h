// pacing.h -- when the game steps and which of its frames each display refresh shows
//
// Two clocks meet here: the game's (the 70.086 Hz retrace, or the display's own refresh in the
// display mode) and the display's refresh. Everything is a pure function of the two, so the
// schedule can be checked against displays of any rate without one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum PacingMode : uint8_t {
    // The game on its 70.086 Hz clock; each refresh shows the newest frame made by then.
    PACING_RETRACE,
    // The game on its 70.086 Hz clock; each frame goes out as soon as it is made, without
    // waiting for a refresh (for adaptive-sync displays).
    PACING_VRR,
    // The game steps once per display refresh: smooth, but at the display's speed.
    PACING_DISPLAY,
};

// "retrace", "vrr", "display"; nothing for any other name.
std::optional<PacingMode> pacingModeNamed(std::string_view name);
const char* pacingModeName(PacingMode mode);

// A period of whole + remainder / divisor nanoseconds, so a grid of ticks never drifts.
struct TickPeriod {
    int64_t whole = 0;
    int64_t remainder = 0;
    int64_t divisor = 1;
    // Time of tick k after an origin at 0, rounded down to whole nanoseconds.
    int64_t tick(int64_t k) const { return k * whole + k * remainder / divisor; }
};

// The VGA's 25.175 MHz dot clock over 800 x 449 dots: 14368000000 / 1007 ns.
constexpr TickPeriod RETRACE_PERIOD{14268123, 139, 1007};
// One refresh of a display of hz refreshes per second (hz > 0).
TickPeriod refreshPeriod(int hz);

// The display mode steps the game at refresh rates in this range only.
constexpr int DISPLAY_PACING_LOWEST_HZ = 56;
constexpr int DISPLAY_PACING_HIGHEST_HZ = 75;

struct PacingPlan {
    PacingMode mode = PACING_RETRACE; // the mode in force
    TickPeriod gamePeriod = RETRACE_PERIOD;
    bool waitForRefresh = true; // presents wait for the display's refresh (vsync)
    std::string fallback;       // why the asked mode is not in force; empty when it is
};

// The plan for a display of displayHz refreshes per second (0: it did not say).
PacingPlan planPacing(PacingMode asked, int displayHz);

// The newest game frame made at or before refresh r: frame k is made at game tick k (frame 0
// at the origin both clocks share). A frame made exactly at a refresh is in time for it.
int64_t frameShownAtRefresh(const PacingPlan& plan, TickPeriod display, int64_t r);

struct ScheduleCounts {
    int64_t made = 0, shown = 0, dropped = 0, doubled = 0;
};
// What the first `refreshes` refreshes after the origin show of the frames made meanwhile:
// shown frames, frames never on screen, and refreshes that repeat the frame before. Without
// waiting for the refresh every frame is shown once as it is made.
ScheduleCounts simulateSchedule(const PacingPlan& plan, TickPeriod display, int64_t refreshes);

// The frame figures of one run, for --stats.
struct FrameStats {
    int64_t made = 0;                 // frames the game handed over
    int64_t shown = 0;                // frames presented
    std::vector<int64_t> intervalsNs; // between the presents of shown frames
    int64_t lastShownNs = -1;

    void frameShown(int64_t nowNs);
    // The game is held (paused, away): the next shown frame starts no interval.
    void pauseBetweenFrames() { lastShownNs = -1; }
    // Refreshes that repeated a frame: each interval longer than one refresh repeats the frame
    // once per refresh it spans beyond the first.
    int64_t doubled(TickPeriod display) const;
};

// "zarko: stats: made N, shown S, dropped D, doubled R, interval p50 X ms p99 Y ms, cpu Z % of a
// core"; note, when not empty, follows in parentheses.
std::string statsLine(const char* prog, const FrameStats& stats, TickPeriod display,
                      double cpuPercent, const std::string& note);
