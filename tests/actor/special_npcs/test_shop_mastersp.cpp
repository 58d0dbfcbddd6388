// The lottery-day shop master: which tickets count and which are taken, the
// draw's thresholds and the prize pocketed at the draw, a won prize fetched
// from the floor and marked given, the rows he waits in by the player's
// angle, and the draw talk (with and without room for the prize) through the
// real engine and message window.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"

#include "actor/special_npcs/ac_shop_mastersp.h"
#include "actor/structures/ac_shop_design.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>
#include "player_records/m_private_types.h"

using namespace special_npc_test;

namespace {

// Eight item numbers per month, one for each stack size n from 1 to 8: ticket(3, 4) is 0x2C00 + 16
// + 3 = 0x2C13. An n outside 1 to 8 would land in a neighbouring month.
u16 ticket(s32 month, s32 n) { return (u16)(0x2C00 + 8 * (month - 1) + (n - 1)); }
const u16 kPrize[3] = {0x1000, 0x1004, 0x1008};
const u16 kFiller = 0x2100;

// Message 4305 carries a two-way choice and ends in CONTINUE, so the window can go on to the
// number the talk picks; the other four end at once.
std::vector<Msg> lottery_messages() {
    std::vector<Msg> m;
    std::vector<MsgPart> q = {text("draw?")};
    for (const MsgPart& p : choice(2)) q.push_back(p);
    q.push_back(code("CONTINUE"));
    m.push_back({4305, q});
    for (int n : {4307, 4308, 4319, 4324}) m.push_back({n, {text("m"), code("END")}});
    return m;
}

// Each test starts from the same state: three prizes in the shop, empty pockets and a date in
// March, which is why most tickets here are built for month 3. The shop record and now_private are
// global, so TearDown has to reset them.
class LotteryMaster : public SpecialNpcScene {
protected:
    void SetUp() override {
        house_ = true;
        messages_ = lottery_messages();
        SpecialNpcScene::SetUp();
        // An assertion failing in the base SetUp returns only from that function; without this
        // check the lines below would go on with a scene that may be half built.
        if (HasFatalFailure()) return;
        whole_player_at(160.0f, 200.0f);
        player_->shape_info.rot.y = (s16)0x8000;  // facing the counter
        add_special(aSHM_PROFILE_ID, aSHM_NPC_ID, actor_profile_116);
        field_ = std::make_unique<terrain_test::FieldBuilder>(1, 1);
        std::memset(&Save_Get(shop), 0, sizeof(Shop_info));
        std::memcpy(mSP_GetShopInfo()->lottery_goods, kPrize, sizeof(kPrize));
        priv_ = Private_info{};
        // The lottery functions reach the pockets through this pointer, and priv_ dies with the
        // fixture, so TearDown clears it.
        common_data.now_private = &priv_;
        common_data.player_no = 0;
        common_data.time.now_time = {0, 0, 12, 31, 5, 3, 2004};  // a month's last day, March
        common_data.shop_status = 3;
    }
    void TearDown() override {
        common_data.now_private = nullptr;
        common_data.shop_status = 0;
        std::memset(&Save_Get(shop), 0, sizeof(Shop_info));
        SpecialNpcScene::TearDown();
        field_.reset();
    }
    // The spawn point has no bearing on where he ends up: after the first frame he stands at 160,
    // 140. A failed spawn passes through the cast as null, which callers assert on before use.
    Npc_Shop_Mastersp* master() {
        Npc_actor* n = spawn(aSHM_PROFILE_ID, aSHM_NPC_ID, 0.0f, 0.0f);
        if (n != nullptr) n->range_kind = 0;
        return reinterpret_cast<Npc_Shop_Mastersp*>(n);
    }
    void pockets(std::initializer_list<std::pair<u16, u8>> items) {
        s32 i = 0;
        for (auto [item, cond] : items) {
            priv_.pockets[i] = item;
            priv_.pocket_cond[i++] = cond;
        }
    }
    void fill_pockets() {
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv_.pockets[i] = kFiller;
    }
    Item_no* grid() { return mFI_BkNumtoUtFGTop(0, 0); }
    Player_actor* player() { return reinterpret_cast<Player_actor*>(player_); }

