// Reserved quests, the weighted draw, q-boxes, first-job tasks and the talk
// bits, with every draw scripted.
#include "records_fixture.h"

#include "villagers/m_npc_friendship.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_reserve.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {
// Gives a draw in the middle of the k-th of n equal shares, so that scaling by n and truncating
// yields k. For 3 of 15 it is 3.5 / 15, and the half keeps float rounding from slipping to 2.
f32 pick(s32 k, s32 n) { return (static_cast<f32>(k) + 0.5f) / static_cast<f32>(n); }

class QuestReserve : public RecordsTest {
protected:
    // The reservations and both sets of talk bits are emptied after the base setup, so each test
    // can count from nothing used.
    void SetUp() override {
        RecordsTest::SetUp();
        mQst_InitReserveAll();
        mQst_ClearTalkSelect();
        mQst_ClearOfferTalk();
    }
};
}  // namespace

// Villager slots are visited in drawn order, and a slot with a villager then draws one of the
// numbers still unused. Ben is visited first and takes 6 of 13, which leaves 12 for Ann.
TEST_F(QuestReserve, ReservationsDrawVillagersThenUnusedNumbers) {
    villager(0, 0xE000, "Ann   ");
    villager(3, 0xE003, "Ben   ");
    // Order draws: index 3 of 15, then the rest in order from the first
    // unvisited one; numbers: 6 of 13 for Ben (a contest), then 0 of 12 for Ann.
    std::vector<f32> draws = {pick(3, 15), pick(6, 13), pick(0, 14), pick(0, 12)};
    // The other 13 slots hold no villager, so each costs an order draw but no number draw: 4 + 13
    // = 17 draws in all.
    for (int left = 13; left >= 1; left--) draws.push_back(0.0f);
    scripted_rand::Script script(draws);
    mQst_SetReverveAll();
    // Nothing left and no overrun together prove the exact number of draws; either check alone
    // would miss a change in one direction.
    EXPECT_EQ(script.left(), 0);
    EXPECT_FALSE(script.overran());
    Animal_personal_id target;
    EXPECT_EQ(mQst_GetReserve(&target, 0xE003), 6);
    EXPECT_EQ(mQst_GetReserve(&target, 0xE000), 0);
    EXPECT_EQ(target.npc_id, 0xE003) << "no relation-2 villager: the closest to 0 points, without a draw";
    s32 type, kind;
    ASSERT_EQ(mQst_GetReserveQuest(&type, &kind, 6), 1);
    EXPECT_EQ(type, mQst_TYPE_CONTEST);
    EXPECT_EQ(kind, 1);
    // The numbers run from 0 to 12, so 13 is the first one refused.
    EXPECT_EQ(mQst_GetReserveQuest(&type, &kind, 13), 0);
    EXPECT_EQ(mQst_GetReserve(&target, 0xE005), -1);
    EXPECT_EQ(mQst_CheckRenewalReserve(), 0);
    mQst_Id2InitReserve(0xE003);
    EXPECT_EQ(mQst_GetReserve(&target, 0xE003), -1);
}

TEST_F(QuestReserve, AllNumbersHeldStopsTheReservations) {
    // Entries 0 to 12 hold all thirteen numbers, leaving the villagers in slots 13 and 14 without
    // one.
    for (s32 i = 0; i < 13; i++) mQst_GetReserveEntry(i)->quest = i;
    for (s32 i = 0; i < 15; i++) villager(i, static_cast<u16>(0xE000 + i), "Vil   ");
    scripted_rand::Script script{pick(13, 15)};
    // With no number free the call fails without drawing, which the count of one draw below
    // depends on.
    EXPECT_EQ(mQst_SetReserveIdx(mQst_GetReserveEntry(14)), 0);
    mQst_SetReverveAll();
    EXPECT_EQ(script.draws(), 1) << "stopped at the first villager without a number";
    for (s32 i = 0; i < 5; i++) mQst_GetReserveEntry(i)->quest = -1;
    EXPECT_EQ(mQst_CheckRenewalReserve(), 1);
}

