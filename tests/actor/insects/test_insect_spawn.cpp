// Insect spawning: terms of the day, the month-end blend, the live areas on a
// built town block, forced and free picks, what a block gets, and the insect
// named for an errand.
#include "actor_fixture.h"
#include "field_builder.h"
#include "scripted_rand.h"
#include "actor/insects/ac_insect.h"
#include "actor/insects/ac_set_insect.h"
#include "actor/insects/ac_set_manager.h"
#include "actors/m_clip.h"
#include "camera_events/m_event_records_types.h"
#include "frame/m_common_data.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace actor_test;

namespace {

TEST(InsectSpawnTerms, HoursToTerms) {
    // Term 0 wraps round midnight: it holds 23:00 as well as 0:00 to 3:59. Term 1 starts at 4,
    // term 2 at 8, term 3 is the single hour 16, term 4 is 17 and 18, and term 5 runs from 19 to
    // 22.
    const s32 expect[24] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 4, 4, 5, 5, 5, 5, 0};
    for (s32 h = 0; h < 24; h++) EXPECT_EQ(aSOI_hour_to_term(h), expect[h]) << h;
}

TEST(InsectSpawnTerms, FleaHostsByRace) {
    EXPECT_TRUE(aSOI_race_carries_flea(0));
    EXPECT_FALSE(aSOI_race_carries_flea(1));
    EXPECT_TRUE(aSOI_race_carries_flea(30));
    EXPECT_FALSE(aSOI_race_carries_flea(31));
    // Anything outside 0 to 31 must answer no: 32 is the first value past the end, and -1 covers
    // the lower side.
    EXPECT_FALSE(aSOI_race_carries_flea(32)) << "no race past 31";
    EXPECT_FALSE(aSOI_race_carries_flea(255));
    EXPECT_FALSE(aSOI_race_carries_flea(-1));
}

// Only the clock is put back after a test. The stored blend month and offset stay as the last case
// left them, so each test writes both before it asks for the term info.
class BlendTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = common_data.time.now_time; }
    void TearDown() override { common_data.time.now_time = saved_; }
    void at(u16 year, u8 month, u8 day, u8 hour = 12) {
        common_data.time.now_time = {0, 0, hour, day, 0, month, year};
    }
    lbRTC_time saved_{};
};

