// missiles.cpp -- homing missiles: launch, retarget, steer, animate
#include "game/missiles.h"

#include <cmath>
#include <string>

#include "display/image_bank.h"
#include "display/sprite.h"
#include "runtime/numbers.h"

namespace {
constexpr long MISSILE_SLOTS_LAST = 10;
constexpr long ACTOR_SLOTS_LAST = 50;
constexpr int16_t TURN = 15;
constexpr float DEFAULT_AIM_X = 420.0f;
constexpr float DEFAULT_AIM_RISE = 32;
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
    // One operation on singles: the single the x87's 64 bits give too (64 >= 2 * 24 + 2).
    m.targetY = m.posY + (slot % 2 != 0 ? -DEFAULT_AIM_RISE : DEFAULT_AIM_RISE);
    if (target < 0) return;
    const Actor& actor = actorTable[target];
    m.targetX = actor.posX;
    m.targetY = actor.posY;
    m.needsTarget = 0;
    m.targetIndex = int16_t(target);
}

// The cross product as the x87 evaluates it, for the few places where double cannot decide.
[[gnu::noinline]] bool wideCrossIsPositive(const Missile& m) {
    long double wide =
        ((long double)m.targetX - m.posX) * m.velY - ((long double)m.targetY - m.posY) * m.velX;
    return roundToInt16(wide) > 0;
}

// Inlined into steer, which runs it for every missile every frame.
[[gnu::always_inline]] inline bool liesLeft(const Missile& m) {
    // Each of the five steps rounds by at most 2^-53 of its result in double (2^-64 in the
    // x87's), so this c and the x87's lie within 2^-51 * (|p| + |q|) of each other; where c is
    // farther than twice that from 0.5 and from the 16-bit bounds (32767.5, -32768.5), both
    // round and compare alike. Otherwise, and for NaN or infinity, as the x87 does. The side is
    // a value, not a branch: a missile circling its aim point changes sides often.
    double p = (double(m.targetX) - m.posX) * m.velY, q = (double(m.targetY) - m.posY) * m.velX;
    double c = p - q, margin = (std::abs(p) + std::abs(q)) * 0x1p-50;
    double aboveHalf = c - 0.5, belowTop = 32767.5 - c, aboveBottom = c + 32768.5;
    if (belowTop > margin && aboveBottom > margin && std::abs(aboveHalf) > margin)
        return aboveHalf > 0;
    return wideCrossIsPositive(m);
}
} // namespace

bool aimLiesLeft(const Missile& m) {
    return liesLeft(m);
}

namespace {
// The missile never flies straight: it turns 15 degrees every frame, toward the aim point when
// it lies to the left of the line of flight, clockwise otherwise (straight ahead included).
void steer(Missile& m) {
    const auto left = int16_t(m.heading - TURN);
    const int16_t leftTurn = left < 0 ? int16_t(left + 360) : left;
    const auto rightTurn = int16_t((m.heading + TURN) % 360);
    m.heading = liesLeft(m) ? leftTurn : rightTurn;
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
        // One operation on singles: the single the x87's 64 bits give too.
        m.posX = ship.posX - 5;
        m.posY = ship.posY + 2;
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
        // One operation on singles (a 16-bit speed is one exactly): the x87's single too.
        m.velX = float(m.speed) * cosines[m.heading];
        m.velY = float(m.speed) * sines[m.heading];
        m.posX = m.posX + m.velX;
        m.posY = m.posY + m.velY;
        if (m.posX < BOX_LEFT || m.posX > BOX_RIGHT || m.posY < BOX_TOP || m.posY > BOX_BOTTOM) {
            m.needsTarget = -1;
            m.active = 0; // it still steers and animates in this update
        }
        steer(m);
        animate(m, slot);
    }
}

// In one call, in table order. A place or image that fails does so before any missile is drawn,
// and the frame is never shown.
void drawMissiles(const MissileTable& missileTable) {
    PlacedSprite drawn[MISSILE_SLOTS_LAST + 1];
    std::size_t count = 0;
    for (long slot = 0; slot <= MISSILE_SLOTS_LAST; ++slot) {
        const Missile& m = missileTable[slot];
        if (m.active == 0) continue;
        // The image before the place, as the one blitter call per missile took them.
        const SpriteImage image = bankImage(shipBank, shipIndex, long(m.firstImage) + m.animFrame);
        drawn[count++] = {image, roundToInt16(m.posX), roundToInt16(m.posY)};
    }
    drawSpritesTransparent(page, {drawn, count});
}
