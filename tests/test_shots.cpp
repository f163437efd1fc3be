// test_shots.cpp -- volleys, the image toggle, full rows, the right edge and sparks
#include <gtest/gtest.h>

#include <vector>

#include "demo/key_script.h"
#include "game/player.h"
#include "game/shots.h"
#include "game/state.h"
#include "input/keyboard.h"
#include "platform/headless/headless.h"

namespace {
// These tests drive the shot table straight through its own calls: fireShots fills slots from the
// two options and the ship, updateShots moves, animates and frees them, and makeSpark turns a live
// shot into a spark in place. The table and the image toggle are globals shared by the tests, so
// each test starts from a reset. The options get distinct, partly fractional positions, so that a
// shot started from the wrong source, or rounded, shows up.
struct ShotsTest : ::testing::Test {
    void SetUp() override {
        resetGameState();
        initPlayer(player, options);
        options[0].posX = 100.0f;
        options[0].posY = 40.0f;
        options[1].posX = 60.5f;
        options[1].posY = 120.25f;
    }
};
} // namespace

TEST_F(ShotsTest, VolleyFillsEachRowFromItsSource) {
    player.posX = 30.0f;
    player.posY = 70.0f;
    fireShots(shots, player, options);
    struct Expect {
        long row;
        float x, y, velX;
        int16_t image;
    };
    // Sources in the order first option, second option, ship; the toggle flips before each.
    const Expect first[] = {
        {1, 116.0f, 44.0f, 11.0f, 17}, {2, 76.5f, 124.25f, 11.0f, 16}, {0, 45.0f, 74.0f, 8.0f, 19}};
    for (const Expect& e : first) {
        SCOPED_TRACE(e.row);
        const Shot& s = shots(0, e.row);
        EXPECT_EQ(s.active, -1);
        EXPECT_EQ(s.kind, SHOT_BULLET);
        EXPECT_EQ(s.posX, e.x);
        EXPECT_EQ(s.posY, e.y);
        EXPECT_EQ(s.velX, e.velX);
        EXPECT_EQ(s.velY, 0.0f);
        EXPECT_EQ(s.animFrame, 0);
        EXPECT_EQ(s.firstImage, e.image);
    }
    // Three flips a volley is odd, so this one starts from 1 and each row gets the other image of
    // its pair.
    fireShots(shots, player, options);
    EXPECT_EQ(shots(1, 1).firstImage, 16);
    EXPECT_EQ(shots(1, 2).firstImage, 17);
    EXPECT_EQ(shots(1, 0).firstImage, 18);
    EXPECT_EQ(shotImageToggle, 0);
}

// Only two sources fire, so the toggle goes 0, 1, 0. Had the full row flipped it as well, the
// ship's image would be 19.
TEST_F(ShotsTest, FullRowFiresNothingAndKeepsTheToggle) {
    for (long slot = 0; slot <= 10; ++slot) shots(slot, 2).active = -1;
    shots(0, 0).active = 1; // not -1: taken as free
    shots(0, 0).frameCount = 7;
    shots(0, 0).animTick = 3;
    fireShots(shots, player, options);
    EXPECT_EQ(shots(0, 1).firstImage, 17);
    EXPECT_EQ(shots(0, 0).active, -1);
    EXPECT_EQ(shots(0, 0).firstImage, 18); // the toggle flipped twice
    EXPECT_EQ(shots(0, 0).frameCount, 7);  // left as the slot held it
    EXPECT_EQ(shots(0, 0).animTick, 3);
    for (long slot = 0; slot <= 10; ++slot) EXPECT_EQ(shots(slot, 2).firstImage, 0);
    EXPECT_EQ(shotImageToggle, 0);
}