// With the blend month s and offset o, the window opens at 0:00 of day 1 of
// month s + 1 minus o days and mixes in the coming month by sixths.
TEST_F(BlendTest, TheMonthEndWindow) {
    // The date's month counts from 1 but the expected months count from 0, and a stored month of 0
    // means December. With offset 5 and stored month 4 the window opens on April 26, five days
    // before May 1. Its first day weighs the old month by 5/6, and its fifth, April 30, by 1/6.
    // For December 28 with offset 4 the pair is 11 and 0.
    struct Case {
        const char* what;
        u8 month, day;
        u8 s, o;
        s32 a, b;
        f32 rate;
        bool renewed;
    } cases[] = {
        {"before the window", 4, 25, 4, 5, 3, 3, 1.0f, false},
        {"first day, offset 5", 4, 26, 4, 5, 3, 4, 0.8333333f, false},
        {"fifth day, offset 5", 4, 30, 4, 5, 3, 4, 0.1666667f, false},
        {"offset 0: the month's own last day is not in it", 4, 30, 4, 0, 3, 3, 1.0f, false},
        {"offset 0: the window's first day is day 1 of the month led into", 5, 1, 4, 0, 4, 4, 0.8333333f, false},
        {"past the window: renewed", 5, 10, 4, 0, 4, 4, 1.0f, true},
        {"December into January", 12, 28, 0, 4, 11, 0, 0.8333333f, false},
        {"a month far from the stored one", 7, 10, 2, 3, 6, 6, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        at(2026, c.month, c.day);
        Save_Set(insect_term_month, c.s);
        Save_Set(insect_term_offset, c.o);
        // A renewal takes one draw for the new offset: 0.5 x 6 gives the 3 checked below. The draw
        // count therefore also shows whether a renewal took place.
        scripted_rand::Script r({0.5f});
        const aSOI_term_info info = aSOI_ins_chk_term_info();
        EXPECT_EQ(info.a, c.a);
        EXPECT_EQ(info.b, c.b);
        EXPECT_FLOAT_EQ(info.rate, c.rate);
        EXPECT_EQ(r.draws(), c.renewed ? 1 : 0);
        if (c.renewed) {
            // December is stored as 0 and the other months under their own number, so the stored
            // month stays within 0 to 11.
            EXPECT_EQ(Save_Get(insect_term_month), c.month == 12 ? 0 : c.month);
            EXPECT_EQ(Save_Get(insect_term_offset), 3);
        }
    }
}

// A stored month or offset outside the ranges (a bad card) is drawn anew
// before any date is built from it.
TEST_F(BlendTest, BadStoredBlendIsRenewedFirst) {
    // The stored month runs from 0 to 11, so 12 is the first bad value; 200 is far outside.
    for (u8 bad_month : {u8(12), u8(200)}) {
        at(2026, 6, 10);
        Save_Set(insect_term_month, bad_month);
        Save_Set(insect_term_offset, 2);
        scripted_rand::Script r({0.0f, 0.5f});
        (void)aSOI_ins_chk_term_info();
        EXPECT_EQ(Save_Get(insect_term_month), 6);
        EXPECT_LE(Save_Get(insect_term_offset), 5);
    }
    at(2026, 6, 10);
    Save_Set(insect_term_month, 6);
    // Here the month is good and the offset alone is out of range. A draw of 0.99 gives 0.99 x 6 =
    // 5.94, cut to 5, the largest offset there is.
    Save_Set(insect_term_offset, 9);
    scripted_rand::Script r({0.99f});
    (void)aSOI_ins_chk_term_info();
    EXPECT_EQ(Save_Get(insect_term_offset), 5);
}

TEST(InsectSpawnPick, ForcedAndFreePicks) {
    // The weights 10, 0 and 20 add up to 30, and the middle entry can never be picked. A forced
    // pick scales the draw by that sum: 0.33 x 30 = 9.9 falls in the first entry, 0.34 x 30 = 10.2
    // in the third. A free pick scales by 100 instead, so at rank 3 a draw of 0.3 gives 30, which
    // is past every entry, and the result is -1.
    const aSOI_range_entry e[3] = {{1, 4, 0, 10.0f}, {2, 4, 0, 0.0f}, {3, 4, 0, 20.0f}};
    struct Case {
        bool forced;
        s32 rank;
        f32 r;
        s32 idx;
    } cases[] = {
        {true, 0, 0.0f, 0},      {true, 0, 0.33f, 0},     {true, 0, 0.34f, 2},  {true, 0, 0.999f, 2},
        {false, 3, 0.099f, 0},   {false, 3, 0.1f, 2},     {false, 3, 0.299f, 2}, {false, 3, 0.3f, -1},
        {false, 0, 0.049f, 0},   {false, 0, 0.05f, 2},    {false, 0, 0.149f, 2}, {false, 0, 0.15f, -1},
        {false, 9, 0.299f, 2},   {false, -2, 0.15f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.forced ? "forced" : "free") << " rank " << c.rank << " r " << c.r);
        scripted_rand::Script s({c.r});
        EXPECT_EQ(aSOI_ins_get_idx(e, 3, c.forced, c.rank), c.idx);
        // Nothing may be left in the script: a pick takes its one draw even when it ends in -1.
        EXPECT_EQ(s.left(), 0);
    }
    // With a sum of 0 even a forced pick has nothing to give and returns -1.
    const aSOI_range_entry none[1] = {{1, 4, 0, 0.0f}};
    scripted_rand::Script s({});
    EXPECT_EQ(aSOI_ins_get_idx(none, 1, true, 3), -1);
    EXPECT_EQ(s.draws(), 0) << "no draw when the sum is not above 0";
}

