// shots.cpp -- the straight shots of the ship and its options, and the sparks they become
#include "game/shots.h"

#include "display/image_bank.h"
#include "display/sprite.h"
#include "runtime/numbers.h"

namespace {
constexpr long SHOT_SLOTS_LAST = 10;
constexpr float SCREEN_RIGHT = 320.0f;
constexpr int16_t OPTION_SHOT_IMAGE = 16;
constexpr int16_t SHIP_SHOT_IMAGE = 18;
constexpr int16_t SPARK_IMAGE = 24;
constexpr int16_t SPARK_FRAMES = 2;

// Puts one shot into the lowest free slot of a row; a full row fires nothing and leaves the
// image toggle as it is.
void fireInto(ShotTable& shots, long row, float x, float y, int16_t speed, int16_t firstImage) {
    for (long slot = 0; slot <= SHOT_SLOTS_LAST; ++slot) {
        Shot& s = shots(slot, row);
        if (s.active == -1) continue;
        shotImageToggle = int16_t((shotImageToggle + 1) & 1);
        s.active = -1;
        s.posX = x;
        s.posY = y;
        s.velX = float(speed);
        s.velY = 0.0f;
        s.firstImage = int16_t(firstImage + shotImageToggle);
        s.animFrame = 0;
        s.kind = SHOT_BULLET;
        return;
    }
}
} // namespace

// The toggle flips once per shot, so with all three sources firing each source's picture
// alternates from one volley to the next.
void fireShots(ShotTable& shotTable, const PlayerShip& ship, const OptionTable& optionTable) {
    for (long i = 0; i <= 1; ++i) {
        const OrbitOption& o = optionTable[i];
        // One operation on singles: the single the x87's 64 bits give too (64 >= 2 * 24 + 2).
        fireInto(shotTable, i + 1, o.posX + 16, o.posY + 4, o.shotSpeed, OPTION_SHOT_IMAGE);
    }
    fireInto(shotTable, 0, ship.posX + 15, ship.posY + 4, ship.shotSpeed, SHIP_SHOT_IMAGE);
}

// Called by the main loop after the actors move, before the missiles do.
void updateShots(ShotTable& shotTable) {
    for (long row = 0; row <= 2; ++row)
        for (long slot = 0; slot <= SHOT_SLOTS_LAST; ++slot) {
            Shot& s = shotTable(slot, row);
            if (s.active == 0) continue;
            // One operation on singles: the single the x87's 64 bits give too.
            s.posX = s.posX + s.velX;
            s.posY = s.posY + s.velY;
            if (s.posX >= SCREEN_RIGHT) s.active = 0;
            if (s.kind == SHOT_SPARK) {
                s.animTick = int16_t((s.animTick + 1) & 3);
                if (s.animTick == 0) {
                    s.animFrame = int16_t(s.animFrame + 1);
                    if (s.animFrame >= s.frameCount) s.active = 0;
                }
            }
        }
}

// The spark keeps the slot (active stays -1) until its second frame has been shown.
void makeSpark(int16_t x, int16_t y, int16_t kind, Shot& shot) {
    shot.kind = kind;
    shot.posX = float(x);
    shot.posY = float(y);
    shot.velX = 0.0f;
    shot.velY = 0.0f;
    shot.animFrame = 0;
    shot.firstImage = SPARK_IMAGE;
    shot.frameCount = SPARK_FRAMES;
    shot.animTick = 0;
}

// In one call, in table order. A place or image that fails does so before any shot is drawn,
// and the frame is never shown.
void drawShots(const ShotTable& shotTable) {
    PlacedSprite drawn[3 * (SHOT_SLOTS_LAST + 1)];
    std::size_t count = 0;
    for (long row = 0; row <= 2; ++row)
        for (long slot = 0; slot <= SHOT_SLOTS_LAST; ++slot) {
            const Shot& s = shotTable(slot, row);
            if (s.active == 0) continue;
            // The image before the place, as the one blitter call per shot took them.
            const SpriteImage image =
                bankImage(shipBank, shipIndex, long(s.firstImage) + s.animFrame);
            drawn[count++] = {image, roundToInt16(s.posX), roundToInt16(s.posY)};
        }
    drawSpritesTransparent(page, {drawn, count});
}
