// Fish spawning: the half-month change over forty years of days, the choice
// of a kind (scripted draws, and its frequencies under the real generator),
// the lists the builders make, the units a kind may start on, and the fish
// named for the quests.
#include "fish_rig.h"

#include "actor/fish/ac_set_ovl_gyoei.h"
#include "actor/insects/ac_set_manager.h"
#include "scripted_rand.h"

#include <chrono>
#include <cmath>

// The town rank the tests give (-100: the real one).
extern s32 growth_rank;

using namespace fish_rig;

namespace {

namespace ch = std::chrono;

void set_clock(s32 y, s32 m, s32 d, s32 hour = 12) {
    lbRTC_time& t = common_data.time.now_time;
    t = {};
    t.year = static_cast<u16>(y);
    t.month = static_cast<u8>(m);
    t.day = static_cast<u8>(d);
    t.hour = static_cast<u8>(hour);
}

aSOG_range_table table_of(std::initializer_list<aSOG_range_entry> entries) {
    aSOG_range_table t{};
    for (const aSOG_range_entry& e : entries) t.entries[t.count++] = e;
    return t;
}

class FishSpawn : public FishTown {
protected:
    void SetUp() override {
        FishTown::SetUp();
        growth_rank = 3;
        common_data.weather = 0;
        common_data.fish_spawn_flags = 0;
    }
    void TearDown() override {
        growth_rank = -100;
        common_data.weather = 0;
        common_data.fish_spawn_flags = 0;
        FishTown::TearDown();
    }
};

TEST(FishTerm, HalfMonthAndTimeTerm) {
    EXPECT_EQ(aSOG_half_month(1, 1), 0);
    EXPECT_EQ(aSOG_half_month(1, 15), 0);
    EXPECT_EQ(aSOG_half_month(1, 16), 1);
    EXPECT_EQ(aSOG_half_month(12, 31), 23);
    const s32 terms[24] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 0, 0, 0};
    for (s32 h = 0; h < 24; h++) EXPECT_EQ(aSOG_time_term(h), terms[h]) << h;
}

// Every day of 2000-2040 at noon, with the state stored for the coming
// half-month at each offset, against the calendar of the standard library.
TEST(FishTerm, ChangeWindowEveryDayOf2000To2040) {
    const f32 rate[5] = {0.8333333f, 0.6666667f, 0.5f, 0.3333333f, 0.1666667f};
    s32 mixed = 0, renewed = 0;
    for (ch::sys_days day = ch::year{2000} / 1 / 1; day <= ch::sys_days{ch::year{2040} / 12 / 31};
         day += ch::days{1}) {
        const ch::year_month_day ymd{day};
        const s32 y = static_cast<s32>(ymd.year()), m = static_cast<u32>(ymd.month()), d = static_cast<u32>(ymd.day());
        set_clock(y, m, d);
        const s32 c = (m - 1) * 2 + (d > 15 ? 1 : 0);
        for (s32 pass = 0; pass < 2; pass++)
        for (s32 o = 0; o <= 5; o++) {
            // The state stored for the coming half-month, or one whose window
            // has passed.
            const s32 s = pass == 0 ? (c == 23 ? 0 : c + 1) : c;
            Save_Set(fish_term_next, static_cast<u8>(s));
            Save_Set(fish_term_offset, static_cast<u8>(o));
            // The change date: the 1st for an even half-month, the 15th (a day
            // early) for an odd one; in the next year for January seen from
            // late December.
            const s32 cy = (s % 2 == 0 && s != c && c == 23) ? y + 1 : y;
            const ch::sys_days change =
                ch::sys_days{ch::year{cy} / (s / 2 + 1) / (s % 2 == 0 ? 1 : 15)} - ch::days{o};
            const s32 since = static_cast<s32>((day - change).count());
            scripted_rand::Script script({0.5f});
            const aSOG_term_info info = aSOG_gyoei_chk_term_info();
            ASSERT_EQ(info.now, c) << y << "-" << m << "-" << d;
            if (since >= 5) {
                ASSERT_EQ(info.next, c) << y << "-" << m << "-" << d << " offset " << o;
                ASSERT_EQ(info.rate, 1.0f);
                ASSERT_EQ(script.draws(), 1) << "renewed " << y << "-" << m << "-" << d;
                ASSERT_EQ(Save_Get(fish_term_offset), 3);
                renewed++;
            } else if (since >= 0) {
                ASSERT_EQ(info.next, s) << y << "-" << m << "-" << d << " offset " << o;
                ASSERT_FLOAT_EQ(info.rate, rate[since]) << y << "-" << m << "-" << d << " offset " << o;
                ASSERT_EQ(script.draws(), 0);
                mixed++;
            } else {
                ASSERT_EQ(info.next, c) << y << "-" << m << "-" << d << " offset " << o;
                ASSERT_EQ(script.draws(), 0);
            }
        }
    }
    EXPECT_GT(mixed, 0);
    EXPECT_GT(renewed, 0);
}