// Over seeded picks a free pick places an insect with probability
// factor x sum / 100: chi-square with one degree of freedom.
TEST(InsectSpawnPick, FreePickOddsFollowTheRankFactor) {
    // The weights add up to 30, so the full chance is 0.3. The rank factors are 0.5, 0.75, 0.875
    // and 1: rank 2, for example, gives 0.3 x 0.875 = 0.2625, and ranks above 3 stay at 0.3.
    const aSOI_range_entry e[2] = {{1, 4, 0, 12.0f}, {2, 4, 0, 18.0f}};
    struct Case {
        s32 rank;
        f32 p;
    } cases[] = {{0, 0.15f}, {1, 0.225f}, {2, 0.2625f}, {3, 0.3f}, {6, 0.3f}};
    // The fixed seed makes each run draw the same numbers, so the test cannot fail by chance from
    // one run to the next.
    std::mt19937 gen(20261215);
    std::uniform_real_distribution<f32> uni(0.0f, 1.0f);
    const s32 n = 20000;
    for (const Case& c : cases) {
        std::vector<f32> draws(n);
        for (f32& d : draws) d = uni(gen);
        scripted_rand::Script s(draws);
        s32 placed = 0;
        for (s32 i = 0; i < n; i++) placed += aSOI_ins_get_idx(e, 2, false, c.rank) >= 0 ? 1 : 0;
        const f64 expect = c.p * n;
        // The two cells are placed and not placed, and both miss their expected count by the same
        // amount. The limit 10.83 is the 0.1 percent point for one degree of freedom. At rank 0,
        // with 3000 of 20000 expected, it allows a miss of about 166.
        const f64 chi = (placed - expect) * (placed - expect) / expect +
                        (placed - expect) * (placed - expect) / (n - expect);
        EXPECT_LT(chi, 10.83) << "rank " << c.rank << ": " << placed << " placed, " << expect << " expected";
    }
}

// Live areas on a built block: the block check of each type.
class LiveAreaTest : public ::testing::Test {
protected:
    // The weather is a global that several area types read, so it starts at 0, a fine day, and is
    // put back afterwards.
    void SetUp() override {
        weather_ = common_data.weather;
        common_data.weather = 0;
    }
    void TearDown() override { common_data.weather = weather_; }
    s16 weather_ = 0;
};

