// bindings.h -- the player's actions and the keys and pad controls bound to them
//
// The first six actions stand for keys of the game: whatever is bound to them makes the
// keyboard handler receive the bytes of the game's own key (Up, Down, Left, Right, Space,
// Escape), so the game cannot tell a remapped key from its own. The other four belong to the
// window. A key bound to no action sends its own bytes, as it always has. No SDL type appears
// here: keys are SDL scancodes and pad controls are indices of their own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum Action : uint8_t {
    ACTION_UP,
    ACTION_DOWN,
    ACTION_LEFT,
    ACTION_RIGHT,
    ACTION_FIRE,
    ACTION_QUIT,
    ACTION_PAUSE,
    ACTION_SCREENSHOT,
    ACTION_FULLSCREEN,
    ACTION_SCALE,
};
constexpr int ACTION_COUNT = 10;
// Actions below this one hold a key of the game; the rest happen once per press.
constexpr int GAME_ACTION_COUNT = 6;
// The names the settings use: "up", "down", ..., "scale".
const char* actionName(int action);
std::optional<int> actionOfName(std::string_view name);

// Modifiers a chord asks for; either side's key counts.
enum ChordModifier : uint8_t { CHORD_CTRL = 1, CHORD_SHIFT = 2, CHORD_ALT = 4, CHORD_GUI = 8 };

struct KeyChord {
    int scancode = 0;      // SDL_Scancode
    uint8_t modifiers = 0; // ChordModifier bits that must be held with the key
    bool operator==(const KeyChord&) const = default;
};

// A pad control is a button (SDL_GameControllerButton) or one direction of an axis: index
// PAD_AXIS_BASE + 2 * axis for the negative side, + 1 for the positive side.
constexpr int PAD_BUTTON_COUNT = 21;
constexpr int PAD_AXIS_COUNT = 6;
constexpr int PAD_AXIS_BASE = 32;
constexpr int PAD_CONTROL_LIMIT = PAD_AXIS_BASE + 2 * PAD_AXIS_COUNT;
constexpr int padAxisControl(int axis, bool positive) {
    return PAD_AXIS_BASE + 2 * axis + (positive ? 1 : 0);
}

enum FireMode : uint8_t {
    FIRE_HOLD,   // fire while the key is held, as the game is played
    FIRE_TOGGLE, // one press holds fire down until the next press
};

// The stick's dead zone as a fraction of its travel (32768): the game has always engaged a
// direction at 16000 and let go of it inside 10000, five eighths of that.
constexpr double DEFAULT_DEADZONE = 16000.0 / 32768.0;
struct StickThresholds {
    int engage = 16000;
    int release = 10000;
};
// The thresholds of a dead zone: it engages at deadzone x 32768 and lets go inside five eighths
// of that.
StickThresholds stickThresholds(double deadzone);

struct Bindings {
    std::array<std::vector<KeyChord>, ACTION_COUNT> keys;
    std::array<std::vector<int>, ACTION_COUNT> pad;
    FireMode fire = FIRE_HOLD;
    double deadzone = DEFAULT_DEADZONE;
    bool operator==(const Bindings&) const = default;
};

// Today's keys: the cursor keys, Space, Escape, Pause and P, F12, F11 and Alt+Enter, F10; the
// d-pad and the left stick, the south and west buttons, Start, Back.
Bindings defaultBindings();

// SDL's key names (by position, as on a US keyboard), case ignored, with "Ctrl+", "Shift+",
// "Alt+" and "GUI+" in front for a chord: "Space", "Left Ctrl", "Alt+Return".
std::optional<KeyChord> keyChordOfName(std::string_view name);
std::string keyChordName(const KeyChord& chord);
// SDL's game-controller names: "a", "dpup", "back"; an axis direction "leftx-", "lefty+"; the
// triggers "lefttrigger", "righttrigger".
std::optional<int> padControlOfName(std::string_view name);
std::string padControlName(int control);
// Every name a binding may use, in SDL's order.
std::vector<std::string> keyNames();
std::vector<std::string> padControlNames();
