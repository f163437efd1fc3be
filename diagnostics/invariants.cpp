// invariants.cpp -- table invariants: flags, finite positions, bounds, headings, frames, scroll
#include "diagnostics/invariants.h"

#include <cmath>

#include "game/main_loop.h"
#include "game/state.h"
#include "runtime/numbers.h"

namespace {
// Checks the game's global tables against the ranges the rest of the game relies on and describes
// the first breach found, or returns an empty string when everything holds. The player and ship
// come first, then shots, missiles, options and actors slot by slot, and finally the scroll
// fields, which are recomputed from the positions they derive from. Nothing is modified.
std::string where(const char* table, long slot) {
    return std::string(table) + "[" + std::to_string(slot) + "]";
}
bool flag(int16_t v) {
    return v == 0 || v == -1;
}
bool finite(float a, float b) {
    return std::isfinite(a) && std::isfinite(b);
}
} // namespace

std::string checkInvariants() {
    // Finiteness is tested separately because a NaN makes both range comparisons false and would
    // otherwise pass.
    if (!finite(player.posX, player.posY) || player.posX < 0 || player.posX > 292 ||
        player.posY < 0 || player.posY > 161)
        return "player outside its bounds";
    if (player.hitFlag != 0 && player.hitFlag != 1) return "player.hitFlag not 0 or 1";
    // Written as a negated range so that NaN fails too. Doubling must give a whole number: 1.5
    // becomes 3 and passes, 1.25 becomes 2.5 and fails.
    if (!(shipDraw.tilt >= -2.0f && shipDraw.tilt <= 2.0f) ||
        shipDraw.tilt * 2 != std::trunc(shipDraw.tilt * 2))
        return "ship tilt not a step of 0.5 in -2..2";

    for (long row = 0; row <= 2; ++row)
        for (long slot = 0; slot <= 10; ++slot) {
            const Shot& s = shots(slot, row);
            std::string w = "shots(" + std::to_string(slot) + ", " + std::to_string(row) + ")";
            if (!flag(s.active)) return w + ".active not 0 or -1";
            // An unused slot needs only a valid flag; its remaining fields may hold leftovers.
            if (!s.active) continue;
            if (!finite(s.posX, s.posY)) return w + " position not finite";
            if (s.kind == SHOT_BULLET && s.animFrame != 0) return w + " bullet animates";
            if (s.kind == SHOT_SPARK && (s.animFrame < 0 || s.animFrame > 1))
                return w + " spark frame outside 0..1";
            if (s.kind != SHOT_BULLET && s.kind != SHOT_SPARK) return w + " of unknown kind";
        }

    for (long m = 0; m <= 10; ++m) {
        const Missile& mi = missiles[m];
        std::string w = where("missiles", m);
        if (!flag(mi.active)) return w + ".active not 0 or -1";
        if (!mi.active) continue;
        if (!finite(mi.posX, mi.posY)) return w + " position not finite";
        // Together the two conditions allow 0, 15, 30 and so on up to 345.
        if (mi.heading < 0 || mi.heading > 359 || mi.heading % 15 != 0)
            return w + " heading not a multiple of 15 in 0..359";
        // Flying missiles use frames 0 to 3, and every other kind 0 to 1.
        int16_t frames = mi.kind == MISSILE_FLYING ? 4 : 2;
        if (mi.animFrame < 0 || mi.animFrame >= frames) return w + " frame outside its range";
    }

    for (long i = 0; i <= 1; ++i) {
        const OrbitOption& o = options[i];
        std::string w = where("options", i);
        if (!finite(o.posX, o.posY)) return w + " position not finite";
        if (o.angle < 0 || o.angle > 359) return w + " angle outside 0..359";
        if (o.animFrame < 0 || o.animFrame > 3) return w + " frame outside 0..3";
    }

    for (long a = 0; a <= 50; ++a) {
        const Actor& ac = actors[a];
        std::string w = where("actors", a);
        if (!flag(ac.active)) return w + ".active not 0 or -1";
        if (!ac.active) continue;
        if (!finite(ac.posX, ac.posY)) return w + " position not finite";
        if (ac.kind == ACTOR_ENEMY && (ac.animFrame < 0 || ac.animFrame > 3))
            return w + " enemy frame outside 0..3";
        if (ac.kind == ACTOR_EXPLOSION && (ac.animFrame < 0 || ac.animFrame > 7))
            return w + " explosion frame outside 0..7";
        if (ac.animTick < 0 || ac.animTick > 3) return w + " tick outside 0..3";
    }

    const Level& l = level;
    // This must come before the rounding below, since it also stops NaN and negative values; from
    // here on division and masking by 16 agree.
    if (!(l.scrollX >= 0 && l.scrollX <= 7872)) return "level.scrollX outside 0..7872";
    int32_t r = roundToInt32(l.scrollX);
    // The far layer moves at a quarter of the main one. At scrollX 100 the main fields must be
    // column 6, fine 4, and the far ones, from 25, column 1, fine 9.
    int32_t q = roundToInt32(float(l.scrollX * 0.25f));
    if (l.mainColumn != r / 16 || l.mainFine != (r & 15)) return "level main fields off scrollX";
    if (l.farColumn != q / 16 || l.farFine != (q & 15)) return "level far fields off scrollX";
    if (l.nearX < 0 || l.nearX > 2320) return "level.nearX outside 0..2320";
    if (l.nearColumn != l.nearX / 16 || l.nearFine != l.nearX % 16)
        return "level near fields off nearX";
    // Larger values were rejected above, so -1 is expected only at exactly 7872.
    if (l.atEnd != (l.scrollX >= 7872 ? -1 : 0)) return "level.atEnd off scrollX";
    return {};
}
