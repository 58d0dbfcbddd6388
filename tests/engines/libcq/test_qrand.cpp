// The shared random numbers and the game's sleeps.
#include "libcq/csleep.h"
#include "libcq/qrand.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

u32 float_bits(f32 f) {
    u32 bits;
    memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The seed whose successor is `next`: the multiplier is odd, so it has an
// inverse modulo 2^32 (Newton's iteration doubles the good bits each step).
u32 seed_before(u32 next) {
    const u32 a = 1664525u;
    u32 inv = a;
    for (int i = 0; i < 5; ++i) inv *= 2u - a * inv;
    return (next - 1013904223u) * inv;
}

TEST(Qrand, SequenceFromSeedZero) {
    sqrand(0);
    const u32 expected[] = {1013904223u, 1196435762u, 3519870697u, 2868466484u};
    for (u32 e : expected) EXPECT_EQ(qrand(), e);
    EXPECT_EQ(__qrand_idum, 2868466484u);
}

TEST(Qrand, FloatsTakeTheTop23BitsOfTheSharedSeed) {
    sqrand(0);
    const f32 f = fqrand();
    EXPECT_EQ(__qrand_idum, 1013904223u) << "fqrand advances the shared seed";
    EXPECT_EQ(__qrand_itemp, (1013904223u >> 9) | 0x3F800000u);
    EXPECT_EQ(f, static_cast<f32>(1013904223u >> 9) / 8388608.0f);
    EXPECT_NEAR(f, 0.2360, 0.0001);
    EXPECT_EQ(qrand(), 1196435762u) << "qrand continues from fqrand's draw";

    sqrand(0);
    const f32 g = fqrand2();
    EXPECT_EQ(float_bits(g + 1.5f), __qrand_itemp);
    EXPECT_FLOAT_EQ(g, f - 0.5f);
}

TEST(Qrand, FloatRangesAtTheExtremes) {
    struct Case {
        u32 next_seed;
        f32 fq;   // fqrand
        f32 fq2;  // fqrand2
    };
    const Case cases[] = {
        {0x00000000u, 0.0f, -0.5f},
        {0x000001FFu, 0.0f, -0.5f},                         // low 9 bits are dropped
        {0xFFFFFFFFu, 1.0f - 1.0f / 8388608.0f, 0.5f - 1.0f / 8388608.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next_seed);
        sqrand(seed_before(c.next_seed));
        EXPECT_EQ(fqrand(), c.fq);
        sqrand(seed_before(c.next_seed));
        const f32 v = fqrand2();
        EXPECT_EQ(v, c.fq2);
        EXPECT_LT(v, 0.5f);
    }
}

TEST(GameSleep, GameCodeGetsItsOwnUsleep) {
#define PI_STR2(x) #x
#define PI_STR(x) PI_STR2(x)
    EXPECT_STREQ(PI_STR(usleep(5)), "cq_usleep(5)");
    // A minute of game sleep returns at once; the test would time out otherwise.
    EXPECT_EQ(usleep(60u * 1000u * 1000u), 0);
    csleep(40500000ull * 60);
}

}  // namespace
