// settings.cpp -- the settings' values as text, and what a run hands back to keep
#include "settings/settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// The order must match the numbering of FireMode: fireModeOfName indexes this array with the enum
// values themselves, while fireModeName uses a plain 0 or 1. The two agree only while FIRE_HOLD is
// 0 and FIRE_TOGGLE is 1.
constexpr const char* FIRE_NAMES[] = {"hold", "toggle"};

// Indexed by action number, so the order must follow the actions' own. settingsText prints the
// note and actionName of the same number together. A new action needs its note here, since entries
// left out of the list would be null pointers.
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
    "the CRT look on and off",
};

// The whole text must be one decimal int. from_chars skips no spaces and takes no plus sign, and
// the test of end refuses trailing characters, as in "720px". A number too large for int comes
// back as an error in ec. "-5" does read, so limits are the caller's business.
std::optional<int> numberOf(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

} // namespace

std::string settingNumberText(double v) {
    char number[32];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(number, number + sizeof number, v);
    // to_chars writes no terminating zero, so the string is built from the range up to end.
    // Without a precision argument it gives the shortest text that reads back to the same double.
    return std::string(number, ec == std::errc() ? end : number);
#else
    // A C++ library without a floating-point to_chars (the page's).
    for (int digits = 1; digits <= 17; ++digits) {
        // Tries more significant digits until the text reads back as v. For 0.75, one digit gives
        // "0.8", which differs, and two give "0.75", which stops the loop. 17 digits are enough
        // for every finite double.
        std::snprintf(number, sizeof number, "%.*g", digits, v);
        if (std::strtod(number, nullptr) == v) break;
    }
    return number;
#endif
}

// window comes in by value and only its width and height change, so the result keeps the caller's
// fullscreen, scaling and look.
std::optional<WindowChoices> withSizeText(WindowChoices window, std::string_view text) {
    // Splits at the first x of either case. A second one stays in the height's part, where
    // numberOf refuses it: "960x720x2" leaves "720x2". A missing side, as in "x720", is an empty
    // text and is refused too.
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto w = numberOf(text.substr(0, x)), h = numberOf(text.substr(x + 1));
    // The two optionals must be tested before they are dereferenced. The limits themselves are
    // allowed sizes.
    if (!w || !h || *w < MIN_WINDOW_WIDTH || *h < MIN_WINDOW_HEIGHT || *w > MAX_WINDOW_SIDE ||
        *h > MAX_WINDOW_SIDE)
        return std::nullopt;
    window.width = *w;
    window.height = *h;
    return window;
}

// Must stay readable by withSizeText, because withPlayerChoices carries a new size over as this
// text.
std::string sizeText(const WindowChoices& window) {
    return std::to_string(window.width) + "x" + std::to_string(window.height);
}

// The match is exact, case included: "Hold" gives nullopt.
std::optional<FireMode> fireModeOfName(std::string_view name) {
    if (name == FIRE_NAMES[FIRE_HOLD]) return FIRE_HOLD;
    if (name == FIRE_NAMES[FIRE_TOGGLE]) return FIRE_TOGGLE;
    return std::nullopt;
}

const char* fireModeName(FireMode mode) {
    // Every mode but FIRE_TOGGLE reads as "hold", so the index can't leave the array.
    return FIRE_NAMES[mode == FIRE_TOGGLE ? 1 : 0];
}

// Two answers in one: whether the name is known, and which mode it means. "desktop" gives an
// optional that holds false, so callers must test for a value and not take the optional itself as
// the mode.
std::optional<bool> exclusiveFullscreenOfName(std::string_view name) {
    if (name == "desktop") return false;
    if (name == "exclusive") return true;
    return std::nullopt;
}

const char* fullscreenModeName(bool exclusive) {
    return exclusive ? "exclusive" : "desktop";
}

bool validDeadzone(double deadzone) {
    // Both ends are excluded, and NaN fails the comparisons, so it is refused as well.
    return deadzone > 0.0 && deadzone < 1.0;
}

bool validTouchSize(double size) {
    return size >= MIN_TOUCH_SIZE && size <= MAX_TOUCH_SIZE;
}

bool validTouchOpacity(double opacity) {
    return opacity >= MIN_TOUCH_OPACITY && opacity <= MAX_TOUCH_OPACITY;
}

