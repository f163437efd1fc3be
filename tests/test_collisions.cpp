// test_collisions.cpp -- the collision phase on hand-built tables and tiny banks
#include <gtest/gtest.h>
#include <vector>

#include "display/page.h"
#include "game/collisions.h"
#include "game/state.h"
#include "platform/headless/headless.h"
#include "tests/bank_fixture.h"

namespace {
struct CollisionTest : ::testing::Test {
    HeadlessPlatform p;
    void SetUp() override {
        resetGameState();
        installPlatform(&p);
        std::vector<TestImage> ship(25, TestImage{0, 0, {}});
        ship[3 - 1] = solidImage(8, 4, 9);  // the ship's shape
        ship[16 - 1] = solidImage(4, 2, 9); // every shot's shape
        ship[20 - 1] = solidImage(3, 3, 9); // a flying missile
        ship[24 - 1] = solidImage(5, 5, 9); // impact
        buildBank(shipBank, shipIndex, ship);
        std::vector<TestImage> enemy(94, TestImage{0, 0, {}});
        for (int n = 91; n <= 94; ++n) enemy[std::size_t(n - 1)] = solidImage(6, 6, 40);
        for (int n = 11; n <= 18; ++n) enemy[std::size_t(n - 1)] = solidImage(6, 6, 41);
        buildBank(enemyBank, enemyIndex, enemy);
        buildBank(tileBank, tileIndex, {solidImage(16, 16, 7)});
        level.mainColumn = 0;
        level.mainFine = 0;
        fillPage(page, 0);
    }
    void TearDown() override { installPlatform(nullptr); }

    void run() {
        runCollisions(MainLayerTiles(levelMap, level, tileBank, tileIndex), enemyBank, enemyIndex,
                      shipBank, shipIndex, player, shots, missiles, actors);
    }
    Actor& enemyAt(long slot, float x, float y) {
        Actor& a = actors[slot];
        a = {};
        a.kind = ACTOR_ENEMY;
        a.deathKind = ACTOR_EXPLOSION;
        a.posX = x;
        a.posY = y;
        a.velX = -0.5f;
        a.active = -1;
        a.firstImage = 91;
        a.frameCount = 4;
        a.bank = 1;
        return a;
    }
    Shot& shotAt(long slot, long row, float x, float y) {
        Shot& s = shots(slot, row);
        s = {};
        s.kind = SHOT_BULLET;
        s.posX = x;
        s.posY = y;
        s.velX = 8;
        s.active = -1;
        s.firstImage = 18;
        return s;
    }
    Missile& missileAt(long slot, float x, float y) {
        Missile& m = missiles[slot];
        m = {};
        m.kind = MISSILE_FLYING;
        m.active = -1;
        m.posX = x;
        m.posY = y;
        m.firstImage = 20;
        m.frameCount = 4;
        return m;
    }
};
} // namespace

TEST_F(CollisionTest, ShipHitFlagFollowsTheTerrainEveryFrame) {
    levelMap(2, 5) = 1;  // tile 1 at (32, 80)
    player.posX = 26.5f; // rounds to 26: its 8 columns reach x 33
    player.posY = 78;
    run();
    EXPECT_EQ(player.hitFlag, 1);
    fillPage(page, 0);
    player.posX = 24; // ends at x 31
    run();
    EXPECT_EQ(player.hitFlag, 0);
}

TEST_F(CollisionTest, ShotIntoTerrainBecomesAStillSparkFourPixelsUp) {
    levelMap(3, 2) = 1; // (48, 32)
    player.posX = 200;
    Shot& hit = shotAt(0, 0, 45.5f, 40.4f);  // rounds to (46, 40); 4 columns reach x 49
    Shot& miss = shotAt(1, 0, 43.4f, 40.0f); // rounds to 43: ends at x 46
    // Over the shot and its spark (x 47..52), but a spark is not tested against the actors.
    const Actor& over = enemyAt(4, 47, 36);
    run();
    EXPECT_EQ(hit.kind, SHOT_SPARK);
    EXPECT_EQ(hit.posX, 46.0f);
    EXPECT_EQ(hit.posY, 36.0f);
    EXPECT_EQ(hit.velX, 0.0f);
    EXPECT_EQ(hit.firstImage, 24);
    EXPECT_EQ(hit.active, -1);
    EXPECT_EQ(miss.kind, SHOT_BULLET);
    EXPECT_EQ(over.kind, ACTOR_ENEMY);
}

TEST_F(CollisionTest, ASparkGoesOnThroughTheFollowingActorsAtItsNewPlace) {
    player.posX = 280;
    player.posY = 150;
    // Shot rows 100..101; enemy 3 covers 96..101, enemy 7 covers 92..97 (the spark at 96..97).
    Shot& s = shotAt(0, 1, 100, 100);
    enemyAt(3, 98, 96);
    enemyAt(7, 99, 92);
    run();
    EXPECT_EQ(actors[3].kind, ACTOR_EXPLOSION);
    EXPECT_EQ(actors[7].kind, ACTOR_EXPLOSION);
    EXPECT_EQ(s.posY, 92.0f); // 8 pixels above the shot

    resetGameState();
    SetUp();
    player.posX = 280;
    player.posY = 150;
    Shot& s2 = shotAt(0, 1, 100, 100);
    enemyAt(3, 98, 96);
    enemyAt(7, 99, 90); // covers 90..95: the spark at 96..97 misses it
    run();
    EXPECT_EQ(actors[3].kind, ACTOR_EXPLOSION);
    EXPECT_EQ(actors[7].kind, ACTOR_ENEMY);
    EXPECT_EQ(s2.posY, 96.0f);
}

