// page.cpp -- the calls into page.js
#include "platform/web/page.h"

#include <cstdlib>
#include <emscripten.h>

// clang-format off
EM_JS(int, js_pageQuerySize, (), {
    return lengthBytesUTF8(location.search.substring(1)) + 1;
});
// size counts the closing NUL, and stringToUTF8 writes no more than that many bytes, NUL included.
EM_JS(void, js_pageQueryCopy, (char* out, int size), {
    stringToUTF8(location.search.substring(1), out, size);
});
// Half a second after 01:01:01 gives 3600 + 60 + 1 + 0.5 = 3661.5.
EM_JS(double, js_pageTimeOfDay, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
// The pointer arrives as a byte address into the heap, so the end is 320 * 200 * 4 = 256000 bytes
// on, not 64000. subarray is a view of that memory and not a copy, so its contents change when the
// C++ side writes the next picture.
EM_JS(void, js_pageDrawPixels, (const uint32_t* rgba), {
    zarkoPage.draw(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4));
});
EM_JS(void, js_pageFramesDrawn, (double frames), { zarkoPage.framesDrawn(frames); });
// Array.from copies the bytes out of the heap, so the page can keep them after the caller's buffer
// is reused.
EM_JS(void, js_pageKeyBytes, (const uint8_t* bytes, int count), {
    zarkoPage.keyBytes(Array.from(HEAPU8.subarray(bytes, bytes + count)));
});
EM_JS(void, js_pageTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, js_pageShowPicture, (int shown), { zarkoPage.showPicture(shown != 0); });
EM_JS(void, js_pagePaused, (int paused), { zarkoPage.paused(paused != 0); });
EM_JS(void, js_pageEnded, (const char* message), { zarkoPage.ended(UTF8ToString(message)); });
EM_JS(void, js_pageRunsUnpaced, (int running), { zarkoPage.runsUnpaced(running != 0); });
EM_JS(void, js_pageToggleFullscreen, (), { zarkoPage.toggleFullscreen(); });
EM_JS(void, js_pageCycleScaling, (), { zarkoPage.cycleScaling(); });
EM_JS(void, js_pageScreenshot, (), { zarkoPage.screenshot(); });
// clang-format on

std::string pageQuery() {
    // Sized in UTF-8 bytes with the NUL: for "?demo=1" that is 6 + 1 = 7, and pop_back then drops
    // the NUL to leave "demo=1". With no query the size is 1 and the result is empty.
    std::string q(std::size_t(js_pageQuerySize()), '\0');
    js_pageQueryCopy(q.data(), int(q.size()));
    q.pop_back();
    return q;
}
double pageTimeOfDay() {
    return js_pageTimeOfDay();
}
double pageNowMs() {
    return emscripten_get_now();
}
void pageYield() {
    // Even a sleep of 0 unwinds to the browser's event loop, so page events can run before this
    // returns.
    emscripten_sleep(0);
}
void pageDrawPixels(const uint32_t* rgba) {
    js_pageDrawPixels(rgba);
}
void pageFramesDrawn(long frames) {
    js_pageFramesDrawn(double(frames));
}
void pageKeyBytes(const uint8_t* bytes, int count) {
    js_pageKeyBytes(bytes, count);
}
void pageTitle(const std::string& title) {
    js_pageTitle(title.c_str());
}
void pageShowPicture(bool shown) {
    js_pageShowPicture(shown);
}
void pagePaused(bool paused) {
    js_pagePaused(paused);
}
void pageEnded(const std::string& message) {
    js_pageEnded(message.c_str());
}
void pageRunsUnpaced(bool running) {
    js_pageRunsUnpaced(running);
}
void pageToggleFullscreen() {
    js_pageToggleFullscreen();
}
void pageCycleScaling() {
    js_pageCycleScaling();
}
void pageScreenshot() {
    js_pageScreenshot();
}

bool pageFetch(const std::string& url, std::string& body, std::string& error) {
    void* data = nullptr;
    int size = 0, failed = 0;
    // Looks synchronous here, but the browser goes on running while the fetch is under way, so
    // page events may come in before it returns.
    emscripten_wget_data(url.c_str(), &data, &size, &failed);
    if (failed) {
        // body is left as the caller had it.
        error = "cannot fetch " + url;
        return false;
    }
    // Assigned by length, so NUL bytes in a binary file survive. The buffer was allocated for the
    // caller, who must free it once the copy is made.
    body.assign(static_cast<const char*>(data), std::size_t(size));
    std::free(data);
    return true;
}
