// display_loss.cpp -- Xlib's fatal I/O error handler replaced by the game's one line
#include "platform/sdl/display_loss.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {
const char* progName = "zarko";
// The handler takes no argument of its own: what it keeps is set here while the window is up.
std::atomic<Keepers*> keepers{nullptr};
std::atomic<const WindowChoices*> lastChoices{nullptr};

// Xlib's types, without its headers: SDL loads the library itself, and so may this file.
using XIOErrorHandler = int (*)(void* display);
using XSetIOErrorHandlerFn = XIOErrorHandler (*)(XIOErrorHandler);

int onConnectionLost(void*) {
    // What is kept is written first, so the line is the last word.
    Keepers* k = keepers.load();
    const WindowChoices* last = lastChoices.load();
    if (k && last) k->keepAll(*last);
    std::fprintf(stderr, "%s: lost the display: the connection to the X server broke\n", progName);
    std::fflush(stderr);
    // The game's thread is still running: no exit handlers, no static destructors.
    std::_Exit(1);
}
} // namespace

void watchForDisplayLoss(const char* prog) {
    progName = prog;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // Xlib writes to a connection whose server has gone: the write must fail and reach the
    // handler below, not end the game by SIGPIPE with no word said.
    std::signal(SIGPIPE, SIG_IGN);
    // The library SDL opened, found without loading it again.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return;
    if (auto set = reinterpret_cast<XSetIOErrorHandlerFn>(dlsym(x11, "XSetIOErrorHandler")))
        set(onConnectionLost);
    dlclose(x11);
}

void keepOnDisplayLoss(Keepers* kept, const WindowChoices* last) {
    if (kept) lastChoices.store(last);
    keepers.store(kept);
    if (!kept) lastChoices.store(nullptr);
}
