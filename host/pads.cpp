// pads.cpp -- controller events to held keys and actions
#include "host/pads.h"

namespace {
// Turns controller events into key bytes and actions by comparing masks of held controls. button
// and axis change the mask last stored for the pad, disconnect and releaseAll use an empty one,
// and each hands it to settle, which stores it and reports what changed. pad.keys remembers which
// keys a pad holds through the KeyTranslator, so a pad lets go only of keys it holds.
uint64_t bit(int control) {
    return uint64_t(1) << control;
}

// One axis: its two direction bits after a new position, each kept as it was while the
// position lies between the two thresholds.
uint64_t axisPair(uint64_t controls, int axis, int value, const StickThresholds& t) {
    uint64_t negative = bit(padAxisControl(axis, false)),
             positive = bit(padAxisControl(axis, true));
    uint64_t out = controls & ~(negative | positive);
    // The old bit picks the threshold: with engage 8000 and release 5000, say, a value of 6000
    // keeps a held direction but starts none.
    bool neg = (controls & negative) ? value < -t.release : value <= -t.engage;
    bool pos = (controls & positive) ? value > t.release : value >= t.engage;
    if (neg) out |= negative;
    if (pos) out |= positive;
    return out;
}
} // namespace

PadTranslator::PadTranslator(const Bindings& bindings) : stick(stickThresholds(bindings.deadzone)) {
    for (int a = 0; a < ACTION_COUNT; ++a)
        for (int c : bindings.pad[size_t(a)])
            if (c >= 0 && c < PAD_CONTROL_LIMIT) actionControls[size_t(a)] |= bit(c);
}

// The id >= 0 test keeps -1 from matching a free slot.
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

KeyBytesList PadTranslator::settle(KeyTranslator& keys, PadState& pad, uint64_t controls) {
    KeyBytesList out;
    uint64_t before = pad.controls;
    pad.controls = controls;
    for (int a = 0; a < ACTION_COUNT; ++a) {
        uint64_t mask = actionControls[size_t(a)];
        // Several controls may serve one action: while one stays held, pressing or releasing
        // another changes nothing.
        bool now = (controls & mask) != 0, was = (before & mask) != 0;
        if (now && !was) out.actions = uint16_t(out.actions | (1u << a));
        if (a >= GAME_ACTION_COUNT) continue;
        if (a == ACTION_FIRE && keys.fire == FIRE_TOGGLE) {
            // Toggling acts on the press alone and sets no bit in pad.keys, so letting the control
            // go sends nothing here.
            if (now && !was) addBytes(out, keys.toggleFire());
            continue;
        }
        bool has = (pad.keys >> a) & 1;
        if (now == has) continue;
        // pad.keys has eight bits, so the game actions must number at most eight.
        pad.keys = uint8_t(pad.keys ^ (1 << a));
        addBytes(out, now ? keys.padHold(gameKeyOf(a)) : keys.padLetGo(gameKeyOf(a)));
    }
    return out;
}

KeyBytesList PadTranslator::disconnect(KeyTranslator& keys, int32_t id) {
    PadState* pad = find(id);
    if (!pad) return {};
    // Settling comes first: clearing the slot would lose pad.keys, and its keys would stay held.
    KeyBytesList out = settle(keys, *pad, 0);
    *pad = {};
    return out;
}

KeyBytesList PadTranslator::button(KeyTranslator& keys, int32_t id, int button, bool pressed) {
    PadState* pad = find(id);
    if (!pad || button < 0 || button >= PAD_BUTTON_COUNT) return {};
    uint64_t control = bit(button);
    return settle(keys, *pad, pressed ? pad->controls | control : pad->controls & ~control);
}

KeyBytesList PadTranslator::axis(KeyTranslator& keys, int32_t id, int axis, int value) {
    PadState* pad = find(id);
    if (!pad || axis < 0 || axis >= PAD_AXIS_COUNT) return {};
    return settle(keys, *pad, axisPair(pad->controls, axis, value, stick));
}

KeyBytesList PadTranslator::releaseAll(KeyTranslator& keys) {
    KeyBytesList out;
    for (PadState& p : pads) {
        if (p.id < 0) continue;
        // The slot keeps its id, so the pad stays connected with nothing held.
        KeyBytesList one = settle(keys, p, 0);
        for (int i = 0; i < one.count; ++i) addBytes(out, one.items[size_t(i)]);
    }
    return out;
}
