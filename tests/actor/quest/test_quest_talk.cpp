// The talk engine (waits, dispatchers, kind changes, message numbers and the
// take-out and put-away orders), the quest registry with its own-quest
// checks, and the greetings: meeting kinds, time kinds, star signs and the
// strings and side effects of the special greetings.
#include "records_fixture.h"

#include "actor/quest/ac_quest_manager.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_pockets.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_quest_reserve.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_sick.h"
#include "player_records/m_shop.h"
#include "field/m_field_conv.h"
#include "scripted_rand.h"
#include "field_builder.h"
#include "camera_events/m_event.h"
#include "message/m_msg_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/brevik.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

s32 aQMgr_get_meet_time(const Animal_info* a, s32* months, s32* weeks);
s32 aQMgr_constellation_string_no(s32 month, s32 day);
s32 aQMgr_actor_check_flower(Quest_contest* contest, s32 block_x, s32 block_z);

namespace {

// The fixture gives each test one resident and one manager actor. The arena is set up before
// aQMgr_actor_ct runs and cleaned up after aQMgr_actor_dt, so anything the manager takes from it
// stays backed for the manager's whole life.
class QuestTalk : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        me = &resident(0, "Alice ", 0xF001);
        common_data.now_private = me;
        clip_clear();
        brevik_InitArena(heap.data(), static_cast<u32>(heap.size()));
        // calloc gives zeroed memory without running a C++ constructor; aQMgr_actor_ct does the
        // real set-up. The block therefore has to go back through std::free, after aQMgr_actor_dt.
        mgr = static_cast<Quest_manager_actor*>(std::calloc(1, sizeof(Quest_manager_actor)));
        aQMgr_actor_ct(&mgr->actor, nullptr);
        // The order cells are global. They are cleared at both ends of a test because several
        // tests read a cell and take 0 to mean that no order was given.
        mDemo_Init(nullptr);
    }
    void TearDown() override {
        aQMgr_actor_dt(&mgr->actor, nullptr);
        std::free(mgr);
        brevik_CleanupArena();
        mDemo_Init(nullptr);
        RecordsTest::TearDown();
    }
    std::vector<u8> heap = std::vector<u8>(0x10000);
    Quest_manager_actor* mgr = nullptr;
    Private_info* me = nullptr;
};

// Sets just type, kind and progress. The limit, item, client and player keep what they held, so a
// test that reuses a quest clears it first or sets those fields itself.
Quest_info* open_quest(Quest_info* q, u8 type, u8 kind, u8 progress = 0) {
    mQst_set_type(q, type);
    mQst_set_kind(q, kind);
    mQst_set_progress(q, progress);
    return q;
}

}  // namespace

TEST_F(QuestTalk, DemoOrderWaitTakesTheLowestColumn) {
    mgr->wait_kind = aQMgr_WAIT_DEMO_ORDER;
    EXPECT_EQ(aQMgr_talk_sub(mgr), 0);
    // Column 6 is written before column 2, which shows that the column number decides and not the
    // order of writing. Each call takes one non-zero value, copies it to mgr->order and zeroes its
    // cell, so the second order needs a second call.
    mDemo_Set_OrderValue(9, 6, 11);
    mDemo_Set_OrderValue(9, 2, 22);
    EXPECT_EQ(aQMgr_talk_sub(mgr), 1);
    EXPECT_EQ(mgr->order.index, 2);
    EXPECT_EQ(mgr->order.value, 22);
    EXPECT_EQ(mDemo_Get_OrderValue(9, 2), 0);
    EXPECT_EQ(mDemo_Get_OrderValue(9, 6), 11) << "left for a later frame";
    EXPECT_EQ(aQMgr_talk_sub(mgr), 1);
    EXPECT_EQ(mgr->order.index, 6);
    mgr->wait_kind = aQMgr_WAIT_NONE;
    EXPECT_EQ(aQMgr_talk_sub(mgr), 1);
    // A choice wait holds as long as the window has no chosen number, while the wait kind NONE
    // above passes at once.
    mgr->wait_kind = aQMgr_WAIT_CHOICE;
    mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
    EXPECT_EQ(aQMgr_talk_sub(mgr), 0);
}

TEST_F(QuestTalk, MessageNumbersFromBaseAndRow) {
    const struct {
        s32 base;
        f32 r;
        s32 msg;
    } cases[] = {{15, 0.9f, 15}, {0, 0.9f, 0}, {678, 0.0f, 678}, {678, 0.5f, 679}, {678, 0.99f, 680}};
    for (const auto& c : cases) {
        scripted_rand::Script rand{c.r};
        mgr->base_msg = c.base;
        mgr->msg_row = aQMgr_MSG_ROW_NONE;
        aQMgr_talk_common_proc(mgr, 2);
        EXPECT_EQ(mgr->msg_no, c.msg) << c.base;
        // The base is used up by each call, so a later message cannot inherit it and every round
        // sets it again.
        EXPECT_EQ(mgr->base_msg, 0);
    }
    // A row without a table gives 0.
    mgr->msg_row = 4;
    mgr->base_msg = 700;
    aQMgr_talk_common_proc(mgr, 2);
    // The row takes precedence: base 700 is ignored although it is set. The row then goes back to
    // NONE, so the next message is taken from its base again.
    EXPECT_EQ(mgr->msg_no, 0);
    EXPECT_EQ(mgr->msg_row, aQMgr_MSG_ROW_NONE);
    // The limit of the check lies between these two numbers: 687 still counts as a message with
    // variants, 688 does not.
    mgr->base_msg = 687;
    EXPECT_EQ(aQMgr_actor_common_check_select_msg(mgr), 1);
    mgr->base_msg = 688;
    EXPECT_EQ(aQMgr_actor_common_check_select_msg(mgr), 0);
}

