// player.h -- the player's ship: start values, the input step, drawing ship and weapons
#pragma once

#include "game/state.h"

void initPlayer(PlayerShip& ship, OptionTable& optionTable);
// Polls the keys: Escape sets quitRequested to -1, Space fires, the arrows move the ship.
void readPlayerInput(PlayerShip& ship, ShotTable& shotTable, OptionTable& optionTable,
                     int16_t& quitRequested);
// Draws the shotTable, the missileTable, then the exhaust flame and the ship.
void drawPlayerObjects(PlayerShip& ship, ShotTable& shotTable, MissileTable& missileTable);

// The ship picture of a tilt: tilt + 3 truncated, as the x87's 64 bits evaluate it.
int16_t tiltImage(float tilt);
