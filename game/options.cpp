// options.cpp -- the two options that orbit the ship
#include "game/options.h"

#include <string>

#include "display/image_bank.h"
#include "display/sprite.h"
#include "runtime/numbers.h"

namespace {
constexpr int16_t ORBIT_STEP = 3; // degrees per frame: a revolution in 120 frames
constexpr float ORBIT_HALF_WIDTH = 45;
constexpr float ORBIT_HALF_HEIGHT = 25;
constexpr float ORBIT_CENTRE_RIGHT = 4;
constexpr int16_t OPTION_FLAME_IMAGE = 6; // the ship's first flame frame, not animated
} // namespace

float optionX(float shipX, float orbitX) {
    // Sums exact in double are exact in the x87's 64 bits too, so the one rounding to single is
    // the same; only a far exponent gap (never in flight) needs the wide form.
    double centre = double(shipX) + ORBIT_CENTRE_RIGHT, x = centre + orbitX;
    if (sumIsExact(shipX, ORBIT_CENTRE_RIGHT) && sumIsExact(centre, orbitX)) return float(x);
    return float((long double)shipX + ORBIT_CENTRE_RIGHT + orbitX);
}

// Called by the main loop after the ship is drawn, so the options lie over it; the position
// computed here is the one the next frame's volley fires from. Both options are drawn in one call,
// each over its own flame; an image or place that fails does so before any is drawn, and the
// frame is never shown.
void updateOptions(OptionTable& optionTable, const PlayerShip& ship, const TrigTable& sines,
                   const TrigTable& cosines) {
    optionTick = int16_t((optionTick + 1) & 7);
    PlacedSprite drawn[4];
    for (long i = 0; i <= 1; ++i) {
        OrbitOption& o = optionTable[i];
        o.angle = int16_t(o.angle + ORBIT_STEP);
        if (o.angle > 359) o.angle = int16_t(o.angle - 360);
        // One operation on singles: the single the x87's 64 bits give too (64 >= 2 * 24 + 2).
        o.orbitX = cosines[o.angle] * ORBIT_HALF_WIDTH;
        o.orbitY = sines[o.angle] * ORBIT_HALF_HEIGHT;
        o.posX = optionX(ship.posX, o.orbitX);
        o.posY = ship.posY + o.orbitY;
        if (optionTick == 1) {
            if (o.frameCount == 0)
                raiseError(ERR_DIVISION_BY_ZERO, "options(" + std::to_string(i) + ").frameCount");
            o.animFrame = int16_t((o.animFrame + 1) % o.frameCount);
        }
        // The image before the place, as the one blitter call per sprite took them. A single
        // plus a small whole number is exact in double unless the single is under 2^-13, when
        // both forms round to that number, or the store overflows either way.
        const SpriteImage flame = bankImage(shipBank, shipIndex, OPTION_FLAME_IMAGE);
        drawn[2 * i] = {flame, roundToInt16(double(o.posX) - 7), roundToInt16(double(o.posY) + 5)};
        const SpriteImage body = bankImage(shipBank, shipIndex, long(o.firstImage) + o.animFrame);
        drawn[2 * i + 1] = {body, roundToInt16(o.posX), roundToInt16(o.posY)};
    }
    drawSpritesTransparent(page, drawn);
}
