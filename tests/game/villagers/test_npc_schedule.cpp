// The villagers' schedules and the walkers: the kind each looks has at the
// edges of its periods, forced kinds, the first job, the sick villager, the
// island villager, and who walks and where.
#include "records_fixture.h"

#include "camera_events/m_event.h"
#include "field/m_island.h"
#include "villagers/m_npc_schedule.h"
#include "villagers/m_npc_sick.h"
#include "villagers/m_npc_walk.h"
#include "player_records/m_home_info_types.h"

namespace {

// Seconds since midnight, the unit of now_sec: hms(5, 30) is 19800, and hms(5, 29, 59) is the
// second before it.
constexpr s32 hms(s32 h, s32 m, s32 s = 0) { return h * 3600 + m * 60 + s; }

class Schedules : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        for (Npc_schedule& r : common_data.npc_schedule) r = Npc_schedule{};
        mNpc_ClearSick(&Save_Get(sick_animal));
        common_data.now_private = &resident(0, "Alice ", 0xF001);
        mEv_UnSetFirstJob();
    }
    void TearDown() override {
        // The first-job test leaves its flag set, so it is dropped here as well as in SetUp and
        // cannot reach a test of another fixture.
        mEv_UnSetFirstJob();
        RecordsTest::TearDown();
    }
    static Animal_info& town(s32 i, u8 looks, u8 bx = 2, u8 bz = 2) {
        Animal_info& a = villager(i, static_cast<u16>(0xE010 + i), "Vill  ", bx, bz);
        a.id.looks = looks;
        return a;
    }
    // Moves now_sec alone; the calendar time in now_time stays as it was.
    static void at(s32 seconds) { common_data.time.now_sec = seconds; }
    // Gives 0xFF for a villager without a record, so a missing record fails the comparison instead
    // of being read through a null pointer.
    static u8 kind_of(const Animal_info& a) {
        const Npc_schedule* r = mNPS_get_schedule_area(&a);
        return r != nullptr ? r->current_kind : 0xFF;
    }
};

}  // namespace

// Kind 0 is out in the field, 1 at home, 2 asleep. A new kind starts on the exact second of its
// edge: looks 0 is still at home at 5:29:59 and out at 5:30:00. Its time out runs on across
// midnight until 0:30, which is why both 23:59:59 and 0 give kind 0.
TEST_F(Schedules, EachLooksSwitchesAtTheEdgesOfItsPeriods) {
    struct Case {
        u8 looks;
        s32 seconds;
        u8 kind;
    } cases[] = {
        {0, hms(5, 29, 59), 1}, {0, hms(5, 30), 0},   {0, hms(0, 29, 59), 0}, {0, hms(0, 30), 1},
        {0, hms(1, 0), 2},      {0, hms(4, 59, 59), 2}, {0, hms(23, 59, 59), 0}, {0, 0, 0},
        {1, hms(2, 30), 2},     {1, hms(7, 0), 1},    {1, hms(21, 29, 59), 1}, {1, hms(21, 30), 0},
        {2, hms(8, 29, 59), 1}, {2, hms(8, 30), 0},   {2, hms(16, 30), 1},    {3, hms(6, 29, 59), 2},
        {3, hms(17, 30), 1},    {4, hms(4, 30), 2},   {4, hms(9, 59, 59), 2}, {4, hms(10, 0), 1},
        {5, hms(3, 30), 2},     {5, hms(22, 30), 0},  {5, hms(22, 29, 59), 1},
    };
    for (const Case& c : cases) {
        // Records of the previous case are dropped, as the same slot 0 comes back with other
        // looks.
        for (Npc_schedule& r : common_data.npc_schedule) r = Npc_schedule{};
        Animal_info& a = town(0, c.looks);
        at(c.seconds);
        mNPS_set_all_schedule_area();
        EXPECT_EQ(kind_of(a), c.kind) << "looks " << int(c.looks) << " at " << c.seconds;
    }
}

TEST_F(Schedules, AForcedKindLastsItsCounterThenTheTableReturns) {
    Animal_info& a = town(0, 0);
    at(hms(3, 0));  // asleep
    mNPS_set_all_schedule_area();
    Npc_schedule* r = mNPS_get_schedule_area(&a);
    ASSERT_NE(r, nullptr);
    r->forced_kind = mNPS_KIND_FIELD;
    // Each update uses up one count and still applies the forced kind, so 3 covers three updates.
    // The fourth finds 0 and goes back to the table, which says asleep at 3:00.
    r->forced_counter = 3;
    for (int i = 0; i < 3; i++) {
        mNPS_schedule_manager();
        EXPECT_EQ(r->current_kind, mNPS_KIND_FIELD) << "update " << i;
    }
    mNPS_schedule_manager();
    EXPECT_EQ(r->current_kind, mNPS_KIND_SLEEP);
    EXPECT_EQ(r->forced_counter, 0);
}

