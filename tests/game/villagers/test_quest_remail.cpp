// The letter contest's reply: sent on a later day into the player's
// mailbox, moving the contest's limit; a full mailbox retries later.
#include "records_fixture.h"

#include "villagers/m_npc_friendship.h"
#include "villagers/m_quest_contest.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"


namespace {

// Gives Ann a house and supplies villagers whose letter contest is waiting for its reply, so each
// test varies just the limit, the state or the mailbox.
class LetterContestReply : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        Private_info& ann = resident(0, "Ann   ", 0x10);
        // The house is found through the arrangement and its owner written directly, because a
        // reply is sent only when the contest's player owns that house.
        Save_Get(homes)[mHS_get_arrange_idx(0)].personal_id = ann.personal_id;
    }
    // A villager whose letter contest received Ann's letter, its limit the
    // given days from now.
    static Animal_info& judged(s32 slot, s32 limit_days, u8 state = 0) {
        Animal_info& v = villager(slot, static_cast<u16>(0xE010 + slot), "Kiki  ");
        Quest_contest& c = v.contest;
        mQst_ClearContest(&c);
        mQst_set_type(&c.info, mQst_TYPE_CONTEST);
        mQst_set_kind(&c.info, 4);
        mQst_set_progress(&c.info, 1);
        c.info.limit = common_data.time.now_time;
        lbRTC_Add_DD(&c.info.limit, limit_days);
        c.player = Save_Get(private_info)[0].personal_id;
        c.sub_kind = 2;
        // The present is stored low byte first: 0x34 + 0x12 * 256 = 0x1234, which the reply must
        // carry.
        c.sub_data[0] = 0x34;
        c.sub_data[1] = 0x12;
        c.sub_data[2] = 11;
        c.sub_data[3] = state;
        return v;
    }
    static Mail* box() { return Save_Get(homes)[mHS_get_arrange_idx(0)].mailbox; }
};

}  // namespace

TEST_F(LetterContestReply, SentOnALaterDayAndOnlyOnce) {
    Animal_info& today = judged(0, 2);  // written today: limit - 2 is today
    // A limit one day away puts the writing at yesterday, so this reply is due and the other is
    // not.
    Animal_info& before = judged(1, 1);
    mQst_SendRemailAll();
    EXPECT_EQ(today.contest.sub_data[3], 0);
    EXPECT_EQ(before.contest.sub_data[3], 1);
    lbRTC_time want = common_data.time.now_time;
    // Sending moves the limit to three days from now, replacing the one day that was left.
    lbRTC_Add_DD(&want, 3);
    EXPECT_EQ(before.contest.info.limit.day, want.day);
    const Mail& reply = box()[0];
    EXPECT_EQ(reply.present, 0x1234);
    EXPECT_EQ(reply.paper, 22);
    EXPECT_EQ(reply.from.kind, mMl_NAME_NPC);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&reply.to.personal_id, &Save_Get(private_info)[0].personal_id));
    EXPECT_EQ(box()[1].type, mMl_TYPE_FREE);
    // State 1 stops a second reply: slot 1 stays free and the limit is not moved again.
    mQst_SendRemailAll();
    EXPECT_EQ(box()[1].type, mMl_TYPE_FREE);
    EXPECT_EQ(before.contest.info.limit.day, want.day);
}

TEST_F(LetterContestReply, AFullMailboxRetriesWithoutMovingTheLimit) {
    Animal_info& v = judged(0, 1);
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) box()[i].type = 0;
    // Copied before the call, since a failed try must leave every byte of the limit alone.
    const lbRTC_time limit = v.contest.info.limit;
    mQst_SendRemailAll();
    EXPECT_EQ(v.contest.sub_data[3], 2);
    EXPECT_EQ(std::memcmp(&v.contest.info.limit, &limit, sizeof(limit)), 0);
    // One free slot is enough for the retry, and the reply lands in that slot, not at the front.
    box()[4].type = mMl_TYPE_FREE;
    mQst_SendRemailAll();
    EXPECT_EQ(v.contest.sub_data[3], 1);
    EXPECT_EQ(box()[4].present, 0x1234);
}

TEST_F(LetterContestReply, OnlyAResidentOwningItsHouseGetsOne) {
    Animal_info& v = judged(0, 1);
    Quest_contest& c = v.contest;
    struct Case {
        const char* what;
        void (*spoil)(Quest_contest*);
    } cases[] = {
        {"no player", [](Quest_contest* q) { mPr_ClearPersonalID(&q->player); }},
        {"a player of another town", [](Quest_contest* q) { q->player.land_id = 0x3001; }},
        {"the house owned by someone else",
         [](Quest_contest*) { Save_Get(homes)[mHS_get_arrange_idx(0)].personal_id.player_id = 0x77; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case spoils one condition and is undone afterwards, so a refusal has a single
        // cause. The owner is saved separately because the last case changes the house, not the
        // contest.
        const Quest_contest keep = c;
        const Personal_id owner = Save_Get(homes)[mHS_get_arrange_idx(0)].personal_id;
        k.spoil(&c);
        EXPECT_EQ(mQst_SendRemail(&c, &v), 0);
        EXPECT_EQ(box()[0].type, mMl_TYPE_FREE);
        c = keep;
        Save_Get(homes)[mHS_get_arrange_idx(0)].personal_id = owner;
    }
    // With everything restored the same contest is accepted, so the refusals came from the spoiled
    // conditions.
    EXPECT_EQ(mQst_SendRemail(&c, &v), 1);
}
