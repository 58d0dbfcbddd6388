// Quest talks from the villager's question to the reward: a conversation rig
// runs the quest talk's steps as the talk engine does once each wait is met
// (the player's answer put into the choice window, the handed item into the
// manager), on the real message and choice windows; the records, messages
// and draws are checked after each step. Also the free quests' occurrence
// tests and set-up, and the pay against a single-precision model.
#include "quest_rig.h"
#include "records_fixture.h"

#include "actor/quest/ac_quest_manager.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/brevik.h"
#include "message/m_msg.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "villagers/m_npc.h"
#include "player_records/m_shop.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_quest_reserve.h"
#include "pi_test.h"
#include "scripted_rand.h"

#include <cstdlib>
#include <sstream>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

using QuestOffer = quest_rig::QuestRig;
using quest_rig::open_quest;

}  // namespace

// With no business, the first draw decides: trunc(r x 100) at most 29 asks
// for a new quest, 30 goes to normal talk; a quest that cannot be talked
// about here marks the talk so no new quest comes.
TEST_F(QuestOffer, NoBusinessAsksForANewQuestThirtyTimesInAHundred) {
    const struct {
        f32 r;
        u8 step;
    } cases[] = {{0.29f, 7}, {0.30f, 4}, {0.0f, 7}, {0.99f, 4}};
    for (const auto& c : cases) {
        talk_to(0);
        scripted_rand::Script rand{c.r};
        step();
        EXPECT_EQ(mgr->talk_step, 4) << "no reservation: the new quest fails to normal talk";
        EXPECT_EQ(mgr->base_msg, 0);
        EXPECT_EQ(continue_msg(), 684) << "the select message of looks 2, variant 0";
    }
    // With a reservation the 30 in 100 keep the offer.
    for (const auto& c : cases) {
        talk_to(0);
        mQst_reserve_c* r = mQst_GetReserveEntry(0);
        r->quest = 1;  // q002
        r->target = bob->id;
        scripted_rand::Script rand{c.r};
        step();
        EXPECT_EQ(mgr->talk_step, c.step) << c.r;
        if (c.step == 7) {
            EXPECT_EQ(mQst_type(&mgr->work.info), mQst_TYPE_DELIVERY);
            EXPECT_EQ(mQst_kind(&mgr->work.info), 1);
        } else {
            EXPECT_EQ(mQst_type(&mgr->work.info), mQst_TYPE_NONE);
        }
        EXPECT_EQ(mgr->choice_num, 2);
    }
    // A soccer contest of this villager, talked about indoors, is passed over
    // and no new quest is offered in that talk.
    open_quest(&ann->contest.info, mQst_TYPE_CONTEST, 0, 1);
    mFM_field_info room{};
    room.field_id = 0x1000;
    g_fdinfo = &room;
    talk_to(0);
    mQst_GetReserveEntry(0)->quest = 1;
    scripted_rand::Script rand{0.0f};
    step();
    EXPECT_EQ(mgr->cancel_here, 1);
    EXPECT_EQ(mgr->talk_step, 4);
    g_fdinfo = nullptr;
}

