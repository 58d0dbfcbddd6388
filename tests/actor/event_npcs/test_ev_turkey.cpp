// The hiding turkey on the real engine: the present drawn among those not
// given yet; the message a talk opens with by the met flag and the talks so
// far; the call-out's reach; the talk's explanation, the knife-and-fork
// check and the exchange, with the pockets written and each present given
// once.
#include "special_npc_scene.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_ev_turkey.h"
#include "actor/field_actors/ac_handover_item.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "player_records/m_private_types.h"

#include <cstring>
#include <memory>
#include <vector>

extern Actor_profile actor_profile_239;

using namespace special_npc_test;

namespace {

TEST(EvTurkeyPresent, DrawnAmongThoseNotGivenYet) {
    struct Case {
        u16 given;
        f32 r;
        u8 idx;
        u16 given_after;
    } cases[] = {
        {0x000, 0.0f, 0, 0x000},    {0x000, 0.99f, 11, 0x000},  {0x001, 0.0f, 1, 0x001},
        {0x0F7F, 0.0f, 7, 0x0F7F},  {0x0F7F, 0.99f, 7, 0x0F7F}, {0x0FFF, 0.5f, 6, 0x000},
        {0x0AAA, 0.5f, 6, 0x0AAA},  {0x0AAA, 0.99f, 10, 0x0AAA},
        // Eleven given: no reset, the one left is drawn whatever the draw.
        {0x07FF, 0.5f, 11, 0x07FF}, {0x0FFE, 0.99f, 0, 0x0FFE}, {0x0FBF, 0.0f, 6, 0x0FBF},
    };
    for (const Case& c : cases) {
        aETKY_save save{};
        save.given = c.given;
        scripted_rand::Script s({c.r});
        EXPECT_EQ(aETKY_DecidePresent(&save), c.idx) << std::hex << c.given << " " << c.r;
        EXPECT_EQ(save.given, c.given_after);
        EXPECT_EQ(s.draws(), 1);
    }
}

class EvTurkey : public SpecialNpcScene {
protected:
    void SetUp() override {
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        SpecialNpcScene::SetUp();
        add_special(239, aETKY_ID, actor_profile_239);
        priv_ = std::make_unique<Private_info>();
        std::memset(priv_.get(), 0, sizeof(Private_info));
        common_data.now_private = priv_.get();
        hand_.holder = nullptr;
        CLIP(CLIP_HAND_OVER_ITEM) = &hand_;
    }
    void TearDown() override {
        common_data.player_present = 0;
        common_data.now_private = nullptr;
        SpecialNpcScene::TearDown();
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        std::memset(&common_data.event, 0, sizeof(common_data.event));
    }
    EvTurkey_actor* make_one() {
        scripted_rand::Script s({0.0f});
        return reinterpret_cast<EvTurkey_actor*>(spawn(239, aETKY_ID, 300.0f, 300.0f));
    }
    // The window at a normal continue showing message n.
    void at_continue(s32 n) {
        w_->main_index = 2;
        w_->at_continue = 1;
        w_->msg_num = n;
    }
    std::unique_ptr<Private_info> priv_;
    HandOverItem_clip hand_{};
};

TEST_F(EvTurkey, OpeningWordsByMetFlagAndTalks) {
    EvTurkey_actor* t = make_one();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->common, nullptr);
    ASSERT_NE(t->save, nullptr);
    t->present_idx = 4;
    struct Case {
        u8 met, talks;
        u32 frame;
        s32 msg, state;
    } cases[] = {{0, 0, 0, 15358, 1}, {0, 2, 0, 15369, aETKY_TALK_CHECK}, {1, 2, 7, 15391, aETKY_TALK_NONE},
                 {1, 0, 10, 15389, aETKY_TALK_NONE}};
    for (const Case& c : cases) {
        common_data.event.turkey_met = c.met;
        t->common->talks = c.talks;
        aETKY_GetTalkStartStatus(t, c.frame);
        EXPECT_EQ(t->start_msg, c.msg);
        EXPECT_EQ(t->start_state, c.state);
    }
}