TEST_F(ShotsTest, FirstFrameOptionShotsStartFromTheOptionsZeroPositions) {
    // Drops the positions SetUp gave the options, leaving them as they are before any frame has
    // placed them.
    resetGameState();
    initPlayer(player, options);
    HeadlessPlatform p;
    installPlatform(&p);
    p.queueKeyBytes(1, namedKeyBytes("space", true));
    installKeyboard();
    int16_t quit = 0;
    readPlayerInput(player, shots, options, quit);
    // The keyboard comes out while its platform is still installed, and the platform is
    // uninstalled before p goes out of scope.
    removeKeyboard();
    installPlatform(nullptr);
    EXPECT_EQ(shots(0, 1).posX, 16.0f);
    EXPECT_EQ(shots(0, 1).posY, 4.0f);
    EXPECT_EQ(shots(0, 2).posX, 16.0f);
    EXPECT_EQ(shots(0, 2).posY, 4.0f);
    EXPECT_EQ(shots(0, 0).posX, 25.0f);
    EXPECT_EQ(shots(0, 0).posY, 89.0f);
}

TEST_F(ShotsTest, ShotsMoveAndLeaveAtTheRightEdge) {
    struct Case {
        float x, velX;
        float after;
        int16_t active;
    };
    const Case cases[] = {
        {100.0f, 8.0f, 108.0f, -1}, {311.5f, 8.0f, 319.5f, -1},
        {312.0f, 8.0f, 320.0f, 0}, // exactly 320 is gone, so never drawn there
        {309.0f, 11.0f, 320.0f, 0}, {-40.0f, 8.0f, -32.0f, -1}, // no test on the left
    };
    for (long slot = 0; slot < long(std::size(cases)); ++slot) {
        Shot& s = shots(slot, 1);
        s.active = -1;
        s.kind = SHOT_BULLET;
        s.posX = cases[slot].x;
        s.posY = 50.0f;
        s.velX = cases[slot].velX;
    }
    // The edge test looks at the position after the move: 311.5 + 8 = 319.5 stays, 312 + 8 = 320
    // goes. The position is stored even for a shot that is freed.
    updateShots(shots);
    for (long slot = 0; slot < long(std::size(cases)); ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(shots(slot, 1).posX, cases[slot].after);
        EXPECT_EQ(shots(slot, 1).posY, 50.0f);
        EXPECT_EQ(shots(slot, 1).active, cases[slot].active);
    }
}

TEST_F(ShotsTest, SparkShowsTwoFramesOfFourThenFreesItsSlot) {
    Shot& s = shots(4, 0);
    s.active = -1;
    s.kind = SHOT_BULLET;
    s.posX = 200.5f;
    s.posY = 60.0f;
    s.velX = 8.0f;
    // A leftover tick, which makeSpark must clear or the first image would be cut short.
    s.animTick = 2;
    makeSpark(200, 56, SHOT_SPARK, s);
    EXPECT_EQ(s.kind, SHOT_SPARK);
    EXPECT_EQ(s.active, -1);
    EXPECT_EQ(s.velX, 0.0f);
    EXPECT_EQ(s.frameCount, 2);
    EXPECT_EQ(s.animTick, 0);

    // Image after the making and after each of the next eight updates; 0 once freed.
    std::vector<int> images;
    for (int update = 0; update <= 8; ++update) {
        if (update > 0) updateShots(shots);
        // The making counts as the first showing: image 24 there and after updates 1 to 3, image
        // 25 after updates 4 to 7, and the eighth update frees the slot.
        images.push_back(s.active ? s.firstImage + s.animFrame : 0);
        EXPECT_EQ(s.posX, 200.0f);
        EXPECT_EQ(s.posY, 56.0f);
    }
    EXPECT_EQ(images, (std::vector<int>{24, 24, 24, 24, 25, 25, 25, 25, 0}));
}

// The edge test holds for sparks too: standing still at 320, this one is freed by the first update
// instead of the eighth.
TEST_F(ShotsTest, SparkAtTheRightEdgeLastsOneFrame) {
    Shot& s = shots(0, 2);
    s.active = -1;
    makeSpark(320, 10, SHOT_SPARK, s);
    updateShots(shots);
    EXPECT_EQ(s.active, 0);
}
