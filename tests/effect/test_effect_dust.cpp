/*
 * Checks the dust puffs of kinds 1 and 56 and the sprays of kinds 49 and 76, from the values their
 * setup leaves to the commands they draw. A test requests an effect, reads its fields, then steps
 * frames and compares position, speed, scale and the translucent display list. The effect work is
 * reset between most cases so that first_of() returns the latest effect and the list holds just
 * its commands. Drawing checks go by a command's place in the list, so adding or reordering
 * commands in an effect moves the indexes used here.
 */
#include "effect_scene.h"

#include <cmath>

using namespace effect_test;

extern u8 ef_dust01_0[], ef_dust01_1[];
extern Gfx ef_dust01_modelT[], ef_yukihane01_00_modelT[], ef_sunahane01_00_modelT[];

namespace {

// Red is widened before the shift: 230 << 24 does not fit a signed int, and a negative result
// would fill the upper half of the u64.
u64 rgba(u8 r, u8 g, u8 b, u8 a) { return ((u64)r << 24) | (g << 16) | (b << 8) | a; }

// The commands an effect appended after the controller's two presets.
std::vector<Cmd> kind_cmds(const std::vector<Cmd>& xlu) { return {xlu.begin() + 1, xlu.end()}; }

}  // namespace

TEST_F(EffectScene, DustVariantsStartAsTheirTableSays) {
    place_player({0, 0, 0});
    build();
    const s16 east = 0x4000;  // facing +x
    struct Case {
        s16 variant;
        xyz_t pos;  // after the init's move, made at (100, 50, 100) facing east
        xyz_t velocity;
        xyz_t acceleration;
        f32 scale;
    } cases[] = {
        {0, {115, 35, 100}, {0.5f, 1, 0}, {0, 0, 0}, 0.007f},
        {1, {100, 50, 100}, {-1.5f, 1, 0}, {0.075f, -0.05f, 0}, 0.01f},
        {2, {100, 50, 100}, {-1.0f, 1, 0}, {0.075f, -0.05f, 0}, 0.01f},
        {3, {100, 50, 100}, {0, 1, 0}, {0.075f, -0.05f, 0}, 0.01f},
        {4, {100, 55, 100}, {0.25f, 0, 0}, {0, 0.1f, 0}, 0.015f},
        {5, {100, 50, 100}, {0, 1, 0}, {0.075f, -0.05f, 0}, 0.01f},
        {6, {100, 50, 100}, {0, 1, 0}, {0.075f, -0.05f, 0}, 0.01f},
        {7, {100, 50, 100}, {0, 1, 0}, {0.075f, -0.05f, 0}, 0.01f},
        {8, {100, 50, 100}, {-2.0f, 1, 0}, {0.075f, -0.05f, 0}, 0.01f},
        {9, {125, 50, 100}, {0.75f, 1, 0}, {0.075f, -0.05f, 0}, 0.007f},
        {10, {100, 55, 100}, {0.25f, 0, 0}, {0, 0.1f, 0}, 0.0225f},
    };
    // Facing +x puts forward motion on x and leaves z at 100. Variant 0 starts 15 ahead and 15
    // down, variant 9 starts 25 ahead at the same height, and a negative x speed, as in variants
    // 1, 2 and 8, carries the puff backwards.
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        eEC_request(1, {100, 50, 100}, 2, east, game(), 65535, 0, c.variant);
        eEC_Effect* e = first_of(1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->timer, 18);
        EXPECT_TRUE(near(e->position, c.pos, 1e-3f)) << c.variant;
        EXPECT_TRUE(near(e->velocity, c.velocity, 1e-3f)) << c.variant;
        EXPECT_TRUE(near(e->acceleration, c.acceleration, 1e-3f)) << c.variant;
        EXPECT_FLOAT_EQ(e->scale.y, c.scale);
    }
}