TEST_F(QuestTalk, KindChangeRunsTheNewKindsFirstStepNextFrame) {
    mgr->talk_kind = aQMgr_TALK_KIND_QUEST;
    mgr->talk_step = 7;
    mgr->chosen = 1;
    // A change of kind takes two stages. Command 10 only parks the new kind in next_talk_kind and
    // resets the step and the answer; aQMgr_actor_change_talk_init_ovl later makes it current and
    // installs its dispatcher.
    aQMgr_talk_common_proc(mgr, 10);
    EXPECT_EQ(mgr->next_talk_kind, aQMgr_TALK_KIND_ISLAND);
    EXPECT_EQ(mgr->talk_step, 0);
    EXPECT_EQ(mgr->chosen, -1);
    // A wait set between the two stages belongs to the old kind. The swap has to drop it, or step
    // 0 of the new kind would sit waiting for a message it never showed.
    mgr->wait_kind = aQMgr_WAIT_MSG;
    aQMgr_actor_change_talk_init_ovl(mgr);
    EXPECT_EQ(mgr->talk_kind, aQMgr_TALK_KIND_ISLAND);
    EXPECT_EQ(mgr->next_talk_kind, aQMgr_TALK_KIND_NONE);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_NONE);
    EXPECT_NE(mgr->talk_init, nullptr);
    EXPECT_EQ(aQMgr_talk_sub(mgr), 1) << "no wait before the new kind's step 0";
    aQMgr_talk_init_proc island = mgr->talk_init;
    aQMgr_actor_change_talk_init_ovl(mgr);
    EXPECT_EQ(mgr->talk_init, island) << "nothing pending: unchanged";
    mgr->talk_init = nullptr;
    EXPECT_EQ(aQMgr_talk_init(mgr), 0) << "no dispatcher installed";
}

TEST_F(QuestTalk, DispatchersClearTheTakenChoice) {
    mChoice* cw = mChoice_Get_base_window_p();
    const struct {
        u8 kind;
        s32 choice_num;
        bool cleared;
    } cases[] = {{aQMgr_TALK_KIND_QUEST, 0, false}, {aQMgr_TALK_KIND_QUEST, 2, true}, {aQMgr_TALK_KIND_FIRST_JOB, 0, true}};
    // The quest dispatcher clears the window's answer only if the manager had offered choices
    // (choice_num not 0), while the first-job one clears it even at 0. Both copy the answer to
    // mgr->chosen first, so the step can still read it there.
    for (const auto& c : cases) {
        cw->chose_num = 1;
        mgr->talk_kind = c.kind;
        mgr->choice_num = c.choice_num;
        // A step that leaves the answer alone.
        mgr->talk_step = c.kind == aQMgr_TALK_KIND_QUEST ? 52 : 11;
        // Command 8 picks the dispatcher from talk_kind, so it comes after talk_kind is set and
        // before aQMgr_talk_init.
        aQMgr_talk_common_proc(mgr, 8);
        aQMgr_talk_init(mgr);
        EXPECT_EQ(mgr->chosen, 1);
        EXPECT_EQ(mChoice_Get_ChoseNum(cw), c.cleared ? -1 : 1) << int(c.kind) << " " << c.choice_num;
    }
}

TEST_F(QuestTalk, TakeOutPutAwayAndTheHandOverLatch) {
    mgr->work.hand_kind = 4;
    aQMgr_talk_common_set_npc_takeout(mgr, 0x2405);
    // A take-out fills four cells: 2 in (4, 3) as the order itself, then the item, 7 and a value
    // taken from hand_kind in row 5. Hand kind 4 gives 3 there, and hand kind 0 gives 0.
    EXPECT_EQ(mDemo_Get_OrderValue(4, 3), 2);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x2405);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 1), 7);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 2), 3);
    mgr->work.hand_kind = 0;
    aQMgr_talk_common_set_npc_takeout(mgr, 0x2406);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 2), 0);

    // The put-away order can be given only while the hand-over clip exists and its request_mode is
    // 2. In the other cases the call returns 0, so a wait can simply try again on the next frame.
    EXPECT_EQ(aQMgr_set_npc_putaway(mgr), 0) << "no hand-over clip";
    HandOverItem_clip hand = {};
    CLIP(CLIP_HAND_OVER_ITEM) = &hand;
    hand.request_mode = 1;
    EXPECT_EQ(aQMgr_set_npc_putaway(mgr), 0);
    hand.request_mode = 2;
    EXPECT_EQ(aQMgr_set_npc_putaway(mgr), 1);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 3), 3);

    Actor item = {};
    // aQMgr_check_npc_hand_item reports the end of a hand-over, not its state. It returns 1 on the
    // one call where the holder has gone from set to null, and 0 before, during and after. It
    // takes no manager, so the latch lives outside it and carries over between calls.
    EXPECT_EQ(aQMgr_check_npc_hand_item(), 0);
    hand.holder = &item;
    EXPECT_EQ(aQMgr_check_npc_hand_item(), 0) << "latched";
    EXPECT_EQ(aQMgr_check_npc_hand_item(), 0);
    hand.holder = nullptr;
    EXPECT_EQ(aQMgr_check_npc_hand_item(), 1) << "the hand-over has just finished";
    EXPECT_EQ(aQMgr_check_npc_hand_item(), 0);

    // Wait 10: the put-away order first, then the end of the hand-over.
    mgr->wait_kind = aQMgr_WAIT_ITEM_END;
    // With request_mode 0 the order cannot be given, so the wait makes no progress. Mode 2 then
    // lets the order through while the holder is latched, and the wait ends on the call that finds
    // the holder gone.
    hand.request_mode = 0;
    EXPECT_EQ(aQMgr_talk_sub(mgr), 0);
    hand.request_mode = 2;
    hand.holder = &item;
    EXPECT_EQ(aQMgr_talk_sub(mgr), 0);
    EXPECT_EQ(aQMgr_talk_sub(mgr), 0);
    hand.holder = nullptr;
    EXPECT_EQ(aQMgr_talk_sub(mgr), 1);
    // Both halves of the wait have to be back at 0. A half left set would count as already met
    // when the next two-part wait begins.
    EXPECT_EQ(mgr->wait.first | mgr->wait.second, 0);
    // hand is a local variable, so the global clip pointer has to be dropped before the test
    // returns.
    CLIP(CLIP_HAND_OVER_ITEM) = nullptr;
}

