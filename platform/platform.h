// platform.h -- what the system may ask of the machine: the one interface every backend fills
//
// The system's modules reach the display memory, the colour registers, the retrace, the keyboard
// vector, the clock, the random source and video modes only through here. A program's main
// picks a backend and installs it once with installPlatform before anything else runs.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/colour_registers.h"

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;
constexpr int PAGE_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT;

// The keyboard interrupt vector: a routine that receives each raw set-1 byte the keyboard sends.
using KeyboardVector = void (*)(uint8_t scanByte);

enum VideoMode : int { VIDEO_TEXT = 0, VIDEO_320X200X256 = 0x13 };

struct Platform {
    Platform() : dac(ownRegisters) {}
    virtual ~Platform() = default;

    // The 64,000 bytes of the 320 x 200 x 256 display memory.
    virtual uint8_t* displayMemory() = 0;
    // Returns at the start of the next vertical retrace (a retrace under way is let pass).
    virtual void waitRetrace() = 0;
    // Mode 13h or text mode; the sdl backend opens and closes its window here.
    virtual void setVideoMode(VideoMode mode) = 0;
    // Local time of day in seconds since midnight.
    virtual float timeOfDay() = 0;
    // Seeds the random source; start-up passes the time of day.
    virtual void seedRandom(float seed) = 0;
    // The value seedRandom(seed) hands the random source (what a demo records).
    virtual uint64_t randomSeedFor(float seed) const = 0;
    // A uniform single in [0, 1), never 1.
    virtual float randomUnit() = 0;
    // Called by copyPage after it has written the whole display memory.
    virtual void displayWritten() {}

    ColourRegisters& dac;

    // The keyboard interrupt vector (interrupt 9). The backend may deliver bytes from another
    // thread, as an interrupt would, so the slot is atomic.
    KeyboardVector keyboardVector() const { return vector.load(std::memory_order_acquire); }
    void setKeyboardVector(KeyboardVector v) {
        vector.store(v, std::memory_order_release);
        keyboardVectorChanged();
    }
    // Hands one byte to whatever handler the vector holds (the backend's "interrupt").
    void deliverKeyByte(uint8_t b) {
        if (KeyboardVector v = keyboardVector()) v(b);
    }

    // The BIOS keyboard status byte (lock states in bits 4..6), seeded from the host.
    std::atomic<uint8_t> keyboardStatus{0};

  protected:
    // A platform that wraps another (a demo's recorder or player) shares its colour registers,
    // so the backend presents what the game writes.
    explicit Platform(Platform& wrapped) : dac(wrapped.dac) {}
    // Lets a backend react to a new handler (the headless one delivers frame 1's keys then).
    virtual void keyboardVectorChanged() {}

  private:
    ColourRegisters ownRegisters;
    std::atomic<KeyboardVector> vector{nullptr};
};

// The backend in force; installPlatform(nullptr) detaches it.
Platform& platform();
void installPlatform(Platform* p);
bool platformInstalled();
