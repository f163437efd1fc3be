// sdl_platform.cpp -- the sdl backend: the game's thread on an emulated retrace, the main
// thread's event pump and presenter, and the mailbox of frames between them
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <thread>

#include "host/key_queue.h"
#include "host/key_translator.h"
#include "host/notes.h"
#include "host/pacing.h"
#include "host/pause_gate.h"
#include "host/retrace_clock.h"
#include "host/screenshot.h"
#include "platform/problem_line.h"
#include "platform/quit_signal.h"
#include "platform/random_source.h"
#include "platform/sdl/display_loss.h"
#include "platform/sdl/focus.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/window.h"

namespace {
constexpr uint8_t ESCAPE_MAKE = 0x01;

// Three frames: the game fills one while the presenter shows another and the third holds the
// newest complete one. A frame the presenter had no time for is replaced, never queued. The
// presenter sleeps on the mailbox itself: a frame wakes it without a trip through the window
// system.
struct FrameMailbox {
    PublishedFrame& back() { return slots[backSlot]; }
    void publish() {
        {
            std::lock_guard g(lock);
            std::swap(backSlot, readySlot);
            fresh = true;
        }
        arrived.notify_one();
    }
    // Wakes the presenter without a frame (the game ended, the video mode changed).
    void nudge() {
        {
            std::lock_guard g(lock);
            nudged = true;
        }
        arrived.notify_one();
    }
    // Returns when a frame or a nudge has come, or at the deadline on the steady clock.
    void waitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock l(lock);
        arrived.wait_until(l, deadline, [&] { return fresh || nudged; });
        nudged = false;
    }
    // The newest frame, or nullptr when none has arrived since the last take.
    const PublishedFrame* take() {
        std::lock_guard g(lock);
        if (!fresh) return nullptr;
        std::swap(frontSlot, readySlot);
        fresh = false;
        return &slots[frontSlot];
    }

  private:
    std::mutex lock;
    std::condition_variable arrived;
    PublishedFrame slots[3];
    int backSlot = 0, readySlot = 1, frontSlot = 2;
    bool fresh = false, nudged = false;
};

struct SdlPlatform : Platform {
    explicit SdlPlatform(TickPeriod gamePeriod) : retrace(steady, gamePeriod) {}
    uint8_t* displayMemory() override { return display.data(); }
    void waitRetrace() override;
    void setVideoMode(VideoMode mode) override;
    float timeOfDay() override;
    void seedRandom(float seed) override { random.seed(randomSeedFor(seed)); }
    uint64_t randomSeedFor(float seed) const override { return std::bit_cast<uint32_t>(seed); }
    float randomUnit() override { return random.next(); }
    void displayWritten() override { publish(); }

    // Game thread: hands display memory and colour registers to the presenter together.
    void publish();
    void throwIfWindowFailed();

    std::array<uint8_t, PAGE_BYTES> display{};
    SteadyTimeSource steady;
    RetraceClock retrace;
    RandomSource random;
    bool unpaced = false;
    uint32_t publishedGeneration = 0;
    bool published = false;

    FrameMailbox mailbox;
    KeyByteQueue keyBytes;
    PauseGate away;
    std::atomic<int64_t> framesMade{0};
    std::atomic<int> wantedMode{VIDEO_TEXT};
    std::atomic<bool> closeRequested{false};
    std::atomic<bool> windowFailed{false};
    std::mutex failureLock;
    std::string failure;
};

void SdlPlatform::publish() {
    PublishedFrame& f = mailbox.back();
    std::memcpy(f.pixels.data(), display.data(), PAGE_BYTES);
    // The generation is read first: a register written meanwhile shows as a change next time.
    f.dacGeneration = dac.generation();
    dac.snapshot(f.rgb);
    publishedGeneration = f.dacGeneration;
    published = true;
    ++framesMade;
    mailbox.publish();
}

void SdlPlatform::throwIfWindowFailed() {
    if (!windowFailed.load()) return;
    std::lock_guard g(failureLock);
    throw std::runtime_error(failure);
}

void SdlPlatform::waitRetrace() {
    checkQuitSignal();
    throwIfWindowFailed();
    away.pass([&] {
        checkQuitSignal();
        throwIfWindowFailed();
    });
    if (!unpaced) retrace.wait();
    keyBytes.drain([&](uint8_t b) { deliverKeyByte(b); });
    // A closed window holds Escape down until the game has seen it, even one whose handler
    // was installed after the close.
    if (closeRequested.load()) deliverKeyByte(ESCAPE_MAKE);
    checkQuitSignal();
    throwIfWindowFailed();
    // Colour registers changed without a new page (a fade over a still picture) show too.
    if (wantedMode.load() == VIDEO_320X200X256 &&
        (!published || dac.generation() != publishedGeneration))
        publish();
}

