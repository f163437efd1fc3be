// headless.h -- the backend without a window: virtual clock, fixed seed, scripted key bytes
//
// Used by the tests, the simulator and the benchmarks. Each retrace wait advances the clock by
// exactly one retrace period, so a run is a pure function of its seed, start time and keys.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "platform/random_source.h"
#include "platform/virtual_clock.h"

struct HeadlessPlatform : Platform {
    explicit HeadlessPlatform(double clockStart = 43200.0, uint64_t seed = 1);

    uint8_t* displayMemory() override { return display.data(); }
    void waitRetrace() override;
    void setVideoMode(VideoMode mode) override { videoMode = mode; }
    float timeOfDay() override;
    // The seed given at construction wins: a run does not depend on the clock's reading.
    void seedRandom(float seed) override { random.seed(randomSeedFor(seed)); }
    uint64_t randomSeedFor(float) const override { return fixedSeed; }
    float randomUnit() override { return random.next(); }
    void displayWritten() override;

    // Queues raw bytes for the handler, delivered in the retrace wait before frame `frame`
    // (frame 1: as soon as a handler is installed).
    void queueKeyBytes(long frame, std::vector<uint8_t> bytes);

    // Called after each complete frame has been copied to display memory.
    std::function<void()> onFrameShown;

    // On a line of its own, as the page is, so that no step of the copy into it spans two lines.
    alignas(64) std::array<uint8_t, PAGE_BYTES> display{};
    VideoMode videoMode = VIDEO_TEXT;
    long retraceWaits = 0;     // frames shown so far
    long framesShown = 0;      // copyPage calls into display memory
    double clockStart;         // seconds since midnight at the first reading
    double clockOverride = -1; // >= 0: timeOfDay returns this instead (tests)
    uint64_t fixedSeed;
    RandomSource random;

  protected:
    void keyboardVectorChanged() override;

  private:
    void deliverFrame(long frame);
    std::map<long, std::vector<uint8_t>> pendingKeys;
};

// Runs body (the game) with p installed, then detaches it: body's exit code. Every backend runs a
// program in this shape (runWithSdl, runInPage).
int runHeadless(HeadlessPlatform& p, const std::function<int()>& body);
