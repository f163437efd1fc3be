// fuzz_keyboard.cpp -- any keyboard byte stream through the handler, then every scan code polled
#include <cstddef>
#include <cstdint>

#include "input/keyboard.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static HeadlessPlatform p;
    installPlatform(&p);
    installKeyboard();
    for (std::size_t i = 0; i < size; ++i) p.deliverKeyByte(data[i]);
    int held = 0;
    for (int code = -300; code < 300; ++code) held += keyDown(int16_t(code));
    if (held > KEY_TABLE_SIZE) __builtin_trap();
    removeKeyboard();
    for (int code = 0; code < KEY_TABLE_SIZE; ++code)
        if (keyDown(int16_t(code))) __builtin_trap(); // removal clears every entry
    installPlatform(nullptr);
    return 0;
}
