// test_replays.cpp -- the committed key scripts replayed against their expected checkpoints
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

#include "app/key_script.h"
#include "app/png_file.h"
#include "app/state_dump.h"
#include "tests/guarded_run.h"

namespace fs = std::filesystem;

namespace {
const fs::path REPLAYS = fs::path(__FILE__).parent_path().parent_path() / "replays";

struct Replay {
    std::string name;
    std::vector<KeyEvent> events;
    uint64_t seed = 1;
    double clock = 43200.0;
    long lastFrame = 0;                   // the frame of the script's "esc down"
    std::map<long, uint32_t> checkpoints; // frame -> crc of the picture shown
};

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// NAME.keys: a key script whose "# replay:" line gives --seed and --clock and whose "esc down"
// ends the run; NAME.crc: "FRAME CRC" lines in hexadecimal.
Replay loadReplay(const std::string& name) {
    Replay r;
    r.name = name;
    std::string keys = readText(REPLAYS / (name + ".keys")), error;
    EXPECT_TRUE(parseKeyScript(keys, r.events, error)) << name << ": " << error;
    std::istringstream lines(keys);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# replay:", 0) != 0) continue;
        std::istringstream words(line.substr(9));
        for (std::string option, value; words >> option >> value;) {
            if (option == "--seed") r.seed = std::stoull(value);
            if (option == "--clock") r.clock = std::stod(value);
        }
    }
    for (const KeyEvent& e : r.events)
        if (e.bytes == namedKeyBytes("esc", true)) r.lastFrame = e.frame;
    std::istringstream crcs(readText(REPLAYS / (name + ".crc")));
    for (std::string line; std::getline(crcs, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        long frame = 0;
        std::string crc;
        words >> frame >> crc;
        r.checkpoints[frame] = uint32_t(std::stoul(crc, nullptr, 16));
    }
    return r;
}

struct Mismatch {
    long frame = 0; // 0: every checkpoint matched
    uint32_t expected = 0, actual = 0;
    fs::path png;
};

// Plays the replay as zarko-sim does and stops comparing at the first checkpoint that differs,
// whose picture goes to pngDir as NAME.frame-NNNNNN.actual.png.
Mismatch play(const Replay& r, const fs::path& pngDir) {
    Mismatch m;
    HeadlessPlatform p(r.clock, r.seed);
    for (const KeyEvent& e : r.events) p.queueKeyBytes(e.frame, e.bytes);
    p.onFrameShown = [&] {
        long frame = p.framesShown;
        auto want = r.checkpoints.find(frame);
        if (m.frame != 0 || want == r.checkpoints.end()) return;
        uint32_t crc = pageCrc(p.display.data());
        if (crc == want->second) return;
        m = {frame, want->second, crc, {}};
        char name[64];
        std::snprintf(name, sizeof name, ".frame-%06ld.actual.png", frame);
        m.png = pngDir / (r.name + name);
        std::array<uint8_t, 768> palette;
        p.dac.snapshot(palette);
        EXPECT_TRUE(writeIndexedPng(m.png.string(), p.display.data(), SCREEN_WIDTH, SCREEN_HEIGHT,
                                    palette));
    };
    GuardedRun run = runGuardedIn(p, ZARKO_BUILD_DIR "/data");
    EXPECT_EQ(run.exitCode, 0) << r.name << ": " << run.stderrText;
    EXPECT_EQ(run.framesShown, r.lastFrame) << r.name;
    return m;
}

// The checkpoints a replay must have: every 64th frame and the last.
std::vector<long> checkpointFrames(long last) {
    std::vector<long> frames;
    for (long f = 64; f < last; f += 64) frames.push_back(f);
    frames.push_back(last);
    return frames;
}
} // namespace

TEST(Replays, EachScriptShowsItsExpectedPictures) {
    ASSERT_TRUE(fs::exists(ZARKO_BUILD_DIR "/data/Kv.Pal"));
    long frames = 0;
    for (const char* name : {"idle", "weave", "corners", "midnight", "full-level"}) {
        Replay r = loadReplay(name);
        ASSERT_GT(r.lastFrame, 0) << name << ".keys has no esc down";
        std::vector<long> have;
        for (const auto& [frame, crc] : r.checkpoints) have.push_back(frame);
        ASSERT_EQ(have, checkpointFrames(r.lastFrame))
            << name << ".crc does not match its script; run scripts/update-replays.sh";
        frames += r.lastFrame;

        Mismatch m = play(r, REPLAYS);
        EXPECT_EQ(m.frame, 0) << "replay " << name << ": the picture first differs at frame "
                              << m.frame << std::hex << " (crc " << m.actual << ", expected "
                              << m.expected << "); it is in " << m.png.string()
                              << ". If the change is meant, run scripts/update-replays.sh and "
                                 "commit the new replays/*.crc.";
    }
    EXPECT_GT(frames, 15743) << "the replays no longer reach the end of the level";
}

// The comparison must bite: the weave's descent at frame 490 begun one frame earlier keeps the
// ship 1.8 pixels lower until it reaches the bottom, first seen at the checkpoint of frame 512.
TEST(Replays, OneKeyEventChangedFailsAtTheFirstCheckpointAfterIt) {
    Replay r = loadReplay("weave");
    bool moved = false;
    for (KeyEvent& e : r.events)
        if (e.frame == 490 && e.bytes == namedKeyBytes("down", true)) {
            e.frame = 489;
            moved = true;
        }
    ASSERT_TRUE(moved) << "weave.keys no longer descends from frame 490";

    std::string tmpl = (fs::temp_directory_path() / "zarko-replay-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    Mismatch m = play(r, tmpl);
    EXPECT_EQ(m.frame, 512);
    EXPECT_EQ(m.expected, r.checkpoints.at(512));
    EXPECT_NE(m.actual, m.expected);
    EXPECT_EQ(m.png, fs::path(tmpl) / "weave.frame-000512.actual.png");
    EXPECT_TRUE(fs::exists(m.png));
    fs::remove_all(tmpl);
}
