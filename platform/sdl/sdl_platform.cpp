// sdl_platform.cpp -- the windowed game: SDL and the window opened, the game's thread run beside
// the presenter, and what the run reports at its end
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>

#include "host/game_speed.h"
#include "host/pacing.h"
#include "platform/quit_signal.h"
#include "platform/sdl/display_loss.h"
#include "platform/sdl/frame_mailbox.h"
#include "platform/sdl/game_side.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/window.h"

namespace {
// Unless SDL_VIDEODRIVER names one, only drivers that show a picture are tried: SDL would
// otherwise fall back to an offscreen window nobody sees, and the game would run unseen.
void chooseVideoDrivers() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return;
    // Wayland without XDG_RUNTIME_DIR cannot connect and only prints a line of its own.
    bool tryWayland = SDL_getenv("XDG_RUNTIME_DIR") != nullptr;
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !tryWayland) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    if (!list.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
}

uint8_t lockKeyStatus() {
    SDL_Keymod m = SDL_GetModState();
    return uint8_t(((m & KMOD_SCROLL) ? 0x10 : 0) | ((m & KMOD_NUM) ? 0x20 : 0) |
                   ((m & KMOD_CAPS) ? 0x40 : 0));
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What a run started with, for the figures at its end.
struct Session {
    int64_t startNs = steadyNowNs();
    double startCpu = cpuSeconds();
    std::unique_ptr<GameWindow> window = std::make_unique<GameWindow>();
    int displayHz = 0;
    PacingPlan plan;
    std::unique_ptr<SdlPlatform> platform;
};

// SDL, the window and the game's platform: false, with the one line said, when there is no
// display or SDL refuses the window.
bool openSession(const char* prog, const WindowSetup& options, Session& s) {
    // SIGINT and SIGTERM reach the game's retrace wait through quit_signal, not through SDL.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    installQuitSignals();
    chooseVideoDrivers();
    prepareForDisplayLoss(prog);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: cannot open a window (no display?): %s\n", prog, SDL_GetError());
        return false;
    }
    // Face buttons by position: south fires on every pad, whatever its labels. Without the
    // controller subsystem the game is played on the keyboard alone.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    watchForDisplayLoss(prog);
    GameWindow& window = *s.window;
    const WindowChoices& asked = options.settings.window;
    int width = asked.width, height = asked.height;
    // Larger than the display, the window's title bar would be off the screen. A size the
    // player chose is told; the default one fits a small display silently.
    if (SDL_Rect area{}; SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0) {
        fitWindowInto(width, height, area.w, area.h);
        bool players =
            asked.width != WindowChoices{}.width || asked.height != WindowChoices{}.height;
        if ((width != asked.width || height != asked.height) && players)
            std::fprintf(stderr,
                         "%s: the window of %dx%d is fitted into the display's %dx%d: %dx%d\n",
                         prog, asked.width, asked.height, area.w, area.h, width, height);
    }
    if (!window.open("zarko", width, height, options.settings.pacing != PACING_VRR)) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", prog,
                     window.error.empty() ? SDL_GetError() : window.error.c_str());
        window.close();
        SDL_Quit();
        return false;
    }
    s.displayHz = window.refreshRate();
    s.plan = slowedPlan(planPacing(options.settings.pacing, s.displayHz), options.settings.speed);
    s.platform = std::make_unique<SdlPlatform>(s.plan.gamePeriod);
    s.platform->unpaced = options.unpaced;
    s.platform->heldKeys = options.heldKeys;
    if (options.iconWidth > 0 && options.iconHeight > 0 &&
        options.iconRgba.size() == size_t(options.iconWidth) * size_t(options.iconHeight) * 4)
        window.setIcon(options.iconRgba.data(), options.iconWidth, options.iconHeight);
    window.scaling = options.settings.window.scaling;
    window.look = options.settings.window.look;
    // Keys typed into the window are keys, never text for an input method.
    SDL_StopTextInput();
    SDL_PumpEvents();
    s.platform->keyboardStatus.store(lockKeyStatus());
    return true;
}

int guardedBody(const char* prog, const std::function<int()>& body) {
    try {
        return body();
    } catch (...) {
        std::fprintf(stderr, "%s: the game ended on an unexpected error\n", prog);
        return 1;
    }
}

// The game on this thread, serving the window itself; body's exit code.
int runServingTheWindow(const char* prog, const std::function<int()>& body, SdlPlatform& p,
                        Presenter& presenter) {
    p.service = &presenter;
    int code = guardedBody(prog, body);
    p.service = nullptr;
    return code;
}

// The game on its thread, the presenter on this one until the game ends; body's exit code.
int runBesideThePresenter(const char* prog, const std::function<int()>& body, SdlPlatform& p,
                          Presenter& presenter) {
    std::atomic<bool> finished{false};
    int code = 1;
    std::thread game([&] {
        code = guardedBody(prog, body);
        finished.store(true);
        p.mailbox.nudge();
    });
    while (!finished.load()) presenter.step();
    game.join();
    return code;
}

int runSession(const char* prog, const std::function<int()>& body, const WindowSetup& options,
               Session& s, Presenter& presenter) {
    installPlatform(s.platform.get());
    // The display can be lost in any call to the window system: the choices kept for that are
    // the presenter's, on the thread that makes those calls.
    keepOnDisplayLoss(options.keepers, &presenter.lastChosen(), s.window->window);
    SdlPlatform& p = *s.platform;
    int code = s.window->throughSurface() ? runServingTheWindow(prog, body, p, presenter)
                                          : runBesideThePresenter(prog, body, p, presenter);
    keepOnDisplayLoss(nullptr, nullptr, nullptr);
    installPlatform(nullptr);
    presenter.closeDevices();
    return code;
}

// A window that failed while the game ended well, and --stats: the lines at the end.
int reportSession(const char* prog, const WindowSetup& options, const Session& s,
                  Presenter& presenter, int code) {
    const SdlPlatform& p = *s.platform;
    if (p.windowFailed.load() && code == 0) {
        std::fprintf(stderr, "%s: %s\n", prog, p.failure.c_str());
        code = 1;
    }
    if (options.stats) {
        presenter.stats.made = p.framesMade.load();
        double wall = double(steadyNowNs() - s.startNs) / 1e9;
        double cpu = wall > 0 ? (cpuSeconds() - s.startCpu) / wall * 100 : 0;
        TickPeriod display = s.displayHz > 0 ? refreshPeriod(s.displayHz) : s.plan.gamePeriod;
        std::string note = s.plan.fallback;
        if (options.settings.speed != SPEED_FULL)
            note += std::string(note.empty() ? "" : "; ") + "speed " +
                    speedText(options.settings.speed);
        if (s.window->throughSurface())
            note += std::string(note.empty() ? "" : "; ") + "window surface, no vsync";
        std::fprintf(stderr, "%s\n", statsLine(prog, presenter.stats, display, cpu, note).c_str());
    }
    return code;
}
} // namespace

int runWithSdl(const char* prog, const std::function<int()>& body, const WindowSetup& options,
               WindowChoices* chosen) {
    Session s;
    if (!openSession(prog, options, s)) return 1;
    Presenter presenter{prog, *s.platform, *s.window, options};
    int code = runSession(prog, body, options, s, presenter);
    if (chosen) *chosen = presenter.chosen();
    code = reportSession(prog, options, s, presenter, code);
    s.window->close();
    SDL_Quit();
    return code;
}