void SdlPlatform::setVideoMode(VideoMode mode) {
    wantedMode.store(mode);
    mailbox.nudge();
}

float SdlPlatform::timeOfDay() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    double fraction = duration<double>(now - system_clock::from_time_t(t)).count();
    return float(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + fraction);
}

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

int64_t steadyNowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// The main thread's side: events to the keyboard queue and the window, frames to the screen.
struct Presenter {
    Presenter(const char* name, SdlPlatform& platform, GameWindow& w, const WindowSetup& o,
              const PacingPlan& pacing)
        : prog(name), p(platform), window(w), options(o), plan(pacing), keys(o.bindings),
          pads(o.bindings), choices(o.window), wantFullscreen(o.window.fullscreen) {}

    // Events are read this long before each tick of the game's clock, so a key pressed in a
    // frame is queued before the game takes its bytes at the tick.
    static constexpr int64_t PUMP_LEAD_NS = 1500000;
    // And at least this often, whatever the game does.
    static constexpr int64_t PUMP_SLICE_NS = 10000000;
    // A fullscreen request is in flight until the window's size changes, or this long.
    static constexpr int64_t FULLSCREEN_SETTLE_NS = 300000000;
    static constexpr int64_t POINTER_IDLE_NS = 2000000000;

    const char* prog;
    SdlPlatform& p;
    GameWindow& window;
    const WindowSetup& options;
    PacingPlan plan;
    KeyTranslator keys;
    PadTranslator pads;
    PadDevices devices;
    AwayState focus;
    WindowChoices choices; // the windowed size as the player left it
    NoteBoard notes;
    FrameStats stats;
    const PublishedFrame* shown = nullptr; // the frame last taken, until the next take
    bool fresh = false;                    // shown has not been presented yet
    int nextShot = 1;
    bool dirty = false;
    bool windowShown = false;     // what the game's video mode asked of the window
    bool hiddenByDesktop = false; // unmapped or minimised from outside since the game showed it
    bool wantFullscreen = false;
    int64_t fullscreenSettlesNs = 0;
    int64_t pointerMovedNs = 0;
    bool pointerHidden = false;
    std::map<std::string, std::pair<int, NoteImage>> noteImages;

    void deliver(const KeyBytes& b) {
        for (int i = 0; i < b.count; ++i) p.keyBytes.push(b.bytes[i]);
    }
    void deliver(const KeyBytesList& list) {
        for (int i = 0; i < list.count; ++i) deliver(list.items[size_t(i)]);
        for (int a = 0; a < ACTION_COUNT; ++a)
            if (list.actions & (1u << a)) act(a);
    }

    void takeFrame() {
        if (const PublishedFrame* f = p.mailbox.take()) {
            shown = f;
            fresh = true;
        }
    }

    // The newest frame is taken first, so the file holds what the game last showed.
    void screenshot() {
        takeFrame();
        if (!shown) return;
        ScreenshotResult r = saveScreenshot(options.screenshotFolder, shown->pixels.data(),
                                            shown->rgb, options.writePng, &nextShot);
        if (!r.saved) {
            printProblem(prog, "no screenshot: " + r.error);
            return;
        }
        std::string big = r.name.substr(0, r.name.size() - 4) + "-4x3.png";
        std::string folder = options.screenshotFolder.empty() ? "" : options.screenshotFolder + "/";
        std::printf("%s: saved %s%s and %s%s\n", prog, folder.c_str(), r.name.c_str(),
                    folder.c_str(), big.c_str());
        std::fflush(stdout);
        postNote("saved " + r.name);
    }

    void postNote(const std::string& text) {
        notes.post(text, steadyNowNs());
        dirty = true;
    }

    NoteLayer noteLayer(int64_t now) {
        NoteBoard::Visible v = notes.at(now);
        if (v.text.empty() || !options.drawNote) return {};
        auto it = noteImages.find(v.text);
        if (it == noteImages.end())
            it = noteImages
                     .emplace(v.text,
                              std::make_pair(int(noteImages.size()) + 1, options.drawNote(v.text)))
                     .first;
        return {&it->second.second, it->second.first, v.alpha};
    }

    // An action's press, after its bytes (if any) went to the game.
    void act(int action) {
        switch (action) {
        case ACTION_PAUSE:
            focus.paused = !focus.paused;
            notes.setPaused(focus.paused);
            dirty = true;
            holdWhileAway();
            break;
        // The game must see its Escape: quitting ends a pause.
        case ACTION_QUIT:
            focus.paused = false;
            notes.setPaused(false);
            holdWhileAway();
            break;
        case ACTION_FULLSCREEN:
            // Coalesced: the presses of one pass only flip the wish; the window follows once.
            wantFullscreen = !wantFullscreen;
            break;
        case ACTION_SCALE:
            window.cycleScaling();
            postNote(scalingShownName(window.scaling));
            break;
        case ACTION_SCREENSHOT:
            screenshot();
            break;
        default:
            break;
        }
    }

