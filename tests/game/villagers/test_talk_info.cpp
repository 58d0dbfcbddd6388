// Impatience after repeated talks, its wearing off while the player crosses
// blocks, the talk flags and the action-talk bits.
#include "records_fixture.h"

#include "villagers/m_npc_talk_info.h"
#include "villagers/m_npc_friendship.h"
#include "field/m_field_move.h"
#include "actors/m_actor.h"
#include "frame/m_play.h"

#include <memory>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

void mPlib_Set_seamless_wade_frame(s32 frame);

namespace {

class TalkInfo : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        mNpc_ClearTalkInfo();
        // The wade state lives on from whatever frame ran last (a scene
        // without a player, a wade under way): a frame of walking on land
        // settles it, as in the game.
        wade_frame(-1);
    }
    // The field's wade step for a frame, the player in the scene, with the
    // seamless wade at `frame` (-1 none).
    static void wade_frame(s32 frame) {
        auto play = std::make_unique<Game_play>();
        std::memset(play.get(), 0, sizeof(Game_play));
        Actor player = {};
        play->actor_info.list[ACTOR_PART_PLAYER].head = &player;
        mPlib_Set_seamless_wade_frame(frame);
        mFI_SetPlayerWade(play.get());
        mPlib_Set_seamless_wade_frame(-1);
    }
    // One frame of the talk timers while the player crosses a block border.
    void crossing_frame() {
        wade_frame(0);
        ASSERT_EQ(mFI_CheckPlayerWade(1), 1);
        mNpc_TalkInfoMove();
        wade_frame(-1);
        ASSERT_EQ(mFI_CheckPlayerWade(1), 0);
    }
    // n talks in a row, each ending while the last one's timer still runs.
    static void talks(s32 index, s32 looks, s32 n) {
        for (s32 i = 0; i < n; i++) mNpc_TalkEndMove(index, looks);
    }
};

}  // namespace

TEST_F(TalkInfo, ImpatienceThresholdsByLooks) {
    // Every talk counts until the upper threshold.
    const struct {
        s32 looks, impatient, over;
    } cases[] = {{0, 12, 15}, {1, 10, 13}, {2, 12, 15}, {3, 10, 13}, {4, 9, 12}, {5, 9, 12}};
    for (const auto& c : cases) {
        mNpc_ClearTalkInfo();
        s32 first_impatient = -1, first_over = -1;
        for (s32 n = 1; n <= 20; n++) {
            mNpc_TalkEndMove(3, c.looks);
            if (first_impatient < 0 && mNpc_CheckOverImpatient(3, c.looks)) first_impatient = l_npc_talk_info[3].talk_num;
            if (first_over < 0 && mNpc_GetOverImpatient(3, c.looks) == 1) first_over = l_npc_talk_info[3].talk_num;
        }
        EXPECT_EQ(first_impatient, c.impatient) << "looks " << c.looks;
        EXPECT_EQ(first_over, c.over) << "looks " << c.looks;
        EXPECT_EQ(l_npc_talk_info[3].talk_num, c.over) << "talks past the upper threshold are not counted";
    }
}

TEST_F(TalkInfo, OverImpatientLevelsAndBadIndexes) {
    talks(15, 4, 8);  // the island villager's own entry
    EXPECT_EQ(mNpc_GetOverImpatient(15, 4), 2);
    EXPECT_EQ(mNpc_CheckOverImpatient(15, 4), 0);
    mNpc_TalkEndMove(15, 4);
    EXPECT_EQ(l_npc_talk_info[15].talk_num, 9);
    EXPECT_EQ(mNpc_GetOverImpatient(15, 4), 0) << "between the thresholds";
    EXPECT_EQ(l_npc_talk_info[15].unlock_timer, 5000);
    EXPECT_EQ(l_npc_talk_info[15].unlock_ref, 5000);
    talks(15, 4, 3);
    EXPECT_EQ(mNpc_GetOverImpatient(15, 4), 1);
    EXPECT_EQ(mNpc_CheckOverImpatient(15, 4), 1);

    const mNpc_TalkInfo_c before = l_npc_talk_info[15];
    l_npc_talk_info[15].unlock_timer = 10;
    mNpc_TalkEndMove(15, 4);
    EXPECT_EQ(l_npc_talk_info[15].unlock_timer, 10) << "an uncounted talk does not restart the timer";
    l_npc_talk_info[15] = before;

    for (s32 bad : {-1, 16, 40}) {
        mNpc_TalkEndMove(bad, 0);
        EXPECT_EQ(mNpc_CheckOverImpatient(bad, 0), 0);
        EXPECT_EQ(mNpc_GetOverImpatient(bad, 0), 2);
    }
    mNpc_TalkEndMove(2, 6);
    EXPECT_EQ(l_npc_talk_info[2].talk_timer, 0) << "looks 6 is no personality";
    for (s32 i = 0; i < 15; i++) EXPECT_EQ(l_npc_talk_info[i].talk_num, 0) << i;
}

