// bindings.h -- the player's actions and the keys and pad controls bound to them
//
// The first six actions stand for keys of the game: whatever is bound to them makes the
// keyboard handler receive the bytes of the game's own key (Up, Down, Left, Right, Space,
// Escape), so the game cannot tell a remapped key from its own; binding one of them replaces its
// default keys, which then send nothing. The other five belong to the window: their freed
// default keys and every key bound to no action send their own bytes, as they always have. Keys
// are numbered as in keys.h and pad controls by indices of their own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/keys.h"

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
    ACTION_LOOK,
};
constexpr int ACTION_COUNT = 11;
// Actions below this one hold a key of the game; the rest happen once per press.
constexpr int GAME_ACTION_COUNT = 6;
// The names the settings use: "up", "down", ..., "scale".
const char* actionName(int action);
std::optional<int> actionOfName(std::string_view name);

// Modifiers a chord asks for; either side's key counts.
enum ChordModifier : uint8_t { CHORD_CTRL = 1, CHORD_SHIFT = 2, CHORD_ALT = 4, CHORD_GUI = 8 };

struct KeyChord {
    KeyId key = 0;
    uint8_t modifiers = 0; // ChordModifier bits that must be held with the key
    bool operator==(const KeyChord&) const = default;
};

// A pad control is a button or one direction of an axis: index PAD_AXIS_BASE + 2 * axis for the
// negative side, + 1 for the positive side. Buttons are named by position (south is the bottom
// face button whatever its label says), in this order:
enum PadButton : uint8_t {
    PAD_SOUTH,
    PAD_EAST,
    PAD_WEST,
    PAD_NORTH,
    PAD_BACK,
    PAD_GUIDE,
    PAD_START,
    PAD_LEFT_STICK,
    PAD_RIGHT_STICK,
    PAD_LEFT_SHOULDER,
    PAD_RIGHT_SHOULDER,
    PAD_DPAD_UP,
    PAD_DPAD_DOWN,
    PAD_DPAD_LEFT,
    PAD_DPAD_RIGHT,
    PAD_MISC,
    PAD_PADDLE_1,
    PAD_PADDLE_2,
    PAD_PADDLE_3,
    PAD_PADDLE_4,
    PAD_TOUCHPAD,
};
constexpr int PAD_BUTTON_COUNT = 21;
// Axes; y grows downward, and a trigger travels only its positive way.
enum PadAxis : uint8_t {
    PAD_LEFT_X,
    PAD_LEFT_Y,
    PAD_RIGHT_X,
    PAD_RIGHT_Y,
    PAD_LEFT_TRIGGER,
    PAD_RIGHT_TRIGGER,
};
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

// The keys: the cursor keys, Space, Escape, Pause and P, F12, F11 and Alt+Enter, F10, F9; the
// d-pad and the left stick, the south and west buttons, Start, Back, and for the window's
// actions north (screenshot), the shoulders (fullscreen, scaling) and the right stick's press
// (the look).
Bindings defaultBindings();

// The keys' names (keys.h), case ignored, with "Ctrl+", "Shift+", "Alt+" and "GUI+" in front for
// a chord: "Space", "Left Ctrl", "Alt+Return".
std::optional<KeyChord> keyChordOfName(std::string_view name);
std::string keyChordName(const KeyChord& chord);
// The pad controls' names: "a", "dpup", "back"; an axis direction "leftx-", "lefty+"; the
// triggers "lefttrigger", "righttrigger".
std::optional<int> padControlOfName(std::string_view name);
std::string padControlName(int control);
// Every pad control's name, buttons first.
std::vector<std::string> padControlNames();
