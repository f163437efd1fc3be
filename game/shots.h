// shots.h -- the straight shots of the ship and its options, and the sparks they become
#pragma once

#include "game/state.h"

void fireShots(ShotTable& shots, const PlayerShip& ship, const OptionTable& options);
void updateShots(ShotTable& shots);
void makeSpark(int16_t x, int16_t y, int16_t kind, Shot& shot);
// First step of drawPlayerObjects.
void drawShots(const ShotTable& shots);
