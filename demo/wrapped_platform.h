// wrapped_platform.h -- a platform in front of a backend: what a demo's recorder and player share
//
// Everything is forwarded to the backend. The game's keyboard handler is installed here; while
// it is, the backend's vector holds a bridge that hands each byte the backend sends to
// backendByte instead, so the wrapper decides when (and whether) the game sees it.
#pragma once

#include "platform/platform.h"

struct WrappedPlatform : Platform {
    explicit WrappedPlatform(Platform& backend);
    ~WrappedPlatform() override;

    uint8_t* displayMemory() override { return inner.displayMemory(); }
    void waitRetrace() override { inner.waitRetrace(); }
    void setVideoMode(VideoMode mode) override { inner.setVideoMode(mode); }
    float timeOfDay() override { return inner.timeOfDay(); }
    void seedRandom(float seed) override { inner.seedRandom(seed); }
    uint64_t randomSeedFor(float seed) const override { return inner.randomSeedFor(seed); }
    float randomUnit() override { return inner.randomUnit(); }
    void displayWritten() override { inner.displayWritten(); }

  protected:
    // One byte from the backend, on whichever thread the backend sends it.
    virtual void backendByte(uint8_t b) = 0;
    // The game has installed its handler (bytes for the first frame go to it now).
    virtual void handlerInstalled() {}
    void keyboardVectorChanged() override;

    Platform& inner;

  private:
    static void bridge(uint8_t b);
};
