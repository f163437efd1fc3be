// random_source.h -- the uniform random source every platform uses: singles in [0, 1)
#pragma once

#include <cstdint>

struct RandomSource {
    uint64_t state = 0x9E3779B97F4A7C15ull;

    void seed(uint64_t s) { state = s ^ 0x9E3779B97F4A7C15ull; }

    // SplitMix64; the top 24 bits make the single, so the result is at most 1 - 2^-24.
    float next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return float(z >> 40) * 0x1p-24f;
    }
};