TEST_F(EffectScene, DustRisesGrowsAndFades) {
    place_player({0, 0, 0});
    build();
    // Variant 4 does not rise at first, floats up and grows.
    eEC_request(1, {0, 0, 0}, 2, 0, game(), 65535, 0, 4);
    eEC_Effect* e = first_of(1);
    frame();
    EXPECT_FLOAT_EQ(e->velocity.y, 0.1f);
    // The setup lifts the puff to 5 and the first frame adds 0.1, so the speed is updated before
    // the position. The scale is recomputed in the same frame, which replaces the 0.015 of the
    // setup with 0.012.
    EXPECT_FLOAT_EQ(e->position.y, 5.1f);
    EXPECT_FLOAT_EQ(e->scale.x, 0.012f);

    // A white puff: alpha 255 at first, 200 in between, 0 in its last pair,
    // never drawn after 17 frames; the two textures blend by frame.
    eEC_InitEffectControlWork();
    eEC_request(1, {0, 0, 0}, 2, 0, game(), 65535, 0, 3);
    std::vector<u64> alphas;
    // Runs past the puff's end on purpose. Frames without commands are skipped, so the size of
    // alphas is the number of frames drawn.
    for (s32 i = 0; i < 20; i++) {
        frame();
        const auto cmds = kind_cmds(translucent());
        if (cmds.empty()) continue;
        // The order is a display list call, a matrix load, a matrix multiply, textures on segments
        // 8 and 9, the primitive colour and the model call.
        ASSERT_EQ(cmds.size(), 7u);
        EXPECT_EQ(cmds[0].w0 >> 24, 0xDEu);
        EXPECT_EQ(cmds[1].w0, 0xDA380003u);
        EXPECT_EQ(cmds[2].w0, 0xDA380001u);
        EXPECT_EQ(cmds[3].w0, 0xDB060020u);
        EXPECT_EQ(cmds[4].w0, 0xDB060024u);
        EXPECT_EQ(cmds[6], (Cmd{0xDE000000u, gfx_addr(ef_dust01_modelT)}));
        if (i == 1) {
            EXPECT_EQ(cmds[3].w1, gfx_addr(ef_dust01_0));
            EXPECT_EQ(cmds[4].w1, gfx_addr(ef_dust01_1));
            // The low byte is the blend fraction: 0x80 of 256 puts the second frame halfway
            // between the two textures.
            EXPECT_EQ(cmds[5].w0, 0xFA000080u);
        }
        alphas.push_back(cmds[5].w1 & 0xFF);
    }
    ASSERT_EQ(alphas.size(), 17u);
    EXPECT_EQ(alphas.front(), 255u);
    // Index 14 is the 15th drawn frame, the last before the final pair.
    EXPECT_EQ(alphas[14], 200u);
    EXPECT_EQ(alphas.back(), 0u);

    // Variant 5 is tinted.
    eEC_InitEffectControlWork();
    eEC_request(1, {0, 0, 0}, 2, 0, game(), 65535, 0, 5);
    frame();
    // Command 5 is the primitive colour, here at the same full alpha a white puff starts with.
    EXPECT_EQ(kind_cmds(translucent())[5].w1, rgba(230, 150, 100, 255));
}

TEST_F(EffectScene, TumbleDustWaitsThenDrifts) {
    place_player({0, 0, 0});
    build();
    struct Case {
        s16 variant;
        s16 timer;
        f32 final_scale;
        f32 forward;
    } cases[] = {{7, 36, 0.015f, 5.5f}, {1, 32, 0.02f, 3.75f}, {0, 34, 0.015f, 3.5f}, {9, 30, 0.015f, 3.0f},
                 {6, 30, 0.02f, 5.5f}};
    // At angle 0 forward is +z, so the forward speed is read from velocity.z. The scale to be
    // reached waits in offset.x, while the current one starts smaller.
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        eEC_request(56, {0, 0, 0}, 2, 0, game(), 65535, 3, c.variant);
        eEC_Effect* e = first_of(56);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->timer, c.timer);
        EXPECT_EQ(e->arg_a, 3);
        EXPECT_FLOAT_EQ(e->offset.x, c.final_scale);
        EXPECT_FLOAT_EQ(e->velocity.z, c.forward);
    }
    // Variant 7 waits 6 frames without moving, at full alpha and 0.005.
    eEC_Effect* e = first_of(56);
    eEC_InitEffectControlWork();
    eEC_request(56, {0, 0, 0}, 2, 0, game(), 65535, 0, 7);
    e = first_of(56);
    // These 6 frames come out of variant 7's timer of 36, leaving 30 for the drift.
    for (s32 i = 0; i < 6; i++) {
        frame();
        EXPECT_TRUE(near(e->position, {0, 0, 0}, 0)) << i;
        EXPECT_FLOAT_EQ(e->scale.x, 0.005f);
        EXPECT_EQ(kind_cmds(translucent())[5].w1 & 0xFF, 255u);
    }
    frame();
    EXPECT_FLOAT_EQ(e->position.y, 0.55f);
    // The first move covers 5.45 rather than the 5.5 it started with, so the slowdown applies
    // before the position changes.
    EXPECT_FLOAT_EQ(e->position.z, 5.45f);
    EXPECT_FLOAT_EQ(e->acceleration.y, 0.05f * 0.8944272f);
}

