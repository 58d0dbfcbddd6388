// The sick villager's talk on the conversation rig (each step run as the talk
// engine does once its wait is met): the question, the medicine handed over,
// the answers that cost friendship, the naming of today's giver, and after
// the recovery the reward and the other players' thanks.
#include "records_fixture.h"

#include "actor/quest/ac_quest_manager.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/brevik.h"
#include "message/m_msg.h"
#include "player_records/m_pockets.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_sick.h"
#include "villagers/m_quest_contest.h"
#include "villagers/m_quest_reserve.h"
#include "pi_test.h"
#include "scripted_rand.h"

#include <cstdlib>
#include <vector>
#include "player_records/m_private_types.h"

namespace {

class SickTalk : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        me = &resident(0, "Alice ", 0xF001);
        you = &resident(1, "Bruno ", 0xF002);
        common_data.now_private = me;
        common_data.player_no = 0;
        common_data.time.now_time = {0, 0, 12, 20, 4, 5, 2004};
        ann = &villager(0, 0xE001, "Ann   ", 2, 2);
        ann->id.looks = 2;
        Save_Set(remove_animal_no, 255);
        for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) mQst_ClearContest(&Save_Get(animals)[i].contest);
        ann->memory[0].player = me->personal_id;
        ann->memory[0].friendship = 20;
        ann->memory[1].player = you->personal_id;
        ann->memory[1].friendship = 20;
        mNpc_ClearSick(&Save_Get(sick_animal));
        mQst_InitReserveAll();
        clip_clear();
        brevik_InitArena(heap.data(), static_cast<u32>(heap.size()));
        mgr = static_cast<Quest_manager_actor*>(std::calloc(1, sizeof(Quest_manager_actor)));
        aQMgr_actor_ct(&mgr->actor, nullptr);
        mDemo_Init(nullptr);
        npc = static_cast<Npc_actor*>(std::calloc(1, sizeof(Npc_actor)));
        npc->actor.part = ACTOR_PART_NPC;
        npc->actor.fg_name = 0xE001;
        npc->animal_info = ann;
        // Ann falls sick: the first draw lets it happen, the second picks her.
        scripted_rand::Script s{0.0f, 0.0f};
        mQst_OccurSick();
    }
    void TearDown() override {
        aQMgr_actor_dt(&mgr->actor, nullptr);
        std::free(mgr);
        std::free(npc);
        brevik_CleanupArena();
        mDemo_Init(nullptr);
        mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
        RecordsTest::TearDown();
    }
    static Sick_animal* rec() { return &Save_Get(sick_animal); }
    void as_player(Private_info* p, s32 no) {
        common_data.now_private = p;
        common_data.player_no = static_cast<u8>(no);
    }
    void talk() {
        *mgr->client = &npc->actor;
        aQMgr_talk_common_proc(mgr, 3);
        aQMgr_actor_clear_regist(mgr->regist, aQMgr_REGIST_NUM);
        mgr->regist_num = 0;
        aQMgr_actor_init_quest(mgr);
        mgr->talk_kind = aQMgr_TALK_KIND_QUEST;
        aQMgr_talk_common_proc(mgr, 8);
        mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
    }
    // Every draw 0: each message shows its first variant.
    void step(s32 answer = -1) {
        mChoice_Get_base_window_p()->chose_num = answer;
        scripted_rand::Script zeros(std::vector<f32>{});
        aQMgr_talk_init(mgr);
    }
    s32 continue_msg() { return mMsg_Get_base_window_p()->continue_msg_num; }
    s32 friendship(s32 memory) const { return ann->memory[memory].friendship; }
    const mMsg_FreeStr& free_str(s32 n) { return mMsg_Get_base_window_p()->free_str[n]; }
    // A new day's start of play.
    void next_day() {
        lbRTC_Add_DD(&common_data.time.now_time, 1);
        mNpc_HealingSick(rec());
        mNpc_GetWorseSickAnimal(rec());
        mQst_SetRewardSick();
    }

    std::vector<u8> heap = std::vector<u8>(0x10000);
    Quest_manager_actor* mgr = nullptr;
    Private_info* me = nullptr;
    Private_info* you = nullptr;
    Animal_info* ann = nullptr;
    Npc_actor* npc = nullptr;
};

}  // namespace

