// test_missiles.cpp -- launching, aiming at actors, the box, steering and the animation
#include <gtest/gtest.h>

#include <vector>

#include "game/missiles.h"
#include "game/state.h"
#include "game/trig.h"
#include "runtime/error.h"

namespace {
// Every test starts from cleared globals and freshly built trig tables. A test sets up actors and
// missiles by hand, runs whole updates and reads the same slots back, so a single update covers
// aiming, moving, steering, the box and the animation together.
struct MissilesTest : ::testing::Test {
    void SetUp() override {
        resetGameState();
        buildTrigTables(sinTable, cosTable);
    }
    void update() { updateMissiles(missiles, actors, sinTable, cosTable); }
    void actorAt(long slot, float x, float y) {
        // -1 is the in-use mark. The kind is left alone, because a missile aims at an actor of any
        // kind.
        actors[slot].active = -1;
        actors[slot].posX = x;
        actors[slot].posY = y;
    }
    // A missile that keeps its aim: actor `slot` is in use and chosen.
    Missile& aimedMissile(long slot, float x, float y, int16_t heading, long actor) {
        // The returned reference lets a test change one more field on the spot, such as
        // needsTarget. Only the fields below are written, so animTick and the aim point keep what
        // the slot held before.
        Missile& m = missiles[slot];
        m.active = -1;
        m.kind = MISSILE_FLYING;
        m.posX = x;
        m.posY = y;
        m.heading = heading;
        m.speed = 5;
        m.frameCount = 4;
        m.firstImage = 20;
        // 0 keeps the aim only while the chosen actor's slot is in use; once that slot is free,
        // the update sets -1 and aims anew.
        m.needsTarget = 0;
        m.targetIndex = int16_t(actor);
        return m;
    }
};
} // namespace

TEST_F(MissilesTest, LaunchTakesTheLowestFreeSlot) {
    PlayerShip ship{};
    ship.posX = 40.0f;
    ship.posY = 90.0f;
    // Slot 0 is taken, so the launch has to land in slot 1.
    missiles[0].active = -1;
    Missile& m = missiles[1];
    m.active = 1; // not -1: free for a launch
    m.animTick = 2;
    m.targetIndex = 7;
    m.targetX = 123.0f;
    fireMissile(missiles, ship);
    EXPECT_EQ(m.active, -1);
    // The missile starts 5 left of the ship and 2 below it: 40 - 5 = 35 and 90 + 2 = 92. Heading
    // 180 sends it off to the left.
    EXPECT_EQ(m.posX, 35.0f);
    EXPECT_EQ(m.posY, 92.0f);
    EXPECT_EQ(m.heading, 180);
    EXPECT_EQ(m.speed, 5);
    EXPECT_EQ(m.kind, MISSILE_FLYING);
    EXPECT_EQ(m.firstImage, 20);
    EXPECT_EQ(m.animFrame, 0);
    EXPECT_EQ(m.frameCount, 4);
    EXPECT_EQ(m.needsTarget, -1);
    EXPECT_EQ(m.animTick, 2); // what the slot held
    EXPECT_EQ(m.targetIndex, 7);
    EXPECT_EQ(m.targetX, 123.0f);

    // Slots 0 and 1 are in use by now, so this fills the table. The x of 5 is a marker that a
    // launch into slot 10 would overwrite with 35.
    for (long slot = 2; slot <= 10; ++slot) missiles[slot].active = -1;
    missiles[10].posX = 5.0f;
    fireMissile(missiles, ship);
    EXPECT_EQ(missiles[10].posX, 5.0f); // full table: nothing launched
}

TEST_F(MissilesTest, WithNoActorEvenSlotsAimBelowOddSlotsAbove) {
    for (long slot : {2L, 3L}) aimedMissile(slot, 100.0f, 80.0f, 0, -1).needsTarget = -1;
    update();
    EXPECT_EQ(missiles[2].targetX, 420.0f);
    EXPECT_EQ(missiles[2].targetY, 112.0f);
    EXPECT_EQ(missiles[3].targetY, 48.0f);
    // The flag stays set, so the missile goes on looking for an actor in later updates.
    EXPECT_EQ(missiles[2].needsTarget, -1);
    EXPECT_EQ(missiles[2].heading, 15);  // aim below: clockwise
    EXPECT_EQ(missiles[3].heading, 345); // 0 - 15 wraps
    // Each update aims again from the y it starts with: 80 again, then 80 + 5 sin 15.
    update();
    // The first move was made at heading 0, before the turn to 15, so y was still 80 when this
    // update began. Its own move then brings y to 81.294, which gives the 113.294 below.
    EXPECT_EQ(missiles[2].targetY, 112.0f);
    update();
    EXPECT_NEAR(missiles[2].targetY, 113.294095f, 1e-4);
}