namespace {
std::optional<double> decimalOf(std::string_view text) {
    // strtod needs a terminating zero, which a string_view doesn't promise, hence the copy.
    std::string t(text);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // For an empty text strtod stops at once on the terminating zero, so the test of end alone
    // would let it pass as 0. isfinite refuses "inf", "nan" and numbers too large for a double,
    // such as "1e999".
    if (t.empty() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Carries the promise of SettingRow::parse: without a value s is left alone and the result is
// false. store is a plain function pointer, so the lambdas given to it can't capture, and callers
// must spell out Value because it can't be deduced from a lambda.
template <class Value>
bool setIf(std::optional<Value> v, Settings& s, void (*store)(Settings&, Value)) {
    if (v) store(s, *v);
    return v.has_value();
}

template <class List, class Name> std::vector<std::string> namesOf(const List& list, Name name) {
    std::vector<std::string> out;
    for (const auto& v : list) out.push_back(name(v));
    return out;
}

// The names bound to action, or false and wrongName; list takes them.
template <class Value, class Parse>
bool bindNames(std::vector<Value>& list, const std::vector<std::string>& names, Parse parse,
               std::string& wrongName) {
    // Names are gathered here first, so an unknown one leaves list as it was, with wrongName set
    // to the first that fails. No names at all is valid and empties the list.
    std::vector<Value> values;
    for (const std::string& n : names) {
        std::optional<Value> v = parse(n);
        if (!v) {
            wrongName = n;
            return false;
        }
        values.push_back(*v);
    }
    list = values;
    return true;
}
} // namespace

namespace {
// The order here is the order in which settingsText prints the entries. In each row parse must
// accept what print writes, since withPlayerChoices passes values from one Settings to another
// that way.
const SettingRow ROWS[] = {
    {"fullscreen", "Fullscreen from the start (F11 and Alt+Enter switch it in the game).\n",
     SettingValue::Bool, "true or false", "--fullscreen", nullptr, "start fullscreen", "--window",
     "start in a window", "",
     [](std::string_view t, Settings& s) {
         // Anything but the exact words "true" and "false" becomes nullopt, so "TRUE" and "1" are
         // refused.
         return setIf<bool>(t == "true"    ? std::optional(true)
                            : t == "false" ? std::optional(false)
                                           : std::nullopt,
                            s, [](Settings& to, bool v) { to.window.fullscreen = v; });
     },
     [](const Settings& s) { return std::string(s.window.fullscreen ? "true" : "false"); }, true},
    {"size", "The window's size when not fullscreen, \"WIDTHxHEIGHT\" (at least 320x200).\n",
     SettingValue::Text, "\"WIDTHxHEIGHT\", at least 320x200", "--size", "WxH",
     "the window's size in points, at least 320x200", nullptr, nullptr,
     "WIDTHxHEIGHT, at least 320x200",
     [](std::string_view t, Settings& s) {
         // Storing the whole WindowChoices is right only because withSizeText starts from s.window
         // and so brings the other choices along.
         return setIf<WindowChoices>(withSizeText(s.window, t), s,
                                     [](Settings& to, WindowChoices w) { to.window = w; });
     },
     [](const Settings& s) { return sizeText(s.window); }, true},
    {"fullscreen-mode",
     "\"desktop\": fullscreen covers the desktop at its own mode; \"exclusive\": the display "
     "is\nasked for its mode nearest 70 Hz, where it offers one.\n",
     SettingValue::Text, "\"desktop\" or \"exclusive\"", nullptr, nullptr, nullptr, nullptr,
     nullptr, "",
     [](std::string_view t, Settings& s) {
         return setIf<bool>(exclusiveFullscreenOfName(t), s,
                            [](Settings& to, bool v) { to.exclusiveFullscreen = v; });
     },
     [](const Settings& s) { return std::string(fullscreenModeName(s.exclusiveFullscreen)); },
     false},
    {"pacing",
     "\"retrace\": the game's own 70.086 Hz, the newest frame at each refresh; \"vrr\": each "
     "frame\nshown when made, for adaptive-sync displays; \"display\": one step per refresh of "
     "a\n56-75 Hz display, smooth but not at the original speed.\n",
     SettingValue::Text, "\"retrace\", \"vrr\" or \"display\"", "--pacing", "retrace|vrr|display",
     "retrace: the game's own 70.086 Hz clock, the newest frame at each refresh; vrr: each "
     "frame shown as soon as it is made, for adaptive-sync displays; display: one step per "
     "refresh of a 56-75 Hz display, smooth but not at the original speed (any other display "
     "runs as retrace, and --stats says so)",
     nullptr, nullptr, "retrace, vrr or display",
     [](std::string_view t, Settings& s) {
         return setIf<PacingMode>(pacingModeNamed(t), s,
                                  [](Settings& to, PacingMode m) { to.pacing = m; });
     },
     [](const Settings& s) { return std::string(pacingModeName(s.pacing)); }, false},
    {"scale",
     "How the picture fills the window (F10): \"aspect\" (4:3, as the monitor showed it),\n"
     "\"integer\" (whole multiples, square pixels) or \"stretch\" (the whole window).\n",
     SettingValue::Text, "\"aspect\", \"integer\" or \"stretch\"", "--scale",
     "aspect|integer|stretch",
     "how the picture fills the window: 4:3, whole multiples, or all of it (F10)", nullptr, nullptr,
     "aspect, integer or stretch",
     [](std::string_view t, Settings& s) {
         return setIf<ScalingMode>(scalingOfSettingName(t), s,
                                   [](Settings& to, ScalingMode m) { to.window.scaling = m; });
     },
     [](const Settings& s) { return std::string(scalingSettingName(s.window.scaling)); }, true},
    {"look",
     "How the picture is drawn (F9): \"sharp\" pixels, or \"crt\", as a monitor of the time "
     "showed it:\nbeam lines with dark gaps and an aperture grille.\n",
     SettingValue::Text, "\"sharp\" or \"crt\"", "--look", "sharp|crt",
     "sharp pixels, or as a monitor of the time showed it: beam lines, gaps, a grille (F9)",
     nullptr, nullptr, "sharp or crt",
     [](std::string_view t, Settings& s) {
         return setIf<Look>(lookNamed(t), s, [](Settings& to, Look l) { to.window.look = l; });
     },
     [](const Settings& s) { return std::string(lookName(s.window.look)); }, true},
    {"speed", "The game's speed, 0.5 to 1.0 in steps of 0.05; 1.0 is the game as defined.\n",
     SettingValue::Number, "0.5 to 1.0 in steps of 0.05", "--speed", "0.5..1.0",
     "the game slowed: 0.5 to 1.0 in steps of 0.05 (1.0, the default, is the game as defined)",
     nullptr, nullptr, "0.5 to 1.0 in steps of 0.05",
     [](std::string_view t, Settings& s) {
         std::optional<double> v = decimalOf(t);
         // The speed is stored as an int. Text that is no number and a number for which
         // speedHundredths gives no value are refused alike.
         return setIf<int>(v ? speedHundredths(*v) : std::nullopt, s,
                           [](Settings& to, int h) { to.speed = h; });
     },
     [](const Settings& s) { return speedText(s.speed); }, false},
    {"fire",
     "\"hold\": fire while a fire key is held; \"toggle\": one press holds fire until "
     "the next.\n",
     SettingValue::Text, "\"hold\" or \"toggle\"", "--fire", "hold|toggle",
     "fire while held, or one press on and the next off", nullptr, nullptr, "hold or toggle",
     [](std::string_view t, Settings& s) {
         return setIf<FireMode>(fireModeOfName(t), s,
                                [](Settings& to, FireMode m) { to.controls.fire = m; });
     },
     [](const Settings& s) { return std::string(fireModeName(s.controls.fire)); }, false},
    {"deadzone", "The pad sticks' dead zone, a fraction of their travel.\n", SettingValue::Number,
     "a fraction between 0 and 1", nullptr, nullptr, nullptr, nullptr, nullptr, "",
     [](std::string_view t, Settings& s) {
         std::optional<double> d = decimalOf(t);
         // The range is checked before the store, so "1" reads as a number but leaves the old dead
         // zone in place.
         return setIf<double>(d && validDeadzone(*d) ? d : std::nullopt, s,
                              [](Settings& to, double v) { to.controls.deadzone = v; });
     },
     [](const Settings& s) { return settingNumberText(s.controls.deadzone); }, false},
    {"touch-size",
     "The page's touch controls: their size (0.5 to 2, 1 as drawn) and their opacity over\nthe "
     "picture (0.1 to 1).\n",
     SettingValue::Number, "a number from 0.5 to 2", nullptr, nullptr, nullptr, nullptr, nullptr,
     "",
     [](std::string_view t, Settings& s) {
         std::optional<double> d = decimalOf(t);
         // The limits are tested through constants, while the row's comment and expected text
         // repeat them as words; change them together.
         return setIf<double>(d && validTouchSize(*d) ? d : std::nullopt, s,
                              [](Settings& to, double v) { to.touch.size = v; });
     },
     [](const Settings& s) { return settingNumberText(s.touch.size); }, false},
    {"touch-opacity", "", SettingValue::Number, "a number from 0.1 to 1", nullptr, nullptr, nullptr,
     nullptr, nullptr, "",
     [](std::string_view t, Settings& s) {
         // This row has an empty comment, so its entry prints directly below touch-size, whose
         // comment describes both. Keep the two rows adjacent and in this order.
         std::optional<double> d = decimalOf(t);
         return setIf<double>(d && validTouchOpacity(*d) ? d : std::nullopt, s,
                              [](Settings& to, double v) { to.touch.opacity = v; });
     },
     [](const Settings& s) { return settingNumberText(s.touch.opacity); }, false},
};

// The functions use the action as an index without a check, so callers must pass 0 to ACTION_COUNT
// - 1.
const BindingTable TABLES[] = {
    {"keys", "key",
     "The keys of each action, by their names (zarko --list-keys); a chord as \"Alt+Return\".\n"
     "Binding an action replaces its keys; a key bound to no action sends its own.\n",
     [](const Settings& s, int a) { return namesOf(s.controls.keys[size_t(a)], keyChordName); },
     [](Settings& s, int a, const std::vector<std::string>& names, std::string& wrong) {
         // Replaces this action's keys only. Taking a key away from another action that has it is
         // left to the caller, as readBindings does.
         return bindNames(s.controls.keys[size_t(a)], names, keyChordOfName, wrong);
     }},
    {"pad", "pad control",
     "The pad's buttons and axis directions of each action, by their names (zarko "
     "--list-keys).\n",
     [](const Settings& s, int a) { return namesOf(s.controls.pad[size_t(a)], padControlName); },
     [](Settings& s, int a, const std::vector<std::string>& names, std::string& wrong) {
         return bindNames(s.controls.pad[size_t(a)], names, padControlOfName, wrong);
     }},
};

} // namespace

// The spans carry the arrays' lengths, so a new row reaches every loop over them with no count to
// update.
const std::span<const SettingRow> SETTING_ROWS = ROWS;
const std::span<const BindingTable> BINDING_TABLES = TABLES;

const char* actionNote(int action) {
    // The remainder keeps any number inside the array: ACTION_COUNT itself gives the first note.
    return ACTION_NOTES[size_t(action) % ACTION_COUNT];
}

Settings withPlayerChoices(Settings saved, const Settings& started, const Settings& ended) {
    // Values are compared as printed text. With 960x720 saved and 1280x800 set for the run, an
    // untouched window prints the same at start and end, and 960x720 stays; resized to 1000x700,
    // that size is parsed into saved. A change undone before the end counts as none.
    for (const SettingRow& row : SETTING_ROWS)
        if (row.saved && row.print(ended) != row.print(started)) row.parse(row.print(ended), saved);
    return saved;
}

std::string quotedText(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // The backslash goes in before the character it escapes, so a"b becomes "a\"b" with its
        // outer quotes.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string settingsText(const Settings& s) {
    auto commented = [](const char* lines) {
        std::string out;
        // Each pass takes one line and drops its newline. A last line without one is taken whole,
        // and an empty text gives no comment line at all.
        for (std::string_view rest = lines; !rest.empty();) {
            std::size_t end = rest.find('\n');
            out += "# " + std::string(rest.substr(0, end)) + "\n";
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        return out;
    };
    std::string t;
    // The plain settings must come before the tables: in TOML a key below a [keys] header would
    // belong to that table.
    for (const SettingRow& row : SETTING_ROWS) {
        // Only Text values are quoted. valueText checks the kind of the TOML value, so a quoted
        // number or boolean would be refused when read back.
        std::string value = row.print(s);
        t += commented(row.comment) + row.key + " = " +
             (row.value == SettingValue::Text ? quotedText(value) : value) + "\n";
    }
    for (const BindingTable& table : BINDING_TABLES) {
        t += "\n" + commented(table.comment) + "[" + table.name + "]\n";
        for (int a = 0; a < ACTION_COUNT; ++a) {
            // An action with no names prints as [], which readBindings takes as bound to nothing;
            // an entry left out would mean the defaults instead.
            std::vector<std::string> names = table.names(s, a);
            std::string list = "[";
            for (size_t i = 0; i < names.size(); ++i)
                list += (i ? ", " : "") + quotedText(names[i]);
            t += std::string("# ") + actionNote(a) + "\n" + actionName(a) + " = " + list + "]\n";
        }
    }
    return t;
}
