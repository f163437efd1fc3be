// bench_phases.cpp -- the costly steps of a frame one at a time, on states the weave flight
// passes through, so that a change to one step is measured on its own
//
// The states are taken at the end of every 50th frame of the flight. A step that changes the
// tables gets back the state it starts from before every call; that copy (about 3 KB) is part
// of the figure.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

#include "bench/flights.h"
#include "display/sprite.h"
#include "game/banks.h"
#include "game/collisions.h"
#include "game/map_layers.h"
#include "game/missiles.h"
#include "game/options.h"
#include "game/player.h"
#include "game/state.h"

namespace {
struct FrameState {
    PlayerShip ship;
    Level levelState;
    ShipDrawState drawState;
    ShotTable shotTable{"shots"};
    MissileTable missileTable{"missiles"};
    OptionTable optionTable{"options"};
    ActorTable actorTable{"actors"};

    void take() {
        ship = player;
        levelState = level;
        drawState = shipDraw;
        shotTable = shots;
        missileTable = missiles;
        optionTable = options;
        actorTable = actors;
    }
};

// Plays the flight and keeps its states; the banks, maps and tables stay loaded for the steps.
bool takeStates(benchmark::State& st, std::vector<FrameState>& states) {
    std::string error;
    bool ok = playFlight(
        Flight::Weave, FLIGHT_FRAMES,
        [&](HeadlessPlatform& p) {
            if (p.framesShown % 50 != 0) return;
            states.emplace_back();
            states.back().take();
        },
        error);
    if (!ok) st.SkipWithError(error.c_str());
    return ok;
}

// Cases with an argument run on the baseline path for 0, the processor's best for 1 and the AVX2
// path for 2.
template <class Step> void eachState(benchmark::State& st, Step step) {
    const PixelPath path = st.range(0) == 2   ? PixelPath::Avx2
                           : st.range(0) == 1 ? bestPixelPath()
                                              : PixelPath::Baseline;
    const std::vector<PixelPath> paths = availablePixelPaths();
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
        st.SkipWithError("this processor lacks the path");
        return;
    }
    std::vector<FrameState> states;
    if (!takeStates(st, states)) return;
    usePixelPath(path);
    st.SetLabel(pixelPathName(path));
    std::size_t k = 0;
    for (auto _ : st) {
        step(states[k]);
        benchmark::ClobberMemory();
        if (++k == states.size()) k = 0;
    }
    st.SetItemsProcessed(int64_t(st.iterations())); // items = frames
    usePixelPath(bestPixelPath());
}

void BM_collisionPhase(benchmark::State& st) {
    eachState(st, [](const FrameState& s) {
        player = s.ship;
        level = s.levelState;
        shots = s.shotTable;
        missiles = s.missileTable;
        actors = s.actorTable;
        runCollisions(MainLayerTiles(levelMap, level, tileBank, tileIndex), enemyBank, enemyIndex,
                      shipBank, shipIndex, player, shots, missiles, actors);
    });
}

void BM_missileUpdate(benchmark::State& st) {
    eachState(st, [](const FrameState& s) {
        missiles = s.missileTable;
        updateMissiles(missiles, s.actorTable, sinTable, cosTable);
    });
}

void BM_farAndMainLayers(benchmark::State& st) {
    eachState(st, [](const FrameState& s) {
        level = s.levelState;
        drawMapLayers(levelMap, sceneryMap, level, 0);
    });
}

void BM_nearLayer(benchmark::State& st) {
    eachState(st, [](const FrameState& s) {
        level = s.levelState;
        drawMapLayers(levelMap, sceneryMap, level, -1);
    });
}

// The ship, its shots and missiles drawn.
void BM_playerObjects(benchmark::State& st) {
    eachState(st, [](const FrameState& s) {
        player = s.ship;
        shipDraw = s.drawState;
        shots = s.shotTable;
        missiles = s.missileTable;
        drawPlayerObjects(player, shots, missiles);
    });
}

void BM_optionUpdate(benchmark::State& st) {
    eachState(st, [](const FrameState& s) {
        options = s.optionTable;
        updateOptions(options, s.ship, sinTable, cosTable);
    });
}
} // namespace

BENCHMARK(BM_collisionPhase)->Arg(0)->Arg(1);
BENCHMARK(BM_missileUpdate)->Arg(0);
BENCHMARK(BM_farAndMainLayers)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_nearLayer)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_playerObjects)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_optionUpdate)->Arg(0);
