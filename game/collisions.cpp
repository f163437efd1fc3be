// collisions.cpp -- the collision phase: sprites against the scenery, then every contact
#include "game/collisions.h"

#include <algorithm>
#include <climits>

#include "display/image_bank.h"
#include "display/page.h"
#include "display/sprite.h"
#include "game/actors.h"
#include "game/map_layers.h"
#include "game/shots.h"
#include "runtime/numbers.h"

namespace {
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
// A sprite as the contact tests take it: its rounded place, its shape and the shape's extent.
struct Body {
    int16_t x, y;
    SpriteImage shape;
    SpriteExtent extent;
};

// Whether two sprites touch (collideSprites finds a place). Sprites whose rectangles do not
// overlap never do, and most pairs are far apart: inline, so that they cost no call.
[[gnu::always_inline]] inline bool touch(const Body& a, const Body& b) {
    if (a.extent.width <= 0 || a.extent.height <= 0 || b.extent.width <= 0 || b.extent.height <= 0)
        return false;
    if (a.x >= b.x + b.extent.width || b.x >= a.x + a.extent.width ||
        a.y >= b.y + b.extent.height || b.y >= a.y + a.extent.height)
        return false;
    return collideSprites(a.x, a.y, a.shape, b.x, b.y, b.shape) != 0;
}

// The actors the contact tests meet. No slot is freed or taken during the phase, so the slots in
// use are listed once; an actor's body is worked out when a test first needs it, in the order
// the tests come, and again after the actor has been replaced.
class ActorBodies {
  public:
    ActorBodies(ActorTable& actorTable, const ImageTable& enemyData, const ImageTable& enemyStarts)
        : actors(actorTable), data(enemyData), starts(enemyStarts) {
        for (long a = ActorTable::lo; a <= ActorTable::hi; ++a) {
            inUse[count] = a;
            count += actors[a].active != 0;
        }
    }
    const long* begin() const { return inUse; }
    const long* end() const { return inUse + count; }

    const Body& of(long a) {
        std::size_t i = std::size_t(a - ActorTable::lo);
        if (!(known >> i & 1)) {
            const Actor& actor = actors[a];
            int16_t x = px(actor.posX), y = px(actor.posY);
            SpriteImage shape = actorShape(actor, data, starts);
            bodies[i] = {x, y, shape, spriteExtent(shape)};
            known |= uint64_t(1) << i;
        }
        return bodies[i];
    }
    void replace(long a) {
        replaceActor(actors[a]);
        known &= ~(uint64_t(1) << (a - ActorTable::lo));
        spanKnown = false;
    }

    // Whether b's rectangle meets the rectangle around the actors' with pixels. Most sprites are
    // far from every actor and need no test against each. The rectangle is taken from bodies
    // already worked out, so no body is worked out earlier than the tests would; until then
    // (after a hit, until a test has met every actor again) every sprite is tested.
    bool mayTouchAny(const Body& b) {
        if (!spanKnown) {
            for (long a : *this)
                if (!(known >> (a - ActorTable::lo) & 1)) return true;
            span = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            for (long a : *this) {
                const Body& t = bodies[a - ActorTable::lo];
                if (t.extent.width <= 0 || t.extent.height <= 0) continue;
                span.left = std::min(span.left, int(t.x));
                span.top = std::min(span.top, int(t.y));
                span.right = std::max(span.right, t.x + t.extent.width);
                span.bottom = std::max(span.bottom, t.y + t.extent.height);
            }
            spanKnown = true;
        }
        return b.x < span.right && span.left < b.x + b.extent.width && b.y < span.bottom &&
               span.top < b.y + b.extent.height;
    }

