// demo_session.cpp -- recorder and player in front of the installed backend for one game
#include "demo/demo_session.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

#include "demo/demo_io.h"
#include "demo/demo_player.h"
#include "demo/demo_recorder.h"
#include "demo/demos_folder.h"
#include "demo/game_run.h"
#include "platform/problem_line.h"

namespace fs = std::filesystem;

// Runs one game with a recorder or a demo player in front of the installed backend and reports the
// result. For a recording, the target is opened first, the game runs, and the finished demo is
// then written and given a free name. A second way out can write the demo while the game still
// runs, so a shared pointer to the active session and its claim flag settle which side writes.
// Playback compares as it goes and turns a difference into a failing exit code.
DemoTarget openDemoTarget(const std::string& path) {
    DemoTarget t;
    if (!path.empty()) {
        struct stat st {};
        // Only a regular file is refused here, so a path naming a device or a pipe gets past this
        // check. The name is tested again at commit, because a file may appear while the game
        // runs.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            throw OutputError(path + ": exists; a demo never replaces a file");
        t.file.emplace(path);
        return t;
    }
    fs::path folder = playerDemosFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw OutputError(folder.string() + ": " + ec.message());
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "zarko-%Y%m%d-%H%M%S", &local);
    // The stamp resolves to one second, so two recordings can share a base; commitDemo settles
    // that with a suffix.
    t.numberedBase = stamp;
    t.file.emplace((folder / (t.numberedBase + ".demo")).string());
    return t;
}

namespace {
// Puts the written demo in place under a free name; its path, or empty when none was free.
std::string commitDemo(DemoTarget& target) {
    WholeFile& f = *target.file;
    if (target.numberedBase.empty()) return f.commitIfFree() ? f.path() : "";
    fs::path folder = fs::path(f.path()).parent_path();
    // The first try has no suffix, the second ends in "-2" and the last in "-999"; after that the
    // result is empty and the caller reports failure.
    for (int n = 1; n < 1000; ++n) {
        std::string name =
            target.numberedBase + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".demo";
        if (f.commitAsIfFree(name)) return (folder / name).string();
    }
    return "";
}

// The game being recorded, for saveRecordingNow; whoever claims it writes the demo.
struct ActiveRecording {
    const char* prog;
    DemoRecorder& recorder;
    DemoTarget& target;
    // The first exchange returns false and makes its caller the writer; a later one returns true
    // and must leave the target alone.
    std::atomic<bool> claimed{false};
};
// Points at a local of recordGame, and is null except while its game runs.
std::atomic<ActiveRecording*> active{nullptr};

int writeRecording(const char* prog, const Demo& recorded, DemoTarget& target, int rc);
} // namespace

void saveRecordingNow() {
    ActiveRecording* a = active.load();
    if (!a || a->claimed.exchange(true)) return;
    // With checkpoints every 64 frames, 200 frames shown are saved up to frame 192. Before the
    // first checkpoint the last frame is 0, so the file is discarded.
    writeRecording(a->prog, a->recorder.demoSoFar(), a->target, 0);
}

int recordGame(const char* prog, DemoTarget& target, int speed) {
    Platform& backend = platform();
    int rc = 0;
    Demo recorded;
    {
        DemoRecorder recorder(backend, std::nullopt);
        recorder.madeAtSpeed(speed);
        ActiveRecording session{prog, recorder, target};
        active.store(&session);
        rc = runGameOn(prog, recorder);
        active.store(nullptr);
        // The way out that claimed the demo writes it and ends the program itself.
        if (session.claimed.exchange(true)) return rc;
        // Taken while the recorder still exists and display memory still holds the last frame,
        // whose CRC demo() computes.
        recorded = recorder.demo();
    }
    return writeRecording(prog, recorded, target, rc);
}

namespace {
int writeRecording(const char* prog, const Demo& recorded, DemoTarget& target, int rc) {
    if (recorded.lastFrame == 0) {
        target.file->discard();
        std::fprintf(stderr, "%s: no frame was shown; no demo written\n", prog);
        // The game's own failure code wins; 1 is used only when the game itself returned 0.
        return rc ? rc : 1;
    }
    try {
        target.file->write(writeDemo(recorded));
        std::string written = commitDemo(target);
        if (written.empty()) {
            target.file->discard();
            printProblem(prog, target.file->path() + ": exists; a demo never replaces a file");
            return rc ? rc : 1;
        }
        std::printf("%s: demo of %ld frames written to %s\n", prog, recorded.lastFrame,
                    written.c_str());
        std::fflush(stdout);
    } catch (const OutputError& e) {
        target.file->discard();
        printProblem(prog, e.what());
        return rc ? rc : 1;
    }
    return rc;
}
} // namespace

int playDemo(const char* prog, const std::string& path, const Demo& demo, bool timed,
             std::atomic<uint8_t>* held) {
    Platform& backend = platform();
    DemoOutcome played;
    int rc = 0;
    auto start = std::chrono::steady_clock::now();
    {
        DemoPlayer player(backend, demo);
        player.heldOut = held;
        rc = runGameOn(prog, player);
        // Copied out because the player ends with this block while the report below still needs
        // the result.
        played = player.outcome();
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printMadeBy(demo);
    // A difference is reported even when the game also failed, and then the game's code is the one
    // returned.
    if (played.differsAt != 0) {
        printProblem(prog, path + ": " + played.differenceLine());
        return rc ? rc : 1;
    }
    // A run that failed says so in its own line, and nothing that reads as success.
    if (rc != 0) return rc;
    std::printf("%s\n", played.endLine(prog, demo.lastFrame).c_str());
    if (timed)
        std::printf("timedemo: %ld frames in %.3f s (%.0f frames/s)\n", played.frames, secs,
                    secs > 0 ? double(played.frames) / secs : 0.0);
    std::fflush(stdout);
    return rc;
}
