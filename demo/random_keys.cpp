// random_keys.cpp -- the seeded key generator behind zarko-sim --random-keys
#include "demo/random_keys.h"

namespace {
struct GameKey {
    uint8_t make;
    bool arrow; // also sent by the numeric pad, without the E0h prefix
};
constexpr GameKey KEYS[5] = {{0x39, false}, {0x48, true}, {0x50, true}, {0x4B, true}, {0x4D, true}};
constexpr uint8_t ESC_MAKE = 0x01;
} // namespace

RandomKeys::RandomKeys(uint64_t seed) : state(seed) {}

// SplitMix64, high half.
uint32_t RandomKeys::next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

std::vector<uint8_t> RandomKeys::nextFrame() {
    std::vector<uint8_t> bytes;
    uint32_t r = next();
    // About one key change every six frames, so each key stays down or up for half a second
    // on average: long enough for the ship to cross the playfield and meet its bounds.
    if (r % 6 == 0) {
        std::size_t k = (r >> 8) % 5;
        held[k] = !held[k];
        if (KEYS[k].arrow && (r >> 16) % 2 == 0) bytes.push_back(0xE0);
        bytes.push_back(held[k] ? KEYS[k].make : uint8_t(KEYS[k].make | 0x80));
    }
    // Now and then a byte the game does not poll: a lone prefix, another key, a stray break.
    if ((r >> 20) % 200 == 0) {
        auto stray = uint8_t(r >> 24);
        if (stray != ESC_MAKE) bytes.push_back(stray);
    }
    return bytes;
}
