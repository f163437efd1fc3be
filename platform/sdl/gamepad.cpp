// gamepad.cpp -- opening and closing the game controllers
#include "platform/sdl/gamepad.h"

// Keeps SDL's open controllers in slots, a null pointer marking a free one, and registers each
// with the PadTranslator under its joystick instance id. The asserts tie the host's button and
// axis numbers to SDL's, because events hand theirs to the translator unconverted.
static_assert(PAD_BUTTON_COUNT == SDL_CONTROLLER_BUTTON_MAX);
static_assert(PAD_AXIS_COUNT == SDL_CONTROLLER_AXIS_MAX);
static_assert(int(PAD_SOUTH) == SDL_CONTROLLER_BUTTON_A &&
              int(PAD_BACK) == SDL_CONTROLLER_BUTTON_BACK &&
              int(PAD_DPAD_RIGHT) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
              int(PAD_TOUCHPAD) == SDL_CONTROLLER_BUTTON_TOUCHPAD);
static_assert(int(PAD_LEFT_X) == SDL_CONTROLLER_AXIS_LEFTX &&
              int(PAD_RIGHT_TRIGGER) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

void PadDevices::added(PadTranslator& pads, int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // The device index shifts as pads come and go; the instance id is what later events carry.
    int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (size_t i = 0; i < open.size(); ++i)
        if (!open[i]) {
            // A refusal leaves the slot empty and falls through to the close, which balances the
            // open above.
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
            // The stale id may stay: a slot's id is read only while its pointer is set.
            open[i] = nullptr;
        }
    return pads.disconnect(keys, id);
}

// The translator is not told, so keys held by pads are not released here. Nulled slots make a
// second call harmless.
void PadDevices::closeAll() {
    for (SDL_GameController*& pad : open) {
        if (pad) SDL_GameControllerClose(pad);
        pad = nullptr;
    }
}