// Looks 2 throughout: the question of level L is its row + 12 x 2 (row 0) or
// + 6 x 2; how she feels, its row + 30 x 2.
TEST_F(SickTalk, MessageTables) {
    EXPECT_EQ(aQMgr_get_sick_select_msg(0, 2, 0), 17494 + 24);
    EXPECT_EQ(aQMgr_get_sick_select_msg(1, 5, 3), 17560 + 30 + 3);
    EXPECT_EQ(aQMgr_get_sick_select_msg(4, 0, 0), 21261);
    EXPECT_EQ(aQMgr_get_sick_select_msg(5, 0, 0), 21261) << "outside 0-4 counts as 4";
    EXPECT_EQ(aQMgr_get_sick_msg(0, 1, 9), 16273 + 30 + 9);
    EXPECT_EQ(aQMgr_get_sick_msg(3, 2, 0), 16813 + 60);
    EXPECT_EQ(aQMgr_get_sick_msg(7, 0, 24), 16993 + 24);
}

// Four visits with medicine over four days; the recovery names Alice, who
// gets her reward; Bruno, who helped once, is thanked and the sickness ends.
TEST_F(SickTalk, VisitsToRecoveryRewardAndThanks) {
    ASSERT_EQ(rec()->level, 1);
    for (s32 d = 0; d < 4; d++) {
        SCOPED_TRACE(testing::Message() << "visit " << d);
        const bool bruno = d == 2;
        Private_info* p = bruno ? you : me;
        as_player(p, bruno ? 1 : 0);
        p->pockets[3] = 0x2267;
        const s32 level = rec()->level;
        const s32 before = friendship(bruno ? 1 : 0);
        talk();
        step();
        ASSERT_EQ(mgr->talk_step, 43);
        EXPECT_EQ(continue_msg(), aQMgr_get_sick_select_msg(level, 2, 0));
        EXPECT_EQ(mgr->work.item_idx, 3);
        ASSERT_EQ(mgr->choice_num, 3);
        EXPECT_EQ(mgr->choice_msg[0], 684);
        EXPECT_EQ(mgr->choice_msg[1], 556);
        EXPECT_EQ(mgr->choice_msg[2], 362);
        step(0);
        EXPECT_EQ(mgr->talk_step, 44);
        EXPECT_EQ(continue_msg(), aQMgr_get_sick_msg(level, 2, 12));
        step();
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_BUTTON);
        step();
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG_DISAPPEAR);
        step();
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_HAND_ITEM);
        EXPECT_EQ(mgr->talk_step, 47);
        p->pockets[3] = 0;
        mgr->handed_item = 0x2267;
        std::memset(mMsg_Get_base_window_p()->free_str[2].str, 'X', 4);
        step();
        EXPECT_NE(free_str(2).str[0], 'X') << "the handed item's name";
        EXPECT_EQ(mgr->msg_no, aQMgr_get_sick_msg(level, 2, 18));
        EXPECT_EQ(mgr->talk_step, 48);
        EXPECT_EQ(rec()->level, level + 1 < 5 ? level + 1 : 4);
        EXPECT_EQ(friendship(bruno ? 1 : 0), before + 5);
        step();
        EXPECT_EQ(mgr->talk_step, 52);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_NPC_HAND_ITEM_MSG);

        // Asked again the same day: today's giver is named (in colour when
        // it is the player asking), and "yes" gives her answer for that.
        talk();
        step();
        ASSERT_EQ(mgr->talk_step, 49);
        const s32 w = d == 3 ? 4 : rec()->level - 1;
        EXPECT_EQ(continue_msg(), aQMgr_get_sick_select_msg(w, 2, 3));
        EXPECT_EQ(std::memcmp(free_str(12).str, p->personal_id.player_name, 6), 0);
        EXPECT_EQ(free_str(12).colour, 3u);
        ASSERT_EQ(mgr->choice_num, 2);
        EXPECT_EQ(mgr->choice_msg[0], 686);
        step(0);
        EXPECT_EQ(continue_msg(), aQMgr_get_sick_msg(rec()->level, 2, 24));
        EXPECT_EQ(mgr->talk_step, 52);
        if (d == 1) {
            // Bruno asks after Alice's dose: her name, not coloured (the
            // window keeps a slot's colour until one is given).
            mMsg_Get_base_window_p()->free_str[12].colour = 0;
            as_player(you, 1);
            talk();
            step();
            EXPECT_EQ(mgr->talk_step, 49);
            EXPECT_EQ(std::memcmp(free_str(12).str, "Alice ", 6), 0);
            EXPECT_EQ(free_str(12).colour, 0u);
        }
        next_day();
    }
    // Well again; Alice gave three of the four doses.
    EXPECT_EQ(rec()->level, 5);
    const Quest_contest& c = ann->contest;
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&c.player, &me->personal_id));
    EXPECT_EQ(mQst_progress(&c.info), 1);

    as_player(me, 0);
    ann->memory[0].last_talk = common_data.time.now_time;
    talk();
    step();
    ASSERT_EQ(mgr->talk_step, 50);
    const s32 alice = friendship(0);
    step();
    EXPECT_EQ(mgr->talk_step, 51);
    EXPECT_EQ(continue_msg(), 980 + 6);
    EXPECT_EQ(friendship(0), alice + 3);
    EXPECT_EQ(mQst_progress(&c.info), 0);
    EXPECT_EQ(mQst_reward_owed(&c.info), 0);
    const lbRTC_time limit = {0, 0, 12, 27, 4, 5, 2004};
    EXPECT_EQ(std::memcmp(&c.info.limit, &limit, 8), 0);
    EXPECT_NE(mPr_GetPossessionItemIdx(me, mgr->work.reward_item), -1);
    const u16 reward = mgr->work.reward_item;
    EXPECT_EQ(mgr->work.reward_kind, reward >= 0x2600 && reward <= 0x2648 ? 3 : reward >= 0x2700 ? 4 : 0);
    step();
    EXPECT_EQ(mgr->talk_step, 52);
    // Alice again: nothing more to say about it.
    talk();
    step();
    EXPECT_NE(mgr->talk_step, 50);
    EXPECT_NE(mgr->talk_step, 52);

    // Bruno last talked before the recovery: thanked by name, and the
    // sickness ends.
    as_player(you, 1);
    ann->memory[1].last_talk = {0, 0, 12, 22, 6, 5, 2004};
    talk();
    step();
    EXPECT_EQ(mgr->talk_step, 52);
    EXPECT_EQ(continue_msg(), 1034 + 6);
    EXPECT_EQ(std::memcmp(free_str(12).str, "Alice ", 6), 0);
    EXPECT_TRUE(mNpc_CheckFreeAnimalPersonalID(&rec()->id));
    EXPECT_TRUE(mQst_CheckFreeQuest(&c.info));
}