TEST_F(EvTurkey, CallsOutOnlyWithinReach) {
    EvTurkey_actor* t = make_one();
    ASSERT_NE(t, nullptr);
    frame();
    struct Case {
        f32 dx, dy, dz;
        bool calls;
    } cases[] = {{0, 0, 55, true}, {33, 10, 44, true}, {0, 0, 55.1f, false}, {0, 10.5f, 20, false},
                 {0, -10.5f, 20, false}, {-39, -9, 38, true}};
    for (const Case& c : cases) {
        common_data.event.turkey_met = 0;
        t->common->talks = 0;
        player_->world.position = t->npc.actor.world.position;
        player_->world.position.x += c.dx;
        player_->world.position.y += c.dy;
        player_->world.position.z += c.dz;
        if (mDemo_CheckDemo()) mDemo_End(mDemo_Get_info()->owner);
        mDemo_stock_clear();
        mDemo_frame(play());
        mDemo_stock_clear();
        mPlib_fake_force_speak_actor = &t->npc.actor;
        t->npc.talk_request_proc(&t->npc.actor, play());
        mDemo_frame(play());
        EXPECT_EQ(mDemo_Check(mDemo_TYPE_SPEAK, &t->npc.actor) != 0, c.calls) << c.dx << " " << c.dy << " " << c.dz;
        if (c.calls) {
            EXPECT_EQ(mDemo_Get_info()->msg_num, 15358);
            EXPECT_EQ(common_data.event.turkey_met, 1);
            EXPECT_EQ(t->common->talks, 1);
        }
        mDemo_End(&t->npc.actor);
        mDemo_stock_clear();
        mDemo_frame(play());
    }
    mPlib_fake_force_speak_actor = nullptr;
    player_->world.position = {-5000.0f, 0.0f, -5000.0f};
}

TEST_F(EvTurkey, ExplainsAsksAndExchangesOnce) {
    EvTurkey_actor* t = make_one();
    ASSERT_NE(t, nullptr);
    frame();
    t->present_idx = 3;
    t->start_state = 1;
    t->npc.talk_init_proc(&t->npc.actor, play());
    // The explanation moves on only at the message it expects.
    at_continue(15357);
    t->npc.talk_end_check_proc(&t->npc.actor, play());
    EXPECT_EQ(t->talk_state, 1);
    for (s32 s = 1; s < 4; s++) {
        at_continue(15357 + s);
        t->npc.talk_end_check_proc(&t->npc.actor, play());
        EXPECT_EQ(w_->continue_msg_num, 15358 + s);
        EXPECT_EQ(t->talk_state, s + 1);
    }
    // Without the knife and fork: a refusal by the draw.
    at_continue(15361);
    {
        scripted_rand::Script s({0.7f});
        t->npc.talk_end_check_proc(&t->npc.actor, play());
    }
    EXPECT_EQ(w_->continue_msg_num, 15364);
    EXPECT_EQ(t->talk_state, aETKY_TALK_NONE);
    // With them (a knife and fork with a condition does not count).
    priv_->pockets[2] = 0x2530;
    priv_->pockets[5] = 0x2530;
    priv_->pocket_cond[2] = 1;
    t->talk_state = aETKY_TALK_CHECK;
    at_continue(15368);
    t->npc.talk_end_check_proc(&t->npc.actor, play());
    EXPECT_EQ(w_->continue_msg_num, 15377 + 3);
    EXPECT_EQ(t->talk_state, aETKY_TALK_TAKE);
    mDemo_Set_OrderValue(4, 9, 1);
    // The player does not take the hand-over yet: the knife and fork stays
    // in the pocket and the request is made again.
    give_player(0x2530, 0);
    t->npc.talk_end_check_proc(&t->npc.actor, play());
    EXPECT_EQ(priv_->pockets[5], 0x2530);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 1);
    EXPECT_EQ(t->talk_state, aETKY_TALK_TAKE);
    give_player(0x2530, 1);
    t->npc.talk_end_check_proc(&t->npc.actor, play());
    EXPECT_EQ(priv_->pockets[5], 0);
    EXPECT_EQ(priv_->pockets[2], 0x2530);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 2);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 1), 3);
    Actor holder{};
    hand_.holder = &holder;
    t->npc.talk_end_check_proc(&t->npc.actor, play());
    EXPECT_EQ(t->talk_state, aETKY_TALK_TAKE);
    hand_.holder = nullptr;
    t->npc.talk_end_check_proc(&t->npc.actor, play());
    EXPECT_EQ(t->talk_state, aETKY_TALK_GIVE);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
    t->npc.talk_end_check_proc(&t->npc.actor, play());
    EXPECT_EQ(t->talk_state, aETKY_TALK_GIVE);  // waits for the hand-over stage
    mDemo_Set_OrderValue(4, 1, 2);
    t->npc.talk_end_check_proc(&t->npc.actor, play());
    EXPECT_EQ(t->talk_state, aETKY_TALK_NONE);
    EXPECT_EQ(priv_->pockets[0], aETKY_present_table[3]);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), aETKY_present_table[3]);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 1), 7);
    EXPECT_EQ(t->save->given, 1u << 3);
    // The order values only animate: the same stage again gives nothing more.
    t->npc.talk_end_check_proc(&t->npc.actor, play());
    EXPECT_EQ(priv_->pockets[1], 0);
    mDemo_Set_OrderValue(4, 1, 0);
}

}  // namespace
