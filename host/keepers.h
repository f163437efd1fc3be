// keepers.h -- what a program still writes whole when it must end at once, with no way back to
// its main (the window's display lost): the settings with the window's last choices, the demo
// being recorded
//
// main adds the keepers before the backend runs and hands them to it; the backend runs them on
// its way out, on whichever thread finds the loss, while the game's thread may be mid-frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "host/window_choices.h"

class Keepers {
  public:
    using Keeper = std::function<void(const WindowChoices& last)>;

    void add(Keeper keeper);
    // Runs every keeper once, in the order added, with the window's choices as they last stood;
    // a second call does nothing.
    void keepAll(const WindowChoices& last);

  private:
    std::mutex lock;
    std::vector<Keeper> keepers;
    bool kept = false;
};