TEST_F(Schedules, FirstJobSendsEverybodyOutAndIgnoresForcedKinds) {
    Animal_info& a = town(0, 0);
    Animal_info& b = town(1, 4);
    at(hms(3, 0));
    mNPS_set_all_schedule_area();
    Npc_schedule* r = mNPS_get_schedule_area(&b);
    // The forced kind asks for the opposite of what the first job gives, so the field result shows
    // which of the two wins. The counter staying at 5 means the force is suspended, not used up.
    r->forced_kind = mNPS_KIND_IN_HOUSE;
    r->forced_counter = 5;
    mEv_SetFirstJob();
    mNPS_schedule_manager();
    EXPECT_EQ(kind_of(a), mNPS_KIND_FIELD);
    EXPECT_EQ(kind_of(b), mNPS_KIND_FIELD);
    EXPECT_EQ(r->forced_counter, 5) << "no counter runs";
}

TEST_F(Schedules, TheSickVillagerStaysInButMaySleep) {
    Animal_info& a = town(3, 0);
    // Starts from 0 so that the later check for 1 proves the update wrote it. At noon the table
    // alone would send looks 0 out.
    a.in_house = 0;
    mNpc_InitSickAnimal(&Save_Get(sick_animal), &a.id, &common_data.time.now_time);
    at(hms(12, 0));
    mNPS_set_all_schedule_area();
    EXPECT_EQ(kind_of(a), mNPS_KIND_IN_HOUSE);
    EXPECT_EQ(a.in_house, 1);
    at(hms(3, 0));
    mNPS_schedule_manager();
    EXPECT_EQ(kind_of(a), mNPS_KIND_SLEEP);
}

TEST_F(Schedules, LooksOutOfRangeGetsNoRecordAndResetFreesOne) {
    Animal_info& bad = town(0, 6);
    Animal_info& good = town(1, 2);
    mNPS_set_all_schedule_area();
    EXPECT_EQ(mNPS_get_schedule_area(&bad), nullptr);
    ASSERT_NE(mNPS_get_schedule_area(&good), nullptr);
    mNPS_reset_schedule_area(&good.id);
    EXPECT_EQ(mNPS_get_schedule_area(&good), nullptr);
}

TEST_F(Schedules, TheIslandVillagerKeepsItsTableOnlyWhileLivingInItsCottage) {
    Home_info& home = Save_Get(homes)[0];
    // The islander lives inside the home record, not in the animals array, so it gets its schedule
    // record through a call of its own, at a fixed index.
    Animal_info& islander = home.island.animal;
    islander.id = anm(0xE020, "Isla  ");
    islander.id.looks = 0;
    common_data.island_home = &home;
    mNPS_set_island_schedule_area(&islander);
    ASSERT_EQ(common_data.npc_schedule[mNPS_ISLAND_RECORD].villager, &islander);
    at(hms(3, 0));
    // An unset day, all 0xFF, means it is living in its cottage and follows the table, asleep at
    // 3:00. Once a real date is stored, the same hour gives the field kind.
    home.island.npc_day = {0xFFFF, 0xFF, 0xFF};
    mNPS_schedule_manager();
    EXPECT_EQ(kind_of(islander), mNPS_KIND_SLEEP);
    home.island.npc_day = {2004, 5, 1};
    mNPS_schedule_manager();
    EXPECT_EQ(kind_of(islander), mNPS_KIND_FIELD);
    common_data.island_home = nullptr;
}

// ---- walkers

