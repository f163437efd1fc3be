// player.cpp -- the ship (placeholder)
#include "game/player.h"

#include "input/keyboard.h"

void initPlayer(PlayerShip&, OptionTable&) {}

void readPlayerInput(PlayerShip&, ShotTable&, OptionTable&, int16_t& quitRequested) {
    if (keyDown(SCAN_ESC)) quitRequested = -1;
}

void drawPlayerObjects(PlayerShip&, ShotTable&, MissileTable&) {}
