// keepers.cpp -- the keepers run once
#include "host/keepers.h"

void Keepers::add(Keeper keeper) {
    std::lock_guard g(lock);
    keepers.push_back(std::move(keeper));
}

void Keepers::keepAll(const WindowChoices& last) {
    // Held while the keepers run, so a second caller waits for them; a keeper must not call back
    // in.
    std::lock_guard g(lock);
    if (kept) return;
    kept = true;
    for (const Keeper& k : keepers) k(last);
}
