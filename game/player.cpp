// player.cpp -- the player's ship: start values, the input step, drawing ship and weapons
#include "game/player.h"

#include "display/image_bank.h"
#include "display/sprite.h"
#include "game/missiles.h"
#include "game/shots.h"
#include "input/keyboard.h"
#include "runtime/numbers.h"

namespace {
constexpr float SHIP_MAX_X = 292.0f;
constexpr float SHIP_MAX_Y = 161.0f;
constexpr float TILT_STEP = 0.5f;
constexpr float TILT_LIMIT = 2.0f;
constexpr int16_t LEVEL_FLIGHT_IMAGE = 3;
constexpr int16_t FIRST_FLAME_IMAGE = 6;
constexpr int16_t HIT_COLOUR = 15;

// One arrow key's step: both velocities are set, then added to the position.
void step(PlayerShip& ship, float velX, float velY) {
    ship.velX = velX;
    ship.velY = velY;
    // One operation on singles: the single the x87's 64 bits give too (64 >= 2 * 24 + 2).
    ship.posX = ship.posX + ship.velX;
    ship.posY = ship.posY + ship.velY;
}

// Every fourth frame the tilt moves 0.5 toward the way the ship is going, or back toward level.
void updateTilt(const PlayerShip& ship) {
    int16_t v = truncToInt16(ship.velY);
    float& tilt = shipDraw.tilt;
    // One operation on singles: the single the x87's 64 bits give too.
    if (v < 0)
        tilt = tilt + TILT_STEP;
    else if (v > 0)
        tilt = tilt - TILT_STEP;
    else if (tilt < 0)
        tilt = tilt + TILT_STEP;
    else if (tilt > 0)
        tilt = tilt - TILT_STEP;
    if (tilt < -TILT_LIMIT) tilt = -TILT_LIMIT;
    if (tilt > TILT_LIMIT) tilt = TILT_LIMIT;
}
} // namespace

int16_t tiltImage(float tilt) {
    // An exact sum in double is exact in the x87's 64 bits too; only a tilt too small for
    // double to keep beside 3 needs the wide form, where truncation may tell them apart.
    if (sumIsExact(tilt, LEVEL_FLIGHT_IMAGE))
        return truncToInt16(double(tilt) + LEVEL_FLIGHT_IMAGE);
    return truncToInt16((long double)tilt + LEVEL_FLIGHT_IMAGE);
}

void initPlayer(PlayerShip& ship, OptionTable& optionTable) {
    ship.posX = 10.0f;
    ship.posY = 85.0f;
    ship.velX = 1.0f;
    ship.velY = 1.0f;
    ship.speedX = 2.0f;
    ship.speedY = 1.8f;
    ship.hitFlag = 0;
    ship.shotSpeed = 8;
    ship.shotCooldown = 0;
    ship.shotReload = 3;
    ship.missileCooldown = 0;
    ship.missileReload = 8;
    for (long i = 0; i <= 1; ++i) {
        OrbitOption& o = optionTable[i];
        o.angle = int16_t(i == 0 ? 0 : 180);
        o.firstImage = 10;
        o.animFrame = 0;
        o.frameCount = 4;
        o.shotSpeed = 11;
    }
}

void readPlayerInput(PlayerShip& ship, ShotTable& shotTable, OptionTable& optionTable,
                     int16_t& quitRequested) {
    ship.velX = 0.0f;
    ship.velY = 0.0f;
    // A move past a bound falls back to this, not to the exact start or to the bound itself.
    const int16_t fallbackX = roundToInt16(ship.posX);
    const int16_t fallbackY = roundToInt16(ship.posY);

    if (keyDown(SCAN_ESC)) quitRequested = -1;

    // While Space is up neither cool-down moves, so a new press picks up where the last left off.
    if (keyDown(SCAN_SPACE)) {
        ship.shotCooldown = int16_t(ship.shotCooldown - 1);
        if (ship.shotCooldown < 0) {
            ship.shotCooldown = ship.shotReload;
            fireShots(shotTable, ship, optionTable);
        }
        ship.missileCooldown = int16_t(ship.missileCooldown - 1);
        if (ship.missileCooldown < 0) {
            ship.missileCooldown = ship.missileReload;
            fireMissile(missiles, ship);
        }
    }

    // Each held key adds its own step; the velocities left are those of the last one held.
    if (keyDown(SCAN_RIGHT)) step(ship, ship.speedX, 0.0f);
    if (keyDown(SCAN_LEFT)) step(ship, -ship.speedX, 0.0f);
    if (keyDown(SCAN_DOWN)) step(ship, 0.0f, ship.speedY);
    if (keyDown(SCAN_UP)) step(ship, 0.0f, -ship.speedY);

    if (ship.posX < 0 || ship.posX > SHIP_MAX_X) ship.posX = float(fallbackX);
    if (ship.posY < 0 || ship.posY > SHIP_MAX_Y) ship.posY = float(fallbackY);
}

void drawPlayerObjects(PlayerShip& ship, ShotTable& shotTable, MissileTable& missileTable) {
    drawShots(shotTable);
    drawMissiles(missileTable);

    shipDraw.tiltTick = int16_t((shipDraw.tiltTick & 3) + 1);
    if (shipDraw.tiltTick == 1) updateTilt(ship);
    shipDraw.image = tiltImage(shipDraw.tilt);

    shipDraw.exhaustFrame = int16_t((shipDraw.exhaustFrame & 3) + 1);
    // A single plus a small whole number is exact in double unless the single is under 2^-13,
    // when both forms round to that number, or the store overflows either way.
    drawSpriteTransparent(
        page, roundToInt16(double(ship.posX) - 1), roundToInt16(double(ship.posY) + 5),
        bankImage(shipBank, shipIndex, FIRST_FLAME_IMAGE - 1 + shipDraw.exhaustFrame));

    const int16_t x = roundToInt16(ship.posX), y = roundToInt16(ship.posY);
    const SpriteImage shape = bankImage(shipBank, shipIndex, shipDraw.image);
    if (ship.hitFlag != 0)
        drawSpriteSilhouette(page, x, y, shape, HIT_COLOUR);
    else
        drawSpriteTransparent(page, x, y, shape);
}