TEST_F(Schedules, AThirdOfTheVillagersWalk) {
    // The share is an integer division by three: 14 / 3 gives 4, 5 / 3 gives 1, and two villagers
    // give no walker.
    struct Case {
        s32 villagers;
        s32 walkers;
    } cases[] = {{14, 4}, {2, 0}, {3, 1}, {15, 5}, {5, 1}, {6, 2}};
    at(hms(12, 0));  // looks 0 is out with goal table 2
    for (const Case& c : cases) {
        // The cases do not grow in size, so villagers left from the 14 of the first would be
        // counted in the next.
        mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
        for (s32 i = 0; i < c.villagers; i++) town(i, 0);
        mNpcW_InitNpcWalk();
        s32 n = 0;
        for (const Npc_walk_info& w : common_data.npc_walk) {
            if (mNpcW_CheckFreeNpcWalkInfo(&w)) continue;
            n++;
            EXPECT_EQ(w.status, mNpcW_STATUS_WALK);
            // The used bits are numbered by villager slot, not by walker slot. The shift binds
            // tighter than &, so this tests bit w.index.
            EXPECT_TRUE(common_data.npc_walk_used >> w.index & 1);
        }
        EXPECT_EQ(n, c.walkers) << c.villagers << " villagers";
    }
}

TEST_F(Schedules, NobodyWalksAtNight) {
    for (s32 i = 0; i < 9; i++) town(i, 0);
    at(hms(3, 0));
    mNpcW_InitNpcWalk();
    // The first free walker slot being 0 means that no walker was placed.
    EXPECT_EQ(mNpcW_GetFreeNpcWalkInfoIdx(common_data.npc_walk, mNpcW_WALK_NUM), 0);
    EXPECT_EQ(mNpcW_DecideNpc(Save_Get(animals), 0), -1);
}

TEST_F(Schedules, TheDrawTakesTheNthEligibleRecord) {
    for (s32 i = 0; i < 6; i++) town(i, i == 2 ? 2 : 0);
    at(hms(12, 0));
    // Record 2 (looks 2) is at home at noon and record 1 has walked already:
    // records 0, 3, 4 and 5 remain.
    const u16 used = 1u << 1;
    // The draw is scaled by the four eligible records and truncated: 0.24 * 4 = 0.96 gives the
    // first, record 0, while 0.25 * 4 = 1 gives the second, record 3, and 0.99 * 4 = 3.96 the
    // last, record 5.
    struct Case {
        f32 draw;
        s32 record;
    } cases[] = {{0.0f, 0}, {0.24f, 0}, {0.25f, 3}, {0.5f, 4}, {0.99f, 5}};
    for (const Case& c : cases) {
        scripted_rand::Script s({c.draw});
        EXPECT_EQ(mNpcW_DecideNpc(Save_Get(animals), used), c.record) << c.draw;
    }
}

TEST_F(Schedules, GoalKindsComeFromThePeriodsTable) {
    Animal_info& a = town(0, 0);
    at(hms(0, 10));  // goal table 1: another villager's home only
    for (f32 d : {0.0f, 0.5f, 0.99f}) {
        Npc_walk_info w = {};
        scripted_rand::Script s({d});
        mNpcW_SetNpcWalkInfo(&w, &a, 0);
        EXPECT_EQ(w.goal_kind, mNpcW_GOAL_HOME);
    }
    at(hms(12, 0));  // goal table 2: shrine, alone, home
    const u8 expect[3] = {0, 2, 1};
    for (s32 i = 0; i < 3; i++) {
        Npc_walk_info w = {};
        // The draws 1/6, 1/2 and 5/6 fall in the middle of each third, so they walk through the
        // three entries of the goal table in order.
        scripted_rand::Script s({(i + 0.5f) / 3.0f});
        mNpcW_SetNpcWalkInfo(&w, &a, 0);
        EXPECT_EQ(w.goal_kind, expect[i]);
    }
    at(hms(5, 10));  // at home: walks back to its own home
    Npc_walk_info w = {};
    mNpcW_SetNpcWalkInfo(&w, &a, 0);
    EXPECT_EQ(w.goal_kind, mNpcW_GOAL_MY_HOME);
}

TEST_F(Schedules, TheBlockApartFromHomesSkipsHomeColumnsAndRows) {
    // Homes fill columns 1 to 5 of row 1. With no column free, x falls back to 6, one past the
    // last, and the draw is not needed to choose it; rows 2 to 6 are free and a draw of 0 takes
    // row 2.
    for (s32 i = 0; i < 5; i++) town(i, 0, static_cast<u8>(i + 1), 1);
    s32 x = 0, z = 0;
    {
        scripted_rand::Script s({0.0f, 0.0f});
        mNpcW_GetBlockXZNumExceptHome(&x, &z, Save_Get(animals));
    }
    EXPECT_EQ(x, 6) << "every column holds a home";
    EXPECT_EQ(z, 2) << "row 1 holds homes";
    mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
    town(0, 0, 1, 3);
    town(1, 0, 3, 1);
    {
        // The first value serves the column and the second the row: 0.99 * 3 = 2.97 takes the
        // third free column.
        scripted_rand::Script s({0.99f, 0.5f});
        mNpcW_GetBlockXZNumExceptHome(&x, &z, Save_Get(animals));
    }
    EXPECT_EQ(x, 5);  // free columns 2, 4, 5: the last
    EXPECT_EQ(z, 5);  // free rows 2, 4, 5, 6: 0.5 x 4 takes the third
}