TEST_F(LiveAreaTest, BlockChecksByType) {
    terrain_test::FieldBuilder f(3, 3, terrain_test::flat(7, 0));
    // Block (1, 1) units start at 16, 16.
    auto at = [&](s32 ux, s32 uz) { return std::make_pair(16 + ux, 16 + uz); };
    // Weather 0 is fine, 1 is rain and 2 is snow. Several rows change one thing only, such as the
    // same flower or candy under another weather, so that a failure points at the rule involved.
    struct Case {
        const char* what;
        u16 item;
        u32 attr;
        s16 weather;
        s32 type;
        bool pass;
    } cases[] = {
        {"a tree", 0x0804, 7, 0, 0, true},
        {"no tree", 0x0845, 7, 0, 0, false},
        {"a flower on a fine day", 0x0845, 7, 0, 2, true},
        {"a flower in the rain", 0x0845, 7, 1, 2, false},
        {"a flower in the rain, rain type", 0x084A, 7, 1, 3, true},
        {"candy on a fine day", 0x2806, 7, 0, 10, true},
        {"candy in the snow", 0x2806, 7, 2, 10, false},
        {"can on a fine day", 0x2F03, 7, 0, 11, true},
        {"a stump", 0x0063, 7, 0, 17, true},
        {"attribute 9", 0x0063, 9, 0, 6, true},
        {"attribute 22", 0x0063, 22, 0, 13, true},
        {"attribute 7 is not 13", 0x0063, 7, 0, 13, false},
        {"the always type", 0x0063, 7, 0, 20, true},
        {"butterflies in the rain", 0x0063, 7, 1, 19, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stumps on attribute 7 fill the block, so a tree, flower, candy, can or other attribute
        // can come only from the one unit set below.
        for (s32 z = 0; z < 16; z++)
            for (s32 x = 0; x < 16; x++) {
                f.item(16 + x, 16 + z, 0x0063);  // a stump everywhere: no free unit
                f.set(16 + x, 16 + z, terrain_test::flat(7, 0));
            }
        const auto u = at(5, 6);
        f.item(u.first, u.second, c.item);
        f.set(u.first, u.second, terrain_test::flat(c.attr, 0));
        common_data.weather = c.weather;
        EXPECT_EQ(aSOI_chk_live_area(c.type, 1, 1), c.pass);
    }
}

// Units by attribute: the river and pond ranges at their edges.
TEST_F(LiveAreaTest, UnitRulesAtTheirAttributeEdges) {
    terrain_test::FieldBuilder f(3, 3);
    // Each range is tried on both sides of its limits: type 7 takes attributes 14 to 21 and type 9
    // starts two lower, at 12. Type 5 is not one run, as it takes 5 and 9 but not 6.
    struct Case {
        s32 type;
        u32 attr;
        bool live;
    } cases[] = {
        {7, 13, false}, {7, 14, true}, {7, 21, true}, {7, 22, false}, {9, 11, false}, {9, 12, true},
        {9, 21, true},  {9, 22, false}, {5, 5, true},  {5, 6, false}, {5, 9, true},   {6, 9, true},
        {6, 8, false},  {13, 22, true},
    };
    for (const Case& c : cases) {
        f.set(16 + 4, 16 + 4, terrain_test::flat(c.attr, 0));
        // The rule takes a block and a unit within it, while the builder above takes units counted
        // over the whole town: unit 4 of block 1 is 16 + 4 = 20.
        EXPECT_EQ(aSOI_unit_rule(c.type, 1, 1, 4, 4), c.live) << "type " << c.type << " attribute " << c.attr;
    }
}

TEST(InsectSpawnNow, TheAntComesOneTimeInNPlusOne) {
    lbRTC_time saved = common_data.time.now_time;
    // Noon falls in term 2, hence the index [0][2] below. January 10 lies before the window that
    // the stored month 1 and offset 0 open on February 1, so there is no renewal and the single
    // scripted draw goes to the pick.
    common_data.time.now_time = {0, 0, 12, 10, 0, 1, 2026};  // January: 4 entries every term
    Save_Set(insect_term_month, 1);
    Save_Set(insect_term_offset, 0);
    // Four entries and the ant make five equal shares: 0.79 x 5 = 3.95 takes entry 3, and 0.8 x 5
    // = 4 is the first draw to reach the ant. Its item is 0x2D00 + 38 = 0x2D26.
    struct Case {
        f32 r;
        u16 item;
    } cases[] = {{0.0f, static_cast<u16>(0x2D00 + l_insect_month[0][2].entries[0].kind)},
                 {0.79f, static_cast<u16>(0x2D00 + l_insect_month[0][2].entries[3].kind)},
                 {0.8f, 0x2D26},
                 {0.999f, 0x2D26}};
    for (const Case& c : cases) {
        scripted_rand::Script s({c.r});
        EXPECT_EQ(aSOI_get_insect_now(), c.item) << c.r;
    }
    EXPECT_EQ(l_insect_month[0][2].count, 4);
    common_data.time.now_time = saved;
}

// A whole block: an unburied candy on a fine day always brings an ant
// request; a block with an insect already gets nothing.
class InsectSetTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        manager_ = std::make_unique<Set_Manager_actor>();
        // Zeroing the actor also empties the range table held in its keep area, so no table is
        // carried into a test.
        std::memset(manager_.get(), 0, sizeof(Set_Manager_actor));
        clip_ = {};
        // The clip holds plain function pointers, so these lambdas cannot capture; that is why the
        // flag and the logs they use are static members.
        clip_.chk_live_insect = [](s32, s32, Game_play*) { return occupied ? 1 : 0; };
        clip_.make_insect = [](Insect_make_data* d, s32) -> Actor* {
            // The request is copied at once, so the log does not depend on how long the caller
            // keeps its data.
            made.push_back(*d);
            return &dummy;
        };
        clip_.make_ant = [](Insect_make_data* d, s8, s8) { ants.push_back(*d); };
        CLIP(CLIP_INSECT) = &clip_;
        // Static logs outlive the fixture object and have to be emptied before each test.
        made.clear();
        ants.clear();
        occupied = false;
        saved_ = common_data.time.now_time;
        common_data.time.now_time = {0, 0, 12, 10, 0, 6, 2026};
        Save_Set(insect_term_month, 6);
        Save_Set(insect_term_offset, 0);
        common_data.weather = 0;
    }
    void TearDown() override {
        // The clip lives inside the fixture, so the global pointer must be cleared before the
        // fixture is destroyed.
        CLIP(CLIP_INSECT) = nullptr;
        common_data.time.now_time = saved_;
        PlayFixture::TearDown();
    }
    static inline std::vector<Insect_make_data> made;
    static inline std::vector<Insect_make_data> ants;
    static inline bool occupied = false;
    static inline Actor dummy{};
    Insect_clip clip_;
    std::unique_ptr<Set_Manager_actor> manager_;
    lbRTC_time saved_{};
};

