// test_replays.cpp -- the committed demos replayed against their checkpoints
#include <array>
#include <filesystem>
#include <gtest/gtest.h>

#include "demo/demo_io.h"
#include "demo/demo_player.h"
#include "diagnostics/state_dump.h"
#include "output/png_file.h"
#include "tests/guarded_run.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {
// Two parent_path steps turn tests/test_replays.cpp into the source root, so the demos are read
// from the source tree, not from the build folder.
const fs::path REPLAYS = fs::path(__FILE__).parent_path().parent_path() / "replays";

Demo loadReplay(const std::string& name) {
    Demo d;
    std::string error;
    // EXPECT, not ASSERT: a fatal assertion needs a void function. A failed load still returns d,
    // so callers check its contents before relying on it.
    EXPECT_TRUE(loadDemoFile((REPLAYS / (name + ".demo")).string(), DemoKind::Demo, d, error))
        << error;
    return d;
}

struct Played {
    DemoOutcome outcome;
    fs::path png; // the picture of the first checkpoint that differed
};

// Plays the demo as zarko-sim --play does; the picture of the first checkpoint that differs
// goes to pngDir as NAME.frame-NNNNNN.actual.png.
Played play(const std::string& name, const Demo& demo, const fs::path& pngDir) {
    Played r;
    HeadlessPlatform p(demo.clockStart, demo.seed);
    DemoPlayer player(p, demo);
    // Must be set before the run starts. It compares the picture on screen, at the moment a frame
    // is shown, with the CRC the demo holds for that frame number.
    p.onFrameShown = [&] {
        auto want = demo.checkpoints.find(p.framesShown);
        // A non-empty r.png doubles as the flag that a picture was already written, so later
        // differences don't replace the first.
        if (!r.png.empty() || want == demo.checkpoints.end()) return;
        if (pageCrc(p.display.data()) == want->second) return;
        char file[64];
        std::snprintf(file, sizeof file, ".frame-%06ld.actual.png", p.framesShown);
        r.png = pngDir / (name + file);
        // The display holds palette indices, so the colours are taken at this same frame; a later
        // palette could differ.
        std::array<uint8_t, 768> palette;
        p.dac.snapshot(palette);
        EXPECT_TRUE(writeIndexedPng(r.png.string(), p.display.data(), SCREEN_WIDTH, SCREEN_HEIGHT,
                                    palette));
    };
    GuardedRun run = runGuardedIn(player, p, ZARKO_BUILD_DIR "/data");
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.stderrText;
    r.outcome = player.outcome();
    return r;
}
} // namespace

TEST(Replays, EachDemoShowsItsExpectedPictures) {
    ASSERT_TRUE(fs::exists(ZARKO_BUILD_DIR "/data/Kv.Pal"));
    long frames = 0;
    for (const char* name : {"idle", "weave", "corners", "midnight", "full-level"}) {
        Demo d = loadReplay(name);
        ASSERT_GT(d.lastFrame, 0) << name;
        // Checked both ways: a missing checkpoint fails, and so does one on a frame that should
        // have none.
        for (long f = 1; f <= d.lastFrame; ++f)
            ASSERT_EQ(d.checkpoints.count(f), isCheckpointFrame(f, d.lastFrame) ? 1u : 0u)
                << name << ".demo: checkpoint of frame " << f << "; run scripts/update-replays.sh";
        frames += d.lastFrame;

        Played r = play(name, d, REPLAYS);
        EXPECT_EQ(r.outcome.differsAt, 0)
            << "replay " << name << ": " << r.outcome.differenceLine() << "; the picture is in "
            << r.png.string()
            << ". If the change is meant, run scripts/update-replays.sh and commit the new "
               "replays/*.demo.";
        EXPECT_EQ(r.outcome.frames, d.lastFrame) << name;
        // Without this, a checkpoint the run never reached would go unnoticed, since it yields no
        // difference.
        EXPECT_EQ(r.outcome.checkpointsEqual, long(d.checkpoints.size())) << name;
    }
    // The sum over all the demos, not the length of one.
    EXPECT_GT(frames, 15743) << "the replays no longer reach the end of the level";
}

// The comparison must bite: the weave's descent at frame 490 begun one frame earlier keeps the
// ship 1.8 pixels lower until it reaches the bottom, first seen at the checkpoint of frame 512.
TEST(Replays, OneKeyEventChangedFailsAtTheFirstCheckpointAfterIt) {
    Demo d = loadReplay("weave");
    bool moved = false;
    for (KeyEvent& e : d.keys)
        if (e.frame == 490 && e.bytes == namedKeyBytes("down", true)) {
            // Only the copy in memory changes. Its checkpoints still describe the unedited run,
            // which is why the pictures must part.
            e.frame = 489;
            moved = true;
        }
    ASSERT_TRUE(moved) << "weave.demo no longer descends from frame 490";

    // The failure here is intended, so its picture stays out of replays/.
    fs::path tmpl = makeTempFolder("zarko-replay");
    Played r = play("weave", d, tmpl);
    EXPECT_EQ(r.outcome.differsAt, 512);
    EXPECT_EQ(r.outcome.difference.find("picture CRC "), 0u) << r.outcome.difference;
    // The CRC stored in weave.demo for frame 512; it has to follow when that checkpoint changes.
    EXPECT_NE(r.outcome.difference.find(", the demo says 01d9dddb"), std::string::npos)
        << r.outcome.difference;
    EXPECT_EQ(r.png, fs::path(tmpl) / "weave.frame-000512.actual.png");
    EXPECT_TRUE(fs::exists(r.png));
    // Reached even when the EXPECTs above fail, as they don't leave the test.
    fs::remove_all(tmpl);
}
