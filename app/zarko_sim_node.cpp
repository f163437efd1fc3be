// zarko_sim_node.cpp -- zarko-sim's demo check built by emscripten for node: plays a demo against
// the game and prints what zarko-sim --play prints, with the same exit codes
//
//   node zarko-sim.js --play FILE [--data DIR]
//
// Emscripten's libraries have no libpng, no zlib and no floating-point from_chars or to_chars,
// so this build leaves out what needs them: key scripts, state dumps, PNG frames, recording.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "demo/demo_io.h"
#include "demo/demo_player.h"
#include "demo/game_run.h"
#include "platform/headless/headless.h"
#include "platform/problem_line.h"

namespace {
constexpr const char* PROG = "zarko-sim";

int usage(const std::string& why) {
    printProblem(PROG, why + " (usage: zarko-sim --play FILE [--data DIR])");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    std::string play, data;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option != "--play" && option != "--data")
            return usage(option + ": not an option of this build");
        if (i + 1 == argc) return usage(option + " needs a value");
        (option == "--play" ? play : data) = argv[++i];
    }
    if (play.empty()) return usage("--play FILE is needed");

    Demo demo;
    std::string error;
    if (!loadDemoFile(play, DemoKind::Demo, demo, error)) {
        printProblem(PROG, error);
        return 1;
    }
    if (!data.empty() && chdir(data.c_str()) != 0) {
        printProblem(PROG, "--data " + data + ": cannot enter the folder: " + std::strerror(errno));
        return 1;
    }
    HeadlessPlatform p(demo.clockStart, demo.seed);
    DemoPlayer player(p, demo);
    int rc = runHeadless(p, [&] { return runGameOn(PROG, player); });
    DemoOutcome played = player.outcome();
    printMadeBy(demo);
    if (played.differsAt != 0) {
        printProblem(PROG, play + ": " + played.differenceLine());
        return rc ? rc : 1;
    }
    std::printf("%s\n", played.equalLine().c_str());
    return rc;
}
