// missiles.h -- homing missiles: launch, retarget, steer, animate
#pragma once

#include "game/state.h"

void fireMissile(MissileTable& missileTable, const PlayerShip& ship);
void updateMissiles(MissileTable& missileTable, const ActorTable& actorTable,
                    const TrigTable& sines, const TrigTable& cosines);
// Second step of drawPlayerObjects.
void drawMissiles(const MissileTable& missileTable);