    Private_info priv_{};
    std::unique_ptr<terrain_test::FieldBuilder> field_;
};

// Five tickets of the month are needed, summed over the pockets and taken from the lowest up. With
// 3 then 4, the first pocket empties and the second gives 2 and keeps 2; with 1, 2, 2, 3 the first
// three make up five and the last stays whole. A ticket whose pocket_cond is 1 does not count, so
// the wrapped row has only 4.
TEST_F(LotteryMaster, TicketsOfTheMonthCountAndAreTakenPocketByPocket) {
    struct Case {
        const char* what;
        std::vector<std::pair<u16, u8>> pockets;
        s32 enough;
        std::vector<u16> after;  // pockets 0.. once five are taken (when enough)
    } cases[] = {
        {"four of this month", {{ticket(3, 4), 0}}, 0, {}},
        {"other months", {{ticket(2, 8), 0}, {ticket(4, 8), 0}}, 0, {}},
        {"wrapped", {{ticket(3, 8), 1}, {ticket(3, 4), 0}}, 0, {}},
        {"3 then 4", {{ticket(3, 3), 0}, {ticket(3, 4), 0}}, 1, {0, ticket(3, 2)}},
        {"a stack of 8", {{ticket(3, 8), 0}}, 1, {ticket(3, 3)}},
        {"exactly 5", {{kFiller, 0}, {ticket(3, 5), 0}}, 1, {kFiller, 0}},
        {"1, 2, 2, 3", {{ticket(3, 1), 0}, {ticket(3, 2), 0}, {ticket(3, 2), 0}, {ticket(3, 3), 0}},
         1, {0, 0, 0, ticket(3, 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        priv_ = Private_info{};
        for (size_t i = 0; i < c.pockets.size(); i++) {
            priv_.pockets[i] = c.pockets[i].first;
            priv_.pocket_cond[i] = c.pockets[i].second;
        }
        EXPECT_EQ(check_lottery_ticket(3), c.enough);
        if (!c.enough) continue;
        uketori_lottery_ticket(3);
        for (size_t i = 0; i < c.after.size(); i++) EXPECT_EQ(priv_.pockets[i], c.after[i]) << i;
    }
    // The month is the ticket's bits 3-6, one less.
    priv_ = Private_info{};
    // ticket(12, 5) is 0x2C5C: bits 3 to 6 hold 11, for month 12, and the low three bits hold 4,
    // for a stack of 5. Asked for another month, the search answers 0.
    pockets({{ticket(12, 5), 0}});
    EXPECT_EQ(search_lottery_ticket(&priv_, 0, 12), 5);
    EXPECT_EQ(search_lottery_ticket(&priv_, 0, 11), 0);
    EXPECT_EQ(search_lottery_ticket(&priv_, 0, 1), 0);
}

// The values sit 0.005 either side of 0.05, 0.15 and 0.35, so the three prize slots take about 5,
// 10 and 20 draws in a hundred and slot 3, the miss, the remaining 65.
TEST_F(LotteryMaster, ThresholdsOfTheDraw) {
    struct Case {
        f32 r;
        s32 slot;
    } cases[] = {{0.0f, 0}, {0.045f, 0}, {0.055f, 1}, {0.145f, 1}, {0.155f, 2}, {0.345f, 2}, {0.355f, 3}, {0.999f, 3}};
    for (const Case& c : cases) EXPECT_EQ(aSHM_draw_slot(c.r), c.slot) << c.r;
}

TEST_F(LotteryMaster, TheDrawTakesTicketsAfterItsNumberAndPocketsThePrize) {
    Npc_Shop_Mastersp* m = master();
    ASSERT_NE(m, nullptr);
    frame();
    EXPECT_EQ(m->ticket_month, 3);
    struct Case {
        f32 r;
        u16 slot_value;  // what the drawn slot holds
        s32 result;
        bool pocketed;
    } cases[] = {
        {0.045f, kPrize[0], 0, true}, {0.055f, kPrize[1], 1, true},  {0.145f, kPrize[1], 1, true},
        {0.155f, kPrize[2], 2, true}, {0.345f, kPrize[2], 2, true},  {0.355f, 0, 3, false},
        {0.02f, aSHM_GIVEN, 3, false}, {0.10f, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        const s32 slot = aSHM_draw_slot(c.r);
        // Slot 3 has no entry among the goods, so nothing is written for it. Where the drawn slot
        // holds the given mark or 0, the draw turns into a miss: 0.02 picks slot 0, finds
        // aSHM_GIVEN and ends as result 3.
        if (slot < 3) mSP_GetShopInfo()->lottery_goods[slot] = c.slot_value;
        priv_ = Private_info{};
        pockets({{ticket(3, 8), 0}});
        scripted_rand::Script script({c.r});
        fukubiki_before_process(m);
        EXPECT_EQ(script.draws(), 1);
        EXPECT_EQ(m->draw_result, c.result);
        EXPECT_EQ(m->step_after_talk, 16);
        // Five of the eight tickets go on a miss as well. The three left keep pocket 0 occupied,
        // which is why a prize lands in pocket 1.
        EXPECT_EQ(priv_.pockets[0], ticket(3, 3));
        EXPECT_EQ(priv_.pockets[1], c.pocketed ? c.slot_value : 0);
        EXPECT_EQ(priv_.pocket_cond[1], c.pocketed ? 1 : 0);
        if (c.pocketed) {
            // Three route numbers to each prize, starting at 0, 3 and 6; the fetch and the
            // hand-over count up from there, as 3, 4, 5 in the next test.
            EXPECT_EQ(m->route, 3 * c.result);
            EXPECT_EQ(m->step_after_route, 21);
        }
        std::memcpy(mSP_GetShopInfo()->lottery_goods, kPrize, sizeof(kPrize));
    }
}

TEST_F(LotteryMaster, AWonPrizeIsFetchedFromTheFloorAndMarkedGiven) {
    Npc_Shop_Mastersp* m = master();
    ASSERT_NE(m, nullptr);
    frame();
    struct Case {
        bool on_floor;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on_floor);
        std::memcpy(mSP_GetShopInfo()->lottery_goods, kPrize, sizeof(kPrize));
        for (s32 i = 0; i < 256; i++) grid()[i] = 0;
        if (c.on_floor) {
            grid()[5 * 16 + 3] = kPrize[1];
            grid()[5 * 16 + 4] = kPrize[1];  // only the first unit counts
        }
        priv_ = Private_info{};
        // Two lots of five: the draw uses up one, and the other is what lets the hand-over below
        // offer another draw through step 12.
        pockets({{ticket(3, 5), 0}, {ticket(3, 5), 0}});
        scripted_rand::Script script({0.10f});
        fukubiki_before_process(m);
        ASSERT_EQ(m->draw_result, 1);
        EXPECT_EQ(m->route, 3);
        aSHM_setup_think_proc(m, play(), 21);
        EXPECT_EQ(m->step_timer, 20);
        // Twenty calls only run the timer down and leave the floor unit unchanged; the call after
        // them swaps it for the given mark and moves on to step 14. With no prize on the floor the
        // steps are the same and the block stays 0.
        for (s32 f = 0; f < 20; f++) aSHM_think_main(m, play());
        EXPECT_EQ(m->think_step, 21);
        EXPECT_EQ(grid()[5 * 16 + 3], c.on_floor ? kPrize[1] : 0);
        aSHM_think_main(m, play());
        EXPECT_EQ(m->think_step, 14);
        EXPECT_EQ(m->route, 4);
        EXPECT_EQ(m->step_after_route, 10);
        for (s32 i = 0; i < 256; i++) {
            const u16 want = !c.on_floor ? 0 : i == 5 * 16 + 3 ? aSHM_GIVEN : i == 5 * 16 + 4 ? kPrize[1] : 0;
            ASSERT_EQ(grid()[i], want) << i;
        }
        // The hand-over marks the slot given and sends him back; another draw
        // is offered only with a prize left and five tickets still held.
        aSHM_change_talk_proc(m, 4);
        m->talk_process(&m->npc.actor, play());
        EXPECT_EQ(mSP_GetShopInfo()->lottery_goods[1], aSHM_GIVEN);
        EXPECT_EQ(mDemo_Get_OrderValue(4, 1), 2);
        EXPECT_EQ(mDemo_Get_OrderValue(5, 0), kPrize[1]);
        EXPECT_EQ(mDemo_Get_OrderValue(5, 1), 7);
        EXPECT_EQ(m->route, 5);
        EXPECT_EQ(m->step_after_route, 12);
    }
    // No tickets left, or no prize left: the closing line instead.
    priv_ = Private_info{};
    m->route = 0;
    // Result 0 makes this hand-over mark slot 0; slot 1 was marked in the loop. Marking slot 2
    // below therefore leaves no prize, and five tickets alone no longer bring another draw.
    m->draw_result = 0;
    aSHM_change_talk_proc(m, 4);
    m->talk_process(&m->npc.actor, play());
    EXPECT_EQ(m->step_after_route, 11);
    pockets({{ticket(3, 5), 0}});
    mSP_GetShopInfo()->lottery_goods[2] = aSHM_GIVEN;
    m->route = 0;
    aSHM_change_talk_proc(m, 4);
    m->talk_process(&m->npc.actor, play());
    EXPECT_TRUE(check_null_lottery());
    EXPECT_EQ(m->step_after_route, 11);
}

TEST_F(LotteryMaster, TheRowHeWaitsInFollowsTheAngleToThePlayer) {
    Npc_Shop_Mastersp* m = master();
    ASSERT_NE(m, nullptr);
    frame();
    EXPECT_FLOAT_EQ(m->npc.actor.world.position.x, 160.0f);
    EXPECT_FLOAT_EQ(m->npc.actor.world.position.z, 140.0f);
    // Row 0 is left only above 4000 and row 2 only below it, so at exactly 4000 both hold and he
    // does not flip between them. Row 1 stays throughout and only its talk distance changes, 100
    // up to 4000 and 55 beyond.
    struct Case {
        s32 row;
        s16 angle;
        s32 next;
        f32 distance;
    } cases[] = {
        {0, 4000, 0, -1.0f},  {0, -4000, 0, -1.0f}, {0, 4001, 2, 55.0f},  {0, -4001, 2, 55.0f},
        {2, 4000, 2, -1.0f},  {2, 3999, 0, 100.0f}, {2, -3999, 0, 100.0f}, {1, 4000, 1, 100.0f},
        {1, 4001, 1, 55.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.angle);
        aSHM_setup_think_proc(m, play(), c.row);
        // Shows whether the call wrote a distance: staying in row 0 or 2 leaves the -1 alone.
        m->npc.actor.talk_distance = -1.0f;
        m->npc.actor.player_angle_y = c.angle;
        aSHM_think_main(m, play());
        EXPECT_EQ(m->think_step, c.next);
        EXPECT_FLOAT_EQ(m->npc.actor.talk_distance, c.distance);
    }
    // The start choice: the first job's last stage, no prize left, in front.
    struct Start {
        s16 angle;
        bool finale;
        bool none_left;
        s32 row;
    } starts[] = {{3999, false, false, 0}, {4000, false, false, 2}, {0, false, true, 1}, {0, true, true, 22}};
    for (const Start& s : starts) {
        SCOPED_TRACE(testing::Message() << s.angle << " " << s.finale << " " << s.none_left);
        if (s.finale) mEv_EventON(0x2000000E);
        else mEv_EventOFF(0x2000000E);
        // An empty slot and a given mark both count as no prize left, so one slot holds the mark
        // and the other two hold 0.
        for (s32 k = 0; k < 3; k++) mSP_GetShopInfo()->lottery_goods[k] = s.none_left ? (k ? 0 : aSHM_GIVEN) : kPrize[k];
        m->npc.actor.player_angle_y = s.angle;
        // The finale outranks the missing prizes: with both set the start row is 22, not 1.
        aSHM_set_start_think(m, play());
        EXPECT_EQ(m->think_step, s.row);
    }
    mEv_EventOFF(0x2000000E);
}

TEST_F(LotteryMaster, AGoodsCheckCountsOnceInTenFramesAndNotOnAGivenMark) {
    // Static because a lambda used as a plain function pointer cannot capture; it can still read a
    // static, which lets each case change the item.
    static u16 floor_item = 0;
    static Shop_Design_clip clip = {nullptr, [](s32, s32) -> u16 { return floor_item; }, nullptr};
    CLIP(CLIP_SHOP_DESIGN) = &clip;
    Npc_Shop_Mastersp* m = master();
    ASSERT_NE(m, nullptr);
    frame();
    struct Case {
        u16 item;
        s32 row;
    } cases[] = {{kPrize[0], 5}, {aSHM_GIVEN, 0}, {0xFFFF, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        floor_item = c.item;
        aSHM_setup_think_proc(m, play(), 0);
        m->step_timer = 0;
        m->npc.actor.player_angle_y = 0;
        player()->a_pressed = 1;
        aSHM_think_main(m, play());
        EXPECT_EQ(m->think_step, c.row);
    }
    // A check within the cool-down is not taken.
    floor_item = kPrize[0];
    aSHM_setup_think_proc(m, play(), 0);
    // A stays pressed throughout: ten calls run the timer from 10 to 0 without taking the check,
    // and the eleventh takes it and goes to row 5.
    m->step_timer = 10;
    for (s32 f = 0; f < 10; f++) aSHM_think_main(m, play());
    EXPECT_EQ(m->think_step, 0);
    aSHM_think_main(m, play());
    EXPECT_EQ(m->think_step, 5);
    // The exit in front of the player: the goodbye.
    player()->a_pressed = 0;
    player()->forward_item = 0x4081;
    aSHM_setup_think_proc(m, play(), 2);
    aSHM_think_main(m, play());
    EXPECT_EQ(m->think_step, 4);
    player()->forward_item = 0;
    CLIP(CLIP_SHOP_DESIGN) = nullptr;
}

TEST_F(LotteryMaster, TheDrawTalkTakesTicketsOnlyWithRoomForThePrize) {
    struct Case {
        const char* what;
        bool room;
        s32 next_msg;
        s32 after_talk;
    } cases[] = {{"room", true, 4308, 16}, {"pockets full", false, 4307, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        priv_ = Private_info{};
        if (!c.room) fill_pockets();
        // A stack of 8 keeps 3 tickets after a draw, so paying frees no pocket, and with the
        // others filled there is no room for a prize. It has to be written after fill_pockets,
        // which covers pocket 0 as well.
        priv_.pockets[0] = ticket(3, 8);
        Npc_Shop_Mastersp* m = master();
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(until([&] { return m->think_step == 0 && m->npc.action_step != 255; }, 10));
        ASSERT_TRUE(until([&] { return m->npc.talk_state != 0; }, 10, BUTTON_A));
        mDemo_Set_SpeakerAble();
        ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == 4305; }, 200));
        ASSERT_TRUE(until([&] { return w_->choice.state == 2; }, 200));
        // Set up only once the choice is open, so the count below covers the answer alone; with
        // full pockets it must stay 0. The value 0.9 draws a miss, which still leads to step 16.
        scripted_rand::Script script({0.9f});
        frame(BUTTON_A);
        ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == c.next_msg; }, 100));
        EXPECT_EQ(m->step_after_talk, c.after_talk);
        EXPECT_EQ(priv_.pockets[0], c.room ? ticket(3, 3) : ticket(3, 8));
        EXPECT_EQ(script.draws(), c.room ? 1 : 0);
        ASSERT_TRUE(talk_through());
        // Each case spawns its own master, so the old one is deleted, and a frame run, before the
        // next.
        Actor_info_delete(info(), &m->npc.actor, play());
        frame();
    }
}

