// web_platform.cpp -- the page backend: canvas, key and gamepad events, pacing, pause
#include "platform/web/web_platform.h"

#include <array>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <string_view>

#include "platform/platform.h"
#include "platform/random_source.h"
#include "platform/web/canvas.h"
#include "platform/web/gamepads.h"
#include "platform/web/key_codes.h"
#include "platform/web/key_holders.h"
#include "platform/web/page.h"
#include "platform/web/retrace_pacer.h"

namespace {
// While paused the game looks for the end of the pause this often.
constexpr unsigned PAUSE_POLL_MS = 50;

// What the page's touch controls hold (touch.js calls zarko_touch): the keys as a pad holds
// them, beside the keyboard, and a press of pause.
enum TouchControl : int { TOUCH_UP, TOUCH_DOWN, TOUCH_LEFT, TOUCH_RIGHT, TOUCH_FIRE, TOUCH_PAUSE };
constexpr int TOUCH_KEY_COUNT = TOUCH_PAUSE;
constexpr std::array<std::string_view, TOUCH_KEY_COUNT> TOUCH_KEYS = {
    "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Space"};

struct WebPlatform : Platform {
    uint8_t* displayMemory() override { return display.data(); }
    void waitRetrace() override;
    void setVideoMode(VideoMode mode) override;
    float timeOfDay() override { return float(pageTimeOfDay()); }
    void seedRandom(float seed) override { random.seed(randomSeedFor(seed)); }
    uint64_t randomSeedFor(float seed) const override { return __builtin_bit_cast(uint32_t, seed); }
    float randomUnit() override { return random.next(); }
    void displayWritten() override;

    void deliver(const KeyBytes& b);
    void readPads();
    void touch(int control, bool held);
    bool paused() const { return hidden || pauseKey; }
    void present();

    std::array<uint8_t, PAGE_BYTES> display{};
    RandomSource random;
    RetracePacer pacer;
    CanvasPicture canvas;
    KeyHolders keys;
    GamepadKeys pads;
    std::array<uint8_t, 768> rgb{};
    uint32_t presentedGeneration = 0;
    bool presented = false;
    bool pictureShown = false;
    long framesDrawn = 0;
    bool hidden = false;
    bool pauseKey = false;
    std::array<bool, TOUCH_KEY_COUNT> touchHeld{};
};

WebPlatform* active = nullptr;

void WebPlatform::deliver(const KeyBytes& b) {
    if (!b.count) return;
    pageKeyBytes(b.bytes.data(), b.count);
    for (int i = 0; i < b.count; ++i) deliverKeyByte(b.bytes[std::size_t(i)]);
}

void WebPlatform::present() {
    presentedGeneration = dac.generation();
    dac.snapshot(rgb);
    canvas.show(display.data(), rgb, presentedGeneration);
    presented = true;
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
            for (int b = 0; b < PAD_BUTTON_COUNT && b < e.numButtons; ++b)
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
    int key = webKeyOf(TOUCH_KEYS[std::size_t(control)]);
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
    pacer.wait();
    readPads();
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

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (!active) return false;
    bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (PageKey k = pageKeyOf(e->code, e->altKey)) {
        if (down && !e->repeat) {
            switch (k) {
            case PAGE_FULLSCREEN:
                pageToggleFullscreen();
                break;
            case PAGE_SCALING:
                pageCycleScaling();
                break;
            case PAGE_SCREENSHOT:
                pageScreenshot();
                break;
            case PAGE_PAUSE:
                active->pauseKey = !active->pauseKey;
                break;
            case PAGE_KEY_NONE:
                break;
            }
        }
        return true;
    }
    int key = webKeyOf(e->code);
    if (key < 0) return false;
    active->deliver(down ? active->keys.press(key) : active->keys.release(key));
    return !browserKeeps(e);
}

// Keys held when the page goes away would stay down in the game: let go of them all.
void releaseKeys() {
    active->keys.releaseAll([](const KeyBytes& b) { active->deliver(b); });
    for (int c = 0; c < TOUCH_KEY_COUNT; ++c) active->touch(c, false);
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

int runInPage(int (*body)()) {
    WebPlatform p;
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
    return code;
}
