// test_actors.cpp -- actor templates, their movement and animation, and where they are drawn
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "display/page.h"
#include "game/actors.h"
#include "game/state.h"
#include "platform/headless/headless.h"
#include "tests/bank_fixture.h"

namespace {
// Random draws come from a list, and are counted.
struct ScriptedRandomPlatform : HeadlessPlatform {
    std::vector<float> draws;
    std::size_t used = 0;
    // at() throws once the list runs out, so a draw the test did not plan for fails it instead of
    // reading past the end.
    float randomUnit() override { return draws.at(used++); }
};

struct ActorsTest : ::testing::Test {
    ScriptedRandomPlatform p;
    void SetUp() override {
        resetGameState();
        installPlatform(&p);
    }
    // The installed pointer refers to a member of this fixture, so it is taken out before the
    // fixture is destroyed.
    void TearDown() override { installPlatform(nullptr); }
};

// Every byte is 0xA5, so a field that makeActor leaves unwritten keeps an odd value and fails its
// comparison.
Actor garbage() {
    Actor a;
    std::memset(&a, 0xA5, sizeof a);
    return a;
}

// Bit for bit, so that a field rewritten with an equal value of another pattern (-0.0 for 0.0)
// shows; Actor's int16 and float fields leave no padding to compare.
bool sameBytes(const Actor& a, const Actor& b) {
    return std::memcmp(&a, &b, sizeof a) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}

// An actor in use (active is -1) with the velocities its template would give it. The fields not
// set here, such as bank and firstImage, stay 0.
Actor slotOf(int16_t kind, float x, int16_t tick, int16_t frame, int16_t frameCount) {
    Actor a{};
    a.kind = kind;
    a.posX = x;
    a.posY = 50.0f;
    a.velX = -0.5f;
    a.velY = kind == ACTOR_EXPLOSION ? -0.5f : 0.0f;
    a.active = -1;
    a.animTick = tick;
    a.animFrame = frame;
    a.frameCount = frameCount;
    return a;
}
} // namespace

TEST_F(ActorsTest, TemplatesFillEveryField) {
    // One draw is enough for both templates: a second one, say for the explosion, would throw.
    p.draws = {0.7f};
    Actor enemy = garbage(), explosion = garbage();
    makeActor(320, 48, ACTOR_ENEMY, enemy);
    makeActor(-3, 7, ACTOR_EXPLOSION, explosion);
    EXPECT_EQ(p.used, 1u); // the enemy's starting frame only

    struct Want {
        const Actor& a;
        int16_t kind, deathKind;
        float x, y, vx, vy;
        int16_t frame, firstImage, frameCount, bank;
    };
    // The enemy's deathKind of 100 is the explosion's own kind, while the explosion has 0, nothing
    // to follow it.
    const Want wants[] = {
        {enemy, 25, 100, 320.0f, 48.0f, -0.5f, 0.0f, 1, 91, 4, 1},
        {explosion, 100, 0, -3.0f, 7.0f, -0.5f, -0.5f, 0, 11, 8, 2},
    };
    for (const Want& w : wants) {
        EXPECT_EQ(w.a.kind, w.kind);
        EXPECT_EQ(w.a.deathKind, w.deathKind);
        EXPECT_EQ(w.a.posX, w.x);
        EXPECT_EQ(w.a.posY, w.y);
        EXPECT_EQ(w.a.velX, w.vx);
        EXPECT_EQ(w.a.velY, w.vy);
        EXPECT_EQ(w.a.active, -1);
        EXPECT_EQ(w.a.animTick, 0);
        EXPECT_EQ(w.a.animFrame, w.frame);
        EXPECT_EQ(w.a.firstImage, w.firstImage);
        EXPECT_EQ(w.a.frameCount, w.frameCount);
        EXPECT_EQ(w.a.bank, w.bank);
    }
}

TEST_F(ActorsTest, EnemyStartsOnFrameZeroOrOne) {
    // The values sit on both sides of one half, and the last is the largest float below 1, which
    // must still give frame 1 and not 2.
    p.draws = {0.0f, 0.4999999f, 0.5f, 0.99999994f};
    const int16_t expected[] = {0, 0, 1, 1};
    for (int16_t e : expected) {
        Actor a = garbage();
        makeActor(0, 0, ACTOR_ENEMY, a);
        EXPECT_EQ(a.animFrame, e);
    }
}

