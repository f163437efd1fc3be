// key_holders.h -- who holds each key: the keyboard and any number of gamepads
//
// A key's make goes out when a holder takes it (every time, as an auto-repeat would send it);
// its break only when the last holder lets go, so no device releases another's key. A release
// the keyboard never pressed (a page key, a key held before the page had focus) sends nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/web/key_codes.h"

struct KeyHolders {
    KeyHolders();

    // A keyboard press or auto-repeat: the make bytes, and the keyboard holds the key.
    KeyBytes press(int key);
    // A keyboard release: the break bytes, only for a key the keyboard held and no pad holds.
    KeyBytes release(int key);
    // A pad takes hold of a key: the make bytes.
    KeyBytes padHold(int key);
    // A pad lets go of a key it held: the break bytes once nobody holds the key any more.
    KeyBytes padLetGo(int key);
    // The page lost focus: the keyboard lets go of every key it holds, in table order.
    template <class Emit> void releaseAll(Emit&& emit) {
        for (int k = 0; k < int(held.size()); ++k)
            if (held[std::size_t(k)]) emit(release(k));
    }

  private:
    std::vector<bool> held;    // by the keyboard
    std::vector<uint8_t> pads; // how many pads hold each key
};
