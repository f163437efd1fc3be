// flights.cpp -- the two benchmark flights, played on the headless backend from the data folder
#include "bench/flights.h"

#include <unistd.h>

#include "demo/demo_io.h"
#include "game/startup.h"
#include "game/state.h"
#include "output/leave.h"

// Turns a flight into timed key events and plays them through the game on a headless platform that
// lives for one call, with the working folder switched for the run and then put back.
std::vector<KeyEvent> flightKeys(Flight flight, long frames) {
    if (flight == Flight::Weave) return weavingFlight(frames);
    Demo script;
    std::string error;
    if (!loadDemoFile(ZARKO_BENCH_DIR "/fire-updown.keys", DemoKind::KeyScript, script, error))
        return {};
    // Even a script without keys gets this event, so an empty list from this branch means the load
    // failed.
    script.keys.push_back({frames, namedKeyBytes("esc", true)});
    return script.keys;
}

bool playFlight(Flight flight, long frames, const std::function<void(HeadlessPlatform&)>& shown,
                std::string& error) {
    std::vector<KeyEvent> keys = flightKeys(flight, frames);
    if (keys.empty()) {
        error = "cannot read " ZARKO_BENCH_DIR "/fire-updown.keys";
        return false;
    }
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(ZARKO_BUILD_DIR "/data") != 0) {
        error = "no data folder " ZARKO_BUILD_DIR "/data";
        return false;
    }
    resetGameState();
    HeadlessPlatform p(43200.0, 7);
    for (const KeyEvent& e : keys) p.queueKeyBytes(e.frame, e.bytes);
    if (shown) p.onFrameShown = [&] { shown(p); };
    installPlatform(&p);
    int rc = runGuarded("zarko-bench", runZarko);
    // p is a local, so it is uninstalled before the return, whatever rc is.
    installPlatform(nullptr);
    // Tried after a failed game too; if both fail, the folder's message replaces the game's.
    bool back = chdir(cwd) == 0;
    if (rc != 0) error = "the game failed";
    if (!back) error = "cannot return to the working folder";
    return rc == 0 && back;
}
