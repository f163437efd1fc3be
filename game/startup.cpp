// startup.cpp -- start-up in its order, then text mode again
#include "game/startup.h"

#include <cstring>

#include "game/banks.h"
#include "game/level.h"
#include "game/main_loop.h"
#include "game/player.h"
#include "game/state.h"
#include "game/trig.h"

// Readies display and random seed, then fills the global tables the loop reads, and blocks in
// runGame until it returns; an exception from any step skips the switch back to text mode.
void runZarko() {
    Platform& p = platform();
    std::memset(p.displayMemory(), 0, PAGE_BYTES);
    p.setVideoMode(VIDEO_320X200X256);
    p.seedRandom(p.timeOfDay());
    assetPath = "";
    loadAssets();
    buildTrigTables(sinTable, cosTable);
    initPlayer(player, options);
    buildLevel(level, levelMap, sceneryMap);
    runGame();
    p.setVideoMode(VIDEO_TEXT);
}
