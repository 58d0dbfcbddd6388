// The town's growth: when a villager moves in, which looks and which
// villager; a new town's villagers; and the start-of-play villager steps
// over many days (scripted draws).
#include "villagers/m_npc_growth.h"
#include "villagers/m_npc_remove.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_added.h"
#include "villagers/m_npc_default.h"
#include "records_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "player_records/m_private_types.h"

// The town rank the growth reads, answered through a wrapper while a test
// sets it.
s32 growth_rank = -100;
extern "C" s32 __real__Z17mFAs_GetFieldRankv(void);
extern "C" s32 __wrap__Z17mFAs_GetFieldRankv(void) {
    return growth_rank != -100 ? growth_rank : __real__Z17mFAs_GetFieldRankv();
}
extern s8 npc_grow_list[257];

namespace {

f32 pick(s32 k, s32 n) { return (static_cast<f32>(k) + 0.5f) / static_cast<f32>(n); }

class Growth : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        std::memset(npc_grow_list, 0, sizeof npc_grow_list);
        std::memset(Save_Get(npc_have_appeared), 0, 32);
        std::memset(&Save_Get(grow_time), 0xFF, sizeof(lbRTC_time));
        std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
        mNpc_InitRemoveHistory();
        Save_Set(now_npc_max, 6);
        growth_rank = 6;
        player_ = &resident(0, "Anna  ", 0xF001);
        common_data.now_private = player_;
        common_data.player_no = 0;
    }
    void TearDown() override {
        growth_rank = -100;
        std::memset(npc_grow_list, 0, sizeof npc_grow_list);
        RecordsTest::TearDown();
    }
    // Villagers by number in the first slots, each knowing the player.
    void town(std::initializer_list<s32> numbers) {
        s32 i = 0;
        for (s32 n : numbers) {
            Animal_info& a = villager(i++, static_cast<u16>(0xE000 + n), "Towner");
            a.id.looks = npc_looks_table[n];
            a.memory[0].player = player_->personal_id;
            mNpc_SetHaveAppeared(static_cast<u16>(0xE000 + n));
        }
    }
    static s32 first_of_looks(u8 looks, s32 skip = 0) {
        for (s32 n = 0; n < mNpc_DEFAULT_NUM; n++)
            if (npc_looks_table[n] == looks && skip-- == 0) return n;
        return -1;
    }
    Private_info* player_ = nullptr;
};

TEST_F(Growth, TheCheckStartsTheClockThenNeedsADayAResidentAndFriends) {
    town({first_of_looks(0), first_of_looks(1)});
    common_data.time.now_time = {0, 0, 12, 20, 4, 5, 2004};
    EXPECT_EQ(mNpc_CheckGrow(), 0) << "the first check starts the clock";
    EXPECT_EQ(Save_Get(grow_time).hour, 12);
    struct Case {
        s32 minutes;
        s32 grows;
    } cases[] = {{1439, 0}, {1440, 1}, {3000, 1}};
    for (const Case& c : cases) {
        common_data.time.now_time = {0, 0, 12, 20, 4, 5, 2004};
        lbRTC_Add_mm(&common_data.time.now_time, c.minutes);
        EXPECT_EQ(mNpc_CheckGrow(), c.grows) << c.minutes;
    }
    // A visitor, or a villager who does not know the player: no growth.
    common_data.player_no = 4;
    EXPECT_EQ(mNpc_CheckGrow(), 0);
    common_data.player_no = 0;
    std::memset(&Save_Get(animals)[1].memory[0], 0, sizeof(Animal_memory));
    mNpc_ClearAnimalMemory(&Save_Get(animals)[1].memory[0], 1);
    EXPECT_EQ(mNpc_CheckGrow(), 0);
}

