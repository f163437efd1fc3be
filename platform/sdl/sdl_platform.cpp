// sdl_platform.cpp -- the sdl backend: the game's thread on an emulated retrace, the main
// thread's event pump and presenter, and the mailbox of frames between them
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/quit_signal.h"
#include "platform/random_source.h"
#include "platform/sdl/display_loss.h"
#include "platform/sdl/focus.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/key_queue.h"
#include "platform/sdl/key_table.h"
#include "platform/sdl/retrace_clock.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window.h"

namespace {
constexpr uint8_t ESCAPE_MAKE = 0x01;

// Three frames: the game fills one while the presenter shows another and the third holds the
// newest complete one. A frame the presenter had no time for is replaced, never queued.
struct FrameMailbox {
    PublishedFrame& back() { return slots[backSlot]; }
    void publish() {
        std::lock_guard g(lock);
        std::swap(backSlot, readySlot);
        fresh = true;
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
    PublishedFrame slots[3];
    int backSlot = 0, readySlot = 1, frontSlot = 2;
    bool fresh = false;
};

struct SdlPlatform : Platform {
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
    void wakePresenter();
    void throwIfWindowFailed();

    std::array<uint8_t, PAGE_BYTES> display{};
    SteadyTimeSource steady;
    RetraceClock retrace{steady};
    RandomSource random;
    uint32_t publishedGeneration = 0;
    bool published = false;

