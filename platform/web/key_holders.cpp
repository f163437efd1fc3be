// key_holders.cpp -- makes and breaks from the keyboard's and the pads' holds
#include "platform/web/key_holders.h"

// Keeps, for each key, a flag for the keyboard and a count of pads, and sends the break only when
// both are clear. Key numbers outside the table yield no bytes.
KeyHolders::KeyHolders() : held(std::size_t(WEB_KEY_COUNT)), pads(std::size_t(WEB_KEY_COUNT)) {}

static bool known(int key) {
    return key >= 0 && key < WEB_KEY_COUNT;
}

KeyBytes KeyHolders::press(int key) {
    if (!known(key)) return {};
    held[std::size_t(key)] = true;
    return webKeyBytes(key, true);
}

KeyBytes KeyHolders::release(int key) {
    if (!known(key) || !held[std::size_t(key)]) return {};
    held[std::size_t(key)] = false;
    return pads[std::size_t(key)] ? KeyBytes{} : webKeyBytes(key, false);
}

KeyBytes KeyHolders::padHold(int key) {
    if (!known(key)) return {};
    ++pads[std::size_t(key)];
    return webKeyBytes(key, true);
}

KeyBytes KeyHolders::padLetGo(int key) {
    if (!known(key) || pads[std::size_t(key)] == 0) return {};
    --pads[std::size_t(key)];
    // With two pads and the keyboard on a key, the count goes 2, 1, 0 and the keyboard's flag
    // still withholds the break.
    return pads[std::size_t(key)] || held[std::size_t(key)] ? KeyBytes{} : webKeyBytes(key, false);
}
