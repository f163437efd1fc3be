// key_to_pixels.cpp -- what a player sees of a window, measured through the X server: how soon
// a key press reaches the pixels, and how many frames a second reach the screen
//
//   zarko-key-to-pixels latency WINDOW_NAME [TRIALS]
//   zarko-key-to-pixels frames WINDOW_NAME [SECONDS]
//   zarko-key-to-pixels first WINDOW_NAME
//
// latency: XTEST presses the cursor up key (down on every other trial) and holds it 150 ms;
// from the press, each DAMAGE report of the window is answered with a look at its left quarter,
// where the game's ship is, and the first picture in which the ship's red stripe (#FF5D51) has
// moved ends the trial. Prints each trial in ms and then "key to pixels: p50 X ms p90 Y ms".
// frames: counts the DAMAGE reports of the window (one per present) and prints
// "frames shown: N in S s (F frames/s)".
// first: started before the program, prints "ready", then watches every new top-level window;
// prints "mapped T" when the one named WINDOW_NAME is mapped and "picture T" at the first damage
// report after which it shows anything but black, T in ns on CLOCK_REALTIME (the shell's date).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <string>
#include <vector>

namespace {
double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

Window findNamed(Display* d, Window w, const char* name) {
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title) {
        bool match = std::strcmp(title, name) == 0;
        XFree(title);
        if (match) return w;
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) found = findNamed(d, children[i], name);
    if (children) XFree(children);
    return found;
}

// The mean row of the ship's red stripe in the window's left quarter; NaN when it is not there.
double shipRow(Display* d, Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(d, w, &a);
    XImage* img = XGetImage(d, w, 0, 0, unsigned(std::max(1, a.width / 4)), unsigned(a.height),
                            AllPlanes, ZPixmap);
    if (!img) return NAN;
    double sum = 0;
    long n = 0;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            if ((XGetPixel(img, x, y) & 0xFFFFFF) == 0xFF5D51) sum += y, ++n;
    XDestroyImage(img);
    return n ? sum / double(n) : NAN;
}

// Waits up to ms for the next damage report of the window; false on timeout.
bool nextDamage(Display* d, int damageEvent, Damage damage, double ms) {
    double until = nowMs() + ms;
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damageEvent + XDamageNotify) {
                XDamageSubtract(d, damage, None, None);
                return true;
            }
        }
        double left = until - nowMs();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, int(std::ceil(left)));
    }
}

void drain(Display* d, int damageEvent, Damage damage) {
    while (nextDamage(d, damageEvent, damage, 0)) {}
}

long long realtimeNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

bool named(Display* d, Window w, const char* name) {
    char* title = nullptr;
    if (!XFetchName(d, w, &title) || !title) return false;
    bool match = std::strcmp(title, name) == 0;
    XFree(title);
    return match;
}

// Sixteen rows across the window, read one by one: enough to see a picture, cheap at any size.
bool showsAnything(Display* d, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.width <= 0 || a.height <= 0) return false;
    for (int k = 0; k < 16; ++k) {
        XImage* img = XGetImage(d, w, 0, a.height * (2 * k + 1) / 32, unsigned(a.width), 1,
                                AllPlanes, ZPixmap);
        if (!img) return false;
        bool lit = false;
        for (int x = 0; x < img->width && !lit; ++x) lit = (XGetPixel(img, x, 0) & 0xFFFFFF) != 0;
        XDestroyImage(img);
        if (lit) return true;
    }
    return false;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Every window created on the root is watched from its creation, so no damage is missed
