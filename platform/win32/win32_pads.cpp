// win32_pads.cpp -- XInput's buttons and axes as the pad model's controls
#include "platform/win32/win32_pads.h"

#include <windows.h>
#include <xinput.h>

namespace {
struct ButtonOf {
    WORD mask;
    int button;
};
// The triggers are not here: XInput reports them as values, and axesOf passes them on as axes.
constexpr ButtonOf BUTTONS[] = {
    {XINPUT_GAMEPAD_A, PAD_SOUTH},
    {XINPUT_GAMEPAD_B, PAD_EAST},
    {XINPUT_GAMEPAD_X, PAD_WEST},
    {XINPUT_GAMEPAD_Y, PAD_NORTH},
    {XINPUT_GAMEPAD_BACK, PAD_BACK},
    {XINPUT_GAMEPAD_START, PAD_START},
    {XINPUT_GAMEPAD_LEFT_THUMB, PAD_LEFT_STICK},
    {XINPUT_GAMEPAD_RIGHT_THUMB, PAD_RIGHT_STICK},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, PAD_LEFT_SHOULDER},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, PAD_RIGHT_SHOULDER},
    {XINPUT_GAMEPAD_DPAD_UP, PAD_DPAD_UP},
    {XINPUT_GAMEPAD_DPAD_DOWN, PAD_DPAD_DOWN},
    {XINPUT_GAMEPAD_DPAD_LEFT, PAD_DPAD_LEFT},
    {XINPUT_GAMEPAD_DPAD_RIGHT, PAD_DPAD_RIGHT},
};

// The model's y grows downward, XInput's upward; triggers 0..255 become 0..32767.
std::array<int, 6> axesOf(const XINPUT_GAMEPAD& g) {
    // -32768 negated would be 32768, one past the top of the range, so it becomes 32767.
    auto down = [](SHORT y) { return y == -32768 ? 32767 : -int(y); };
    // pollSlot hands each place in this array to the pad model as the axis number, so the order
    // must match the model's.
    return {g.sThumbLX,       down(g.sThumbLY),     g.sThumbRX,
            down(g.sThumbRY), g.bLeftTrigger * 128, g.bRightTrigger * 128};
}

// Bytes keep their order, while actions are merged as bits: one started twice in a poll is
// reported once.
void addAll(KeyBytesList& to, const KeyBytesList& from) {
    for (int i = 0; i < from.count; ++i) addBytes(to, from.items[size_t(i)]);
    to.actions |= from.actions;
}
} // namespace

KeyBytesList XInputPads::pollSlot(PadTranslator& pads, KeyTranslator& keys, int slot) {
    KeyBytesList out;
    Seen& s = seen[size_t(slot)];
    XINPUT_STATE state{};
    bool connected = XInputGetState(DWORD(slot), &state) == ERROR_SUCCESS;
    if (!connected) {
        // Only the first poll after the pad went lets go of its keys; the reset below makes later
        // polls of the empty slot do nothing.
        if (s.connected) addAll(out, pads.disconnect(keys, slot));
        s = {};
        return out;
    }
    if (!s.connected) {
        // If the model refuses the pad, nothing of it is read and the next poll asks again.
        s.connected = pads.connect(slot);
        if (!s.connected) return out;
    }
    const XINPUT_GAMEPAD& g = state.Gamepad;
    // Only buttons that differ from the last poll are passed on. A new pad starts from all zeros,
    // so a button already held as it is plugged in counts as a press.
    for (const ButtonOf& b : BUTTONS)
        if ((g.wButtons & b.mask) != (s.buttons & b.mask))
            addAll(out, pads.button(keys, slot, b.button, (g.wButtons & b.mask) != 0));
    // Stored after the loop, which still compares with the old state.
    s.buttons = g.wButtons;
    std::array<int, 6> axes = axesOf(g);
    for (int a = 0; a < PAD_AXIS_COUNT; ++a)
        if (axes[size_t(a)] != s.axes[size_t(a)])
            addAll(out, pads.axis(keys, slot, a, axes[size_t(a)]));
    s.axes = axes;
    return out;
}
