// missiles.h -- homing missiles: launch, retarget, steer, animate
#pragma once

#include "game/state.h"

void fireMissile(MissileTable& missileTable, const PlayerShip& ship);
void updateMissiles(MissileTable& missileTable, const ActorTable& actorTable,
                    const TrigTable& sines, const TrigTable& cosines);
// Second step of drawPlayerObjects.
void drawMissiles(const MissileTable& missileTable);

// Whether the aim point lies left of the line of flight: the cross product
// (targetX - posX) * velY - (targetY - posY) * velX, evaluated as the x87's 64 bits do, rounds
// to above 0; a product outside 16 bits raises "Overflow".
bool aimLiesLeft(const Missile& m);