// before its name is known.
int watchFirstPicture(Display* d, int damageEvent, const char* name) {
    XSetErrorHandler(ignoreErrors);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    double until = nowMs() + 20000;
    bool mapped = false;
    while (nowMs() < until) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == CreateNotify) {
                XSelectInput(d, e.xcreatewindow.window, StructureNotifyMask);
                XDamageCreate(d, e.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (e.type == MapNotify && !mapped && named(d, e.xmap.window, name)) {
                mapped = true;
                std::printf("mapped %lld\n", realtimeNs());
            } else if (e.type == damageEvent + XDamageNotify) {
                auto& n = reinterpret_cast<XDamageNotifyEvent&>(e);
                long long at = realtimeNs();
                XDamageSubtract(d, n.damage, None, None);
                if (named(d, n.drawable, name) && showsAnything(d, n.drawable)) {
                    if (!mapped) std::printf("mapped %lld\n", at);
                    std::printf("picture %lld\n", at);
                    return 0;
                }
            }
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 100);
    }
    std::printf("no picture\n");
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "latency") != 0 && std::strcmp(argv[1], "frames") != 0 &&
                     std::strcmp(argv[1], "first") != 0)) {
        std::fprintf(stderr, "usage: zarko-key-to-pixels latency|frames|first WINDOW_NAME [N]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "zarko-key-to-pixels: no display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError) ||
        !XTestQueryExtension(d, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "zarko-key-to-pixels: the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    if (std::strcmp(argv[1], "first") == 0) return watchFirstPicture(d, damageEvent, argv[2]);
    Window w = findNamed(d, DefaultRootWindow(d), argv[2]);
    if (!w) {
        std::fprintf(stderr, "zarko-key-to-pixels: no window named %s\n", argv[2]);
        return 1;
    }
    Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
    XSync(d, False);

    if (std::strcmp(argv[1], "frames") == 0) {
        double seconds = argc > 3 ? std::atof(argv[3]) : 10;
        drain(d, damageEvent, damage);
        double start = nowMs();
        long n = 0;
        while (nowMs() - start < seconds * 1e3)
            if (nextDamage(d, damageEvent, damage, seconds * 1e3 - (nowMs() - start))) ++n;
        double s = (nowMs() - start) / 1e3;
        std::printf("frames shown: %ld in %.2f s (%.1f frames/s)\n", n, s, double(n) / s);
        return 0;
    }

    int trials = argc > 3 ? std::atoi(argv[3]) : 20;
    std::vector<double> got;
    for (int t = 0; t < trials; ++t) {
        KeyCode key = XKeysymToKeycode(d, t % 2 ? XK_Down : XK_Up);
        // Between trials the picture settles; the ship's place is read from a fresh frame.
        double pause = nowMs() + 300 + 37 * (t % 7); // a phase that walks across the frame
        while (nowMs() < pause) nextDamage(d, damageEvent, damage, pause - nowMs());
        double before = shipRow(d, w);
        drain(d, damageEvent, damage);
        double pressed = nowMs();
        XTestFakeKeyEvent(d, key, True, CurrentTime);
        XFlush(d);
        double latency = NAN;
        while (nowMs() - pressed < 1000) {
            if (!nextDamage(d, damageEvent, damage, 1000 - (nowMs() - pressed))) break;
            double row = shipRow(d, w);
            if (!std::isnan(row) && !std::isnan(before) && std::fabs(row - before) >= 1.0) {
                latency = nowMs() - pressed;
                break;
            }
        }
        double holdUntil = pressed + 150;
        while (nowMs() < holdUntil) nextDamage(d, damageEvent, damage, holdUntil - nowMs());
        XTestFakeKeyEvent(d, key, False, CurrentTime);
        XFlush(d);
        if (std::isnan(latency)) {
            std::printf("trial %d: no change seen\n", t + 1);
            continue;
        }
        std::printf("trial %d: %.1f ms\n", t + 1, latency);
        got.push_back(latency);
    }
    if (got.empty()) {
        std::printf("key to pixels: nothing measured\n");
        return 1;
    }
    std::sort(got.begin(), got.end());
    auto at = [&](double p) { return got[size_t(std::lround(double(got.size() - 1) * p))]; };
    std::printf("key to pixels: p50 %.1f ms p90 %.1f ms (%zu of %d trials)\n", at(0.5), at(0.9),
                got.size(), trials);
    XDamageDestroy(d, damage);
    XCloseDisplay(d);
    return 0;
}
