// win32_platform.cpp -- the game in a Win32 window, on one thread: the retrace wait shows the
// page, takes the window's messages and sleeps on a high-resolution waitable timer
#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <windows.h>

#include "host/colour.h"
#include "host/crt_look.h"
#include "host/game_speed.h"
#include "host/key_queue.h"
#include "host/key_translator.h"
#include "host/retrace_clock.h"
#include "host/scaled_picture.h"
#include "host/time_of_day.h"
#include "platform/live_platform.h"
#include "platform/quit_signal.h"
#include "platform/win32/win32_bitmap.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_pacing.h"
#include "platform/win32/win32_pads.h"
#include "platform/win32/win32_section.h"
#include "platform/win32/win32_timer.h"
#include "platform/x87_control.h"

namespace {
constexpr uint8_t ESCAPE_MAKE = 0x01;
constexpr const wchar_t* WINDOW_CLASS = L"zarko";

// The process's processor time, user and kernel, in seconds.
double cpuSeconds() {
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return double(uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// The x87 control word on the game's thread, read at the end of each retrace wait, after the
// frame's calls into Windows (the drawing, the window's messages, the pads, the timer): the
// first frame that found another word than the one runGuarded set for the game.
struct X87Watch {
    std::optional<uint16_t> other;
    int64_t frame = 0;

    void look(int64_t frameNumber) {
        std::optional<uint16_t> word = x87ControlWord();
        if (other || !word || *word == GAME_X87_CONTROL_WORD) return;
        other = word;
        frame = frameNumber;
    }
    // "x87 control word 0x37f", or "... 0x27f from frame N"; nothing without an x87.
    std::string text() const {
        std::optional<uint16_t> word = other ? other : x87ControlWord();
        if (!word) return "";
        char s[64];
        std::snprintf(s, sizeof s, "x87 control word 0x%x", unsigned(*word));
        return other ? s + (" from frame " + std::to_string(frame)) : s;
    }
};

struct Win32Platform : LivePlatform {
    Win32Platform(const char* program, const WindowSetup& setup)
        : prog(program), options(setup), time(pumpMessages, this),
          plan(planWin32Pacing(setup.settings.pacing, desktop, setup.settings.speed)),
          retrace(time, plan.gamePeriod), keys(setup.settings.controls),
          pads(setup.settings.controls) {
        keys.fire = setup.settings.controls.fire;
        choices = setup.settings.window;
    }

    void waitRetrace() override;
    void setVideoMode(VideoMode mode) override;
    float timeOfDay() override;

    static void pumpMessages(void* self) { static_cast<Win32Platform*>(self)->pump(); }
    void pump();
    bool openWindow();
    void closeWindow();
    void present(HDC dc);
    void presentSharp(int width, int height, const std::array<uint8_t, 768>& rgb, bool fresh);
    void presentLook(int width, int height, const std::array<uint8_t, 768>& rgb);
    void presentNow();
    void drawNote(HDC dc, const PictureRect& picture);
    void post(const std::string& text);
    LRESULT message(UINT msg, WPARAM wParam, LPARAM lParam);
    void key(UINT msg, WPARAM wParam, LPARAM lParam);
    void act(int action);
    void actAll(uint16_t actions) {
        for (int a = 0; a < ACTION_COUNT; ++a)
            if (actions & (1u << a)) act(a);
    }
    // A window without focus hears no pad, as no key.
    void pollPads() {
        if (focused) actAll(xinput.poll(pads, keys, [&](const KeyBytes& b) { pushBytes(b); }));
    }
    void pushBytes(const KeyBytes& b) {
        for (int j = 0; j < b.count; ++j) keyBytes.push(b.bytes[size_t(j)]);
    }
    void setFullscreen(bool on);
    std::string statsText(double cpuPercent) const;
    bool away() const { return minimised || !focused || paused; }

    const char* prog;
    const WindowSetup& options;
    TimerTimeSource time;
    Win32Desktop desktop = readDesktop();
    PacingPlan plan;
    RetraceClock retrace;
    KeyTranslator keys;
    PadTranslator pads;
    XInputPads xinput;
    KeyByteQueue keyBytes;
    WindowChoices choices;
    HWND window = nullptr;
    int dpi = POINTS_DPI; // the density of the window's monitor
    RECT windowedFrame{}; // the window's place before fullscreen
    bool minimised = false, focused = true, paused = false, closeRequested = false;
    int nextShot = 1;
    PictureSection section; // the picture at its size in the window, either look
    ColourLookup lookup;
    uint32_t lookupGeneration = 0;
    bool lookupValid = false;
    ScaledConverter converter;
    std::array<uint8_t, PAGE_BYTES> shownPage{}; // the page the section shows sharp
    bool sharpShown = false;
    CrtConverter crt;
    uint32_t crtGeneration = 0;
    bool crtValid = false;
    FrameStats stats;
    X87Watch x87;
    NoteBoard notes;
    std::map<std::string, NoteImage> noteImages; // drawn once per text
};

Win32Platform* current = nullptr;

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (current && current->window == hwnd) return current->message(msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

uint8_t modifiersHeld() {
    auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
    uint8_t m = 0;
    if (down(VK_CONTROL)) m |= CHORD_CTRL;
    if (down(VK_SHIFT)) m |= CHORD_SHIFT;
    if (down(VK_MENU)) m |= CHORD_ALT;
    if (down(VK_LWIN) || down(VK_RWIN)) m |= CHORD_GUI;
    return m;
}

void Win32Platform::pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

bool Win32Platform::openWindow() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The program's icon, at the sizes of the title bar and of the taskbar.
    auto icon = [&](int x, int y) {
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                             GetSystemMetrics(x), GetSystemMetrics(y), 0));
    };
    wc.hIcon = icon(SM_CXICON, SM_CYICON);
    wc.hIconSm = icon(SM_CXSMICON, SM_CYSMICON);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = WINDOW_CLASS;
    RegisterClassExW(&wc);
    // The size is in points: made hidden, the window learns its monitor's density and takes as
    // many pixels before it shows.
    SIZE frame = frameAround(choices.width, choices.height, WS_OVERLAPPEDWINDOW, POINTS_DPI);
    window =
        CreateWindowExW(0, WINDOW_CLASS, L"zarko", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, frame.cx, frame.cy, nullptr, nullptr, instance, nullptr);
    if (!window) return false;
    dpi = dpiOfWindow(window);
    frame = frameAround(pixelsOfPoints(choices.width, dpi), pixelsOfPoints(choices.height, dpi),
                        WS_OVERLAPPEDWINDOW, dpi);
    SetWindowPos(window, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNORMAL);
    focused = GetForegroundWindow() == window;
    if (choices.fullscreen) setFullscreen(true);
    pump();
    return true;
}

void Win32Platform::closeWindow() {
    if (window) DestroyWindow(window);
    window = nullptr;
}

// The picture converted at the host's rectangle's size into the section and copied one to one;
// the rest of the window black.
void Win32Platform::present(HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    PictureRect r = pictureRectIn(client.right, client.bottom, choices.scaling);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT bands[4] = {{0, 0, client.right, r.y},
                     {0, r.y + r.h, client.right, client.bottom},
                     {0, r.y, r.x, r.y + r.h},
                     {r.x + r.w, r.y, client.right, r.y + r.h}};
    for (const RECT& band : bands)
        if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, black);
    if (r.w <= 0 || r.h <= 0) return;
    std::array<uint8_t, 768> rgb;
    dac.snapshot(rgb);
    bool fresh = false;
    if (!section.fit(dc, r.w, r.h, fresh)) return;
    if (choices.look == LOOK_CRT)
        presentLook(r.w, r.h, rgb);
    else
        presentSharp(r.w, r.h, rgb, fresh);
    section.copyTo(dc, r.x, r.y);
    drawNote(dc, r);
}