    // The choices as the player left them: fullscreen as last asked for, which a window that
    // never showed (or a refused request) leaves as it was.
    WindowChoices chosen() const {
        WindowChoices c = choices;
        c.fullscreen = wantFullscreen;
        c.scaling = window.scaling;
        return c;
    }

    void fail() {
        {
            std::lock_guard g(p.failureLock);
            p.failure = window.error;
        }
        p.windowFailed.store(true);
    }

    void windowEvent(const SDL_WindowEvent& w) {
        focus.onWindowEvent(w.event);
        switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            keys.releaseAll([&](const KeyBytes& b) { deliver(b); });
            deliver(pads.releaseAll(keys));
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            hiddenByDesktop = windowShown;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            // Mapped again from outside: without a window manager nobody hands the window the
            // keyboard back, and a game waiting for focus would wait for ever.
            if (hiddenByDesktop) SDL_SetWindowInputFocus(window.window);
            hiddenByDesktop = false;
            window.exposed();
            dirty = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            requestClose();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!window.fullscreen()) {
                choices.width = w.data1;
                choices.height = w.data2;
            }
            fullscreenSettlesNs = 0;
            window.exposed();
            dirty = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            window.exposed();
            dirty = true;
            break;
        default:
            break;
        }
        holdWhileAway();
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            requestClose();
            break;
        case SDL_KEYDOWN:
            // A key typed into the window means it has the keyboard, whatever came before.
            focus.onKeyPress();
            holdWhileAway();
            deliver(keys.press(keyOfScancode(e.key.keysym.scancode),
                               chordModifiersOf(e.key.keysym.mod), e.key.repeat != 0));
            break;
        case SDL_KEYUP:
            deliver(keys.release(keyOfScancode(e.key.keysym.scancode)));
            break;
        case SDL_MOUSEMOTION:
            pointerMovedNs = steadyNowNs();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            devices.added(pads, e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            deliver(devices.removed(pads, keys, e.cdevice.which));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            deliver(pads.button(keys, e.cbutton.which, e.cbutton.button,
                                e.type == SDL_CONTROLLERBUTTONDOWN));
            break;
        case SDL_CONTROLLERAXISMOTION:
            deliver(pads.axis(keys, e.caxis.which, e.caxis.axis, e.caxis.value));
            break;
        case SDL_WINDOWEVENT:
            windowEvent(e.window);
            break;
        case SDL_RENDER_DEVICE_RESET:
            if (!window.recreateTextures()) fail();
            dirty = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
            dirty = true;
            break;
        default:
            break;
        }
    }

    void requestClose() {
        if (p.closeRequested.exchange(true)) return;
        holdWhileAway();
    }

    // Shuts the game's gate while its shown window is hidden, minimised, unfocused or paused, as
    // soon as the event arrives, so the game stops at its next retrace wait. A closed window is
    // never held: the game must see its Escape. True while shut.
    bool holdWhileAway() {
        bool shut =
            windowShown && (focus.holdsGame() || hiddenByDesktop) && !p.closeRequested.load();
        if (shut != p.away.shut()) {
            p.away.setShut(shut);
            dirty = true;
        }
        return shut;
    }

    // The window is shown and hidden only as the game's video mode asks, never because the
    // desktop hid it.
    void followVideoMode() {
        bool wanted = p.wantedMode.load() == VIDEO_320X200X256;
        if (wanted == windowShown) return;
        windowShown = wanted;
        hiddenByDesktop = false;
        if (wanted)
            window.show();
        else
            window.hide();
        dirty = true;
    }

    void followFullscreenWish(int64_t now) {
        if (!windowShown || wantFullscreen == window.fullscreen() || now < fullscreenSettlesNs)
            return;
        window.setFullscreen(wantFullscreen, options.exclusiveFullscreen);
        fullscreenSettlesNs = now + FULLSCREEN_SETTLE_NS;
        dirty = true;
    }

    void followPointer(int64_t now) {
        bool hide = window.fullscreen() || now - pointerMovedNs > POINTER_IDLE_NS;
        if (hide == pointerHidden) return;
        pointerHidden = hide;
        SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
    }

    // Sleeps until a frame comes or until just before the game's next tick.
    void sleepUntilDue() {
        int64_t now = steadyNowNs();
        int64_t due = p.retrace.firstTickAfter(now + PUMP_LEAD_NS) - PUMP_LEAD_NS;
        due = std::min(due, now + PUMP_SLICE_NS);
        p.mailbox.waitUntil(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due)));
    }

    // One pass: every waiting event, the wanted video mode and fullscreen, the newest frame.
    void step() {
        sleepUntilDue();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        if (p.windowFailed.load()) return;
        int64_t now = steadyNowNs();
        followVideoMode();
        followFullscreenWish(now);
        followPointer(now);
        // Taken even while nothing is drawn, or the waiting frame would wake the next sleep at
        // once.
        takeFrame();
        // A held game shows nothing new; the wait is no interval between shown frames.
        if (holdWhileAway()) stats.pauseBetweenFrames();
        // Paused, the picture stands with its note; away or hidden, nobody sees it.
        if (!windowShown || focus.away() || hiddenByDesktop) return;
        if (!shown || !(fresh || dirty || notes.fading(now))) return;
        if (!window.present(*shown, fresh, noteLayer(now))) return fail();
        if (fresh) stats.frameShown(steadyNowNs());
        fresh = false;
        dirty = false;
        // A renderer's present may have waited for the display's refresh: what came meanwhile
        // is queued for the game's next tick now, not at the next pass.
        if (!window.throughSurface())
            while (SDL_PollEvent(&e)) handle(e);
    }
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
// Read by the display-loss handler, which runs on the window's thread, the one that sets them.
WindowChoices lastChoices;
void (*keepOnDisplayLoss)(const WindowChoices&) = nullptr;

