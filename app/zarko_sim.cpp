// zarko_sim.cpp -- the game on the headless backend: scripted keys, state dumps, PNG frames
//
// Every output is written whole or not at all (see WholeFile): a failed run leaves each folder
// as it was, a run ended by a quit signal keeps its outputs up to the last whole frame.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/command_line.h"
#include "app/sim_command_line.h"
#include "demo/demo_io.h"
#include "demo/demo_player.h"
#include "demo/demo_recorder.h"
#include "demo/game_run.h"
#include "demo/key_script.h"
#include "demo/random_keys.h"
#include "diagnostics/invariants.h"
#include "diagnostics/state_dump.h"
#include "game/banks.h"
#include "game/startup.h"
#include "game/state.h"
#include "output/file_identity.h"
#include "output/leave.h"
#include "output/png_file.h"
#include "output/whole_file.h"
#include "platform/headless/headless.h"
#include "platform/problem_line.h"
#include "platform/quit_signal.h"

namespace {
constexpr const char* PROG = "zarko-sim";

// A failure before the run: what() is the one line after "zarko-sim: ".
struct SetupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string systemReason(int err) {
    return std::strerror(err);
}

// The two maps, each a list of columns of their 11 rows, every cell as its int16 value.
template <typename Map> void writeMapJson(std::string& out, const char* name, const Map& map) {
    out += std::string("\"") + name + "\":[";
    for (long c = Map::lo1; c <= Map::hi1; ++c) {
        out += c == Map::lo1 ? "[" : ",[";
        for (long r = Map::lo2; r <= Map::hi2; ++r) {
            if (r != Map::lo2) out += ',';
            out += std::to_string(int(map(c, r)));
        }
        out += ']';
    }
    out += ']';
}

// The key script or the demo, from a regular file or from stdin for "-".
Demo readDemoOrKeys(const std::string& path, DemoKind kind) {
    Demo d;
    std::string error;
    if (!loadDemoFile(path, kind, d, error)) throw SetupError(error);
    return d;
}

void enterDataFolder(const std::string& dir) {
    if (chdir(dir.c_str()) != 0)
        throw SetupError("--data " + dir + ": cannot enter the folder: " + systemReason(errno));
}

bool isFrameName(const std::string& name) {
    return name.size() == 16 && name.rfind("frame-", 0) == 0 &&
           name.find_first_not_of("0123456789", 6) == 12 && name.compare(12, 4, ".png") == 0;
}

// Before anything is written: no output may be an input (the key script, a data file) or
// another output, nor one of the PNG frames.
void refuseOverlaps(const SimCommandLine& o) {
    struct Named {
        std::string option, path;
    };
    std::vector<Named> inputs, outputs;
    if (!o.keys.empty() && o.keys != "-") inputs.push_back({"--keys", o.keys});
    if (!o.play.empty() && o.play != "-") inputs.push_back({"--play", o.play});
    std::string data = o.data.empty() ? "." : o.data;
    for (const char* name : DATA_FILES) inputs.push_back({"data file", data + "/" + name});
    if (!o.state.empty()) outputs.push_back({"--state", o.state});
    if (!o.map.empty()) outputs.push_back({"--map", o.map});
    if (!o.record.empty()) outputs.push_back({"--record", o.record});
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        FileIdentity out = identify(outputs[i].path);
        for (const Named& in : inputs)
            if (identify(in.path) == out)
                throw SetupError(outputs[i].option + " " + outputs[i].path + ": is the " +
                                 in.option + " " + in.path + ", which the run reads");
        for (std::size_t j = 0; j < i; ++j)
            if (identify(outputs[j].path) == out)
                throw SetupError(outputs[i].option + " " + outputs[i].path + ": is also the " +
                                 outputs[j].option + " output");
        if (!o.png.empty() && isFrameName(nameOf(outputs[i].path)) &&
            identify(folderOf(outputs[i].path)) == identify(o.png))
            throw SetupError(outputs[i].option + " " + outputs[i].path +
                             ": is the name of a --png frame");
    }
}

// What the run writes, held as temporary files until the end. The frames wait in one held
// temporary folder inside theirs.
struct Outputs {
    std::optional<WholeFile> state, map, demo;
    // Held so that the frames land in it after the run moves into --data.
    std::optional<OutputFolder> pngFolder;
    std::vector<WholeFile> frames;

    ~Outputs() { frames.clear(); }

