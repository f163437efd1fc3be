// gamepads.cpp -- a pad's buttons and stick as the keys it holds
#include "platform/web/gamepads.h"

namespace {
enum PadKeyBit : uint8_t {
    BIT_UP = 1 << ACTION_UP,
    BIT_DOWN = 1 << ACTION_DOWN,
    BIT_LEFT = 1 << ACTION_LEFT,
    BIT_RIGHT = 1 << ACTION_RIGHT,
    BIT_FIRE = 1 << ACTION_FIRE,
    BIT_ESCAPE = 1 << ACTION_QUIT,
};

// One axis of the stick, read as SDL reads one (32767 at the end of its travel): a direction
// engages past the dead zone and holds until back inside its release threshold.
uint8_t stickAxis(uint8_t engaged, double value, const StickThresholds& t, uint8_t negative,
                  uint8_t positive) {
    double v = value * 32767.0;
    uint8_t out = 0;
    if (v <= -t.engage || ((engaged & negative) && v < -t.release)) out |= negative;
    if (v >= t.engage || ((engaged & positive) && v > t.release)) out |= positive;
    return out;
}
} // namespace

uint8_t GamepadKeys::keysOf(Pad& pad, const PadReading& r) {
    pad.stick = uint8_t(stickAxis(pad.stick, r.stickX, stick, BIT_LEFT, BIT_RIGHT) |
                        stickAxis(pad.stick, r.stickY, stick, BIT_UP, BIT_DOWN));
    uint8_t keys = pad.stick;
    if (r.buttons[STANDARD_DPAD_UP]) keys |= BIT_UP;
    if (r.buttons[STANDARD_DPAD_DOWN]) keys |= BIT_DOWN;
    if (r.buttons[STANDARD_DPAD_LEFT]) keys |= BIT_LEFT;
    if (r.buttons[STANDARD_DPAD_RIGHT]) keys |= BIT_RIGHT;
    if (r.buttons[STANDARD_SOUTH] || r.buttons[STANDARD_WEST]) keys |= BIT_FIRE;
    if (r.buttons[STANDARD_START]) keys |= BIT_ESCAPE;
    return keys;
}
