// key_codes.h -- KeyboardEvent.code names as the host's keys (host/keys.h)
//
// The browser's code names a key by its position, as the host's key numbers do, so each code is
// one key; the host gives its bytes and what the bindings make of it.
#pragma once

#include <optional>
#include <string_view>

#include "host/keys.h"

// The key for a KeyboardEvent.code, or nothing for one the page does not hear.
std::optional<KeyId> webKeyOf(std::string_view code);