// The sharp picture: the lookup follows the registers, and while the section still holds the
// last sharp page at the same size only the rows the game changed are converted again.
void Win32Platform::presentSharp(int width, int height, const std::array<uint8_t, 768>& rgb,
                                 bool fresh) {
    bool rebuilt = !lookupValid || lookupGeneration != dac.generation();
    if (rebuilt) {
        lookupGeneration = dac.generation();
        lookup.build(rgb, PixelLayout{});
        lookupValid = true;
    }
    PictureRect all{0, 0, width, height};
    if (!fresh && !rebuilt && sharpShown)
        converter.convertChanged(display.data(), shownPage.data(), lookup, section.pixels(),
                                 section.pitch(), all);
    else
        converter.convert(display.data(), lookup, section.pixels(), section.pitch(), all);
    shownPage = display;
    sharpShown = true;
}

// The note up, in pixels as large as the picture's, four of them in from its top left corner,
// blended in at the note's strength (AlphaBlend takes premultiplied colours).
void Win32Platform::drawNote(HDC dc, const PictureRect& picture) {
    NoteBoard::Visible v = notes.at(steadyNs());
    if (v.text.empty() || !options.drawNote) return;
    auto it = noteImages.find(v.text);
    if (it == noteImages.end()) it = noteImages.emplace(v.text, options.drawNote(v.text)).first;
    const NoteImage& image = it->second;
    if (image.width <= 0 || image.height <= 0) return;
    BITMAPINFO info{topDownBitmap(image.width, image.height, 32), {}};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return;
    auto* out = static_cast<uint8_t*>(bits);
    for (size_t i = 0; i < size_t(image.width) * size_t(image.height); ++i) {
        const uint8_t* in = &image.rgba[i * 4];
        int a = in[3] * v.alpha / 255;
        out[i * 4] = uint8_t(in[2] * a / 255);
        out[i * 4 + 1] = uint8_t(in[1] * a / 255);
        out[i * 4 + 2] = uint8_t(in[0] * a / 255);
        out[i * 4 + 3] = uint8_t(a);
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ was = SelectObject(source, bitmap);
    int sx = std::max(1, picture.w / SCREEN_WIDTH), sy = std::max(1, picture.h / SCREEN_HEIGHT);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, picture.x + 4 * sx, picture.y + 4 * sy, image.width * sx, image.height * sy,
               source, 0, 0, image.width, image.height, blend);
    SelectObject(source, was);
    DeleteDC(source);
    DeleteObject(bitmap);
}

