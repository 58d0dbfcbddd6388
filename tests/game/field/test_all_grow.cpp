// The daily renewal: its calendar rules against the standard library's
// datetime, the growth, spacing, thinning and cancel cases, the renewal
// modes and what each buries, spreads and clears, on a town whose saved
// blocks are grass.
#include "field_builder.h"
#include "services/lb_rtc.h"
#include "libcq/qrand.h"
#include "field/m_all_grow.h"
#include "field/m_cockroach.h"
#include "frame/m_common_data.h"
#include "field/m_field_assessment.h"
#include "pi_test.h"
#include "scripted_rand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>
#include "save/m_flashrom_types.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

using terrain_test::FieldBuilder;
using terrain_test::flat;

lbRTC_time at(u16 y, u8 mo, u8 d, u8 h, u8 mi = 0) {
    lbRTC_time t{};
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.min = mi;
    t.weekday = (u8)lbRTC_Week(y, mo, d);
    return t;
}

// A town whose thirty saved blocks are grass (plant value 4, holes allowed)
// and whose field blocks use the saved grids and buried rows, as a made town
// field does.
class Renewal : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        field = std::make_unique<FieldBuilder>(7, 10, flat(0, 0));
        for (s32 z = 1; z <= 6; z++)
            for (s32 x = 1; x <= 5; x++) {
                field->block_info(x, z).fg_top = grid(x, z);
                field->block_info(x, z).deposit_top = Save_Get(deposit)[(z - 1) * 5 + x - 1];
            }
        for (Home_info& h : Save_Get(homes)) h.island.host_house = -1;
        Save_Get(scene_no) = 7;
        common_data.player_no = 0;
        common_data.field_renewal_hold = 0;
        mFAs_SetFieldRank();  // an empty town: rank 0 whatever ran before
    }
    void TearDown() override {
        field.reset();
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        common_data.time.now_time = {};
        common_data.player_no = 0;
        common_data.time.season = 0;
    }
    static Item_no* grid(s32 x, s32 z) { return Save_Get(fg)[(z - 1) * 5 + x - 1]; }
    static s32 count_town(Item_no lo, Item_no hi) {
        s32 n = 0;
        for (auto& g : Save_Get(fg))
            for (Item_no i : g) n += i >= lo && i <= hi;
        return n;
    }
    static void renew_at(const lbRTC_time& now) {
        common_data.time.now_time = now;
        lbRTC_time t = now;
        mAGrw_RenewalFgItem(&t);
    }
    std::unique_ptr<FieldBuilder> field;
};

TEST_F(Renewal, CalendarRulesAgreeWithDatetime) {
    const auto r = pi_test::run_command("'" + pi_test::python() + "' '" + pi_test::tools_dir() +
                                        "/renewal_calendar.py' 40 600");
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream in(r.output);
    s32 v[16];
    s32 lines = 0;
    while (in >> v[0]) {
        for (s32 i = 1; i < 16; i++) in >> v[i];
        lines++;
        const lbRTC_time last = at((u16)v[0], (u8)v[1], (u8)v[2], (u8)v[3], (u8)v[4]);
        const lbRTC_time now = at((u16)v[5], (u8)v[6], (u8)v[7], (u8)v[8], (u8)v[9]);
        SCOPED_TRACE(::testing::Message() << v[0] << "-" << v[1] << "-" << v[2] << " " << v[3] << ":" << v[4]
                                          << " to " << v[5] << "-" << v[6] << "-" << v[7] << " " << v[8] << ":"
                                          << v[9]);
        lbRTC_time next;
        mAGrw_GetNextRenewal(&next, &last);
        ASSERT_EQ(next.weekday, lbRTC_Week(next.year, next.month, next.day)) << "the renewal keeps the weekday";
        EXPECT_EQ(mAGrw_get_pastDays(&now, &next), v[10]);
        EXPECT_EQ(mAGrw_CheckSpoilKabuTime(&next, &now), v[11]);
        EXPECT_EQ(mAGrw_GetGrassMax(&now, &next), v[12]);
        EXPECT_EQ(mAGrw_CheckClearDumpDay(&next, &now), v[13]);
        // The cottage keeps a date only; it counts from 1:01:01 of it.
        mISL_cottage cottage{};
        const lbRTC_ymd d = {last.year, last.month, last.day};
        std::memcpy(cottage.state, &d, sizeof(d));
        common_data.time.now_time = now;
        EXPECT_EQ(mCkRh_DaysGapCompareWithCottageSaveTime(&cottage), v[14]);
        // The top-rank run: a first rank-6 count at the last time, the next
        // at now.
        common_data.time.now_time = last;
        mFAs_ClearGoodField();
        mFAs_SetGoodField(6);
        common_data.time.now_time = now;
        mFAs_SetGoodField(6);
        const bool back = lbRTC_IsOverTime(&last, &now) == -1;
        EXPECT_EQ(Save_Get(good_field).days, back ? 0 : (v[15] > 15 ? 15 : v[15]));
    }
    EXPECT_EQ(lines, 600);
}

