// test_player.cpp -- the ship: start values, fire rhythm, movement and bounds, tilt images
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/key_script.h"
#include "display/page.h"
#include "game/player.h"
#include "game/state.h"
#include "game/trig.h"
#include "input/keyboard.h"
#include "platform/headless/headless.h"
#include "tests/bank_fixture.h"

namespace {
// A ship bank of 25 images, each 4 x 8 in the colour of its own number with a hole (a 0) in its
// bottom right corner.
void buildTinyShipBank() {
    std::vector<TestImage> images;
    for (int n = 1; n <= 25; ++n) {
        images.push_back(solidImage(4, 8, uint8_t(n)));
        images.back().px.back() = 0;
    }
    buildBank(shipBank, shipIndex, images);
}

int activeCount(long row) {
    int n = 0;
    for (long slot = 0; slot <= 10; ++slot) n += shots(slot, row).active != 0;
    return n;
}

int activeMissiles() {
    int n = 0;
    for (long slot = 0; slot <= 10; ++slot) n += missiles[slot].active != 0;
    return n;
}

struct PlayerTest : ::testing::Test {
    HeadlessPlatform p;
    int16_t quit = 0;
    std::vector<std::string> held;

    void SetUp() override {
        installPlatform(&p);
        installKeyboard();
        newGame();
    }
    void TearDown() override {
        removeKeyboard();
        installPlatform(nullptr);
    }

    // Every key up, every table as at start-up, then the ship and options at their start values.
    void newGame() {
        script({""});
        resetGameState();
        buildTrigTables(sinTable, cosTable);
        buildTinyShipBank();
        initPlayer(player, options);
        quit = 0;
    }
    // Queues the key changes for the frames to come; one string per frame names the keys held
    // in it, e.g. "space right". The first frame's changes arrive at once.
    void script(const std::vector<std::string>& frames) {
        for (std::size_t f = 0; f < frames.size(); ++f) {
            std::vector<std::string> now;
            std::string word;
            for (char ch : frames[f] + " ") {
                if (ch != ' ')
                    word += ch;
                else if (!word.empty())
                    now.push_back(word), word.clear();
            }
            long frame = p.retraceWaits + 1 + long(f);
            for (const std::string& k : held)
                if (std::find(now.begin(), now.end(), k) == now.end())
                    p.queueKeyBytes(frame, namedKeyBytes(k, false));
            for (const std::string& k : now)
                if (std::find(held.begin(), held.end(), k) == held.end())
                    p.queueKeyBytes(frame, namedKeyBytes(k, true));
            held = now;
        }
    }
    // Plays the frames of a script through the input step (and the drawing step if asked), then
    // the retrace that brings the next frame's keys; `seen` looks at each frame, counted from 1.
    template <typename F> void play(const std::vector<std::string>& frames, bool draw, F seen) {
        script(frames);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            readPlayerInput(player, shots, options, quit);
            if (draw) drawPlayerObjects(player, shots, missiles);
            seen(int(f) + 1);
            p.waitRetrace();
        }
    }
    void play(const std::vector<std::string>& frames) {
        play(frames, false, [](int) {});
    }
};

std::vector<std::string> repeat(const std::string& keys, int n) {
    return std::vector<std::string>(std::size_t(n), keys);
}
} // namespace

TEST_F(PlayerTest, StartValues) {
    EXPECT_EQ(player.posX, 10.0f);
    EXPECT_EQ(player.posY, 85.0f);
    EXPECT_EQ(player.velX, 1.0f);
    EXPECT_EQ(player.velY, 1.0f);
    EXPECT_EQ(player.speedX, 2.0f);
    EXPECT_EQ(player.speedY, 1.79999995231628418f); // the single nearest 1.8
    EXPECT_EQ(player.hitFlag, 0);
    EXPECT_EQ(player.shotSpeed, 8);
    EXPECT_EQ(player.shotCooldown, 0);
    EXPECT_EQ(player.shotReload, 3);
    EXPECT_EQ(player.missileCooldown, 0);
    EXPECT_EQ(player.missileReload, 8);
    for (long i = 0; i <= 1; ++i) {
        EXPECT_EQ(options[i].angle, i == 0 ? 0 : 180);
        EXPECT_EQ(options[i].firstImage, 10);
        EXPECT_EQ(options[i].animFrame, 0);
        EXPECT_EQ(options[i].frameCount, 4);
        EXPECT_EQ(options[i].shotSpeed, 11);
    }
}

