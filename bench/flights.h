// flights.h -- the two benchmark flights, played on the headless backend from the data folder
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "demo/key_script.h"
#include "platform/headless/headless.h"

constexpr long FLIGHT_FRAMES = 16000;

// Fire held with the ship weaving (zarko-sim --weave), or fire held with Up and Down held in
// turn for 119 frames each (bench/fire-updown.keys); Escape before frame `frames`.
enum class Flight { Weave, UpDown };
std::vector<KeyEvent> flightKeys(Flight flight, long frames);

// Plays a flight from the start of the level in the data folder, calling shown(p) after every
// frame the game shows; false (with the reason in error) when the game could not run.
bool playFlight(Flight flight, long frames, const std::function<void(HeadlessPlatform&)>& shown,
                std::string& error);