TEST_F(MissilesTest, WithNoActorAMissileEndsFlyingRightAndLeavesPast370) {
    PlayerShip ship{};
    ship.posX = 100.0f;
    ship.posY = 90.0f;
    fireMissile(missiles, ship);
    int updates = 0;
    float lastX = 0;
    // The limit of 500 only keeps a missile that stays on the screen from hanging the test; the
    // real bound is the 200 checked at the end.
    while (missiles[0].active != 0 && updates < 500) {
        lastX = missiles[0].posX;
        update();
        ++updates;
    }
    EXPECT_EQ(missiles[0].active, 0);
    EXPECT_GT(missiles[0].posX, 370.0f);
    // lastX is the place before the final update, which the missile had survived, so the slot is
    // freed in the very update that crosses 370.
    EXPECT_LE(lastX, 370.0f);
    EXPECT_LT(updates, 200);
}

TEST_F(MissilesTest, TheBoxAroundTheScreen) {
    struct Case {
        float x, y;
        int16_t heading;
        int16_t active;
    };
    // Each missile moves 5 along its heading before it is judged. Exactly 370 on the right, -50 on
    // the left and 250 at the bottom still stay: 245 + 5 = 250 stays, 245.5 + 5 = 250.5 goes.
    const Case cases[] = {
        {365.0f, 100.0f, 0, -1}, // 370.0 stays
        {365.5f, 100.0f, 0, 0},  // 370.5 goes
        {-45.0f, 100.0f, 180, -1}, {-45.5f, 100.0f, 180, 0}, {100.0f, 245.0f, 90, -1},
        {100.0f, 245.5f, 90, 0},   {100.0f, -45.5f, 270, 0},
    };
    // Each case gets the slot of its own number, so one update judges them all. They share actor
    // 0, which is in use, so a needsTarget of -1 afterwards comes from leaving the box and not
    // from a lost target.
    for (long slot = 0; slot < long(std::size(cases)); ++slot)
        aimedMissile(slot, cases[slot].x, cases[slot].y, cases[slot].heading, 0);
    actorAt(0, 200.0f, 100.0f);
    update();
    for (long slot = 0; slot < long(std::size(cases)); ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(missiles[slot].active, cases[slot].active);
        EXPECT_EQ(missiles[slot].needsTarget, cases[slot].active == 0 ? -1 : 0);
    }
}

TEST_F(MissilesTest, AimsAtTheFirstActorInSlotOrder) {
    actorAt(7, 150.0f, 30.0f);
    actorAt(3, 250.0f, 130.0f);
    actors[3].kind = ACTOR_EXPLOSION; // any kind will do
    // From (100, 100) actor 7 is about 86 away and actor 3 about 153, so a choice of 3 shows that
    // slot order decides and not distance.
    for (long slot : {0L, 5L}) aimedMissile(slot, 100.0f, 100.0f, 0, -1).needsTarget = -1;
    aimedMissile(6, 100.0f, 100.0f, 0, 7).targetX = 111.0f; // keeps its aim point
    update();
    for (long slot : {0L, 5L}) {
        EXPECT_EQ(missiles[slot].targetIndex, 3);
        EXPECT_EQ(missiles[slot].targetX, 250.0f);
        EXPECT_EQ(missiles[slot].targetY, 130.0f);
        EXPECT_EQ(missiles[slot].needsTarget, 0);
    }
    EXPECT_EQ(missiles[6].targetIndex, 7);
    EXPECT_EQ(missiles[6].targetX, 111.0f);
    // The aim point stays where the actor was.
    actors[3].posX = 10.0f;
    update();
    EXPECT_EQ(missiles[0].targetX, 250.0f);
}