// Wait 9: the put-away order and the window at its continue. The step after
// it writes the villager's next order into the same cell, so the wait holds
// until the villager's talk has read the put-away order, even when the
// window stood at its continue the frame the order was given.
TEST_F(QuestTalk, PutAwayWaitHoldsUntilTheVillagerReadsTheOrder) {
    HandOverItem_clip hand = {};
    CLIP(CLIP_HAND_OVER_ITEM) = &hand;
    Msg_window* w = mMsg_Get_base_window_p();
    mgr->wait_kind = aQMgr_WAIT_NPC_HAND_ITEM_MSG;
    struct {
        const char* name;
        bool continue_first;  // the window at its continue before the order can be given
    } cases[] = {{"order first", false}, {"continue first", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ends with a take-out (2) in this cell. It is emptied so that the 3 read
        // below can only come from this round.
        mDemo_Set_OrderValue(4, 3, 0);
        // Each case starts with one half of the wait met and the other open: either the order can
        // be given but the window is not at its continue, or the window stands there and the
        // player does not hold the item out yet.
        hand.request_mode = c.continue_first ? 1 : 2;
        w->main_index = 2;  // showing the message
        w->at_continue = c.continue_first ? 1 : 0;
        EXPECT_EQ(aQMgr_talk_sub(mgr), 0);
        // The wait keeps the continue locked, so the player cannot move the message on before the
        // put-away is done.
        EXPECT_EQ(w->lock_continue, 1);
        hand.request_mode = 2;  // the player holds the item out
        w->at_continue = 1;
        EXPECT_EQ(aQMgr_talk_sub(mgr), 0) << "the villager has not read its order";
        EXPECT_EQ(mDemo_Get_OrderValue(4, 3), 3);
        EXPECT_EQ(aQMgr_talk_sub(mgr), 0);
        // The test plays the villager's part here: reading an order zeroes its cell, and that zero
        // is what the wait is looking for.
        mDemo_Set_OrderValue(4, 3, 0);  // its talk takes the order up
        EXPECT_EQ(aQMgr_talk_sub(mgr), 1);
        EXPECT_EQ(mgr->wait.first | mgr->wait.second, 0);
        // The next step's take-out then stands alone in the cell.
        aQMgr_talk_common_set_npc_takeout(mgr, 0x1004);
        // Had the wait ended while the 3 was still unread, this 2 would have overwritten it and
        // the villager would never have put the item away.
        EXPECT_EQ(mDemo_Get_OrderValue(4, 3), 2);
    }
    // The message window is shared by all tests, so its position and its continue lock are put
    // back by hand.
    w->at_continue = 0;
    w->main_index = 0;
    mMsg_Unset_LockContinue(w);
    CLIP(CLIP_HAND_OVER_ITEM) = nullptr;
}

TEST_F(QuestTalk, ClearingTheTalkState) {
    // Each field first gets a value that differs from its cleared one, so a field that command 3
    // leaves out would show up below.
    mgr->talk_step = 9;
    mgr->wait_kind = 5;
    mgr->choice_num = 3;
    mgr->choice_msg[2] = 44;
    mgr->regist_idx = 4;
    mgr->work.item_idx = 3;
    mgr->work.reward_kind = 2;
    mgr->relation_partner = 2;
    mgr->talk_kind = 3;
    aQMgr_talk_common_proc(mgr, 3);
    EXPECT_EQ(mgr->talk_step, 0);
    EXPECT_EQ(mgr->wait_kind, 0);
    EXPECT_EQ(mgr->choice_num, 0);
    EXPECT_EQ(mgr->choice_msg[2], -1);
    EXPECT_EQ(mgr->chosen, -1);
    // Indices are cleared to -1 and not 0, because 0 is a valid registry entry and a valid pocket.
    EXPECT_EQ(mgr->regist_idx, -1);
    EXPECT_EQ(mgr->work.item_idx, -1);
    EXPECT_EQ(mgr->work.reward_kind, -1);
    EXPECT_EQ(mQst_type(&mgr->work.info), mQst_TYPE_NONE);
    EXPECT_EQ(mgr->relation_partner, -1);
    EXPECT_EQ(mgr->talk_kind, 0);
    EXPECT_EQ(mgr->next_talk_kind, aQMgr_TALK_KIND_NONE);
    EXPECT_EQ(mgr->msg_row, aQMgr_MSG_ROW_NONE);
}

// ---- registry ----

TEST_F(QuestTalk, RegistryHoldsThirtyFiveAndDropsTheLostItemWhenFull) {
    // 15 deliveries, 5 errands and 15 contests fill all 35 entries. The lost item is registered
    // last, so as the thirty-sixth it is the one left out. Contests start at entry 20, which puts
    // villager 14 in entry 34.
    for (s32 i = 0; i < 15; i++) open_quest(&me->delivery[i].info, mQst_TYPE_DELIVERY, 3);
    for (s32 i = 0; i < 5; i++) open_quest(&me->errand[i].info, mQst_TYPE_ERRAND, 0);
    for (s32 i = 0; i < 15; i++) {
        villager(i, static_cast<u16>(0xE001 + i), "Vil   ");
        open_quest(&Save_Get(animals)[i].contest.info, mQst_TYPE_CONTEST, 4);
    }
    open_quest(&me->lost_quest.info, mQst_TYPE_DELIVERY, 4);
    aQMgr_actor_init_quest(mgr);
    EXPECT_EQ(mgr->regist_num, 35);
    for (const Quest_regist& e : mgr->regist) EXPECT_NE(e.quest, &me->lost_quest.info);
    EXPECT_EQ(mgr->regist[34].quest, &Save_Get(animals)[14].contest.info);
    EXPECT_EQ(mgr->regist[34].index, 14);
    EXPECT_EQ(mgr->regist[20].client.npc_id, 0xE001) << "a contest's client is its villager";

    // One errand less: the lost item fits, paired with its pocket slot.
    mQst_ClearErrand(&me->errand[2], 1);
    mPr_SetPossessionItem(me, 6, 0x2503, 8);
    // The helper is handed just the table and its length, so the count beside it has to be zeroed
    // separately before the registry is built again.
    aQMgr_actor_clear_regist(mgr->regist, aQMgr_REGIST_NUM);
    mgr->regist_num = 0;
    aQMgr_actor_init_quest(mgr);
    EXPECT_EQ(mgr->regist_num, 35);
    EXPECT_EQ(mgr->regist[34].quest, &me->lost_quest.info);
    // What index means depends on the quest: for a contest it is the villager's slot, for the lost
    // item the pocket that holds it, here 6.
    EXPECT_EQ(mgr->regist[34].index, 6);
    EXPECT_EQ(mgr->regist[34].item, 0x2503);
    // Kinds past the table are not registered.
    aQMgr_actor_clear_regist(mgr->regist, aQMgr_REGIST_NUM);
    mgr->regist_num = 0;
    Quest_info odd = {};
    open_quest(&odd, mQst_TYPE_ERRAND, 12);
    s32 start = 0;
    aQMgr_actor_regist_quest(mgr, &start, &odd, 0);
    EXPECT_EQ(mgr->regist_num, 0);
    EXPECT_EQ(mgr->regist[0].quest, nullptr);
}

TEST_F(QuestTalk, ContestSeasonsAndLimits) {
    villager(3, 0xE004, "Dot   ");
    Quest_contest& c = Save_Get(animals)[3].contest;
    // Both ends of a season count as inside it. Kind 1 runs from 25 February to 31 August and kind
    // 3 from 1 March to 28 November; the day before and the day after are tested where the quest
    // must be dropped.
    const struct {
        u8 kind, month, day;
        bool kept;
    } cases[] = {
        {1, 2, 24, false}, {1, 2, 25, true}, {1, 8, 31, true}, {1, 9, 1, false}, {1, 1, 15, false},
        {3, 3, 1, true},   {3, 11, 28, true}, {3, 11, 29, false}, {3, 12, 1, false}, {3, 2, 28, false},
    };
    for (const auto& t : cases) {
        mQst_ClearContest(&c);
        open_quest(&c.info, mQst_TYPE_CONTEST, t.kind);
        // The fields are second, minute, hour, day, weekday, month and year. The weekday stays 0
        // whatever the date, as the season depends on month and day.
        common_data.time.now_time = {0, 0, 12, t.day, 0, t.month, 2004};
        aQMgr_actor_clear_regist(mgr->regist, aQMgr_REGIST_NUM);
        mgr->regist_num = 0;
        aQMgr_actor_init_quest(mgr);
        // The season check works on registered quests, so the registry has to be built before this
        // call.
        aQMgr_actor_regist_quest_move(mgr);
        EXPECT_EQ(mQst_type(&c.info) == mQst_TYPE_CONTEST, t.kept) << int(t.kind) << " " << int(t.month) << "/" << int(t.day);
    }
}

TEST_F(QuestTalk, OwnQuestProgressMoves) {
    Quest_errand& cloth = me->errand[0];
    open_quest(&cloth.info, mQst_TYPE_ERRAND, 1, 0);
    cloth.item = 0x2410;
    me->cloth = 0x2400;
    // The registry is rebuilt for every step, because quests are opened between the steps and an
    // old registry would not hold them.
    auto step = [&] {
        aQMgr_actor_clear_regist(mgr->regist, aQMgr_REGIST_NUM);
        mgr->regist_num = 0;
        aQMgr_actor_init_quest(mgr);
        aQMgr_actor_regist_quest_move(mgr);
    };
    // The errand asks for shirt 0x2410 but the player wears 0x2400, so progress 0 moves to 2.
    // Wearing the right shirt moves 2 back to 0, and progress 1 is not touched by either.
    step();
    EXPECT_EQ(mQst_progress(&cloth.info), 2) << "taken off";
    me->cloth = 0x2410;
    step();
    EXPECT_EQ(mQst_progress(&cloth.info), 0) << "put on again";
    mQst_set_progress(&cloth.info, 1);
    me->cloth = 0x2400;
    step();
    EXPECT_EQ(mQst_progress(&cloth.info), 1) << "other progress values are left";

    // The letter errand finishes only with the target's kept letter of this player.
    Animal_info& ann = villager(0, 0xE001, "Ann   ");
    Quest_errand& letter = me->errand[1];
    open_quest(&letter.info, mQst_TYPE_ERRAND, 4, 2);
    letter.target = ann.id;
    step();
    EXPECT_EQ(mQst_progress(&letter.info), 2) << "no memory of the player";
    mNpc_SetAnimalMemory(&me->personal_id, &ann.id, &ann.memory[0]);
    step();
    EXPECT_EQ(mQst_progress(&letter.info), 2) << "no letter kept";
    // Bit 0 of the memory's flags marks a kept letter. The memory has to exist first: without an
    // entry for this player there is nothing to look the flag up in.
    ann.memory[0].flags |= 1;
    step();
    EXPECT_EQ(mQst_progress(&letter.info), 0);

    // A box delivery whose client moved away goes once its limit is over,
    // for a resident only.
    Quest_delivery& box = me->delivery[2];
    // Three things have to come together before the delivery is dropped: a limit that is in use
    // and past, a client who is no longer among the villagers, and a resident playing. Only the
    // last one changes between the two steps, through player_no 4 and then 0.
    open_quest(&box.info, mQst_TYPE_DELIVERY, 0, 1);
    mQst_set_use_limit(&box.info, 1);
    box.info.limit = {0, 0, 0, 1, 0, 1, 2004};
    box.client = anm(0xE0AA, "Gone  ");
    common_data.player_no = 4;
    step();
    EXPECT_EQ(mQst_type(&box.info), mQst_TYPE_DELIVERY) << "a visitor's delivery stays";
    common_data.player_no = 0;
    step();
    EXPECT_EQ(mQst_type(&box.info), mQst_TYPE_NONE);
}

TEST_F(QuestTalk, FinishChecks) {
    Animal_info& ann = villager(0, 0xE001, "Ann   ");
    Quest_contest& c = ann.contest;
    open_quest(&c.info, mQst_TYPE_CONTEST, 0, 1);  // soccer
    c.player = me->personal_id;
    aQMgr_actor_init_quest(mgr);
    ASSERT_EQ(mgr->regist_num, 1);
    Quest_regist& e = mgr->regist[0];
    // An ASSERT, because the next line calls through this pointer and a null would crash the test
    // program.
    ASSERT_NE(e.finish_check, nullptr);
    EXPECT_EQ(e.finish_check(e.quest, &ann), 1);
    mPr_ClearPersonalID(&c.player);
    EXPECT_EQ(e.finish_check(e.quest, &ann), 0) << "another player's contest";
    // Fish: the player id empty and the item carried with condition 0.
    aQMgr_actor_clear_regist(mgr->regist, aQMgr_REGIST_NUM);
    mgr->regist_num = 0;
    open_quest(&c.info, mQst_TYPE_CONTEST, 2, 1);
    // For the fish contest the player id is still the empty one from above, so this check goes by
    // the carried item alone. The item counts with condition 0 and stops counting with condition
    // 1.
    c.item = 0x2305;
    aQMgr_actor_init_quest(mgr);
    EXPECT_EQ(mgr->regist[0].finish_check(mgr->regist[0].quest, &ann), 0);
    mPr_SetPossessionItem(me, 4, 0x2305, 0);
    EXPECT_EQ(mgr->regist[0].finish_check(mgr->regist[0].quest, &ann), 1);
    // regist_idx tells command 1 which registered quest to look for. It answers with the pocket
    // slot, or -1 when no pocket holds the item in the wanted condition.
    mgr->regist_idx = 0;
    EXPECT_EQ(aQMgr_talk_common_proc(mgr, 1), 4) << "the pocket slot of the contest's item";
    mPr_SetPossessionItem(me, 4, 0x2305, 1);
    EXPECT_EQ(mgr->regist[0].finish_check(mgr->regist[0].quest, &ann), 0);
    EXPECT_EQ(aQMgr_talk_common_proc(mgr, 1), -1);
}

// ---- greeting ----

TEST_F(QuestTalk, MeetingKinds) {
    Animal_info& ann = villager(0, 0xE001, "Ann   ");
    // Both start at 0, so the -1 below shows that they are written even when there is no memory to
    // measure from.
    s32 months = 0, weeks = 0;
    EXPECT_EQ(aQMgr_get_meet_time(&ann, &months, &weeks), 0) << "no memory";
    EXPECT_EQ(months, -1);
    mNpc_SetAnimalMemory(&me->personal_id, &ann.id, &ann.memory[0]);
    Animal_memory& m = ann.memory[0];
    // Weeks are days / 7 and months days / 30, both cut: 59 days give 8 weeks, 400 days give 57
    // weeks and 13 months. A value that does not apply to the kind is -1. Kind 3 starts at 14 days
    // and kind 4 at 60; in another town 5 days give kind 5 and 20 days kind 6. A talk time in the
    // future counts as today.
    const struct {
        s32 days_ago;
        const char* town;
        s32 kind, months, weeks;
    } cases[] = {
        {0, "Ivra  ", 1, -1, -1}, {13, "Ivra  ", 2, -1, -1}, {14, "Ivra  ", 3, -1, 2}, {59, "Ivra  ", 3, -1, 8},
        {60, "Ivra  ", 4, 2, 8},  {400, "Ivra  ", 4, 13, 57}, {20, "Other ", 6, -1, 2}, {5, "Other ", 5, -1, -1},
        {-3, "Ivra  ", 1, -1, -1},
    };
    for (const auto& c : cases) {
        m.last_talk = common_data.time.now_time;
        for (s32 d = 0; d < c.days_ago; d++) lbRTC_Sub_DD(&m.last_talk, 1);
        for (s32 d = 0; d < -c.days_ago; d++) lbRTC_Add_DD(&m.last_talk, 1);
        std::memcpy(m.talk_land_name, c.town, 6);
        // The land id stays the same in every case, so a different town name is enough to make it
        // another town.
        m.talk_land_id = 0x3042;
        EXPECT_EQ(aQMgr_get_meet_time(&ann, &months, &weeks), c.kind) << c.days_ago << " " << c.town;
        EXPECT_EQ(months, c.months) << c.days_ago;
        EXPECT_EQ(weeks, c.weeks) << c.days_ago;
    }
    // All bytes 0xFF is the cleared time. It is treated like a missing memory and not measured as
    // a date.
    std::memset(&m.last_talk, 0xFF, sizeof(m.last_talk));
    EXPECT_EQ(aQMgr_get_meet_time(&ann, &months, &weeks), 0) << "a cleared talk time";
}

TEST_F(QuestTalk, TimeKindsAndStarSigns) {
    // The day is split at 5, 10 and 17 o'clock: 5-9 is kind 0, 10-16 kind 1, 17-23 kind 2, and the
    // hours from midnight to 4 are kind 3.
    const s32 kinds[24] = {3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2};
    for (s32 h = 0; h < 24; h++) EXPECT_EQ(aQMgr_get_time_kind(h), kinds[h]) << h;
    // The twelve signs have strings 1172 to 1183, starting with 21 March. The sign with 1181 runs
    // over the turn of the year, from 22 December to 19 January, so it cannot be found by one
    // plain range of dates.
    const struct {
        s32 month, day, str;
    } signs[] = {{12, 25, 1181}, {3, 21, 1172}, {3, 20, 1183}, {1, 1, 1181}, {1, 19, 1181}, {1, 20, 1182},
                 {12, 21, 1180}, {12, 22, 1181}, {4, 19, 1172}, {4, 20, 1173}};
    for (const auto& s : signs) EXPECT_EQ(aQMgr_constellation_string_no(s.month, s.day), s.str) << s.month << "/" << s.day;
}

TEST_F(QuestTalk, GreetingsOfKnownAndUnknownVillagers) {
    Animal_info& ann = villager(0, 0xE001, "Ann   ");
    ann.id.looks = 2;
    Npc_actor* npc = static_cast<Npc_actor*>(std::calloc(1, sizeof(Npc_actor)));
    npc->actor.part = ACTOR_PART_NPC;
    npc->actor.fg_name = 0xE001;
    npc->animal_info = &ann;
    *mgr->client = &npc->actor;
    common_data.time.now_time.hour = 12;  // time kind 1
    common_data.weather = 0;
    // First meeting: base 1213, looks 2, 3 numbers by 4 time kinds.
    s32 msg = aQMgr_take_hello_msg_no(mgr);
    EXPECT_EQ(aQMgr_get_hello(), 1);
    // The number is base + looks x 12 + time kind x 3 + a draw of 0 to 2. Looks 2 at noon (kind 1)
    // gives 1213 + 24 + 3, so 1240 to 1242. The draw is not scripted here, hence the range.
    EXPECT_GE(msg, 1213 + 2 * 12 + 3);
    EXPECT_LT(msg, 1213 + 2 * 12 + 6);
    // Greeting an unknown villager also creates the memory of the player. That is why the next
    // call no longer counts as a first meeting.
    EXPECT_GE(mNpc_GetAnimalMemoryIdx(&me->personal_id, ann.memory, 7), 0);
    // Met today, in rain: row 1 of the rain table.
    common_data.weather = 1;
    msg = aQMgr_take_hello_msg_no(mgr);
    EXPECT_EQ(aQMgr_get_hello(), 0);
    EXPECT_GE(msg, 3099 + 24 + 3);
    EXPECT_LT(msg, 3099 + 24 + 6);
    // Met days ago, by weather: rows of the outdoor tables (3 numbers each).
    const struct {
        // The time since the last talk picks a group of tables and the weather one table within
        // it. Weather 3 has no table of its own and gives the same base as clear weather, 1285.
        s32 days, weather, base;
    } rows[] = {{5, 0, 1285}, {5, 1, 3027}, {5, 2, 3171}, {5, 3, 1285}, {20, 1, 1501}, {70, 2, 1645}};
    const s32 m = mNpc_GetAnimalMemoryIdx(&me->personal_id, ann.memory, 7);
    for (const auto& r : rows) {
        // Each round counts its days back from now, so the talk time has to start at now again or
        // the days of earlier rounds would add up.
        ann.memory[m].last_talk = common_data.time.now_time;
        std::memcpy(ann.memory[m].talk_land_name, "Ivra  ", 6);
        ann.memory[m].talk_land_id = 0x3042;
        for (s32 d = 0; d < r.days; d++) lbRTC_Sub_DD(&ann.memory[m].last_talk, 1);
        common_data.weather = static_cast<s16>(r.weather);
        msg = aQMgr_take_hello_msg_no(mgr);
        EXPECT_GE(msg, r.base + 24 + 3) << r.days << " days, weather " << r.weather;
        EXPECT_LT(msg, r.base + 24 + 6) << r.days << " days, weather " << r.weather;
    }
    // An angry villager: the mood table.
    ann.feel = 2;
    // The mood comes before weather and time apart: the last round's 70 days and weather 2 still
    // apply here but have no effect. The mood table has five lines and no offset for looks or
    // hour.
    msg = aQMgr_take_hello_msg_no(mgr);
    EXPECT_GE(msg, 3325);
    EXPECT_LT(msg, 3330);
    // An actor without a villager record: the plain first-meeting greeting.
    npc->animal_info = nullptr;
    // The mood is held in the villager record, so the angry feel set above no longer counts once
    // the actor has no record.
    msg = aQMgr_take_hello_msg_no(mgr);
    EXPECT_EQ(aQMgr_get_hello(), 1);
    EXPECT_GE(msg, 1213 + 2 * 12 + 3);
    EXPECT_LT(msg, 1213 + 2 * 12 + 6);
    std::free(npc);
}

namespace {

// A string archive whose string n reads "NNNNnm": the tests can tell which
// string went where.
class QuestGreetingStrings : public QuestTalk {
protected:
    void SetUp() override {
        QuestTalk::SetUp();
        const u32 count = 2200;
        // The archive is a count, then an offset and a length of 4 bytes each per string, then the
        // text. All 4 + 8 x 2200 = 17604 header bytes are laid out first, because put32 writes
        // into existing bytes and does not grow the vector.
        archive.assign(4 + 8 * count, 0);
        put32(0, count);
        for (u32 n = 0; n < count; n++) {
            char t[8];
            std::snprintf(t, sizeof t, "%04unm", n);
            // The offset is taken before the text is appended, as the current end of the archive
            // is where this string will start. String 0 begins at 17604, string 1 at 17610.
            put32(4 + 8 * n, static_cast<u32>(archive.size()));
            put32(8 + 8 * n, 6);
            archive.insert(archive.end(), t, t + 6);
        }
        mMsg_data_clear();
        // The archive is handed over only when it is complete: another insert could move the
        // vector's storage and leave this pointer dangling.
        mMsg_data_set_host(mMsg_RES_STRING, archive.data(), static_cast<u32>(archive.size()));
        common_data.time.now_time.hour = 12;
        common_data.weather = 0;
    }
    void TearDown() override {
        mMsg_data_clear();
        // The clip a test installs is a local variable of that test, so the global pointer must
        // not outlive it.
        CLIP(CLIP_NPC) = nullptr;
        common_data.event.today_count = 0;
        for (Npc_actor* n : npcs) std::free(n);
        QuestTalk::TearDown();
    }
    void put32(size_t at, u32 v) {
        // Writes the highest byte first, so the count 2200 (0x898) is stored as 00 00 08 98.
        for (s32 i = 0; i < 4; i++) archive[at + i] = static_cast<u8>(v >> (24 - 8 * i));
    }
    // A villager actor the player met a few days ago in this town.
    Npc_actor* actor_of(Animal_info& a) {
        // TearDown frees these actors through npcs, so a test must not free them itself. The
        // villager's memory slot 0 is overwritten with the current player's, and the five days
        // place the last talk inside the everyday greeting, base 1285 in clear weather.
        Npc_actor* npc = static_cast<Npc_actor*>(std::calloc(1, sizeof(Npc_actor)));
        npcs.push_back(npc);
        npc->actor.part = ACTOR_PART_NPC;
        npc->actor.fg_name = a.id.npc_id;
        npc->animal_info = &a;
        mNpc_SetAnimalMemory(&me->personal_id, &a.id, &a.memory[0]);
        a.memory[0].last_talk = common_data.time.now_time;
        for (s32 d = 0; d < 5; d++) lbRTC_Sub_DD(&a.memory[0].last_talk, 1);
        std::memcpy(a.memory[0].talk_land_name, "Ivra  ", 6);
        a.memory[0].talk_land_id = 0x3042;
        return npc;
    }
    static std::string free_str(s32 slot, size_t n) {
        // Message strings are padded with spaces and carry no terminator, so the caller says how
        // many bytes to compare.
        return std::string(reinterpret_cast<const char*>(mMsg_Get_base_window_p()->free_str[slot].str), n);
    }
    std::vector<u8> archive;
    std::vector<Npc_actor*> npcs;
};

// The partner is global because the clip's entries are plain function pointers: a lambda that
// captured it could not be converted to one.
Actor* g_partner = nullptr;

}  // namespace

TEST_F(QuestGreetingStrings, GroupGreetingByRelationAndMood) {
    Animal_info& ann = villager(0, 0xE001, "Ann   ");
    Animal_info& bob = villager(7, 0xE002, "Bob   ");
    ann.id.looks = 2;
    // The two villagers get different looks on purpose. The group tables are indexed by the
    // partner's looks, 3 x 4 = 12, where Ann's would give 6.
    bob.id.looks = 4;
    Npc_actor* a = actor_of(ann);
    Npc_actor* b = actor_of(bob);
    me->birthday = {0, 12, 25};
    Npc_clip clip = {};
    clip.chk_group_talk = [](Actor*) { return 1; };
    clip.get_talk_actor_list = [](s32 i) { return i == 1 ? g_partner : nullptr; };
    CLIP(CLIP_NPC) = &clip;
    g_partner = &b->actor;
    *mgr->client = &a->actor;
    // Relation points 120, 107, 19, -25 give relations 1, 2, 3, 4.
    const struct {
        s8 points;
        u8 feel;
        s32 base, count;  // the message lies in [base, base + count)
        bool group;
    } cases[] = {
        {120, 0, 19855 + 3 * 4, 3, true}, {107, 0, 19575 + 3 * 4, 3, true}, {19, 0, 20135 + 3 * 4, 3, true},
        {-25, 1, 20135 + 3 * 4, 3, true}, {120, 1, 19855 + 3 * 4, 3, true},
        // A moody villager leaves it to the town greeting.
        {120, 3, 3355, 5, false},         {120, 4, 3385, 5, false},         {120, 2, 3325, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.points) << " feel " << int(c.feel));
        // Relations are indexed by the other villager's slot, and Bob was put in slot 7.
        ann.relations[7] = c.points;
        ann.feel = c.feel;
        mQst_ClearTalkSelect();  // a fresh round of the non-repeating lines
        std::vector<s32> seen;
        for (s32 round = 0; round < 3; round++) {
            // 0x77 is neither of the two directions a group line sets, so finding it again proves
            // that the mood greeting left the actors alone.
            a->talk_direction = b->talk_direction = 0x77;
            const s32 msg = aQMgr_take_hello_msg_no(mgr);
            ASSERT_GE(msg, c.base);
            ASSERT_LT(msg, c.base + c.count);
            if (!c.group) {
                EXPECT_EQ(a->talk_direction, 0x77);
                continue;
            }
            const s32 v = msg - c.base;
            seen.push_back(v);
            // The first two lines face each other, the third faces the player.
            const u8 dir = v < 2 ? 0x11 : 0;
            EXPECT_EQ(a->talk_direction, dir) << v;
            EXPECT_EQ(b->talk_direction, dir) << v;
            EXPECT_EQ(free_str(0, 6), "Ann   ");
            EXPECT_EQ(free_str(1, 6), "Bob   ");
            EXPECT_EQ(free_str(11, 6), "1181nm") << "25 Dec";
            const struct {
                s32 slot, base;
            } defaults[] = {{2, 1697}, {3, 1657}, {4, 820},  {5, 788},   {6, 1044},  {7, 1076},
                            {8, 1124}, {9, 756},  {10, 1184}, {12, 1888}, {13, 1955}};
            for (const auto& d : defaults) {
                // Each archive string starts with its own number, so reading the digits back tells
                // which string was chosen: "0820nm" gives 820. Every slot draws from its own run
                // of 32 strings.
                const s32 n = std::atoi(free_str(d.slot, 4).c_str());
                EXPECT_GE(n, d.base) << "free string " << d.slot;
                EXPECT_LT(n, d.base + 32) << "free string " << d.slot;
            }
        }
        if (c.group) {
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(seen, (std::vector<s32>{0, 1, 2})) << "all three lines, none twice";
        }
    }
    // Without a partner to name, or outside a group talk: the town greeting.
    ann.feel = 0;
    ann.relations[7] = 120;
    // Each round breaks one condition and keeps the other: first a group talk whose partner is
    // missing, then a partner without a group talk. Either is enough to fall back to 1312 to 1314.
    for (bool no_partner : {true, false}) {
        g_partner = no_partner ? nullptr : &b->actor;
        // The unary plus turns both lambdas into the same function pointer type. Without it the
        // two branches would have unrelated types and the conditional would not compile.
        clip.chk_group_talk = no_partner ? +[](Actor*) { return 1; } : +[](Actor*) { return 0; };
        const s32 msg = aQMgr_take_hello_msg_no(mgr);
        EXPECT_GE(msg, 1285 + 2 * 12 + 3) << no_partner;
        EXPECT_LT(msg, 1285 + 2 * 12 + 6) << no_partner;
    }
}