TEST_F(Renewal, EdgeDaysOfTheCalendar) {
    lbRTC_time next;
    lbRTC_time last = at(2026, 3, 2, 5, 59);  // Monday
    mAGrw_GetNextRenewal(&next, &last);
    lbRTC_time now = at(2026, 3, 2, 6, 0);
    EXPECT_EQ(mAGrw_get_pastDays(&now, &next), 0) << "5:59 to 6:00 runs with no day to apply";
    last = at(2026, 3, 2, 10, 0);
    mAGrw_GetNextRenewal(&next, &last);
    EXPECT_EQ(next.day, 3);
    EXPECT_EQ(next.weekday, 2);
    now = at(2026, 3, 5, 9, 0);
    EXPECT_EQ(mAGrw_get_pastDays(&now, &next), 3) << "Monday 10:00 to Thursday 9:00";
    now = at(2026, 3, 12, 9, 0);
    EXPECT_EQ(mAGrw_get_pastDays(&now, &next), 6);
    // Turnips: next Wednesday 6:00, the Sunday after it at 6:00.
    last = at(2026, 3, 3, 9, 0);
    mAGrw_GetNextRenewal(&next, &last);
    now = at(2026, 3, 8, 5, 59);
    EXPECT_EQ(mAGrw_CheckSpoilKabuTime(&next, &now), 0);
    now = at(2026, 3, 8, 6, 0);
    EXPECT_EQ(mAGrw_CheckSpoilKabuTime(&next, &now), 1);
    // The dump: last Tuesday, next Wednesday 6:00.
    now = at(2026, 3, 5, 7, 0);
    EXPECT_EQ(mAGrw_CheckClearDumpDay(&next, &now), 1) << "Thursday 6:00 reached";
    now = at(2026, 3, 4, 23, 0);
    EXPECT_EQ(mAGrw_CheckClearDumpDay(&next, &now), 0);
    // Weeds: two days after next at 7:00 gives 15; the day after at 5:00, 5.
    now = at(2026, 3, 6, 7, 0);
    EXPECT_EQ(mAGrw_GetGrassMax(&now, &next), 15);
    now = at(2026, 3, 5, 5, 0);
    EXPECT_EQ(mAGrw_GetGrassMax(&now, &next), 5);
    // The turnip seller: Sundays once the town was renewed from 6:00 today,
    // or never renewed.
    common_data.time.now_time = at(2026, 3, 8, 9, 0);  // Sunday
    Save_Get(last_renewal) = at(2026, 3, 8, 6, 0);
    EXPECT_EQ(mAGrw_CheckKabuPeddler(), 1);
    Save_Get(last_renewal) = at(2026, 3, 8, 5, 59);
    EXPECT_EQ(mAGrw_CheckKabuPeddler(), 0);
    std::memset(&Save_Get(last_renewal), 0xFF, sizeof(lbRTC_time));
    EXPECT_EQ(mAGrw_CheckKabuPeddler(), 1);
    common_data.time.now_time = at(2026, 3, 9, 9, 0);
    EXPECT_EQ(mAGrw_CheckKabuPeddler(), 0);
    // Snow season.
    EXPECT_EQ(mAGrw_CheckFlowerTime(&(now = at(2026, 12, 10, 9))), 1);
    EXPECT_EQ(mAGrw_CheckFlowerTime(&(now = at(2026, 2, 24, 9))), 1);
    EXPECT_EQ(mAGrw_CheckFlowerTime(&(now = at(2026, 2, 25, 9))), 0);
    EXPECT_EQ(mAGrw_CheckFlowerTime(&(now = at(2026, 12, 9, 9))), 0);
}

