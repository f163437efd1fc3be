// test_sdl_keys.cpp -- SDL scancodes to the set-1 bytes a PC keyboard sends
#include <gtest/gtest.h>
#include <vector>

#include "platform/sdl/key_table.h"

namespace {
std::vector<int> bytesOf(const KeyBytes& b) {
    return {b.bytes.begin(), b.bytes.begin() + b.count};
}
} // namespace

TEST(SdlKeys, PressAndReleaseBytes) {
    struct Case {
        SDL_Scancode key;
        std::vector<int> press, release;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
        {SDL_SCANCODE_A, {0x1E}, {0x9E}},
        {SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
        {SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
        {SDL_SCANCODE_F11, {0x57}, {0xD7}},
        {SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}},
        {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
        {SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
        // The separate cursor keys and the keypad's 8, 4, 6, 2 share make codes.
        {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
        {SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
        {SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
        {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
        {SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
        {SDL_SCANCODE_KP_2, {0x50}, {0xD0}},
        {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
        {SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
        {SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
        {SDL_SCANCODE_NONUSBACKSLASH, {0x56}, {0xD6}},
        {SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
        {SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
        {SDL_SCANCODE_MUTE, {}, {}}, // no such key on the PC keyboard
        {SDL_Scancode(SDL_NUM_SCANCODES + 3), {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytesOf(keyEventBytes(c.key, true)), c.press) << c.key;
        EXPECT_EQ(bytesOf(keyEventBytes(c.key, false)), c.release) << c.key;
    }
}

TEST(SdlKeys, TranslatorRepeatsReleasesOnlyHeldKeysAndLetsGoOnFocusLoss) {
    KeyTranslator t;
    EXPECT_EQ(bytesOf(t.release(SDL_SCANCODE_SPACE)), std::vector<int>{}); // never pressed
    EXPECT_EQ(bytesOf(t.press(SDL_SCANCODE_UP)), (std::vector<int>{0xE0, 0x48}));
    EXPECT_EQ(bytesOf(t.press(SDL_SCANCODE_UP)), (std::vector<int>{0xE0, 0x48})); // auto-repeat
    t.press(SDL_SCANCODE_SPACE);
    t.press(SDL_SCANCODE_A);
    t.press(SDL_SCANCODE_MUTE);
    std::vector<int> released;
    t.releaseAll([&](const KeyBytes& b) {
        for (int v : bytesOf(b)) released.push_back(v);
    });
    EXPECT_EQ(released, (std::vector<int>{0x9E, 0xB9, 0xE0, 0xC8}));    // A, Space, Up
    EXPECT_EQ(bytesOf(t.release(SDL_SCANCODE_UP)), std::vector<int>{}); // already let go
}

TEST(SdlKeys, HostKeys) {
    struct Case {
        SDL_Scancode key;
        uint16_t mod;
        HostKey host;
    } cases[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, HOST_FULLSCREEN},
        {SDL_SCANCODE_RETURN, KMOD_LALT, HOST_FULLSCREEN},
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT, HOST_FULLSCREEN},
        {SDL_SCANCODE_F10, KMOD_NONE, HOST_SCALING},
        {SDL_SCANCODE_F12, KMOD_NONE, HOST_SCREENSHOT},
        {SDL_SCANCODE_F12, KMOD_LSHIFT, HOST_SCREENSHOT},
        {SDL_SCANCODE_RETURN, KMOD_NONE, HOST_NONE},
        {SDL_SCANCODE_RETURN, KMOD_LCTRL, HOST_NONE},
        {SDL_SCANCODE_A, KMOD_LALT, HOST_NONE},
        {SDL_SCANCODE_F9, KMOD_NONE, HOST_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(hostKeyOf(c.key, c.mod), c.host) << c.key << " " << c.mod;
}
