// missiles.cpp -- missiles (placeholder)
#include "game/missiles.h"

void fireMissile(MissileTable&, const PlayerShip&) {}
void updateMissiles(MissileTable&, const ActorTable&, const TrigTable&, const TrigTable&) {}
void drawMissiles(const MissileTable&) {}
