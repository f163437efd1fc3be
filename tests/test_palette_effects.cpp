// test_palette_effects.cpp -- fades frame by frame, the step operations' 64-call cycle,
// inversion and rotation, with every retrace and register write observed
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "palette/palette_effects.h"
#include "platform/headless/headless.h"
#include "runtime/error.h"
#include "tests/error_of.h"

namespace {
using Rgb = std::array<int, 3>;
using Registers = std::array<uint8_t, 768>;

// Keeps the registers as they stood at each retrace: what the previous frame wrote.
struct RecordingPlatform : HeadlessPlatform {
    // Grows by one snapshot per retrace and is not emptied by SetUp, so a test that runs several
    // fades clears it before each one it inspects.
    std::vector<Registers> atRetrace;
    // The snapshot is taken before the base class call, so it shows what stood in the registers
    // when the wait began. The base call must stay, because the tests also read the headless
    // platform's own retraceWaits.
    void waitRetrace() override {
        Registers r{};
        dac.snapshot(r);
        atRetrace.push_back(r);
        HeadlessPlatform::waitRetrace();
    }
};

// Every component stays in 0..63, so a 6-bit register holds it unchanged, and neighbouring entries
// differ, so a write to the wrong entry shows. Entry 63 gives (63, 84 mod 64, 105 mod 64) = (63,
// 20, 41). The pattern repeats every 64 entries.
Rgb seedColour(int n) {
    return {n % 64, (n + 21) % 64, (n + 42) % 64};
}

struct PaletteEffectsTest : ::testing::Test {
    RecordingPlatform p;

    // Loops also call this by hand to start a case from the seed colours and zeroed step counters.
    // It leaves atRetrace and retraceWaits alone, and the seeding itself adds register writes, so
    // a test must read generation() after this call, not before.
    void SetUp() override {
        installPlatform(&p);
        paletteStepCounters = {};
        for (int n = 0; n < 256; ++n) set(n, seedColour(n));
    }
    // The platform is a member of the fixture, so the global pointer has to be dropped before the
    // fixture is destroyed.
    void TearDown() override { installPlatform(nullptr); }

    // One index write is enough for three components, because the registers advance by themselves
    // from red to green to blue.
    void set(int n, Rgb c) {
        p.dac.setWriteIndex(uint8_t(n));
        for (int v : c) p.dac.writeComponent(int16_t(v));
    }
    Registers registers() {
        Registers r{};
        p.dac.snapshot(r);
        return r;
    }
    // Each entry takes three bytes in red, green, blue order, so entry 7 starts at byte 21.
    static Rgb at(const Registers& r, int n) {
        std::size_t i = std::size_t(n) * 3;
        return {r[i], r[i + 1], r[i + 2]};
    }
    Rgb entry(int n) { return at(registers(), n); }
    // A block equal to the present registers. Used as a fade target with a few bytes changed, it
    // leaves all other entries fading to their own colour.
    PaletteBlock block() {
        Registers r = registers();
        return PaletteBlock(r.begin(), r.end());
    }
    // The registers after each frame of the fade just run.
    std::vector<Registers> frames() {
        // The first snapshot precedes the fade's first write and is dropped; the last frame has no
        // retrace after it, so the present registers are appended. A fade of 2 steps gives
        // snapshots s0 and s1, and the result is s1 and the final state. The test for empty avoids
        // stepping past the end of an empty vector.
        std::vector<Registers> f(p.atRetrace.begin() + (p.atRetrace.empty() ? 0 : 1),
                                 p.atRetrace.end());
        f.push_back(registers());
        return f;
    }
};

using Fade = std::function<void(int16_t& steps)>;
} // namespace

