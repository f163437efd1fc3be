// test_frame_order.cpp -- one whole frame: every layer drawn in its place, back to front
//
// Each object is a solid block of its own colour, laid out as a staircase along row 1 so that
// each one overlaps only the next: far, main, actors, shots, missiles, ship, options, near. The
// collision shapes are empty, so nothing in the frame touches anything.
#include <gtest/gtest.h>

#include "demo/key_script.h"
#include "display/page.h"
#include "game/main_loop.h"
#include "game/player.h"
#include "game/state.h"
#include "game/trig.h"
#include "platform/headless/headless.h"
#include "tests/bank_fixture.h"

namespace {
// Columns 0..skip-1 empty, then `solid` columns of the colour, `h` rows.
TestImage offsetBlock(int skip, int solid, int h, uint8_t colour) {
    TestImage im{skip + solid, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < skip + solid; ++x) im.px.push_back(x < skip ? 0 : colour);
    return im;
}

constexpr uint8_t FAR = 0x21, MAIN = 0x32, ACTOR = 0x43, SHOT = 0x54, MISSILE = 0x65, SHIP = 0x76,
                  OPTION = 0x87, NEAR = 0x9A, NEAR_LOW = 0xB6, GLYPH = 0xC3;
} // namespace

TEST(FrameOrder, FarMainActorsShotsMissilesShipOptionsNearStatusLine) {
    resetGameState();
    HeadlessPlatform p;
    installPlatform(&p);
    buildTrigTables(sinTable, cosTable);

    const TestImage none{0, 0, {}};
    std::vector<TestImage> ship(25, none);
    ship[4 - 1] = solidImage(4, 4, SHIP); // tilt 2.0 eases to 1.5 in the first frame: image 4
    for (int n = 6; n <= 9; ++n) ship[std::size_t(n - 1)] = solidImage(1, 1, 0x11);
    for (int n = 10; n <= 13; ++n) ship[std::size_t(n - 1)] = offsetBlock(43, 4, 4, OPTION);
    ship[18 - 1] = solidImage(4, 4, SHOT);
    for (int n = 20; n <= 23; ++n) ship[std::size_t(n - 1)] = solidImage(4, 4, MISSILE);
    buildBank(shipBank, shipIndex, ship); // images 3 and 16, the collision shapes, are empty
    buildBank(enemyBank, enemyIndex, std::vector<TestImage>(18, none));
    std::vector<TestImage> explosion(18, none);
    explosion[11 - 1] = solidImage(4, 4, ACTOR);
    buildBank(explosionBank, explosionIndex, explosion);
    buildBank(tileBank, tileIndex,
              {solidImage(4, 4, FAR), offsetBlock(2, 4, 4, MAIN), offsetBlock(15, 4, 4, NEAR),
               solidImage(4, 20, NEAR_LOW)});
    buildBank(fontBank, fontIndex, std::vector<TestImage>(84, solidImage(2, 2, GLYPH)));

    setCellLow(sceneryMap(0, 0), 1);
    setCellHigh(sceneryMap(0, 0), 3);
    setCellLow(levelMap(0, 0), 2);
    setCellHigh(sceneryMap(0, 10), 4);
    level.scrollSpeed = 0.5f; // first step: main and far at x 0, near at x -1

    initPlayer(player, options);
    player.posX = 10;
    player.posY = 0;
    shipDraw.tilt = 2.0f;
    options[0].angle = options[1].angle = 177; // 180 after the first step: 45 left of centre

    Actor& a = actors[0]; // an explosion: drawn from its own bank, its enemy-bank shape empty
    a.kind = ACTOR_EXPLOSION;
    a.active = -1;
    a.posX = 4.5f;
    a.posY = 0.5f;
    a.velX = a.velY = -0.5f;
    a.animTick = 1;
    a.firstImage = 11;
    a.frameCount = 8;
    a.bank = 2;
    Shot& s = shots(0, 0);
    s.kind = SHOT_BULLET;
    s.active = -1;
    s.posX = -2; // one update of 8 brings it to 6
    s.velX = 8;
    s.firstImage = 18;
    Missile& m = missiles[0];
    m.kind = MISSILE_FLYING;
    m.active = -1;
    m.posX = 3; // heading 0 at speed 5 brings it to 8
    m.firstImage = 20;
    m.frameCount = 4;
    m.speed = 5;
    m.targetX = 420;

    p.queueKeyBytes(1, namedKeyBytes("esc", true));
    runGame();
    installPlatform(nullptr);

    const uint8_t* screen = p.displayMemory();
    auto at = [&](int x, int y) { return int(screen[y * SCREEN_WIDTH + x]); };
    // Row 1, two pixels per step of the staircase: each object covers the one before.
    const int row1[] = {FAR,     FAR,  MAIN, MAIN,   ACTOR,  ACTOR, SHOT, SHOT, MISSILE,
                        MISSILE, SHIP, SHIP, OPTION, OPTION, 0x98,  0x98, 0x95, 0x95};
    for (int x = 0; x < 18; ++x) EXPECT_EQ(at(x, 1), row1[x]) << "x " << x;
    // The near layer tints what it passes over (0x98: its band, the average with the option);
    // the status line is drawn over it (rows 176..177), the near tile alone below (0xB3).
    EXPECT_EQ(at(1, 177), GLYPH);
    EXPECT_EQ(at(1, 179), 0xB3);
    EXPECT_EQ(mainLoop.fpsShown, 1);
}
