// settings.h -- what the player chooses for zarko: the window, the fire mode and the bindings
//
// The game itself has no settings; these are the port's, around it. With every setting at its
// default the game is exactly what it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/bindings.h"
#include "host/pacing.h"
#include "host/scaling.h"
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
    bool operator==(const Settings&) const = default;
};

// The window may be no smaller than the picture and no larger than any display.
constexpr int MIN_WINDOW_WIDTH = 320, MIN_WINDOW_HEIGHT = 200, MAX_WINDOW_SIDE = 16384;

// "960x720" and back; nullopt for text that is no size or one out of range.
std::optional<WindowChoices> withSizeText(WindowChoices window, std::string_view text);
std::string sizeText(const WindowChoices& window);
// "hold", "toggle".
std::optional<FireMode> fireModeOfName(std::string_view name);
const char* fireModeName(FireMode mode);
// "desktop", "exclusive" (true).
std::optional<bool> exclusiveFullscreenOfName(std::string_view name);
const char* fullscreenModeName(bool exclusive);
// What a deadzone may be: a fraction strictly between 0 and 1.
bool validDeadzone(double deadzone);
// The touch controls' size and opacity, each within its limits above.
bool validTouchSize(double size);
bool validTouchOpacity(double opacity);
// A number as the settings write it: the shortest text that reads back the same.
std::string settingNumberText(double x);

// The settings to keep after a run: saved, with each window choice the player changed in the
// game (started as started, ended as ended) taken over. Values the command line set for the run
// only stay out unless the player changed them too.
Settings withPlayerChoices(Settings saved, const WindowChoices& started,
                           const WindowChoices& ended);

// The settings as a settings file, a comment above each entry (--print-settings).
std::string settingsText(const Settings& settings);
