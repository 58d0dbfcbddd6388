// The house-choice guide: where a scene start puts him in his steps, the
// house the player stands at, the payment taken through the inventory's
// hand-over mode (asked again when nothing is handed over) and the way he
// leaves the square by his side of it.
#include "special_npc_scene.h"

#include "actor/controls/ac_intro_demo.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actor/special_npcs/ac_npc_rcn_guide.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "player/m_player.h"
#include "player_records/m_private.h"
#include "submenu/m_submenu.h"

#include <cstring>
#include <vector>

using namespace special_npc_test;

namespace {

std::vector<Msg> guide_messages() {
    std::vector<Msg> m;
    for (int n : {2014, 5086, 2015, 5087, 2017, 2018, 2020, 2019, 2021, 2080})
        m.push_back({n, {text("guide"), code("END")}});
    // The payment: the order value that ends the question, then the window
    // goes on after the hand-over.
    m.push_back({2022, {text("pay "), order(4, 9, 1), text("thanks"), code("END")}});
    m.push_back({2027, {text("again "), order(4, 9, 1), text("thanks"), code("END")}});
    return m;
}

class RcnGuide : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        messages_ = guide_messages();
        SpecialNpcScene::SetUp();
        if (HasFatalFailure()) return;
        // He reads the player's refused crossing.
        whole_player_at(0.0f, 0.0f);
        add_special(aNRG_PROFILE_ID, aNRG_NPC_ID, actor_profile_90);
        add_profile(aID_PROFILE_ID, ACTOR_PART_CONTROL, 0, sizeof(Intro_Demo_actor));
        common_data.player_no = 0;
        common_data.now_private = &Save_Get(private_info)[0];
        priv().converted = 0;
        std::memset(priv().pockets, 0, sizeof(priv().pockets));
        std::memset(priv().pocket_cond, 0, sizeof(priv().pocket_cond));
        hand_ = {};
        CLIP(CLIP_HAND_OVER_ITEM) = &hand_;
    }
    void TearDown() override {
        mDemo_clip_withdraw(&demo_clip_, CLIP_DEMO);
        SpecialNpcScene::TearDown();
    }
    Private_info& priv() { return Save_Get(private_info)[0]; }
    Intro_Demo_actor* make_demo() {
        Actor* a = make(aID_PROFILE_ID);
        if (a == nullptr) return nullptr;
        mDemo_clip_publish(&demo_clip_, CLIP_DEMO, a, aID_DEMO_KIND);
        return reinterpret_cast<Intro_Demo_actor*>(a);
    }
    Npc_Rcn_Guide* make_guide(s16 arg, f32 x = 0.0f, f32 z = 30.0f) {
        Actor* a = Actor_info_make_actor(info(), play(), aNRG_PROFILE_ID, x, 0, z, 0, 0, 0, -1, -1, -1, aNRG_NPC_ID,
                                         arg, -1, -1);
        return a != nullptr && alive(a) ? reinterpret_cast<Npc_Rcn_Guide*>(a) : nullptr;
    }
    // A speech of his has begun and shows msg.
    bool speaks(Npc_actor* n, s32 msg) {
        if (!until([&] { return n->talk_state == 2; }, 200)) return false;
        mDemo_Set_SpeakerAble();
        return until([&] { return mMsg_Get_msg_num(w_) == msg; }, 80);
    }
    Demo_clip demo_clip_ = {};
    HandOverItem_clip hand_ = {};
};

}  // namespace

TEST_F(RcnGuide, FirstStepByArgumentAndImportedPlayer) {
    struct Case {
        s16 arg;
        u8 imported;
        s32 step;
        s32 msg;  // the speech that step gives; 0 none
    } cases[] = {
        {0, 0, aNRG_STEP_CALL, 2014},          {0, 1, aNRG_STEP_CALL_IMPORTED, 5086},
        {0, 2, aNRG_STEP_CALL, 2014},          {1, 0, aNRG_STEP_RESTART, 0},
        {2, 1, aNRG_STEP_RESTART, 0},          {3, 0, aNRG_STEP_CALL, 2014},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg * 10 + c.imported);
        priv().converted = c.imported;
        Npc_Rcn_Guide* g = make_guide(c.arg);
        ASSERT_NE(g, nullptr);
        mPlib_fake_force_speak_actor = &g->npc.actor;
        frame();
        EXPECT_EQ(g->think_step, c.step);
        EXPECT_EQ(g->npc.range_kind, 2);
        if (c.msg != 0) {
            EXPECT_TRUE(speaks(&g->npc, c.msg));
            EXPECT_EQ(g->resume_step, aNRG_STEP_APPROACH);
            ASSERT_TRUE(talk_through());
        }
        mPlib_fake_force_speak_actor = nullptr;
        Actor_info_delete(info(), &g->npc.actor, play());
        frame();
    }
}

