// x_window.cpp -- watching the test's own X server from outside through Xlib
#include "tests/x_window.h"

#include <thread>

#include <X11/Xlib.h>

namespace {
// A child of the root may be destroyed between the listing and the look at it: Xlib's own
// handler would end the test process for that.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

bool anyViewable(Display* d) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return false;
    bool found = false;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a{};
        found = XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable;
    }
    if (children) XFree(children);
    return found;
}
} // namespace

bool windowViewableWithin(const std::string& display, std::chrono::milliseconds limit) {
    using namespace std::chrono;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    auto* previous = XSetErrorHandler(ignoreError);
    auto end = steady_clock::now() + limit;
    bool shown = anyViewable(d);
    while (!shown && steady_clock::now() < end) {
        std::this_thread::sleep_for(milliseconds(20));
        shown = anyViewable(d);
    }
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    return shown;
}
