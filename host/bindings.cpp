// bindings.cpp -- action names, today's bindings, chords and the pad controls' names
#include "host/bindings.h"

#include <cmath>
#include <strings.h>

// Buttons and axis directions share one range of ints, so a button index reaching the axis base
// would stand for two controls.
static_assert(PAD_BUTTON_COUNT <= PAD_AXIS_BASE);

namespace {
// Indexed by Action, so the order must follow the enum. A name left out would leave a null entry
// at the end, which actionOfName would then compare with.
constexpr const char* ACTION_NAMES[ACTION_COUNT] = {
    "up",    "down",       "left",       "right", "fire", "quit",
    "pause", "screenshot", "fullscreen", "scale", "look",
};

// In PadButton's order.
constexpr const char* BUTTON_NAMES[PAD_BUTTON_COUNT] = {
    // clang-format off
    "a", "b", "x", "y", "back", "guide", "start",
    "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright",
    "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad",
    // clang-format on
};
constexpr const char* AXIS_NAMES[PAD_AXIS_COUNT] = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
};

struct ModifierName {
    const char* name;
    uint8_t bit;
};
// keyChordName writes the prefixes in this order; keyChordOfName takes them in any order.
constexpr ModifierName MODIFIERS[] = {
    {"Ctrl", CHORD_CTRL}, {"Shift", CHORD_SHIFT}, {"Alt", CHORD_ALT}, {"GUI", CHORD_GUI}};

// The sizes are compared first because a view need not end in a zero byte, and the comparison then
// stays within both.
bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool isTrigger(int axis) {
    return axis == PAD_LEFT_TRIGGER || axis == PAD_RIGHT_TRIGGER;
}

KeyChord key(KeyId k, uint8_t modifiers = 0) {
    return {k, modifiers};
}
int axis(PadAxis a, bool positive) {
    return padAxisControl(int(a), positive);
}
} // namespace

const char* actionName(int action) {
    return action >= 0 && action < ACTION_COUNT ? ACTION_NAMES[action] : "";
}

// Case counts here, unlike in the names of keys and pad controls.
std::optional<int> actionOfName(std::string_view name) {
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (name == ACTION_NAMES[a]) return a;
    return std::nullopt;
}

StickThresholds stickThresholds(double deadzone) {
    int engage = int(std::lround(deadzone * 32768.0));
    // The product is taken before the division, as 5 / 8 alone would be 0 in ints: 16000 gives
    // 80000 / 8 = 10000.
    return {engage, engage * 5 / 8};
}

Bindings defaultBindings() {
    Bindings b;
    b.keys[ACTION_UP] = {key(KEY_UP)};
    b.keys[ACTION_DOWN] = {key(KEY_DOWN)};
    b.keys[ACTION_LEFT] = {key(KEY_LEFT)};
    b.keys[ACTION_RIGHT] = {key(KEY_RIGHT)};
    b.keys[ACTION_FIRE] = {key(KEY_SPACE)};
    b.keys[ACTION_QUIT] = {key(KEY_ESCAPE)};
    b.keys[ACTION_PAUSE] = {key(KEY_PAUSE), key(KEY_P)};
    b.keys[ACTION_SCREENSHOT] = {key(KEY_F12)};
    // Return and the keypad's Enter are separate keys, so each needs its own chord.
    b.keys[ACTION_FULLSCREEN] = {key(KEY_F11), key(KEY_RETURN, CHORD_ALT),
                                 key(KEY_KEYPAD_ENTER, CHORD_ALT)};
    b.keys[ACTION_SCALE] = {key(KEY_F10)};
    b.keys[ACTION_LOOK] = {key(KEY_F9)};
    // Y grows downward, so up is the axis's negative side: 32 + 2 * 1 + 0 = 34.
    b.pad[ACTION_UP] = {PAD_DPAD_UP, axis(PAD_LEFT_Y, false)};
    b.pad[ACTION_DOWN] = {PAD_DPAD_DOWN, axis(PAD_LEFT_Y, true)};
    b.pad[ACTION_LEFT] = {PAD_DPAD_LEFT, axis(PAD_LEFT_X, false)};
    b.pad[ACTION_RIGHT] = {PAD_DPAD_RIGHT, axis(PAD_LEFT_X, true)};
    b.pad[ACTION_FIRE] = {PAD_SOUTH, PAD_WEST};
    b.pad[ACTION_QUIT] = {PAD_START};
    b.pad[ACTION_PAUSE] = {PAD_BACK};
    // A game played without a keyboard still reaches every window action.
    b.pad[ACTION_SCREENSHOT] = {PAD_NORTH};
    b.pad[ACTION_SCALE] = {PAD_RIGHT_SHOULDER};
    b.pad[ACTION_FULLSCREEN] = {PAD_LEFT_SHOULDER};
    b.pad[ACTION_LOOK] = {PAD_RIGHT_STICK};
    return b;
}