TEST_F(ActorsTest, OtherKindsLeaveTheRecordExactlyAsItWas) {
    // Neighbours of the two real kinds, 25 and 100, along with zero, a negated kind and a byte's
    // highest value.
    for (int16_t kind : {0, 1, 24, 26, 99, 101, -25, 255}) {
        Actor a = garbage();
        const Actor before = a;
        makeActor(10, 20, kind, a);
        EXPECT_TRUE(sameBytes(a, before)) << "kind " << kind;
    }
    EXPECT_EQ(p.used, 0u);
}

TEST_F(ActorsTest, OneUpdate) {
    struct Case {
        const char* what;
        Actor before;
        int16_t active, tick, frame;
        float x, y;
    };
    // An update moves the actor by its velocity and counts the tick round 0 to 3. The frame steps
    // only when the tick was 0 beforehand. An enemy wraps its frame at frameCount and is freed at
    // x = -30.0; an explosion does not wrap and is freed when its frame reaches frameCount, here
    // 8.
    const Case cases[] = {
        {"enemy at -29.0 moves to -29.5 and stays", slotOf(25, -29.0f, 1, 2, 4), -1, 2, 2, -29.5f,
         50.0f},
        {"enemy at -29.5 reaches -30.0 and is freed", slotOf(25, -29.5f, 1, 2, 4), 0, 2, 2, -30.0f,
         50.0f},
        {"enemy on tick 0 steps its frame round to 0", slotOf(25, 100.0f, 0, 3, 4), -1, 1, 0, 99.5f,
         50.0f},
        {"enemy tick 3 wraps to 0", slotOf(25, 100.0f, 3, 1, 4), -1, 0, 1, 99.5f, 50.0f},
        {"explosion on frame 7, tick 0, is freed", slotOf(100, 40.0f, 0, 7, 8), 0, 1, 8, 39.5f,
         49.5f},
        {"explosion on frame 7, tick 1, is kept", slotOf(100, 40.0f, 1, 7, 8), -1, 2, 7, 39.5f,
         49.5f},
        {"explosion on frame 7, tick 3, is kept", slotOf(100, 40.0f, 3, 7, 8), -1, 0, 7, 39.5f,
         49.5f},
        {"unknown kind is freed, its tick still advances", slotOf(7, 40.0f, 2, 1, 4), 0, 3, 1,
         40.0f, 50.0f},
        {"kind 0 is freed too", slotOf(0, 40.0f, 3, 1, 4), 0, 0, 1, 40.0f, 50.0f},
    };
    for (const Case& c : cases) {
        actors[5] = c.before;
        updateActors(actors);
        const Actor& a = actors[5];
        EXPECT_EQ(a.active, c.active) << c.what;
        EXPECT_EQ(a.animTick, c.tick) << c.what;
        EXPECT_EQ(a.animFrame, c.frame) << c.what;
        EXPECT_EQ(a.posX, c.x) << c.what;
        EXPECT_EQ(a.posY, c.y) << c.what;
    }

    // Had this slot been updated, x would be 9.5 and the tick 3.
    Actor idle = slotOf(25, 10.0f, 2, 1, 4);
    idle.active = 0;
    actors[5] = idle;
    updateActors(actors);
    EXPECT_TRUE(sameBytes(actors[5], idle)) << "a free slot is not touched";
}

// From 320 to -30 is 350 pixels, which at half a pixel an update takes 700 updates.
TEST_F(ActorsTest, EnemyLivesFor700UpdatesLoopingItsFrames) {
    p.draws = {0.9f};
    Actor a{};
    makeActor(320, 16, ACTOR_ENEMY, a);
    actors[0] = a;
    std::vector<int16_t> frames;
    long updates = 0;
    // The cap ends the loop even if the actor is never freed; the count of 700 then fails.
    while (actors[0].active != 0 && updates < 1000) {
        updateActors(actors);
        ++updates;
        if (frames.size() < 10) frames.push_back(actors[0].animFrame);
    }
    EXPECT_EQ(updates, 700);
    EXPECT_EQ(actors[0].posX, -30.0f);
    // The draw of 0.9 starts the enemy on frame 1 with tick 0, so the first update already steps
    // to 2. Each frame then holds for four updates, and after 3 comes 0.
    EXPECT_EQ(frames, (std::vector<int16_t>{2, 2, 2, 2, 3, 3, 3, 3, 0, 0}));
}