// Weights fill a table of 100 places in order, the table is shuffled, and one more draw picks a
// place. With five weights of 20, place 45 lies in 40 to 59 and gives index 2. Places beyond the
// sum stay 0, and weights beyond 100 places are cut off.
TEST_F(QuestReserve, WeightedDrawFillsTheTableInOrder) {
    const struct {
        const char* what;
        std::vector<u8> weights;
        s32 place;
        s32 result;
    } cases[] = {
        {"five equal weights, place 45", {20, 20, 20, 20, 20}, 45, 2},
        {"weights summing to 60: place 70 keeps 0", {10, 20, 30}, 70, 0},
        {"place 59 of the same", {10, 20, 30}, 59, 2},
        {"weights past 100 stop at 100", {90, 90}, 99, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<f32> draws(80, 0.0f);  // 40 swaps of place 0 with itself
        draws.push_back(pick(c.place, 100));
        scripted_rand::Script script(draws);
        EXPECT_EQ(mQst_GetRandom100(c.weights.data(), static_cast<s32>(c.weights.size())), c.result);
        // 40 swaps of two draws each, plus the draw of the place, make 81.
        EXPECT_EQ(script.draws(), 81);
    }
    std::vector<f32> draws(80, 0.0f);
    draws.push_back(pick(85, 100));
    // Truncates to 3 counted from 0, hence the fourth umbrella, and brings the total to 82 draws.
    draws.push_back(3.5f / 32);  // the umbrella picker's draw
    scripted_rand::Script script(draws);
    EXPECT_EQ(mQst_GetQBoxItem(), 0x2207) << "the fourth umbrella";
    EXPECT_EQ(script.draws(), 82);
}

TEST_F(QuestReserve, OpeningAQBox) {
    Private_info& me = resident(0, "Alice ", 0xF001);
    common_data.now_private = &me;
    Animal_info& client = villager(1, 0xE001, "Ann   ");
    Animal_info& target = villager(2, 0xE002, "Ben   ");
    // The villager must remember the player before the box is opened, because the friendship that
    // drops is kept in that memory.
    mNpc_SetAnimalMemory(&me.personal_id, &client.id, &client.memory[0]);
    for (u8 kind : {1, 3}) {
        SCOPED_TRACE(int(kind));
        Quest_delivery& d = me.delivery[4];
        // The delivery is rebuilt on each pass, so kind 3 does not inherit the progress and
        // targets left by kind 1.
        mQst_ClearDelivery(&d, 1);
        mQst_set_type(&d.info, mQst_TYPE_DELIVERY);
        mQst_set_kind(&d.info, kind);
        mQst_set_progress(&d.info, 2);
        d.info.limit = common_data.time.now_time;
        d.client = client.id;
        d.target = target.id;
        mQst_OpenQBox(4);
        if (kind == 3) {
            EXPECT_EQ(mQst_progress(&d.info), 2) << "kind 3 changes nothing";
            EXPECT_EQ(d.target.npc_id, 0xE002);
            continue;
        }
        EXPECT_EQ(mQst_progress(&d.info), 1);
        // Relations are indexed by the other villager's slot: the client in slot 1 lowers entry 2,
        // and the target in slot 2 lowers entry 1.
        EXPECT_EQ(client.relations[2], -60);
        EXPECT_EQ(target.relations[1], -60);
        EXPECT_EQ(client.memory[0].friendship, -59);
        // The old target has to be saved before it is cleared, or the record would lose whose box
        // was opened.
        EXPECT_EQ(d.former_target.npc_id, 0xE002);
        EXPECT_EQ(d.target.npc_id, 0);
        EXPECT_EQ(d.info.limit.day, 27);
    }
}

TEST_F(QuestReserve, FirstJobTasks) {
    Private_info& me = resident(2, "Carol ", 0xF003);
    common_data.now_private = &me;
    // Both are needed: the errand is found through now_private, while the event flag checked later
    // is chosen by player number.
    common_data.player_no = 2;
    Quest_errand* e = mQst_GetFirstJobData();
    ASSERT_EQ(e, &me.errand[0]);
    mQst_SetFirstJobStart(e);
    EXPECT_EQ(mQst_CheckFirstJobQuest(e), 1);
    EXPECT_EQ(mQst_CheckFirstJobFin(e), 1);
    const Animal_personal_id ann = villager(1, 0xE001, "Ann   ").id;
    mQst_SetFirstJobFurniture(e, &ann, 0x1234, 6);
    EXPECT_EQ(mQst_kind(&e->info), 3);
    EXPECT_EQ(mQst_progress(&e->info), 2);
    // First-job tasks run without a time limit, so they cannot expire.
    EXPECT_EQ(mQst_use_limit(&e->info), 0);
    EXPECT_EQ(mQst_errand_chain(e), 2);
    EXPECT_EQ(mQst_errand_pocket(e), 6);
    EXPECT_EQ(e->chain_id[0].npc_id, 0xE001);
    EXPECT_EQ(mQst_GetFirstJobMarker(e), 1);
    mQst_SetFirstJobLetter2(e, &ann);
    EXPECT_EQ(mQst_kind(&e->info), 8);
    EXPECT_EQ(mQst_GetFirstJobMarker(e), 2);
    EXPECT_EQ(mQst_CheckRemoveTarget(e), 0);
    mQst_SetFirstJobOpenQuest(e);
    EXPECT_EQ(mQst_CheckRemoveTarget(e), 1) << "the target is cleared";
    // Each player has a bit of their own from 0x12 upward; player 2 uses bit 0x14.
    EXPECT_NE(common_data.event.flags[1] & (1u << (0x12 + 2)), 0u);
    // A null errand is accepted and changes nothing, as the unchanged lookup after it shows.
    mQst_SetFirstJobSeed(nullptr);
    EXPECT_EQ(mQst_GetFirstJobData(), e) << "the first errand of the first job";
    me.errand[0].pocket_chain = 0x1F;
    mQst_set_type(&me.errand[0].info, mQst_TYPE_ERRAND);
    // Once all five errands are of the ordinary type, none belongs to the first job and the lookup
    // returns null.
    for (int i = 1; i < 5; i++) mQst_set_type(&me.errand[i].info, mQst_TYPE_ERRAND);
    EXPECT_EQ(mQst_GetFirstJobData(), nullptr);
}

TEST_F(QuestReserve, TalkSelectionUsesEachIndexBeforeRepeating) {
    {
        // The range has three indices. After 1 is used, the second of the unused 0 and 2 is 2,
        // then 0 is the last. That clears the marks except its own, so the lowest draw next gives
        // 1.
        scripted_rand::Script script{pick(1, 3), pick(1, 2), pick(0, 1), pick(0, 3)};
        EXPECT_EQ(mQst_GetIdxTalkSelect(10, 13, 0), 1);
        EXPECT_EQ(mQst_GetIdxTalkSelect(10, 13, 0), 2) << "the second unused";
        EXPECT_EQ(mQst_GetIdxTalkSelect(10, 13, 0), 0) << "the last one clears the range";
        EXPECT_EQ(mQst_GetIdxTalkSelect(10, 13, 0), 1) << "only the last drawn stays used";
        EXPECT_EQ(script.left(), 0);
    }
    scripted_rand::Script script{pick(0, 1)};
    // An empty range returns 0 without using a draw.
    EXPECT_EQ(mQst_GetIdxTalkSelect(7, 7, 3), 0);
    EXPECT_EQ(script.draws(), 0);
    EXPECT_EQ(mQst_GetIdxTalkSelect(20, 21, 9), 0) << "a range of one marks nothing";
    // 8 is recorded but 9 is ignored, so a caller gets no sign that a number was out of range.
    mQst_SetOfferTalk(8);
    mQst_SetOfferTalk(9);
    EXPECT_EQ(mQst_CheckOfferTalk(8), 1);
    EXPECT_EQ(mQst_CheckOfferTalk(9), 0);
    mQst_ClearOfferTalk();
    EXPECT_EQ(mQst_CheckOfferTalk(8), 0);
}