TEST_F(PaletteEffectsTest, FadeToBlackTakesOneRetracePerStep) {
    // The generation counter rises by one for each component written, so 70 frames of 256 entries
    // with 3 components add 53,760. Entries already at their target are written again in each
    // frame.
    uint32_t writes = p.dac.generation();
    int16_t steps = 70;
    fadeToColour(0, 0, 0, steps);
    EXPECT_EQ(steps, 70);
    EXPECT_EQ(p.retraceWaits, 70);
    EXPECT_EQ(registers(), Registers{});
    EXPECT_EQ(p.dac.generation(), writes + 70 * 768);
    // Entry 63 starts at (63, 20, 41): after 35 of 70 frames red is at 31.5 give or take the
    // float error of 35 additions, so it shows 31 or 32, never a value far off the line.
    Rgb half = at(frames()[34], 63);
    EXPECT_GE(half[0], 31);
    EXPECT_LE(half[0], 32);
}

TEST_F(PaletteEffectsTest, FramesRoundToNearestWithTiesToEven) {
    struct Case {
        int from, to;
        int16_t steps;
        std::vector<int> shown; // the component after each frame
    };
    // The exact values behind the longer rows: 0 to 1 in 4 steps passes 0.25, 0.5, 0.75 and 1,
    // where the tie at 0.5 goes to the even 0; 63 to 0 in 3 steps moves by -21 a frame.
    const Case cases[] = {
        {10, 11, 2, {10, 11}}, // 10.5 shows as 10
        {10, 13, 2, {12, 13}}, // 11.5 shows as 12
        {10, 9, 2, {10, 9}},   // 9.5 shows as 10
        {0, 5, 2, {2, 5}},     // 2.5 shows as 2
        {0, 63, 2, {32, 63}},  // 31.5 shows as 32
        {0, 1, 4, {0, 0, 1, 1}}, {63, 0, 3, {42, 21, 0}},
        {20, 100, 1, {36}}, // 100 handed over as its low 8 bits, held as 6: 36
    };
    // The same arithmetic in a range form toward a colour and a whole form toward a block.
    for (int form = 0; form < 2; ++form) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(form) + ": " + std::to_string(c.from) + " to " +
                         std::to_string(c.to));
            set(7, {c.from, c.from, c.from});
            // Without this, frames() would also return the snapshots of earlier cases and the list
            // of shown values would be too long.
            p.atRetrace.clear();
            int16_t steps = c.steps;
            if (form == 0) {
                int16_t first = 7, last = 7;
                fadeRangeToColour(first, last, int16_t(c.to), int16_t(c.to), int16_t(c.to), steps);
            } else {
                // Starting from the present registers keeps entries 6 and 8 at their seed colours
                // although this form writes the whole palette. Bytes 21..23 are entry 7.
                PaletteBlock target = block();
                target[21] = target[22] = target[23] = uint8_t(c.to);
                fadeToPalette(target, steps);
            }
            std::vector<int> shown;
            for (const Registers& r : frames()) {
                Rgb e = at(r, 7);
                // All three components start and end alike, so a difference between them would
                // mean one channel is computed in another way.
                EXPECT_EQ(e[0], e[1]);
                EXPECT_EQ(e[0], e[2]);
                shown.push_back(e[0]);
            }
            EXPECT_EQ(shown, c.shown);
            EXPECT_EQ(entry(6), seedColour(6));
            EXPECT_EQ(entry(8), seedColour(8));
        }
    }
}

