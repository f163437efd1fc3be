// shots.h -- the straight shots of the ship and its optionTable, and the sparks they become
#pragma once

#include "game/state.h"

void fireShots(ShotTable& shotTable, const PlayerShip& ship, const OptionTable& optionTable);
void updateShots(ShotTable& shotTable);
void makeSpark(int16_t x, int16_t y, int16_t kind, Shot& shot);
// First step of drawPlayerObjects.
void drawShots(const ShotTable& shotTable);