    FrameMailbox mailbox;
    KeyByteQueue keyBytes;
    PauseGate away;
    uint32_t wakeEvent = 0;
    std::atomic<bool> wakePending{false};
    std::atomic<int> wantedMode{VIDEO_TEXT};
    std::atomic<bool> closeRequested{false};
    std::atomic<bool> windowFailed{false};
    std::mutex failureLock;
    std::string failure;
};

void SdlPlatform::wakePresenter() {
    if (wakePending.exchange(true)) return;
    SDL_Event e{};
    e.type = wakeEvent;
    SDL_PushEvent(&e);
}

void SdlPlatform::publish() {
    PublishedFrame& f = mailbox.back();
    std::memcpy(f.pixels.data(), display.data(), PAGE_BYTES);
    // The generation is read first: a register written meanwhile shows as a change next time.
    f.dacGeneration = dac.generation();
    dac.snapshot(f.rgb);
    publishedGeneration = f.dacGeneration;
    published = true;
    mailbox.publish();
    wakePresenter();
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
    retrace.wait();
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
    wakePresenter();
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

// The main thread's side: events to the keyboard vector and the window, frames to the screen.
struct Presenter {
    Presenter(const char* name, SdlPlatform& platform, GameWindow& w, const WindowSetup& o)
        : prog(name), p(platform), window(w), options(o), keys(o.bindings), pads(o.bindings),
          choices(o.window) {}

    const char* prog;
    SdlPlatform& p;
    GameWindow& window;
    const WindowSetup& options;
    KeyTranslator keys;
    PadTranslator pads;
    PadDevices devices;
    AwayState focus;
    WindowChoices choices;                 // the windowed size as the player left it
    const PublishedFrame* shown = nullptr; // the frame last uploaded, until the next take
    int nextShot = 1;
    bool dirty = false;

    void deliver(const KeyBytes& b) {
        for (int i = 0; i < b.count; ++i) p.keyBytes.push(b.bytes[i]);
    }
    void deliver(const KeyBytesList& list) {
        for (int i = 0; i < list.count; ++i) deliver(list.items[size_t(i)]);
        for (int a = 0; a < ACTION_COUNT; ++a)
            if (list.actions & (1u << a)) act(a);
    }

    bool takeFrame() {
        const PublishedFrame* f = p.mailbox.take();
        if (!f) return true;
        shown = f;
        dirty = true;
        return window.upload(*f);
    }

    // The newest frame is taken first, so the file holds what the game last showed.
    void screenshot() {
        if (!takeFrame()) return fail();
        if (!shown) return;
        ScreenshotResult r = saveScreenshot(options.screenshotFolder, shown->pixels.data(),
                                            shown->rgb, options.writePng, &nextShot);
        if (r.saved)
            std::printf("%s: saved %s\n", prog, r.name.c_str());
        else
            std::fprintf(stderr, "%s: no screenshot: %s\n", prog, r.error.c_str());
        std::fflush(stdout);
    }

    // An action's press, after its bytes (if any) went to the game.
    void act(int action) {
        switch (action) {
        case ACTION_PAUSE:
            focus.paused = !focus.paused;
            holdWhileAway();
            break;
        // The game must see its Escape: quitting ends a pause.
        case ACTION_QUIT:
            focus.paused = false;
            holdWhileAway();
            break;
        case ACTION_FULLSCREEN:
            window.toggleFullscreen();
            break;
        case ACTION_SCALE:
            window.cycleScaling();
            dirty = true;
            break;
        case ACTION_SCREENSHOT:
            screenshot();
            break;
        default:
            break;
        }
    }

    // The choices as the window stands now.
    WindowChoices chosen() const {
        WindowChoices c = choices;
        c.fullscreen = window.fullscreen();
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

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            requestClose();
            break;
        case SDL_KEYDOWN:
            deliver(keys.press(e.key.keysym.scancode, e.key.keysym.mod, e.key.repeat != 0));
            break;
        case SDL_KEYUP:
            deliver(keys.release(e.key.keysym.scancode));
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
            focus.onWindowEvent(e.window.event);
            holdWhileAway();
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                keys.releaseAll([&](const KeyBytes& b) { deliver(b); });
                deliver(pads.releaseAll(keys));
                break;
            case SDL_WINDOWEVENT_CLOSE:
                requestClose();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (!window.fullscreen()) {
                    choices.width = e.window.data1;
                    choices.height = e.window.data2;
                }
                dirty = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                dirty = true;
                break;
            default:
                break;
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            if (!window.recreateTextures()) fail();
            dirty = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
            dirty = true;
            break;
        default:
            if (e.type == p.wakeEvent) p.wakePending.store(false);
            break;
        }
    }

    void requestClose() {
        if (p.closeRequested.exchange(true)) return;
        holdWhileAway();
    }

    // Shuts the game's gate while its shown window is minimised, unfocused or paused, as soon as
    // the event arrives, so the game stops at its next retrace wait. A closed window is never held:
    // the game must see its Escape. True while shut.
    bool holdWhileAway() {
        bool shut = p.wantedMode.load() == VIDEO_320X200X256 && focus.holdsGame() &&
                    !p.closeRequested.load();
        if (shut != p.away.shut()) {
            p.away.setShut(shut);
            dirty = true;
        }
        return shut;
    }

    // One pass: every waiting event, the wanted video mode, the newest frame.
    void step() {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) {
            handle(e);
            while (SDL_PollEvent(&e)) handle(e);
        }
        if (p.windowFailed.load()) return;
        bool wantShown = p.wantedMode.load() == VIDEO_320X200X256;
        if (wantShown != window.visible()) {
            window.setVisible(wantShown);
            dirty = true;
        }
        if (holdWhileAway()) return;
        if (!takeFrame()) return fail();
        if (dirty && wantShown) {
            dirty = false;
            if (!window.present()) fail();
        }
    }
};
} // namespace

int runWithSdl(const char* prog, const std::function<int()>& body, const WindowSetup& options,
               WindowChoices* chosen) {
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
    auto p = std::make_unique<SdlPlatform>();
    auto window = std::make_unique<GameWindow>();
    p->wakeEvent = SDL_RegisterEvents(1);
    if (p->wakeEvent == uint32_t(-1) ||
        !window->open("zarko", options.window.width, options.window.height,
                      options.window.fullscreen)) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", prog,
                     window->error.empty() ? SDL_GetError() : window->error.c_str());
        window->close();
        SDL_Quit();
        return 1;
    }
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
        p->wakePresenter();
    });
    Presenter presenter{prog, *p, *window, options};
    while (!finished.load()) presenter.step();
    game.join();
    installPlatform(nullptr);
    presenter.devices.closeAll();
    if (chosen) *chosen = presenter.chosen();

    if (p->windowFailed.load() && code == 0) {
        std::fprintf(stderr, "%s: %s\n", prog, p->failure.c_str());
        code = 1;
    }
    window->close();
    SDL_Quit();
    return code;
}
