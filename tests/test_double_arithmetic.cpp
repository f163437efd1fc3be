// test_double_arithmetic.cpp -- the game's double and single forms give what its expressions gave
// in the x87's 64-bit significand, for every kind of input: run where long double is the x87's
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "game/level.h"
#include "game/missiles.h"
#include "game/options.h"
#include "game/player.h"
#include "game/trig.h"
#include "platform/x87_control.h"
#include "runtime/error.h"
#include "runtime/numbers.h"

namespace {
constexpr long DRAWS = 400000; // per form, beside the hand-picked cases

struct DoubleArithmetic : ::testing::Test {
    std::mt19937_64 rng{20261225};

    void SetUp() override {
        if (LDBL_MANT_DIG != 64) GTEST_SKIP() << "long double is not the x87's here";
        useGameFloatingPoint(); // a Windows thread may start at 53 bits
    }

    uint64_t below(uint64_t n) { return rng() % n; }

    // Singles of every kind: any bit pattern (NaN and infinities included), tiny and huge ones,
    // the game's range, whole numbers and halves and their neighbours, and the edges.
    float single() {
        static const float edges[] = {0.0f,     -0.0f,    FLT_TRUE_MIN, -FLT_TRUE_MIN, FLT_MIN,
                                      -FLT_MIN, FLT_MAX,  -FLT_MAX,     INFINITY,      -INFINITY,
                                      NAN,      0.5f,     -0.5f,        32767.5f,      -32768.5f,
                                      32767.0f, 32768.0f, -32769.0f,    0x1p-13f,      0x1p-55f};
        switch (below(8)) {
        case 0:
            return std::bit_cast<float>(uint32_t(rng()));
        case 1: // tiny
            return std::ldexp(float(below(1 << 24)) * 0x1p-24f + 1, -int(below(150))) *
                   (below(2) ? 1.0f : -1.0f);
        case 2: // huge
            return std::ldexp(float(below(1 << 24)) * 0x1p-24f + 1, int(below(113)) + 15) *
                   (below(2) ? 1.0f : -1.0f);
        case 3: { // whole numbers and halves, nudged by up to 3 units in the last place
            float v = float(int(below(80000)) - 40000) + (below(2) ? 0.5f : 0.0f);
            for (uint64_t n = below(7); n > 3; --n) v = std::nextafter(v, INFINITY);
            for (uint64_t n = below(7); n > 3; --n) v = std::nextafter(v, -INFINITY);
            return v;
        }
        case 4:
            return edges[below(std::size(edges))];
        case 5: // dyadic fractions
            return float(int(below(8192)) - 4096) * std::ldexp(1.0f, -int(below(9)));
        default: // the game's range, with every low bit
            return float(std::uniform_real_distribution<double>(-600, 600)(rng));
        }
    }
    // Singles apart by an exponent gap, so that their sum is not exact even in 64 bits.
    float tinyOrSingle() { return below(2) ? std::ldexp(1.0f, -int(below(150))) : single(); }
};

// The store of a whole number in 32 bits as the x87 made it.
int32_t wideRoundToInt32(long double v) {
    long double r = __builtin_rintl(v);
    if (!(r >= -2147483648.0L && r <= 2147483647.0L)) raiseError(ERR_OVERFLOW);
    return int32_t(r);
}

template <class F> auto outcome(F f) -> std::optional<decltype(f())> {
    try {
        return f();
    } catch (const RuntimeError& e) {
        if (e.code != ERR_OVERFLOW) throw;
        return std::nullopt; // "Overflow"
    }
}

// The same single, bit for bit; NaN against NaN only asks for NaN (the game makes none).
bool sameSingle(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

Missile missile(float tx, float ty, float px, float py, float vx, float vy) {
    Missile m{};
    m.targetX = tx;
    m.targetY = ty;
    m.posX = px;
    m.posY = py;
    m.velX = vx;
    m.velY = vy;
    return m;
}
} // namespace

TEST_F(DoubleArithmetic, OneOperationOnSinglesRoundsAsInTheX87) {
    const std::function<float(float, float)> singles[] = {[](float a, float b) { return a + b; },
                                                          [](float a, float b) { return a - b; },
                                                          [](float a, float b) { return a * b; }};
    const std::function<float(float, float)> wide[] = {
        [](float a, float b) { return float((long double)a + b); },
        [](float a, float b) { return float((long double)a - b); },
        [](float a, float b) { return float((long double)a * b); }};
    for (long i = 0; i < DRAWS; ++i) {
        float a = single(), b = below(4) == 0 ? float(int(below(65536)) - 32768) : tinyOrSingle();
        for (size_t op = 0; op < std::size(singles); ++op)
            ASSERT_TRUE(sameSingle(singles[op](a, b), wide[op](a, b)))
                << "operation " << op << " on " << std::hexfloat << a << ", " << b;
    }
}

TEST_F(DoubleArithmetic, WholeNumbersPlusSinglesRoundAndOverflowAsInTheX87) {
    const int wholes[] = {-7, -1, 5, 0, 32767, -32768};
    for (long i = 0; i < DRAWS; ++i) {
        float x = single();
        int k = below(3) ? wholes[below(std::size(wholes))] : int(below(65536)) - 32768;
        ASSERT_EQ(outcome([&] { return roundToInt16(double(x) + k); }),
                  outcome([&] { return roundToInt16((long double)x + k); }))
            << std::hexfloat << x << " + " << k;
        // The near layer: a 16-bit position plus the doubled scroll speed.
        ASSERT_EQ(outcome([&] { return roundToInt16(double(k) + double(x) * 2.0f); }),
                  outcome([&] { return roundToInt16((long double)k + (long double)x * 2.0f); }))
            << k << " + 2 * " << std::hexfloat << x;
        ASSERT_EQ(outcome([&] { return truncToInt16(x); }),
                  outcome([&] { return truncToInt16((long double)x); }))
            << std::hexfloat << x;
        ASSERT_EQ(outcome([&] { return roundToInt32(x); }),
                  outcome([&] { return wideRoundToInt32(x); }))
            << std::hexfloat << x;
    }
}

TEST_F(DoubleArithmetic, TiltImageTruncatesAsInTheX87) {
    auto same = [](float t) {
        return outcome([&] { return tiltImage(t); }) ==
               outcome([&] { return truncToInt16((long double)t + 3); });
    };
    // Just under 3 truncates to 2 in 64 bits; double rounds it up to 3.
    ASSERT_TRUE(same(-0x1p-60f));
    for (long i = 0; i < DRAWS; ++i) {
        float t = below(2) ? -std::ldexp(1.0f, -int(below(150))) : single();
        ASSERT_TRUE(same(t)) << std::hexfloat << t;
    }
}

TEST_F(DoubleArithmetic, OptionXRoundsAsInTheX87) {
    auto wide = [](float s, float o) { return float((long double)s + 4 + o); };
    // A tiny ship x beside 4 is kept by 64 bits but not by 53: the sum then differs in double.
    ASSERT_TRUE(sameSingle(optionX(0x1p-55f, -4.0f), wide(0x1p-55f, -4.0f)));
    ASSERT_EQ(optionX(0x1p-55f, -4.0f), 0x1p-55f);
    for (long i = 0; i < DRAWS; ++i) {
        float s = tinyOrSingle(), o = single();
        if (below(2)) o = std::nextafter(-4.0f - s, below(2) ? INFINITY : -INFINITY);
        ASSERT_TRUE(sameSingle(optionX(s, o), wide(s, o))) << std::hexfloat << s << ", " << o;
    }
}

TEST_F(DoubleArithmetic, AimSideDecidesAndOverflowsAsInTheX87) {
    auto wide = [](const Missile& m) {
        long double c =
            ((long double)m.targetX - m.posX) * m.velY - ((long double)m.targetY - m.posY) * m.velX;
        return roundToInt16(c) > 0;
    };
    // The cross product 0.5 - 2^-60: double rounds it to the tie 0.5, the x87 keeps it under.
    const Missile underHalf = missile(0.5f, 0x1p-30f, 0.0f, 0.0f, 0x1p-30f, 1.0f);
    ASSERT_EQ(outcome([&] { return aimLiesLeft(underHalf); }), std::optional<bool>(false));
    const float bounds[] = {0.5f, 32767.5f, -32768.5f, 0.0f, 1.5f};
    for (long i = 0; i < DRAWS; ++i) {
        Missile m = missile(single(), single(), single(), single(), single(), single());
        if (below(2)) {
            // Near a bound: the first product lands on it, the second is tiny or cancels a
            // large first one.
            float bound = bounds[below(std::size(bounds))];
            m.velY = below(2) ? std::ldexp(1.0f, int(below(7)) - 3) : single();
            if (below(2)) {
                m.targetX = float(double(m.posX) + bound / double(m.velY));
                m.velX = std::ldexp(1.0f, -int(below(70)));
                m.targetY = m.posY + std::ldexp(1.0f, -int(below(70)));
            } else {
                m.velX = m.velY;
                m.targetX = m.posX + single();
                m.targetY =
                    float(double(m.posY) + (double(m.targetX) - m.posX) - bound / double(m.velY));
            }
            for (uint64_t n = below(5); n > 2; --n) m.targetX = std::nextafter(m.targetX, 0.0f);
        }
        ASSERT_EQ(outcome([&] { return aimLiesLeft(m); }), outcome([&] { return wide(m); }))
            << std::hexfloat << m.targetX << ' ' << m.targetY << ' ' << m.posX << ' ' << m.posY
            << ' ' << m.velX << ' ' << m.velY;
    }
}

TEST_F(DoubleArithmetic, SceneryWaveRoundsAsInTheX87) {
    auto wideHeight = [](float a, float b) {
        return roundToInt16((long double)a * 1128 + (long double)b * 128);
    };
    // 0.0625 * 1128 is the tie 70.5: 2^-50 beside it is kept by 64 bits and lost by 53.
    ASSERT_EQ(outcome([&] { return waveHeight(0.0625f, 0x1p-57f); }), std::optional<int16_t>(71));
    for (long i = 0; i < DRAWS; ++i) {
        float a = below(4) ? single() : float(int(below(64)) * 2 + 1) / 16, b = tinyOrSingle();
        ASSERT_EQ(outcome([&] { return waveHeight(a, b); }),
                  outcome([&] { return wideHeight(a, b); }))
            << std::hexfloat << a << ", " << b;
        long row = long(below(11));
        float t = below(2) ? single() : float(int(below(200000)) * 2 + 1) / 2 * float(row + 1);
        if (below(2)) t = std::nextafter(t, below(2) ? INFINITY : -INFINITY);
        ASSERT_EQ(outcome([&] { return wavePhase(t, row); }),
                  outcome([&] { return wideRoundToInt32((long double)t / (row + 1)); }))
            << std::hexfloat << t << " / " << row + 1;
    }
}

TEST_F(DoubleArithmetic, TrigTablesAreTheX87s) {
    TrigTable sines("sinTable"), cosines("cosTable");
    buildTrigTables(sines, cosines);
    for (int i = 0; i <= 359; ++i) {
        float a = float((long double)i * (long double)TRIG_PI / 180.0L);
        EXPECT_TRUE(sameSingle(sines[i], float(std::sin((long double)a)))) << i;
        EXPECT_TRUE(sameSingle(cosines[i], float(std::cos((long double)a)))) << i;
    }
}