// q002 from the request to the opened box: the record goes to the delivery
// record of the pocket that takes the box, the box is wrapped, the target
// judges it and the record turns back to the client.
TEST_F(QuestOffer, BoxDeliveryOfferAcceptDeliver) {
    // Records 0-2 busy, 3 free; pockets 0-6 full: the box goes to pocket 7,
    // and record 7's old content moves to record 3.
    for (s32 i = 0; i < 3; i++) open_quest(&me->delivery[i].info, mQst_TYPE_DELIVERY, 3, 1);
    open_quest(&me->delivery[7].info, mQst_TYPE_DELIVERY, 3, 1);
    me->delivery[7].item = 0x2599;  // a marker of the old record
    fill_pockets(0, 7);
    mQst_reserve_c* r = mQst_GetReserveEntry(0);
    r->quest = 1;
    r->target = bob->id;

    talk_to(0);
    {
        scripted_rand::Script rand{0.1f};
        step();
    }
    ASSERT_EQ(mgr->talk_step, 7);
    EXPECT_EQ(mgr->work.free_idx, 7);
    EXPECT_EQ(mgr->work.item_idx, 7);
    EXPECT_EQ(me->delivery[3].item, 0x2599) << "record 7 moved to 3";
    EXPECT_TRUE(mQst_CheckFreeQuest(&me->delivery[7].info));
    ASSERT_NE(mgr->work.to, nullptr);
    EXPECT_EQ(mgr->work.to->npc_id, 0xE002) << "the reserved target";
    EXPECT_NE(mgr->work.item, 0) << "a q-box present";

    // The request: q002's row 0 for looks 2.
    {
        scripted_rand::Script rand{0.0f};
        step(0);
    }
    EXPECT_EQ(mgr->talk_step, 9);
    EXPECT_EQ(continue_msg(), 409 + 6);
    EXPECT_EQ(mMsg_Get_base_window_p()->force_next, 1);
    EXPECT_EQ(mgr->choice_num, 2);
    EXPECT_TRUE(mQst_CheckFreeQuest(&me->delivery[7].info)) << "nothing stored before the answer";

    // Accepted: stored in record 7, box in pocket 7, wrapped.
    {
        scripted_rand::Script rand{0.0f};
        step(0);
    }
    EXPECT_EQ(mgr->talk_step, 22);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_NONE);
    EXPECT_EQ(continue_msg(), 588 + 6);
    const Quest_delivery& d = me->delivery[7];
    EXPECT_EQ(mQst_type(&d.info), mQst_TYPE_DELIVERY);
    EXPECT_EQ(mQst_kind(&d.info), 1);
    EXPECT_EQ(mQst_progress(&d.info), 2);
    EXPECT_EQ(mQst_use_limit(&d.info), 1);
    EXPECT_EQ(d.info.limit.day, 1);
    EXPECT_EQ(d.info.limit.month, 12) << "two days after 29 November";
    EXPECT_EQ(d.target.npc_id, 0xE002);
    EXPECT_EQ(d.client.npc_id, 0xE001);
    EXPECT_EQ(me->pockets[7], mgr->work.item);
    EXPECT_EQ(me->pocket_cond[7] & 0xF, 4);
    EXPECT_EQ(mQst_GetReserve(nullptr, 0xE001), -1) << "the reservation is used up";

    // The villager takes the box out; the new record is registered.
    const u16 box = me->pockets[7];
    {
        scripted_rand::Script rand{0.5f};
        step();
    }
    EXPECT_EQ(continue_msg(), 588 + 6 + 1) << "the acceptance's end again, its own variant";
    EXPECT_EQ(mgr->talk_step, 38);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_ITEM_PLAYER);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), box);
    bool registered = false;
    for (const Quest_regist& e : mgr->regist) registered |= e.quest == &me->delivery[7].info;
    EXPECT_TRUE(registered);

    // Bob is the target: the talk notices the box.
    talk_to(1);
    {
        scripted_rand::Script rand{0.0f};
        step();
    }
    ASSERT_EQ(mgr->talk_step, 15);
    EXPECT_EQ(mgr->work.item_idx, 7);
    EXPECT_EQ(mgr->choice_num, 3);
    EXPECT_EQ(mgr->choice_msg[0], 104);
    step(0);
    EXPECT_EQ(mgr->talk_step, 23);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG_DISAPPEAR);
    step();
    EXPECT_EQ(mgr->talk_step, 24);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_HAND_ITEM);
    mgr->handed_item = box;
    me->pockets[7] = 0;  // the inventory took it from the player
    step();
    EXPECT_EQ(mgr->talk_step, 26);
    step();
    EXPECT_EQ(mgr->talk_step, 27);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_NPC_HAND_ITEM);
    step();
    EXPECT_EQ(mgr->talk_step, 28);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_OPEN_QBOX);
    const s32 before = friendship_of(bob);
    step();
    EXPECT_EQ(mgr->talk_step, 30);
    EXPECT_EQ(mQst_progress(&d.info), 0);
    EXPECT_EQ(d.target.npc_id, 0xE001) << "the player reports back to the client";
    EXPECT_EQ(d.former_target.npc_id, 0xE002);
    EXPECT_EQ(d.info.limit.day, 4) << "three more days";
    EXPECT_EQ(friendship_of(bob), before + 3);
    EXPECT_EQ(me->pockets[7], mgr->work.reward_item) << "the reward goes to the emptied pocket";
    EXPECT_EQ(mQst_reward_owed(&d.info), 0);
}