TEST_F(CollisionTest, AnExplosionStopsAShotAndStaysAsItWas) {
    player.posX = 280;
    player.posY = 150;
    Actor& boom = actors[0];
    boom = {};
    boom.kind = ACTOR_EXPLOSION;
    boom.active = -1;
    boom.posX = 60.5f;
    boom.posY = 60;
    boom.firstImage = 11;
    boom.animFrame = 3;
    boom.animTick = 2;
    boom.frameCount = 8;
    boom.bank = 2;
    Actor before = boom;
    Shot& s = shotAt(0, 0, 58, 62);
    run();
    EXPECT_EQ(s.kind, SHOT_SPARK);
    EXPECT_EQ(boom.kind, before.kind);
    EXPECT_EQ(boom.animFrame, 3);
    EXPECT_EQ(boom.animTick, 2);
    EXPECT_EQ(boom.posX, 60.5f);
}

TEST_F(CollisionTest, TheShipTurnsAnEnemyIntoAnExplosionWithoutAHit) {
    player.posX = 100;
    player.posY = 100;
    enemyAt(5, 104.5f, 101); // rounds to 104
    run();
    EXPECT_EQ(player.hitFlag, 0);
    EXPECT_EQ(actors[5].kind, ACTOR_EXPLOSION);
    EXPECT_EQ(actors[5].posX, 104.0f); // the rounded position
    EXPECT_EQ(actors[5].animFrame, 0);
    EXPECT_EQ(actors[5].bank, 2);
}

TEST_F(CollisionTest, AMissileStartsItsImpactInTheSameFrame) {
    player.posX = 280;
    player.posY = 150;
    Missile& m = missileAt(2, 50.25f, 50);
    m.animTick = 3;
    m.needsTarget = 0;
    enemyAt(0, 52, 51);
    run();
    EXPECT_EQ(actors[0].kind, ACTOR_EXPLOSION);
    EXPECT_EQ(m.kind, MISSILE_IMPACT);
    EXPECT_EQ(m.firstImage + m.animFrame, 24);
    EXPECT_EQ(m.frameCount, 2);
    EXPECT_EQ(m.animTick, 0);
    EXPECT_EQ(m.needsTarget, -1);
    EXPECT_EQ(m.posX, 50.25f);
    EXPECT_EQ(m.active, -1);
}

TEST_F(CollisionTest, ActorPositionsRoundTiesToEvenAndOffSurfacePartsNeverTouchScenery) {
    player.posX = 0;
    player.posY = 0;
    // Enemies at 319.5 and 318.5 are tested at 320 and 318, not at 319.
    Shot& a = shotAt(0, 0, 316, 20); // columns 316..319
    enemyAt(0, 319.5f, 18);
    Shot& c = shotAt(0, 2, 315, 100); // columns 315..318
    enemyAt(2, 318.5f, 98);
    run();
    EXPECT_EQ(a.kind, SHOT_BULLET);
    EXPECT_EQ(c.kind, SHOT_SPARK);
    EXPECT_EQ(actors[2].kind, ACTOR_EXPLOSION);

    // A shot half off the right edge is tested with its visible columns 318..319 only; one at
    // x 320 has none and touches nothing.
    resetGameState();
    SetUp();
    player.posX = 0;
    player.posY = 0;
    levelMap(19, 3) = 1; // x 304..319, y 48..63
    Shot& half = shotAt(0, 0, 318, 50);
    Shot& off = shotAt(1, 0, 320, 50);
    run();
    EXPECT_EQ(half.kind, SHOT_SPARK);
    EXPECT_EQ(off.kind, SHOT_BULLET);
}

TEST_F(CollisionTest, EveryActorStaysInReachWhereverTheOthersAre) {
    // Explosions larger than enemies: an enemy the ship turns into one reaches further.
    std::vector<TestImage> enemy(94, TestImage{0, 0, {}});
    for (int n = 91; n <= 94; ++n) enemy[std::size_t(n - 1)] = solidImage(6, 6, 40);
    for (int n = 11; n <= 18; ++n) enemy[std::size_t(n - 1)] = solidImage(12, 12, 41);
    buildBank(enemyBank, enemyIndex, enemy);
    player.posX = 96; // x 96..103, y 98..101: over enemy 0
    player.posY = 98;
    enemyAt(0, 100, 100);
    // The shot meets the explosion's 100..111, not the enemy's 100..105.
    Shot& grown = shotAt(0, 0, 108, 108);
    run();
    EXPECT_EQ(actors[0].kind, ACTOR_EXPLOSION);
    EXPECT_EQ(grown.kind, SHOT_SPARK);

    // Two enemies far apart, and sprites that first miss both: the later sprites still meet the
    // enemy in the later slot.
    for (bool missile : {false, true}) {
        resetGameState();
        SetUp();
        player.posX = 280;
        player.posY = 20;
        enemyAt(4, 20, 20);
        enemyAt(9, 250, 150);
        Shot& miss = shotAt(0, 0, 200, 50);
        if (missile)
            missileAt(0, 252, 152);
        else
            shotAt(0, 1, 252, 152);
        run();
        EXPECT_EQ(miss.kind, SHOT_BULLET);
        EXPECT_EQ(actors[4].kind, ACTOR_ENEMY);
        EXPECT_EQ(actors[9].kind, ACTOR_EXPLOSION) << (missile ? "missile" : "shot");
    }
}
