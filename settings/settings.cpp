// settings.cpp -- the settings' values as text, and what a run hands back to keep
#include "settings/settings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr const char* FIRE_NAMES[] = {"hold", "toggle"};

constexpr const char* ACTION_NOTES[ACTION_COUNT] = {
    "steer up",
    "steer down",
    "steer left",
    "steer right",
    "fire (held, or toggled)",
    "end the game",
    "pause and go on",
    "save a screenshot",
    "fullscreen on and off",
    "the next scaling mode",
};

std::optional<int> numberOf(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// A TOML basic string: the keys' names hold no control characters.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

template <class List, class Name> std::string arrayText(const List& list, Name name) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + quoted(name(list[i]));
    return out + "]";
}
} // namespace

std::string settingNumberText(double v) {
    char number[32];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(number, number + sizeof number, v);
    return std::string(number, ec == std::errc() ? end : number);
#else
    // A C++ library without a floating-point to_chars (the page's).
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(number, sizeof number, "%.*g", digits, v);
        if (std::strtod(number, nullptr) == v) break;
    }
    return number;
#endif
}

std::optional<WindowChoices> withSizeText(WindowChoices window, std::string_view text) {
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto w = numberOf(text.substr(0, x)), h = numberOf(text.substr(x + 1));
    if (!w || !h || *w < MIN_WINDOW_WIDTH || *h < MIN_WINDOW_HEIGHT || *w > MAX_WINDOW_SIDE ||
        *h > MAX_WINDOW_SIDE)
        return std::nullopt;
    window.width = *w;
    window.height = *h;
    return window;
}

std::string sizeText(const WindowChoices& window) {
    return std::to_string(window.width) + "x" + std::to_string(window.height);
}

std::optional<FireMode> fireModeOfName(std::string_view name) {
    if (name == FIRE_NAMES[FIRE_HOLD]) return FIRE_HOLD;
    if (name == FIRE_NAMES[FIRE_TOGGLE]) return FIRE_TOGGLE;
    return std::nullopt;
}

const char* fireModeName(FireMode mode) {
    return FIRE_NAMES[mode == FIRE_TOGGLE ? 1 : 0];
}

std::optional<bool> exclusiveFullscreenOfName(std::string_view name) {
    if (name == "desktop") return false;
    if (name == "exclusive") return true;
    return std::nullopt;
}

const char* fullscreenModeName(bool exclusive) {
    return exclusive ? "exclusive" : "desktop";
}

bool validDeadzone(double deadzone) {
    return deadzone > 0.0 && deadzone < 1.0;
}

bool validTouchSize(double size) {
    return size >= MIN_TOUCH_SIZE && size <= MAX_TOUCH_SIZE;
}

bool validTouchOpacity(double opacity) {
    return opacity >= MIN_TOUCH_OPACITY && opacity <= MAX_TOUCH_OPACITY;
}

Settings withPlayerChoices(Settings saved, const WindowChoices& started,
                           const WindowChoices& ended) {
    WindowChoices& w = saved.window;
    if (ended.fullscreen != started.fullscreen) w.fullscreen = ended.fullscreen;
    if (ended.width != started.width || ended.height != started.height) {
        w.width = ended.width;
        w.height = ended.height;
    }
    if (ended.scaling != started.scaling) w.scaling = ended.scaling;
    return saved;
}

std::string settingsText(const Settings& s) {
    const Bindings& c = s.controls;
    std::string t;
    t += "# Fullscreen from the start (F11 and Alt+Enter switch it in the game).\n";
    t += std::string("fullscreen = ") + (s.window.fullscreen ? "true" : "false") + "\n";
    t += "# The window's size when not fullscreen, \"WIDTHxHEIGHT\" (at least 320x200).\n";
    t += "size = " + quoted(sizeText(s.window)) + "\n";
    t += "# \"desktop\": fullscreen covers the desktop at its own mode; \"exclusive\": the "
         "display is\n# asked for its mode nearest 70 Hz, where it offers one.\n";
    t += "fullscreen-mode = " + quoted(fullscreenModeName(s.exclusiveFullscreen)) + "\n";
    t += "# \"retrace\": the game's own 70.086 Hz, the newest frame at each refresh; \"vrr\": "
         "each frame\n# shown when made, for adaptive-sync displays; \"display\": one step per "
         "refresh of a\n# 56-75 Hz display, smooth but not at the original speed.\n";
    t += "pacing = " + quoted(pacingModeName(s.pacing)) + "\n";
    t += "# How the picture fills the window (F10): \"aspect\" (4:3, as the monitor showed it),\n"
         "# \"integer\" (whole multiples, square pixels) or \"stretch\" (the whole window).\n";
    t += "scale = " + quoted(scalingSettingName(s.window.scaling)) + "\n";
    t += "# \"hold\": fire while a fire key is held; \"toggle\": one press holds fire until the "
         "next.\n";
    t += "fire = " + quoted(fireModeName(c.fire)) + "\n";
    t += "# The pad sticks' dead zone, a fraction of their travel.\n";
    t += "deadzone = " + settingNumberText(c.deadzone) + "\n";
    t += "# The page's touch controls: their size (0.5 to 2, 1 as drawn) and their opacity over\n"
         "# the picture (0.1 to 1).\n";
    t += "touch-size = " + settingNumberText(s.touch.size) + "\n";
    t += "touch-opacity = " + settingNumberText(s.touch.opacity) + "\n";
    t += "\n# The keys of each action, by SDL's key names (zarko --list-keys); a chord as "
         "\"Alt+Return\".\n# Binding an action replaces its keys; a key bound to no action "
         "sends its own.\n[keys]\n";
    for (int a = 0; a < ACTION_COUNT; ++a)
        t += std::string("# ") + ACTION_NOTES[a] + "\n" + actionName(a) + " = " +
             arrayText(c.keys[size_t(a)], keyChordName) + "\n";
    t += "\n# The pad's buttons and axis directions of each action, by SDL's names (zarko "
         "--list-keys).\n[pad]\n";
    for (int a = 0; a < ACTION_COUNT; ++a)
        t += std::string("# ") + ACTION_NOTES[a] + "\n" + actionName(a) + " = " +
             arrayText(c.pad[size_t(a)], padControlName) + "\n";
    return t;
}
