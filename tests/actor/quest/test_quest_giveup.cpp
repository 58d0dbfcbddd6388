// Quest talks that end without a reward: the client taking its item back when
// the limit ran out, the report after a q-box, another player's contest and
// the letter contest's answer, run step by step on the conversation rig.
#include "quest_rig.h"

#include "field/m_field_info.h"
#include "player_records/m_pockets.h"
#include "villagers/m_npc_friendship.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

using quest_rig::open_quest;

namespace {

class QuestGiveUp : public quest_rig::QuestRig {
protected:
    // A delivery for Bob from Ann in record and pocket `slot`, past its limit.
    Quest_delivery& overdue(s32 slot, u8 kind, u16 item) {
        Quest_delivery& d = me->delivery[slot];
        open_quest(&d.info, mQst_TYPE_DELIVERY, kind, 2);
        mQst_set_use_limit(&d.info, 1);
        d.info.limit = common_data.time.now_time;
        d.info.limit.day = 20;
        d.client = ann->id;
        d.target = bob->id;
        d.item = item;
        me->pockets[slot] = item;
        return d;
    }
    std::string free_str(s32 n) { return std::string(reinterpret_cast<char*>(mMsg_Get_base_window_p()->free_str[n].str), 6); }
};

}  // namespace

// The client asks for the item back: handing it costs 5 points after a
// q001 and 1 after a q004, the record ends and the villager takes it.
TEST_F(QuestGiveUp, ReturningTheItemCostsByTheQuest) {
    const struct {
        u8 kind;
        u16 item;
        s32 cancel, end, cost;
        s32 slot;
    } cases[] = {{0, 0x2410, 391, 696, 5, 2}, {3, 0x2A10, 570, 714, 1, 0}};
    for (const auto& c : cases) {
        Quest_delivery& d = overdue(c.slot, c.kind, c.item);
        talk_to(0);
        step();
        ASSERT_EQ(mgr->talk_step, 10) << int(c.kind);
        EXPECT_EQ(continue_msg(), c.cancel + 6);
        EXPECT_EQ(mgr->work.item_idx, c.slot);
        step();
        EXPECT_EQ(mgr->talk_step, 11);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_BUTTON);
        step();
        EXPECT_EQ(mgr->talk_step, 12);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG_DISAPPEAR);
        EXPECT_EQ(mMsg_Get_base_window_p()->lock_continue, 1);
        step();
        EXPECT_EQ(mgr->talk_step, 13);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_HAND_ITEM);
        mgr->handed_item = c.item;
        const s32 before = friendship_of(ann);
        step();
        EXPECT_EQ(mgr->talk_step, 14);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG_APPEAR);
        EXPECT_EQ(mgr->msg_no, c.end + 6);
        EXPECT_EQ(mMsg_Get_base_window_p()->lock_continue, 0);
        EXPECT_EQ(friendship_of(ann), before - c.cost);
        EXPECT_EQ(mQst_type(&d.info), mQst_TYPE_DELIVERY) << "the record stays until the villager takes it";
        step();
        EXPECT_EQ(mgr->talk_step, 38);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_NPC_HAND_ITEM_MSG);
        EXPECT_TRUE(mQst_CheckFreeQuest(&d.info));
        EXPECT_EQ(friendship_of(ann), before - c.cost);
    }
}

// Keeping the item: the villager insists and asks again, round after round,
// at no cost and with the record kept; an errand without its item in the
// pockets only hears the cancel.
TEST_F(QuestGiveUp, RefusingLoopsBackToTheRequest) {
    Quest_delivery& d = overdue(4, 0, 0x2410);
    talk_to(0);
    step();
    const s32 before = friendship_of(ann);
    for (s32 round = 0; round < 2; round++) {
        ASSERT_EQ(mgr->talk_step, 10) << round;
        step();
        step();
        step();
        ASSERT_EQ(mgr->talk_step, 13);
        mgr->handed_item = 0;
        step();
        EXPECT_EQ(mgr->talk_step, 10);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG);
        EXPECT_EQ(mgr->msg_no, 1177 + 6);
        EXPECT_EQ(mMsg_Get_base_window_p()->lock_continue, 0);
        step();
        EXPECT_EQ(mgr->talk_step, 11) << "asked again";
        EXPECT_EQ(continue_msg(), 391 + 6);
        mgr->talk_step = 10;
    }
    EXPECT_EQ(friendship_of(ann), before);
    EXPECT_EQ(mQst_type(&d.info), mQst_TYPE_DELIVERY);

    Quest_errand& e = me->errand[1];
    mQst_ClearDelivery(&d, 1);
    open_quest(&e.info, mQst_TYPE_ERRAND, 0, 2);
    mQst_set_use_limit(&e.info, 1);
    e.info.limit = d.info.limit;
    e.info.limit.year = 2002;
    e.info.limit.month = 11;
    e.info.limit.day = 20;
    e.client = ann->id;
    e.target = bob->id;
    mQst_set_errand_pocket(&e, -1);
    talk_to(0);
    step();
    ASSERT_EQ(mgr->talk_step, 10);
    step();
    EXPECT_EQ(mgr->talk_step, 10);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG);
}