TEST_F(PaletteEffectsTest, StepsBelowOneBecomeOneInTheCallersVariable) {
    PaletteBlock grey(768, 30);
    struct Case {
        const char* what;
        Fade run;
        Rgb entry5;
    };
    // The lambdas hide the different parameter lists. Entry 5 lies in every range used here, so it
    // alone is enough to tell that the target was reached.
    const Case cases[] = {
        {"fadeToColour", [](int16_t& s) { fadeToColour(1, 2, 3, s); }, {1, 2, 3}},
        {"fadeToPalette", [&](int16_t& s) { fadeToPalette(grey, s); }, {30, 30, 30}},
        {"fadeRangeToColour",
         [](int16_t& s) {
             int16_t first = 5, last = 5;
             fadeRangeToColour(first, last, 1, 2, 3, s);
         },
         {1, 2, 3}},
        {"fadeRangeToPalette",
         [&](int16_t& s) {
             int16_t first = 5, last = 5;
             fadeRangeToPalette(first, last, grey, s);
         },
         {30, 30, 30}},
    };
    for (const Case& c : cases) {
        // The three values cover zero, an ordinary negative and the lowest int16_t, which has no
        // positive counterpart in that type.
        for (int16_t given : {int16_t(0), int16_t(-5), int16_t(-32768)}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(given));
            // The previous case left entry 5 at its target, so without a new seed a fade that did
            // nothing could pass. The retrace count needs its own reset.
            SetUp();
            p.retraceWaits = 0;
            int16_t steps = given;
            c.run(steps);
            EXPECT_EQ(steps, 1);
            EXPECT_EQ(p.retraceWaits, 1);
            EXPECT_EQ(entry(5), c.entry5);
        }
    }
}

