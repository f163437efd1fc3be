// web_platform.cpp -- the page backend: canvas, key and gamepad events, pacing, pause
#include "platform/web/web_platform.h"

#include <array>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <optional>
#include <vector>

#include "host/crt_look.h"
#include "host/game_speed.h"
#include "host/key_translator.h"
#include "host/retrace_clock.h"
#include "platform/live_platform.h"
#include "platform/web/canvas.h"
#include "platform/web/gamepads.h"
#include "platform/web/key_codes.h"
#include "platform/web/page.h"
#include "platform/web/page_clock.h"
#include "platform/web/page_look.h"

namespace {
// While paused the game looks for the end of the pause this often.
constexpr unsigned PAUSE_POLL_MS = 50;

// What the page's touch controls hold (touch.js calls zarko_touch): the game actions' keys as a
// pad holds them, beside the keyboard, and a press of pause.
enum TouchControl : int { TOUCH_UP, TOUCH_DOWN, TOUCH_LEFT, TOUCH_RIGHT, TOUCH_FIRE, TOUCH_PAUSE };
constexpr int TOUCH_KEY_COUNT = TOUCH_PAUSE;
static_assert(int(TOUCH_UP) == int(ACTION_UP) && int(TOUCH_FIRE) == int(ACTION_FIRE));

struct WebPlatform : LivePlatform {
    void waitRetrace() override;
    void setVideoMode(VideoMode mode) override;
    float timeOfDay() override { return float(pageTimeOfDay()); }
    void displayWritten() override;

    void deliver(const KeyBytes& b);
    void deliver(const KeyBytesList& list);
    void act(int action);
    void readPads();
    void touch(int control, bool held);
    bool paused() const { return hidden || pauseKey || pageHolds; }
    void present();
    void presentLook();

    PageTimeSource clock;
    // The grid starts at the first wait, when the game shows its first frame.
    std::optional<RetraceClock> retrace;
    CanvasPicture canvas;
    Look look = LOOK_SHARP;
    int speed = SPEED_FULL;
    const std::atomic<uint8_t>* heldKeys = nullptr;
    CrtConverter crt;
    std::vector<uint32_t> crtPixels;
    uint32_t crtGeneration = 0;
    bool crtValid = false;
    KeyTranslator keys;
    GamepadKeys pads;
    std::array<uint8_t, 768> rgb{};
    uint32_t presentedGeneration = 0;
    bool presented = false;
    bool pictureShown = false;
    long framesDrawn = 0;
    bool hidden = false;
    bool pauseKey = false;
    bool pageHolds = false;
    std::array<bool, TOUCH_KEY_COUNT> touchHeld{};
};

WebPlatform* active = nullptr;

void WebPlatform::deliver(const KeyBytes& b) {
    if (!b.count) return;
    pageKeyBytes(b.bytes.data(), b.count);
    for (int i = 0; i < b.count; ++i) deliverKeyByte(b.bytes[std::size_t(i)]);
}

void WebPlatform::deliver(const KeyBytesList& list) {
    for (int i = 0; i < list.count; ++i) deliver(list.items[std::size_t(i)]);
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (list.actions & (1u << a)) act(a);
}

// A window action's press; the game's own actions are its keys' bytes alone.
void WebPlatform::act(int action) {
    switch (action) {
    case ACTION_FULLSCREEN:
        pageToggleFullscreen();
        break;
    case ACTION_SCALE:
        pageCycleScaling();
        break;
    case ACTION_SCREENSHOT:
        pageScreenshot();
        break;
    case ACTION_PAUSE:
        pauseKey = !pauseKey;
        break;
    case ACTION_LOOK:
        look = otherLook(look);
        pageLookShown(look);
        pageKeepLook(look);
        if (presented) presentLook();
        break;
    default:
        break;
    }
}

// The page's own canvas always holds the page as it is, for the screenshots; the CRT look is
// drawn over it at the picture's size.
void WebPlatform::present() {
    presentedGeneration = dac.generation();
    dac.snapshot(rgb);
    canvas.show(display.data(), rgb, presentedGeneration);
    presented = true;
    presentLook();
    if (heldKeys) pageKeyRow(heldKeys->load());
}

void WebPlatform::presentLook() {
    if (look != LOOK_CRT) return;
    int width = 0, height = 0;
    pageLookSize(width, height);
    if (width <= 0 || height <= 0) return;
    if (!crtValid || crtGeneration != presentedGeneration) {
        // ImageData is R, G, B, A in memory: little-endian words with red lowest.
        crt.build(rgb, PixelLayout{0, 8, 16, 0xFF000000u});
        crtGeneration = presentedGeneration;
        crtValid = true;
    }
    crtPixels.resize(size_t(width) * size_t(height));
    crt.convert(display.data(), reinterpret_cast<uint8_t*>(crtPixels.data()), width * 4, width,
                height);
    pageDrawLook(crtPixels.data(), width, height);
}

void WebPlatform::displayWritten() {
    present();
    pageFramesDrawn(++framesDrawn);
}

void WebPlatform::readPads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count && i < MAX_PADS; ++i) {
        EmscriptenGamepadEvent e{};
        PadReading r;
        if (emscripten_get_gamepad_status(i, &e) == EMSCRIPTEN_RESULT_SUCCESS && e.connected) {
            r.connected = true;
            for (int b = 0; b < STANDARD_BUTTON_COUNT && b < e.numButtons; ++b)
                r.buttons[std::size_t(b)] = e.digitalButton[b];
            if (e.numAxes >= 2) {
                r.stickX = e.axis[0];
                r.stickY = e.axis[1];
            }
        }
        if (pads.update(keys, i, r, [&](const KeyBytes& b) { deliver(b); })) pauseKey = !pauseKey;
    }
}

