// options.h -- the two options that orbit the ship
#pragma once

#include "game/state.h"

// Moves, animates and draws both options (each over its own flame).
void updateOptions(OptionTable& optionTable, const PlayerShip& ship, const TrigTable& sines,
                   const TrigTable& cosines);

// An option's x: shipX + 4 + orbitX, evaluated as the x87's 64 bits do, rounded to single.
float optionX(float shipX, float orbitX);
