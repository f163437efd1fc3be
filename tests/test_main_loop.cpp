// test_main_loop.cpp -- the main loop on the headless backend: quitting, the frame counter
#include <gtest/gtest.h>

#include <unistd.h>

#include "demo/key_script.h"
#include "game/banks.h"
#include "game/level.h"
#include "game/main_loop.h"
#include "game/player.h"
#include "game/state.h"
#include "game/trig.h"
#include "input/keyboard.h"
#include "platform/headless/headless.h"

namespace {
struct LoopTest : ::testing::Test {
    HeadlessPlatform p{43200.0};
    void SetUp() override {
        resetGameState();
        installPlatform(&p);
        // The frame draws from every bank, so the loop runs on the data files the build wrote.
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(chdir(ZARKO_BUILD_DIR "/data"), 0);
        loadAssets();
        ASSERT_EQ(chdir(cwd), 0);
        buildTrigTables(sinTable, cosTable);
        initPlayer(player, options);
        buildLevel(level, levelMap, sceneryMap);
    }
    void TearDown() override { installPlatform(nullptr); }
};
} // namespace

TEST_F(LoopTest, EscapeInTheFirstFrameShowsExactlyOneFrame) {
    p.queueKeyBytes(1, namedKeyBytes("esc", true));
    runGame();
    EXPECT_EQ(p.framesShown, 1);
    EXPECT_EQ(p.retraceWaits, 1);
    EXPECT_FALSE(keyboardInstalled());
    EXPECT_EQ(p.keyboardVector(), nullptr);
    EXPECT_EQ(mainLoop.fpsShown, 1); // fpsMark starts at 0, so the first frame updates
}

TEST_F(LoopTest, FrameCounterUpdatesBetweenHalfAndOneAndAHalfSeconds) {
    // Frames until 10 s of virtual time have passed; record the updates of fpsShown.
    std::vector<long> updates;
    std::vector<int16_t> shown;
    int32_t lastMark = -1;
    p.onFrameShown = [&] {
        if (mainLoop.fpsMark != lastMark) {
            lastMark = mainLoop.fpsMark;
            updates.push_back(p.framesShown);
            shown.push_back(mainLoop.fpsShown);
        }
    };
    p.queueKeyBytes(701, namedKeyBytes("esc", true));
    runGame();
    ASSERT_GE(updates.size(), 9u);
    EXPECT_EQ(updates[0], 1);
    EXPECT_EQ(shown[0], 1);
    for (std::size_t i = 1; i < updates.size(); ++i) {
        long frames = updates[i] - updates[i - 1];
        EXPECT_EQ(shown[i], frames);
        EXPECT_GE(frames, 35);  // 0.5 s at 70.086 Hz
        EXPECT_LE(frames, 106); // 1.5 s
    }
}

TEST_F(LoopTest, StatusLineText) {
    EXPECT_EQ(statusLineText(57), "Fps: 57");
    EXPECT_EQ(statusLineText(0), "Fps: 0");
    EXPECT_EQ(statusLineText(-3), "Fps:-3");
}