void WebPlatform::touch(int control, bool held) {
    if (control == TOUCH_PAUSE) {
        if (held) pauseKey = !pauseKey;
        return;
    }
    if (control < 0 || control >= TOUCH_KEY_COUNT || touchHeld[std::size_t(control)] == held)
        return;
    touchHeld[std::size_t(control)] = held;
    if (control == TOUCH_FIRE && keys.fire == FIRE_TOGGLE) {
        if (held) deliver(keys.toggleFire());
        return;
    }
    KeyId key = gameKeyOf(control);
    deliver(held ? keys.padHold(key) : keys.padLetGo(key));
}

void WebPlatform::waitRetrace() {
    if (paused()) {
        pagePaused(true);
        while (paused()) {
            emscripten_sleep(PAUSE_POLL_MS);
            readPads();
        }
        pagePaused(false);
    }
    // The first wait starts the retrace grid and returns at once: the first frame shows as soon
    // as it is drawn, not a retrace later. The pads are first read at the next wait: the
    // browser's first look at them takes a millisecond or more.
    if (retrace) {
        retrace->wait();
        readPads();
    } else {
        retrace.emplace(clock, slowedPeriod(RETRACE_PERIOD, speed));
    }
    // Colour registers changed without a new page (a fade over a still picture) show too.
    if (pictureShown && (!presented || dac.generation() != presentedGeneration)) present();
}

void WebPlatform::setVideoMode(VideoMode mode) {
    pictureShown = mode == VIDEO_320X200X256;
    pageShowPicture(pictureShown);
}

// Keys with Ctrl or Meta stay the browser's (reload, close, copy), though the game hears them.
bool browserKeeps(const EmscriptenKeyboardEvent* e) {
    return e->ctrlKey || e->metaKey;
}

uint8_t chordModifiersOf(const EmscriptenKeyboardEvent* e) {
    return uint8_t((e->ctrlKey ? CHORD_CTRL : 0) | (e->shiftKey ? CHORD_SHIFT : 0) |
                   (e->altKey ? CHORD_ALT : 0) | (e->metaKey ? CHORD_GUI : 0));
}

// A key bound to a window action is the page's alone, whatever modifiers come with it (Ctrl+P
// pauses and prints nothing).
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (!active) return false;
    std::optional<KeyId> key = webKeyOf(e->code);
    if (!key) return false;
    // A repeat or release of a window action's key is the page's too.
    bool pageKey = active->keys.heldAs(*key) >= GAME_ACTION_COUNT;
    KeyBytesList done = type == EMSCRIPTEN_EVENT_KEYDOWN
                            ? active->keys.press(*key, chordModifiersOf(e), e->repeat)
                            : active->keys.release(*key);
    active->deliver(done);
    pageKey = pageKey || (done.actions >> GAME_ACTION_COUNT) != 0;
    return pageKey || !browserKeeps(e);
}

// Keys held when the page goes away would stay down in the game: let go of them all.
void releaseKeys() {
    active->keys.releaseAll([](const KeyBytes& b) { active->deliver(b); });
    for (int c = 0; c < TOUCH_KEY_COUNT; ++c) active->touch(c, false);
}

// The pads too, as if each went away; the next reading takes hold again.
void releaseEverything() {
    releaseKeys();
    for (int i = 0; i < MAX_PADS; ++i)
        active->pads.update(active->keys, i, PadReading{},
                            [](const KeyBytes& b) { active->deliver(b); });
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    if (active) releaseKeys();
    return false;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!active) return false;
    active->hidden = e->hidden;
    if (e->hidden) releaseKeys();
    return false;
}
} // namespace

extern "C" void zarko_touch(int control, int held) {
    if (active) active->touch(control, held != 0);
}

// The page holds the game (its settings panel is open, settings_panel.js) and hears the keys
// itself, so the game lets go of the keyboard's.
// The page's look button (look.js): as F9.
extern "C" void zarko_toggle_look() {
    if (active) active->act(ACTION_LOOK);
}

extern "C" void zarko_page_holds(int held) {
    if (!active) return;
    active->pageHolds = held != 0;
    if (held) releaseKeys();
}

void rebindPage(const Bindings& bindings) {
    if (!active) return;
    releaseEverything();
    active->keys = KeyTranslator(bindings);
}

int runInPage(const std::function<int()>& body, const Settings& settings,
              const std::atomic<uint8_t>* heldKeys) {
    WebPlatform p;
    p.keys = KeyTranslator(settings.controls);
    p.look = settings.window.look;
    p.speed = settings.speed;
    p.heldKeys = heldKeys;
    pageLookShown(p.look);
    pageDemoPlaying(heldKeys != nullptr);
    EmscriptenVisibilityChangeEvent v{};
    if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) p.hidden = v.hidden;
    active = &p;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, onBlur);
    emscripten_set_visibilitychange_callback(nullptr, true, onVisibility);
    installPlatform(&p);
    int code = body();
    installPlatform(nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
    active = nullptr;
    pagePaused(false);
    pageDemoPlaying(false);
    return code;
}
