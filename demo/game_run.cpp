// game_run.cpp -- one install, guarded run and restore around the game
#include "demo/game_run.h"

#include "game/startup.h"
#include "output/leave.h"

int runGameOn(const char* prog, Platform& front) {
    Platform& backend = platform();
    installPlatform(&front);
    int rc = runGuarded(prog, runZarko);
    installPlatform(&backend);
    return rc;
}
