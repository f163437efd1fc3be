// game_speed.h -- the game slowed for players who cannot keep up: 0.5 to 1.0 of its speed
//
// A speed stretches the real retrace's period, so everything the game counts by its clock runs
// slower with it; what it reads (key bytes, clock readings) is what a demo records, so a game
// played at one speed replays equal at any other. Speeds are kept in hundredths, so the
// stretched period stays an exact fraction of nanoseconds.
#pragma once

#include <optional>
#include <string>

#include "host/pacing.h"

constexpr int SPEED_FULL = 100;   // the game as defined
constexpr int SPEED_SLOWEST = 50; // half its speed
constexpr int SPEED_STEP = 5;     // 0.05

// The speed value in hundredths: 0.5 to 1.0 in steps of 0.05; nothing for any other value.
std::optional<int> speedHundredths(double value);
// "0.60", "1.00".
std::string speedText(int hundredths);
// period at a speed of hundredths: stretched by 100 / hundredths, exactly.
TickPeriod slowedPeriod(TickPeriod period, int hundredths);
// The plan with the game's clock slowed to hundredths. The display mode, which steps the game
// at the display's refresh, cannot be slowed and runs as retrace, saying so.
PacingPlan slowedPlan(PacingPlan plan, int hundredths);