TEST_F(PaletteEffectsTest, RangeFadesPutTheRangeInOrderAndWriteOnlyIt) {
    // Block entry n: (n mod 64, 63 - n mod 64, 5).
    PaletteBlock target(768);
    // Red and green depend on the entry number, so a fade that read the block from its start
    // rather than from the range's first entry would end in the wrong colours.
    for (std::size_t n = 0; n < 256; ++n) {
        target[3 * n] = uint8_t(n % 64);
        target[3 * n + 1] = uint8_t(63 - n % 64);
        target[3 * n + 2] = 5;
    }
    // The fields lo and hi are what first and last must hold after the call, and they also bound
    // the entries that may change.
    struct Case {
        const char* what;
        std::function<void(int16_t&, int16_t&, int16_t&)> run;
        int16_t first, last;
        int lo, hi;
        std::function<Rgb(int)> finalColour;
    };
    const Case cases[] = {
        {"fadeRangeToColour 20..10",
         [](int16_t& f, int16_t& l, int16_t& s) { fadeRangeToColour(f, l, 63, 0, 0, s); }, 20, 10,
         10, 20,
         [](int) {
             return Rgb{63, 0, 0};
         }},
        {"fadeRangeToPalette 30..28: the block's own entries 28..30",
         [&](int16_t& f, int16_t& l, int16_t& s) { fadeRangeToPalette(f, l, target, s); }, 30, 28,
         28, 30,
         [](int n) {
             // For 28..30 the entry number is below 64, so n mod 64 is n itself.
             return Rgb{n, 63 - n, 5};
         }},
        {"fadeRangeToPalette 255..255",
         [&](int16_t& f, int16_t& l, int16_t& s) { fadeRangeToPalette(f, l, target, s); }, 255, 255,
         255, 255,
         [](int) {
             // 255 mod 64 is 63, which makes the block's last entry (63, 0, 5).
             return Rgb{63, 0, 5};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        p.atRetrace.clear();
        uint32_t writes = p.dac.generation();
        int16_t first = c.first, last = c.last, steps = 3;
        c.run(first, last, steps);
        EXPECT_EQ(first, c.lo);
        EXPECT_EQ(last, c.hi);
        // Three frames, three components and the width of the range: 10..20 has 11 entries and so
        // gives 99 writes.
        EXPECT_EQ(p.dac.generation(), writes + uint32_t(3 * 3 * (c.hi - c.lo + 1)));
        // Each frame is checked, not just the last, so an entry outside the range that changed and
        // was later put back would still be caught.
        for (const Registers& r : frames())
            for (int n = 0; n < 256; ++n)
                if (n < c.lo || n > c.hi) { ASSERT_EQ(at(r, n), seedColour(n)) << n; }
        for (int n = c.lo; n <= c.hi; ++n) EXPECT_EQ(entry(n), c.finalColour(n)) << n;
    }
}

TEST_F(PaletteEffectsTest, FadeFailuresComeBeforeAnyRetraceOrRegisterWrite) {
    const PaletteBlock good(768, 1), shortBlock(767, 1);
    struct Case {
        const char* what;
        std::function<void()> run;
        int code;
        std::string subject;
    };
    // Code 9 goes with an entry outside 0..255 and a subject naming that entry; code 5 goes with a
    // block of fewer than 768 bytes and an empty subject.
    const Case cases[] = {
        {"range from -1",
         [] {
             int16_t f = -1, l = 3, s = 4;
             fadeRangeToColour(f, l, 0, 0, 0, s);
         },
         9, "fadeEntry(-1)"},
        {"range to 256, given backwards, steps 0: the variables are already set",
         [] {
             // The variables are local to the lambda, so they are checked in the handler, and the
             // error is then thrown on for errorOf to examine. They show that ordering the range
             // and raising steps to 1 both come before the range check.
             int16_t f = 256, l = 250, s = 0;
             try {
                 fadeRangeToColour(f, l, 0, 0, 0, s);
             } catch (const RuntimeError&) {
                 EXPECT_EQ(f, 250);
                 EXPECT_EQ(l, 256);
                 EXPECT_EQ(s, 1);
                 throw;
             }
         },
         9, "fadeEntry(256)"},
        {"palette range to 300",
         [&] {
             // The subject names 256, the first entry past the end, and not the 300 that was
             // passed.
             int16_t f = 0, l = 300, s = 2;
             fadeRangeToPalette(f, l, good, s);
         },
         9, "fadeEntry(256)"},
        {"whole fade to a 767-byte block",
         [&] {
             int16_t s = 2;
             fadeToPalette(shortBlock, s);
         },
         5, ""},
        {"a one-entry range still reads the whole block",
         [&] {
             int16_t f = 0, l = 0, s = 2;
             fadeRangeToPalette(f, l, shortBlock, s);
         },
         5, ""},
        {"the block is read before the range is checked",
         [&] {
             // Both arguments are bad here, and code 5 instead of 9 shows which check comes first.
             int16_t f = -1, l = 0, s = 2;
             fadeRangeToPalette(f, l, PaletteBlock(100, 1), s);
         },
         5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t writes = p.dac.generation();
        long waits = p.retraceWaits;
        RuntimeError e = errorOf(c.run);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.subject, c.subject);
        EXPECT_EQ(p.dac.generation(), writes);
        EXPECT_EQ(p.retraceWaits, waits);
    }
}

// A 6-bit component is at most 63 away from its target, so 63 steps of one unit are enough from
// any start. Red climbs the full distance here, green falls it and blue has nothing to do.
TEST_F(PaletteEffectsTest, StepOperationsReachTheTargetIn63CallsAndRestOnThe64th) {
    PaletteBlock target(768, 0);
    for (int n = 0; n < 4; ++n) target[std::size_t(n) * 3] = 63;
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"stepRangeToColour",
         [] {
             int16_t f = 0, l = 3;
             stepRangeToColour(f, l, 63, 0, 30);
         }},
        {"stepRangeToPalette",
         [&] {
             int16_t f = 0, l = 3;
             PaletteBlock t = target;
             for (int n = 0; n < 4; ++n) t[std::size_t(n) * 3 + 2] = 30;
             stepRangeToPalette(f, l, t);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case makes 65 calls and so leaves its counter in mid-cycle; the call numbers below
        // hold only from zero.
        paletteStepCounters = {};
        for (int n = 0; n < 4; ++n) set(n, {0, 63, 30});
        c.call();
        EXPECT_EQ(entry(0), (Rgb{1, 62, 30}));
        for (int k = 2; k <= 63; ++k) c.call();
        for (int n = 0; n < 4; ++n) EXPECT_EQ(entry(n), (Rgb{63, 0, 30})) << n;
        EXPECT_EQ(entry(4), seedColour(4));

        // The entries go back to their start so that the 65th call has a visible step to make. The
        // write count is read after this, since set() writes registers too.
        for (int n = 0; n < 4; ++n) set(n, {0, 63, 30});
        uint32_t writes = p.dac.generation();
        c.call(); // the 64th
        EXPECT_EQ(p.dac.generation(), writes);
        c.call(); // the 65th steps as the first did
        EXPECT_EQ(entry(0), (Rgb{1, 62, 30}));
    }
}

TEST_F(PaletteEffectsTest, EachStepOperationCountsOnlyItsOwnCalls) {
    const PaletteBlock target(768, 0);
    auto colourCall = [] {
        int16_t f = 0, l = 0;
        stepRangeToColour(f, l, 0, 0, 0);
    };
    auto paletteCall = [&] {
        int16_t f = 0, l = 0;
        stepRangeToPalette(f, l, target);
    };
    // From any phase, 64 consecutive calls hold exactly one that writes nothing.
    for (int k = 0; k < 10; ++k) colourCall();
    // Ten calls came before, so these are calls 11 to 74 and the resting one is the 64th.
    int resting = 0;
    for (int k = 0; k < 64; ++k) {
        uint32_t writes = p.dac.generation();
        colourCall();
        if (p.dac.generation() == writes) ++resting;
    }
    EXPECT_EQ(resting, 1);

    // The colour counter stands at 10; 60 palette calls leave it there.
    for (int k = 0; k < 60; ++k) paletteCall();
    // From 10, another 53 calls bring the colour counter to 63, so the call after them rests. Had
    // the 60 palette calls counted too, the rest would fall elsewhere.
    for (int k = 0; k < 53; ++k) colourCall();
    uint32_t writes = p.dac.generation();
    colourCall();
    EXPECT_EQ(p.dac.generation(), writes);
    writes = p.dac.generation();
    // Entry 0 has been black since the earlier calls, yet three writes are expected: a step that
    // is not resting writes its range even when nothing changes.
    paletteCall(); // the palette counter's 61st
    EXPECT_EQ(p.dac.generation(), writes + 3);
}

TEST_F(PaletteEffectsTest, StepDirectionsRangeOrderAndRangesPast255) {
    set(3, {10, 20, 30});
    int16_t first = 5, last = 3;
    stepRangeToColour(first, last, 20, 20, 20);
    // Each component moves one unit toward 20 on its own: 10 rises to 11, 20 stays and 30 falls to
    // 29.
    EXPECT_EQ(entry(3), (Rgb{11, 20, 29}));
    EXPECT_EQ(entry(5), (Rgb{6, 25, 46})); // from (5, 26, 47)
    EXPECT_EQ(entry(6), seedColour(6));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 5);

    // On its resting call stepRangeToColour has already ordered the range; the palette step
    // leaves it as given.
    const PaletteBlock black(768, 0);
    // With 63 calls already counted, the next call of either operation is its resting 64th.
    paletteStepCounters = {63, 63};
    first = 5, last = 3;
    stepRangeToColour(first, last, 0, 0, 0);
    EXPECT_EQ(first, 3);
    first = 5, last = 3;
    stepRangeToPalette(first, last, black);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 3);
    // The cycle has started again, so this call steps and now puts the range in order.
    stepRangeToPalette(first, last, black);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 5);

    // Past 255: the colour step wraps to entry 0, the palette step stops at 256.
    SetUp();
    first = 254, last = 257;
    stepRangeToColour(first, last, 0, 0, 0);
    // Entry 254 starts at (62, 19, 40). Index 257 reaches entry 1, which starts at (1, 22, 43),
    // while entry 2 lies outside the range and must keep its seed.
    EXPECT_EQ(entry(254), (Rgb{61, 18, 39}));
    EXPECT_EQ(entry(1), (Rgb{0, 21, 42}));
    EXPECT_EQ(entry(2), seedColour(2));

    SetUp();
    first = 254, last = 257;
    // Unlike a fade, this step fails partway: entries 254 and 255 have already moved one unit when
    // 256 is reached, and they are not put back.
    RuntimeError e = errorOf([&] { stepRangeToPalette(first, last, black); });
    EXPECT_EQ(e.code, 9);
    EXPECT_EQ(e.subject, "stepTarget(256)");
    EXPECT_EQ(entry(255), (Rgb{62, 19, 40}));
    EXPECT_EQ(entry(0), seedColour(0));

    uint32_t writes = p.dac.generation();
    first = 1, last = 0; // the targets fail before the range is put in order
    EXPECT_EQ(errorOf([&] { stepRangeToPalette(first, last, PaletteBlock(767)); }).code, 5);
    EXPECT_EQ(p.dac.generation(), writes);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 0);
}