    // Puts everything on the disk under its temporary name.
    void finish() {
        for (std::optional<WholeFile>* f : {&demo, &state, &map})
            if (*f) (*f)->finish();
        if (!frames.empty()) pngFolder->sync(frames.front().path());
    }
    // Then gives each its name; a failure leaves the rest unwritten. A demo never replaces a
    // file, not even one that appeared during the run.
    void place() {
        if (demo && !demo->commitIfFree()) {
            std::string path = demo->path();
            demo->discard();
            throw OutputError(path + ": exists; a demo never replaces a file");
        }
        if (state) state->commit();
        if (map) map->commit();
        for (WholeFile& f : frames) f.commit();
    }
    void discard() {
        if (demo) demo->discard();
        if (state) state->discard();
        if (map) map->discard();
        for (WholeFile& f : frames) f.discard();
    }
};

// The inputs read and checked, the outputs opened as temporaries, the data folder entered:
// nothing is written before all of it has worked.
void prepare(const SimCommandLine& o, Demo& scripted, Demo& demo, Outputs& out) {
    if (!o.keys.empty()) scripted = readDemoOrKeys(o.keys, DemoKind::KeyScript);
    if (!o.play.empty()) demo = readDemoOrKeys(o.play, DemoKind::Demo);
    refuseOverlaps(o);
    if (!o.record.empty() && ::access(o.record.c_str(), F_OK) == 0)
        throw SetupError("--record " + o.record + ": exists; a demo never replaces a file");
    // An output that cannot be opened is named by its option: --state and --map are both JSON.
    auto open = [](const char* option, const std::string& path, auto& output, auto... rest) {
        if (path.empty()) return;
        try {
            output.emplace(path, rest...);
        } catch (const OutputError& e) { throw SetupError(std::string(option) + " " + e.what()); }
    };
    open("--record", o.record, out.demo);
    open("--png", o.png, out.pngFolder, "frames");
    open("--state", o.state, out.state);
    open("--map", o.map, out.map);
    if (!o.data.empty()) enterDataFolder(o.data);
    std::error_code ec;
    setMissingDataHint("the game looked for its data files in " +
                       std::filesystem::current_path(ec).string() +
                       " (--data DIR names another folder)");
}

// One run of the game on the headless backend: its keys, what it is played in front of (the
// demo's player or the recorder), and what each shown frame writes.
struct Simulation {
    Simulation(const SimCommandLine& command, const Demo& scripted, const Demo& played,
               Outputs& outputs)
        : o(command), demo(played), out(outputs),
          p(playing() ? played.clockStart : command.clock, playing() ? played.seed : command.seed) {
        for (const KeyEvent& e : scripted.keys) p.queueKeyBytes(e.frame, e.bytes);
        if (o.weave)
            for (const KeyEvent& e : weavingFlight(o.frames)) p.queueKeyBytes(e.frame, e.bytes);
        if (o.randomKeys) {
            randomKeys.emplace(*o.randomKeys);
            p.queueKeyBytes(1, randomKeys->nextFrame());
        }
        if (!playing()) p.queueKeyBytes(o.frames, namedKeyBytes("esc", true));
        // The game sees the demo's player or the recorder in front of the backend, or the
        // backend.
        if (playing()) installed = &demoPlayer.emplace(p, demo);
        if (out.demo) installed = &recorder.emplace(p, o.clock);
        p.onFrameShown = [this] { frameShown(); };
    }

    bool playing() const { return !o.play.empty(); }

    // The game's exit code; secs receives how long the game ran.
    int run(double& secs) {
        auto start = std::chrono::steady_clock::now();
        int rc = runHeadless(p, [&] { return runGameOn(PROG, *installed); });
        secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return rc;
    }

    // After the run: a broken invariant, the map of a run without frames, the recorded demo.
    int settle(int rc) {
        if (!violation.empty()) {
            printProblem(PROG, "frame " + std::to_string(violationFrame) + ": " + violation);
            rc = rc ? rc : 1;
        }
        // A run that ended before its first frame has no map to keep.
        if (out.map && !mapWritten) out.map->discard(), out.map.reset();
        if (recorder) {
            Demo recorded = recorder->demo();
            if (recorded.lastFrame == 0) {
                out.demo->discard(), out.demo.reset();
            } else {
                out.demo->write(writeDemo(recorded));
            }
        }
        return rc;
    }