TEST(FishTerm, StoredStateOutOfRangeIsRenewedFirst) {
    struct Case {
        u8 next, offset;
        s32 draws;  // the repair, and nothing more: today lies outside any window
    };
    const Case cases[] = {{24, 0, 1}, {25, 3, 1}, {200, 0, 1}, {3, 6, 1}, {3, 255, 1}};
    for (const Case& c : cases) {
        set_clock(2024, 3, 8);
        Save_Set(fish_term_next, c.next);
        Save_Set(fish_term_offset, c.offset);
        scripted_rand::Script script({0.99f, 0.5f});
        const aSOG_term_info info = aSOG_gyoei_chk_term_info();
        EXPECT_EQ(info.now, 4);
        EXPECT_LE(Save_Get(fish_term_next), 23);
        EXPECT_LE(Save_Get(fish_term_offset), 5);
        EXPECT_EQ(script.draws(), c.draws) << int(c.next) << "," << int(c.offset);
    }
}

TEST(FishTerm, StoredTermFarAwayIsRenewed) {
    set_clock(2024, 6, 5);  // half-month 10
    Save_Set(fish_term_next, 3);
    Save_Set(fish_term_offset, 0);
    scripted_rand::Script script({0.5f});
    const aSOG_term_info info = aSOG_gyoei_chk_term_info();
    EXPECT_EQ(info.next, 10);
    EXPECT_EQ(Save_Get(fish_term_next), 11);
    EXPECT_EQ(Save_Get(fish_term_offset), 3);
}

TEST_F(FishSpawn, ChoiceUnderScriptedDraws) {
    const aSOG_range_table list = table_of({{0, 5, 2.0f}, {1, 0, 1.0f}, {2, 5, 1.0f}});
    struct Case {
        const char* what;
        s32 rank;
        u32 kind;
        std::vector<f32> draws;
        s32 chosen;
    };
    const Case cases[] = {
        {"first band", 3, 0x80, {0.6f}, 0},
        {"lower bound of the first band", 3, 0x80, {0.5f}, 0},
        {"place 0 outside a pool: tried again over the rest", 3, 0x80, {0.3f, 0.1f}, 2},
        {"place 0 in a pool", 3, 0x8080, {0.3f}, 1},
        {"rank 0: the lowest half gives none", 0, 0x80, {0.49f}, -1},
        {"rank 0: just above the half", 0, 0x80, {0.51f}, 2},
        {"rank 1", 1, 0x80, {0.26f}, 2},
    };
    for (const Case& c : cases) {
        growth_rank = c.rank;
        scripted_rand::Script script(c.draws);
        EXPECT_EQ(aSOG_gyoei_decide_gyoei(&list, c.kind), c.chosen) << c.what;
        EXPECT_EQ(script.draws(), static_cast<int>(c.draws.size())) << c.what;
        EXPECT_FALSE(script.overran()) << c.what;
    }
    // Every entry tried without a fit: nothing, and at most one try each.
    const aSOG_range_table pool_only = table_of({{1, 0, 1.0f}, {9, 0, 1.0f}});
    scripted_rand::Script script({0.9f, 0.1f, 0.5f});
    EXPECT_EQ(aSOG_gyoei_decide_gyoei(&pool_only, 0x80), -1);
    EXPECT_EQ(script.draws(), 2);
}

// Under the real generator each entry comes with w x e / S and none with
// 1 - e (chi-square, 3 degrees of freedom, p = 0.001).
TEST_F(FishSpawn, ChoiceFrequenciesFollowTheWeights) {
    const aSOG_range_table list = table_of({{0, 5, 5.0f}, {5, 5, 3.0f}, {12, 5, 2.0f}});
    for (s32 rank : {0, 1, 3}) {
        growth_rank = rank;
        const f64 e = rank == 0 ? 0.5 : rank == 1 ? 0.75 : 1.0;
        const s32 n = 40000;
        s32 seen[4] = {};
        for (s32 i = 0; i < n; i++) {
            const s32 k = aSOG_gyoei_decide_gyoei(&list, 0x80);
            seen[k < 0 ? 3 : k]++;
        }
        const f64 p[4] = {0.5 * e, 0.3 * e, 0.2 * e, 1.0 - e};
        f64 chi = 0.0;
        s32 cells = 0;
        for (s32 i = 0; i < 4; i++) {
            const f64 expect = p[i] * n;
            if (expect < 1.0) {
                EXPECT_EQ(seen[i], 0) << "rank " << rank;
                continue;
            }
            chi += (seen[i] - expect) * (seen[i] - expect) / expect;
            cells++;
        }
        EXPECT_LT(chi, cells == 4 ? 16.27 : 13.82) << "rank " << rank;
    }
}