TEST_F(PlayerTest, FireRhythmUnderBothCooldowns) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<int> volleys, launches; // frames in which they leave
    };
    // Pressed for two frames (shotCooldown left at 2), released for three, then held: both
    // counters stood still, so the next volley leaves on the third frame of the new press.
    std::vector<std::string> broken = {"space", "space", "", "", ""};
    broken.resize(19, "space");
    const Case cases[] = {
        {"held", repeat("space", 19), {1, 5, 9, 13, 17}, {1, 10, 19}},
        {"released and pressed again", broken, {1, 8, 12, 16}, {1, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newGame();
        std::vector<int> volleys, launches;
        int shotsSeen = 0, missilesSeen = 0;
        play(c.keys, false, [&](int frame) {
            if (activeCount(0) > shotsSeen) volleys.push_back(frame);
            if (activeMissiles() > missilesSeen) launches.push_back(frame);
            shotsSeen = activeCount(0);
            missilesSeen = activeMissiles();
        });
        EXPECT_EQ(volleys, c.volleys);
        EXPECT_EQ(launches, c.launches);
    }
}

TEST_F(PlayerTest, FullMissileTableStillResetsTheCooldown) {
    for (long slot = 0; slot <= 10; ++slot) missiles[slot].active = -1;
    play({"space"});
    EXPECT_EQ(player.missileCooldown, 8);
    EXPECT_EQ(player.shotCooldown, 3);
    EXPECT_EQ(activeCount(0), 1);
}

TEST_F(PlayerTest, MovesAndBounds) {
    struct Case {
        const char* keys;
        int frames;
        float startX, startY;
        float x, y;
    };
    const Case cases[] = {
        {"right up", 1, 10, 85, 12.0f, 83.2f},
        {"left right", 3, 10, 85, 10.0f, 85.0f},
        {"up down", 3, 10, 85, 10.0f, 85.0f},
        {"down", 42, 10, 85, 10.0f, 160.6f},
        {"down", 43, 10, 85, 10.0f, 161.0f}, // 162.4 falls back to 160.6 rounded
        {"down", 50, 10, 85, 10.0f, 161.0f},
        {"up", 47, 10, 85, 10.0f, 0.4f},
        {"up", 48, 10, 85, 10.0f, 0.0f},
        {"right", 141, 10, 85, 292.0f, 85.0f}, // the bound itself is allowed
        {"right", 142, 10, 85, 292.0f, 85.0f},
        {"left", 6, 10, 85, 0.0f, 85.0f},
        // The fallback rounds ties to even.
        {"left", 1, 0.5f, 85, 0.0f, 85.0f},
        {"down", 1, 10, 160.5f, 10.0f, 160.0f},
        {"right", 1, 291.5f, 85, 292.0f, 85.0f},
        {"up", 1, 10, 1.5f, 10.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " x" + std::to_string(c.frames));
        newGame();
        player.posX = c.startX;
        player.posY = c.startY;
        play(repeat(c.keys, c.frames));
        EXPECT_NEAR(player.posX, c.x, 1e-3); // sums of 1.8 in singles drift
        EXPECT_NEAR(player.posY, c.y, 1e-3);
    }
}

TEST_F(PlayerTest, VelocitiesAreThoseOfTheLastHeldKey) {
    struct Case {
        const char* keys;
        float velX, velY;
    };
    const Case cases[] = {
        {"", 0.0f, 0.0f},           {"right left", -2.0f, 0.0f}, {"up down", 0.0f, -1.8f},
        {"right down", 0.0f, 1.8f}, {"left", -2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        newGame();
        play({c.keys});
        EXPECT_EQ(player.velX, c.velX);
        EXPECT_EQ(player.velY, c.velY);
    }
}

TEST_F(PlayerTest, EscapeSetsTheFlagAndTheFrameStillRuns) {
    quit = 5;
    play({"right"});
    EXPECT_EQ(quit, 5); // only ever set to -1, never cleared
    play({"esc space right"});
    EXPECT_EQ(quit, -1);
    EXPECT_EQ(player.posX, 14.0f);
    EXPECT_EQ(activeCount(0), 1);
    EXPECT_EQ(activeMissiles(), 1);
}

TEST_F(PlayerTest, TiltImages) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<int16_t> images; // on frames 1, 5, 9, ..., where the tilt moves
    };
    std::vector<std::string> climb = repeat("up", 16), dive = repeat("down", 20);
    climb.resize(36, "");
    dive.resize(36, "");
    const Case cases[] = {
        // Back to level flight by 0.5 per update: 5, 4, 4, 3, 3.
        {"climb then release", climb, {3, 4, 4, 5, 4, 4, 3, 3, 3}},
        {"dive, held at -2, then release", dive, {2, 2, 1, 1, 1, 1, 2, 2, 3}},
        // Up and Down together leave velY at -speedY: the ship tilts as if climbing.
        {"up and down", repeat("up down", 9), {3, 4, 4}},
        {"keys between updates do not count", {"", "up", "up", "up", "up"}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newGame();
        std::vector<int16_t> images;
        play(c.keys, true, [&](int frame) {
            if (frame % 4 == 1) images.push_back(shipDraw.image);
        });
        EXPECT_EQ(images, c.images);
    }
}

TEST_F(PlayerTest, DrawCountersRunOneToFour) {
    std::vector<int16_t> ticks, flames;
    for (int f = 0; f < 6; ++f) {
        drawPlayerObjects(player, shots, missiles);
        ticks.push_back(shipDraw.tiltTick);
        flames.push_back(shipDraw.exhaustFrame);
    }
    EXPECT_EQ(ticks, (std::vector<int16_t>{1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(flames, (std::vector<int16_t>{1, 2, 3, 4, 1, 2}));
}

TEST_F(PlayerTest, DrawingOrderAndTheHitSilhouette) {
    // Ship at (10, 85), its flame at (9, 90); a shot and a missile under them.
    Shot& shot = shots(0, 0);
    shot.active = -1;
    shot.posX = 8.0f;
    shot.posY = 85.0f;
    shot.firstImage = 18;
    Missile& missile = missiles[0];
    missile.active = -1;
    missile.posX = 12.0f;
    missile.posY = 88.0f;
    missile.firstImage = 20;
    player.velY = 0.0f; // level flight: image 3 (the start value 1.0 would dive)
    struct Pixel {
        int x, y;
        uint8_t drawn, hit;
    };
    const Pixel pixels[] = {
        {8, 85, 18, 18},  // the shot alone
        {10, 85, 3, 15},  // the ship over the shot
        {9, 90, 6, 6},    // the flame over the shot, drawn normally on a hit
        {12, 90, 3, 15},  // the ship over flame and missile
        {14, 90, 20, 20}, // the missile alone
        {12, 94, 6, 6},   // the flame over the missile
        {13, 92, 20, 20}, // the ship's hole shows the missile through either way
    };
    for (int16_t hit : {0, 1}) {
        SCOPED_TRACE(hit);
        shipDraw = {};
        fillPage(page, 0);
        player.hitFlag = hit;
        drawPlayerObjects(player, shots, missiles);
        for (const Pixel& px : pixels)
            EXPECT_EQ(page[px.y * 320 + px.x], hit ? px.hit : px.drawn) << px.x << ", " << px.y;
    }
}