    const SimCommandLine& o;
    const Demo& demo;
    Outputs& out;
    HeadlessPlatform p;
    std::optional<RandomKeys> randomKeys;
    std::optional<DemoPlayer> demoPlayer;
    std::optional<DemoRecorder> recorder;
    Platform* installed = &p;
    std::string violation;
    long violationFrame = 0;
    bool mapWritten = false;

  private:
    // A demo's listed clock readings are what the frame saw, not the backend's virtual clock.
    float shownTime() {
        return demoPlayer && demo.clockRecorded ? demoPlayer->lastClockReading() : p.timeOfDay();
    }

    void frameShown() {
        long frame = p.framesShown;
        if (randomKeys)
            if (std::vector<uint8_t> bytes = randomKeys->nextFrame(); !bytes.empty())
                p.queueKeyBytes(frame + 1, std::move(bytes));
        // Nothing touches the maps before the first spawn at scrollX 15.5, so the first frame
        // still shows them exactly as buildLevel left them.
        if (out.map && frame == 1) {
            std::string json = "{";
            writeMapJson(json, "levelMap", levelMap);
            json += ',';
            writeMapJson(json, "sceneryMap", sceneryMap);
            out.map->write(json + "}\n");
            mapWritten = true;
        }
        if (o.check && violation.empty()) {
            violation = checkInvariants();
            violationFrame = frame;
        }
        if (out.state) out.state->write(stateLine(frame, shownTime(), p.display.data()) + '\n');
        if (!o.png.empty() && (frame - 1) % o.pngEvery == 0) writeFrame(frame);
    }

    void writeFrame(long frame) {
        std::array<uint8_t, 768> pal;
        p.dac.snapshot(pal);
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
        WholeFile& f = out.frames.emplace_back(*out.pngFolder, name, o.png + "/" + name);
        std::string why =
            writeIndexedPngTo(f.stream(), p.display.data(), SCREEN_WIDTH, SCREEN_HEIGHT, pal);
        if (!why.empty()) throw OutputError(f.path() + ": " + why);
        f.finish(false); // synced all at once before they are committed
    }
};

// The outputs put in place after the lines that read as success, or all left unwritten.
int deliver(Outputs& out, int rc, bool differs, const std::string& successLines) {
    if (rc == 1) {
        out.discard();
        return rc;
    }
    try {
        out.finish();
        // The lines that read as success only for a run that succeeded, before the outputs
        // take their names: a stdout that cannot take them leaves the folders as they were.
        if (rc == 0 && !differs) std::fputs(successLines.c_str(), stdout);
        if (!stdoutWritten(PROG)) {
            out.discard();
            return 1;
        }
        out.place();
    } catch (const OutputError& e) {
        out.discard();
        printProblem(PROG, e.what());
        return 1;
    }
    return rc == 0 && differs ? 1 : rc;
}

int simulate(SimCommandLine& o) {
    Demo scripted, demo;
    Outputs out;
    prepare(o, scripted, demo, out);
    Simulation sim(o, scripted, demo, out);
    double secs = 0;
    int rc = sim.settle(sim.run(secs));
    // A demo that differs still leaves its --state and --png outputs, to see where it went.
    std::optional<DemoOutcome> played;
    if (sim.demoPlayer) {
        printMadeBy(demo);
        played = sim.demoPlayer->outcome();
    }
    bool differs = played && played->differsAt != 0;
    if (differs) printProblem(PROG, o.play + ": " + played->differenceLine());
    if (int sig = pendingQuitSignal(); sig && rc == 0) rc = 128 + sig;
    char line[96];
    std::snprintf(line, sizeof line, "sim: %ld frames in %.3f s (%.0f frames/s)\n",
                  sim.p.framesShown, secs, secs > 0 ? double(sim.p.framesShown) / secs : 0.0);
    std::string lines = line;
    if (played) lines += played->equalLine() + "\n";
    return deliver(out, rc, differs, lines);
}
} // namespace

int main(int argc, char** argv) {
    SimCommandLine o;
    if (std::optional<int> end = readSimCommandLine(argc, argv, o)) return *end;
    // Quit signals only mark themselves from here on, so every way out puts the outputs right;
    // a closed pipe or the file-size limit is a write error like any other.
    installQuitSignals();
    reportWriteFailuresAsErrors();
    try {
        return simulate(o);
    } catch (const SetupError& e) { printProblem(PROG, e.what()); } catch (const OutputError& e) {
        printProblem(PROG, e.what());
    }
    return 1;
}
