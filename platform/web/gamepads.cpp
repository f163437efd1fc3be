// gamepads.cpp -- a pad's buttons and stick as the keys it holds
#include "platform/web/gamepads.h"

namespace {
enum PadKeyBit : uint8_t {
    BIT_UP = 1,
    BIT_DOWN = 2,
    BIT_LEFT = 4,
    BIT_RIGHT = 8,
    BIT_FIRE = 16,
    BIT_ESCAPE = 32
};

// One axis of the stick: a direction engages past STICK_ENGAGE and holds until back inside
// STICK_RELEASE.
uint8_t stickAxis(uint8_t engaged, double value, uint8_t negative, uint8_t positive) {
    uint8_t out = 0;
    if (value <= -STICK_ENGAGE || ((engaged & negative) && value < -STICK_RELEASE)) out |= negative;
    if (value >= STICK_ENGAGE || ((engaged & positive) && value > STICK_RELEASE)) out |= positive;
    return out;
}
} // namespace

uint8_t GamepadKeys::keysOf(Pad& pad, const PadReading& r) {
    pad.stick = uint8_t(stickAxis(pad.stick, r.stickX, BIT_LEFT, BIT_RIGHT) |
                        stickAxis(pad.stick, r.stickY, BIT_UP, BIT_DOWN));
    uint8_t keys = pad.stick;
    if (r.buttons[PAD_DPAD_UP]) keys |= BIT_UP;
    if (r.buttons[PAD_DPAD_DOWN]) keys |= BIT_DOWN;
    if (r.buttons[PAD_DPAD_LEFT]) keys |= BIT_LEFT;
    if (r.buttons[PAD_DPAD_RIGHT]) keys |= BIT_RIGHT;
    if (r.buttons[PAD_SOUTH] || r.buttons[PAD_WEST]) keys |= BIT_FIRE;
    if (r.buttons[PAD_START]) keys |= BIT_ESCAPE;
    return keys;
}

int GamepadKeys::keyOf(int padKey) {
    static const int keys[PAD_KEY_COUNT] = {webKeyOf("ArrowUp"),   webKeyOf("ArrowDown"),
                                            webKeyOf("ArrowLeft"), webKeyOf("ArrowRight"),
                                            webKeyOf("Space"),     webKeyOf("Escape")};
    return keys[padKey];
}