TEST_F(FishSpawn, BuildersByBlockKind) {
    set_clock(2024, 1, 8, 2);  // half-month 0, night, far from any change
    Save_Set(fish_term_next, 1);
    Save_Set(fish_term_offset, 0);
    aSOG_range_table t{};
    auto weight_of = [&](s32 kind) {
        for (s32 i = 0; i < t.count; i++)
            if (t.entries[i].kind == kind) return t.entries[i].weight;
        return -1.0f;
    };
    aSOG_gyoei_make_range_data(&t, 0x80);
    EXPECT_EQ(t.count, 14) << "January's river at night";
    aSOG_gyoei_make_range_data(&t, 0x800);
    EXPECT_EQ(t.count, 6) << "January's sea at night";
    EXPECT_EQ(weight_of(31), -1.0f);
    common_data.weather = 1;
    aSOG_gyoei_make_range_data(&t, 0x800);
    EXPECT_FLOAT_EQ(weight_of(31), 10.0f) << "the coelacanth in the rain";
    aSOG_gyoei_make_range_data(&t, 0x800 | 0x400000);
    EXPECT_EQ(t.count, 8);
    EXPECT_FLOAT_EQ(weight_of(36), 150.0f) << "open sea: ten times";
    EXPECT_FLOAT_EQ(weight_of(31), 100.0f);
    EXPECT_FLOAT_EQ(weight_of(48), 1.0f) << "the large shadow at its own weight";
    aSOG_gyoei_make_range_data(&t, 0x800 | 0x200000);
    EXPECT_EQ(t.count, 12) << "the island's eleven and the coelacanth";
    common_data.fish_spawn_flags = 0x40;
    aSOG_gyoei_make_range_data(&t, 0x800);
    EXPECT_EQ(weight_of(31), -1.0f) << "only once until the flag clears";
    common_data.fish_spawn_flags = 0;
    set_clock(2024, 1, 8, 12);
    aSOG_gyoei_make_range_data(&t, 0x800);
    EXPECT_EQ(weight_of(31), -1.0f) << "not between 9:00 and 15:59";
    aSOG_gyoei_make_range_data(&t, 0);
    EXPECT_EQ(t.count, 0) << "no pond fish in January";
    set_clock(2024, 5, 8, 12);
    Save_Set(fish_term_next, 9);
    aSOG_gyoei_make_range_data(&t, 0);
    EXPECT_EQ(t.count, 3) << "May's pond";
}

TEST_F(FishSpawn, ChangeWindowBlendsBothHalfMonths) {
    // March 15th, three days into the window of March's second half (its
    // change date the 15th, three days early: the 12th).
    set_clock(2024, 3, 15, 2);
    Save_Set(fish_term_next, 5);
    Save_Set(fish_term_offset, 3);
    aSOG_range_table t{};
    aSOG_gyoei_make_range_data(&t, 0x80);
    // March's two halves share one list: every entry twice.
    EXPECT_EQ(t.count, 24);
    EXPECT_NEAR(t.entries[0].weight + t.entries[12].weight, 21.0f, 1e-4f);
}

TEST_F(FishSpawn, UnitsByKind) {
    field->fill(16, 16, 31, 31, terrain_test::flat(7, 0));
    field->kind(1, 1, 0x800);
    struct Case {
        const char* what;
        s32 kind;
        u32 attr;
        u32 height;
        s32 ux, uz;
        bool found;
    };
    const Case cases[] = {
        {"river fish on river water", 0, 12, 0, 8, 8, true},
        {"edge unit 2", 0, 12, 0, 2, 2, true},
        {"edge unit 13", 0, 12, 0, 13, 13, true},
        {"unit 1 is never used", 0, 12, 0, 1, 8, false},
        {"unit 14 is never used", 0, 12, 0, 8, 14, false},
        {"iwana on a waterfall", 19, 13, 0, 8, 8, true},
        {"iwana not on a river", 19, 12, 0, 8, 8, false},
        {"sea fish on deep sea", 36, 24, 0, 8, 8, true},
        {"sea fish on shallow sea", 36, 24, 1, 8, 8, false},
        {"sea fish not on a river", 36, 12, 0, 8, 8, false},
        {"coelacanth on deep sea", 31, 24, 0, 8, 8, true},
        {"salmon on a river", 22, 12, 0, 8, 8, true},
        {"river-mouth salmon on shallow sea", 52, 24, 1, 8, 8, false},
        {"river-mouth salmon on deep sea", 52, 24, 0, 8, 8, true},
        {"large shadow at 5,5", 48, 24, 1, 5, 5, true},
        {"large shadow at 10,10", 48, 24, 1, 10, 10, true},
        {"large shadow not at 4,8", 48, 24, 0, 4, 8, false},
        {"large shadow not at 8,11", 48, 24, 0, 8, 11, false},
        {"no water", 0, 7, 0, 8, 8, false},
    };
    for (const Case& c : cases) {
        field->fill(16, 16, 31, 31, terrain_test::flat(7, 0));
        field->set(16 + c.ux, 16 + c.uz, terrain_test::flat(c.attr, c.height));
        aSOG_get_set_data()->ready = 0;
        scripted_rand::Script script({0.5f});
        EXPECT_EQ(aSOG_gyoei_set_gyoei_data(c.kind, 1, 1), c.found ? 1 : 0) << c.what;
        if (c.found) {
            EXPECT_EQ(aSOG_get_set_data()->unit_x, c.ux) << c.what;
            EXPECT_EQ(aSOG_get_set_data()->unit_z, c.uz) << c.what;
        }
    }
}

