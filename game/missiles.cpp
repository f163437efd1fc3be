// missiles.cpp -- homing missiles: launch, retarget, steer, animate
#include "game/missiles.h"

#include <string>

#include "display/image_bank.h"
#include "display/sprite.h"
#include "runtime/numbers.h"

namespace {
constexpr long MISSILE_SLOTS_LAST = 10;
constexpr long ACTOR_SLOTS_LAST = 50;
constexpr int16_t TURN = 15;
constexpr float DEFAULT_AIM_X = 420.0f;
constexpr long double DEFAULT_AIM_RISE = 32;
constexpr float BOX_LEFT = -50.0f, BOX_RIGHT = 370.0f, BOX_TOP = -50.0f, BOX_BOTTOM = 250.0f;

// The lowest actor slot in use, or -1: what every missile that aims in this update aims at, as
// no actor changes during it.
long firstActorInUse(const ActorTable& actorTable) {
    for (long a = 0; a <= ACTOR_SLOTS_LAST; ++a)
        if (actorTable[a].active != 0) return a;
    return -1;
}

// With no actor in use the aim point stays the default and the next update aims again.
void aim(Missile& m, long slot, const ActorTable& actorTable, long target) {
    m.targetX = DEFAULT_AIM_X;
    m.targetY = float((long double)m.posY + (slot % 2 != 0 ? -DEFAULT_AIM_RISE : DEFAULT_AIM_RISE));
    if (target < 0) return;
    const Actor& actor = actorTable[target];
    m.targetX = actor.posX;
    m.targetY = actor.posY;
    m.needsTarget = 0;
    m.targetIndex = int16_t(target);
}

// The missile never flies straight: it turns 15 degrees every frame, toward the aim point when
// it lies to the left of the line of flight, clockwise otherwise (straight ahead included).
void steer(Missile& m) {
    long double c =
        ((long double)m.targetX - m.posX) * m.velY - ((long double)m.targetY - m.posY) * m.velX;
    if (roundToInt16(c) > 0) {
        m.heading = int16_t(m.heading - TURN);
        if (m.heading < 0) m.heading = int16_t(m.heading + 360);
    } else {
        m.heading = int16_t((m.heading + TURN) % 360);
    }
}

void animate(Missile& m, long slot) {
    m.animTick = int16_t((m.animTick + 1) & 3);
    if (m.kind == MISSILE_FLYING) {
        if (m.animTick != 0) return;
        if (m.frameCount == 0)
            raiseError(ERR_DIVISION_BY_ZERO, "missiles(" + std::to_string(slot) + ").frameCount");
        m.animFrame = int16_t((m.animFrame + 1) % m.frameCount);
    } else if (m.animTick == 0) {
        m.animFrame = int16_t(m.animFrame + 1);
        if (m.animFrame >= m.frameCount) m.active = 0;
    }
}
} // namespace

// A full table launches nothing; the ship's cool-down has been reset all the same.
void fireMissile(MissileTable& missileTable, const PlayerShip& ship) {
    for (long slot = 0; slot <= MISSILE_SLOTS_LAST; ++slot) {
        Missile& m = missileTable[slot];
        if (m.active == -1) continue;
        m.active = -1;
        m.posX = float((long double)ship.posX - 5);
        m.posY = float((long double)ship.posY + 2);
        m.firstImage = 20;
        m.animFrame = 0;
        m.frameCount = 4;
        m.speed = 5;
        m.needsTarget = -1;
        m.heading = 180; // launched backwards, it first swings round in an arc
        m.kind = MISSILE_FLYING;
        return;
    }
}

// Called by the main loop after the shots move, before the collision phase.
void updateMissiles(MissileTable& missileTable, const ActorTable& actorTable,
                    const TrigTable& sines, const TrigTable& cosines) {
    // A freed actor slot makes every missile aimed at it aim again, free missile slots included.
    for (long slot = 0; slot <= MISSILE_SLOTS_LAST; ++slot) {
        Missile& m = missileTable[slot];
        if (m.targetIndex >= 0 && m.targetIndex <= ACTOR_SLOTS_LAST &&
            actorTable[m.targetIndex].active != -1)
            m.needsTarget = -1;
    }

    const long target = firstActorInUse(actorTable);
    for (long slot = 0; slot <= MISSILE_SLOTS_LAST; ++slot) {
        Missile& m = missileTable[slot];
        if (m.active == 0) continue;
        // The aim point is where the actor was when the missile aimed; it does not follow it.
        if (m.needsTarget != 0) aim(m, slot, actorTable, target);
        m.velX = float((long double)m.speed * cosines[m.heading]);
        m.velY = float((long double)m.speed * sines[m.heading]);
        m.posX = float((long double)m.posX + m.velX);
        m.posY = float((long double)m.posY + m.velY);
        if (m.posX < BOX_LEFT || m.posX > BOX_RIGHT || m.posY < BOX_TOP || m.posY > BOX_BOTTOM) {
            m.needsTarget = -1;
            m.active = 0; // it still steers and animates in this update
        }
        steer(m);
        animate(m, slot);
    }
}

void drawMissiles(const MissileTable& missileTable) {
    for (long slot = 0; slot <= MISSILE_SLOTS_LAST; ++slot) {
        const Missile& m = missileTable[slot];
        if (m.active == 0) continue;
        drawSpriteTransparent(page, roundToInt16(m.posX), roundToInt16(m.posY),
                              bankImage(shipBank, shipIndex, long(m.firstImage) + m.animFrame));
    }
}
