// zarko_sim.cpp -- the game on the headless backend: scripted keys, state dumps, PNG frames
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/invariants.h"
#include "app/key_script.h"
#include "app/leave.h"
#include "app/png_file.h"
#include "app/random_keys.h"
#include "app/sim_command_line.h"
#include "app/state_dump.h"
#include "game/startup.h"
#include "game/state.h"
#include "platform/headless/headless.h"
#include "platform/quit_signal.h"

namespace {
// The two maps, each a list of columns of their 11 rows, every cell as its int16 value.
template <typename Map> void writeMapJson(std::FILE* f, const char* name, const Map& map) {
    std::fprintf(f, "\"%s\":[", name);
    for (long c = Map::lo1; c <= Map::hi1; ++c) {
        std::fputs(c == Map::lo1 ? "[" : ",[", f);
        for (long r = Map::lo2; r <= Map::hi2; ++r)
            std::fprintf(f, r == Map::lo2 ? "%d" : ",%d", int(map(c, r)));
        std::fputc(']', f);
    }
    std::fputc(']', f);
}

std::string readWhole(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

int main(int argc, char** argv) {
    SimCommandLine o;
    if (std::optional<int> end = readSimCommandLine(argc, argv, o)) return *end;
    // Output paths are taken before --data moves into the data folder.
    std::FILE* state = nullptr;
    if (!o.state.empty() && !(state = std::fopen(o.state.c_str(), "w"))) {
        std::fprintf(stderr, "zarko-sim: cannot write %s\n", o.state.c_str());
        return 1;
    }
    std::FILE* mapFile = nullptr;
    if (!o.map.empty() && !(mapFile = std::fopen(o.map.c_str(), "w"))) {
        std::fprintf(stderr, "zarko-sim: cannot write %s\n", o.map.c_str());
        return 1;
    }
    char cwd[4096];
    std::string pngDir = o.png;
    if (!pngDir.empty() && pngDir[0] != '/' && getcwd(cwd, sizeof cwd))
        pngDir = std::string(cwd) + "/" + pngDir;

    HeadlessPlatform p(o.clock, o.seed);
    if (!o.keys.empty()) {
        bool ok = false;
        std::string text = readWhole(o.keys, ok), error;
        std::vector<KeyEvent> events;
        if (!ok || !parseKeyScript(text, events, error)) {
            std::fprintf(stderr, "zarko-sim: %s: %s\n", o.keys.c_str(),
                         ok ? error.c_str() : "cannot read");
            return 1;
        }
        for (const KeyEvent& e : events) p.queueKeyBytes(e.frame, e.bytes);
    }
    if (o.weave)
        for (const KeyEvent& e : weavingFlight(o.frames)) p.queueKeyBytes(e.frame, e.bytes);
    std::optional<RandomKeys> randomKeys;
    if (o.randomKeys) {
        randomKeys.emplace(*o.randomKeys);
        p.queueKeyBytes(1, randomKeys->nextFrame());
    }
    p.queueKeyBytes(o.frames, namedKeyBytes("esc", true));
    if (!o.data.empty() && chdir(o.data.c_str()) != 0) {
        std::fprintf(stderr, "zarko-sim: cannot enter %s\n", o.data.c_str());
        return 1;
    }

    bool pngFailed = false;
    std::string violation;
    long violationFrame = 0;
    p.onFrameShown = [&] {
        long frame = p.framesShown;
        if (randomKeys)
            if (std::vector<uint8_t> bytes = randomKeys->nextFrame(); !bytes.empty())
                p.queueKeyBytes(frame + 1, std::move(bytes));
        // Nothing touches the maps before the first spawn at scrollX 15.5, so the first frame
        // still shows them exactly as buildLevel left them.
        if (mapFile && frame == 1) {
            std::fputc('{', mapFile);
            writeMapJson(mapFile, "levelMap", levelMap);
            std::fputc(',', mapFile);
            writeMapJson(mapFile, "sceneryMap", sceneryMap);
            std::fputs("}\n", mapFile);
        }
        if (o.check && violation.empty()) {
            violation = checkInvariants();
            violationFrame = frame;
        }
        if (state) {
            std::string line = stateLine(frame, p.timeOfDay(), p.display.data());
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), state);
        }
        if (!pngDir.empty() && (frame - 1) % o.pngEvery == 0) {
            std::array<uint8_t, 768> pal;
            p.dac.snapshot(pal);
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06ld.png", frame);
            if (!writeIndexedPng(pngDir + name, p.display.data(), SCREEN_WIDTH, SCREEN_HEIGHT, pal))
                pngFailed = true;
        }
    };

    installPlatform(&p);
    installQuitSignals();
    auto start = std::chrono::steady_clock::now();
    int rc = runGuarded("zarko-sim", runZarko);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    installPlatform(nullptr);
    if (state && std::fclose(state) != 0) rc = rc ? rc : 1;
    if (mapFile && std::fclose(mapFile) != 0) rc = rc ? rc : 1;
    if (pngFailed) {
        std::fprintf(stderr, "zarko-sim: cannot write frames into %s\n", o.png.c_str());
        rc = rc ? rc : 1;
    }
    if (!violation.empty()) {
        std::fprintf(stderr, "zarko-sim: frame %ld: %s\n", violationFrame, violation.c_str());
        rc = rc ? rc : 1;
    }
    std::printf("sim: %ld frames in %.3f s (%.0f frames/s)\n", p.framesShown, secs,
                secs > 0 ? double(p.framesShown) / secs : 0.0);
    return rc;
}
