// page_look.cpp -- the calls into look.js
#include "platform/web/page_look.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, js_pageLookSize, (int* width, int* height), {
    const [w, h] = zarkoLook.size();
    HEAP32[width >> 2] = w;
    HEAP32[height >> 2] = h;
});
// rgba is a byte address, so it indexes HEAPU8 without a shift. subarray gives a view, not a copy:
// 640 x 400 covers 1,024,000 bytes of the caller's own buffer, good only until that is written
// again or freed.
EM_JS(void, js_pageDrawLook, (const uint32_t* rgba, int width, int height), {
    zarkoLook.draw(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, js_pageLookShown, (int crt), { zarkoLook.shown(crt !== 0); });
EM_JS(void, js_pageKeepLook, (int crt), { zarkoLook.keep(crt !== 0); });
EM_JS(void, js_pageDemoPlaying, (int playing), { zarkoLook.demoPlaying(playing !== 0); });
EM_JS(void, js_pageKeyRow, (int bits), { zarkoLook.keys(bits); });
// clang-format on

void pageLookSize(int& width, int& height) {
    // The script writes both ints through their addresses before it returns, so whatever the
    // caller had in them is replaced.
    js_pageLookSize(&width, &height);
}
void pageDrawLook(const uint32_t* rgba, int width, int height) {
    js_pageDrawLook(rgba, width, height);
}
void pageLookShown(Look look) {
    // The look crosses to the script as 1 for LOOK_CRT and 0 for any other.
    js_pageLookShown(look == LOOK_CRT);
}
void pageKeepLook(Look look) {
    js_pageKeepLook(look == LOOK_CRT);
}
void pageDemoPlaying(bool playing) {
    js_pageDemoPlaying(playing);
}
void pageKeyRow(uint8_t bits) {
    js_pageKeyRow(bits);
}
