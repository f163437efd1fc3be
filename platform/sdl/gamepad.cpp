// gamepad.cpp -- controller events to held keys, and opening and closing the devices
#include "platform/sdl/gamepad.h"

namespace {
enum PadControl : uint16_t {
    DPAD_UP = 1 << 0,
    DPAD_DOWN = 1 << 1,
    DPAD_LEFT = 1 << 2,
    DPAD_RIGHT = 1 << 3,
    STICK_UP = 1 << 4,
    STICK_DOWN = 1 << 5,
    STICK_LEFT = 1 << 6,
    STICK_RIGHT = 1 << 7,
    BUTTON_SOUTH = 1 << 8,
    BUTTON_WEST = 1 << 9,
    BUTTON_START = 1 << 10,
};

struct PadKey {
    SDL_Scancode key;
    uint16_t controls; // any of these holds the key
};

constexpr PadKey PAD_KEYS[PAD_KEY_COUNT] = {
    {SDL_SCANCODE_UP, DPAD_UP | STICK_UP},
    {SDL_SCANCODE_DOWN, DPAD_DOWN | STICK_DOWN},
    {SDL_SCANCODE_LEFT, DPAD_LEFT | STICK_LEFT},
    {SDL_SCANCODE_RIGHT, DPAD_RIGHT | STICK_RIGHT},
    {SDL_SCANCODE_SPACE, BUTTON_SOUTH | BUTTON_WEST},
    {SDL_SCANCODE_ESCAPE, BUTTON_START},
};

uint16_t controlOfButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return DPAD_RIGHT;
    case SDL_CONTROLLER_BUTTON_A:
        return BUTTON_SOUTH;
    case SDL_CONTROLLER_BUTTON_X:
        return BUTTON_WEST;
    case SDL_CONTROLLER_BUTTON_START:
        return BUTTON_START;
    default:
        return 0;
    }
}

// One direction pair of the stick: the negative and positive bits after a new position, each
// kept as it was while the position lies between the two thresholds.
uint16_t stickPair(uint16_t controls, uint16_t negative, uint16_t positive, int value) {
    uint16_t out = controls & ~(negative | positive);
    bool neg = (controls & negative) ? value < -STICK_RELEASE : value <= -STICK_ENGAGE;
    bool pos = (controls & positive) ? value > STICK_RELEASE : value >= STICK_ENGAGE;
    if (neg) out |= negative;
    if (pos) out |= positive;
    return out;
}

void add(KeyBytesList& list, const KeyBytes& b) {
    if (b.count) list.items[size_t(list.count++)] = b;
}
} // namespace

PadState* PadTranslator::find(int32_t id) {
    for (PadState& p : pads)
        if (p.id == id && id >= 0) return &p;
    return nullptr;
}

bool PadTranslator::connect(int32_t id) {
    if (id < 0 || find(id)) return false;
    for (PadState& p : pads)
        if (p.id < 0) {
            p = {id, 0, 0};
            return true;
        }
    return false;
}

KeyBytesList PadTranslator::settle(KeyTranslator& keys, PadState& pad, uint16_t controls) {
    KeyBytesList out;
    pad.controls = controls;
    for (int k = 0; k < PAD_KEY_COUNT; ++k) {
        bool want = (controls & PAD_KEYS[k].controls) != 0;
        bool has = (pad.keys >> k) & 1;
        if (want == has) continue;
        pad.keys = uint8_t(pad.keys ^ (1 << k));
        add(out, want ? keys.padHold(PAD_KEYS[k].key) : keys.padLetGo(PAD_KEYS[k].key));
    }
    return out;
}

KeyBytesList PadTranslator::disconnect(KeyTranslator& keys, int32_t id) {
    PadState* pad = find(id);
    if (!pad) return {};
    KeyBytesList out = settle(keys, *pad, 0);
    *pad = {};
    return out;
}

KeyBytesList PadTranslator::button(KeyTranslator& keys, int32_t id, int button, bool pressed) {
    PadState* pad = find(id);
    uint16_t control = controlOfButton(button);
    if (!pad || !control) return {};
    return settle(keys, *pad,
                  uint16_t(pressed ? pad->controls | control : pad->controls & ~control));
}

KeyBytesList PadTranslator::axis(KeyTranslator& keys, int32_t id, int axis, int value) {
    PadState* pad = find(id);
    if (!pad) return {};
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        return settle(keys, *pad, stickPair(pad->controls, STICK_LEFT, STICK_RIGHT, value));
    if (axis == SDL_CONTROLLER_AXIS_LEFTY)
        return settle(keys, *pad, stickPair(pad->controls, STICK_UP, STICK_DOWN, value));
    return {};
}

KeyBytesList PadTranslator::releaseAll(KeyTranslator& keys) {
    KeyBytesList out;
    for (PadState& p : pads) {
        if (p.id < 0) continue;
        KeyBytesList one = settle(keys, p, 0);
        for (int i = 0; i < one.count; ++i) add(out, one.items[size_t(i)]);
    }
    return out;
}

void PadDevices::added(PadTranslator& pads, int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (size_t i = 0; i < open.size(); ++i)
        if (!open[i]) {
            if (!pads.connect(id)) break;
            open[i] = pad;
            ids[i] = id;
            return;
        }
    // Already open (SDL counts the second open) or no room.
    SDL_GameControllerClose(pad);
}

KeyBytesList PadDevices::removed(PadTranslator& pads, KeyTranslator& keys, int32_t id) {
    for (size_t i = 0; i < open.size(); ++i)
        if (open[i] && ids[i] == id) {
            SDL_GameControllerClose(open[i]);
            open[i] = nullptr;
        }
    return pads.disconnect(keys, id);
}

void PadDevices::closeAll() {
    for (SDL_GameController*& pad : open) {
        if (pad) SDL_GameControllerClose(pad);
        pad = nullptr;
    }
}
