// bindings.cpp -- action names, today's bindings, and key and pad names through SDL's tables
#include "platform/sdl/bindings.h"

#include <SDL.h>
#include <cmath>
#include <strings.h>

// Maps actions to keys and pad controls, and turns those into names and back through SDL's tables.
// Names are read into plain numbers: scancodes with modifier bits for keys, and for the pad either
// SDL's button index or an axis direction counted from PAD_AXIS_BASE. The listing functions read
// key and axis names back to leave out those that lead to another number. These checks stop the
// build if SDL's counts differ from the header's.
static_assert(PAD_BUTTON_COUNT == SDL_CONTROLLER_BUTTON_MAX);
static_assert(PAD_AXIS_COUNT == SDL_CONTROLLER_AXIS_MAX);
// Buttons take 0 to 20 and axes start at 32, so one number can't mean both.
static_assert(PAD_BUTTON_COUNT <= PAD_AXIS_BASE);

namespace {
// Indexed by Action, so the order must follow the enum.
constexpr const char* ACTION_NAMES[ACTION_COUNT] = {
    "up", "down", "left", "right", "fire", "quit", "pause", "screenshot", "fullscreen", "scale",
};

struct ModifierName {
    const char* name;
    uint8_t bit;
};
// This order is also the one keyChordName writes prefixes in, whatever order they were read in.
constexpr ModifierName MODIFIERS[] = {
    {"Ctrl", CHORD_CTRL}, {"Shift", CHORD_SHIFT}, {"Alt", CHORD_ALT}, {"GUI", CHORD_GUI}};

bool equalNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because a string_view need not end in a zero, and strncasecmp
    // must not read past it.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool isTrigger(int axis) {
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

KeyChord key(SDL_Scancode sc, uint8_t modifiers = 0) {
    return {int(sc), modifiers};
}
int button(SDL_GameControllerButton b) {
    return int(b);
}
int axis(SDL_GameControllerAxis a, bool positive) {
    return padAxisControl(int(a), positive);
}
} // namespace

const char* actionName(int action) {
    return action >= 0 && action < ACTION_COUNT ? ACTION_NAMES[action] : "";
}

std::optional<int> actionOfName(std::string_view name) {
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (name == ACTION_NAMES[a]) return a;
    return std::nullopt;
}

StickThresholds stickThresholds(double deadzone) {
    int engage = int(std::lround(deadzone * 32768.0));
    // Multiplies before dividing, to stay in whole numbers: a dead zone of 0.25 engages at 8192
    // and releases at 5120.
    return {engage, engage * 5 / 8};
}

