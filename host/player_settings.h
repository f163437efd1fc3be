// player_settings.h -- what the player chooses for zarko, as the backends take it whole
//
// The game itself has no settings; these are the port's, around it. With every setting at its
// default the game is exactly what it was. settings/settings.h reads, writes and prints them.
#pragma once

#include "host/bindings.h"
#include "host/game_speed.h"
#include "host/pacing.h"
#include "host/window_choices.h"

// The page's touch controls: their scale (1 as drawn) and their opacity over the picture.
struct TouchChoices {
    double size = 1.0;
    double opacity = 0.5;
    bool operator==(const TouchChoices&) const = default;
};
constexpr double MIN_TOUCH_SIZE = 0.5, MAX_TOUCH_SIZE = 2.0;
constexpr double MIN_TOUCH_OPACITY = 0.1, MAX_TOUCH_OPACITY = 1.0;

struct Settings {
    WindowChoices window;
    Bindings controls = defaultBindings();
    PacingMode pacing = PACING_RETRACE;
    bool exclusiveFullscreen = false; // fullscreen-mode "exclusive": a 70 Hz mode if offered
    TouchChoices touch;
    int speed = SPEED_FULL; // the game's speed in hundredths (game_speed.h)
    bool operator==(const Settings&) const = default;
};
