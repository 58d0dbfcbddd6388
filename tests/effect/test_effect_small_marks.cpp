// The small marks: the contest note's relay, the fortune glow, the eating
// pictures, the sound-source marks, the pointer's fades, the cockroach's
// figure and the flea's jump.
#include "effect_scene.h"

using namespace effect_test;

extern Gfx ef_taberu01_00_modelT[], ef_taberu01_01_modelT[], ef_taberu01_02_modelT[], ef_taberu01_03_modelT[];
extern Gfx ef_ongen_mouth_model[], ef_ongen_mic_model[];

namespace {

constexpr xyz_t kAt = {1300, 40, 1300};

u64 last_model(const std::vector<Cmd>& cmds) {
    u64 m = 0;
    for (const Cmd& c : cmds)
        if (c.w0 == 0xDE000000u) m = c.w1;
    return m;
}

}  // namespace

TEST_F(PlainFieldScene, TheContestNoteRelaysToThePlainNoteAndLeaves) {
    eEC_request(100, kAt, 2, 0x1234, game(), 0xD001, 7, 7);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].kind, 32);
    EXPECT_EQ(requests()[1].arg_a, 2);
    EXPECT_EQ(requests()[1].arg_b, 0);
    EXPECT_EQ(requests()[1].angle, 0x1234);
    EXPECT_EQ(requests()[1].item_name, 0xD001);
    EXPECT_NE(first_of(100), nullptr);
    frame();
    EXPECT_EQ(first_of(100), nullptr) << "one step";
}

TEST_F(PlainFieldScene, EatingPicturesStepEveryFourFramesAndWrapAfterSixteen) {
    eEC_request(105, kAt, 2, 0x4000, game(), 0xD000, 5, 5);
    eEC_Effect* e = first_of(105);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(near(e->position, {kAt.x + 15, kAt.y - 15, kAt.z})) << "a villager eats 15 in front, 15 down";
    const Gfx* pics[4] = {ef_taberu01_00_modelT, ef_taberu01_01_modelT, ef_taberu01_02_modelT, ef_taberu01_03_modelT};
    const s32 expect[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0};
    for (s32 want : expect) {
        frame();
        EXPECT_EQ(last_model(translucent()), gfx_addr(pics[want]));
    }
    eEC_InitEffectControlWork();
    eEC_request(105, kAt, 2, 0, game(), 65535, 0, 0);
    EXPECT_TRUE(near(first_of(105)->position, {kAt.x, kAt.y - 10, kAt.z + 13})) << "others 13 in front, 10 down";
}

TEST_F(PlainFieldScene, SoundMarksLastByTheirKindAndClampTheirMark) {
    struct Case {
        s16 mark;
        s32 life;
        const Gfx* model;
    };
    const Case cases[] = {{0, 2, ef_ongen_mouth_model}, {1, 1, ef_ongen_mic_model}, {2, 10, ef_ongen_mouth_model},
                          {-4, 2, ef_ongen_mouth_model}, {9, 10, ef_ongen_mouth_model}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        make(74, kAt, 2, 65535, c.mark);
        s32 life = 0;
        while (first_of(74) != nullptr && life < 20) {
            frame();
            if (life == 0 && c.life > 1) {
                EXPECT_EQ(last_model(translucent()), gfx_addr(c.model)) << c.mark;
            }
            life++;
        }
        EXPECT_EQ(life, c.life) << c.mark;
    }
}

TEST_F(PlainFieldScene, APointerFadesInHoldsAndFadesOutOverSixFramesWhenKilled) {
    for (s32 kill_at : {2, 30}) {
        eEC_InitEffectControlWork();
        eEC_request(112, kAt, 2, 0, game(), 65535, 3, 3);
        eEC_Effect* e = first_of(112);
        EXPECT_EQ(e->arg_a, 0);
        for (s32 f = 0; f < kill_at; f++) frame();
        if (kill_at == 30) {
            EXPECT_EQ(prim_alpha(translucent()), 255);
        }
        eEC_Name2EffectKill(112, 65535);
        std::vector<s32> alpha;
        while (first_of(112) != nullptr && alpha.size() < 10) {
            frame();
            alpha.push_back(*reinterpret_cast<s16*>(e->effect_specific));
        }
        EXPECT_EQ(alpha, (std::vector<s32>{255, 212, 170, 127, 85, 42})) << kill_at;
    }
}

TEST_F(PlainFieldScene, TheFortuneGlowFadesInThenTurnsBlueAsItFades) {
    eEC_request(109, kAt, 2, 0, game(), 65535, 0, 0);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].num, 0x44A);
    eEC_Effect* e = first_of(109);
    frame();  // timer 79
    u64 prim = 0;
    for (const Cmd& c : translucent())
        if ((c.w0 & 0xFF000000u) == 0xFA000000u) prim = c.w1;
    EXPECT_EQ(prim, (255ull << 24) | (0u << 16) | (100u << 8) | 25u) << "a tenth of the way in";
    for (s32 f = 1; f < 45; f++) frame();  // timer 35
    EXPECT_NEAR(e->scale.x, 0.014f - 0.004f * 36 / 70, 1e-6f) << "mv saw timer 36";
    EXPECT_NEAR(e->scale.y, 0.012f - 0.002f * 36 / 70, 1e-6f);
    EXPECT_EQ(prim_alpha(translucent()), 127);
}

TEST_F(PlainFieldScene, TheCockroachFigureRisesSwaysAndItsRollDecaysLate) {
    eEC_Effect* e = make(94, kAt, 2);
    f32 max_roll = 0;
    for (s32 f = 0; f < 111; f++) {
        frame();
        max_roll = std::max(max_roll, std::fabs(static_cast<f32>(reinterpret_cast<s16*>(e->effect_specific)[0])));
    }
    EXPECT_GT(max_roll, 1990.0f);
    EXPECT_LE(max_roll, 2000.0f);
    EXPECT_FLOAT_EQ(e->offset.z, 2000.0f) << "no decay before timer 80";
    frame();
    EXPECT_LT(e->offset.z, 2000.0f);
    EXPECT_GT(e->position.y, kAt.y + 30.0f);
    for (s32 f = 112; f < 189; f++) frame();
    EXPECT_NEAR(e->velocity.y, 0.075f / (1 - 0.8062258f) * 0.8062258f, 1e-3f) << "a steady drift";
    frame();
    EXPECT_EQ(first_of(94), nullptr);
}

TEST_F(PlainFieldScene, AFleaJumpsTwelveAboveItsStartThenFalls) {
    eEC_Effect* e = make(126, kAt, 2);
    EXPECT_FLOAT_EQ(e->offset.y, 12.0f);
    EXPECT_EQ(sounds().size(), 0u);
    std::vector<f32> ys = {e->offset.y};
    for (s32 f = 0; f < 9; f++) {
        frame();
        ys.push_back(e->offset.y);
    }
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].num, 0x471);
    const f32 rises[8] = {2.9f, 2.5f, 2.1f, 1.7f, 1.3f, 0.9f, 0.5f, 0.1f};
    for (s32 i = 0; i < 8; i++) EXPECT_NEAR(ys[i + 1] - ys[i], rises[i], 1e-4f) << i;
    EXPECT_LT(ys[9], ys[8]);
    for (s32 f = 9; f < 18; f++) frame();
    EXPECT_EQ(first_of(126), nullptr);
}
