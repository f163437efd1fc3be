// test_sdl_demos.cpp -- a game recorded in the window (dummy video driver, keys as SDL events)
// replays in zarko-sim; the same demo with a checkpoint changed or cut short is refused
#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <zlib.h>

#include "demo/demo_io.h"
#include "demo/demo_maker.h"
#include "demo/demo_session.h"
#include "game/state.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/dummy_video.h"

namespace fs = std::filesystem;

namespace {
// Records a short game in the window from scripted SDL events, then replays the demo in zarko-sim
// as a separate process. One thread pushes the events while the test's own thread runs the game.
// The recording is loaded and its text inspected, then played three ways: as recorded, with one
// checkpoint altered, and cut in half. The first must succeed, and the damaged ones must end with
// exit code 1 and a single line of error.
void push(uint32_t type, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN, uint8_t windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that belongs to the event's type is filled in.
    if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
    }
    SDL_PushEvent(&e);
}

void after(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A player's few seconds: fire and steer held, the window losing focus with keys down (the
// game waits; the backend lets the keys go), a pause with fire held, then the window closed.
void playSomeSeconds() {
    after(300);
    push(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    push(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    after(700);
    push(SDL_KEYDOWN, SDL_SCANCODE_UP);
    after(600);
    push(SDL_KEYUP, SDL_SCANCODE_UP);
    push(SDL_KEYDOWN, SDL_SCANCODE_DOWN);
    after(400);
    push(SDL_WINDOWEVENT, SDL_SCANCODE_UNKNOWN, SDL_WINDOWEVENT_FOCUS_LOST);
    after(400);
    push(SDL_WINDOWEVENT, SDL_SCANCODE_UNKNOWN, SDL_WINDOWEVENT_FOCUS_GAINED);
    // Space is pressed afresh because losing the focus released it, although the script sent no
    // key-up.
    push(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    push(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    after(500);
    // The first press pauses and the second resumes; Left stays held across both.
    for (int press = 0; press < 2; ++press) {
        push(SDL_KEYDOWN, SDL_SCANCODE_P);
        push(SDL_KEYUP, SDL_SCANCODE_P);
        after(400);
    }
    push(SDL_KEYUP, SDL_SCANCODE_LEFT);
    after(300);
    push(SDL_QUIT);
}

struct Sim {
    int exitCode;
    std::string out, err;
};

// Runs the simulator through the shell and waits for it to end. The quotes let paths contain
// spaces, but not a single quote. Each run overwrites out and err in dir, so their contents are
// read before returning.
Sim playInSim(const fs::path& demo, const fs::path& dir) {
    std::string cmd = std::string(ZARKO_BUILD_DIR "/zarko-sim --play '") + demo.string() +
                      "' --data " ZARKO_BUILD_DIR "/data >'" + (dir / "out").string() + "' 2>'" +
                      (dir / "err").string() + "'";
    int status = std::system(cmd.c_str());
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // Gives -1 when the shell did not exit normally, which no expected exit code matches.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(dir / "out"), read(dir / "err")};
}

// Replaces the closing crc line with one computed over all the text before it, so that an edited
// demo is refused for its content and not for its checksum. The text must contain "crc ", or
// erase() throws.
std::string resealed(std::string text) {
    text.erase(text.rfind("crc "));
    char line[32];
    std::snprintf(line, sizeof line, "crc %08lx\n",
                  crc32(0L, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
    return text + line;
}

// The temporary stream closes at the end of the statement, so the file is complete before a
// simulator opens it.
void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}
} // namespace

TEST(SdlDemos, RecordedInTheWindowReplaysInTheSimulatorAndDamageIsNamed) {
    DummyVideo dummy;
    std::string tmpl = (fs::temp_directory_path() / "zarko-demos-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    fs::path dir = tmpl, demoPath = dir / "window.demo";

    auto back = fs::current_path();
    fs::current_path(ZARKO_BUILD_DIR "/data");
    resetGameState();
    // Started first because runWithSdl() keeps this thread until the game ends; the script's
    // opening pause covers the start.
    std::thread keys(playSomeSeconds);
    DemoTarget target = openDemoTarget(demoPath.string());
    // Recorded with the window's retrace slowed: the demo holds what the game read, so it
    // replays equal at the simulator's own pace.
    WindowSetup slowed;
    slowed.settings.speed = 60;
    int rc = runWithSdl(
        "zarko", [&] { return recordGame("zarko", target, 60); }, slowed);
    // Joined before the first ASSERT that follows: one that returned early with the thread still
    // joinable would terminate the whole test process.
    keys.join();
    fs::current_path(back);
    resetGameState();
    ASSERT_EQ(rc, 0);

    Demo demo;
    std::string error;
    ASSERT_TRUE(loadDemoFile(demoPath.string(), DemoKind::Demo, demo, error)) << error;
    EXPECT_TRUE(demo.clockRecorded);
    ASSERT_FALSE(demo.clock[1].empty());
    EXPECT_EQ(demo.seed, demo.clock[1][0]) << "the seed is the first clock reading's pattern";
    // The checkpoint of frame 128 is altered further down, so the recording has to reach past it.
    ASSERT_GT(demo.lastFrame, 128);
    std::ifstream in(demoPath);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\n# made by " + demoMaker() + " speed 0.60\n"), std::string::npos)
        << "the maker says the speed";
    // Each pattern runs to the end of its line, whatever frame number comes before; " up up" is
    // the Up key released. The script never releases Space or presses Escape itself: those two
    // lines must come from the keys being let go and the window being closed.
    for (const char* line : {" space down\n", " right down\n", " up up\n", " space up\n",
                             " left down\n", " left up\n", " esc down\n"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << "is not in the demo";

    Sim same = playInSim(demoPath, dir);
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_NE(same.out.find("demo: " + std::to_string(demo.lastFrame) + " frames, " +
                            std::to_string(demo.checkpoints.size()) + " checkpoints equal\n"),
              std::string::npos)
        << same.out << same.err;

    std::string changed = text.str();
    char was[32], now[32];
    std::snprintf(was, sizeof was, "\n128 check %08x\n", unsigned(demo.checkpoints.at(128)));
    // Flipping the lowest bit always gives a different value of the same width. The newlines
    // around the pattern keep it from matching inside a longer frame number such as 1128.
    std::snprintf(now, sizeof now, "\n128 check %08x\n", unsigned(demo.checkpoints.at(128) ^ 1));
    changed.replace(changed.find(was), std::strlen(was), now);
    write(dir / "changed.demo", resealed(changed));
    Sim differs = playInSim(dir / "changed.demo", dir);
    EXPECT_EQ(differs.exitCode, 1);
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "zarko-sim: %s: frame 128: picture CRC %08x, the demo says %08x\n",
                  (dir / "changed.demo").c_str(), unsigned(demo.checkpoints.at(128)),
                  unsigned(demo.checkpoints.at(128) ^ 1));
    // Comparing all of stderr also proves that nothing else was printed. The simulator must report
    // the original CRC as its own picture and the altered one as the demo's.
    EXPECT_EQ(differs.err, expected);

    write(dir / "half.demo", text.str().substr(0, text.str().size() / 2));
    Sim half = playInSim(dir / "half.demo", dir);
    EXPECT_EQ(half.exitCode, 1);
    // rfind() with position 0 can match only at the start, so this tests that the message begins
    // with the program and file name.
    EXPECT_EQ(half.err.rfind("zarko-sim: " + (dir / "half.demo").string() + ":", 0), 0u)
        << half.err;
    EXPECT_NE(half.err.find("cut short"), std::string::npos) << half.err;
    EXPECT_EQ(std::count(half.err.begin(), half.err.end(), '\n'), 1) << half.err;
    fs::remove_all(dir);
}
