// bench_frame.cpp -- whole frames of the game (the level with fire held and the ship weaving)
// beside one memset + one memcpy of the 64,000-byte page, the floor any frame pays
#include <benchmark/benchmark.h>
#include <cstring>
#include <unistd.h>

#include "app/key_script.h"
#include "app/leave.h"
#include "game/startup.h"
#include "game/state.h"
#include "platform/headless/headless.h"

namespace {
void BM_wholeLevelFrames(benchmark::State& st) {
    const long frames = 16000;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(ZARKO_BUILD_DIR "/data") != 0) {
        st.SkipWithError("no data folder");
        return;
    }
    for (auto _ : st) {
        resetGameState();
        HeadlessPlatform p(43200.0, 7);
        for (const KeyEvent& e : weavingFlight(frames)) p.queueKeyBytes(e.frame, e.bytes);
        installPlatform(&p);
        if (runGuarded("zarko-bench", runZarko) != 0) st.SkipWithError("the game failed");
        installPlatform(nullptr);
    }
    if (chdir(cwd) != 0) st.SkipWithError("cannot return to the working folder");
    st.SetItemsProcessed(int64_t(st.iterations()) * frames); // items = frames
}

alignas(64) uint8_t pageCopy[PAGE_BYTES], screen[PAGE_BYTES];

void BM_memsetPlusMemcpy(benchmark::State& st) {
    for (auto _ : st) {
        std::memset(pageCopy, 0, PAGE_BYTES);
        benchmark::ClobberMemory();
        std::memcpy(screen, pageCopy, PAGE_BYTES);
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(int64_t(st.iterations()));
}
} // namespace

BENCHMARK(BM_wholeLevelFrames)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_memsetPlusMemcpy);
