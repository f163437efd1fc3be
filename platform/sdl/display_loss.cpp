// display_loss.cpp -- Xlib's fatal error handlers replaced by the game's one line
#include "platform/sdl/display_loss.h"

#include <SDL_syswm.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {
const char* progName = "zarko";
// The handlers take no argument of their own: what they keep is set here while the window is
// up.
std::atomic<Keepers*> keepers{nullptr};
std::atomic<const WindowChoices*> lastChoices{nullptr};
std::atomic<unsigned long> windowId{0}; // the X window the game shows in; 0: none yet

// Xlib's functions are looked up in the library SDL loads, so the game links no X library of
// its own; its types come with SDL's header.
using XSetIOErrorHandlerFn = XIOErrorHandler (*)(XIOErrorHandler);
using XSetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);
XErrorHandler xlibErrorHandler = nullptr;

[[noreturn]] void endLosingTheDisplay(const char* why) {
    // What is kept is written first, so the line is the last word.
    Keepers* k = keepers.load();
    const WindowChoices* last = lastChoices.load();
    if (k && last) k->keepAll(*last);
    std::fprintf(stderr, "%s: lost the display: %s\n", progName, why);
    std::fflush(stderr);
    // The game's thread is still running: no exit handlers, no static destructors.
    std::_Exit(1);
}

int onConnectionLost(Display*) {
    endLosingTheDisplay("the connection to the X server broke");
}

int onProtocolError(Display* display, XErrorEvent* error) {
    unsigned long id = windowId.load();
    if (id && error->resourceid == id &&
        (error->error_code == BadWindow || error->error_code == BadDrawable))
        endLosingTheDisplay("another program destroyed the window");
    return xlibErrorHandler ? xlibErrorHandler(display, error) : 0;
}

bool mayUseX11() {
    const char* drivers = SDL_getenv("SDL_VIDEODRIVER");
    return SDL_getenv("DISPLAY") && (!drivers || std::strstr(drivers, "x11"));
}
} // namespace

void prepareForDisplayLoss(const char* prog) {
    progName = prog;
    if (!mayUseX11()) return;
    // Loaded for SDL a moment early, and kept: SDL's dlopen finds it.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    if (!x11) return;
    auto set = reinterpret_cast<XSetErrorHandlerFn>(dlsym(x11, "XSetErrorHandler"));
    if (!set) return;
    // A second window in the same process finds this handler already set, SDL's restored.
    if (XErrorHandler before = set(onProtocolError); before != onProtocolError)
        xlibErrorHandler = before;
}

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

void keepOnDisplayLoss(Keepers* kept, const WindowChoices* last, SDL_Window* window) {
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    unsigned long id = 0;
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        id = info.info.x11.window;
    windowId.store(id);
    if (kept) lastChoices.store(last);
    keepers.store(kept);
    if (!kept) lastChoices.store(nullptr);
}