// A q-box present that finds no room is kept owed instead of lost.
TEST_F(QuestOffer, BoxRewardWithoutRoomStaysOwed) {
    Quest_delivery& d = me->delivery[4];
    open_quest(&d.info, mQst_TYPE_DELIVERY, 1, 2);
    d.client = ann->id;
    d.target = bob->id;
    fill_pockets(0, 15);
    talk_to(1);
    step();
    ASSERT_EQ(mgr->talk_step, 15);
    mgr->talk_step = 28;
    step();
    EXPECT_EQ(mgr->work.reward_kind >= 0, true);
    EXPECT_EQ(mQst_reward_owed(&d.info), 1);
    EXPECT_EQ(me->pockets[4], 0x1000) << "nothing overwritten";
}

// A contest done with full pockets: the villager keeps the reward owed and
// names the player; the next talk with room hands it over.
TEST_F(QuestOffer, ContestWithFullPocketsThenPaid) {
    Quest_contest& c = ann->contest;
    open_quest(&c.info, mQst_TYPE_CONTEST, 0, 1);  // soccer, played by me
    c.player = me->personal_id;
    mQst_set_use_limit(&c.info, 1);
    c.info.limit = common_data.time.now_time;
    c.info.limit.day = 30;
    fill_pockets(0, 15);
    talk_to(0);
    step();
    ASSERT_EQ(mgr->talk_step, 16);
    EXPECT_EQ(mgr->choice_msg[0], 688) << "soccer's own answer";
    step(0);
    EXPECT_EQ(mgr->talk_step, 52);
    EXPECT_EQ(continue_msg(), 3563 + 6) << "cannot carry it";
    EXPECT_EQ(mQst_reward_owed(&c.info), 1);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&c.player, &me->personal_id));

    // Room in pocket 5: the owed reward is offered first.
    me->pockets[5] = 0;
    talk_to(0);
    step();
    ASSERT_EQ(mgr->talk_step, 21);
    EXPECT_EQ(continue_msg(), 678 + 6);
    step(0);
    EXPECT_EQ(mgr->talk_step, 19);
    EXPECT_EQ(continue_msg(), 3581 + 6);
    const s32 before = friendship_of(ann);
    step();
    EXPECT_EQ(mgr->talk_step, 20);
    EXPECT_EQ(mQst_reward_owed(&c.info), 0);
    EXPECT_EQ(mQst_progress(&c.info), 0) << "one round less";
    EXPECT_EQ(me->pockets[5], mgr->work.reward_item);
    EXPECT_TRUE(mgr->work.reward_kind == 0 || mgr->work.reward_kind == 3 || mgr->work.reward_kind == 4);
    EXPECT_EQ(friendship_of(ann), before);
    step();
    EXPECT_FALSE(mQst_CheckFreeQuest(&c.info)) << "the contest record stays for its next round";
}