TEST_F(EffectScene, SnowAndSandSprays) {
    place_player({0, 0, 0});
    build();
    eEC_request(49, {0, 10, 0}, 2, 0x1234, game(), 65535, 5, 6);
    eEC_Effect* e = first_of(49);
    ASSERT_NE(e, nullptr);
    // Kind 49 has a single form: the 5 and 6 passed in are overwritten with 0.
    EXPECT_EQ(e->arg_a, 0);
    EXPECT_EQ(e->arg_b, 0);
    EXPECT_FLOAT_EQ(e->position.y, 10.5f);
    // Stops one frame before the end, while there is still something to draw. The speed left is
    // 0.5 - 0.3 = 0.2, and the 16th frame below removes the effect.
    for (s32 i = 0; i < 15; i++) frame();
    // Still rising at its end: 0.5 - 0.02 a frame.
    EXPECT_GT(e->velocity.y, 0.0f);
    EXPECT_NEAR(e->velocity.y, 0.5f - 15 * 0.02f, 1e-5);
    const auto cmds = kind_cmds(translucent());
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[1].w0, 0xDA380003u);
    EXPECT_EQ(cmds[3], (Cmd{0xFA000082u, rgba(50, 80, 120, 230)}));
    EXPECT_EQ(cmds[4], (Cmd{0xFB000000u, rgba(0, 0, 0, 255)}));
    EXPECT_EQ(cmds[5].w1, gfx_addr(ef_yukihane01_00_modelT));
    frame();
    EXPECT_EQ(live_of(49), 0);

    // Motion 2 of the sand spray runs along the facing at unit speed with
    // no gravity; the made position moves down 3 and along world z.
    eEC_request(76, {0, 10, 0}, 2, 0x4000, game(), 65535, 2, 0);
    e = first_of(76);
    ASSERT_NE(e, nullptr);
    // The facing is +x, yet the shift of 5 is on z: the setup does not turn it with the angle.
    EXPECT_TRUE(near(e->position, {0, 7, 5}));
    // The two offsets hold the same 0.005 and 0.01 between which the scale is worked out below.
    EXPECT_FLOAT_EQ(e->offset.x, 0.005f);
    EXPECT_FLOAT_EQ(e->offset.y, 0.01f);
    frame();
    EXPECT_TRUE(near(e->position, {1, 7.5f, 5}, 1e-4f));
    EXPECT_TRUE(near(e->velocity, {1, 0.5f, 0}, 1e-4f));
    EXPECT_FLOAT_EQ(e->scale.x, eEL_CalcAdjust(16, 0, 16, 0.01f, 0.005f));
    const auto sand = kind_cmds(translucent());
    ASSERT_EQ(sand.size(), 6u);
    // The sand sets its colour before its matrices, the reverse of the snow spray, so the same
    // commands sit at other indexes.
    EXPECT_EQ(sand[1], (Cmd{0xFA000082u, rgba(20, 20, 20, 255)}));
    EXPECT_EQ(sand[3].w0, 0xDA380003u);
    EXPECT_EQ(sand[5].w1, gfx_addr(ef_sunahane01_00_modelT));
}
