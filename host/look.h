// look.h -- how the picture is drawn: sharp pixels, or as a monitor of the time showed it
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum Look : uint8_t { LOOK_SHARP, LOOK_CRT };
// The settings' words "sharp", "crt"; nothing for any other.
std::optional<Look> lookNamed(std::string_view name);
const char* lookName(Look look);
// What the note over the picture says when the look changes: "sharp" or "CRT".
const char* lookNote(Look look);
constexpr Look otherLook(Look look) {
    return look == LOOK_CRT ? LOOK_SHARP : LOOK_CRT;
}