// An errand the villager is the target of is renewed: the order byte of its
// slot picks fresh or continued progress.
TEST_F(QuestOffer, ErrandRenewal) {
    const struct {
        f32 g;
        u8 progress;
        u8 next;
    } cases[] = {{0.2f, 0, 40}, {0.7f, 2, 39}};
    for (const auto& k : cases) {
        Quest_errand& e = me->errand[2];
        mQst_ClearErrand(&e, 1);
        open_quest(&e.info, mQst_TYPE_ERRAND, 3, 3);
        e.client = bob->id;
        e.target = ann->id;
        e.item = 0x1234;
        mgr->errand_order[2] = 0;
        talk_to(0);
        {
            scripted_rand::Script rand{k.g};
            step();
        }
        ASSERT_EQ(mgr->talk_step, 6) << k.g;
        EXPECT_EQ(mgr->choice_msg[0], 151);
        EXPECT_EQ(mgr->choice_msg[1], 137);
        EXPECT_EQ(mgr->errand_order[2], 0) << "reset once the renewal is prepared";
        EXPECT_EQ(mQst_progress(&mgr->work.info), k.progress);
        step(0);
        EXPECT_EQ(mgr->talk_step, k.next);
        EXPECT_EQ(mQst_progress(&e.info), k.progress);
        EXPECT_EQ(mQst_use_limit(&e.info), 0) << "errands have no limit";
        EXPECT_EQ(e.item, 0x1234);
        EXPECT_EQ(e.client.npc_id, 0xE001);
        EXPECT_EQ(mgr->regist_num, 0);
    }
}

// The first-job hand-off clears the open-quest step once a villager starts
// a request; during the first job only the relation deliveries occur.
TEST_F(QuestOffer, FirstJobOpenQuestAtARequest) {
    Quest_errand& e = me->errand[0];
    open_quest(&e.info, mQst_TYPE_ERRAND, 11, 2);
    mQst_set_errand_chain(&e, 2);
    mEv_EventON(0x20000002);
    EXPECT_EQ(aQMgr_actor_check_occur(mQst_TYPE_CONTEST, 2, nullptr, bob), 0);
    mQst_reserve_c* r = mQst_GetReserveEntry(0);
    r->quest = 1;
    r->target = bob->id;
    talk_to(0);
    {
        scripted_rand::Script rand{0.0f};
        step();
    }
    ASSERT_EQ(mgr->talk_step, 7);
    EXPECT_EQ(mQst_progress(&e.info), 2);
    step(0);
    EXPECT_EQ(mQst_progress(&e.info), 0);
    EXPECT_EQ(mgr->talk_step, 9);
    // Any other open step, or another player's flag, is left alone.
    mQst_set_progress(&e.info, 3);
    aQMgr_talk_quest_finish_firstjob_open_quest();
    EXPECT_EQ(mQst_progress(&e.info), 3);
    mQst_set_progress(&e.info, 2);
    common_data.player_no = 1;
    aQMgr_talk_quest_finish_firstjob_open_quest();
    EXPECT_EQ(mQst_progress(&e.info), 2);
    common_data.player_no = 0;
}

// Refused: -3 friendship and the refusal; a contest stays and is asked again
// next time.
TEST_F(QuestOffer, RefusalKeepsTheContestForAReconfirmation) {
    mQst_GetReserveEntry(1)->quest = 7;
    talk_to(1);
    {
        scripted_rand::Script rand{0.0f};
        step();
    }
    ASSERT_EQ(mgr->talk_step, 7);
    step(0);
    EXPECT_EQ(continue_msg(), 5516 + 3) << "fish request, looks 1";
    const s32 before = friendship_of(bob);
    step(1);
    EXPECT_EQ(continue_msg(), 606 + 3);
    EXPECT_EQ(friendship_of(bob), before - 3);
    EXPECT_EQ(mQst_kind(&bob->contest.info), 2);
    EXPECT_EQ(mQst_CheckOfferTalk(2), 1);
    talk_to(1);
    {
        scripted_rand::Script rand{0.99f};
        step();
    }
    EXPECT_EQ(mgr->talk_step, 1) << "contests naming an item are always reconfirmed";
    EXPECT_EQ(mgr->choice_num, 3);
    EXPECT_EQ(mgr->choice_msg[0], 691);
    // The last answer ends the talk; the middle one goes to normal talk.
    step(2);
    EXPECT_EQ(mgr->next_talk_kind, aQMgr_TALK_KIND_NONE);
    EXPECT_GE(continue_msg(), 9546 + 3);
    EXPECT_LE(continue_msg(), 9546 + 5);
    talk_to(1);
    step();
    const s32 f = friendship_of(bob);
    step(1);
    EXPECT_EQ(mgr->next_talk_kind, aQMgr_TALK_KIND_NORMAL);
    EXPECT_EQ(friendship_of(bob), f + 1);
}

