// live_platform.h -- what every live backend's platform (window, page) has alike: the display
// memory the game draws into, and a random source seeded from the bits of the game's seed
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "platform/random_source.h"

struct LivePlatform : Platform {
    uint8_t* displayMemory() override { return display.data(); }
    void seedRandom(float seed) override { random.seed(randomSeedFor(seed)); }
    uint64_t randomSeedFor(float seed) const override { return __builtin_bit_cast(uint32_t, seed); }
    float randomUnit() override { return random.next(); }

    std::array<uint8_t, PAGE_BYTES> display{};
    RandomSource random;
};
