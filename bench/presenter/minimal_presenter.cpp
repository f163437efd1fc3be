// minimal_presenter.cpp -- the least a program can do to show a 320 x 200 x 256 page at
// 70.086 Hz in a window without a GPU: the peer the window backend's figures are measured against
//
// One thread. Each tick of the VGA's retrace it reads every waiting event, converts the page
// through its palette with nearest scaling in one pass into the plain window surface (a source
// row converted once, copied for the rows that repeat it), and sends on only the picture's
// rectangle; the black bars are filled only when the window changes size or is exposed. While
// the cursor up or down key is held the page moves a row a frame, so a key press shows in the
// picture as the game's ship would (tools/key_to_pixels measures it).
//
//   zarko-minimal-presenter PAGE.png [SECONDS [WxH]]
//
// PAGE.png is an indexed 320 x 200 PNG (an F12 screenshot of the game), shown for SECONDS (10)
// in a window of WxH (960x720, at least 320x200, as the game's); the last line printed is
// "presented N frames in S s (F frames/s)".
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <png.h>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/problem_line.h"
#include "settings/settings.h"

namespace {
constexpr const char* PROG = "zarko-minimal-presenter";
constexpr int W = 320, H = 200;
constexpr int64_t PERIOD_NS = 14268123, PERIOD_REMAINDER = 139, PERIOD_DIVISOR = 1007;

int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void sleepUntil(int64_t t) {
    timespec ts{time_t(t / 1000000000), long(t % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {}
}

bool readPage(const char* path, std::vector<uint8_t>& page, std::vector<uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    if (image.width != W || image.height != H) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB_COLORMAP;
    page.assign(W * H, 0);
    rgb.assign(256 * 3, 0);
    return png_image_finish_read(&image, nullptr, page.data(), W, rgb.data()) != 0;
}

// The largest 4:3 rectangle in the window, centred.
SDL_Rect fourByThree(int w, int h) {
    int pw = w, ph = w * 3 / 4;
    if (ph > h) ph = h, pw = h * 4 / 3;
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

// The window's size as the game reads its own: "WIDTHxHEIGHT", at least 320x200.
CLI::Validator windowSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (withSizeText({}, text)) return {};
            return "'" + text + "' is not WIDTHxHEIGHT, at least 320x200";
        },
        "");
}
} // namespace

// Only CLI11 for an option declared twice, and running out of memory, can throw here.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
    CLI::App app("Shows a 320 x 200 page at 70.086 Hz in a window, the least a program can do, "
                 "for the window's figures to be measured against.",
                 PROG);
    std::string pagePath, size = "960x720";
    uint64_t seconds = 10;
    app.add_option("PAGE.png", pagePath, "an indexed 320 x 200 PNG (an F12 screenshot)")
        ->required()
        ->check(notEmpty())
        ->type_name("");
    app.add_option("SECONDS", seconds, "how long it shows the page (default 10)")
        ->check(wholeNumber(1, 86400))
        ->type_name("");
    app.add_option("WxH", size, "the window's size (default 960x720, at least 320x200)")
        ->check(windowSize())
        ->type_name("");
    if (std::optional<int> end = parseCommandLine(app, PROG, argc, argv)) return *end;
    std::vector<uint8_t> page, rgb;
    if (!readPage(pagePath.c_str(), page, rgb)) {
        printProblem(PROG, pagePath + ": not a 320 x 200 PNG");
        return 1;
    }
    WindowChoices chosen = *withSizeText({}, size);
    int width = chosen.width, height = chosen.height;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        printProblem(PROG, SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(PROG, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        printProblem(PROG, SDL_GetError());
        return 1;
    }
    SDL_Surface* surface = nullptr;
    uint32_t lut[256];
    std::vector<uint16_t> column;
    SDL_Rect dest{};
    bool bars = true, up = false, down = false, quit = false;
    int offset = 0;
    long frames = 0;
    int64_t start = nowNs(), end = start + int64_t(seconds) * 1000000000;
    for (int64_t k = 1; !quit && nowNs() < end; ++k) {
        sleepUntil(start + k * PERIOD_NS + k * PERIOD_REMAINDER / PERIOD_DIVISOR);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
                bool held = e.type == SDL_KEYDOWN;
                if (e.key.keysym.scancode == SDL_SCANCODE_UP) up = held;
                if (e.key.keysym.scancode == SDL_SCANCODE_DOWN) down = held;
                if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) quit = true;
            }
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              e.window.event == SDL_WINDOWEVENT_EXPOSED))
                bars = true;
        }
        offset = (offset + (up ? 1 : 0) - (down ? 1 : 0) + H) % H;
        SDL_Surface* now = SDL_GetWindowSurface(window);
        if (!now || now->format->BytesPerPixel != 4) {
            printProblem(PROG, "no 32-bit window surface");
            return 1;
        }
        if (now != surface) {
            surface = now;
            for (int i = 0; i < 256; ++i)
                lut[i] = SDL_MapRGB(surface->format, rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
            dest = fourByThree(surface->w, surface->h);
            column.resize(size_t(dest.w));
            for (int x = 0; x < dest.w; ++x) column[size_t(x)] = uint16_t(x * W / dest.w);
            bars = true;
        }
        if (bars) SDL_FillRect(surface, nullptr, 0);
        auto* base = static_cast<uint8_t*>(surface->pixels) + dest.y * surface->pitch + dest.x * 4;
        int previous = -1;
        for (int y = 0; y < dest.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(base + y * surface->pitch);
            int source = y * H / dest.h;
            if (source == previous) {
                std::memcpy(row, base + (y - 1) * surface->pitch, size_t(dest.w) * 4);
                continue;
            }
            const uint8_t* in = &page[size_t((source + offset) % H) * W];
            for (int x = 0; x < dest.w; ++x) row[x] = lut[in[column[size_t(x)]]];
            previous = source;
        }
        if (bars)
            SDL_UpdateWindowSurface(window);
        else
            SDL_UpdateWindowSurfaceRects(window, &dest, 1);
        bars = false;
        ++frames;
    }
    double s = double(nowNs() - start) / 1e9;
    std::printf("presented %ld frames in %.2f s (%.1f frames/s)\n", frames, s, double(frames) / s);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
