// key_queue.h -- keyboard bytes from the event thread, handed to the game at its retrace wait
//
// The event thread appends each byte as its key event arrives; the game's thread takes them all
// in the retrace wait (or at the tick after a copy, copy_first_retrace.h) and hands them to the
// keyboard vector there, in arrival order. The game
// reads its key table once a frame, so it sees exactly what an interrupt arriving at any moment
// of that frame would have left, and the frame at which each byte reaches the game is fixed:
// the one that follows the wait.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

struct KeyByteQueue {
    // Event thread.
    void push(uint8_t b) {
        std::lock_guard g(lock);
        waiting.push_back(b);
    }
    // Game thread: every byte pushed so far, oldest first, to deliver(byte).
    template <class Deliver> void drain(Deliver&& deliver) {
        {
            std::lock_guard g(lock);
            taken.swap(waiting);
        }
        for (uint8_t b : taken) deliver(b);
        taken.clear();
    }

  private:
    std::mutex lock;
    std::vector<uint8_t> waiting;
    std::vector<uint8_t> taken; // the game thread's own, kept for its capacity
};