// Occurrence by date: flowers 25 Feb-31 Aug, insects March to 28 November.
TEST_F(QuestOffer, ContestSeasons) {
    const struct {
        u8 kind, month, day;
        s32 occurs;
    } cases[] = {{3, 11, 28, 1}, {3, 11, 29, 0}, {3, 2, 10, 0}, {3, 3, 1, 1}, {3, 10, 31, 1},
                 {1, 2, 24, 0},  {1, 9, 1, 0},   {2, 2, 24, 1}, {8, 5, 5, 0}};
    for (const auto& c : cases) {
        common_data.time.now_time.month = c.month;
        common_data.time.now_time.day = c.day;
        EXPECT_EQ(aQMgr_actor_check_occur(mQst_TYPE_CONTEST, c.kind, nullptr, ann), c.occurs)
            << int(c.kind) << " " << int(c.month) << "/" << int(c.day);
    }
    // Already running with another villager: no second one.
    common_data.time.now_time.month = 5;
    open_quest(&bob->contest.info, mQst_TYPE_CONTEST, 3, 1);
    EXPECT_EQ(aQMgr_actor_check_occur(mQst_TYPE_CONTEST, 3, nullptr, ann), 0);
    EXPECT_EQ(aQMgr_actor_check_occur(mQst_TYPE_ERRAND, 3, nullptr, ann), 0) << "errands never occur";
    // Deliveries to a villager need its memory of the player and a pocket.
    EXPECT_EQ(aQMgr_actor_check_occur(mQst_TYPE_DELIVERY, 0, &bob->id, ann), 1);
    bob->memory[0].player = pid("Zed   ", "Ivra  ", 0xF002, 0x3042);
    EXPECT_EQ(aQMgr_actor_check_occur(mQst_TYPE_DELIVERY, 0, &bob->id, ann), 0);
    remember(bob);
    fill_pockets(0, 15);
    EXPECT_EQ(aQMgr_actor_check_occur(mQst_TYPE_DELIVERY, 0, &bob->id, ann), 0);
}

// q014 accepted at 15:30 on the 10th runs out at midnight; a quest that needs
// a pocket fails with all full.
TEST_F(QuestOffer, ShopContestLimitIsMidnight) {
    common_data.time.now_time.day = 10;
    common_data.time.now_time.month = 6;
    common_data.time.now_time.hour = 15;
    common_data.time.now_time.min = 30;
    common_data.time.now_time.sec = 12;
    Save_Get(shop).goods[5] = 0x1100;
    *mgr->client = &npc[0]->actor;
    aQMgr_talk_common_proc(mgr, 3);
    mQst_set_type(&mgr->work.info, mQst_TYPE_CONTEST);
    mQst_set_kind(&mgr->work.info, 6);
    aQMgr_talk_common_proc(mgr, 5);
    scripted_rand::Script rand{0.0f};
    EXPECT_EQ(aQMgr_actor_set_quest_data(mgr, nullptr, nullptr), 1);
    EXPECT_EQ(mgr->work.item, 0x1100);
    const lbRTC_time& l = mgr->work.limit;
    EXPECT_EQ(l.day, 11);
    EXPECT_EQ(l.hour, 0);
    EXPECT_EQ(l.min, 0);
    EXPECT_EQ(l.sec, 0);
    EXPECT_EQ(mQst_progress(&mgr->work.info), 1);
    EXPECT_EQ(mgr->work.item_idx, -1);

    // q004 needs a pocket.
    Save_Get(last_remove_animal) = anm(0xE050, "Gone  ");
    aQMgr_talk_common_proc(mgr, 3);
    mQst_set_type(&mgr->work.info, mQst_TYPE_DELIVERY);
    mQst_set_kind(&mgr->work.info, 3);
    aQMgr_talk_common_proc(mgr, 5);
    EXPECT_EQ(aQMgr_actor_set_quest_data(mgr, nullptr, nullptr), 1);
    EXPECT_EQ(mgr->work.item, 0x2500);
    EXPECT_EQ(mgr->work.to->npc_id, 0xE050);
    fill_pockets(0, 15);
    EXPECT_EQ(aQMgr_actor_set_quest_data(mgr, nullptr, nullptr), 0);
    EXPECT_EQ(mgr->work.item_idx, -1);
}

