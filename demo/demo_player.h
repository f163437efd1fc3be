// demo_player.h -- replays a demo in front of any backend and checks it frame by frame
//
// The game reads the demo's seed, its clock (the listed readings, or the virtual clock from its
// start) and its keys, each handed over at the end of the retrace wait before its frame as the
// recorder did. The backend's own keys do not reach the game: Escape from it (or a closed
// window) asks to stop early. Escape is handed to the game for the demo's last frame, so the
// game ends where the recording ended. The first checkpoint or clock count that differs stops
// the playback after the next frame.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "demo/demo_file.h"
#include "demo/wrapped_platform.h"
#include "host/held_keys.h"
#include "platform/random_source.h"

struct DemoOutcome {
    long frames = 0; // frames shown
    long checkpointsEqual = 0;
    long differsAt = 0;        // 0: no difference
    std::string difference;    // what differs there, e.g. "picture CRC X, the demo says Y"
    bool stoppedEarly = false; // the player asked to stop before the end

    // "frame F: what differs".
    std::string differenceLine() const {
        return "frame " + std::to_string(differsAt) + ": " + difference;
    }
    // "demo: N frames, K checkpoints equal".
    std::string equalLine() const;
    // What a playback without a difference ends with: the equal line, or for one the player
    // stopped, "prog: playback stopped at frame N of LAST".
    std::string endLine(const char* prog, long lastFrame) const;
};

struct DemoPlayer : WrappedPlatform {
    DemoPlayer(Platform& backend, const Demo& demo);

    void waitRetrace() override;
    float timeOfDay() override;
    void seedRandom(float seed) override;
    uint64_t randomSeedFor(float) const override { return demo.seed; }
    float randomUnit() override { return random.next(); }
    void displayWritten() override;

    // Where the controls the demo's key bytes hold go, for a key row over the picture; set
    // before the game starts, or never.
    std::atomic<uint8_t>* heldOut = nullptr;

    // The reading the game took last (a listed one, or the virtual clock's).
    float lastClockReading() const { return lastReading; }
    // What the playback found; call after the game has ended.
    DemoOutcome outcome() const;

  protected:
    void backendByte(uint8_t b) override;
    void handlerInstalled() override;

  private:
    void handFrame(long frame);
    void differ(std::string what);

    const Demo& demo;
    std::map<long, std::vector<uint8_t>> keys;
    RandomSource random;
    long waits = 0;
    long readingFrame = 0;
    size_t readingsTaken = 0;
    float lastReading = 0;
    DemoOutcome result;
    std::atomic<bool> stopAsked{false};
    HeldKeys held;
};