TEST_F(MissilesTest, AFreedTargetSlotMakesItsMissilesAimAgainBeforeTheyMove) {
    actorAt(9, 300.0f, 20.0f);
    aimedMissile(1, 100.0f, 100.0f, 0, 4);
    missiles[1].targetY = 180.0f; // below: would turn clockwise
    missiles[8].targetIndex = 4;  // a free slot is marked too
    update();
    EXPECT_EQ(missiles[1].targetIndex, 9);
    EXPECT_EQ(missiles[1].targetX, 300.0f);
    EXPECT_EQ(missiles[1].targetY, 20.0f);
    EXPECT_EQ(missiles[1].heading, 345); // steered toward the new aim point, above
    EXPECT_EQ(missiles[8].needsTarget, -1);
    EXPECT_EQ(missiles[8].active, 0);
}

TEST_F(MissilesTest, SteeringTurnsFifteenDegreesByTheRoundedCrossProduct) {
    // From (150, 100); at heading 0 the move goes to (150 + speed, 100) exactly.
    struct Case {
        const char* name;
        int16_t heading, speed;
        float targetX, targetY;
        int16_t after;
    };
    // The cross product counts as positive when the aim point lies counter-clockwise of the
    // heading. Above 0 after rounding the missile turns by -15, otherwise by +15, so even one dead
    // on course turns. At heading 0 and speed 1 the product equals the height of the aim point
    // above the missile: 100 - 98.5 = 1.5 rounds to 2, and 0 - 15 becomes 345.
    const Case cases[] = {
        {"straight ahead turns clockwise", 0, 5, 200.0f, 100.0f, 15},
        {"straight behind turns clockwise", 0, 5, 100.0f, 100.0f, 15},
        {"above: counter-clockwise, 0 - 15 wraps", 0, 5, 200.0f, 80.0f, 345},
        {"c = 0.4 rounds to 0", 0, 1, 200.0f, 99.6f, 15},
        {"c = 0.5 rounds to 0, ties to even", 0, 1, 200.0f, 99.5f, 15},
        {"c = 1.5 rounds to 2", 0, 1, 200.0f, 98.5f, 345},
        {"345 + 15 wraps to 0", 345, 5, 150.0f, 200.0f, 0},
        {"heading 90, aim to the right", 90, 5, 200.0f, 150.0f, 75},
        {"heading 180, aim below", 180, 5, 100.0f, 120.0f, 165},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Missile& m = aimedMissile(0, 150.0f, 100.0f, c.heading, 0);
        m.speed = c.speed;
        m.targetX = c.targetX;
        m.targetY = c.targetY;
        // Were this slot free, the update would aim again and replace the case's own aim point.
        actorAt(0, c.targetX, c.targetY);
        update();
        EXPECT_EQ(m.heading, c.after);
    }
}

TEST_F(MissilesTest, AnimationFlyingCyclesImpactPlaysOnce) {
    actorAt(0, 300.0f, 100.0f);
    Missile& flying = aimedMissile(0, 100.0f, 100.0f, 0, 0);
    flying.animTick = 2; // left by the slot's previous occupant
    Missile& impact = aimedMissile(1, 100.0f, 60.0f, 0, 0);
    impact.kind = MISSILE_IMPACT;
    impact.firstImage = 24;
    impact.frameCount = 2;
    std::vector<int> flyingImages, impactImages;
    for (int u = 0; u < 18; ++u) {
        update();
        flyingImages.push_back(flying.firstImage + flying.animFrame);
        // 0 stands for a freed slot; the images in use here start at 20 and 24.
        impactImages.push_back(impact.active ? impact.firstImage + impact.animFrame : 0);
    }
    // An image lasts four updates. Starting from tick 2, the flying missile changes at updates 2,
    // 6, 10, 14 and 18 and wraps from 23 to 20. The impact starts from tick 0, changes at update 4
    // and, having no third image, frees its slot at update 8.
    EXPECT_EQ(flyingImages, (std::vector<int>{20, 21, 21, 21, 21, 22, 22, 22, 22, 23, 23, 23, 23,
                                              20, 20, 20, 20, 21}));
    EXPECT_EQ(impactImages,
              (std::vector<int>{24, 24, 24, 25, 25, 25, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(MissilesTest, FlyingWithNoFramesEndsTheGameWithDivisionByZero) {
    actorAt(0, 300.0f, 100.0f);
    // The next image is taken modulo frameCount, so the division is reached only in an update that
    // advances the image.
    aimedMissile(4, 100.0f, 100.0f, 0, 0).frameCount = 0;
    missiles[4].animTick = 3; // the frame advances in this update
    try {
        update();
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, 11);
        // The subject carries the slot number, so the error tells which missile was at fault.
        EXPECT_EQ(e.subject, "missiles(4).frameCount");
    }
}