// The q013 request names where the piece is: the house beats another
// player's pockets; of two carriers the higher player number is named.
TEST_F(QuestOffer, FurnitureRequestByWhereItIs) {
    resident(1, "Bea   ", 0xF002);
    resident(2, "Cyd   ", 0xF003);
    resident(3, "Dot   ", 0xF004);
    const u16 ftr = 0x1104;
    EXPECT_EQ(aQMgr_actor_get_q013_irai_msg(ftr, 1), 3914 + 3);
    Save_Get(private_info)[1].pockets[3] = ftr;
    Save_Get(private_info)[3].pockets[0] = ftr;
    EXPECT_EQ(aQMgr_actor_get_q013_irai_msg(ftr, 1), 3968 + 3);
    EXPECT_EQ(std::memcmp(mMsg_Get_base_window_p()->free_str[14].str, "Dot   ", 6), 0);
    const s32 house = mHS_get_arrange_idx(2);
    ASSERT_GE(house, 0);
    Save_Get(homes)[house].room[1].layer[1].items[40] = ftr;
    EXPECT_EQ(aQMgr_actor_get_q013_irai_msg(ftr, 1), 3950 + 3);
    EXPECT_EQ(std::memcmp(mMsg_Get_base_window_p()->free_str[14].str, "Cyd   ", 6), 0);
    Save_Get(homes)[mHS_get_arrange_idx(0)].room[0].layer[0].items[0] = ftr;
    EXPECT_EQ(aQMgr_actor_get_q013_irai_msg(ftr, 1), 3932 + 3);
    // The shop contest by what it asks for.
    EXPECT_EQ(aQMgr_actor_get_q014_irai_msg(0x3000, 0), 9319);
    EXPECT_EQ(aQMgr_actor_get_q014_irai_msg(0x2400, 0), 9337);
    EXPECT_EQ(aQMgr_actor_get_q014_irai_msg(0x222B, 0), 9337);
    EXPECT_EQ(aQMgr_actor_get_q014_irai_msg(0x2300, 0), 9355);
}

