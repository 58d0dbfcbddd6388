// The present visitor on the real engine: its spot by the player's house,
// the opening message by the present kind (the town's first-present byte
// kept across talks), the hand-over that writes the pocket once, the turn
// and the run off along the lane, and its leaving only while the present
// demo runs.
#include "special_npc_scene.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_present_npc.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actor/structures/ac_present_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player_records/m_lighthouse_types.h"
#include "player_records/m_private_types.h"

#include <cstring>
#include <memory>
#include <vector>

extern Actor_profile actor_profile_199;

using namespace special_npc_test;

namespace {

TEST(PresentNpcExit, LegsAlongTheLane) {
    struct Case {
        f32 z;
        s32 more;
        f32 to;
    } cases[] = {{1540.0f, 1, 1300.0f}, {1540.5f, 1, 1900.0f}, {1900.0f, 1, 1980.0f}, {1899.9f, 1, 1900.0f},
                 {1300.0f, 1, 1220.0f}, {1300.5f, 1, 1300.0f}, {1220.5f, 1, 1220.0f}, {1220.0f, 0, 0.0f},
                 {1980.0f, 0, 0.0f},    {900.0f, 0, 0.0f}};
    for (const Case& c : cases) {
        f32 x = 0.0f, to = 0.0f;
        EXPECT_EQ(aPST_exit_leg(c.z, &x, &to), c.more) << c.z;
        if (c.more) {
            EXPECT_EQ(x, 2240.0f);
            EXPECT_EQ(to, c.to) << c.z;
        }
    }
}

class PresentNpc : public SpecialNpcScene {
protected:
    void SetUp() override {
        Save_Get(event_save).calendar.first_present = 0;
        std::memset(&Save_Get(lighthouse), 0, sizeof(Save_Get(lighthouse)));
        SpecialNpcScene::SetUp();
        add_special(aPST_PROFILE_ID, aPST_ID, actor_profile_199);
        priv_ = std::make_unique<Private_info>();
        std::memset(priv_.get(), 0, sizeof(Private_info));
        common_data.now_private = priv_.get();
        saved_arrange_ = Save_Get(house_arrange);
        Save_Get(house_arrange) = 0xE4;  // player n lives in house n
        hand_.holder = nullptr;
        CLIP(CLIP_HAND_OVER_ITEM) = &hand_;
        demo_actor_ = std::make_unique<Present_Demo_actor>();
        std::memset(demo_actor_.get(), 0, sizeof(Present_Demo_actor));
    }
    void TearDown() override {
        mDemo_clip_withdraw(&demo_actor_->clip, CLIP_DEMO2);
        common_data.now_private = nullptr;
        Save_Get(house_arrange) = saved_arrange_;
        common_data.player_no = 0;
        SpecialNpcScene::TearDown();
        Save_Get(event_save).calendar.first_present = 0;
        std::memset(&Save_Get(lighthouse), 0, sizeof(Save_Get(lighthouse)));
    }
    // The present demo as the visitor sees it.
    Present_Demo_actor* demo(s32 kind, u16 item, s32 state) {
        Present_Demo_actor* d = demo_actor_.get();
        mDemo_clip_publish(&d->clip, CLIP_DEMO2, &d->actor, aPRD_DEMO_KIND);
        d->present_kind = kind;
        d->present_item = item;
        d->action = state;
        return d;
    }
    PresentNpc_actor* make_one() {
        auto* p = reinterpret_cast<PresentNpc_actor*>(spawn(aPST_PROFILE_ID, aPST_ID, 0.0f, 0.0f));
        if (p != nullptr && demo_actor_->clip.actor != nullptr) demo_actor_->visitor = &p->npc.actor;
        return p;
    }
    void fill_pockets() {
        for (u16& it : priv_->pockets) it = 0x2100;
    }
    std::unique_ptr<Private_info> priv_;
    std::unique_ptr<Present_Demo_actor> demo_actor_;
    HandOverItem_clip hand_{};
    u8 saved_arrange_ = 0;
};

TEST_F(PresentNpc, StandsAtTheSpotOfThePlayersHouse) {
    struct Case {
        u8 player;
        f32 x, z;
        s16 angle;
    } cases[] = {{0, 2180.0f, 1540.0f, static_cast<s16>(40960)},
                 {1, 2300.0f, 1540.0f, static_cast<s16>(24576)},
                 {3, 2300.0f, 1820.0f, static_cast<s16>(24576)},
                 // A visitor has no house here: the first spot, never outside the table.
                 {4, 2180.0f, 1540.0f, static_cast<s16>(40960)}};
    for (const Case& c : cases) {
        common_data.player_no = c.player;
        PresentNpc_actor* p = make_one();
        ASSERT_NE(p, nullptr);
        frame();
        EXPECT_EQ(p->npc.actor.world.position.x, c.x) << int(c.player);
        EXPECT_EQ(p->npc.actor.world.position.z, c.z) << int(c.player);
        EXPECT_EQ(p->npc.actor.shape_info.rot.y, c.angle);
        EXPECT_EQ(p->npc.actor.col_status.weight, 255);
        EXPECT_EQ(p->think_idx, aPST_ROW_WAIT);
        Actor_delete(&p->npc.actor);
        frame();
    }
}

TEST_F(PresentNpc, OpeningByPresentKind) {
    PresentNpc_actor* p = make_one();
    ASSERT_NE(p, nullptr);
    frame();
    struct Case {
        s32 kind;  // -1: no present demo
        bool full;
        f32 r;
        s32 msg, step;
        u8 first_after;
        u8 cleared;  // the lighthouse record's bit of player 0 afterwards
    } cases[] = {
        {-1, false, 0.0f, 12703, aPST_TALK_SEND_START, 0, 0},
        {aPRD_KIND_BIRTHDAY, false, 0.7f, 12703 + 6 * 2 + 2, aPST_TALK_SEND_START, 0, 0},
        {aPRD_KIND_FISH, false, 0.0f, 12739, aPST_TALK_SEND_START, 0x02, 0},
        {aPRD_KIND_FISH, false, 0.0f, 12743, aPST_TALK_SEND_START, 0x02, 0},
        {aPRD_KIND_INSECT, false, 0.0f, 12741, aPST_TALK_SEND_START, 0x06, 0},
        {aPRD_KIND_INSECT, false, 0.0f, 12745, aPST_TALK_SEND_START, 0x06, 0},
        {aPRD_KIND_LIGHTHOUSE_1, true, 0.0f, 13311, aPST_TALK_NONE, 0x06, 0},
        {aPRD_KIND_LIGHTHOUSE_3, true, 0.0f, 13334, aPST_TALK_NONE, 0x06, 0},
        {aPRD_KIND_LIGHTHOUSE_1, false, 0.0f, 13309, aPST_TALK_SEND_START, 0x06, 1},
        {aPRD_KIND_LIGHTHOUSE_3, false, 0.0f, 13332, aPST_TALK_SEND_START, 0x06, 1},
        {aPRD_KIND_LIGHTHOUSE_2, true, 0.0f, 13312, aPST_TALK_NONE, 0x06, 1},
        {aPRD_KIND_NONE, true, 0.0f, 13335, aPST_TALK_NONE, 0x06, 1},
    };
    for (const Case& c : cases) {
        Save_Get(lighthouse).cleared = 0;
        std::memset(priv_->pockets, 0, sizeof(priv_->pockets));
        if (c.full) fill_pockets();
        if (c.kind >= 0) {
            demo(c.kind, 0x1DF0, aPRD_ACT_PRESENT_WAIT);
        } else {
            mDemo_clip_withdraw(&demo_actor_->clip, CLIP_DEMO2);
        }
        p->talk_step = -1;
        {
            scripted_rand::Script s({c.r});
            mDemo_Set_msg_num(0);
            aPST_set_talk_info(&p->npc.actor);
        }
        EXPECT_EQ(mDemo_Get_info()->msg_num, c.msg) << c.kind;
        EXPECT_EQ(p->talk_step, c.step) << c.kind;
        EXPECT_EQ(Save_Get(event_save).calendar.first_present, c.first_after) << c.kind;
        EXPECT_EQ(Save_Get(lighthouse).cleared & 1, c.cleared) << c.kind;
    }
}

TEST_F(PresentNpc, HandsOverOnceAndWaitsForTheHandOver) {
    PresentNpc_actor* p = make_one();
    ASSERT_NE(p, nullptr);
    frame();
    struct Case {
        s32 kind;  // -1: no present demo
        u16 item;
        u16 got;
        s32 present;
    } cases[] = {{aPRD_KIND_FISH, 0x223C, 0x223C, 0},
                 {aPRD_KIND_BIRTHDAY, 0x1DF0, 0x1DF0, 1},
                 {aPRD_KIND_LIGHTHOUSE_1, 0x30B0, 0x30B0, 1},
                 {-1, 0x1DF0, 0x2000, 0}};
    for (const Case& c : cases) {
        std::memset(priv_->pockets, 0, sizeof(priv_->pockets));
        std::memset(priv_->pocket_cond, 0, sizeof(priv_->pocket_cond));
        priv_->pockets[0] = 0x2100;
        if (c.kind >= 0) {
            demo(c.kind, c.item, aPRD_ACT_PRESENT_WAIT);
        } else {
            mDemo_clip_withdraw(&demo_actor_->clip, CLIP_DEMO2);
        }
        p->talk_step = aPST_TALK_SEND_START;
        mDemo_Set_OrderValue(4, 1, 0);
        p->npc.talk_end_check_proc(&p->npc.actor, play());
        EXPECT_EQ(priv_->pockets[1], 0);  // not before the message's hand-over point
        mDemo_Set_OrderValue(4, 1, 2);
        Actor holder{};
        hand_.holder = &holder;
        p->npc.talk_end_check_proc(&p->npc.actor, play());
        EXPECT_EQ(priv_->pockets[1], c.got) << c.kind;
        EXPECT_EQ(priv_->pocket_cond[1] & 1, c.present) << c.kind;
        EXPECT_EQ(mDemo_Get_OrderValue(5, 0), c.got);
        EXPECT_EQ(mDemo_Get_OrderValue(5, 1), 7);
        EXPECT_EQ(mDemo_Get_OrderValue(5, 2), c.present);
        EXPECT_EQ(p->talk_step, aPST_TALK_SEND_END);
        // The order values stay: the next frame gives nothing twice.
        p->npc.talk_end_check_proc(&p->npc.actor, play());
        EXPECT_EQ(priv_->pockets[2], 0);
        EXPECT_EQ(p->talk_step, aPST_TALK_SEND_END);
        hand_.holder = nullptr;
        p->npc.talk_end_check_proc(&p->npc.actor, play());
        EXPECT_EQ(p->talk_step, aPST_TALK_NONE);
        mDemo_Set_OrderValue(4, 1, 0);
    }
}

TEST_F(PresentNpc, WaitsSpeaksTurnsAndRunsOff) {
    Present_Demo_actor* d = demo(aPRD_KIND_BIRTHDAY, 0x1DF0, aPRD_ACT_PL_COME_OUT_WAIT);
    common_data.player_no = 2;  // house 2 at z 1820: it leaves toward larger z
    PresentNpc_actor* p = make_one();
    ASSERT_NE(p, nullptr);
    for (s32 i = 0; i < 5; i++) frame();
    EXPECT_EQ(p->think_idx, aPST_ROW_WAIT);
    EXPECT_EQ(p->npc.talk_request_proc, aEVN_no_talk_request);  // not spoken to while waiting
    d->action = aPRD_ACT_PRESENT_WAIT;
    frame();
    EXPECT_EQ(p->think_idx, aPST_ROW_TALK);
    EXPECT_NE(p->npc.talk_request_proc, aEVN_no_talk_request);  // it speaks to the player
    // The talk is over: the turn toward the lane and the demo told.
    aPST_setup_think_proc(p, play(), p->think_after_talk);
    EXPECT_EQ(p->think_idx, aPST_ROW_EXIT_TURN);
    EXPECT_EQ(d->handed, 1);
    EXPECT_EQ(p->npc.request_act, 3);
    EXPECT_EQ(p->npc.request_type, 3);
    EXPECT_EQ(p->npc.request_data.x, 2240);
    EXPECT_EQ(p->npc.request_data.z, 1900);
    // A turn that has ended leads to the run.
    p->npc.action = 3;
    p->npc.action_step = aEVN_ACTION_ENDED;
    p->think_main(p, play());
    EXPECT_EQ(p->think_idx, aPST_ROW_EXIT);
    p->npc.request_priority = 0;
    p->think_main(p, play());
    EXPECT_EQ(p->npc.request_act, 2);
    EXPECT_EQ(p->npc.request_data.z, 1900);
    // At the end of the lane without the demo it stays.
    mDemo_clip_withdraw(&d->clip, CLIP_DEMO2);
    p->npc.actor.world.position.z = 1985.0f;
    p->npc.action_step = aEVN_ACTION_ENDED;
    p->think_main(p, play());
    EXPECT_TRUE(alive(&p->npc.actor));
    // With it, it goes and lets the demo finish.
    demo(aPRD_KIND_BIRTHDAY, 0x1DF0, aPRD_ACT_RETIRE_NPC_WAIT);
    d->visitor = &p->npc.actor;
    play()->submenu_refuse = 1;
    p->think_main(p, play());
    EXPECT_EQ(d->visitor, nullptr);
    EXPECT_EQ(play()->submenu_refuse, 0);
    frame();
    EXPECT_FALSE(alive(&p->npc.actor));
}

// The engine ends a run 72 short of its point: each leg must still lead on
// to the next, to the end of the lane, where the visitor goes.
TEST_F(PresentNpc, RunsTheWholeLaneAndGoes) {
    struct Case {
        s32 player;  // house n at z 1540 (0, 1) or 1820 (2, 3)
        f32 last_leg;
    } cases[] = {{0, 1220.0f}, {3, 1980.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        Present_Demo_actor* d = demo(aPRD_KIND_FISH, 0x223C, aPRD_ACT_RETIRE_NPC_WAIT);
        common_data.player_no = c.player;
        PresentNpc_actor* p = make_one();
        ASSERT_NE(p, nullptr);
        frame();
        aPST_setup_think_proc(p, play(), aPST_ROW_EXIT_TURN);  // as after the talk
        std::vector<f32> legs;
        for (s32 i = 0; i < 3000 && alive(&p->npc.actor); i++) {
            frame();
            if (alive(&p->npc.actor) && (legs.empty() || legs.back() != p->leg_z)) legs.push_back(p->leg_z);
        }
        EXPECT_FALSE(alive(&p->npc.actor));
        EXPECT_EQ(d->visitor, nullptr);
        ASSERT_FALSE(legs.empty());
        EXPECT_EQ(legs.back(), c.last_leg);
        mDemo_clip_withdraw(&d->clip, CLIP_DEMO2);
    }
}

TEST_F(PresentNpc, FirstPresentByteIsKeptWithTheTown) {
    EXPECT_EQ(aPST_check_first_present(1), 1);
    EXPECT_EQ(aPST_check_first_present(1), 0);
    EXPECT_EQ(aPST_check_first_present(2), 1);
    EXPECT_EQ(Save_Get(event_save).calendar.first_present, 0x06);
    // The byte lies in the saved calendar block, right after the bridge.
    const u8* block = reinterpret_cast<const u8*>(&Save_Get(event_save).calendar);
    EXPECT_EQ(block[28], 0x06);
}

}  // namespace
