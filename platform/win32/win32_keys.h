// win32_keys.h -- a key message's scan code as the project's key, so the game hears the bytes a
// PC keyboard sends
#pragma once

#include <cstdint>
#include <optional>

#include "host/keys.h"

// The key of a WM_KEYDOWN/WM_KEYUP (or WM_SYSKEY*) with virtual key vk and lParam. Windows gives
// the set-1 make code in bits 16-23 and the E0 prefix in bit 24, except for three keys: NumLock
// comes with the E0 bit, Pause as 45h without its E1 sequence, PrintScreen as E0 37h or 54h.
std::optional<KeyId> keyOfMessage(unsigned vk, intptr_t lParam);
