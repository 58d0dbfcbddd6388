// The village chief on the real outdoor engine: the first talk's line (and
// its lighthouse variant) and the trophy it gives, the three later lines by
// scripted draws, the skipped request after a talk and after his think
// starts, and the circle around his home he walks in.
#include "special_npc_scene.h"

#include "scripted_rand.h"

#include "actor/special_npcs/ac_npc_soncho.h"
#include "player_records/m_lighthouse.h"
#include "player_records/m_soncho.h"

using namespace special_npc_test;

namespace {

class VillageChief : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        messages_ = {{15100, {text("Welcome")}}, {15106, {text("Lighthouse")}}, {15103, {text("a")}},
                     {15104, {text("b")}},       {15105, {text("c")}}};
        SpecialNpcScene::SetUp();
        add_special(aNSC_PROFILE_ID, aNSC_NPC_ID, actor_profile_231);
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.now_private->trophy2 = 0;
        Save_Get(lighthouse) = LightHouse_info{};
    }
    void TearDown() override {
        Save_Get(lighthouse) = LightHouse_info{};
        SpecialNpcScene::TearDown();
    }
    soncho::Npc_Soncho* spawn_chief() {
        return reinterpret_cast<soncho::Npc_Soncho*>(spawn(aNSC_PROFILE_ID, aNSC_NPC_ID, 0, 40));
    }
    // Presses A at him until a talk starts; the talk's first message.
    s32 talk(soncho::Npc_Soncho* s) {
        if (!until([&] { return s->npc.talk_state != 0; }, 20, BUTTON_A)) return -1;
        auto shown = [&] {
            if (mDemo_CheckDemo()) mDemo_Set_SpeakerAble();
            return mMsg_Get_msg_num(w_) > 0 && mMsg_Check_MainNormal(w_);
        };
        if (!until(shown, 120)) return -2;
        const s32 msg = mMsg_Get_msg_num(w_);
        if (!talk_through()) return -3;
        return msg;
    }
};

}  // namespace

TEST_F(VillageChief, FirstTalkGivesTheTrophyLaterTalksChat) {
    soncho::Npc_Soncho* s = spawn_chief();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(until([&] { return s->npc.hide_now == 0; }, 10));
    EXPECT_EQ(mSC_trophy_get(soncho::aNS_TROPHY), 0);
    EXPECT_EQ(talk(s), soncho::aNS_MSG_FIRST);
    EXPECT_EQ(mSC_trophy_get(soncho::aNS_TROPHY), 1);
    // A later talk: one of the three chatty lines, and no trophy change.
    frame();
    const s32 later = talk(s);
    EXPECT_GE(later, soncho::aNS_MSG_LATER);
    EXPECT_LE(later, soncho::aNS_MSG_LATER + 2);
    // Which one: a draw of 0-2, each as likely.
    const f32 draws[] = {0.0f, 0.3333f, 0.34f, 0.6666f, 0.67f, 0.999f};
    const s32 lines[] = {0, 0, 1, 1, 2, 2};
    for (s32 i = 0; i < 6; i++) {
        scripted_rand::Script script({draws[i]});
        EXPECT_EQ(soncho::aNS_norm_talk_msg(), soncho::aNS_MSG_LATER + lines[i]) << draws[i];
        EXPECT_EQ(script.draws(), 1);
    }
}

TEST_F(VillageChief, FirstTalkDuringTheLighthouseQuest) {
    LightHouse_info& lh = Save_Get(lighthouse);
    lh.year = 2026;
    lh.month = 11;
    lh.day = 1;
    common_data.time.now_time.year = 2026;
    common_data.time.now_time.month = 11;
    common_data.time.now_time.day = 3;
    ASSERT_EQ(mSC_LightHouse_travel_check(), 1);
    EXPECT_EQ(soncho::aNS_norm_talk_msg(), soncho::aNS_MSG_FIRST_LIGHTHOUSE);
    lh.day = 0;
    EXPECT_EQ(soncho::aNS_norm_talk_msg(), soncho::aNS_MSG_FIRST);
}

// The request right after his think started, and right after a talk, is
// skipped once; the next frame's goes through.
TEST_F(VillageChief, RequestSkippedOnceAfterAStepChange) {
    soncho::Npc_Soncho* s = spawn_chief();
    ASSERT_NE(s, nullptr);
    Actor* a = &s->npc.actor;
    frame();
    soncho::aNS_setup_think_proc(a, play(), 0);
    EXPECT_EQ(s->npc.talk_request_proc, soncho::aNS_norm_talk_request);
    EXPECT_EQ(s->think.suppress, 1);
    mDemo_Init(play());
    soncho::aNS_norm_talk_request(a, play());
    EXPECT_EQ(mDemo_Get_talk_actor(), nullptr);
    EXPECT_EQ(s->think.suppress, 0);
    EXPECT_EQ(a->col_status.weight, 80) << "wandering, he is light";
}

TEST_F(VillageChief, KeepsWithinSixtyOfHome) {
    soncho::Npc_Soncho* s = spawn_chief();
    ASSERT_NE(s, nullptr);
    frame();
    frame();
    EXPECT_EQ(s->npc.range_mode, 1);
    EXPECT_FLOAT_EQ(s->npc.range_radius, 60.0f);
    EXPECT_FLOAT_EQ(s->npc.range_centre_x, s->npc.actor.home.position.x);
    EXPECT_FLOAT_EQ(s->npc.range_centre_z, s->npc.actor.home.position.z);
    EXPECT_EQ(s->npc.second_anime_kind, 3);
    EXPECT_EQ(s->npc.greeting_timer, -1);
    // He walks about, but never out of the circle.
    for (s32 f = 0; f < 900; f++) {
        frame();
        const f32 dx = s->npc.actor.world.position.x - s->npc.actor.home.position.x;
        const f32 dz = s->npc.actor.world.position.z - s->npc.actor.home.position.z;
        ASSERT_LE(dx * dx + dz * dz, 61.0f * 61.0f) << f;
    }
}
