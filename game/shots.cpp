// shots.cpp -- shots (placeholder)
#include "game/shots.h"

void fireShots(ShotTable&, const PlayerShip&, const OptionTable&) {}
void updateShots(ShotTable&) {}
void makeSpark(int16_t, int16_t, int16_t, Shot&) {}
void drawShots(const ShotTable&) {}