void keepChoicesOnDisplayLoss() {
    if (keepOnDisplayLoss) keepOnDisplayLoss(lastChoices);
}
} // namespace

int runWithSdl(const char* prog, const std::function<int()>& body, const WindowSetup& options,
               WindowChoices* chosen) {
    int64_t startNs = steadyNowNs();
    double startCpu = cpuSeconds();
    // SIGINT and SIGTERM reach the game's retrace wait through quit_signal, not through SDL.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    installQuitSignals();
    chooseVideoDrivers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: cannot open a window (no display?): %s\n", prog, SDL_GetError());
        return 1;
    }
    // Face buttons by position: south fires on every pad, whatever its labels. Without the
    // controller subsystem the game is played on the keyboard alone.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    watchForDisplayLoss(prog);
    auto window = std::make_unique<GameWindow>();
    if (!window->open("zarko", options.window.width, options.window.height,
                      options.pacing != PACING_VRR)) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", prog,
                     window->error.empty() ? SDL_GetError() : window->error.c_str());
        window->close();
        SDL_Quit();
        return 1;
    }
    int displayHz = window->refreshRate();
    PacingPlan plan = planPacing(options.pacing, displayHz);
    auto p = std::make_unique<SdlPlatform>(plan.gamePeriod);
    p->unpaced = options.unpaced;
    if (options.iconWidth > 0 && options.iconHeight > 0 &&
        options.iconRgba.size() == size_t(options.iconWidth) * size_t(options.iconHeight) * 4)
        window->setIcon(options.iconRgba.data(), options.iconWidth, options.iconHeight);
    window->scaling = options.window.scaling;
    // Keys typed into the window are keys, never text for an input method.
    SDL_StopTextInput();
    SDL_PumpEvents();
    p->keyboardStatus.store(lockKeyStatus());

    installPlatform(p.get());
    std::atomic<bool> finished{false};
    int code = 1;
    std::thread game([&] {
        try {
            code = body();
        } catch (...) {
            std::fprintf(stderr, "%s: the game ended on an unexpected error\n", prog);
            code = 1;
        }
        finished.store(true);
        p->mailbox.nudge();
    });
    Presenter presenter{prog, *p, *window, options, plan};
    presenter.pointerMovedNs = steadyNowNs();
    // The display can be lost in any step: the choices kept for that are the last step's.
    lastChoices = presenter.chosen();
    keepOnDisplayLoss = options.keepOnDisplayLoss;
    keepWindowOnDisplayLoss(keepChoicesOnDisplayLoss);
    while (!finished.load()) {
        presenter.step();
        lastChoices = presenter.chosen();
    }
    keepWindowOnDisplayLoss(nullptr);
    game.join();
    installPlatform(nullptr);
    presenter.devices.closeAll();
    if (chosen) *chosen = presenter.chosen();

    if (p->windowFailed.load() && code == 0) {
        std::fprintf(stderr, "%s: %s\n", prog, p->failure.c_str());
        code = 1;
    }
    if (options.stats) {
        presenter.stats.made = p->framesMade.load();
        double wall = double(steadyNowNs() - startNs) / 1e9;
        double cpu = wall > 0 ? (cpuSeconds() - startCpu) / wall * 100 : 0;
        TickPeriod display = displayHz > 0 ? refreshPeriod(displayHz) : plan.gamePeriod;
        std::string note = plan.fallback;
        if (window->throughSurface())
            note += std::string(note.empty() ? "" : "; ") + "window surface, no vsync";
        std::fprintf(stderr, "%s\n", statsLine(prog, presenter.stats, display, cpu, note).c_str());
    }
    window->close();
    SDL_Quit();
    return code;
}
