// keyboard.cpp -- installing, removing and running the keyboard handler
#include "input/keyboard.h"

#include "platform/platform.h"

// Keeps the table of held keys, which the handler writes and keyDown reads. installKeyboard
// remembers the vector and status bits it finds before putting the handler in; removeKeyboard puts
// them back and clears the table. The installed flag makes a repeated call to either return at
// once.
std::atomic<uint8_t> keyState[KEY_TABLE_SIZE];

namespace {
struct KeyboardSaved {
    uint8_t status = 0;
    KeyboardVector vector = nullptr;
    std::atomic<bool> installed{false};
};
KeyboardSaved saved;
} // namespace

void keyboardHandler(uint8_t scanByte) {
    // Prefix bytes E0h and E1h have bit 7 set, so they count as breaks and clear entries 96/97.
    if (scanByte & 0x80)
        keyState[scanByte & 0x7F].store(0, std::memory_order_relaxed);
    else
        keyState[scanByte].store(1, std::memory_order_relaxed);
}

void installKeyboard() {
    if (saved.installed.load()) return;
    Platform& p = platform();
    // Keeps bits 4 to 6 only: a status of 0x7A is saved, and later restored, as 0x70.
    saved.status = p.keyboardStatus.load() & 0x70;
    // Must be read before the handler goes in, or removal would restore the handler itself.
    saved.vector = p.keyboardVector();
    saved.installed.store(true);
    p.setKeyboardVector(keyboardHandler);
}

void removeKeyboard() {
    if (!saved.installed.load()) return;
    Platform& p = platform();
    // The handler leaves the vector before the table is cleared, since a key byte handled after
    // the clearing would set an entry again.
    p.setKeyboardVector(saved.vector);
    p.keyboardStatus.store(saved.status);
    for (auto& k : keyState) k.store(0, std::memory_order_relaxed);
    saved.installed.store(false);
}

bool keyboardInstalled() {
    return saved.installed.load();
}

int16_t keyDown(int16_t scanCode) {
    if (scanCode < 0 || scanCode >= KEY_TABLE_SIZE) return 0;
    return keyState[scanCode].load(std::memory_order_relaxed);
}