// The client hears how the receiver took the q-box: the player's answer
// matching the receiver's judgement pleases it, any other answer does not.
TEST_F(QuestGiveUp, QboxReportByTheReceiversJudgement) {
    const struct {
        u8 judged;
        s32 answer, change;
    } cases[] = {{1, 1, 3}, {1, 0, -6}, {0, 0, 3}, {2, 1, -6}, {2, 2, 3}};
    for (const auto& c : cases) {
        Quest_delivery& d = me->delivery[1];
        open_quest(&d.info, mQst_TYPE_DELIVERY, 1, 0);
        d.client = ann->id;
        d.target = ann->id;
        d.former_target = bob->id;
        d.item = 0x1234;
        d.flag = c.judged;
        talk_to(0);
        step();
        ASSERT_EQ(mgr->talk_step, 34);
        EXPECT_EQ(mgr->choice_msg[0], 803);
        step(0);
        EXPECT_EQ(mgr->talk_step, 35);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_CHOICE);
        EXPECT_EQ(mgr->choice_num, 0);
        EXPECT_EQ(continue_msg(), 1052 + 9 * 2);
        EXPECT_EQ(mMsg_Get_base_window_p()->force_next, 1);
        EXPECT_EQ(free_str(1), "Bob   ");
        EXPECT_NE(mMsg_Get_base_window_p()->item_str[1].len, 0);
        const s32 before = friendship_of(ann);
        step(c.answer);
        EXPECT_EQ(friendship_of(ann), before + c.change) << int(c.judged) << " " << c.answer;
        EXPECT_EQ(mgr->talk_step, 52);
        EXPECT_EQ(mgr->chosen, -1);
        EXPECT_TRUE(mQst_CheckFreeQuest(&d.info));
    }
    // Talking of something else keeps the record for the next talk.
    Quest_delivery& d = me->delivery[1];
    open_quest(&d.info, mQst_TYPE_DELIVERY, 1, 0);
    d.client = ann->id;
    d.target = ann->id;
    talk_to(0);
    step();
    ASSERT_EQ(mgr->talk_step, 34);
    step(1);
    EXPECT_EQ(mgr->next_talk_kind, aQMgr_TALK_KIND_NORMAL);
    EXPECT_EQ(mQst_type(&d.info), mQst_TYPE_DELIVERY);
}

// What a villager says of a contest another player took, by the contest and
// the state of the villager's block.
TEST_F(QuestGiveUp, OtherPlayersContestMessages) {
    Quest_contest c = {};
    const s32 block = 1 * mFI_SAVED_BLOCKS_X + 1;  // Ann's house block (2, 2)
    const struct {
        u8 kind;
        u8 goal;
        s32 flowers, weeds, msg;
    } cases[] = {
        {0, 0, 0, 0, 3617},  {1, 3, 3, 0, 4183}, {1, 3, 2, 0, 4201}, {1, 0, 0, 0, 4183}, {2, 0, 0, 0, 5444},
        {3, 0, 0, 0, 5570},  {4, 0, 0, 0, 6899}, {5, 0, 0, 0, 9265}, {6, 0, 0, 0, 0},    {7, 0, 0, 0, 8242},
        {7, 0, 0, 1, 8260},  {8, 0, 0, 0, 0},
    };
    for (const auto& k : cases) {
        std::memset(Save_Get(fg)[block], 0, sizeof(Save_Get(fg)[block]));
        for (s32 i = 0; i < k.flowers; i++) Save_Get(fg)[block][10 + i] = 0x0845;
        for (s32 i = 0; i < k.weeds; i++) Save_Get(fg)[block][40 + i] = 0x0009;
        open_quest(&c.info, mQst_TYPE_CONTEST, k.kind, 0);
        c.sub_data[0] = k.goal;
        const s32 want = k.msg == 0 ? 0 : k.msg + 3 * 4;
        EXPECT_EQ(aQMgr_talk_quest_get_contest_hoka_msg_no(&c, ann, 4), want)
            << int(k.kind) << " flowers " << k.flowers << " weeds " << k.weeds;
    }
    EXPECT_EQ(aQMgr_talk_quest_get_contest_hoka_msg_no(nullptr, ann, 0), 0);
    open_quest(&c.info, mQst_TYPE_CONTEST, 2, 0);
    EXPECT_EQ(aQMgr_talk_quest_get_contest_hoka_msg_no(&c, ann, 5), 5444 + 15);
    EXPECT_EQ(aQMgr_talk_quest_get_contest_hoka_msg_no(&c, ann, 6), 5444) << "an unknown personality reads the first";
}