TEST_F(Schedules, TheHomeSourceIsNeverAWalkersHomeBlock) {
    town(0, 0, 1, 1);
    town(1, 0, 2, 2);
    town(2, 0, 3, 3);
    Npc_walk_info walk[mNpcW_WALK_NUM];
    mNpcW_ClearNpcWalk(walk);
    // Villagers 1 and 2 are marked as walking, which leaves villager 0's block (1, 1) as the one
    // possible source. Both ends of the draw must therefore give the same block.
    walk[0].index = 1;
    walk[1].index = 2;
    for (f32 d : {0.0f, 0.99f}) {
        scripted_rand::Script s({d});
        mNpcW_SetHomeBlockSource(walk, Save_Get(animals));
        s32 sx, sz, hx, hz;
        mNpcW_GetGoalSources(&sx, &sz, &hx, &hz);
        EXPECT_EQ(hx, 1);
        EXPECT_EQ(hz, 1);
    }
    Npc_walk_info e = walk[0];
    // The home goal reads the source kept from the last mNpcW_SetHomeBlockSource call, so that
    // call has to come first. The own-home goal goes by the entry's index instead, here villager 1
    // at (2, 2).
    e.goal_kind = mNpcW_GOAL_HOME;
    mNpcW_SetGoalBlock(&e);
    EXPECT_EQ(e.goal_block_x, 1);
    EXPECT_EQ(e.goal_block_z, 1);
    e.goal_kind = mNpcW_GOAL_MY_HOME;
    mNpcW_SetGoalBlock(&e);
    EXPECT_EQ(e.goal_block_x, 2);
    EXPECT_EQ(e.goal_block_z, 2);
    // An unknown goal kind still yields a fixed block, (4, 3).
    e.goal_kind = 9;
    mNpcW_SetGoalBlock(&e);
    EXPECT_EQ(e.goal_block_x, 4);
    EXPECT_EQ(e.goal_block_z, 3);
}

TEST_F(Schedules, AWalkerComingHomeIsReplacedAndTheUsedBitsStartOver) {
    for (s32 i = 0; i < 3; i++) town(i, 0);
    at(hms(12, 0));
    mNpcW_InitNpcWalk();
    Npc_walk_info* walk = common_data.npc_walk;
    ASSERT_FALSE(mNpcW_CheckFreeNpcWalkInfo(&walk[0]));
    const s32 first = walk[0].index;
    // Tracks by slot bit who has walked. If the first walker is 1, seen starts as binary 010, and
    // the two replacements must add bits 0 and 2 to reach 7.
    s32 seen = 1u << first;
    // Two more replacements use up the other two villagers; the next one
    // starts the bits over from the walkers of the moment.
    for (s32 k = 0; k < 2; k++) {
        const s32 r = mNpcW_ChangeNpcWalk(walk, &walk[0]);
        ASSERT_GE(r, 0);
        EXPECT_FALSE(seen >> r & 1) << "walks only once while bits remain";
        seen |= 1 << r;
    }
    EXPECT_EQ(common_data.npc_walk_used, 7);
    const s32 r = mNpcW_ChangeNpcWalk(walk, &walk[0]);
    ASSERT_GE(r, 0);
    // With all three bits used the set starts over, and afterwards just the new walker's bit is
    // set.
    EXPECT_EQ(common_data.npc_walk_used, 1u << r);
    u8 status, goal;
    EXPECT_EQ(mNpcW_GetWalkInfoStatusGoalAnimalIdx(&status, &goal, r), 1);
    EXPECT_EQ(status, mNpcW_STATUS_WALK);
    // No walker has index 15. The call returns 0 but still writes both outputs, so a caller reads
    // the clear values and not leftovers.
    EXPECT_EQ(mNpcW_GetWalkInfoStatusGoalAnimalIdx(&status, &goal, 15), 0);
    EXPECT_EQ(status, mNpcW_STATUS_CLEAR);
    EXPECT_EQ(goal, mNpcW_GOAL_CLEAR);
}
