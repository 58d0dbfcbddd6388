// The shrine spirit on the real outdoor engine: hidden until its light shows
// it, the window on the 90th frame of the talk's wait, the axe into the
// pockets with the trophy and the new top-rank count, full pockets that
// leave all three as they were (the shrine offers the axe again), and the
// vanishing that frees the shrine.
#include "special_npc_scene.h"

#include "actor/field_actors/ac_shrine.h"
#include "actor/special_npcs/ac_npc_hem.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"

#include <vector>
#include "field/m_field_assessment.h"

using namespace special_npc_test;

namespace {

std::vector<s32> g_effect_kinds;
void record_effect(s32 kind, xyz_t, s32, s16, Game*, u16, s16, s16) { g_effect_kinds.push_back(kind); }

class ShrineSpirit : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        messages_ = {{aNHM_MSG, {text("Take it"), order(4, 1, 2), text("!"), code("END")}}};
        SpecialNpcScene::SetUp();
        add_special(aNHM_PROFILE_ID, aNHM_NPC_ID, actor_profile_243);
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.now_private->trophy2 = 0;
        common_data.spirit_shown = 0;
        shrine_ = {nullptr, 0, 1};
        CLIP(CLIP_SHRINE) = &shrine_;
        effects_ = {};
        effects_.effect_make_proc = record_effect;
        CLIP(CLIP_EFFECT) = &effects_;
        g_effect_kinds.clear();
        Save_Get(good_field).days = 15;
        // The shrine's reward check reads these: a resident with no first job.
        common_data.player_no = 0;
        mEv_UnSetFirstJob();
    }
    void TearDown() override {
        CLIP(CLIP_SHRINE) = nullptr;
        CLIP(CLIP_EFFECT) = nullptr;
        common_data.spirit_shown = 0;
        SpecialNpcScene::TearDown();
    }
    Npc_Hem* spawn_spirit() { return reinterpret_cast<Npc_Hem*>(spawn(aNHM_PROFILE_ID, aNHM_NPC_ID, 0, 40)); }
    Private_info* me() { return common_data.now_private; }
    s32 axes() {
        s32 n = 0;
        for (u16 item : me()->pockets) n += item == aNHM_AXE ? 1 : 0;
        return n;
    }

    Shrine_clip shrine_{};
    Effect_clip effects_{};
};

}  // namespace

TEST_F(ShrineSpirit, HiddenUntilTheLightShowsIt) {
    Npc_Hem* h = spawn_spirit();
    ASSERT_NE(h, nullptr);
    EXPECT_FLOAT_EQ(h->npc.actor.world.position.x, 0.0f);
    for (s32 f = 0; f < 30; f++) frame();
    EXPECT_EQ(h->npc.hide_now, 1);
    EXPECT_EQ(h->idle_action, aNHM_IDLE_APPEAR_WAIT);
    EXPECT_EQ(h->npc.talk_request_proc, nullptr);
    EXPECT_FLOAT_EQ(h->npc.actor.world.position.x, 20.0f);
    EXPECT_FLOAT_EQ(h->npc.actor.world.position.z, 20.0f);
    common_data.spirit_shown = 1;
    frame();
    frame();
    EXPECT_EQ(h->npc.hide_now, 0);
    EXPECT_EQ(h->npc.talk_request_proc, aNHM_talk_request);
}

// The talk window opens on the 90th frame of the talk's wait.
TEST_F(ShrineSpirit, WindowOnTheNinetiethFrame) {
    Npc_Hem* h = spawn_spirit();
    ASSERT_NE(h, nullptr);
    frame();
    h->npc.talk_request_proc = aNHM_talk_request;
    for (s32 f = 1; f < aNHM_TALK_DELAY; f++) ASSERT_EQ(aNHM_talk_init(&h->npc.actor, play()), 0) << f;
    EXPECT_EQ(h->npc.talk_request_proc, aNHM_talk_request);
    EXPECT_EQ(aNHM_talk_init(&h->npc.actor, play()), 1);
    EXPECT_EQ(h->npc.talk_request_proc, nullptr);
    EXPECT_NE(h->talk_process, nullptr);
}

// The whole visit: shown, speaks, the axe into a pocket, the trophy and the
// count, then the vanishing light and the shrine freed.
TEST_F(ShrineSpirit, GivesTheAxeAndVanishes) {
    Npc_Hem* h = spawn_spirit();
    ASSERT_NE(h, nullptr);
    common_data.spirit_shown = 1;
    mPlib_fake_force_speak_actor = &h->npc.actor;
    ASSERT_TRUE(until([&] { return h->axe_placed == 1; }, 60));
    EXPECT_EQ(axes(), 1);
    EXPECT_EQ(mSC_trophy_get(aNHM_TROPHY), 1);
    EXPECT_EQ(Save_Get(good_field).days, 0);
    ASSERT_TRUE(until([&] { return h->talk_process != nullptr; }, 200));
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(talk_through());
    EXPECT_EQ(h->axe_given, 1);
    EXPECT_EQ(axes(), 1) << "one axe, however it was handed";
    ASSERT_TRUE(until([&] { return h->idle_action == aNHM_IDLE_DISAPPEAR_WAIT; }, 30));
    ASSERT_EQ(g_effect_kinds.size(), 1u);
    EXPECT_EQ(g_effect_kinds[0], aNHM_LIGHT_EFFECT);
    frame();
    EXPECT_TRUE(alive(&h->npc.actor));
    common_data.spirit_shown = 0;
    ASSERT_TRUE(until([&] { return !alive(&h->npc.actor); }, 5));
    EXPECT_EQ(shrine_.reward_flag, 0);
}

// Pockets filled before the talk: no axe, and neither the trophy nor the
// count changes, so the shrine offers the reward again.
TEST_F(ShrineSpirit, FullPocketsLeaveTheRewardForLater) {
    for (s32 i = 0; i < 15; i++) mPr_SetPossessionItem(me(), i, 0x2201, 0);
    Npc_Hem* h = spawn_spirit();
    ASSERT_NE(h, nullptr);
    common_data.spirit_shown = 1;
    mPlib_fake_force_speak_actor = &h->npc.actor;
    ASSERT_TRUE(until([&] { return h->talk_process != nullptr; }, 200));
    EXPECT_EQ(h->axe_placed, 0);
    EXPECT_EQ(axes(), 0);
    EXPECT_EQ(mSC_trophy_get(aNHM_TROPHY), 0);
    EXPECT_EQ(Save_Get(good_field).days, 15);
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(talk_through());
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0) << "nothing was put up for the hand-over";
    EXPECT_EQ(h->axe_given, 1);
    common_data.spirit_shown = 0;
    ASSERT_TRUE(until([&] { return !alive(&h->npc.actor); }, 40));
    EXPECT_EQ(shrine_.reward_flag, 0);
    // A pocket freed: the shrine's check offers it again.
    mPr_SetPossessionItem(me(), 3, 0, 0);
    EXPECT_EQ(aSHR_reward_due(play(), 6, 4), 1);
}