TEST_F(QuestGreetingStrings, HarvestFestivalPointsToItsBlock) {
    terrain_test::FieldBuilder town(8, 10);
    Animal_info& ann = villager(0, 0xE001, "Ann   ");
    ann.id.looks = 3;
    Npc_actor* a = actor_of(ann);
    Npc_list entry = {};
    a->npc_list = &entry;
    *mgr->client = &a->actor;
    common_data.event.today[0] = {};
    common_data.event.today[0].type = 108;
    common_data.event.today[0].status = 1;
    common_data.event.today_count = 1;
    // Slot 1 gets the column and slot 0 the row, each as the block number followed by its word,
    // such as "31882nm" for column 3. When there is nothing to point to, the slot gets string 1884
    // instead.
    const std::string x_word = "1882nm", z_word = "1881nm", none = "1884nm";
    const struct {
        bool placed;
        s32 px, pz;  // the festival's block
        s32 vx, vz;  // the villager's block; -1 off the field
        std::string x, z;
    } cases[] = {
        {true, 3, 4, 0, 0, "3" + x_word, "4" + z_word},
        {true, 1, 1, 0, 0, "1" + x_word, "1" + z_word},
        {true, 6, 7, 0, 0, "6" + x_word, "7" + z_word},
        {true, 0, 0, 1, 1, none, none},
        {true, 7, 8, 1, 1, none, none},
        {true, -1, -1, 1, 1, none, none},
        {false, 3, 4, 0, 0, none, none},
        // The villager's own column or row is not pointed along.
        {true, 3, 4, 3, 5, none, "4" + z_word},
        {true, 3, 4, 2, 4, "3" + x_word, none},
        {true, 3, 4, 3, 4, none, none},
        {true, 3, 4, -1, -1, "3" + x_word, "4" + z_word},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placed << " place " << c.px << "," << c.pz << " villager " << c.vx << ","
                                        << c.vz);
        // A reserved place stays until it is cleared, so without this the case with no place would
        // still find the one from the round before.
        mEv_clear_common_place(108, 81);
        if (c.placed) {
            mEv_place* p = mEv_reserve_common_place(108, 81);
            ASSERT_NE(p, nullptr);
            p->block_x = c.px;
            p->block_z = c.pz;
        }
        const f32 off = c.vx < 0 ? -5000.0f : 0.0f;
        // The villager stands in the middle of the block, at (3 + 0.5) x 640 = 2240 for block 3.
        // For -1 the extra -5000 gives -5320, well off the field, and then both column and row are
        // named.
        entry.pos[0] = off + (static_cast<f32>(c.vx) + 0.5f) * 640.0f;
        entry.pos[2] = off + (static_cast<f32>(c.vz) + 0.5f) * 640.0f;
        // The strings are zeroed so that the padding check below has something to find: zero bytes
        // left after the text are not spaces and would fail it.
        std::memset(mMsg_Get_base_window_p()->free_str, 0, sizeof(mMsg_Get_base_window_p()->free_str));
        const s32 msg = aQMgr_take_hello_msg_no(mgr);
        EXPECT_GE(msg, 15200 + 3 * 3);
        EXPECT_LT(msg, 15200 + 3 * 3 + 3);
        EXPECT_EQ(free_str(1, c.x.size()), c.x);
        EXPECT_EQ(free_str(0, c.z.size()), c.z);
        EXPECT_EQ(free_str(1, 66).find_first_not_of(' ', c.x.size()), std::string::npos) << "padded with spaces";
    }
    mEv_clear_common_place(108, 81);
}

