// bench_frame.cpp -- whole frames of the two benchmark flights beside the floor a frame pays:
// filling the page and copying a page that holds a drawn frame to the display
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

#include "bench/flights.h"
#include "display/page.h"
#include "display/sprite.h"
#include "game/state.h"

namespace {
using Clock = std::chrono::steady_clock;

// A frame of the weave flight as the display showed it, taken once.
const uint8_t* drawnFrame() {
    alignas(64) static uint8_t frame[PAGE_BYTES];
    static bool taken = false;
    if (!taken) {
        std::string error;
        taken = playFlight(
            Flight::Weave, 2000,
            [](HeadlessPlatform& p) { std::memcpy(frame, p.displayMemory(), PAGE_BYTES); }, error);
    }
    return taken ? frame : nullptr;
}

// The bytes every frame moves: the page filled, then a drawn page copied to the display.
alignas(64) uint8_t drawnCopy[PAGE_BYTES];

void floorStep(HeadlessPlatform& p) {
    fillPage(page, 0);
    benchmark::ClobberMemory();
    copyPage(p.displayMemory(), drawnCopy);
    benchmark::ClobberMemory();
}

// The floor the goal is judged on: a plain memset of the page and a memcpy of a drawn page to
// another buffer, without the page's own procedures or the display's.
alignas(64) uint8_t plainDisplay[PAGE_BYTES];

double memsetMemcpySeconds(long steps) {
    auto start = Clock::now();
    for (long i = 0; i < steps; ++i) {
        std::memset(page, 0, PAGE_BYTES);
        benchmark::ClobberMemory();
        std::memcpy(plainDisplay, drawnCopy, PAGE_BYTES);
        benchmark::DoNotOptimize(plainDisplay); // nothing reads it, or the copy would go
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double floorSeconds(long steps) {
    HeadlessPlatform p;
    installPlatform(&p);
    auto start = Clock::now();
    for (long i = 0; i < steps; ++i) floorStep(p);
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    installPlatform(nullptr);
    return s;
}

bool prepareFloor(benchmark::State& st) {
    const uint8_t* frame = drawnFrame();
    if (!frame) {
        st.SkipWithError("the game failed to draw a frame");
        return false;
    }
    std::memcpy(drawnCopy, frame, PAGE_BYTES);
    return true;
}

void BM_frameFloor(benchmark::State& st) {
    if (!prepareFloor(st)) return;
    HeadlessPlatform p;
    installPlatform(&p);
    for (auto _ : st) floorStep(p);
    installPlatform(nullptr);
    st.SetItemsProcessed(int64_t(st.iterations()));
}

// Each run of 16,000 frames is followed, untimed, by as many floor steps and as many plain
// memset + memcpy steps; the counters give the frame and both floors in microseconds and the
// frame's multiple of each, all from this one case.
void wholeFrames(benchmark::State& st, Flight flight) {
    if (!prepareFloor(st)) return;
    double gameSeconds = 0, floorTotal = 0, plainTotal = 0;
    for (auto _ : st) {
        std::string error;
        auto start = Clock::now();
        bool ok = playFlight(flight, FLIGHT_FRAMES, nullptr, error);
        gameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            st.SkipWithError(error.c_str());
            return;
        }
        st.PauseTiming();
        floorTotal += floorSeconds(FLIGHT_FRAMES);
        plainTotal += memsetMemcpySeconds(FLIGHT_FRAMES);
        st.ResumeTiming();
    }
    const double frames = double(st.iterations()) * FLIGHT_FRAMES;
    st.SetItemsProcessed(int64_t(frames)); // items = frames
    st.counters["frame_us"] = gameSeconds / frames * 1e6;
    st.counters["floor_us"] = floorTotal / frames * 1e6;
    st.counters["memset_memcpy_us"] = plainTotal / frames * 1e6;
    st.counters["x_floor"] = gameSeconds / floorTotal;
    st.counters["x_memset_memcpy"] = gameSeconds / plainTotal;
    st.SetLabel(pixelPathName(currentPixelPath()));
}

void BM_wholeFramesWeave(benchmark::State& st) {
    wholeFrames(st, Flight::Weave);
}
void BM_wholeFramesUpDown(benchmark::State& st) {
    wholeFrames(st, Flight::UpDown);
}

// The same flights on the baseline path, which every x86-64 processor runs, and on the AVX2 path
// where the processor has it; the label names the path the two cases above took.
void onPath(benchmark::State& st, Flight flight, PixelPath path) {
    const std::vector<PixelPath> paths = availablePixelPaths();
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
        st.SkipWithError("this processor lacks the path");
        return;
    }
    usePixelPath(path);
    wholeFrames(st, flight);
    usePixelPath(bestPixelPath());
}
void BM_wholeFramesWeaveBaseline(benchmark::State& st) {
    onPath(st, Flight::Weave, PixelPath::Baseline);
}
void BM_wholeFramesUpDownBaseline(benchmark::State& st) {
    onPath(st, Flight::UpDown, PixelPath::Baseline);
}
void BM_wholeFramesWeaveAvx2(benchmark::State& st) {
    onPath(st, Flight::Weave, PixelPath::Avx2);
}
void BM_wholeFramesUpDownAvx2(benchmark::State& st) {
    onPath(st, Flight::UpDown, PixelPath::Avx2);
}
} // namespace

BENCHMARK(BM_frameFloor);
BENCHMARK(BM_wholeFramesWeave)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_wholeFramesUpDown)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_wholeFramesWeaveBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_wholeFramesUpDownBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_wholeFramesWeaveAvx2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_wholeFramesUpDownAvx2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