// The pay of a quest against a single-precision model of its formula.
TEST_F(QuestOffer, PayMatchesTheFloatModel) {
    const struct {
        s32 base, power;
        f32 r1, r2;
    } cases[] = {{1000, 0, 0.2f, 0.5f},   {1000, 650, 0.2f, 0.0f},  {1000, 650, 0.7f, 0.999f}, {300, 250, 0.1f, 0.3f},
                 {750, 100, 0.6f, 0.77f}, {500, 199, 0.49f, 0.51f}, {1000, 300, 0.5f, 0.1f},   {300, 5000, 0.9f, 0.25f},
                 {1000, -20, 0.0f, 0.9999f}, {333, 401, 0.3f, 0.123f}};
    std::ostringstream cmd;
    cmd << "'" << pi_test::python() << "' '" << pi_test::tools_dir() << "/quest_pay_oracle.py'";
    for (const auto& c : cases) cmd << " " << c.base << "," << c.power << "," << c.r1 << "," << c.r2;
    const pi_test::CommandResult r = pi_test::run_command(cmd.str());
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    for (const auto& c : cases) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        const std::string tail = line.substr(line.find(':') + 1);
        std::istringstream in(tail);
        s32 rate = 0, pay = 0;
        in >> rate >> pay;
        common_data.money_power = c.power;
        EXPECT_EQ(aQMgr_actor_get_rate(c.power), rate) << line;
        scripted_rand::Script rand{c.r1, c.r2};
        EXPECT_EQ(aQMgr_actor_get_pay(c.base), pay) << line;
        EXPECT_EQ(rand.draws(), 2);
    }
}

// Handing nothing costs a point of friendship and shows the cancel of the
// hand-over; a handed shirt becomes what the villager changes into.
TEST_F(QuestOffer, HandingNothingOrAShirt) {
    Quest_delivery& d = me->delivery[2];
    open_quest(&d.info, mQst_TYPE_DELIVERY, 0, 2);  // a shirt to Bob
    d.client = ann->id;
    d.target = bob->id;
    me->pockets[2] = 0x2410;
    me->pocket_cond[2] = 4;
    for (s32 handed : {0, 0x2410}) {
        talk_to(1);
        step();
        ASSERT_EQ(mgr->talk_step, 15);
        step(0);
        step();
        ASSERT_EQ(mgr->talk_step, 24);
        mgr->handed_item = static_cast<u16>(handed);
        common_data.npc_chg_cloth = 0;
        const s32 before = friendship_of(bob);
        step();
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG_APPEAR);
        EXPECT_EQ(mMsg_Get_base_window_p()->lock_continue, 0);
        if (handed == 0) {
            EXPECT_EQ(mgr->talk_step, 38);
            EXPECT_EQ(mgr->msg_no, 1195 + 3);
            EXPECT_EQ(friendship_of(bob), before - 1);
            EXPECT_EQ(common_data.npc_chg_cloth, 0);
        } else {
            EXPECT_EQ(mgr->talk_step, 26);
            EXPECT_EQ(mgr->msg_no, 373 + 3) << "q001's thanks, looks 1";
            EXPECT_EQ(friendship_of(bob), before);
            EXPECT_EQ(common_data.npc_chg_cloth, 0x2410);
        }
    }
}

// The client of an opened box tells who got it and the record ends.
TEST_F(QuestOffer, OpenedBoxIsReportedToTheClient) {
    Quest_delivery& d = me->delivery[6];
    open_quest(&d.info, mQst_TYPE_DELIVERY, 1, 1);
    d.client = ann->id;
    d.target = bob->id;
    d.former_target = bob->id;
    talk_to(0);
    step();
    EXPECT_EQ(mgr->talk_step, 52);
    EXPECT_EQ(continue_msg(), 772 + 6);
    EXPECT_TRUE(mQst_CheckFreeQuest(&d.info));
}