extern u8 itemName_cloth[255][10];

namespace {

std::string item_str(s32 slot, size_t n) {
    return std::string(reinterpret_cast<const char*>(mMsg_Get_base_window_p()->item_str[slot].str), n);
}

}  // namespace

// A villager wearing a shirt a player sent thanks for it in one talk: the
// sender's name and the shirt's name go into the text, and the mark and the
// shirt are forgotten, so the next talk greets as every day.
TEST_F(QuestGreetingStrings, AShirtIsThankedForOnce) {
    Private_info& bea = resident(1, "Bea   ", 0xF002);
    // The name table has ten bytes per shirt and no terminator, and the low byte of item 0x2405
    // selects row 5.
    std::memcpy(itemName_cloth[5], "Tee shirt ", 10);
    const struct {
        const char* sender;
        s32 base;  // looks 2: three numbers from base + 6
        const char* name;
    } cases[] = {{"the current player", 11770, "Alice "}, {"another player", 11752, "Bea   "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sender);
        Animal_info& ann = villager(0, 0xE001, "Ann   ");
        ann.id.looks = 2;
        Npc_actor* a = actor_of(ann);  // the current player's memory in slot 0
        *mgr->client = &a->actor;
        // The slot is that of the sender's memory: 0 for Alice, 1 for Bea. The mark 0x10 sits in
        // that memory and tells who sent the shirt, while present_cloth tells which shirt it was,
        // so the greeting needs both.
        s32 slot = 0;
        if (c.base == 11752) {
            slot = 1;
            mNpc_SetAnimalMemory(&bea.personal_id, &ann.id, &ann.memory[1]);
        }
        ann.memory[slot].flags |= 0x10;
        ann.present_cloth = 0x2405;
        std::memset(mMsg_Get_base_window_p()->free_str, 0, sizeof(mMsg_Get_base_window_p()->free_str));
        std::memset(mMsg_Get_base_window_p()->item_str, 0, sizeof(mMsg_Get_base_window_p()->item_str));
        mQst_ClearTalkSelect();
        s32 msg = aQMgr_take_hello_msg_no(mgr);
        // Looks 2 adds 2 x 3, so a shirt from the current player gives 11776 to 11778 and one from
        // another player 11758 to 11760.
        EXPECT_GE(msg, c.base + 2 * 3);
        EXPECT_LT(msg, c.base + 2 * 3 + 3);
        EXPECT_EQ(free_str(13, 6), c.name);
        EXPECT_EQ(item_str(0, 9), "Tee shirt");
        EXPECT_EQ(ann.memory[slot].flags & 0x10, 0);
        EXPECT_EQ(ann.present_cloth, 0);
        msg = aQMgr_take_hello_msg_no(mgr);
        EXPECT_GE(msg, 1285 + 2 * 12 + 3) << "the next talk is an everyday one";
        EXPECT_LT(msg, 1285 + 2 * 12 + 6);
        mNpc_ClearAnimalMemory(ann.memory, ANIMAL_MEMORY_NUM);
    }
}

