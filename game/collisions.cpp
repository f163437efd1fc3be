// collisions.cpp -- the collision phase: scenery silhouettes, then every contact of the frame
#include "game/collisions.h"

#include "display/page.h"
#include "display/sprite.h"
#include "game/actors.h"
#include "game/banks.h"
#include "game/shots.h"
#include "runtime/numbers.h"

namespace {
constexpr int16_t SILHOUETTE_COLOUR = 15;
constexpr long SHIP_SHAPE = 3;  // level flight, whatever tilt is shown
constexpr long SHOT_SHAPE = 16; // every shot, the ship's own included
constexpr int16_t SPARK_RISE = 4;

int16_t px(float v) {
    return roundToInt16(v);
}

SpriteImage actorShape(const Actor& a, const ImageTable& enemyBank, const ImageTable& enemyIndex) {
    // Explosions are drawn from their own bank but collide with the enemy bank's 11..18.
    return bankImage(enemyBank, enemyIndex, long(a.firstImage) + a.animFrame);
}

// An actor that is hit takes the template of its deathKind; an explosion's 0 keeps it as it is.
void replaceActor(Actor& slot) {
    Actor copy = slot;
    makeActor(px(slot.posX), px(slot.posY), slot.deathKind, copy);
    slot = copy;
}

// A shot that hits something becomes a spark 4 pixels above its rounded position.
void turnToSpark(Shot& slot) {
    Shot copy = slot;
    makeSpark(px(slot.posX), int16_t(px(slot.posY) - SPARK_RISE), SHOT_SPARK, copy);
    slot = copy;
}
} // namespace

void drawMapSilhouettes(uint8_t* dest, const LevelMap& levelCells, const Level& levelState,
                        const ImageTable& tileData, const ImageTable& tileStarts) {
    int first = levelState.mainColumn > 5 ? -4 : 0;
    for (int row = 0; row <= 10; ++row)
        for (int j = first; j <= 20; ++j) {
            int16_t t = lowByte(levelCells(levelState.mainColumn + j, row));
            if (t > 0)
                drawSpriteSilhouette(dest, int16_t(16 * j - levelState.mainFine), int16_t(16 * row),
                                     bankImage(tileData, tileStarts, t), SILHOUETTE_COLOUR);
        }
}

void runCollisions(uint8_t* dest, const LevelMap& levelCells, const Level& levelState,
                   const ImageTable& tileData, const ImageTable& tileStarts,
                   const ImageTable& enemyData, const ImageTable& enemyStarts,
                   const ImageTable& shipData, const ImageTable& shipStarts, PlayerShip& ship,
                   ShotTable& shotTable, MissileTable& missileTable, ActorTable& actorTable) {
    drawMapSilhouettes(dest, levelCells, levelState, tileData, tileStarts);

    const SpriteImage shipShape = bankImage(shipData, shipStarts, SHIP_SHAPE);
    const SpriteImage shotShape = bankImage(shipData, shipStarts, SHOT_SHAPE);

    // Ship against scenery: the page holds only 0 and the silhouettes now.
    int16_t sx = px(ship.posX), sy = px(ship.posY);
    ship.hitFlag = collideSpritePage(dest, sx, sy, shipShape) == SILHOUETTE_COLOUR ? 1 : 0;

    // Shots against scenery.
    for (long row = 0; row <= 2; ++row)
        for (long slot = 0; slot <= 10; ++slot) {
            Shot& s = shotTable(slot, row);
            if (s.active == 0 || s.kind != SHOT_BULLET) continue;
            if (collideSpritePage(dest, px(s.posX), px(s.posY), shotShape) == SILHOUETTE_COLOUR)
                turnToSpark(s);
        }

    // Ship against actorTable: only the actor changes.
    for (long a = 0; a <= 50; ++a) {
        Actor& actor = actorTable[a];
        if (actor.active == 0) continue;
        if (collideSprites(sx, sy, shipShape, px(actor.posX), px(actor.posY),
                           actorShape(actor, enemyData, enemyStarts)) != 0)
            replaceActor(actor);
    }

    // Shots against actorTable. The kind is checked once: a shot that became a spark goes on
    // through the remaining actorTable at its new place, 4 pixels higher for every further hit.
    for (long row = 0; row <= 2; ++row)
        for (long slot = 0; slot <= 10; ++slot) {
            Shot& s = shotTable(slot, row);
            if (s.active == 0 || s.kind != SHOT_BULLET) continue;
            for (long a = 0; a <= 50; ++a) {
                Actor& actor = actorTable[a];
                if (actor.active == 0) continue;
                if (collideSprites(px(s.posX), px(s.posY), shotShape, px(actor.posX),
                                   px(actor.posY),
                                   actorShape(actor, enemyData, enemyStarts)) != 0) {
                    replaceActor(actor);
                    turnToSpark(s);
                }
            }
        }

    // Missiles against actorTable, in flight or already in their impact animation.
    for (long m = 0; m <= 10; ++m) {
        Missile& missile = missileTable[m];
        if (missile.active == 0) continue;
        for (long a = 0; a <= 50; ++a) {
            Actor& actor = actorTable[a];
            if (actor.active == 0) continue;
            SpriteImage missileShape =
                bankImage(shipData, shipStarts, long(missile.firstImage) + missile.animFrame);
            if (collideSprites(px(missile.posX), px(missile.posY), missileShape, px(actor.posX),
                               px(actor.posY), actorShape(actor, enemyData, enemyStarts)) != 0) {
                replaceActor(actor);
                missile.needsTarget = -1;
                missile.kind = MISSILE_IMPACT;
                missile.animFrame = 0;
                missile.firstImage = 24;
                missile.frameCount = 2;
                missile.animTick = 0;
            }
        }
    }
}