TEST_F(FishSpawn, StartPointOnTheWater) {
    field->fill(16, 16, 31, 31, terrain_test::flat(7, 0));
    field->set(24, 24, terrain_test::flat(12, 0));
    const xyz_t corner = {24 * 40.0f, 0.0f, 24 * 40.0f};
    xyz_t p = aSOG_start_position(0, corner);
    EXPECT_FLOAT_EQ(p.x, corner.x);
    EXPECT_FLOAT_EQ(p.z, corner.z);
    // No water in the unit: its middle.
    p = aSOG_start_position(0, {20 * 40.0f, 0.0f, 20 * 40.0f});
    EXPECT_FLOAT_EQ(p.x, 20 * 40.0f + 20.0f);
    EXPECT_FLOAT_EQ(p.z, 20 * 40.0f + 20.0f);
    // The iwana starts below the fall when that is water.
    field->set(24, 25, terrain_test::flat(12, 0));
    p = aSOG_start_position(19, corner);
    EXPECT_FLOAT_EQ(p.z, corner.z + 40.0f);
    field->set(24, 25, terrain_test::flat(7, 0));
    p = aSOG_start_position(19, corner);
    EXPECT_FLOAT_EQ(p.z, corner.z + 20.0f);
}

TEST_F(FishSpawn, SetMakesOneFishAndMarksTheCoelacanth) {
    set_clock(2024, 1, 8, 2);
    Save_Set(fish_term_next, 1);
    Save_Set(fish_term_offset, 0);
    field->kind(1, 1, 0x800);
    field->fill(16, 16, 31, 31, terrain_test::flat(24, 0));
    common_data.weather = 1;
    Set_Manager_actor sm{};
    sm.block_x = 1;
    sm.block_z = 1;
    // January's night sea with the coelacanth last: 15+1+12+12+4+20 = 64, +10.
    {
        scripted_rand::Script script({0.01f, 0.5f});
        aSOG_gyoei_set(&sm.actor, play());
    }
    EXPECT_EQ(live_fish(), 1);
    EXPECT_EQ(manager->fish[0].type, 31);
    EXPECT_EQ(common_data.fish_spawn_flags & 0x40, 0x40);
    // A block with a live fish gets no second one, and draws nothing.
    {
        scripted_rand::Script script({});
        aSOG_gyoei_set(&sm.actor, play());
    }
    EXPECT_EQ(live_fish(), 1);
}

TEST_F(FishSpawn, FishNowNamesTheSalmonForTheRiverMouthKind) {
    set_clock(2024, 9, 5, 2);
    Save_Set(fish_term_next, 17);
    Save_Set(fish_term_offset, 0);
    // River, sea and pond lists exist: the sea's, then its first entry.
    scripted_rand::Script script({1.5f / 3.0f, 0.01f});
    EXPECT_EQ(aSOG_get_fish_now(), 0x2300 + 22);
}

TEST(FishCalendar, CompiledListsEndWithinTheRangeList) {
    // Two river lists of a change window fill the range list at most.
    for (s32 h = 0; h < 24; h++) {
        const s32 n = h == 23 ? 0 : h + 1;
        for (s32 t = 0; t < 4; t++) {
            const s32 sum = r_month[h][t].count + r_month[n][t].count;
            EXPECT_LE(sum, aSOG_RANGE_MAX) << h << "/" << t;
            EXPECT_EQ(r_month[h][1].count, r_month[h][3].count);
        }
    }
}

}  // namespace