// The sick villager's greeting: three numbers, the next three once the
// medicine came today.
TEST_F(QuestGreetingStrings, TheSickVillagerThanksForTodaysMedicine) {
    Animal_info& ann = villager(0, 0xE001, "Ann   ");
    ann.id.looks = 2;
    Npc_actor* a = actor_of(ann);
    *mgr->client = &a->actor;
    Sick_animal& sick = Save_Get(sick_animal);
    // The sickness record names the villager by id, so the greeting applies to Ann and to nobody
    // else.
    mNpc_InitSickAnimal(&sick, &ann.id, &common_data.time.now_time);
    for (u8 given : {0, 1}) {
        sick.given_today = given;
        // The draws are not scripted, so several rounds are run and each must stay within its
        // three numbers: 17512 to 17514 without medicine, 17515 to 17517 with it.
        for (s32 round = 0; round < 6; round++) {
            const s32 msg = aQMgr_take_hello_msg_no(mgr);
            EXPECT_GE(msg, 17512 + 3 * given) << int(given);
            EXPECT_LT(msg, 17512 + 3 * given + 3) << int(given);
        }
    }
    mNpc_ClearSick(&sick);
}

// A villager who came up to the player: the clothes, the shop and the star
// sign, and four chosen words.
TEST_F(QuestGreetingStrings, AVillagerComingUpNamesClothesShopAndStarSign) {
    Animal_info& ann = villager(0, 0xE001, "Ann   ");
    ann.id.looks = 2;
    Npc_actor* a = actor_of(ann);
    // Action 17 is what marks the villager as having come up to the player; the same set-up
    // without it gives the everyday greeting. The call also sets mgr->aitekara.
    a->action = 17;
    *mgr->client = &a->actor;
    me->birthday = {0, 3, 21};
    me->cloth = 0x2405;
    std::memcpy(itemName_cloth[5], "Tee shirt ", 10);
    mgr->aitekara = 0;
    std::memset(mMsg_Get_base_window_p()->free_str, 0, sizeof(mMsg_Get_base_window_p()->free_str));
    std::memset(mMsg_Get_base_window_p()->item_str, 0, sizeof(mMsg_Get_base_window_p()->item_str));
    const s32 msg = aQMgr_take_hello_msg_no(mgr);
    EXPECT_GE(msg, 11186);
    EXPECT_LT(msg, 11186 + 5);
    EXPECT_EQ(mgr->aitekara, 1);
    char clothes[8], shop[8];
    // The expected strings are built from the live cloth type and shop level, so the test checks
    // that the right base is used and does not depend on the values themselves.
    std::snprintf(clothes, sizeof clothes, "%04dnm", 1864 + mNT_get_cloth_type(0x2405, 0));
    std::snprintf(shop, sizeof shop, "%04dnm", 1108 + mSP_GetShopLevel());
    EXPECT_EQ(free_str(0, 6), clothes);
    EXPECT_EQ(free_str(1, 6), shop);
    EXPECT_EQ(free_str(2, 6), "1172nm") << "21 Mar";
    EXPECT_EQ(item_str(0, 9), "Tee shirt");
    // The same word groups also fill free strings in the group greeting, but here they go into
    // item strings 1 to 4, because slot 0 holds the shirt's name.
    const struct {
        s32 slot, base;
    } words[] = {{1, 1888}, {2, 1955}, {3, 788}, {4, 820}};
    for (const auto& w : words) {
        const s32 n = std::atoi(item_str(w.slot, 4).c_str());
        EXPECT_GE(n, w.base) << "item string " << w.slot;
        EXPECT_LT(n, w.base + 32) << "item string " << w.slot;
    }
    // Its five lines, none twice before all were said.
    mQst_ClearTalkSelect();
    std::vector<s32> seen;
    // aitekara is not reset between these calls, and the greeting still comes each time. After the
    // clear, five calls have to use up all five lines, so the sorted offsets are 0 to 4.
    for (s32 round = 0; round < 5; round++) seen.push_back(aQMgr_take_hello_msg_no(mgr) - 11186);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<s32>{0, 1, 2, 3, 4}));
}
