// Steam and smoke: the locomotive's puffs, the rice-cake steam's picture on
// the play counter, the noodle, stew and bath steam.
#include "effect_scene.h"

using namespace effect_test;

extern u8 ef_mitiyuge01_0_int_i4[], ef_motiyuge01_1_int_i4[], ef_motiyuge01_2_int_i4[];

namespace {

constexpr xyz_t kAt = {1300, 40, 1300};

u64 seg8(const std::vector<Cmd>& cmds) {
    for (const Cmd& c : cmds)
        if (c.w0 == 0xDB060020u) return c.w1;
    return 0;
}

}  // namespace

TEST_F(PlainFieldScene, ChimneySmokeRisesOrDriftsAlongItsAngle) {
    for (s16 drift = 0; drift < 2; drift++) {
        eEC_InitEffectControlWork();
        eEC_request(35, kAt, 1, 0x4000, game(), 65535, drift, 0);
        eEC_Effect* e = first_of(35);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->arg_b, 0x4000) << "the angle travels in arg_b";
        const xyz_t p = e->position;
        frame();
        EXPECT_FLOAT_EQ(e->position.y, p.y + 2.2f);
        EXPECT_NEAR(e->position.x, p.x + (drift ? 0.2f : 0.0f), 1e-4f);
        EXPECT_NEAR(e->position.z, p.z, 1e-4f);
        for (s32 i = 1; i < 79; i++) frame();
        EXPECT_NE(first_of(35), nullptr);
        frame();
        EXPECT_EQ(first_of(35), nullptr) << "80 frames";
    }
}

TEST_F(PlainFieldScene, ABathPuffPeaksAtFortyOneThenFades) {
    eEC_Effect* e = make(114, kAt, 1, 65535, 10, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->position.y, 41.0f);
    std::vector<u8> alpha;
    for (s32 i = 0; i < 43; i++) {
        frame();
        alpha.push_back(prim_alpha(translucent()));
    }
    // dw sees n = frame + 1.
    EXPECT_EQ(alpha[0], static_cast<u8>(50 + 30.0f / 41));
    EXPECT_EQ(alpha[39], static_cast<u8>(50 + 30.0f * 40 / 41)) << "n 40";
    EXPECT_EQ(alpha[40], 80) << "n 41";
    EXPECT_EQ(alpha[42], static_cast<u8>(80 - 80.0f * 2 / 3)) << "n 43";
    frame();
    EXPECT_EQ(first_of(114), nullptr);
    // Never freed by distance.
    eEC_Effect* far = make(114, {9000, 0, 9000}, 1, 65535, 0, 0);
    frame();
    EXPECT_EQ(first_of(114), far);
}

TEST_F(PlainFieldScene, StewSteamIsWarmerAndLarger) {
    for (s16 stew = 0; stew < 2; stew++) {
        eEC_InitEffectControlWork();
        eEC_Effect* e = make(113, kAt, 1, 65535, 0, stew);
        for (s32 i = 0; i < 43; i++) frame();
        EXPECT_NEAR(e->scale.x, stew ? 0.001f + 0.009f * 43 / 44 : 0.001f + 0.004f * 43 / 44, 1e-6f);
        EXPECT_NEAR(e->velocity.y, 0.017f * 0.95f * (1 - std::pow(0.95f, 43.0f)) / 0.05f, 1e-4f) << "rise damped by 0.95";
    }
}

TEST_F(PlainFieldScene, RiceCakeSteamPicturesFollowThePlayCounter) {
    play_->frame_counter = 1;
    eEC_Effect* a = make(104, kAt, 1, 65535);
    frame();  // counter 1: no step
    frame();  // 2
    frame();  // 3
    eEC_Effect* b = make(104, kAt, 1, 65535);
    frame();  // 4: both step
    EXPECT_EQ(a->effect_specific[2], b->effect_specific[2]) << "the same picture";
    EXPECT_EQ(seg8(translucent()), gfx_addr(ef_motiyuge01_1_int_i4));
    // The puff shoots up tall in 6 frames, then settles round.
    eEC_InitEffectControlWork();
    eEC_Effect* c = make(104, kAt, 1, 65535);
    for (s32 i = 0; i < 7; i++) frame();
    EXPECT_NEAR(c->scale.y, 0.009f, 1e-6f);
    EXPECT_FLOAT_EQ(c->scale.z, 0.0006f);
}

TEST_F(PlainFieldScene, CylinderSteamShootsDownThenSlows) {
    eEC_request(63, kAt, 1, 0, game(), 65535, 0, 0);
    eEC_Effect* e = first_of(63);
    ASSERT_NE(e, nullptr);
    EXPECT_LE(e->velocity.y, -1.5f);
    EXPECT_GE(e->velocity.z, 0.5f);
    EXPECT_NEAR(e->velocity.x, 0.0f, 1e-4f);
    for (s32 i = 0; i < 29; i++) frame();
    EXPECT_NEAR(e->scale.x, 0.005f + 0.015f * 29 / 30, 1e-6f);
    frame();
    EXPECT_EQ(first_of(63), nullptr);
}
