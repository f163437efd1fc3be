// test_options.cpp -- the orbit around the ship, the angle wrap, the animation, the next volley
#include <gtest/gtest.h>

#include <vector>

#include "runtime/error.h"

#include "display/page.h"
#include "game/options.h"
#include "game/player.h"
#include "game/shots.h"
#include "game/state.h"
#include "game/trig.h"
#include "tests/bank_fixture.h"

namespace {
// updateOptions both moves the options and draws them into the shared page, so the fixture needs
// an image bank beside the trig tables. As a colour equals an image number, one pixel of the page
// tells which image lies on top there.
struct OptionsTest : ::testing::Test {
    void SetUp() override {
        resetGameState();
        buildTrigTables(sinTable, cosTable);
        // 25 images, each 8 x 8 in the colour of its own number.
        std::vector<TestImage> images;
        for (int n = 1; n <= 25; ++n) images.push_back(solidImage(8, 8, uint8_t(n)));
        buildBank(shipBank, shipIndex, images);
        initPlayer(player, options);
    }
    void update() { updateOptions(options, player, sinTable, cosTable); }
};
} // namespace

TEST_F(OptionsTest, FirstFrameAtAngles3And183AroundTheShip) {
    update();
    // The angle steps by 3 before the place is worked out, so the starting angles 0 and 180
    // already count as 3 and 183 in the first frame.
    EXPECT_EQ(options[0].angle, 3);
    EXPECT_EQ(options[1].angle, 183);
    // Centre (14, 85); 45 cos 3 = 44.938334, 25 sin 3 = 1.308399.
    EXPECT_NEAR(options[0].posX, 58.938334f, 1e-4);
    EXPECT_NEAR(options[0].posY, 86.308399f, 1e-4);
    EXPECT_NEAR(options[1].posX, -30.938334f, 1e-4);
    EXPECT_NEAR(options[1].posY, 83.691601f, 1e-4);
    // orbitX and orbitY hold the offset from the centre alone: 14 + 44.938334 gives the posX
    // above.
    EXPECT_NEAR(options[0].orbitX, 44.938334f, 1e-4);
    EXPECT_NEAR(options[1].orbitY, -1.308399f, 1e-4);
}

TEST_F(OptionsTest, AngleWrapsAndThePlaceOnTheEllipse) {
    struct Case {
        int16_t before, after;
        float x, y; // around the ship at (10, 85)
    };
    // A sum above 359 loses 360: 358 + 3 = 361 becomes 1, while 356 + 3 = 359 stays. y grows
    // downward, so angle 90 is the lowest point of the ellipse, 85 + 25 = 110.
    const Case cases[] = {
        {357, 0, 59.0f, 85.0f}, // 360 is above 359: 45 right of the centre
        {358, 1, 58.993146f, 85.436310f}, {356, 359, 58.993146f, 84.563690f},
        {87, 90, 14.0f, 110.0f}, // 25 below
        {267, 270, 14.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        options[0].angle = c.before;
        update();
        EXPECT_EQ(options[0].angle, c.after);
        EXPECT_NEAR(options[0].posX, c.x, 1e-4);
        EXPECT_NEAR(options[0].posY, c.y, 1e-4);
    }
}

TEST_F(OptionsTest, AnimationAdvancesEveryEighthFrameFromTheFirst) {
    std::vector<int16_t> frames;
    for (int f = 1; f <= 33; ++f) {
        update();
        // Samples the first and last frame of each group of eight, where a change one frame early
        // or late would show.
        if (f % 8 == 1 || f % 8 == 0) frames.push_back(options[1].animFrame);
    }
    // Frames 1, 8, 9, 16, 17, 24, 25, 32, 33.
    EXPECT_EQ(frames, (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 0, 0, 1}));
    // 33 updates are four full rounds of eight and one more.
    EXPECT_EQ(optionTick, 1);
}

TEST_F(OptionsTest, VolleyLeavesFromThePreviousUpdatesPlace) {
    player.posX = 100.0f;
    player.posY = 80.0f;
    // The update adds 3, which makes the angles 0 and 180 and puts the options at x 149 and 59.
    options[0].angle = 357;
    options[1].angle = 177;
    update();
    player.posX = 150.0f; // the ship moves in the next input step
    fireShots(shots, player, options);
    // With the ship's new x of 150 this would be 215.
    EXPECT_EQ(shots(0, 1).posX, 165.0f); // 104 + 45 + 16
    EXPECT_EQ(shots(0, 1).posY, 84.0f);
    EXPECT_EQ(shots(0, 2).posX, 75.0f); // 104 - 45 + 16
    EXPECT_NEAR(shots(0, 2).posY, 84.0f, 1e-4);
}

TEST_F(OptionsTest, EachOptionIsDrawnOverItsOwnFlame) {
    player.posX = 40.0f;
    options[0].angle = 357; // to (89, 85), image 11; its flame, image 6, at (82, 90)
    options[1].angle = 177; // to (-1, 85), clipped; its flame wholly off the screen
    update();
    struct Pixel {
        int x, y;
        uint8_t colour;
    };
    // The first flame covers x 82 to 89 and y 90 to 97, its option x 89 to 96 and y 85 to 92. They
    // share column 89 in rows 90 to 92, where 11 has to win. The second option shows only screen
    // columns 0 to 6.
    const Pixel pixels[] = {
        {81, 90, 0}, {82, 90, 6}, {88, 97, 6}, {89, 90, 11}, {96, 92, 11},
        {89, 84, 0}, {0, 85, 11}, {6, 92, 11}, {7, 85, 0},   {0, 84, 0},
    };
    for (const Pixel& px : pixels)
        EXPECT_EQ(page[px.y * 320 + px.x], px.colour) << px.x << ", " << px.y;
}

TEST_F(OptionsTest, NoAnimationFramesEndTheGameWithDivisionByZero) {
    options[1].frameCount = 0; // as if initPlayer had never run
    try {
        // The first update already advances the animation, so one call reaches the division.
        update();
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, 11);
        EXPECT_EQ(e.subject, "options(1).frameCount");
    }
}