// The answers at the question, and handing nothing.
TEST_F(SickTalk, AnswersAndEmptyHands) {
    const struct {
        s32 answer;
        bool medicine;
        s32 offset;
        s32 friendship;
        u8 next;
    } cases[] = {
        {0, true, 12, 0, 44}, {0, false, 9, -2, 52}, {1, true, 6, 0, 52}, {2, true, 3, -1, 52}, {2, false, 3, -1, 52},
    };
    // The medicine in the first pocket counts as well.
    me->pockets[0] = 0x2267;
    talk();
    step();
    EXPECT_EQ(mgr->work.item_idx, 0);
    step(0);
    EXPECT_EQ(mgr->talk_step, 44);
    me->pockets[0] = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " medicine " << c.medicine);
        me->pockets[5] = c.medicine ? 0x2267 : 0;
        const s32 before = friendship(0);
        talk();
        step();
        ASSERT_EQ(mgr->talk_step, 43);
        step(c.answer);
        EXPECT_EQ(continue_msg(), aQMgr_get_sick_msg(1, 2, c.offset));
        EXPECT_EQ(friendship(0), before + c.friendship);
        EXPECT_EQ(mgr->talk_step, c.next);
    }
    // Nothing handed at the open pockets: -10 and offset 15, no dose.
    me->pockets[5] = 0x2267;
    talk();
    step();
    step(0);
    step();
    step();
    step();
    const s32 before = friendship(0);
    mgr->handed_item = 0;
    step();
    EXPECT_EQ(friendship(0), before - 10);
    EXPECT_EQ(mgr->msg_no, aQMgr_get_sick_msg(1, 2, 15));
    EXPECT_EQ(mgr->talk_step, 52);
    EXPECT_EQ(rec()->level, 1);
    EXPECT_EQ(rec()->given_today, 0);
}

