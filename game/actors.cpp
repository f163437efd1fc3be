// actors.cpp -- enemies and explosions: their templates, movement, animation and drawing
#include "game/actors.h"

#include <cmath>
#include <string>

#include "display/image_bank.h"
#include "display/sprite.h"
#include "runtime/numbers.h"

namespace {
constexpr float ENEMY_GONE_X = -30.0f; // 30 pixels past the left edge
constexpr int16_t BANK_ENEMY = 1;
constexpr int16_t BANK_EXPLOSION = 2;

void advanceEnemy(Actor& a, long slot) {
    a.posX = a.posX + a.velX;
    a.posY = a.posY + a.velY;
    if (a.animTick == 0) {
        // No template makes a looping actor without frames; a hand-made one fails as MOD by 0.
        if (a.frameCount == 0)
            raiseError(ERR_DIVISION_BY_ZERO, "actors(" + std::to_string(slot) + ").frameCount");
        a.animFrame = int16_t(toInt16(long(a.animFrame) + 1) % a.frameCount);
    }
    if (a.posX <= ENEMY_GONE_X) a.active = 0;
}

void advanceExplosion(Actor& a) {
    if (a.animTick == 0) a.animFrame = toInt16(long(a.animFrame) + 1);
    a.posX = a.posX + a.velX;
    a.posY = a.posY + a.velY;
    if (a.animFrame >= a.frameCount) a.active = 0;
}
} // namespace

void makeActor(int16_t x, int16_t y, int16_t kind, Actor& actor) {
    if (kind != ACTOR_ENEMY && kind != ACTOR_EXPLOSION) return;
    bool enemy = kind == ACTOR_ENEMY;
    actor.kind = kind;
    actor.deathKind = enemy ? ACTOR_EXPLOSION : 0;
    actor.posX = float(x);
    actor.posY = float(y);
    actor.velX = -0.5f;
    actor.velY = enemy ? 0.0f : -0.5f;
    actor.active = -1;
    actor.animTick = 0;
    // One draw per enemy: it starts on frame 0 or 1 (twice a single is exact in double too).
    actor.animFrame = enemy ? int16_t(std::floor(double(platform().randomUnit()) * 2)) : 0;
    actor.firstImage = enemy ? 91 : 11;
    actor.frameCount = enemy ? 4 : 8;
    actor.bank = enemy ? BANK_ENEMY : BANK_EXPLOSION;
}

// Runs once per frame after spawnFromMap. A slot of any other kind is freed; the tick of every
// visited slot advances, also of one freed just now.
void updateActors(ActorTable& actorTable) {
    for (long i = ActorTable::lo; i <= ActorTable::hi; ++i) {
        Actor& a = actorTable[i];
        if (a.active == 0) continue;
        if (a.kind == ACTOR_ENEMY)
            advanceEnemy(a, i);
        else if (a.kind == ACTOR_EXPLOSION)
            advanceExplosion(a);
        else
            a.active = 0;
        a.animTick = int16_t((a.animTick + 1) & 3);
    }
}

// In one call, in table order. A place or image that fails does so before any actor is drawn,
// and the frame is never shown.
void drawActors(uint8_t* dest, const ActorTable& actorTable, const ImageTable& enemyData,
                const ImageTable& enemyStarts, const ImageTable& explosionData,
                const ImageTable& explosionStarts) {
    PlacedSprite drawn[ActorTable::hi - ActorTable::lo + 1];
    std::size_t count = 0;
    for (long i = ActorTable::lo; i <= ActorTable::hi; ++i) {
        const Actor& a = actorTable[i];
        if (a.active == 0) continue;
        const ImageTable* data = nullptr;
        const ImageTable* index = nullptr;
        if (a.bank == BANK_ENEMY) {
            data = &enemyData;
            index = &enemyStarts;
        } else if (a.bank == BANK_EXPLOSION) {
            data = &explosionData;
            index = &explosionStarts;
        } else {
            continue;
        }
        // The image before the place, as the one blitter call per actor took them.
        const SpriteImage image = bankImage(*data, *index, long(a.firstImage) + a.animFrame);
        drawn[count++] = {image, roundToInt16(a.posX), roundToInt16(a.posY)};
    }
    drawSpritesTransparent(dest, {drawn, count});
}