TEST_F(Renewal, GrowthOfOneUnit) {
    struct Case {
        Item_no item;
        s32 plant, past, layer, bottom;
        Item_no want;
        const char* what;
    } cases[] = {
        {0x808, 4, 2, 0, 0, 0x80C, "stage-3 apple jumps to the fruit and stays"},
        {0x800, 2, 6, 0, 0, 0x802, "a sapling stops at what its ground allows"},
        {0x800, 4, 0, 0, 0, 0x800, "no day to apply"},
        {0x809, 4, 3, 0, 0, 0x80C, "fruitless apple bears fruit three days later"},
        {0x854, 4, 1, 0, 0, 0x85C, "palm off the bottom row dies"},
        {0x854, 4, 1, 0, 1, 0x855, "palm on the bottom row grows"},
        {0x85D, 4, 1, 0, 0, 0x862, "cedar on layer 0 dies"},
        {0x85D, 4, 1, 1, 0, 0x85E, "cedar on layer 1 grows"},
        {0x84E, 1, 1, 0, 0, 0x000, "a dead tree vanishes"},
        {0x001, 4, 1, 0, 0, 0x001, "a stump stays"},
        {0x868, 4, 3, 0, 0, 0x868, "the last gold tree stays"},
        {0x804, 0, 1, 0, 0, 0x84E, "a tree on ground that bears nothing dies"},
        {0x83C, 0, 1, 0, 0, 0x845, "a flower matures on plant value 0"},
        {0x009, -1, 1, 0, 0, 0x000, "a weed where nothing grows goes"},
        {0x804, -1, 1, 0, 0, 0x000, "a plant where nothing grows goes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mAGrw_grow_info info;
        mAGrw_ClearGrowInfo(&info);
        info.plant = c.plant;
        info.past_days = c.past;
        info.layer = c.layer;
        info.bottom_row = c.bottom;
        Item_no block[256] = {};
        block[5 * 16 + 4] = c.item;
        info.unit_x = 4;
        info.unit_z = 5;
        mAGrw_GrowPlant(&block[5 * 16 + 4], &info);
        EXPECT_EQ(block[5 * 16 + 4], c.want);
    }
}

TEST_F(Renewal, SpacingAndThinning) {
    // Two saplings side by side: the odd unit's dies.
    Item_no* g = grid(2, 2);
    g[4 * 16 + 4] = 0x800;
    g[4 * 16 + 5] = 0x800;
    mAGrw_grow_info info;
    mAGrw_ClearGrowInfo(&info);
    info.past_days = 1;
    info.block_x = 2;
    info.block_z = 2;
    mAGrw_GrowBlockFgItem(g, mFI_GetBkNum2ColTop(2, 2), Save_Get(deposit)[6], &info, mAGrw_MODE_DAILY);
    EXPECT_EQ(g[4 * 16 + 4], 0x801);
    EXPECT_EQ(g[4 * 16 + 5], 0x84E);

    // Across a block edge only when the neighbour block is given.
    Item_no* left = grid(1, 2);
    std::memset(g, 0, 512);
    g[3 * 16 + 0] = 0x800;     // unit (0, 3): odd
    left[3 * 16 + 15] = 0x804;  // its left neighbour in the next block
    mAGrw_ClearAroundBlockInfo(&info);
    mAGrw_GrowBlockFgItem(g, mFI_GetBkNum2ColTop(2, 2), Save_Get(deposit)[6], &info, mAGrw_MODE_DAILY);
    EXPECT_EQ(g[3 * 16], 0x801) << "no neighbour block: the edge is ignored";
    g[3 * 16] = 0x800;
    mAGrw_SetAroundBlockInfo(&info, 1, 1);
    mAGrw_GrowBlockFgItem(g, mFI_GetBkNum2ColTop(2, 2), Save_Get(deposit)[6], &info, mAGrw_MODE_DAILY);
    EXPECT_EQ(g[3 * 16], 0x84E);

    // 30 grown trees and 5 new saplings: three saplings go, plain ones first.
    struct Case {
        s32 saplings;
        Item_no sapling;
        s32 want_dead;
    } cases[] = {{5, 0x800, 3}, {0, 0x800, 0}, {5, 0x805, 3}, {2, 0x800, 0}};
    for (const Case& c : cases) {
        std::memset(g, 0, 512);
        for (s32 i = 0; i < 30 + (c.saplings == 0 ? 5 : 0); i++) g[i] = 0x804;
        for (s32 i = 0; i < c.saplings; i++) g[200 + i * 2] = c.sapling;
        u16 marks[16];
        mAGrw_SetTree0Info(marks, g);
        u8 plain = 0, other = 0;
        mAGrw_ResetTree0Info(marks, &plain, &other, g);
        mAGrw_ThinTree(g, marks, plain, other, 32);
        s32 dead = 0;
        for (s32 u = 0; u < 256; u++) dead += g[u] == 0x84E;
        EXPECT_EQ(dead, c.want_dead) << c.saplings << " saplings " << std::hex << c.sapling;
    }
}

TEST_F(Renewal, IslandRowKeepsThreeTrees) {
    mFM_fg_block grids[2] = {};
    const Item_no row[5] = {0x800, 0x800, 0x801, 0x803, 0x804};
    for (s32 i = 0; i < 5; i++) grids[i / 3][2 * 16 + (i % 3) * 4] = row[i];
    mAGrw_LimitTreeLineIsland(grids);
    s32 alive = 0, dead = 0;
    for (auto& g : grids)
        for (s32 x = 0; x < 16; x++) {
            alive += mAGrw_CheckTree(g[2 * 16 + x]);
            dead += g[2 * 16 + x] == 0x84E;
        }
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(dead, 2);
    EXPECT_EQ(grids[0][2 * 16 + 0], 0x84E);
    EXPECT_EQ(grids[0][2 * 16 + 4], 0x84E);
}

TEST_F(Renewal, CancelGridAroundTreesAndBuildings) {
    struct Case {
        s32 bx, bz, ux, uz;
        Item_no item;
        std::vector<std::array<s32, 4>> want;  // block x, z, unit x, z
    } cases[] = {
        {1, 1, 0, 0, 0x804, {{1, 1, 0, 0}}},
        {2, 1, 0, 5, 0x804, {{1, 1, 15, 3}, {1, 1, 15, 4}, {2, 1, 0, 3}, {2, 1, 1, 3}, {2, 1, 0, 4}, {2, 1, 1, 4},
                             {2, 1, 0, 5}}},
        {3, 3, 5, 5, 0x800, {}},
        {3, 3, 5, 5, 0x801, {{3, 3, 5, 4}, {3, 3, 5, 5}}},
        {3, 3, 5, 5, 0x0C, {{3, 3, 4, 4}, {3, 3, 5, 4}, {3, 3, 4, 5}, {3, 3, 5, 5}}},
        {3, 3, 5, 5, 0x0D, {}},
    };
    for (const Case& c : cases) {
        std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
        grid(c.bx, c.bz)[c.uz * 16 + c.ux] = c.item;
        static mAGrw_cancel_grid cancel;
        mAGrw_SetCancelUtInfo(cancel);
        s32 set = 0;
        for (auto& b : cancel)
            for (u16 r : b) set += __builtin_popcount(r);
        EXPECT_EQ(set, (s32)c.want.size()) << std::hex << c.item;
        for (const auto& w : c.want)
            EXPECT_TRUE((cancel[(w[1] - 1) * 5 + w[0] - 1][w[3]] >> w[2]) & 1)
                << std::hex << c.item << std::dec << " unit " << w[2] << "," << w[3];
    }
    // A house at (8, 8) hides (7, 6) and (9, 6) of its block.
    Item_no items[256] = {};
    items[8 * 16 + 8] = 0x5000;
    u16 rows[16] = {};
    mAGrw_SetHideUtInfo(rows, items);
    EXPECT_EQ(rows[6], (1u << 7) | (1u << 9));
    for (s32 z = 0; z < 16; z++)
        if (z != 6) { EXPECT_EQ(rows[z], 0) << z; }
}

TEST_F(Renewal, ModesAndTheirOrder) {
    // Never renewed: the first renewal orders Wobblets and buries them, in
    // three different blocks, and stores the time.
    std::memset(&Save_Get(last_renewal), 0xFF, sizeof(lbRTC_time));
    const lbRTC_time first = at(2026, 4, 6, 9, 0);
    renew_at(first);
    EXPECT_EQ(std::memcmp(&Save_Get(last_renewal), &first, sizeof(first)), 0);
    EXPECT_EQ(Save_Get(haniwa_order), 0);
    s32 haniwa_blocks = 0;
    for (s32 b = 0; b < 30; b++) {
        bool has = false;
        for (s32 u = 0; u < 256; u++)
            if (Save_Get(fg)[b][u] >= 0x15B0 && Save_Get(fg)[b][u] <= 0x17AB) {
                has = true;
                EXPECT_TRUE((Save_Get(deposit)[b][u >> 4] >> (u & 15)) & 1) << "buried";
            }
        haniwa_blocks += has;
    }
    EXPECT_EQ(haniwa_blocks, 3);
    EXPECT_EQ(count_town(0x2511, 0x2511), 5) << "five fossils, one per column";
    EXPECT_EQ(count_town(0x5C, 0x5C), 1) << "only the current player's shining spot shows";
    EXPECT_EQ(count_town(0x08, 0x0A), 0) << "the first renewal spreads no weeds";

    // The event title holds it: the weed-clear flag survives, snowmen
    // outside winter go.
    common_data.field_renewal_hold = 1;
    Save_Get(clear_grass) = 1;
    grid(1, 1)[0] = 0x08;
    grid(1, 1)[1] = 0xA008;
    renew_at(at(2026, 4, 9, 9, 0));
    common_data.field_renewal_hold = 0;
    EXPECT_EQ(Save_Get(clear_grass), 1);
    EXPECT_EQ(grid(1, 1)[0], 0) << "the weed-clear flag still clears";
    EXPECT_EQ(grid(1, 1)[1], 0) << "April: the snowman is gone";
    EXPECT_EQ(std::memcmp(&Save_Get(last_renewal), &first, sizeof(first)), 0);

    // Daily, three days on, with the weed-clear flag: no weeds, flag cleared.
    grid(2, 3)[40] = 0x800;
    renew_at(at(2026, 4, 9, 9, 0));
    EXPECT_EQ(Save_Get(clear_grass), 0);
    EXPECT_EQ(count_town(0x08, 0x0A), 0);
    EXPECT_EQ(grid(2, 3)[40], 0x803) << "three days' growth";
    // The next day: next is Friday 6:00, now Friday 10:00: one day's weeds.
    renew_at(at(2026, 4, 10, 10, 0));
    EXPECT_EQ(count_town(0x08, 0x0A), 5);
    EXPECT_EQ(grid(2, 3)[40], 0x5E) << "grown, and the town's only tree becomes its column's honeycomb tree";
    // The same day again: nothing is due.
    renew_at(at(2026, 4, 10, 20, 0));
    EXPECT_EQ(count_town(0x08, 0x0A), 5);

    // The clock set back to the same day: mode 2, nothing grows.
    grid(2, 3)[41] = 0x800;
    renew_at(at(2026, 4, 10, 8, 0));
    EXPECT_EQ(grid(2, 3)[41], 0x800);
    EXPECT_EQ(Save_Get(last_renewal).hour, 8) << "the time moves back with it";
}

TEST_F(Renewal, WeedsShuffleAndSkipCancelledUnits) {
    static mAGrw_cancel_grid cancel;
    std::memset(cancel, 0, sizeof(cancel));
    // Every unit cancelled but two in block (1, 1): weeds beyond two find no
    // block, yet the table keeps advancing.
    for (auto& b : cancel)
        for (u16& r : b) r = 0xFFFF;
    cancel[0][0] = 0xFFFF & ~0x3u;
    const lbRTC_time next = at(2026, 4, 10, 6, 0);
    const lbRTC_time now = at(2026, 4, 11, 7, 0);  // 10 weeds
    {
        // Shuffle: four swaps, two draws each (all swap 0 with 11), then the
        // block and unit draws of the two weeds that find room.
        scripted_rand::Script s({0.0f, 0.99f, 0.0f, 0.99f, 0.0f, 0.99f, 0.0f, 0.99f, 0.0f, 0.0f, 0.0f, 0.0f});
        mAGrw_SetGrass(&now, &next, cancel);
        EXPECT_EQ(s.draws(), 12);
    }
    EXPECT_EQ(grid(1, 1)[0], 0x08) << "four swaps of the same pair leave the table as it was";
    EXPECT_EQ(grid(1, 1)[1], 0x08);
    EXPECT_EQ(count_town(0x08, 0x0A), 2);
}

TEST_F(Renewal, SpecialFlowerBesideACliffInATopTown) {
    // Rank 6: every block holds twelve trees (on its last row).
    for (auto& g : Save_Get(fg))
        for (s32 i = 0; i < 12; i++) g[15 * 16 + i] = 0x804;
    // Block (2, 2) is a cliff block: unit (5, 5) faces down onto (5, 6); a
    // border unit's cliff (0, 7) is never examined.
    field->kind(2, 2, 0x40);
    field->set(2 * 16 + 5, 2 * 16 + 5, flat(47, 0));
    field->set(2 * 16 + 0, 2 * 16 + 7, flat(49, 0));
    static mAGrw_cancel_grid cancel;
    std::memset(cancel, 0, sizeof(cancel));
    mFAs_SetFieldRank();
    ASSERT_EQ(mFAs_GetFieldRank(), 6);
    struct Case {
        s32 others;  // special flowers already in town
        f32 draw;
        bool placed;
    } cases[] = {{0, 0.49f, true}, {0, 0.51f, false}, {3, 0.12f, true}, {3, 0.13f, false}};
    for (const Case& c : cases) {
        std::memset(grid(1, 1), 0, 16);
        grid(2, 2)[6 * 16 + 5] = 0;
        for (s32 i = 0; i < c.others; i++) grid(1, 1)[i] = 0x92;
        scripted_rand::Script s({c.draw, 0.0f, 0.0f});
        mAGrw_SetSpecialFlower(cancel);
        EXPECT_EQ(grid(2, 2)[6 * 16 + 5] == 0x92, c.placed) << c.others << " others, draw " << c.draw;
        EXPECT_EQ(s.draws(), c.placed ? 3 : 1);
    }
    // A cancelled neighbour is no candidate; rank 5 draws nothing.
    grid(2, 2)[6 * 16 + 5] = 0;
    cancel[6][6] = 1u << 5;
    {
        scripted_rand::Script s({0.0f, 0.0f, 0.0f});
        mAGrw_SetSpecialFlower(cancel);
        EXPECT_EQ(grid(2, 2)[6 * 16 + 5], 0);
    }
    for (s32 b = 0; b < 14; b++) std::memset(Save_Get(fg)[b], 0, 512);
    mFAs_SetFieldRank();
    ASSERT_EQ(mFAs_GetFieldRank(), 5);
    scripted_rand::Script s({0.0f});
    mAGrw_SetSpecialFlower(cancel);
    EXPECT_EQ(s.draws(), 0);
}

TEST_F(Renewal, MoneyRocksShiningSpotsAndTheResetRock) {
    for (s32 b = 0; b < 30; b++) Save_Get(fg)[b][0] = 0x63 + b % 5;
    common_data.player_no = 2;
    common_data.time.now_time = at(2026, 4, 8, 9, 0);  // Wednesday
    mAGrw_SSInfo& ss = Save_Get(ss_info);
    static mAGrw_cancel_grid cancel;
    mAGrw_SetCancelUtInfo(cancel);
    s32 order = 0;
    mAGrw_SetDigItem(&ss, &order, cancel);
    for (s32 i = 0; i < 5; i++) {
        ASSERT_TRUE(mAGrw_CheckSSPosValid(&ss.shine[i])) << i;
        for (s32 j = 0; j < i; j++)
            EXPECT_FALSE(std::memcmp(&ss.shine[i], &ss.shine[j], 4) == 0) << "five different units";
    }
    mAGrw_SetShineGround_player(&ss, 2);
    mAGrw_SetMoneyStone(&ss, Save_Get(fg));
    mAGrw_SetMoneyStone_player(&ss, 2);
    EXPECT_EQ(count_town(0x5C, 0x5C), 1);
    EXPECT_EQ(count_town(0x6A, 0x6F), 1);
    for (s32 i = 0; i < 5; i++) EXPECT_TRUE(mAGrw_CheckSSPosValid(&ss.money[i])) << "slot " << i << " has a rock";

    // Saving takes them out and keeps the positions; game start restores.
    const mAGrw_SSInfo kept = ss;
    mAGrw_ClearMoneyStoneShineGround();
    EXPECT_EQ(count_town(0x5C, 0x5C) + count_town(0x6A, 0x6F), 0);
    EXPECT_EQ(std::memcmp(&kept, &ss, sizeof(ss)), 0);
    mAGrw_ClearAllShine_Stone();
    mAGrw_RestoreStoneShine(2);
    EXPECT_EQ(count_town(0x5C, 0x5C), 1);
    EXPECT_EQ(count_town(0x6A, 0x6F), 1);

    // A shining spot whose unit was filled is not written; its place stays.
    mAGrw_ClearAllShine_Stone();
    const mAGrw_SSPosInfo p = ss.shine[2];
    grid(p.block_x, p.block_z)[p.unit_z * 16 + p.unit_x] = 0x2001;
    mAGrw_SetShineGround_player(&ss, 2);
    EXPECT_EQ(count_town(0x5C, 0x5C), 0);
    EXPECT_EQ(std::memcmp(&ss.shine[2], &p, 4), 0);

    // A zeroed reset record starts a window on this week's Sunday; the rock
    // stands on its one day only.
    std::memset(&ss.reset, 0, 12);
    {
        scripted_rand::Script s({(3 + 0.5f) / 7.0f, 0.0f, 0.0f});  // Wednesday, then the rock
        mAGrw_SetResetStone(&ss);
    }
    EXPECT_EQ(ss.reset_day.day, 8);
    EXPECT_EQ(ss.window_end.day, 12);
    EXPECT_EQ(count_town(0x83, 0x87), 1);
    const mAGrw_SSPosInfo rst = ss.reset;
    // The current player's money position on the reset rock: it stays a
    // reset rock, the position is kept.
    ss.money[2] = rst;
    mAGrw_SetMoneyStone_player(&ss, 2);
    EXPECT_EQ(count_town(0x83, 0x87), 1);
    EXPECT_EQ(std::memcmp(&ss.money[2], &rst, 4), 0);
    common_data.time.now_time = at(2026, 4, 9, 9, 0);
    mAGrw_ClearAllShine_Stone();
    mAGrw_SetResetStone(&ss);
    EXPECT_EQ(count_town(0x83, 0x91), 0);
    EXPECT_TRUE(mAGrw_CheckFreeSSPosInfo_com(&ss.reset));

    // No plain rocks: each money position stays as it was.
    std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
    const mAGrw_SSPosInfo m0 = ss.money[0];
    mAGrw_ClearSSPosInfo_com(&ss.money[1]);
    mAGrw_SetMoneyStone(&ss, Save_Get(fg));
    EXPECT_EQ(std::memcmp(&ss.money[0], &m0, 4), 0);
    EXPECT_TRUE(mAGrw_CheckFreeSSPosInfo_com(&ss.money[1]));
}

TEST_F(Renewal, WobbletsFossilsAndExcludedBlocks) {
    // No block with room: nothing is buried, the order is still used up.
    for (auto& g : Save_Get(fg))
        for (Item_no& i : g) i = 0x2001;
    static mAGrw_cancel_grid cancel;
    std::memset(cancel, 0, sizeof(cancel));
    s32 order = 1;
    mAGrw_SetDigItem(&Save_Get(ss_info), &order, cancel);
    EXPECT_EQ(order, 0);
    EXPECT_EQ(count_town(0x15B0, 0x17AB), 0);
    // Only two blocks with room: the first Wobblet's block drops out, the
    // other two go to the other block.
    grid(2, 2)[10] = 0;
    grid(2, 2)[11] = 0;
    grid(4, 5)[20] = 0;
    grid(4, 5)[21] = 0;
    grid(4, 5)[22] = 0;
    u8 free_count[30] = {};
    free_count[6] = 2;
    free_count[23] = 3;
    u8 blocks = 2;
    mAGrw_SetHaniwa(&blocks, free_count, cancel);
    EXPECT_EQ(count_town(0x15B0, 0x17AB), 3);
    s32 in22 = 0, in45 = 0;
    for (s32 u = 0; u < 256; u++) {
        in22 += grid(2, 2)[u] >= 0x15B0 && grid(2, 2)[u] <= 0x17AB;
        in45 += grid(4, 5)[u] >= 0x15B0 && grid(4, 5)[u] <= 0x17AB;
    }
    EXPECT_TRUE((in22 == 1 && in45 == 2) || (in22 == 2 && in45 == 1)) << in22 << " " << in45;

    // A shrine, station, plaza, pond or railway block takes nothing.
    std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
    std::memset(Save_Get(deposit), 0, sizeof(Save_Get(deposit)));
    const u32 kinds[5] = {0x1, 0x4, 0x20, 0x8000, 0x10000};
    for (s32 x = 1; x <= 5; x++)
        for (s32 z = 1; z <= 6; z++) field->kind(x, z, kinds[x - 1]);
    order = 1;
    mAGrw_SetDigItem(&Save_Get(ss_info), &order, cancel);
    mMsm_DepositFossil(0, 0, cancel, 1);
    EXPECT_EQ(count_town(1, 0xFFFF), 0);
    for (s32 x = 1; x <= 5; x++)
        for (s32 z = 1; z <= 6; z++) field->kind(x, z, 0);

    // Buried flags under plants and empty ground go at field start; under a
    // buried item they stay.
    grid(1, 1)[0] = 0x804;
    grid(1, 1)[1] = 0x2511;
    Save_Get(deposit)[0][0] = 0x7;
    mAGrw_RepairErrorDeposit();
    EXPECT_EQ(Save_Get(deposit)[0][0], 0x2);
}

TEST_F(Renewal, DumpTurnipsAndSnowmen) {
    mFI_town_block_kind[3 * 7 + 2] = 0x10000;
    field->kind(2, 3, 0x10000);
    grid(2, 3)[8 * 16 + 8] = 0x583B;
    mAGrw_dump_info dump;
    mAGrw_SearchDump(&dump);
    ASSERT_EQ(dump.unit_x, 8);
    ASSERT_EQ(dump.unit_z, 8);
    // Eight items left: not refilled; seven: three draws (unit, kind of
    // goods, the shop's rank of its list) for each of two items; a full
    // area: nothing to draw.
    struct Case {
        s32 items;
        s32 draws;
    } cases[] = {{8, 0}, {7, 6}, {16, 0}};
    for (const Case& c : cases) {
        for (s32 i = 0; i < 16; i++) grid(2, 3)[(4 + i / 4) * 16 + 4 + i % 4] = i < c.items ? 0x2001 : 0;
        scripted_rand::Script s({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
        mAGrw_SetItemDump(&dump);
        EXPECT_EQ(s.draws(), c.draws) << c.items << " items";
    }
    // Emptied Thursday, buried flags too; the unit beside the area stays.
    grid(2, 3)[4 * 16 + 3] = 0x2001;
    Save_Get(deposit)[11][4] = 0xFFFF;
    const lbRTC_time next = at(2026, 3, 4, 6, 0);
    lbRTC_time now = at(2026, 3, 5, 7, 0);
    mAGrw_ClearDump(&dump, &next, &now);
    for (s32 i = 0; i < 16; i++) EXPECT_EQ(grid(2, 3)[(4 + i / 4) * 16 + 4 + i % 4], 0) << i;
    EXPECT_EQ(grid(2, 3)[4 * 16 + 3], 0x2001);
    EXPECT_EQ(Save_Get(deposit)[11][4], 0xFF0F);

    // Turnips: on the ground and in pockets at the Sunday mark; a spoiled one
    // on the ground goes the next day.
    grid(1, 1)[0] = 0x2F00;
    grid(1, 1)[1] = 0x2F03;
    Save_Get(private_info)[1].pockets[3] = 0x2F01;
    Save_Get(homes)[2].room[1].layer[0].items[7] = 0x2F02;
    // The police box keeps lost items of every kind, turnips too.
    Save_Get(police_box)[0] = 0x2F04;
    Save_Get(police_box)[mPB_KEEP_ITEM_NUM - 1] = 0x2F05;
    Save_Get(police_box)[1] = 0x2001;
    Save_Get(last_renewal) = at(2026, 3, 6, 9, 0);  // Friday
    Save_Get(clear_grass) = 1;                      // no weeds on the units looked at
    renew_at(at(2026, 3, 8, 7, 0));                 // Sunday
    EXPECT_EQ(grid(1, 1)[0], 0x2F03);
    EXPECT_EQ(grid(1, 1)[1], 0);
    EXPECT_EQ(Save_Get(private_info)[1].pockets[3], 0x2F03);
    EXPECT_EQ(Save_Get(homes)[2].room[1].layer[0].items[7], 0x2F03);
    EXPECT_EQ(Save_Get(police_box)[0], 0x2F03);
    EXPECT_EQ(Save_Get(police_box)[mPB_KEEP_ITEM_NUM - 1], 0x2F03);
    EXPECT_EQ(Save_Get(police_box)[1], 0x2001);

    // The clock set back before the saved date: all turnips spoil.
    grid(3, 3)[9] = 0x2F10;
    Save_Get(card_save_flag) = 1;
    const lbRTC_time saved = at(2026, 3, 8, 7, 0);
    std::memcpy(Save_Get(save_check).save_time, &saved, 8);
    renew_at(at(2026, 3, 1, 7, 0));
    EXPECT_EQ(grid(3, 3)[9], 0x2F03);

    // A snowman melts a stage a day in winter and goes outside it.
    common_data.time.season = 3;
    grid(4, 4)[3] = 0xA008;
    Save_Get(last_renewal) = at(2026, 12, 9, 9, 0);
    Save_Get(clear_grass) = 1;
    renew_at(at(2026, 12, 10, 9, 0));
    EXPECT_EQ(grid(4, 4)[3], 0xA009);
    Save_Get(clear_grass) = 1;
    renew_at(at(2027, 2, 25, 9, 0));
    EXPECT_EQ(grid(4, 4)[3], 0);
}

TEST_F(Renewal, SpecialTreesAndDecorations) {
    // Honeycomb: every column without one gets one; a column of 0x867 only
    // gets none.
    for (s32 z = 1; z <= 6; z++)
        for (s32 x = 1; x <= 5; x++) grid(x, z)[0] = x == 5 ? 0x867 : 0x804;
    mAGrw_SetHoneycombTree(0);
    EXPECT_EQ(count_town(0x5E, 0x5E), 4);
    mAGrw_SetHoneycombTree(0x3E);
    EXPECT_EQ(count_town(0x5E, 0x5E), 4);
    // Money trees: 28 counted and 10 changeable gives 2; with 1, 1.
    std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
    for (s32 i = 0; i < 10; i++) grid(1 + i % 5, 1 + i / 5)[5] = 0x804;
    mAGrw_SetMoneyTree(28);
    EXPECT_EQ(count_town(0x69, 0x69), 2);
    std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
    grid(3, 3)[5] = 0x861;
    mAGrw_SetMoneyTree(28);
    EXPECT_EQ(count_town(0x78, 0x78), 1);
    // Furniture trees: two columns.
    std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
    for (s32 x = 1; x <= 5; x++) grid(x, 2)[5] = 0x804;
    mAGrw_SetFtrTree(0);
    EXPECT_EQ(count_town(0x5F, 0x5F), 2);
    // Christmas: three of five, undone after the 25th; gold trees none.
    std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
    for (s32 i = 0; i < 5; i++) grid(1, 1)[i * 3] = 0x804;
    grid(2, 1)[0] = 0x868;
    common_data.time.now_time = at(2026, 12, 11, 9, 0);
    mAGrw_SetXmasTree();
    EXPECT_EQ(count_town(0x60, 0x60), 3);
    EXPECT_EQ(grid(2, 1)[0], 0x868);
    common_data.time.now_time = at(2026, 12, 26, 9, 0);
    mAGrw_SetXmasTree();
    EXPECT_EQ(count_town(0x60, 0x60), 0);
    EXPECT_EQ(count_town(0x804, 0x804), 5);
    // A town with an unknown fruit gets apples; a row's second block still
    // gets its tree when the first has none.
    std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
    Save_Get(town_fruit) = 0x1234;
    for (s32 z = 1; z <= 6; z++) grid(2, z)[9] = 0x804;
    {
        std::vector<f32> draws;
        for (s32 r = 0; r < 6; r++) draws.insert(draws.end(), {0.5f / 5, 1.5f / 4, 0.0f});
        scripted_rand::Script s(draws);
        mAGrw_ChangeTree2FruitTree();
    }
    EXPECT_EQ(count_town(0x80C, 0x80C), 6);
    // Cedars on layer 0 of rows 2-3 go back to trees at field start; on
    // layer 1 they stay.
    std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
    field->level(3, 2, 1);
    grid(3, 2)[17] = 0x861;
    grid(4, 2)[17] = 0x861;
    Save_Get(scene_no) = 20;
    mAGrw_ChangeCedar2Tree();
    EXPECT_EQ(grid(4, 2)[17], 0x861) << "started in a house: no layers to read, nothing changes";
    Save_Get(scene_no) = 7;
    mAGrw_ChangeCedar2Tree();
    EXPECT_EQ(grid(3, 2)[17], 0x861);
    EXPECT_EQ(grid(4, 2)[17], 0x804);
}

}  // namespace

namespace {

// Ten daily renewals of a mixed town from a fixed seed, compared with the
// grids and buried rows they gave when last accepted
// (tests/game/field/data/renewal_10_days.txt). Set PI_UPDATE_GOLDEN=1 to write the
// file anew once a change to the renewal or to a neighbour it calls (the
// museum, shop and snowman records) is meant.
TEST_F(Renewal, TenDaysOfATownAsAccepted) {
    sqrand(20260301);
    u32 seed = 77;
    auto rnd = [&](u32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    static const Item_no kinds[] = {0x800, 0x801, 0x803, 0x804, 0x805, 0x808, 0x809, 0x854, 0x85D, 0x861,
                                    0x863, 0x84E, 0x001, 0x83C, 0x845, 0x008, 0x063, 0x064, 0x2F00, 0xA008,
                                    0x5000, 0x5800, 0x250E, 0x2511};
    for (s32 b = 0; b < 30; b++)
        for (s32 k = 0; k < 40; k++) Save_Get(fg)[b][rnd(256)] = kinds[rnd(sizeof(kinds) / sizeof(kinds[0]))];
    // Some ground where trees stop at stage 2, some where nothing grows, a
    // raised row and the dump.
    for (s32 u = 0; u < 40; u++) field->set(16 + (s32)rnd(80), 16 + (s32)rnd(96), flat(1, 0));
    for (s32 u = 0; u < 40; u++) field->set(16 + (s32)rnd(80), 16 + (s32)rnd(96), flat(7, 0));
    for (s32 x = 1; x <= 5; x++) field->level(x, 1, 1);
    mFI_town_block_kind[4 * 7 + 3] = 0x10000;
    grid(3, 4)[9 * 16 + 9] = 0x583B;
    Save_Get(last_renewal) = at(2026, 2, 28, 10, 0);
    common_data.time.season = 3;
    for (u8 d = 1; d <= 10; d++) renew_at(at(2026, 3, d, 9, 0));

    std::ostringstream out;
    for (s32 b = 0; b < 30; b++) {
        char buf[8];
        for (Item_no i : Save_Get(fg)[b]) {
            std::snprintf(buf, sizeof buf, "%04x", i);
            out << buf;
        }
        out << " ";
        for (u16 r : Save_Get(deposit)[b]) {
            std::snprintf(buf, sizeof buf, "%04x", r);
            out << buf;
        }
        out << "\n";
    }
    const std::string path = pi_test::source_dir() + "/tests/game/field/data/renewal_10_days.txt";
    const char* update = std::getenv("PI_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") pi_test::write_text(path, out.str());
    const std::string want = pi_test::read_text(path);
    ASSERT_FALSE(want.empty()) << path;
    std::istringstream a(out.str()), w(want);
    std::string la, lw;
    for (s32 b = 0; b < 30; b++) {
        std::getline(a, la);
        std::getline(w, lw);
        EXPECT_EQ(la, lw) << "block " << b % 5 + 1 << "," << b / 5 + 1;
    }
}

}  // namespace