// After the recovery, thanks only to a player who met her and has not talked
// to her since; a full pocket keeps the reward owed.
TEST_F(SickTalk, AfterRecovery) {
    for (s32 i = 1; i < 5; i++) rec()->givers[i] = me->personal_id;
    rec()->level = 5;
    rec()->recovery_time = {0, 0, 9, 21, 5, 5, 2004};
    mQst_SetRewardSick();
    const Quest_contest& c = ann->contest;
    ASSERT_TRUE(mPr_CheckCmpPersonalID(&c.player, &me->personal_id));

    const struct {
        lbRTC_time last_talk;
        s32 other;
    } cases[] = {
        {{0, 0, 9, 21, 5, 5, 2004}, 0},  // talked at the very time: not earlier
        {{0, 0, 10, 21, 5, 5, 2004}, 0},
        {{0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFFFF}, 0},
        {{59, 59, 8, 21, 5, 5, 2004}, 1},
    };
    for (const auto& t : cases) {
        ann->memory[1].last_talk = t.last_talk;
        EXPECT_EQ(aQMgr_check_sick_other_talk(rec(), ann, &you->personal_id), t.other);
    }
    ann->memory[0].last_talk = {0, 0, 8, 21, 5, 5, 2004};
    EXPECT_EQ(aQMgr_check_sick_other_talk(rec(), ann, &me->personal_id), 1) << "her first memory";
    const Personal_id stranger = pid("Zed   ", "Ivra  ", 0xF003, 0x3042);
    EXPECT_EQ(aQMgr_check_sick_other_talk(rec(), ann, &stranger), 0) << "no memory of her";
    rec()->recovery_time = mNpc_sick_zero_time;
    EXPECT_EQ(aQMgr_check_sick_other_talk(rec(), ann, &you->personal_id), 0);
    rec()->recovery_time = {0, 0, 9, 21, 5, 5, 2004};

    // Bruno never gave medicine: the other thanks, still naming Alice; the
    // quest stays for Alice's reward.
    as_player(you, 1);
    talk();
    step();
    EXPECT_EQ(continue_msg(), 11123 + 6);
    EXPECT_EQ(std::memcmp(free_str(12).str, "Alice ", 6), 0);
    EXPECT_FALSE(mQst_CheckFreeQuest(&c.info));
    EXPECT_FALSE(mNpc_CheckFreeAnimalPersonalID(&rec()->id));

    // Alice with full pockets: the reward is owed, the talk ends.
    as_player(me, 0);
    for (u16& it : me->pockets) it = 0x1000;
    talk();
    step();
    EXPECT_EQ(mgr->talk_step, 52);
    EXPECT_EQ(mQst_reward_owed(&c.info), 1);
    EXPECT_EQ(mQst_progress(&c.info), 1);
}

// Past the ten days the quest is dropped and finished.
TEST_F(SickTalk, LimitOverEndsTheQuest) {
    common_data.time.now_time = {0, 0, 13, 30, 0, 5, 2004};
    talk();
    step();
    EXPECT_EQ(mgr->talk_step, 4);
    EXPECT_TRUE(mQst_CheckFreeQuest(&ann->contest.info));
}