// Passes repeat until one strips nothing, so the order of the prefixes does not matter:
// "Alt+Ctrl+Return" loses "Alt+" in the first pass and "Ctrl+" in the second. A modifier given
// twice sets the same bit again.
std::optional<KeyChord> keyChordOfName(std::string_view name) {
    KeyChord chord;
    // "Keypad +" ends in a plus of its own: only a modifier's name counts as a prefix.
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const ModifierName& m : MODIFIERS) {
            size_t n = std::char_traits<char>::length(m.name);
            // Something must remain after the plus, so "Ctrl+" alone is not stripped and goes to
            // keyOfName whole. The size test also keeps name[n] in range.
            if (name.size() > n + 1 && name[n] == '+' && equalNoCase(name.substr(0, n), m.name)) {
                chord.modifiers |= m.bit;
                name.remove_prefix(n + 1);
                stripped = true;
            }
        }
    }
    std::optional<KeyId> k = keyOfName(name);
    if (!k) return std::nullopt;
    chord.key = *k;
    return chord;
}

std::string keyChordName(const KeyChord& chord) {
    std::string name;
    for (const ModifierName& m : MODIFIERS)
        if (chord.modifiers & m.bit) name += std::string(m.name) + "+";
    return name + keyName(chord.key);
}

std::optional<int> padControlOfName(std::string_view name) {
    std::string text(name);
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b)
        if (equalNoCase(text, BUTTON_NAMES[b])) return b;
    // An empty text has no last character to read; its sign of 0 matches neither direction.
    char sign = text.empty() ? 0 : text.back();
    std::string base = sign == '-' || sign == '+' ? text.substr(0, text.size() - 1) : text;
    for (int a = 0; a < PAD_AXIS_COUNT; ++a) {
        if (!equalNoCase(base, AXIS_NAMES[a])) continue;
        // A trigger only travels one way; a stick needs its direction.
        if (isTrigger(a))
            return sign == '-' ? std::nullopt : std::optional(padAxisControl(a, true));
        // "leftx-" gives 32 and "leftx+" 33, while a bare "leftx" is refused. A trigger takes its
        // name bare or with a plus: "lefttrigger" is 41 either way.
        if (sign != '-' && sign != '+') return std::nullopt;
        return padAxisControl(a, sign == '+');
    }
    return std::nullopt;
}

std::string padControlName(int control) {
    if (control >= 0 && control < PAD_BUTTON_COUNT) return BUTTON_NAMES[control];
    int a = (control - PAD_AXIS_BASE) / 2;
    // Division rounds toward zero, so control 31 would give axis 0 and pass for "leftx"; the test
    // against the base turns away the gap between buttons and axes, and negative numbers too.
    if (control < PAD_AXIS_BASE || a >= PAD_AXIS_COUNT) return "";
    std::string base = AXIS_NAMES[a];
    if (isTrigger(a)) return base;
    return base + ((control - PAD_AXIS_BASE) % 2 ? "+" : "-");
}

std::vector<std::string> padControlNames() {
    std::vector<std::string> names;
    for (int c = 0; c < PAD_CONTROL_LIMIT; ++c) {
        std::string n = padControlName(c);
        // Both directions of a trigger have the same name, which reads back as the positive one.
        // 40 is named "lefttrigger" but returns as 41, so it is skipped and each trigger is listed
        // once.
        if (!n.empty() && (c < PAD_AXIS_BASE || padControlOfName(n) == c)) names.push_back(n);
    }
    return names;
}
