// game_side.h -- the platform the game's thread calls: display memory published to the
// presenter, the retrace wait that takes the keys' bytes, and what the presenter tells it
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "host/key_queue.h"
#include "host/pacing.h"
#include "host/pause_gate.h"
#include "host/retrace_clock.h"
#include "platform/platform.h"
#include "platform/random_source.h"
#include "platform/sdl/frame_mailbox.h"

struct SdlPlatform : Platform {
    explicit SdlPlatform(TickPeriod gamePeriod) : retrace(steady, gamePeriod) {}
    uint8_t* displayMemory() override { return display.data(); }
    void waitRetrace() override;
    void setVideoMode(VideoMode mode) override;
    float timeOfDay() override;
    void seedRandom(float seed) override { random.seed(randomSeedFor(seed)); }
    uint64_t randomSeedFor(float seed) const override { return std::bit_cast<uint32_t>(seed); }
    float randomUnit() override { return random.next(); }
    void displayWritten() override { publish(); }

    // Game thread: hands display memory and colour registers to the presenter together.
    void publish();
    void throwIfWindowFailed();

    std::array<uint8_t, PAGE_BYTES> display{};
    SteadyTimeSource steady;
    RetraceClock retrace;
    RandomSource random;
    bool unpaced = false;
    const std::atomic<uint8_t>* heldKeys = nullptr; // WindowSetup::heldKeys
    uint32_t publishedGeneration = 0;
    bool published = false;

    FrameMailbox mailbox;
    KeyByteQueue keyBytes;
    PauseGate away;
    std::atomic<int64_t> framesMade{0};
    std::atomic<int> wantedMode{VIDEO_TEXT};
    std::atomic<bool> closeRequested{false};
    std::atomic<bool> windowFailed{false};
    std::mutex failureLock;
    std::string failure;
};

// The main thread's side of a failed window: the game's thread raises failure at its next wait.
void reportWindowFailure(SdlPlatform& p, const std::string& failure);