TEST_F(Growth, FifteenNeverGrowFourteenMay) {
    std::vector<s32> numbers;
    for (s32 n = 0; n < 15; n++) numbers.push_back(n);
    town({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    Save_Get(grow_time) = {0, 0, 12, 10, 4, 5, 2004};
    EXPECT_EQ(mNpc_CheckGrow(), 1);
    villager(14, 0xE020, "Last  ").memory[0].player = player_->personal_id;
    EXPECT_EQ(mNpc_CheckGrow(), 0);
}

TEST_F(Growth, TheRankDrawIsMadeFirstAndPassesByRank) {
    struct Case {
        s32 rank;
        f32 draw;
        s32 pass;
    } cases[] = {{6, 0.999f, 1}, {0, 0.39f, 1}, {0, 0.40f, 0}, {3, 0.695f, 1}, {3, 0.70f, 0}, {7, 0.0f, 0}, {-1, 0.0f, 0}};
    for (const Case& c : cases) {
        growth_rank = c.rank;
        scripted_rand::Script d({c.draw});
        EXPECT_EQ(mNpc_CheckGrowFieldRank(), c.pass) << c.rank << " " << c.draw;
    }
    // The draw is taken even when the day has not passed.
    town({0});
    common_data.time.now_time = {0, 0, 12, 20, 4, 5, 2004};
    Save_Get(grow_time) = common_data.time.now_time;
    growth_rank = 6;
    scripted_rand::Script d({0.5f});
    EXPECT_EQ(mNpc_CheckGrow(), 0);
    EXPECT_EQ(d.draws(), 1);
}

TEST_F(Growth, TheFewestLooksMovesInWithAnUnseenVillager) {
    // Looks counts: 0 x2, 1 x1, 2 x2, 3 x2, 4 x2, 5 x2: looks 1 is alone least.
    town({first_of_looks(0), first_of_looks(0, 1), first_of_looks(1), first_of_looks(2), first_of_looks(2, 1),
          first_of_looks(3), first_of_looks(3, 1), first_of_looks(4), first_of_looks(4, 1), first_of_looks(5),
          first_of_looks(5, 1)});
    Save_Set(now_npc_max, 11);
    Save_Get(grow_time) = {0, 0, 11, 19, 3, 5, 2004};
    // An island villager of looks 1 never comes by growth.
    const s32 island = first_of_looks(1, 1);
    npc_grow_list[island] = 2;
    s32 candidates = 0;
    for (s32 n = 0; n < mNpc_DEFAULT_NUM; n++)
        candidates += npc_looks_table[n] == 1 && n != first_of_looks(1) && n != island;
    scripted_rand::Script d({0.0f, pick(0, candidates)});
    mNpc_Grow();
    const Animal_info& a = Save_Get(animals)[11];
    EXPECT_EQ(a.id.npc_id, 0xE000 + first_of_looks(1, 2));
    EXPECT_EQ(a.arrival, 1);
    EXPECT_EQ(a.home_block_x, 0xFF) << "its house comes later in the start";
    EXPECT_EQ(mNpc_GetHaveAppeared_idx(first_of_looks(1, 2)), 1);
    EXPECT_EQ(Save_Get(now_npc_max), 12);
    EXPECT_EQ(Save_Get(remove_history).day, 20);
    EXPECT_EQ(Save_Get(grow_time).day, 20);
    EXPECT_EQ(d.draws(), 2);
}

TEST_F(Growth, ATieOfLooksKeepsOnlyTheMajoritySex) {
    // Sex 0 (looks 2, 3, 4) outnumbers sex 1: of the tied looks 1 and 3 only
    // 3 stays.
    town({first_of_looks(0), first_of_looks(2), first_of_looks(2, 1), first_of_looks(4), first_of_looks(4, 1),
          first_of_looks(5)});
    // Looks 0 and 5 have one villager, 1 and 3 none: 1 and 3 tie.
    Save_Get(grow_time) = {0, 0, 11, 19, 3, 5, 2004};
    scripted_rand::Script d({0.0f, 0.99f, 0.0f});
    mNpc_Grow();
    EXPECT_EQ(Save_Get(animals)[6].id.looks, 3);
    // Without a majority both stay: the draw chooses among 1 and 3.
    SetUp();
    town({first_of_looks(0), first_of_looks(2), first_of_looks(4), first_of_looks(5)});
    Save_Get(grow_time) = {0, 0, 11, 19, 3, 5, 2004};
    scripted_rand::Script d2({0.0f, pick(0, 2), 0.0f});
    mNpc_Grow();
    EXPECT_EQ(Save_Get(animals)[4].id.looks, 1);
}

TEST_F(Growth, WhenEveryoneHasAppearedTheBitsStartAgain) {
    town({first_of_looks(0)});
    std::memset(Save_Get(npc_have_appeared), 0xFF, 32);
    u8 bits = 0;
    s32 count = 0;
    EXPECT_EQ(mNpc_GetMinLooks(&bits, &count), 6) << "after the reset all six looks tie";
    EXPECT_EQ(count, 6);
    EXPECT_EQ(bits, 0x3F);
    EXPECT_EQ(mNpc_GetHaveAppeared_idx(first_of_looks(0)), 1) << "the villagers living here stay marked";
    EXPECT_EQ(mNpc_GetHaveAppeared_idx(first_of_looks(0, 1)), 0);
    // A looks whose villagers have all appeared is skipped.
    std::memset(Save_Get(npc_have_appeared), 0, 32);
    for (s32 n = 0; n < mNpc_DEFAULT_NUM; n++)
        if (npc_looks_table[n] != 3) mNpc_SetHaveAppeared(static_cast<u16>(0xE000 + n));
    EXPECT_EQ(mNpc_GetMinLooks(&bits, &count), 3);
    EXPECT_EQ(bits, 1 << 3);
}

TEST_F(Growth, ANewTownHasSixVillagersOfDifferentLooks) {
    Save_Get(remove_history) = {2004, 5, 1};
    Save_Set(remove_animal_no, 3);
    mNpc_InitNpcAllInfo(0);
    EXPECT_EQ(Save_Get(now_npc_max), 6);
    EXPECT_EQ(Save_Get(remove_animal_no), 255);
    EXPECT_EQ(Save_Get(remove_history).year, 0xFFFF);
    u32 looks = 0;
    for (s32 i = 0; i < 6; i++) {
        const Animal_info& a = Save_Get(animals)[i];
        ASSERT_TRUE(mNpc_IsVillagerId(a.id.npc_id)) << i;
        looks |= 1u << a.id.looks;
        EXPECT_EQ(mNpc_GetHaveAppeared_idx(a.id.npc_id & 0xFFF), 1);
    }
    EXPECT_EQ(looks, 0x3Fu);
    EXPECT_EQ(mNpc_GetAnimalNum(), 6);
}

// The villager steps of a start of play, as the start data runs them.
void start_of_play() {
    mNpc_ForceRemove();
    mAN_regist_add_npc();
    mNpc_Grow();
    mNpc_InitNpcData();
    mNpc_InitNpcList(common_data.npc_list, ANIMAL_NUM_MAX);
    mNpc_SetNpcList(common_data.npc_list, Save_Get(animals), ANIMAL_NUM_MAX, 0);
    mNpc_SetRemoveAnimalNo(&Save_Get(remove_animal_no), Save_Get(animals), -1);
}

TEST_F(Growth, DayByDayTheTownGrowsOncePerDayAndGetsHouses) {
    // Twelve house places in block (2, 2) and (3, 4).
    for (s32 k = 0; k < 6; k++) {
        Save_Get(fg)[1 * 5 + 1][(2 + 2 * (k / 3)) * 16 + 2 + 4 * (k % 3)] = static_cast<u16>(0x5810 + k);
        Save_Get(fg)[3 * 5 + 2][(2 + 2 * (k / 3)) * 16 + 3 + 4 * (k % 3)] = static_cast<u16>(0x5816 + k);
    }
    mNpc_InitNpcAllInfo(0);
    for (s32 i = 0; i < 6; i++) Save_Get(animals)[i].memory[0].player = player_->personal_id;
    common_data.time.now_time = {0, 0, 9, 1, 4, 4, 2004};
    start_of_play();
    EXPECT_EQ(mNpc_GetAnimalNum(), 6) << "the first start only starts the growth clock";
    EXPECT_LT(Save_Get(remove_animal_no), 6) << "six villagers always plan a leaver";
    for (s32 i = 0; i < 6; i++) EXPECT_NE(Save_Get(animals)[i].home_block_x, 0xFF) << i;
    EXPECT_EQ(Save_Get(house_place_num), 12);
    for (s32 i = 0; i < 6; i++) EXPECT_EQ(common_data.npc_list[i].npc_id, Save_Get(animals)[i].id.npc_id);

    // A later start the same day, then one the next day an hour early, then
    // one a full day on.
    common_data.time.now_time.hour = 20;
    start_of_play();
    EXPECT_EQ(mNpc_GetAnimalNum(), 6);
    common_data.time.now_time = {0, 0, 8, 2, 5, 4, 2004};
    start_of_play();
    EXPECT_EQ(mNpc_GetAnimalNum(), 6) << "23 hours after the clock started";
    common_data.time.now_time = {0, 0, 9, 2, 5, 4, 2004};
    start_of_play();
    ASSERT_EQ(mNpc_GetAnimalNum(), 7);
    const Animal_info& grown = Save_Get(animals)[6];
    EXPECT_EQ(grown.arrival, 1);
    EXPECT_NE(grown.home_block_x, 0xFF) << "housed at the same start";
    EXPECT_EQ(common_data.npc_list[6].npc_id, grown.id.npc_id);
    const u16* items = Save_Get(fg)[(grown.home_block_z - 1) * 5 + grown.home_block_x - 1];
    EXPECT_EQ(items[(grown.home_ut_z - 1) * 16 + grown.home_ut_x], static_cast<u16>(grown.id.npc_id + 0x7000));
    EXPECT_EQ(Save_Get(now_npc_max), 7);
    // Until the newcomer knows the player, the town does not grow.
    common_data.time.now_time = {0, 0, 9, 4, 0, 4, 2004};
    start_of_play();
    EXPECT_EQ(mNpc_GetAnimalNum(), 7);
}

}  // namespace