TEST_F(InsectSetTest, CandyAlwaysBringsAnAnt) {
    terrain_test::FieldBuilder f(3, 3);
    f.item(16 + 7, 16 + 9, 0x2806);
    manager_->block_x = 1;
    manager_->block_z = 1;
    // Range table built; picks: the forced pick, the unit choice.
    EXPECT_EQ(aSOI_insect_set(&manager_->actor, play()), 1);
    ASSERT_EQ(ants.size(), 1u);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(ants[0].kind, 38);
    // The expected place is the middle of the unit: a block is 640 wide, a unit 40, and half a
    // unit is 20. For x that is 640 + 280 + 20 = 940, for z 640 + 360 + 20 = 1020.
    EXPECT_FLOAT_EQ(ants[0].position.x, 640.0f + 40.0f * 7 + 20.0f);
    EXPECT_FLOAT_EQ(ants[0].position.z, 640.0f + 40.0f * 9 + 20.0f);
    const aSOI_range_table* t = reinterpret_cast<const aSOI_range_table*>(manager_->keep);
    EXPECT_EQ(t->range_kind, aSOI_RANGE_TOWN);
    EXPECT_EQ(t->month, 6);
    EXPECT_EQ(t->term, 2);

    // The candy is still there, so only the live check can stop the second set.
    occupied = true;
    EXPECT_EQ(aSOI_insect_set(&manager_->actor, play()), 0);
    EXPECT_EQ(ants.size(), 1u);
}

TEST_F(InsectSetTest, TheBlendTableHoldsBothMonthsAndTheAdditions) {
    terrain_test::FieldBuilder f(3, 3);
    manager_->block_x = 1;
    manager_->block_z = 1;
    common_data.time.now_time = {0, 0, 12, 30, 0, 7, 2026};  // July 30: term 2
    Save_Set(insect_term_month, 7);
    Save_Set(insect_term_offset, 5);
    aSOI_ins_renew_check_range_table(&manager_->actor, play());
    const aSOI_range_table* t = reinterpret_cast<const aSOI_range_table*>(manager_->keep);
    EXPECT_EQ(t->count, 25 + 25 + 3) << "term 2 of July and August and the three additions";
    // The window opened on July 27: the fourth day weighs July by 2/6.
    EXPECT_FLOAT_EQ(t->entries[0].weight, l_insect_month[6][2].entries[0].weight * 0.3333333f);
    // The table holds July's entries at 0 to 24, August's at 25 to 49 and the additions at 50 to
    // 52. August gets what July leaves, 4/6 of its own weight.
    EXPECT_FLOAT_EQ(t->entries[25].weight, l_insect_month[7][2].entries[0].weight * (1.0f - 0.3333333f));
    EXPECT_EQ(t->entries[52].kind, 28);
    EXPECT_EQ(t->entries[52].live_area, 11);
}