Bindings defaultBindings() {
    Bindings b;
    b.keys[ACTION_UP] = {key(SDL_SCANCODE_UP)};
    b.keys[ACTION_DOWN] = {key(SDL_SCANCODE_DOWN)};
    b.keys[ACTION_LEFT] = {key(SDL_SCANCODE_LEFT)};
    b.keys[ACTION_RIGHT] = {key(SDL_SCANCODE_RIGHT)};
    b.keys[ACTION_FIRE] = {key(SDL_SCANCODE_SPACE)};
    b.keys[ACTION_QUIT] = {key(SDL_SCANCODE_ESCAPE)};
    b.keys[ACTION_PAUSE] = {key(SDL_SCANCODE_PAUSE), key(SDL_SCANCODE_P)};
    b.keys[ACTION_SCREENSHOT] = {key(SDL_SCANCODE_F12)};
    b.keys[ACTION_FULLSCREEN] = {key(SDL_SCANCODE_F11), key(SDL_SCANCODE_RETURN, CHORD_ALT),
                                 key(SDL_SCANCODE_KP_ENTER, CHORD_ALT)};
    b.keys[ACTION_SCALE] = {key(SDL_SCANCODE_F10)};
    // SDL's vertical stick axis grows downwards, so up is the negative side.
    b.pad[ACTION_UP] = {button(SDL_CONTROLLER_BUTTON_DPAD_UP),
                        axis(SDL_CONTROLLER_AXIS_LEFTY, false)};
    b.pad[ACTION_DOWN] = {button(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                          axis(SDL_CONTROLLER_AXIS_LEFTY, true)};
    b.pad[ACTION_LEFT] = {button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                          axis(SDL_CONTROLLER_AXIS_LEFTX, false)};
    b.pad[ACTION_RIGHT] = {button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                           axis(SDL_CONTROLLER_AXIS_LEFTX, true)};
    b.pad[ACTION_FIRE] = {button(SDL_CONTROLLER_BUTTON_A), button(SDL_CONTROLLER_BUTTON_X)};
    b.pad[ACTION_QUIT] = {button(SDL_CONTROLLER_BUTTON_START)};
    b.pad[ACTION_PAUSE] = {button(SDL_CONTROLLER_BUTTON_BACK)};
    return b;
}

std::optional<KeyChord> keyChordOfName(std::string_view name) {
    KeyChord chord;
    // "Keypad +" ends in a plus of its own: only a modifier's name counts as a prefix.
    for (bool stripped = true; stripped;) {
        // Repeats until a pass strips nothing, so prefixes may come in any order. With
        // "ctrl+alt+a" one pass takes both; "alt+ctrl+a" needs a second pass for Ctrl.
        stripped = false;
        for (const ModifierName& m : MODIFIERS) {
            size_t n = std::char_traits<char>::length(m.name);
            // Something must follow the plus, so a bare "Ctrl+" isn't stripped to an empty key
            // name.
            if (name.size() > n + 1 && name[n] == '+' && equalNoCase(name.substr(0, n), m.name)) {
                chord.modifiers |= m.bit;
                name.remove_prefix(n + 1);
                stripped = true;
            }
        }
    }
    // SDL reads the name as a C string.
    SDL_Scancode sc = SDL_GetScancodeFromName(std::string(name).c_str());
    if (sc == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    chord.scancode = int(sc);
    return chord;
}

std::string keyChordName(const KeyChord& chord) {
    std::string name;
    for (const ModifierName& m : MODIFIERS)
        if (chord.modifiers & m.bit) name += std::string(m.name) + "+";
    return name + SDL_GetScancodeName(SDL_Scancode(chord.scancode));
}

std::optional<int> padControlOfName(std::string_view name) {
    std::string text(name);
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b)
        if (equalNoCase(text, SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b))))
            return b;
    // Button names were tried whole first; only now is a trailing sign split off. "lefty+" becomes
    // base "lefty", axis 1, and gives 32 + 2 + 1 = 35.
    char sign = text.empty() ? 0 : text.back();
    std::string base = sign == '-' || sign == '+' ? text.substr(0, text.size() - 1) : text;
    for (int a = 0; a < PAD_AXIS_COUNT; ++a) {
        if (!equalNoCase(base, SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(a))))
            continue;
        // A trigger only travels one way; a stick needs its direction.
        if (isTrigger(a))
            return sign == '-' ? std::nullopt : std::optional(padAxisControl(a, true));
        if (sign != '-' && sign != '+') return std::nullopt;
        return padAxisControl(a, sign == '+');
    }
    return std::nullopt;
}

std::string padControlName(int control) {
    if (control >= 0 && control < PAD_BUTTON_COUNT)
        return SDL_GameControllerGetStringForButton(SDL_GameControllerButton(control));
    // Undoes padAxisControl: 35 gives axis 1, and the odd offset 3 gives "+".
    int a = (control - PAD_AXIS_BASE) / 2;
    // The lower bound is tested on control itself, since the division rounds towards zero and
    // would turn 31 into axis 0.
    if (control < PAD_AXIS_BASE || a >= PAD_AXIS_COUNT) return "";
    std::string base = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(a));
    if (isTrigger(a)) return base;
    return base + ((control - PAD_AXIS_BASE) % 2 ? "+" : "-");
}

std::vector<std::string> keyNames() {
    std::vector<std::string> names;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        std::string n = SDL_GetScancodeName(SDL_Scancode(sc));
        // A name SDL gives two keys (Return) reaches only the first.
        if (!n.empty() && SDL_GetScancodeFromName(n.c_str()) == SDL_Scancode(sc))
            names.push_back(n);
    }
    return names;
}

std::vector<std::string> padControlNames() {
    std::vector<std::string> names;
    for (int c = 0; c < PAD_CONTROL_LIMIT; ++c) {
        std::string n = padControlName(c);
        // Both sides of a trigger have the same name, which reads back as the positive side. For
        // the left trigger, 40 is dropped and 41 kept, so it is listed once.
        if (!n.empty() && (c < PAD_AXIS_BASE || padControlOfName(n) == c)) names.push_back(n);
    }
    return names;
}