void Win32Platform::post(const std::string& text) {
    notes.post(text, steadyNs());
    InvalidateRect(window, nullptr, FALSE);
}

// The CRT look at the rectangle's size; the section's B, G, R, x bytes are the host's default
// pixel layout.
void Win32Platform::presentLook(int width, int height, const std::array<uint8_t, 768>& rgb) {
    if (!crtValid || crtGeneration != dac.generation()) {
        crtGeneration = dac.generation();
        crt.build(rgb, PixelLayout{});
        crtValid = true;
    }
    crt.convert(display.data(), section.pixels(), section.pitch(), width, height);
    sharpShown = false;
}

void Win32Platform::presentNow() {
    if (!window || minimised) return;
    HDC dc = GetDC(window);
    present(dc);
    ReleaseDC(window, dc);
    ++stats.made;
    stats.frameShown(steadyNs());
}

// Borderless over the whole monitor the window is on, and back to where it was.
void Win32Platform::setFullscreen(bool on) {
    choices.fullscreen = on;
    if (on) {
        GetWindowRect(window, &windowedFrame);
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &mi);
        SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowPos(window, HWND_TOP, mi.rcMonitor.left, mi.rcMonitor.top,
                     mi.rcMonitor.right - mi.rcMonitor.left, mi.rcMonitor.bottom - mi.rcMonitor.top,
                     SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetWindowPos(window, nullptr, windowedFrame.left, windowedFrame.top,
                     windowedFrame.right - windowedFrame.left,
                     windowedFrame.bottom - windowedFrame.top,
                     SWP_FRAMECHANGED | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
}

void Win32Platform::act(int action) {
    switch (action) {
    case ACTION_PAUSE:
        paused = !paused;
        notes.setPaused(paused);
        InvalidateRect(window, nullptr, FALSE);
        break;
    case ACTION_QUIT: // the game must see its Escape: quitting ends a pause
        paused = false;
        notes.setPaused(false);
        break;
    case ACTION_FULLSCREEN:
        setFullscreen(!choices.fullscreen);
        break;
    case ACTION_SCALE:
        choices.scaling = nextScaling(choices.scaling);
        post(scalingShownName(choices.scaling));
        break;
    case ACTION_LOOK:
        choices.look = otherLook(choices.look);
        post(lookNote(choices.look));
        break;
    case ACTION_SCREENSHOT: {
        std::array<uint8_t, 768> rgb;
        dac.snapshot(rgb);
        ScreenshotResult r = saveScreenshot(options.screenshotFolder, display.data(), rgb,
                                            options.writePng, &nextShot);
        post(reportScreenshot(prog, options.screenshotFolder, '\\', r));
        break;
    }
    default:
        break;
    }
}

void Win32Platform::key(UINT msg, WPARAM wParam, LPARAM lParam) {
    bool pressed = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
    bool repeat = pressed && (lParam & (LPARAM(1) << 30));
    std::optional<KeyId> k = keyOfMessage(unsigned(wParam), intptr_t(lParam));
    if (!k) return;
    KeyBytesList list = pressed ? keys.press(*k, modifiersHeld(), repeat) : keys.release(*k);
    for (int i = 0; i < list.count; ++i) pushBytes(list.items[size_t(i)]);
    actAll(list.actions);
}

LRESULT Win32Platform::message(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // F10 and the Alt chords come as system keys: handled here, they never open the menu.
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        key(msg, wParam, lParam);
        return 0;
    case WM_SYSCHAR:
    case WM_SYSCOMMAND:
        if (msg == WM_SYSCHAR || (wParam & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        present(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        minimised = wParam == SIZE_MINIMIZED;
        if (!minimised && !choices.fullscreen) {
            RECT r;
            GetClientRect(window, &r);
            choices.width = keptWindowSide(pointsOfPixels(r.right, dpi), MIN_WINDOW_WIDTH);
            choices.height = keptWindowSide(pointsOfPixels(r.bottom, dpi), MIN_WINDOW_HEIGHT);
        }
        return 0;
    // Moved to a monitor of another density: the size Windows suggests for it, the same points.
    case WM_DPICHANGED: {
        dpi = HIWORD(wParam);
        const RECT* r = reinterpret_cast<const RECT*>(lParam);
        if (!choices.fullscreen)
            SetWindowPos(window, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_GETMINMAXINFO: {
        SIZE least = frameAround(pixelsOfPoints(MIN_WINDOW_WIDTH, dpi),
                                 pixelsOfPoints(MIN_WINDOW_HEIGHT, dpi),
                                 DWORD(GetWindowLongPtrW(window, GWL_STYLE)), dpi);
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {least.cx, least.cy};
        return 0;
    }
    case WM_SETFOCUS:
        focused = true;
        return 0;
    case WM_KILLFOCUS:
        focused = false;
        keys.releaseAll([&](const KeyBytes& b) { pushBytes(b); });
        {
            KeyBytesList l = pads.releaseAll(keys);
            for (int i = 0; i < l.count; ++i) pushBytes(l.items[size_t(i)]);
        }
        return 0;
    case WM_CLOSE:
        closeRequested = true;
        paused = false;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

void Win32Platform::waitRetrace() {
    checkQuitSignal();
    presentNow();
    pump();
    // A window without focus hears no pad, as no key.
    pollPads();
    // Minimised, without focus or paused: the game waits here, the window still answering.
    if (away()) stats.pauseBetweenFrames();
    while (away() && !closeRequested) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        pump();
        pollPads(); // Back ends a pause
        checkQuitSignal();
    }
    // The display mode steps at each composition; a missed one waits on the display's clock.
    if (!options.unpaced && (plan.mode != PACING_DISPLAY || !waitForComposition())) retrace.wait();
    x87.look(stats.made);
    keyBytes.drain([&](uint8_t b) { deliverKeyByte(b); });
    // A closed window holds Escape down until the game has seen it.
    if (closeRequested) deliverKeyByte(ESCAPE_MAKE);
    checkQuitSignal();
}

// The frame figures, with what ran otherwise than asked and the control word the game kept.
std::string Win32Platform::statsText(double cpuPercent) const {
    std::string note;
    auto add = [&](const std::string& part) {
        if (!part.empty()) note += (note.empty() ? "" : "; ") + part;
    };
    add(plan.fallback);
    if (options.settings.speed != SPEED_FULL) add("speed " + speedText(options.settings.speed));
    if (!desktop.composed) add("GDI, no vsync");
    add(x87.text());
    TickPeriod refresh = desktop.refreshHz > 0 ? refreshPeriod(desktop.refreshHz) : plan.gamePeriod;
    return statsLine(prog, stats, refresh, cpuPercent, note);
}

void Win32Platform::setVideoMode(VideoMode mode) {
    if (mode == VIDEO_320X200X256 && !window && !openWindow())
        throw std::runtime_error("cannot open a window");
    if (mode == VIDEO_TEXT) closeWindow();
}

float Win32Platform::timeOfDay() {
    return localTimeOfDay();
}
} // namespace

int runWithWin32(const char* prog, const std::function<int()>& body, const WindowSetup& options,
                 WindowChoices* chosen) {
    installQuitSignals();
    becomeDpiAware();
    int64_t startNs = steadyNs();
    double startCpu = cpuSeconds();
    Win32Platform p(prog, options);
    current = &p;
    installPlatform(&p);
    int code = body();
    installPlatform(nullptr);
    if (options.stats) {
        double wall = double(steadyNs() - startNs) / 1e9;
        double cpu = wall > 0 ? (cpuSeconds() - startCpu) / wall * 100 : 0;
        std::fprintf(stderr, "%s\n", p.statsText(cpu).c_str());
    }
    if (chosen) *chosen = p.choices;
    p.closeWindow();
    current = nullptr;
    return code;
}