TEST_F(LotteryMaster, AMissOffersAnotherDrawOnlyWithFiveTicketsLeft) {
    Npc_Shop_Mastersp* m = master();
    ASSERT_NE(m, nullptr);
    frame();
    aNPC_actor_proc procs[9];
    // Installs each talk number once and keeps the function it sets, so the cases below can tell
    // by pointer which talk came next.
    for (s32 k = 0; k < 9; k++) {
        aSHM_change_talk_proc(m, k);
        procs[k] = m->talk_process;
    }
    struct Case {
        u16 ticket;
        s32 msg;
        s32 proc;
    } cases[] = {{ticket(3, 5), 4311, 2}, {ticket(3, 4), 4310, 5}, {ticket(4, 8), 4310, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        priv_ = Private_info{};
        priv_.pockets[0] = c.ticket;
        aSHM_change_talk_proc(m, 1);
        // Nothing until the message's cue.
        mDemo_Set_OrderValue(4, 9, 2);
        m->talk_process(&m->npc.actor, play());
        EXPECT_EQ(m->talk_process, procs[1]);
        // The cue is consumed: the talk sets the order back to 0, picks the message and installs
        // the next talk. Eight tickets of April count for nothing in March, so that row ends like
        // the one with four.
        mDemo_Set_OrderValue(4, 9, 3);
        m->talk_process(&m->npc.actor, play());
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
        EXPECT_EQ(w_->continue_msg_num, c.msg);
        EXPECT_EQ(m->talk_process, procs[c.proc]);
    }
}

TEST_F(LotteryMaster, LotteryLinesStartWithoutHisVoiceMelody) {
    Npc_Shop_Mastersp* m = master();
    ASSERT_NE(m, nullptr);
    frame();
    struct Case {
        s32 row;
        bool kept;
    } cases[] = {{0, true}, {1, true}, {2, false}, {5, false}, {10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        m->saved_voice = 0;
        m->npc.voice_melody = 77;
        m->talk_row = c.row;
        // For rows 2, 5 and 10 the melody moves into saved_voice and is zeroed, so the original
        // value 77 is not lost; rows 0 and 1 leave both fields alone.
        aSHM_set_force_talk_info(&m->npc.actor);
        EXPECT_EQ(m->npc.voice_melody, c.kept ? 77 : 0);
        EXPECT_EQ(m->saved_voice, c.kept ? 0 : 77);
    }
}

}  // namespace
