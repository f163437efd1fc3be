// options.cpp -- the two options that orbit the ship
#include "game/options.h"

#include <string>

#include "display/image_bank.h"
#include "display/sprite.h"
#include "runtime/numbers.h"

namespace {
constexpr int16_t ORBIT_STEP = 3; // degrees per frame: a revolution in 120 frames
constexpr long double ORBIT_HALF_WIDTH = 45;
constexpr long double ORBIT_HALF_HEIGHT = 25;
constexpr long double ORBIT_CENTRE_RIGHT = 4;
constexpr int16_t OPTION_FLAME_IMAGE = 6; // the ship's first flame frame, not animated
} // namespace

// Called by the main loop after the ship is drawn, so the options lie over it; the position
// computed here is the one the next frame's volley fires from.
void updateOptions(OptionTable& optionTable, const PlayerShip& ship, const TrigTable& sines,
                   const TrigTable& cosines) {
    optionTick = int16_t((optionTick + 1) & 7);
    for (long i = 0; i <= 1; ++i) {
        OrbitOption& o = optionTable[i];
        o.angle = int16_t(o.angle + ORBIT_STEP);
        if (o.angle > 359) o.angle = int16_t(o.angle - 360);
        o.orbitX = float((long double)cosines[o.angle] * ORBIT_HALF_WIDTH);
        o.orbitY = float((long double)sines[o.angle] * ORBIT_HALF_HEIGHT);
        o.posX = float((long double)ship.posX + ORBIT_CENTRE_RIGHT + o.orbitX);
        o.posY = float((long double)ship.posY + o.orbitY);
        if (optionTick == 1) {
            if (o.frameCount == 0)
                raiseError(ERR_DIVISION_BY_ZERO, "options(" + std::to_string(i) + ").frameCount");
            o.animFrame = int16_t((o.animFrame + 1) % o.frameCount);
        }
        drawSpriteTransparent(page, roundToInt16((long double)o.posX - 7),
                              roundToInt16((long double)o.posY + 5),
                              bankImage(shipBank, shipIndex, OPTION_FLAME_IMAGE));
        drawSpriteTransparent(page, roundToInt16(o.posX), roundToInt16(o.posY),
                              bankImage(shipBank, shipIndex, long(o.firstImage) + o.animFrame));
    }
}