// The talk timer is set before the talk is counted, so talks far apart
// count as well; the timer only runs down.
TEST_F(TalkInfo, TalkTimerRunsDownAndEveryTalkCounts) {
    mNpc_TalkEndMove(0, 1);
    EXPECT_EQ(l_npc_talk_info[0].talk_timer, 1000);
    EXPECT_EQ(l_npc_talk_info[0].talk_num, 1);
    for (s32 f = 0; f < 999; f++) mNpc_TalkInfoMove();
    EXPECT_EQ(l_npc_talk_info[0].talk_timer, 1);
    for (s32 f = 0; f < 5; f++) mNpc_TalkInfoMove();
    EXPECT_EQ(l_npc_talk_info[0].talk_timer, 0) << "stops at 0";
    mNpc_TalkEndMove(0, 1);
    EXPECT_EQ(l_npc_talk_info[0].talk_timer, 1000);
    EXPECT_EQ(l_npc_talk_info[0].talk_num, 2);
}

// A looks-0 villager's impatience lasts 4,000 frames of unlock time, of
// which only 1,000 run past each block crossing.
TEST_F(TalkInfo, ImpatienceWearsOffOnlyWithBlockCrossings) {
    talks(5, 0, 13);
    ASSERT_EQ(mNpc_CheckOverImpatient(5, 0), 1);
    for (s32 f = 0; f < 5000; f++) mNpc_TalkInfoMove();
    EXPECT_EQ(l_npc_talk_info[5].unlock_timer, 3000) << "stops 1,000 below its reference";
    EXPECT_EQ(mNpc_CheckOverImpatient(5, 0), 1);

    s32 crossings = 0;
    while (l_npc_talk_info[5].talk_num != 0 && crossings < 10) {
        crossing_frame();
        crossings++;
        for (s32 f = 0; f < 1500; f++) mNpc_TalkInfoMove();
    }
    EXPECT_EQ(crossings, 3);
    EXPECT_EQ(l_npc_talk_info[5].unlock_ref, 0);
    EXPECT_EQ(mNpc_CheckOverImpatient(5, 0), 0);
}

TEST_F(TalkInfo, TalkFlagsAndBee) {
    villager(0, 0xE001, "Ann   ");
    villager(3, 0xE003, "Bob   ");
    mNpc_SetTalkBee();
    for (s32 i = 0; i < 15; i++) EXPECT_EQ(common_data.npc_list[i].talk_flags & 1, (i == 0 || i == 3) ? 1 : 0) << i;
    EXPECT_EQ(common_data.island_npc_list.talk_flags & 1, 1);
    mNpc_ClearTalkBee();
    EXPECT_EQ(common_data.npc_list[0].talk_flags, 0);
    EXPECT_EQ(common_data.island_npc_list.talk_flags, 0);
    common_data.player_bee_swell = 1;
    mNpc_SetTalkBee();
    EXPECT_EQ(common_data.npc_list[0].talk_flags, 0) << "a second sting while swollen sets nothing";

    Npc_list& e = common_data.npc_list[3];
    EXPECT_EQ(mNpc_GetFishCompleteTalk(&e), 0);
    mNpc_SetFishCompleteTalk(&e);
    EXPECT_EQ(mNpc_GetFishCompleteTalk(&e), 1);
    EXPECT_EQ(mNpc_GetInsectCompleteTalk(&e), 0);
    mNpc_SetInsectCompleteTalk(&e);
    EXPECT_EQ(e.talk_flags, 6);
    EXPECT_EQ(mNpc_GetFishCompleteTalk(nullptr), 1);
    EXPECT_EQ(mNpc_GetInsectCompleteTalk(nullptr), 1);
}

TEST_F(TalkInfo, ActionTalkBitsAndFriendshipOfAnActor) {
    Animal_info& ann = villager(2, 0xE002, "Ann   ");
    Private_info& me = resident(0, "Alice ", 0xF001);
    EXPECT_EQ(mNpc_SetActionTalk(ann.memory, &me.personal_id, 4), 0) << "no memory of the player";
    common_data.now_private = &me;
    mNpc_SetAnimalPersonalID2Memory(&ann.id);
    const s32 m = mNpc_GetAnimalMemoryIdx(&me.personal_id, ann.memory, 7);
    ASSERT_GE(m, 0);
    EXPECT_EQ(mNpc_SetActionTalk(ann.memory, &me.personal_id, 4), 1);
    EXPECT_EQ(mNpc_SetActionTalkMemory(&ann.memory[m], 27), 1);
    EXPECT_EQ(mNpc_SetActionTalkMemory(&ann.memory[m], 28), 1);
    EXPECT_EQ(mNpc_CheckActionTalk(&ann.memory[m], 28), 1);
    EXPECT_EQ(mNpc_GetActionTalkNum(&ann.memory[m]), 2) << "bit 28 is not counted";
    mNpc_UnsetActionTalkMemory(&ann.memory[m], 4);
    EXPECT_EQ(mNpc_CheckActionTalk(&ann.memory[m], 4), 0);
    EXPECT_EQ(mNpc_GetActionTalkNum(nullptr), 0);
    EXPECT_EQ(mNpc_CheckActionTalk(nullptr, 1), 0);

    Actor actor = {};
    actor.fg_name = 0xE002;
    ann.memory[m].friendship = -3;
    EXPECT_EQ(mNpc_GetActor2NowPlayerFriendship(&actor), -3);
    actor.fg_name = 0xE009;
    EXPECT_EQ(mNpc_GetActor2NowPlayerFriendship(&actor), -128);
    common_data.now_private = &resident(1, "Bea   ", 0xF002);
    actor.fg_name = 0xE002;
    EXPECT_EQ(mNpc_GetActor2NowPlayerFriendship(&actor), -128) << "no memory of this player";
}
