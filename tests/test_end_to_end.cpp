// test_end_to_end.cpp -- the whole level played on the headless backend with the built data files
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "demo/key_script.h"
#include "diagnostics/state_dump.h"
#include "game/startup.h"
#include "game/state.h"
#include "output/leave.h"
#include "platform/headless/headless.h"

namespace {
// Counts of changes seen from one shown frame to the next, worked out by the test from the game's
// state.
struct Tally {
    long explosionsMade = 0, explosionsEnded = 0, sparksFromHits = 0, impacts = 0, rammed = 0;
    long hitRises = 0, hitFalls = 0;
};

struct RunResult {
    int exitCode;
    std::vector<std::string> states;
    Tally tally;
};

// Plays one run in which the seed, the clock and the queued keys are the inputs. The game state is
// global, so it is reset first; otherwise a second run would start from what the first left
// behind.
RunResult playLevel(long frames, uint64_t seed, double clock) {
    RunResult r{};
    resetGameState();
    HeadlessPlatform p(clock, seed);
    for (const KeyEvent& e : weavingFlight(frames)) p.queueKeyBytes(e.frame, e.bytes);
    // All zero, so the first frame finds no active predecessor and counts no actor change.
    Actor prevActors[51] = {};
    int16_t prevShotKind[3][11] = {}, prevMissileKind[11] = {}, prevHit = 0;
    p.onFrameShown = [&] {
        r.states.push_back(stateLine(p.framesShown, p.timeOfDay(), p.display.data()));
        Tally& t = r.tally;
        for (long a = 0; a <= 50; ++a) {
            const Actor& now = actors[a];
            const Actor& was = prevActors[a];
            // An enemy explodes in its own slot, so a change of kind between two frames marks the
            // kill. It counts as rammed too if the ship is then less than 28 across and 16 down
            // from it.
            if (was.active && was.kind == ACTOR_ENEMY && now.active &&
                now.kind == ACTOR_EXPLOSION) {
                ++t.explosionsMade;
                if (std::abs(now.posX - player.posX) < 28 && std::abs(now.posY - player.posY) < 16)
                    ++t.rammed;
            }
            if (was.active && was.kind == ACTOR_EXPLOSION && !now.active) ++t.explosionsEnded;
            prevActors[a] = now;
        }
        for (long row = 0; row <= 2; ++row)
            for (long slot = 0; slot <= 10; ++slot) {
                const Shot& s = shots(slot, row);
                if (prevShotKind[row][slot] == SHOT_BULLET && s.active && s.kind == SHOT_SPARK)
                    ++t.sparksFromHits;
                // The accessor takes (slot, row) but this array is [row][slot]. An inactive slot
                // is recorded as 0, whatever kind it still holds.
                prevShotKind[row][slot] = s.active ? s.kind : 0;
            }
        for (long m = 0; m <= 10; ++m) {
            const Missile& mi = missiles[m];
            if (prevMissileKind[m] == MISSILE_FLYING && mi.active && mi.kind == MISSILE_IMPACT)
                ++t.impacts;
            prevMissileKind[m] = mi.active ? mi.kind : 0;
        }
        // Only the edges count: a flag that stays up for many frames is one rise and one fall.
        if (player.hitFlag && !prevHit) ++t.hitRises;
        if (!player.hitFlag && prevHit) ++t.hitFalls;
        prevHit = player.hitFlag;
    };
    installPlatform(&p);
    char cwd[4096];
    EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(chdir(ZARKO_BUILD_DIR "/data"), 0);
    r.exitCode = runGuarded("zarko-test", runZarko);
    // Going back lets a relative build path resolve again in the next run. The platform is a local
    // object, so it is uninstalled before it goes out of scope.
    EXPECT_EQ(chdir(cwd), 0);
    installPlatform(nullptr);
    return r;
}
} // namespace

TEST(EndToEnd, TheWholeLevelPlaysAndReplaysIdentically) {
    ASSERT_TRUE(std::filesystem::exists(ZARKO_BUILD_DIR "/data/Kv.Pal"));
    const long frames = 16000; // the scroll ends after 15,743 frames
    RunResult first = playLevel(frames, 7, 43200.0);
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.states.size(), std::size_t(frames));
    EXPECT_NE(first.states.back().find("\"atEnd\":-1"), std::string::npos);
    const Tally& t = first.tally;
    // These floors show that the flight really fought, so the replay comparison below covers more
    // than an empty scroll.
    EXPECT_GT(t.explosionsMade, 50);
    EXPECT_GT(t.explosionsEnded, 50);
    EXPECT_GT(t.sparksFromHits, 50);
    EXPECT_GT(t.impacts, 5);
    EXPECT_GT(t.rammed, 0);
    EXPECT_GT(t.hitRises, 0);
    EXPECT_GT(t.hitFalls, 0);

    RunResult second = playLevel(frames, 7, 43200.0);
    // The loop indexes both lists by the first one's size, so the sizes must agree before it
    // starts.
    ASSERT_EQ(second.states.size(), first.states.size());
    for (std::size_t i = 0; i < first.states.size(); ++i)
        ASSERT_EQ(first.states[i], second.states[i]) << "first difference in frame " << i + 1;
}