TEST_F(PaletteEffectsTest, InversionTwiceRestoresEveryEntry) {
    const Registers seeded = registers();
    set(9, {0, 10, 63});
    // Each component v becomes 63 - v, so (0, 10, 63) turns into (63, 53, 0), and a second pass
    // gives v back.
    invertPalette();
    EXPECT_EQ(entry(9), (Rgb{63, 53, 0}));
    EXPECT_EQ(entry(200), (Rgb{55, 34, 13})); // from (8, 29, 50)
    invertPalette();
    set(9, seedColour(9));
    // Entry 9 was changed after the snapshot was taken, so it must get its seed colour again
    // before the whole palettes can be compared.
    EXPECT_EQ(registers(), seeded);
}

TEST_F(PaletteEffectsTest, RotationMovesTheRangeByOnePlace) {
    const Rgb A{1, 1, 1}, B{2, 2, 2}, C{3, 3, 3}, D{4, 4, 4}, E{5, 5, 5};
    using Rotate = void (*)(int16_t&, int16_t&);
    // The list named after holds each entry of the range with its expected colour; entries not
    // listed must stay as they are.
    struct Case {
        const char* what;
        Rotate run;
        int16_t first, last;
        std::vector<std::pair<int, Rgb>> after;
    };
    // Down gives each entry the colour of the next and the last one that of the first; up does the
    // reverse. Range 254..256 covers entries 254, 255 and 0 with D, E and A, so down leaves E, A
    // and D.
    const Case cases[] = {
        {"down 0..2", rotateRangeDown, 0, 2, {{0, B}, {1, C}, {2, A}}},
        {"up 0..2", rotateRangeUp, 0, 2, {{0, C}, {1, A}, {2, B}}},
        {"down 2..0", rotateRangeDown, 2, 0, {{0, B}, {1, C}, {2, A}}},
        {"up 1..1", rotateRangeUp, 1, 1, {{1, B}}},
        {"down 254..256 wraps to entry 0", rotateRangeDown, 254, 256, {{254, E}, {255, A}, {0, D}}},
        {"up 254..256 wraps to entry 0", rotateRangeUp, 254, 256, {{254, A}, {255, D}, {0, E}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        set(0, A);
        set(1, B);
        set(2, C);
        set(254, D);
        set(255, E);
        // Taken after the five colours are set and then patched from the list, so the comparison
        // covers all 256 entries.
        Registers expected = registers();
        for (const auto& [n, colour] : c.after)
            for (std::size_t k = 0; k < 3; ++k)
                expected[std::size_t(n) * 3 + k] = uint8_t(colour[k]);
        uint32_t writes = p.dac.generation();
        int16_t first = c.first, last = c.last;
        c.run(first, last);
        EXPECT_EQ(registers(), expected);
        // Each entry of the range is written once, even in the range 1..1, where the colour does
        // not change.
        EXPECT_EQ(p.dac.generation(), writes + uint32_t(3 * c.after.size()));
        // The range 2..0 must come back in order, and the end 256 must not come back wrapped to 0.
        EXPECT_LE(first, last);
    }
}