// Another player won Ann's flower contest and the flowers are gone since:
// the villager tells of the withered flowers and the contest ends. The
// letter contest instead stays, with its offer marked.
TEST_F(QuestGiveUp, OtherPlayersContestTalk) {
    Private_info& bea = resident(1, "Bea   ", 0xF002);
    Quest_contest& c = ann->contest;
    // The player's own letter, read but not yet answered: the villager
    // says it saw the letter.
    open_quest(&c.info, mQst_TYPE_CONTEST, 4, 1);
    c.player = me->personal_id;
    c.sub_data[3] = 2;
    talk_to(0);
    step();
    ASSERT_EQ(mgr->talk_step, 41);
    step(0);
    EXPECT_EQ(continue_msg(), 6917 + 6);
    EXPECT_EQ(free_str(12), "Alice ");
    EXPECT_EQ(mQst_type(&c.info), mQst_TYPE_CONTEST);
    EXPECT_EQ(mQst_CheckOfferTalk(4), 1);
    mQst_ClearOfferTalk();

    open_quest(&c.info, mQst_TYPE_CONTEST, 1, 0);
    c.player = bea.personal_id;
    c.sub_data[0] = 3;
    talk_to(0);
    step();
    ASSERT_EQ(mgr->talk_step, 41);
    step(0);
    EXPECT_EQ(continue_msg(), 4201 + 6);
    EXPECT_EQ(free_str(12), "Bea   ");
    EXPECT_TRUE(mQst_CheckFreeQuest(&c.info));

    open_quest(&c.info, mQst_TYPE_CONTEST, 4, 0);
    c.player = bea.personal_id;
    talk_to(0);
    step();
    ASSERT_EQ(mgr->talk_step, 41);
    EXPECT_EQ(mQst_CheckOfferTalk(4), 0);
    step(0);
    EXPECT_EQ(continue_msg(), 6899 + 6);
    EXPECT_EQ(mQst_type(&c.info), mQst_TYPE_CONTEST) << "the letter contest stays";
    EXPECT_EQ(mQst_CheckOfferTalk(4), 1);

    // Any other answer leaves the contest alone.
    open_quest(&c.info, mQst_TYPE_CONTEST, 1, 0);
    c.player = bea.personal_id;
    talk_to(0);
    step();
    ASSERT_EQ(mgr->talk_step, 41);
    step(1);
    EXPECT_EQ(mQst_type(&c.info), mQst_TYPE_CONTEST);
}

// The letter contest's answer: who wrote the letter decides the words; the
// contest ends either way. Declining hears the cancel.
TEST_F(QuestGiveUp, LetterContestEnds) {
    Private_info& bea = resident(1, "Bea   ", 0xF002);
    Quest_contest& c = ann->contest;
    const struct {
        const Private_info* writer;
        s32 msg;
    } cases[] = {{me, 6935}, {&bea, 6953}};
    for (const auto& k : cases) {
        open_quest(&c.info, mQst_TYPE_CONTEST, 4, 1);
        c.player = me->personal_id;
        c.sub_data[3] = 1;
        talk_to(0);
        step();
        ASSERT_EQ(mgr->talk_step, 42);
        c.player = k.writer->personal_id;
        step(0);
        EXPECT_EQ(continue_msg(), k.msg + 6);
        EXPECT_EQ(mgr->talk_step, 38);
        EXPECT_EQ(free_str(12), std::string(reinterpret_cast<const char*>(k.writer->personal_id.player_name), 6));
        EXPECT_TRUE(mQst_CheckFreeQuest(&c.info));
    }
    open_quest(&c.info, mQst_TYPE_CONTEST, 4, 1);
    c.player = me->personal_id;
    c.sub_data[3] = 1;
    talk_to(0);
    step();
    ASSERT_EQ(mgr->talk_step, 42);
    step(1);
    EXPECT_GE(continue_msg(), 9546 + 6);
    EXPECT_LE(continue_msg(), 9546 + 8);
    EXPECT_EQ(mQst_type(&c.info), mQst_TYPE_CONTEST);
}

// The client of a lost item that came back another way names a villager
// who might have found it, and the quest ends; declining keeps it.
TEST_F(QuestGiveUp, LostItemThatCameBack) {
    Quest_delivery& d = me->lost_quest;
    for (s32 answer : {1, 0}) {
        open_quest(&d.info, mQst_TYPE_DELIVERY, 4, 1);
        d.client = ann->id;
        d.item = 0x2503;
        talk_to(0);
        step();
        ASSERT_EQ(mgr->talk_step, 33);
        std::memset(mMsg_Get_base_window_p()->free_str[12].str, 0, 6);
        step(answer);
        if (answer != 0) {
            EXPECT_GE(continue_msg(), 9546 + 6) << "the last choice cancels";
            EXPECT_LE(continue_msg(), 9546 + 8);
            EXPECT_EQ(mQst_type(&d.info), mQst_TYPE_DELIVERY);
            continue;
        }
        EXPECT_EQ(continue_msg(), 3797 + 6);
        EXPECT_EQ(mMsg_Get_base_window_p()->force_next, 1);
        const std::string other = free_str(12);
        EXPECT_TRUE(other == "Bob   " || other == "Cat   ") << other;
        EXPECT_TRUE(mQst_CheckFreeQuest(&d.info));
    }
}
