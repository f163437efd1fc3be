// demo_recorder.h -- records a game at the platform interface, in front of any backend
//
// What the game reads from the machine is logged: the value handed to the random source, every
// clock reading as its 32-bit pattern, and each keyboard byte with the frame whose input step
// first sees it. The backend's bytes are held back and handed to the game at the end of the
// next retrace wait or copy to the display (or as the handler is installed, for the first
// frame), which fixes that frame whichever thread sent them. A CRC-32 of the page is kept every 64
// frames and at the last frame shown. Frames the backend holds in its retrace wait (paused,
// unfocused) are not frames: nothing is recorded for them. The demo names its maker (demoMaker).
#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "demo/demo_file.h"
#include "demo/wrapped_platform.h"

struct DemoRecorder : WrappedPlatform {
    // virtualClockFrom: the backend's clock advances one retrace a frame from this start (the
    // headless one), so the demo names the start instead of listing the readings.
    DemoRecorder(Platform& backend, std::optional<double> virtualClockFrom);

    void waitRetrace() override;
    float timeOfDay() override;
    void seedRandom(float seed) override;
    void displayWritten() override;
    // The backend's retrace ran at hundredths of the game's speed (game_speed.h); the maker
    // says so: "zarko 1.0.0 linux-x86_64 speed 0.60". Called before the game starts.
    void madeAtSpeed(int hundredths);

    // After the game: the recording up to the last frame shown.
    Demo demo() const;
    // From another thread while the game runs (a way out that cannot wait for it to end): the
    // recording up to the last checkpoint, a frame whose page crc was taken when it was shown.
    Demo demoSoFar() const;
    long framesShown() const;

  protected:
    void backendByte(uint8_t b) override;
    void handlerInstalled() override;

  private:
    void handQueuedBytes();
    Demo endedAt(long last) const;

    std::mutex queueLock;
    std::vector<uint8_t> queued;
    mutable std::mutex recordingLock; // what the game's thread records, for demo()
    Demo recording;
    long waits = 0, shown = 0;
};