TEST_F(RcnGuide, HouseThePlayerStandsAtAndTheStrayingPlayer) {
    Intro_Demo_actor* d = make_demo();
    ASSERT_NE(d, nullptr);
    Npc_Rcn_Guide* g = make_guide(0);
    ASSERT_NE(g, nullptr);
    mPlib_fake_force_speak_actor = &g->npc.actor;
    frame();
    aNRG_setup_think_proc(&g->npc.actor, play(), aNRG_STEP_CHOOSE);
    for (s32 i = 0; i < 5; i++) frame();
    EXPECT_EQ(g->think_step, aNRG_STEP_CHOOSE) << "at no house";
    Player_actor* player = reinterpret_cast<Player_actor*>(player_);
    player->cancel_wade = 1;
    frame();
    EXPECT_EQ(g->think_step, aNRG_STEP_STRAYED);
    player->cancel_wade = 0;
    ASSERT_TRUE(speaks(&g->npc, 2018));
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return g->think_step == aNRG_STEP_CHOOSE; }, 10));
    // A free house: 2020, then the door may take the player in.
    d->house_free = 1;
    ASSERT_TRUE(speaks(&g->npc, 2020));
    EXPECT_EQ(g->think_step, aNRG_STEP_FREE_HOUSE);
    EXPECT_EQ(d->may_enter, 0);
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return g->think_step == aNRG_STEP_IDLE; }, 10));
    EXPECT_EQ(d->may_enter, 1);
    // Without the demo's record he stays where he is.
    mDemo_clip_withdraw(&demo_clip_, CLIP_DEMO);
    aNRG_setup_think_proc(&g->npc.actor, play(), aNRG_STEP_ENTER);
    for (s32 i = 0; i < 3; i++) frame();
    EXPECT_EQ(g->think_step, aNRG_STEP_ENTER);
    mPlib_fake_force_speak_actor = nullptr;
}

TEST_F(RcnGuide, PaymentGoesThroughTheHandOverModeAtTheFirstMoneyBag) {
    Intro_Demo_actor* d = make_demo();
    ASSERT_NE(d, nullptr);
    priv().pockets[3] = 0x2100;
    priv().pocket_cond[3] = 2;
    priv().pockets[5] = 0x2100;  // a bag of another condition is not the start
    priv().pockets[6] = 0x2100;
    priv().pocket_cond[6] = 2;
    Npc_Rcn_Guide* g = make_guide(aID_ARG_HOUSE_FREE);
    ASSERT_NE(g, nullptr);
    g->shop_block_x = 4;
    g->shop_block_z = 2;
    mPlib_fake_force_speak_actor = &g->npc.actor;
    ASSERT_TRUE(speaks(&g->npc, 2022));
    EXPECT_EQ(g->think_step, aNRG_STEP_PAYMENT);
    // The question's order value closes the window and opens the pockets.
    ASSERT_TRUE(press_until([&] { return play()->submenu.menu_kind != 0 || play()->submenu.open_flag != 0; }, 200));
    EXPECT_EQ(play()->submenu.menu_kind, 1);
    EXPECT_EQ(play()->submenu.param1, 4);
    EXPECT_EQ(play()->submenu.param2, 3);
    // Closed with nothing handed over: asked again.
    play()->submenu.menu_kind = 0;
    play()->submenu.open_flag = 0;
    play()->submenu.selected_list[0] = {0, mSM_SLOT_NONE};
    ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) == 2027; }, 20));
    ASSERT_TRUE(press_until([&] { return play()->submenu.menu_kind == 1; }, 200));
    EXPECT_EQ(play()->submenu.param2, 3);
    // Now the bag is handed over.
    play()->submenu.menu_kind = 0;
    play()->submenu.selected_list[0] = {0x2100, 3};
    for (s32 i = 0; i < 3; i++) frame();
    EXPECT_NE(g->npc.action, 20) << "waits for the item to be held out";
    hand_.request_mode = 2;
    hand_.holder = player_;
    ASSERT_TRUE(until([&] { return g->npc.action == 20; }, 3)) << "the guide takes it";
    hand_.request_mode = 0;
    hand_.holder = nullptr;
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return g->think_step == aNRG_STEP_EXIT_TURN || g->think_step == aNRG_STEP_EXIT; }, 10));
    EXPECT_EQ(d->guide_done, 1);
    mPlib_fake_force_speak_actor = nullptr;
}

