// state_dump.cpp -- the simulator's per-frame state line
#include "diagnostics/state_dump.h"

#include <charconv>

#include "game/main_loop.h"
#include "game/state.h"
#include "platform/platform.h"

namespace {
// Builds JSON text in one pass. The single flag first is enough for any nesting depth: open sets
// it, since a new container has no members yet, and close clears it, since the closed container
// now counts as a member of its parent. Writing a 1, an empty array b and c 2 gives
// {"a":1,"b":[],"c":2}.
struct Json {
    std::string s;
    bool first = true;

    // Writes the separating comma and the quoted name. The name is copied without escaping, so it
    // must hold no quotes, backslashes or control characters.
    void key(const char* k) {
        if (!first) s += ',';
        first = false;
        s += '"';
        s += k;
        s += "\":";
    }
    // Shortest text that reads back to the same single.
    void num(const char* k, float v) {
        key(k);
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        // to_chars writes no terminating zero, so the text ends at r.ptr.
        s.append(buf, r.ptr);
    }
    // Callers cast other integer types to long, because an int converts equally well to float or
    // long and the call would be ambiguous.
    void num(const char* k, long v) {
        key(k);
        s += std::to_string(v);
    }
    // A null k opens a container without a name: the outermost object or an array element. The
    // comma is then written here, as key is not called.
    void open(const char* k, char bracket) {
        if (k)
            key(k);
        else if (!first)
            s += ',';
        s += bracket;
        first = true;
    }
    void close(char bracket) {
        s += bracket;
        first = false;
    }
};
} // namespace

// Members appear in the order of the calls below, and each open needs its matching close. The
// result has no line break at its end.
std::string stateLine(long frame, float time, const uint8_t* display) {
    Json j;
    j.open(nullptr, '{');
    j.num("frame", frame);
    j.num("time", time);
    j.num("fpsShown", long(mainLoop.fpsShown));
    j.num("crc", long(pageCrc(display)));

    j.open("level", '{');
    j.num("scrollX", level.scrollX);
    j.num("mainFine", long(level.mainFine));
    j.num("mainColumn", long(level.mainColumn));
    j.num("farFine", long(level.farFine));
    j.num("farColumn", long(level.farColumn));
    j.num("nearFine", long(level.nearFine));
    j.num("nearColumn", long(level.nearColumn));
    j.num("nearX", long(level.nearX));
    j.num("atEnd", long(level.atEnd));
    j.close('}');

    j.open("player", '{');
    j.num("posX", player.posX);
    j.num("posY", player.posY);
    j.num("velX", player.velX);
    j.num("velY", player.velY);
    j.num("hitFlag", long(player.hitFlag));
    j.num("shotCooldown", long(player.shotCooldown));
    j.num("missileCooldown", long(player.missileCooldown));
    // The tilt and image come from shipDraw, though they are listed under player.
    j.num("tilt", shipDraw.tilt);
    j.num("image", long(shipDraw.image));
    j.close('}');

    j.open("options", '[');
    // Both options are always written, so their place in the array is their index.
    for (long i = 0; i <= 1; ++i) {
        const OrbitOption& o = options[i];
        j.open(nullptr, '{');
        j.num("posX", o.posX);
        j.num("posY", o.posY);
        j.num("angle", long(o.angle));
        j.num("animFrame", long(o.animFrame));
        j.close('}');
    }
    j.close(']');

    j.open("shots", '[');
    for (long row = 0; row <= 2; ++row)
        for (long slot = 0; slot <= 10; ++slot) {
            const Shot& s = shots(slot, row);
            // Skipping before open leaves no stray comma or empty object; with no shot active the
            // array is [].
            if (s.active == 0) continue;
            j.open(nullptr, '{');
            j.num("row", row);
            j.num("slot", slot);
            j.num("kind", long(s.kind));
            j.num("posX", s.posX);
            j.num("posY", s.posY);
            j.num("animFrame", long(s.animFrame));
            j.num("firstImage", long(s.firstImage));
            j.num("animTick", long(s.animTick));
            j.close('}');
        }
    j.close(']');

    j.open("missiles", '[');
    for (long slot = 0; slot <= 10; ++slot) {
        const Missile& m = missiles[slot];
        if (m.active == 0) continue;
        j.open(nullptr, '{');
        j.num("slot", slot);
        j.num("kind", long(m.kind));
        j.num("posX", m.posX);
        j.num("posY", m.posY);
        j.num("heading", long(m.heading));
        j.num("targetX", m.targetX);
        j.num("targetY", m.targetY);
        j.num("needsTarget", long(m.needsTarget));
        j.num("targetIndex", long(m.targetIndex));
        j.num("animFrame", long(m.animFrame));
        j.num("firstImage", long(m.firstImage));
        j.num("animTick", long(m.animTick));
        j.close('}');
    }
    j.close(']');

    j.open("actors", '[');
    for (long slot = 0; slot <= 50; ++slot) {
        const Actor& a = actors[slot];
        if (a.active == 0) continue;
        j.open(nullptr, '{');
        // Free slots are skipped, so array position does not identify an actor: with only slots 3
        // and 7 active, the second element carries slot 7.
        j.num("slot", slot);
        j.num("kind", long(a.kind));
        j.num("posX", a.posX);
        j.num("posY", a.posY);
        j.num("animFrame", long(a.animFrame));
        j.num("firstImage", long(a.firstImage));
        j.num("animTick", long(a.animTick));
        j.num("bank", long(a.bank));
        j.close('}');
    }
    j.close(']');
    j.close('}');
    return j.s;
}