// The shop contest pays half to one and a half times the price; when the
// wallet and pockets cannot take it the villager owes it.
TEST_F(QuestOffer, ShopContestPayAndOwedWhenFull) {
    Quest_contest& c = ann->contest;
    open_quest(&c.info, mQst_TYPE_CONTEST, 6, 1);
    c.item = 0x2600;
    const u32 price = mSP_ItemNo2ItemPrice(0x2600);
    me->pockets[0] = 0x2600;
    const struct {
        u32 wallet;
        bool room;
        f32 r;
        bool handed;
    } cases[] = {{0, true, 0.2f, true}, {99999, false, 0.99f, false}};
    for (const auto& k : cases) {
        open_quest(&c.info, mQst_TYPE_CONTEST, 6, 1);
        c.item = 0x2600;
        mQst_set_reward_owed(&c.info, 0);
        me->money = k.wallet;
        fill_pockets(1, 15, k.room ? 0 : 0x1000);
        talk_to(0);
        step();
        ASSERT_EQ(mgr->talk_step, 15) << "the bought item is carried";
        mgr->talk_step = 37;
        const s32 before = friendship_of(ann);
        {
            scripted_rand::Script rand{k.r};
            step();
        }
        const u32 pay = static_cast<u32>(mgr->work.reward_money);
        EXPECT_EQ(pay % 10, 0u);
        EXPECT_EQ(continue_msg(), (pay <= price ? 9427 : 9409) + 6);
        EXPECT_EQ(friendship_of(ann), before + 10);
        if (k.handed) {
            EXPECT_EQ(me->money, k.wallet + pay);
            EXPECT_EQ(mQst_reward_owed(&c.info), 0);
        } else {
            EXPECT_EQ(me->money, k.wallet) << "nothing taken";
            EXPECT_EQ(mQst_reward_owed(&c.info), 1);
            EXPECT_FALSE(mQst_CheckFreeQuest(&c.info)) << "the contest stays owed";
        }
    }
}

// The receiver of a q002 box judges it by its relation with the client after
// the box moved it one level closer: close likes it, distant dislikes it.
TEST_F(QuestOffer, BoxJudgedByTheRelation) {
    for (s32 push : {-1000, 0, 1000}) {
        Quest_delivery& d = me->delivery[4];
        mQst_ClearDelivery(&d, 1);
        open_quest(&d.info, mQst_TYPE_DELIVERY, 1, 2);
        d.client = ann->id;
        d.target = bob->id;
        mNpc_AddRelationPoint_id(&ann->id, &bob->id, push);
        const s32 was = mNpc_GetRelation(&ann->id, &bob->id);
        talk_to(1);
        step();
        ASSERT_EQ(mgr->talk_step, 15);
        mgr->talk_step = 28;
        step();
        const s32 now = mNpc_GetRelation(&ann->id, &bob->id);
        EXPECT_LE(now, was) << push << ": the box brings them closer";
        const s32 level = now <= 1 ? 0 : now == 2 ? 1 : 2;
        const s32 msgs[3] = {790, 808, 826};
        EXPECT_EQ(continue_msg(), msgs[level] + 3) << push << " relation " << was << " -> " << now;
        EXPECT_EQ(d.flag, level);
    }
}

// A flowers contest done with full pockets names the player who grew them and
// keeps the reward owed.
TEST_F(QuestOffer, FlowersDoneWithFullPocketsNamesThePlayer) {
    Quest_contest& c = ann->contest;
    open_quest(&c.info, mQst_TYPE_CONTEST, 1, 1);
    c.sub_kind = 1;
    c.sub_data[0] = 0;
    fill_pockets(0, 15);
    talk_to(0);
    step();
    ASSERT_EQ(mgr->talk_step, 16);
    EXPECT_EQ(mgr->choice_msg[0], 690);
    step(0);
    EXPECT_EQ(mgr->talk_step, 52);
    EXPECT_EQ(continue_msg(), 4129 + 6);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&c.player, &me->personal_id));
    EXPECT_EQ(mQst_reward_owed(&c.info), 1);
}

// Only the shop's 39 goods count for the shop contest.
TEST_F(QuestOffer, ShopContestLooksAtTheGoodsOnly) {
    Save_Get(shop).event_goods[0] = 0x1100;
    EXPECT_EQ(aQMgr_actor_decide_shop(), 0x2400) << "nothing to buy: the first shirt";
    Save_Get(shop).goods[38] = 0x2700;
    Save_Get(shop).goods[2] = 0x2300;  // a fish is not sold for the contest
    scripted_rand::Script rand{0.99f};
    EXPECT_EQ(aQMgr_actor_decide_shop(), 0x2700);
}
