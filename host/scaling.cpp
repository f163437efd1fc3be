// scaling.cpp -- one table of the scaling modes' names
#include "host/scaling.h"

namespace {
struct ScalingNames {
    const char* shown;
    const char* setting;
    const char* olderShown; // what the page stored before
};
constexpr ScalingNames NAMES[SCALING_MODE_COUNT] = {
    {"4:3", "aspect", "4:3"},
    {"square pixels", "integer", "whole"},
    {"stretched", "stretch", "stretch"},
};
} // namespace

const char* scalingShownName(ScalingMode mode) {
    return NAMES[mode % SCALING_MODE_COUNT].shown;
}

std::optional<ScalingMode> scalingOfShownName(std::string_view name) {
    for (int m = 0; m < SCALING_MODE_COUNT; ++m)
        if (name == NAMES[m].shown || name == NAMES[m].olderShown) return ScalingMode(m);
    return std::nullopt;
}

const char* scalingSettingName(ScalingMode mode) {
    return NAMES[mode % SCALING_MODE_COUNT].setting;
}

std::optional<ScalingMode> scalingOfSettingName(std::string_view name) {
    for (int m = 0; m < SCALING_MODE_COUNT; ++m)
        if (name == NAMES[m].setting) return ScalingMode(m);
    return std::nullopt;
}
