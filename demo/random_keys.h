// random_keys.h -- seeded random key presses for long unattended runs (zarko-sim --random-keys)
#pragma once

#include <cstdint>
#include <vector>

// Presses and releases Space and the four arrows (as cursor or numeric-pad keys) at random,
// with a stray prefix or other key byte now and then; never the Escape make code, so only the
// run's own end stops the game. The same seed gives the same bytes frame for frame.
struct RandomKeys {
    explicit RandomKeys(uint64_t seed);
    // The bytes the keyboard sends before the next frame; often none.
    std::vector<uint8_t> nextFrame();

  private:
    uint64_t state;
    bool held[5] = {};
    uint32_t next();
};