TEST_F(RcnGuide, LeavesBySideOfTheSquareThenTheDemoGivesTheHouse) {
    struct Case {
        f32 z;
        std::vector<s16> walks;
    } cases[] = {
        {1250.0f, {1220}},
        {1400.0f, {1300, 1220}},
        {1600.0f, {1900, 1980}},
        {1950.0f, {1980}},
        {1990.0f, {}},
        {1200.0f, {}},
        // Within a walk's stop distance of the last point counts as there.
        {1970.0f, {}},
        {1230.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        Intro_Demo_actor* d = make_demo();
        ASSERT_NE(d, nullptr);
        Npc_Rcn_Guide* g = make_guide(0, 2240.0f, c.z);
        ASSERT_NE(g, nullptr);
        d->guide = &g->npc.actor;
        frame();
        play()->submenu.open_lock = 1;
        aNRG_setup_think_proc(&g->npc.actor, play(), aNRG_STEP_EXIT);
        std::vector<s16> walks;
        // Each walk is taken to its end at once: the next check sees him there.
        for (s32 i = 0; i < 5 && d->guide != nullptr; i++) {
            g->npc.action_step = 255;
            g->npc.request_priority = 0;
            g->think_main(&g->npc.actor, play());
            if (d->guide == nullptr) break;
            ASSERT_EQ(g->npc.request_act, 2);
            ASSERT_EQ(g->npc.request_data.x, 2240);
            walks.push_back(g->npc.request_data.z);
            g->npc.actor.world.position.z = g->npc.request_data.z;
        }
        frame();
        EXPECT_FALSE(alive(&g->npc.actor));
        EXPECT_EQ(walks, c.walks);
        EXPECT_EQ(d->guide, nullptr);
        EXPECT_EQ(play()->submenu.open_lock, 0);
        Actor_info_delete(info(), &d->actor, play());
        mDemo_clip_withdraw(&demo_clip_, CLIP_DEMO);
        frame();
    }
}

// The same ways off, walked by the engine: its walk to a point ends short of
// the point, and he still gets off the square by both sides.
TEST_F(RcnGuide, WalksOffTheSquareOnTheEngineWalk) {
    struct Case {
        f32 z;
        f32 gone_from, gone_to;  // where he is when he deletes himself
    } cases[] = {{1600.0f, 1960.0f, 2000.0f}, {1400.0f, 1200.0f, 1240.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        Intro_Demo_actor* d = make_demo();
        ASSERT_NE(d, nullptr);
        whole_player_at(2240.0f, c.z);
        Npc_Rcn_Guide* g = make_guide(0, 2240.0f, c.z);
        ASSERT_NE(g, nullptr);
        d->guide = &g->npc.actor;
        g->npc.bg_check_mode = 0;  // the rig has no ground there
        frame();
        // From the turn after the payment talk on.
        aNRG_setup_think_proc(&g->npc.actor, play(), aNRG_STEP_EXIT_TURN);
        f32 last_z = c.z;
        ASSERT_TRUE(until([&] {
            if (alive(&g->npc.actor)) last_z = g->npc.actor.world.position.z;
            return d->guide == nullptr;
        }, 900)) << "stuck at z " << last_z;
        EXPECT_GE(last_z, c.gone_from);
        EXPECT_LE(last_z, c.gone_to);
        frame();
        EXPECT_FALSE(alive(&g->npc.actor));
        Actor_info_delete(info(), &d->actor, play());
        mDemo_clip_withdraw(&demo_clip_, CLIP_DEMO);
        frame();
    }
}
