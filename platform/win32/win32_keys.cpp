// win32_keys.cpp -- scan codes to keys, by the key table's own bytes read backwards
#include "platform/win32/win32_keys.h"

#include <array>
#include <windows.h>

namespace {
constexpr uint8_t EXTENDED = 0xE0;

// Per E0 prefix and make code, the key that sends them; built once from keyEventBytes.
struct ScanTable {
    std::array<std::array<KeyId, 128>, 2> keys{};
    ScanTable() {
        for (KeyId k = 1; k < KEY_ID_LIMIT; ++k) {
            KeyBytes b = keyEventBytes(k, true);
            if (b.count == 1 && b.bytes[0] < 0x80 && !keys[0][b.bytes[0]]) keys[0][b.bytes[0]] = k;
            if (b.count == 2 && b.bytes[0] == EXTENDED && b.bytes[1] < 0x80 && !keys[1][b.bytes[1]])
                keys[1][b.bytes[1]] = k;
        }
    }
};
} // namespace

std::optional<KeyId> keyOfMessage(unsigned vk, intptr_t lParam) {
    static const ScanTable table;
    static const std::optional<KeyId> pause = keyOfName("Pause"),
                                      printScreen = keyOfName("PrintScreen");
    if (vk == VK_PAUSE) return pause;
    if (vk == VK_SNAPSHOT) return printScreen;
    auto make = uint8_t((uintptr_t(lParam) >> 16) & 0x7F);
    bool extended = (uintptr_t(lParam) >> 24) & 1;
    if (vk == VK_NUMLOCK) extended = false;
    KeyId k = table.keys[extended ? 1 : 0][make];
    if (!k) return std::nullopt;
    return k;
}
