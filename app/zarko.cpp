// zarko.cpp -- the game in a window
#include "app/leave.h"
#include "game/startup.h"
#include "platform/sdl/sdl_platform.h"

static int playGame() {
    return runGuarded("zarko", runZarko);
}

int main() {
    return runWithSdl("zarko", playGame);
}
