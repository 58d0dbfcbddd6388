// The castaway at sea and on the beach: the sea castaway's place, facing
// and bob; the beach castaway's construction against his saved progress
// and the gift byte; the lying talk's stir at p 0.35; his own talk marking
// that he got up and offering the gift; the gift in the pockets once, at
// waking or later; full pockets; no saved area.
#include "merchant_scene.h"
#include "scripted_rand.h"
#include "shop_draw_fake.h"

#include "actor/event_npcs/ac_ev_castaway.h"
#include "actor/event_npcs/ac_merchant.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

extern Actor_profile actor_profile_228;
extern Actor_profile actor_profile_168;

using namespace merchant_test;

namespace {

class Castaway : public MerchantScene {
protected:
    void SetUp() override {
        MerchantScene::SetUp();
        add_special(aECST_SEA_PROFILE, aECST_SEA_NPC_ID, actor_profile_228);
        add_special(aEDZ_PROFILE, aEDZ_NPC_ID, actor_profile_168);
        aMRC_visit.castaway_gift = 0;
        common_data.event.once_flags = 0;
        use_hand_over();
        pumpkin_shop::arm(0x1100);
    }
    void TearDown() override {
        pumpkin_shop::on = false;
        aMRC_visit.castaway_gift = 0;
        MerchantScene::TearDown();
    }
    // His own first words, as the speak demo sets them up.
    s32 speaks(Ev_Dozaemon_actor* d, f32 r) {
        scripted_rand::Script s({r});
        aEDZ_set_force_talk_info(&d->npc.actor);
        return mDemo_Get_info()->msg_num;
    }
    Ev_Dozaemon_actor* beach() {
        return reinterpret_cast<Ev_Dozaemon_actor*>(spawn(aEDZ_PROFILE, aEDZ_NPC_ID, 0.0f, 30.0f));
    }
};

TEST_F(Castaway, AtSeaHeBobsAndTakesNoTalk) {
    auto* c = reinterpret_cast<Ev_Castaway_actor*>(spawn(aECST_SEA_PROFILE, aECST_SEA_NPC_ID, 0.0f, 0.0f));
    ASSERT_NE(c, nullptr);
    const Actor& a = c->npc.actor;
    EXPECT_FLOAT_EQ(a.world.position.x, 3580.0f);
    EXPECT_FLOAT_EQ(a.world.position.z, 4670.0f);
    EXPECT_EQ(a.shape_info.rot.y, 0x3060);
    EXPECT_EQ(c->npc.condition_flags, 0xFFFFFFFBu);
    EXPECT_NE(common_data.event.once_flags & aECST_ONCE_FLAG, 0);
    EXPECT_EQ(c->npc.talk_request_proc, nullptr);
    // One bob in 128 frames: the phase comes back to where it was.
    frame();
    const s16 start = c->bob_phase;
    for (s32 f = 0; f < 128; f++) frame();
    EXPECT_EQ(c->bob_phase, start);
    // The speed brings him to 4 + 4 sin(phase) above home.
    c->npc.actor.world.position.y = 1.0f;
    c->bob_phase = 0x4000;
    EXPECT_NEAR(aECST_bob_speed(c), 4.0f + 4.0f - 1.0f, 1e-3);
    c->bob_phase = static_cast<s16>(0xC000);
    EXPECT_NEAR(aECST_bob_speed(c), 0.0f - 1.0f, 1e-3);
}

TEST_F(Castaway, MadeOnlyUntilHeGotUpOrGave) {
    struct Case {
        const char* what;
        bool area;
        u16 flags;
        u8 gift;
        bool made;
    } cases[] = {
        {"first time: the area is reserved", false, 0, 0, true},
        {"lying still", true, 0, 0, true},
        {"got up before", true, aECST_GOT_UP, 0, false},
        {"gift given (byte)", true, 0, 1, false},
        {"no area but the gift byte", false, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        if (c.area) *reinterpret_cast<u16*>(mEv_reserve_save_area(aECST_EVENT, aECST_AREA_ID)) = c.flags;
        aMRC_visit.castaway_gift = c.gift;
        Ev_Dozaemon_actor* d = beach();
        frame();
        EXPECT_EQ(d != nullptr && alive(&d->npc.actor), c.made);
        ASSERT_NE(aECST_flags(), nullptr);
        if (d != nullptr && alive(&d->npc.actor)) {
            Actor_delete(&d->npc.actor);
            frame();
        }
    }
}

TEST_F(Castaway, HeComesBackInALaterRun) {
    // This run he gave his gift: made again, he goes at once.
    std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
    aMRC_visit.castaway_gift = 1;
    Ev_Dozaemon_actor* d = beach();
    frame();
    EXPECT_FALSE(d != nullptr && alive(&d->npc.actor));
    // A later run starts with the run-time event information cleared, and
    // on his next day his area is a new one: he lies on the beach again.
    mEv_ClearEventInfo();
    std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
    d = beach();
    frame();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(alive(&d->npc.actor));
    Actor_delete(&d->npc.actor);
    frame();
}

TEST_F(Castaway, TheVisitorsWordsGoWithTheEventsClears) {
    const struct {
        const char* what;
        void (*clear)();
    } cases[] = {
        {"run-time event information", [] { mEv_ClearEventInfo(); }},
        {"special event", [] { mEv_ClearSpecialEvent(); }},
        {"saved event information", [] { mEv_ClearEventSaveInfo(&Save_Get(event_save)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        aMRC_visit.castaway_gift = 1;
        aMRC_visit.broker_inside = 1;
        aMRC_visit.broker_bought = 1;
        std::memset(&aMRC_visit.broker_visitor, 0x41, sizeof(aMRC_visit.broker_visitor));
        c.clear();
        EXPECT_EQ(aMRC_visit.castaway_gift, 0);
        EXPECT_EQ(aMRC_visit.broker_inside, 0);
        EXPECT_EQ(aMRC_visit.broker_bought, 0);
        EXPECT_EQ(aMRC_visit.broker_visitor.player_id, 0xFFFF) << "no player greeted";
    }
}

TEST_F(Castaway, FromLyingToTheGift) {
    shopper(0, {0x1000}, 14);
    Ev_Dozaemon_actor* d = beach();
    ASSERT_NE(d, nullptr);
    frame();
    frame();
    ASSERT_EQ(d->think_row, aEDZ_ROW_LYING);
    // Lying: a draw from 0.35 on only mumbles 9209-9213.
    d->skip_request = 0;
    EXPECT_EQ(request_talk(&d->npc, 0, {0.35f, 0.99f}), 9213);
    EXPECT_EQ(d->row_after_talk, aEDZ_ROW_LYING);
    d->skip_request = 0;
    EXPECT_EQ(request_talk(&d->npc, 0, {0.9f, 0.0f}), 9209);
    // Below 0.35 he stirs: the row after the talk is getting up.
    d->skip_request = 0;
    EXPECT_EQ(request_talk(&d->npc, 0, {0.3499f}), 9208);
    EXPECT_EQ(d->row_after_talk, aEDZ_ROW_GETTING_UP);
    EXPECT_EQ(*aECST_flags() & aECST_GOT_UP, 0) << "not yet up";
    // He gets up and speaks first; his own talk marks him up.
    aEDZ_setup_think_proc(d, play(), aEDZ_ROW_SPEAKS);
    EXPECT_EQ(d->skip_request, 1);
    d->npc.talk_request_proc(&d->npc.actor, play());
    EXPECT_EQ(d->skip_request, 0) << "the first request after a set-up only clears the skip";
    EXPECT_EQ(speaks(d, 0.99f), 9219);
    EXPECT_NE(*aECST_flags() & aECST_GOT_UP, 0);
    // The offer at waking, then the gift at the next continue.
    window(2, true);
    aEDZ_run_talk(d, play());
    EXPECT_EQ(w_->continue_msg_num, 9220);
    EXPECT_EQ(d->give_step, 1);
    window(2, false);
    aEDZ_run_talk(d, play());
    EXPECT_EQ(d->give_step, 0);
    window(2, true);
    aEDZ_run_talk(d, play());
    EXPECT_EQ(count(0x1100), 1) << "in the pockets before the hand-over plays";
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x1100);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 1), 2);
    EXPECT_EQ(w_->continue_msg_num, 9222);
    EXPECT_EQ(aMRC_visit.castaway_gift, 1);
    EXPECT_NE(*aECST_flags() & aECST_GIVEN, 0);
    EXPECT_EQ(pumpkin_shop::kinds, std::vector<s32>{0});
    EXPECT_EQ(pumpkin_shop::selectors, std::vector<s32>{12});
    // Wandering afterwards: only chat, never a second gift.
    aEDZ_setup_think_proc(d, play(), aEDZ_ROW_WANDER);
    EXPECT_EQ(request_talk(&d->npc, 0, {0.0f}), 9226);
    window(2, true);
    aEDZ_run_talk(d, play());
    EXPECT_EQ(count(0x1100), 1);
    mDemo_Set_OrderValue(4, 1, 0);
}

TEST_F(Castaway, FullPocketsAtWakingThenTheLateGift) {
    shopper(0, {}, 0);
    Ev_Dozaemon_actor* d = beach();
    ASSERT_NE(d, nullptr);
    frame();
    aEDZ_setup_think_proc(d, play(), aEDZ_ROW_SPEAKS);
    d->skip_request = 0;
    speaks(d, 0.0f);
    window(2, true);
    aEDZ_run_talk(d, play());
    EXPECT_EQ(w_->continue_msg_num, 9224);
    aEDZ_run_talk(d, play());
    EXPECT_EQ(count(0x1100), 0);
    aEDZ_setup_think_proc(d, play(), aEDZ_ROW_WANDER);
    // Still full: 9225 every time.
    EXPECT_EQ(request_talk(&d->npc, 0, {}), 9225);
    EXPECT_EQ(request_talk(&d->npc, 0, {}), 9225);
    // A free pocket: the late offer and the gift with its own thanks.
    me().pockets[7] = 0;
    EXPECT_EQ(request_talk(&d->npc, 0, {}), 9221);
    EXPECT_EQ(*aECST_flags() & aECST_GIVEN_AT_WAKING, 0);
    window(2, false);
    aEDZ_run_talk(d, play());
    window(2, true);
    aEDZ_run_talk(d, play());
    EXPECT_EQ(me().pockets[7], 0x1100);
    EXPECT_EQ(w_->continue_msg_num, 9223);
    mDemo_Set_OrderValue(4, 1, 0);
}

TEST_F(Castaway, WithoutHisAreaHeOnlyMumbles) {
    for (s32 i = 0; i < 5; i++) ASSERT_NE(mEv_reserve_save_area(100 + i, 0), nullptr);
    shopper(0);
    Ev_Dozaemon_actor* d = beach();
    ASSERT_NE(d, nullptr);
    frame();
    EXPECT_EQ(aECST_flags(), nullptr);
    for (f32 r : {0.0f, 0.2f}) {
        d->skip_request = 0;
        const s32 msg = request_talk(&d->npc, 0, {r, r});
        EXPECT_GE(msg, 9209);
        EXPECT_LE(msg, 9213);
        EXPECT_EQ(d->row_after_talk, aEDZ_ROW_LYING);
    }
}

}  // namespace
