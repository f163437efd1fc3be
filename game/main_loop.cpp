// main_loop.cpp -- runGame: the eighteen steps of a frame, and the frame counter
#include "game/main_loop.h"

#include <cmath>

#include "display/page.h"
#include "game/actors.h"
#include "game/collisions.h"
#include "game/level.h"
#include "game/map_layers.h"
#include "game/missiles.h"
#include "game/options.h"
#include "game/player.h"
#include "game/shots.h"
#include "game/state.h"
#include "game/status_line.h"
#include "input/keyboard.h"
#include "runtime/numbers.h"

MainLoopState mainLoop;

std::string statusLineText(int16_t fpsShown) {
    long v = fpsShown;
    return std::string("Fps:") + (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v);
}

// Shows the frames counted since the last update once the clock has passed fpsMark + 1, so
// updates come 0.5 to 1.5 s apart. The clock restarts at midnight; a reading below fpsMark
// counts as passed too, or the line would stand still from then on.
static void countFrame() {
    Platform& p = platform();
    mainLoop.framesCounted = int16_t(mainLoop.framesCounted + 1); // wraps, never fails
    double t = p.timeOfDay();
    if (t > double(int32_t(mainLoop.fpsMark + 1)) || t < double(mainLoop.fpsMark) - 1.0) {
        mainLoop.fpsShown = mainLoop.framesCounted;
        mainLoop.framesCounted = 0;
        mainLoop.fpsMark = roundToInt32(p.timeOfDay());
    }
}

namespace {
// What the frame keeps from one frame to the next.
struct FrameKept {
    StatusLine statusLine;
    // The status line's text, made again only when the count it shows changes: a text made in
    // every frame would live across the status line's drawing, and on the page every call made
    // while it lives goes through the page's script.
    std::string statusText = statusLineText(0);
    int16_t statusTextFps = 0;
    KeptMainTiles mainTiles;
    KeptSceneryTiles farTiles, nearTiles;
    TrimmedTiles nearTrimmed;
    SortedTiles backSorted;
};
} // namespace

// One frame after its fill, up to its retrace wait. Kept out of runGame so that the frame's work is
// a call of its own: a browser optimises a function for its next call, and runGame's one call
// lasts the game.
[[gnu::noinline]] static void drawFrame(FrameKept& kept) {
    scrollStep(level);
    readPlayerInput(player, shots, options, mainLoop.quitRequested);
    if (level.mainFine == 0) spawnFromMap(actors, levelMap, level);
    updateActors(actors);
    updateShots(shots);
    updateMissiles(missiles, actors, sinTable, cosTable);
    const MainLayerTiles& mainTiles = keepMainTiles(kept.mainTiles, levelMap, level);
    runCollisions(mainTiles, enemyBank, enemyIndex, shipBank, shipIndex, player, shots, missiles,
                  actors);
    drawBackLayers(sceneryMap, level, kept.mainTiles, kept.farTiles, kept.backSorted);
    drawActors(page, actors, enemyBank, enemyIndex, explosionBank, explosionIndex);
    drawPlayerObjects(player, shots, missiles);
    updateOptions(options, player, sinTable, cosTable);
    drawNearLayer(sceneryMap, level, kept.nearTiles, kept.nearTrimmed);
    countFrame();
    if (kept.statusTextFps != mainLoop.fpsShown) {
        kept.statusText = statusLineText(mainLoop.fpsShown);
        kept.statusTextFps = mainLoop.fpsShown;
    }
    kept.statusLine.draw(page, kept.statusText);
}

// The frames until the player quits. Apart from runGame, which holds what the frames keep, so that
// no call here needs the way out an error takes past the things it holds: on the page that way is
// a call through the page's script. Nothing reads the page between a frame's copy and the next
// frame's fill, so the two are one pass; the last frame's page stays as it was drawn.
[[gnu::noinline]] static void playFrames(FrameKept& kept) {
    fillPage(page, 0);
    for (;;) {
        drawFrame(kept);
        waitRetrace();
        if (mainLoop.quitRequested != 0) {
            copyPage(platform().displayMemory(), page);
            break;
        }
        copyPageAndClear(platform().displayMemory(), page);
    }
}

void runGame() {
    mainLoop = {};
    installKeyboard();
    FrameKept kept;
    playFrames(kept);
    removeKeyboard();
}
