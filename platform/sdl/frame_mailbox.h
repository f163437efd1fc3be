// frame_mailbox.h -- the frames the game's thread publishes and the presenter shows
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/sdl/window.h"

// Nanoseconds on the steady clock, the one the mailbox's deadlines are on.
inline int64_t steadyNowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Three frames: the game fills one while the presenter shows another and the third holds the
// newest complete one. A frame the presenter had no time for is replaced, never queued. The
// presenter sleeps on the mailbox itself: a frame wakes it without a trip through the window
// system.
struct FrameMailbox {
    PublishedFrame& back() { return slots[backSlot]; }
    void publish() {
        {
            std::lock_guard g(lock);
            std::swap(backSlot, readySlot);
            fresh = true;
        }
        arrived.notify_one();
    }
    // Wakes the presenter without a frame (the game ended, the video mode changed).
    void nudge() {
        {
            std::lock_guard g(lock);
            nudged = true;
        }
        arrived.notify_one();
    }
    // Returns when a frame or a nudge has come, or at the deadline on the steady clock.
    void waitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock l(lock);
        arrived.wait_until(l, deadline, [&] { return fresh || nudged; });
        nudged = false;
    }
    // The newest frame, or nullptr when none has arrived since the last take.
    const PublishedFrame* take() {
        std::lock_guard g(lock);
        if (!fresh) return nullptr;
        std::swap(frontSlot, readySlot);
        fresh = false;
        return &slots[frontSlot];
    }

  private:
    std::mutex lock;
    std::condition_variable arrived;
    PublishedFrame slots[3];
    int backSlot = 0, readySlot = 1, frontSlot = 2;
    bool fresh = false, nudged = false;
};