// Only units 2-13 of a block take an insect; the k-th marked unit is taken.
TEST_F(InsectSetTest, TheChosenUnitLiesInRowsAndColumns2To13) {
    terrain_test::FieldBuilder f(3, 3);
    // Three of the six flowers count: (1,1) and (14,14) lie outside on both axes, and (2,14) on z
    // alone. The rest are marked row by row, which gives (2,2), (13,2), (13,13). The second draw
    // picks among them: 0.34 x 3 = 1.02 takes the one at index 1.
    for (auto [x, z] : {std::make_pair(1, 1), std::make_pair(2, 2), std::make_pair(13, 13), std::make_pair(14, 14),
                        std::make_pair(13, 2), std::make_pair(2, 14)}) {
        f.item(16 + x, 16 + z, 0x0845);  // flowers
    }
    manager_->block_x = 1;
    manager_->block_z = 1;
    struct Case {
        f32 r;
        u8 x, z;
    } cases[] = {{0.0f, 2, 2}, {0.34f, 13, 2}, {0.99f, 13, 13}};
    for (const Case& c : cases) {
        aSOI_range_entry e[1] = {{24, 2, 0, 10.0f}};
        // The set data is shared between calls, so it is cleared to keep the marks of the last
        // case out of the count.
        std::memset(aSOI_get_set_data(), 0, sizeof(aSOI_set_data));
        scripted_rand::Script s({0.0f, c.r});  // the forced-free pick, then the unit
        ASSERT_TRUE(aSOI_ins_decide_insect(&manager_->actor, play(), e, 1));
        const aSOI_set_data* d = aSOI_get_set_data();
        EXPECT_EQ(d->live_count, 3) << "(2,2), (13,2) and (13,13)";
        EXPECT_EQ(d->unit_x, c.x) << c.r;
        EXPECT_EQ(d->unit_z, c.z) << c.r;
    }
}

// River insects need a river block's water, but not the water under the
// town's bridge once it stands.
TEST_F(InsectSetTest, NoRiverInsectUnderTheBuiltBridge) {
    terrain_test::FieldBuilder f(3, 3);
    f.kind(1, 1, 0x80);
    // This is the only water in the block. Attribute 14 is the lowest that type 7 takes, so once
    // this unit is refused there is nowhere left to live and the decision fails.
    f.set(16 + 6, 16 + 6, terrain_test::flat(14, 0));
    manager_->block_x = 1;
    manager_->block_z = 1;
    const mEv_bridge saved = Save_Get(added_bridge);
    // The built flag decides, whatever other flags stand beside it, and the bridge's block must
    // match on both axes: one block east or south leaves the water free.
    struct Case {
        const char* what;
        u8 bx, bz, flags;
        bool lives;
    } cases[] = {
        {"no bridge", 0, 0, 0, true},
        {"the bridge built here", 1, 1, mEv_BRIDGE_BUILT, false},
        {"built and still marked booked", 1, 1, mEv_BRIDGE_BUILT | mEv_BRIDGE_BOOKED, false},
        {"only booked here", 1, 1, mEv_BRIDGE_BOOKED, true},
        {"built one block east", 2, 1, mEv_BRIDGE_BUILT, true},
        {"built one block south", 1, 2, mEv_BRIDGE_BUILT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save_Get(added_bridge) = mEv_bridge{c.bx, c.bz, c.flags, 0, 2026, 6, 1};
        aSOI_range_entry e[1] = {{30, 7, 0, 10.0f}};
        std::memset(aSOI_get_set_data(), 0, sizeof(aSOI_set_data));
        scripted_rand::Script s({0.0f, 0.0f});  // the free pick, then the unit
        EXPECT_EQ(aSOI_ins_decide_insect(&manager_->actor, play(), e, 1), c.lives);
        if (c.lives) {
            EXPECT_EQ(aSOI_get_set_data()->unit_x, 6);
            EXPECT_EQ(aSOI_get_set_data()->unit_z, 6);
        }
    }
    Save_Get(added_bridge) = saved;
}

}  // namespace
