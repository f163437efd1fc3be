// bench_sdl.cpp -- the sdl backend's retrace wait under the dummy driver, and the page's
// conversion through the colour registers beside SDL's own 8-bit to 32-bit blit
#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "display/page.h"
#include "host/colour.h"
#include "platform/sdl/page_to_window.h"
#include "platform/sdl/sdl_platform.h"

namespace {
constexpr int WAITS = 700;
constexpr double PERIOD_MS = 800.0 * 449.0 / 25175.0;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
double wallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct WaitFigures {
    std::vector<double> returns; // wall time of each wait's return
    double waitCpu = 0, processCpu = 0, wall = 0;
} figures;

uint8_t page[PAGE_BYTES];

// The game's rhythm without its work: a retrace wait and a page copy per frame.
int waitingGame() {
    platform().setVideoMode(VIDEO_320X200X256);
    figures.returns.clear();
    waitRetrace();
    double cpu0 = threadCpuSeconds(), proc0 = processCpuSeconds(), wall0 = wallSeconds();
    for (int i = 0; i < WAITS; ++i) {
        waitRetrace();
        figures.returns.push_back(wallSeconds());
        page[i % PAGE_BYTES] = uint8_t(i);
        copyPage(platform().displayMemory(), page);
    }
    figures.waitCpu = threadCpuSeconds() - cpu0;
    figures.processCpu = processCpuSeconds() - proc0;
    figures.wall = wallSeconds() - wall0;
    platform().setVideoMode(VIDEO_TEXT);
    return 0;
}

// Mean interval, the 99th percentile of each interval's distance from the period, and the
// share of a core the waiting thread and the whole process used.
void reportPacing(benchmark::State& st, const WaitFigures& f) {
    std::vector<double> deviation;
    for (size_t i = 1; i < f.returns.size(); ++i)
        deviation.push_back(std::fabs((f.returns[i] - f.returns[i - 1]) * 1e3 - PERIOD_MS));
    std::sort(deviation.begin(), deviation.end());
    double mean = (f.returns.back() - f.returns.front()) * 1e3 / double(f.returns.size() - 1);
    st.counters["mean_interval_ms"] = mean;
    st.counters["mean_error_pct"] = (mean - PERIOD_MS) / PERIOD_MS * 100.0;
    st.counters["p99_deviation_ms"] = deviation[deviation.size() * 99 / 100];
    st.counters["wait_thread_cpu_pct"] = f.waitCpu / f.wall * 100.0;
    st.counters["process_cpu_pct"] = f.processCpu / f.wall * 100.0;
}

void BM_sdlRetraceWait700(benchmark::State& st) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    for (auto _ : st) {
        if (runWithSdl("zarko-bench", waitingGame) != 0) {
            st.SkipWithError("the sdl backend did not start");
            return;
        }
    }
    reportPacing(st, figures);
}

// The peer: the host's own absolute sleeps on the same grid, nothing else running.
void BM_hostSleep700(benchmark::State& st) {
    WaitFigures f;
    for (auto _ : st) {
        f.returns.clear();
        double cpu0 = threadCpuSeconds(), proc0 = processCpuSeconds(), wall0 = wallSeconds();
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        int64_t origin = int64_t(start.tv_sec) * 1000000000 + start.tv_nsec;
        for (int i = 1; i <= WAITS; ++i) {
            int64_t d = origin + int64_t(i) * 14368000000 / 1007;
            timespec ts{time_t(d / 1000000000), long(d % 1000000000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
            f.returns.push_back(wallSeconds());
        }
        f.waitCpu = threadCpuSeconds() - cpu0;
        f.processCpu = processCpuSeconds() - proc0;
        f.wall = wallSeconds() - wall0;
    }
    reportPacing(st, f);
}

// Both sides read the same 8-bit surface and write the same 32-bit one, so neither gains from
// where its buffers happen to lie.
struct ConvertFixture {
    std::array<uint8_t, 768> rgb{};
    SDL_Surface* src =
        SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    ConvertFixture() {
        for (int i = 0; i < 768; ++i) rgb[size_t(i)] = uint8_t((i * 13) & 63);
        auto* px = static_cast<uint8_t*>(src->pixels);
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                int i = y * SCREEN_WIDTH + x;
                px[y * src->pitch + x] = uint8_t((i * 7) ^ (i >> 5));
            }
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = {widenComponent(rgb[size_t(i) * 3]),
                          widenComponent(rgb[size_t(i) * 3 + 1]),
                          widenComponent(rgb[size_t(i) * 3 + 2]), 255};
        SDL_SetPaletteColors(src->format->palette, colours, 0, 256);
    }
    ~ConvertFixture() {
        SDL_FreeSurface(dst);
        SDL_FreeSurface(src);
    }
};

void BM_convertPage(benchmark::State& st) {
    ConvertFixture fx;
    ColourLookup lookup;
    lookup.build(fx.rgb, layoutOf(fx.dst->format));
    for (auto _ : st) {
        convertPage(static_cast<uint8_t*>(fx.src->pixels), lookup, fx.dst->pixels, fx.dst->pitch);
        benchmark::ClobberMemory();
    }
}

// The picture scaled into a window's surface: 960 and 1920 wide are whole multiples of the page,
// 1000 is not.
void BM_scaledConvert(benchmark::State& st) {
    ConvertFixture fx;
    ColourLookup lookup;
    lookup.build(fx.rgb, layoutOf(fx.dst->format));
    PictureRect dest{0, 0, int(st.range(0)), int(st.range(0)) * 3 / 4};
    int pitch = dest.w * 4;
    std::vector<uint8_t> surface(size_t(pitch) * size_t(dest.h));
    ScaledConverter converter;
    for (auto _ : st) {
        converter.convert(static_cast<uint8_t*>(fx.src->pixels), lookup, surface.data(), pitch,
                          dest);
        benchmark::ClobberMemory();
    }
}

void BM_sdlBlit8To32(benchmark::State& st) {
    ConvertFixture fx;
    for (auto _ : st) {
        SDL_BlitSurface(fx.src, nullptr, fx.dst, nullptr);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_sdlRetraceWait700)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_hostSleep700)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_convertPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_scaledConvert)->Arg(960)->Arg(1000)->Arg(1920)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sdlBlit8To32)->Unit(benchmark::kMicrosecond);
