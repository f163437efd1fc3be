// missiles.h -- homing missiles: launch, retarget, steer, animate
#pragma once

#include "game/state.h"

void fireMissile(MissileTable& missiles, const PlayerShip& ship);
void updateMissiles(MissileTable& missiles, const ActorTable& actors, const TrigTable& sinTable,
                    const TrigTable& cosTable);
// Second step of drawPlayerObjects.
void drawMissiles(const MissileTable& missiles);