  private:
    ActorTable& actors;
    const ImageTable& data;
    const ImageTable& starts;
    // Only what is written is read: the lists are not cleared first.
    long inUse[ActorTable::size];
    int count = 0;
    Body bodies[ActorTable::size];
    uint64_t known = 0; // a bit per slot
    struct {
        int left, top, right, bottom; // right and bottom just past the last pixel
    } span{};
    bool spanKnown = false;
};

// The pixel tests of touchesScenery from the first row that holds a tile near the sprite: out of
// line, so that the walks that call touchesScenery keep their registers for the many sprites
// that meet no tile.
[[gnu::noinline]] bool touchesTilesFrom(const MainLayerTiles& scenery, const Body& body,
                                        int rowFrom, int rowTo, uint32_t columns) {
    using Tiles = MainLayerTiles;
    for (int row = rowFrom; row <= rowTo; ++row)
        for (uint32_t bits = scenery.present[row] & columns; bits != 0; bits &= bits - 1) {
            int k = __builtin_ctz(bits);
            if (collideSpritesOnSurface(body.x, body.y, body.shape,
                                        int16_t(16 * (k + Tiles::FIRST_COLUMN) - scenery.fine),
                                        int16_t(16 * row), scenery.image[row][k]) != 0)
                return true;
        }
    return false;
}

// Whether a non-zero pixel of the image at (x, y) lies on the surface over a tile's pixel. Only
// the tiles near the sprite are looked at, row by row, each row's in column order. Inline: the
// bullets' walk runs it for every bullet.
[[gnu::always_inline]] inline bool touchesScenery(const MainLayerTiles& scenery, const Body& body) {
    using Tiles = MainLayerTiles;
    const int16_t x = body.x, y = body.y;
    const SpriteExtent e = body.extent;
    if (e.width <= 0 || e.height <= 0 || scenery.widest == 0) return false;
    // Tile (row, j) spans x 16j - fine .. + widest, y 16 row .. + tallest at most; >> 4 is the
    // floor of a division by 16.
    const int fine = scenery.fine;
    int rowFrom = std::max(((y - scenery.tallest) >> 4) + 1, 0);
    int rowTo = std::min((y + e.height - 1) >> 4, Tiles::ROWS - 1);
    int colFrom = std::max(((x - scenery.widest + fine) >> 4) + 1, Tiles::FIRST_COLUMN);
    int colTo = std::min((x + e.width - 1 + fine) >> 4, Tiles::LAST_COLUMN);
    if (colFrom > colTo) return false;
    // The columns' bits of present: from colFrom to colTo (at most 25 of the 32).
    const uint32_t columns = ((uint32_t(2) << (colTo - Tiles::FIRST_COLUMN)) - 1) &
                             ~((uint32_t(1) << (colFrom - Tiles::FIRST_COLUMN)) - 1);
    for (int row = rowFrom; row <= rowTo; ++row)
        if ((scenery.present[row] & columns) != 0)
            return touchesTilesFrom(scenery, body, row, rowTo, columns);
    return false;
}

} // namespace

void runCollisions(const MainLayerTiles& scenery, const ImageTable& enemyData,
                   const ImageTable& enemyStarts, const ImageTable& shipData,
                   const ImageTable& shipStarts, PlayerShip& ship, ShotTable& shotTable,
                   MissileTable& missileTable, ActorTable& actorTable) {

    const SpriteImage shipShape = bankImage(shipData, shipStarts, SHIP_SHAPE);
    const SpriteImage shotShape = bankImage(shipData, shipStarts, SHOT_SHAPE);

    // Ship against scenery.
    const SpriteExtent shotExtent = spriteExtent(shotShape);
    const Body shipBody{px(ship.posX), px(ship.posY), shipShape, spriteExtent(shipShape)};
    ship.hitFlag = touchesScenery(scenery, shipBody) ? 1 : 0;

    // Shots against scenery. A bullet's rounded place is kept for its tests against the actors.
    uint64_t bullets = 0;             // those still bullets after this, a bit at 16 row + slot each
    int16_t bulletX[64], bulletY[64]; // read where bullets has a bit
    for (long row = 0; row <= 2; ++row)
        for (long slot = 0; slot <= 10; ++slot) {
            Shot& s = shotTable(slot, row);
            if (s.active == 0 || s.kind != SHOT_BULLET) continue;
            const long k = 16 * row + slot;
            bulletX[k] = px(s.posX);
            bulletY[k] = px(s.posY);
            if (touchesScenery(scenery, {bulletX[k], bulletY[k], shotShape, shotExtent}))
                turnToSpark(s);
            else
                bullets |= uint64_t(1) << k;
        }

    // Without actors nothing below tests or changes anything.
    ActorBodies targets(actorTable, enemyData, enemyStarts);
    if (targets.begin() == targets.end()) return;

    // Ship against actors: only the actor changes.
    for (long a : targets)
        if (touch(shipBody, targets.of(a))) targets.replace(a);

    // Shots against actors. The kind is checked once: a shot that became a spark goes on
    // through the remaining actors at its new place, 4 pixels higher for every further hit.
    for (uint64_t b = bullets; b != 0; b &= b - 1) {
        const int k = __builtin_ctzll(b);
        Shot& s = shotTable(k & 15, k >> 4);
        Body shot{bulletX[k], bulletY[k], shotShape, shotExtent};
        if (!targets.mayTouchAny(shot)) continue;
        for (long a : targets)
            if (touch(shot, targets.of(a))) {
                targets.replace(a);
                turnToSpark(s);
                shot.x = px(s.posX);
                shot.y = px(s.posY);
            }
    }

    // Missiles against actors, in flight or already in their impact animation; the shape is
    // taken again after a hit starts the impact.
    for (long m = 0; m <= 10; ++m) {
        Missile& missile = missileTable[m];
        if (missile.active == 0) continue;
        auto bodyOf = [&] {
            SpriteImage shape =
                bankImage(shipData, shipStarts, long(missile.firstImage) + missile.animFrame);
            return Body{px(missile.posX), px(missile.posY), shape, spriteExtent(shape)};
        };
        Body body = bodyOf();
        if (!targets.mayTouchAny(body)) continue;
        bool known = true;
        for (long a : targets) {
            if (!known) {
                body = bodyOf();
                known = true;
            }
            if (touch(body, targets.of(a))) {
                targets.replace(a);
                missile.needsTarget = -1;
                missile.kind = MISSILE_IMPACT;
                missile.animFrame = 0;
                missile.firstImage = 24;
                missile.frameCount = 2;
                missile.animTick = 0;
                known = false;
            }
        }
    }
}