TEST_F(ActorsTest, ExplosionShowsTwentyNinePicturesDriftingFourteenPixels) {
    // Made in the collision phase and drawn in that frame, then updated once a frame.
    Actor a{};
    makeActor(100, 80, ACTOR_EXPLOSION, a);
    actors[3] = a;
    std::vector<int16_t> shownFrames{actors[3].animFrame};
    float lastX = actors[3].posX, lastY = actors[3].posY;
    for (int frame = 0; frame < 40; ++frame) {
        updateActors(actors);
        // Leaving before anything is recorded keeps lastX and lastY at the last position that was
        // shown, not the one where the slot was freed.
        if (actors[3].active == 0) break;
        shownFrames.push_back(actors[3].animFrame);
        lastX = actors[3].posX;
        lastY = actors[3].posY;
    }
    // Frame 0 shows once, before any update, then frames 1 to 7 for four updates each: 1 + 28 =
    // 29. Those 28 updates of -0.5 make the 14 pixels, 100 to 86 and 80 to 66. An assertion,
    // because the loop below indexes 29 entries.
    ASSERT_EQ(shownFrames.size(), 29u);
    EXPECT_EQ(shownFrames[0], 0);
    for (std::size_t i = 1; i < 29; ++i) EXPECT_EQ(shownFrames[i], int16_t(1 + (i - 1) / 4)) << i;
    EXPECT_EQ(lastX, 86.0f);
    EXPECT_EQ(lastY, 66.0f);
}

TEST_F(ActorsTest, LoopingActorWithoutFramesFailsAsDivisionByZero) {
    // The tick is 0 so that this update steps the frame, the step that needs the frame count.
    actors[0] = slotOf(25, 10.0f, 0, 0, 0);
    try {
        updateActors(actors);
        FAIL() << "no error";
    } catch (const RuntimeError& e) { EXPECT_EQ(e.code, 11); }
}

TEST_F(ActorsTest, DrawnFromTheirBankRoundedTiesToEvenHigherSlotOnTop) {
    // Enemy images 91..94 and explosion images 11..18 are single pixels of their own colour.
    std::vector<TestImage> enemy(94, TestImage{0, 0, {}}), explosion(18, TestImage{0, 0, {}});
    // The colour equals the image number, so a pixel on the page tells which image was drawn. All
    // other images are empty.
    for (int n = 91; n <= 94; ++n) enemy[std::size_t(n - 1)] = {1, 1, {uint8_t(n)}};
    for (int n = 11; n <= 18; ++n) explosion[std::size_t(n - 1)] = {1, 1, {uint8_t(n)}};
    buildBank(enemyBank, enemyIndex, enemy);
    buildBank(explosionBank, explosionIndex, explosion);

    // The image drawn is firstImage plus animFrame, so 91 and 2 give image 93.
    auto put = [](long slot, int16_t bank, int16_t first, int16_t frame, float x, float y) {
        Actor& a = actors[slot];
        a = {};
        a.active = -1;
        a.kind = 1; // drawing looks at the bank only
        a.bank = bank;
        a.firstImage = first;
        a.animFrame = frame;
        a.posX = x;
        a.posY = y;
    };
    // Slots 0 and 1 together pin the rounding: halves rounded up would put 10.5 at 11, and
    // truncation would put 11.5 at 11.
    put(0, 1, 91, 2, 10.5f, 20.5f); // enemy image 93 at (10, 20)
    put(1, 2, 11, 7, 11.5f, 21.5f); // explosion image 18 at (12, 22)
    put(2, 0, 91, 0, 30.0f, 30.0f); // bank 0: never drawn
    put(3, 3, 11, 0, 31.0f, 30.0f); // bank 3: never drawn
    put(4, 1, 91, 0, 40.0f, 40.0f); // lower slot ...
    put(5, 2, 11, 1, 40.0f, 40.0f); // ... under the higher one: image 12
    put(6, 1, 91, 3, 50.0f, 50.0f);
    actors[6].active = 0;             // free: not drawn
    put(7, 1, 91, 1, 318.5f, 199.5f); // rounds to (318, 200): off the page

    drawActors(page, actors, enemyBank, enemyIndex, explosionBank, explosionIndex);

    struct Pixel {
        int x, y;
        uint8_t colour;
    };
    const Pixel drawn[] = {{10, 20, 93}, {12, 22, 18}, {40, 40, 12}};
    long nonZero = 0;
    for (int i = 0; i < PAGE_BYTES; ++i) nonZero += page[i] != 0;
    // Eight slots leave three pixels: banks 0 and 3, the free slot and the one off the page add
    // nothing, and slots 4 and 5 share a pixel. The count catches stray drawing that the colour
    // checks below would miss.
    EXPECT_EQ(nonZero, 3);
    for (const Pixel& px : drawn) EXPECT_EQ(page[px.y * 320 + px.x], px.colour) << px.x;
}
