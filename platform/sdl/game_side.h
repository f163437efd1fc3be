// game_side.h -- the platform the game's thread calls: display memory published to the
// presenter as it is copied, the retrace after it that takes the keys' bytes, and what the
// presenter tells it
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "host/copy_first_retrace.h"
#include "host/key_queue.h"
#include "host/pacing.h"
#include "host/pause_gate.h"
#include "host/retrace_clock.h"
#include "platform/live_platform.h"
#include "platform/sdl/frame_mailbox.h"

// Where frames go through the window surface, whose present never waits for the display, the
// game's thread is the window's own and serves it itself: no second thread to wake, and the
// events are read at the very tick the game takes their bytes.
struct WindowService {
    virtual ~WindowService() = default;
    // At a tick, before the game takes its keys: every waiting event, the window followed.
    virtual void atTick() = 0;
    // After a frame was published (or when the picture must be drawn again): on screen now.
    virtual void show() = 0;
    // While the gate is shut: waits a tick for events, drawing again what they ask.
    virtual void whileHeld() = 0;
};

struct SdlPlatform : LivePlatform {
    explicit SdlPlatform(TickPeriod gamePeriod) : retrace(steady, gamePeriod) {}
    void waitRetrace() override;
    void setVideoMode(VideoMode mode) override;
    float timeOfDay() override;
    void displayWritten() override;

    // Game thread: hands display memory and colour registers to the presenter together.
    void publish();
    void throwIfWindowFailed();
    // Hands the game the keys' bytes that came since it last took them.
    void takeKeys();
    // The gate passed: at once while open; shut, a quit or a failed window still gets out.
    void passGate();

    SteadyTimeSource steady;
    RetraceClock retrace;
    CopyFirstRetrace order{retrace};
    bool unpaced = false;
    const std::atomic<uint8_t>* heldKeys = nullptr; // WindowSetup::heldKeys
    WindowService* service = nullptr;               // null: the presenter has its own thread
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
