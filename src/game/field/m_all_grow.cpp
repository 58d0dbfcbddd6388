// The daily renewal's driver and its growth passes over the town and the
// islands: which mode runs, the calendar rules, the per-unit step lists,
// tree growth, spacing and thinning, and the island tree lines.
#include "m_all_grow.h"
#include "m_all_grow_carp.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "m_field_assessment.h"
#include "m_field_conv.h"
#include "m_field_info.h"
#include "services/m_debug.h"
#include "villagers/m_town_tune.h"
#include "libcq/qrand.h"
#include "services/gfxprint.h"
#include "pc_main.h"

#include <cstring>
#include <initializer_list>
#include "player_records/m_home_info_types.h"

// Brings the saved town and islands up to date when a scene 7 renewal is due, choosing between a
// first run, a daily run and a run after the clock went back. The mode picks a list of step
// functions, and these are tried on each unit of a block until one claims it. One mAGrw_grow_info
// travels through the blocks of a pass, carrying the current unit's surroundings and gathering
// totals for the placement calls that follow. Trees at stage 0 are marked before growth so that
// thinning afterwards can pick from them. The new renewal time is stored after growth, which still
// reads the old one.
u16* mFI_GetDepositP(s32 bx, s32 bz);
u32* mFM_GetBgName2Col(u16 bg);

namespace {

bool in_list(Item_no n, std::initializer_list<u16> list) {
    for (u16 v : list)
        if (v == n) return true;
    return false;
}

// Block numbers start at 1, so (1, 1) is entry 0. There is no bounds test; callers here loop x
// from 1 to 5 and z from 1 to 6.
Item_no* saved_grid(s32 bx, s32 bz) { return Save_Get(fg)[(bz - 1) * mFI_SAVED_BLOCKS_X + (bx - 1)]; }
u16* saved_rows(s32 bx, s32 bz) { return Save_Get(deposit)[(bz - 1) * mFI_SAVED_BLOCKS_X + (bx - 1)]; }

// The two module copies of the stage-0 marks (town and island).
u16 town_marks[16];
u16 island_marks[16];

// The same four values that mAGrw_KillTree_com writes.
bool dead_tree(Item_no n) { return n == 0x84E || n == 0x85C || n == 0x862 || n == 0x869; }

}  // namespace

// ---- the calendar ----

s32 mAGrw_IsClearTime(const lbRTC_time* t) {
    // Eight bytes of 0xFF mean that no time was stored; a single other byte makes it a real time.
    const u8* b = reinterpret_cast<const u8*>(t);
    for (s32 i = 0; i < 8; i++)
        if (b[i] != 0xFF) return 0;
    return 1;
}

s32 mAGrw_CheckFlowerTime(const lbRTC_time* now) {
    // Month and day become one number, 24 February being 224. The span from 10 December to 24
    // February crosses the new year, hence "or" rather than "and". The driver uses the result as
    // its snow flag.
    const s32 md = now->month * 100 + now->day;
    return (md >= 1210 || md <= 224) ? 1 : 0;
}

static void add_days(lbRTC_time* t, s32 days) {
    for (s32 i = 0; i < days; i++) {
        lbRTC_Add_DD(t, 1);
        // The weekday is advanced by hand with each day, 6 wrapping to 0.
        t->weekday = (u8)((t->weekday + 1) % 7);
    }
}

void mAGrw_GetNextRenewal(lbRTC_time* next, const lbRTC_time* last) {
    *next = *last;
    next->sec = 0;
    next->min = 0;
    // Finds the first six o'clock after the last renewal: 05:59 leads to 06:00 the same day, 06:00
    // to the next day. The hour has to be tested before it is overwritten.
    if (next->hour >= 6) add_days(next, 1);
    next->hour = 6;
}

s32 mAGrw_get_pastDays(const lbRTC_time* now, const lbRTC_time* next) {
    s32 days = 0;
    // Counts the six o'clock marks already passed, at most 6. With next on the 10th at 06:00 and
    // now on the 12th at 09:00, the 10th, 11th and 12th count, giving 3.
    for (s32 d = 0; d < 6; d++) {
        lbRTC_time t = *next;
        add_days(&t, d);
        // Still earlier than now (now not at or before t).
        if (lbRTC_IsOverTime(&t, now) == 1 && lbRTC_IsEqualTime(&t, now, 0x77) == 0)
            days++;
        else
            break;
    }
    return days;
}

s32 mAGrw_CheckSpoilKabuTime(const lbRTC_time* next, const lbRTC_time* now) {
    lbRTC_time t = *next;
    // Moves on to the coming weekday 0, so weekday 3 adds 4 days. A time already on weekday 0
    // stays, and the goods spoil once now is past it.
    if (t.weekday >= 1 && t.weekday <= 6) add_days(&t, 7 - t.weekday);
    return lbRTC_IsOverTime(&t, now) == 1 ? 1 : 0;
}

// Yes on weekday 0 alone, and then if no renewal was ever stored or the last one came after six
// today.
s32 mAGrw_CheckKabuPeddler(void) {
    const lbRTC_time& now = common_data.time.now_time;
    if (now.weekday != 0) return 0;
    const lbRTC_time& last = Save_Get(last_renewal);
    if (mAGrw_IsClearTime(&last)) return 1;
    lbRTC_time six = now;
    six.hour = 6;
    six.min = 0;
    six.sec = 0;
    return lbRTC_IsOverTime(&six, &last) == 1 ? 1 : 0;
}

// Leaves a request in the save, which the next mAGrw_RenewalFgItem passes on to the digging step.
void mAGrw_OrderSetHaniwa(void) { Save_Get(haniwa_order) = 1; }

void mAGrw_CheckMonumentOrder(void) { mMM_set_monument(); }

void mAGrw_ClearGrowInfo(mAGrw_grow_info* info) { std::memset(info, 0, sizeof(*info)); }

// ---- the driver ----

void mAGrw_RenewalFgItem(lbRTC_time* now) {
    if (Save_Get(scene_no) != 7) return;
    // Widened to s32 because the steps take it by pointer, then written back, so whatever they
    // leave in it is kept in the save.
    s32 order = Save_Get(haniwa_order);
    mAGrw_RenewalFgItem_ovl(now, &order);
    Save_Get(haniwa_order) = (u8)order;
    // Counted after the renewal, so the debug figures show its result.
    if (zurumode_flag > 1) mAGrw_SetDebugData();
}

namespace {

void renew_tail_common(lbRTC_time* now, s32 mode, s32 snow, s32 spoil, const lbRTC_time* next, s32* order,
                       mAGrw_cancel_grid cancel) {
    // Both are filled by the growth pass and then tell mMsm_DepositFossil where and how many, so
    // growth has to come first.
    u8 fossil_columns = 0;
    s32 fossils = 0;
    mAGrw_GrowFieldFgItem(now, next, snow, spoil, &fossil_columns, &fossils, mode);
    mAGr_GrowIslandFgItem(now, next, snow, spoil, mode);
    // Runs after growth, on the units as they now are, and before the calls that place things and
    // take cancel.
    mAGrw_SetCancelUtInfo(cancel);
    mMsm_DepositFossil(fossil_columns, fossils, cancel, mode);
    mAGrw_SetDigItem(mAGrw_GetSSInfo(), order, cancel);
    const s32 slot = common_data.player_no;
    mAGrw_SetShineGround_player(mAGrw_GetSSInfo(), slot);
    mAGrw_SetMoneyStone(mAGrw_GetSSInfo(), Save_Get(fg));
    mAGrw_SetMoneyStone_player(mAGrw_GetSSInfo(), slot);
}

}  // namespace

namespace {

// Weeds and buried units of the town's saved blocks, for the renewal's log.
void count_town(s32* weeds, s32* buried) {
    *weeds = *buried = 0;
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
        for (s32 u = 0; u < 256; u++) {
            const Item_no item = Save_Get(fg)[b][u];
            *weeds += item >= 0x08 && item <= 0x0A;
            *buried += (Save_Get(deposit)[b][u >> 4] >> (u & 15)) & 1;
        }
    }
}

void log_renewal(s32 mode, s32 weeds, s32 buried) {
    s32 weeds_now = 0, buried_now = 0;
    count_town(&weeds_now, &buried_now);
    // Indexed by mode, so the order has to match the mode values.
    static const char* const names[] = {"first", "daily", "clock set back"};
    // Prints the stored date, so the driver has to save the new time before it logs.
    const lbRTC_time& t = Save_Get(last_renewal);
    pc_log("[PC] renewal: %s on %04d-%02d-%02d; weeds %d -> %d, buried %d -> %d\n", names[mode], t.year, t.month,
           t.day, weeds, weeds_now, buried, buried_now);
}

}  // namespace

// Grass clearing and melting come before the hold test, so they happen even when a hold stops the
// rest. A missing last time means a first run, a last time later than now means the clock went
// back, and otherwise the daily run starts once now is past the next six o'clock.
void mAGrw_RenewalFgItem_ovl(lbRTC_time* now, s32* order) {
    if (Save_Get(scene_no) != 7) return;
    s32 weeds = 0, buried = 0;
    count_town(&weeds, &buried);
    const s32 snow = mAGrw_CheckFlowerTime(now);
    if (Save_Get(clear_grass)) mAGrw_ClearGrass();
    if (snow == 0) mAGrw_AllMeltSnowman();
    if (common_data.field_renewal_hold == 1) return;

    static mAGrw_cancel_grid cancel;
    lbRTC_time last = Save_Get(last_renewal);
    mAGrw_dump_info dump;
    s32 mode = -1;
    if (mAGrw_IsClearTime(&last)) {
        mode = mAGrw_MODE_FIRST;
        *order = 1;
    } else if (lbRTC_IsOverTime(&last, now) == -1) {
        mode = mAGrw_MODE_BACK;
    }
    if (mode >= 0) {
        lbRTC_time next;
        // These two modes have no next renewal, so the time is filled with the "not stored"
        // pattern; the day count does not read it here.
        std::memset(&next, 0xFF, sizeof(next));
        mAGrw_SearchDump(&dump);
        renew_tail_common(now, mode, snow, 0, &next, order, cancel);
        mAGrw_SetCarp(&last);
        mAGrw_ZuruSpoilKabu(now);
        // Must follow growth, because past_days_for compares today with the old stored day.
        Save_Get(last_renewal) = *now;
        mFAs_SetFieldRank();
        log_renewal(mode, weeds, buried);
    } else {
        lbRTC_time next;
        mAGrw_GetNextRenewal(&next, &last);
        if (lbRTC_IsOverTime(&next, now) == 1) {
            const s32 spoil = mAGrw_CheckSpoilKabuTime(&next, now);
            // Taken before growth changes the units; mAGrw_ClearDump and mAGrw_SetItemDump use it
            // further down.
            mAGrw_SearchDump(&dump);
            renew_tail_common(now, mAGrw_MODE_DAILY, snow, spoil, &next, order, cancel);
            mAGrw_SpoilAllPossession(spoil);
            mAGrw_ClearDump(&dump, &next, now);
            // Skipped when a clearing was requested, or new grass would appear in the same renewal
            // that removed the old.
            if (!Save_Get(clear_grass)) mAGrw_SetGrass(now, &next, cancel);
            mAGrw_SetSpecialFlower(cancel);
            mAGrw_CheckMonumentOrder();
            mAGrw_SetCarp(&last);
            mPB_force_set_keep_item();
            mAGrw_SetItemDump(&dump);
            Save_Get(last_renewal) = *now;
            mFAs_SetFieldRank();
            log_renewal(mAGrw_MODE_DAILY, weeds, buried);
        }
    }
    // The request is spent here, after the grass test above has read it.
    Save_Get(clear_grass) = 0;
}

// ---- the step lists ----

namespace {

// A step that returns 1 ends the list for its unit; with another result the next step runs.
typedef s32 (*grow_step)(Item_no*, mAGrw_grow_info*);
s32 melt_step(Item_no* u, mAGrw_grow_info* i) { return mAGrw_MeltSnowman(u, i); }

const grow_step list_first[] = {mAGrw_GrowPlant_First,     mAGrw_ClearShineGround, mAGrw_RecordHoneycombTree,
                                mAGrw_RecordFtrTree,       mAGrw_RecordDepositFossil, mAGrw_CountMoneyTree,
                                mAGrw_CheckMoneyStone,     melt_step};
// Order matters. mAGrw_GrowPlant returns 1 for ordinary trees, flowers and weeds, so the steps
// after it see the units it did not claim.
const grow_step list_daily[] = {mAGrw_ClearSpoiledKabu, mAGrw_SpoilKabu,           mAGrw_GrowPlant,
                                melt_step,              mAGrw_ClearShineGround,    mAGrw_RecordHoneycombTree,
                                mAGrw_RecordFtrTree,    mAGrw_RecordDepositFossil, mAGrw_CountMoneyTree,
                                mAGrw_CheckMoneyStone};
const grow_step list_island_first[] = {mAGrw_GrowPlant_First};
const grow_step list_island_daily[] = {mAGrw_ClearSpoiledKabu, mAGrw_SpoilKabu, mAGrw_GrowPlant};

struct step_list {
    // The length is kept by hand in the table below and has to match the array, since the loop
    // trusts it.
    const grow_step* steps;
    s32 n;
};
// Entries 0 to 2 are the town by mode, 3 to 5 the islands as mode + 3. A clock set back shares the
// first-run lists, so trees do not grow then.
const step_list lists[6] = {
    {list_first, 8},        {list_daily, 10},       {list_first, 8},
    {list_island_first, 1}, {list_island_daily, 3}, {list_island_first, 1},
};

s32 past_days_for(const lbRTC_time* now, const lbRTC_time* next, s32 mode) {
    if (mode == mAGrw_MODE_DAILY) return mAGrw_get_pastDays(now, next);
    // 0 if the clock went back within the same day of the month, otherwise -1.
    if (mode == mAGrw_MODE_BACK) return now->day == Save_Get(last_renewal).day ? 0 : -1;
    return 0;
}

}  // namespace

void mAGrw_GrowBlockFgItem(Item_no* grid, const u32* cols, u16* buried_rows, mAGrw_grow_info* info, s32 list) {
    if (list < 0 || list > 5 || grid == nullptr || cols == nullptr) return;
    const step_list& l = lists[list];
    for (s32 uz = 0; uz < 16; uz++) {
        for (s32 ux = 0; ux < 16; ux++) {
            const s32 u = uz * 16 + ux;
            // Without a row table the units count as not buried, whereas a missing grid or cols
            // stops the whole call.
            info->buried = buried_rows != nullptr ? (buried_rows[uz] >> ux) & 1 : 0;
            info->unit_x = ux;
            info->unit_z = uz;
            // Units are 40 wide, so the middle of unit 3 lies 20 + 120 = 140 from the block's
            // edge.
            const xyz_t centre = {info->block_x * mFI_BLOCK_SIZE + 20.0f + 40.0f * ux, 0.0f,
                                  info->block_z * mFI_BLOCK_SIZE + 20.0f + 40.0f * uz};
            info->plant = mCoBG_Attribute2CheckPlant(mCoBG_ColAttr(cols[u]), &centre);
            info->layer = mCoBG_GetLayer(&centre);
            // Steps share the unit, so a later one sees what an earlier one wrote.
            for (s32 s = 0; s < l.n; s++)
                if (l.steps[s](&grid[u], info) == 1) break;
        }
    }
}

void mAGrw_ClearAroundBlockInfo(mAGrw_grow_info* info) {
    for (auto& n : info->near) n = nullptr;
}

// c and r count from 0. The order is up, down, left, right, as mAGrw_CheckNearTree expects, and
// sides on the town's edge stay null.
void mAGrw_SetAroundBlockInfo(mAGrw_grow_info* info, s32 c, s32 r) {
    mAGrw_ClearAroundBlockInfo(info);
    if (r > 0) info->near[0] = Save_Get(fg)[(r - 1) * 5 + c];
    if (r < 5) info->near[1] = Save_Get(fg)[(r + 1) * 5 + c];
    if (c > 0) info->near[2] = Save_Get(fg)[r * 5 + c - 1];
    if (c < 4) info->near[3] = Save_Get(fg)[r * 5 + c + 1];
}

void mAGrw_GrowFieldFgItem(const lbRTC_time* now, const lbRTC_time* next, s32 snow, s32 spoil, u8* fossil_columns,
                           s32* fossils, s32 mode) {
    mAGrw_grow_info info;
    // Cleared once for the whole town: the totals in info add up over all 30 blocks.
    mAGrw_ClearGrowInfo(&info);
    info.past_days = past_days_for(now, next, mode);
    info.snow_season = snow;
    info.spoil = spoil;
    for (s32 z = 1; z <= 6; z++) {
        for (s32 x = 1; x <= 5; x++) {
            Item_no* grid = saved_grid(x, z);
            // Has to run before growth, which moves trees on from stage 0.
            mAGrw_SetTree0Info(town_marks, grid);
            info.block_x = x;
            info.block_z = z;
            // Lets palms grow in the last row of blocks; elsewhere in the town mAGrw_GrowTree
            // kills them.
            info.bottom_row = z == 6;
            const u32* cols = mFI_GetBkNum2ColTop(x, z);
            if (cols != nullptr) {
                // Neighbour grids matter just for the spacing test in the daily list. They point
                // at the live save, so blocks handled earlier already show today's growth.
                if (mode == mAGrw_MODE_DAILY)
                    mAGrw_SetAroundBlockInfo(&info, x - 1, z - 1);
                else
                    mAGrw_ClearAroundBlockInfo(&info);
                mAGrw_GrowBlockFgItem(grid, cols, saved_rows(x, z), &info, mode);
            }
            u8 plain = 0, other = 0;
            mAGrw_ResetTree0Info(town_marks, &plain, &other, grid);
            // Runs even if the block had no cols and growth was skipped. The town limit is 32
            // trees a block.
            mAGrw_ThinTree(grid, town_marks, plain, other, 32);
        }
    }
    *fossil_columns = info.fossil_columns;
    *fossils = info.fossils;
    // These wait until the totals from all blocks are in.
    mAGrw_SetHoneycombTree(info.honeycomb_columns);
    mAGrw_SetFtrTree(info.ftr_columns);
    mAGrw_SetMoneyTree(info.money_trees);
}

// ---- islands ----

void mAGr_GrowIslandFgItem_house_idx(const lbRTC_time* now, const lbRTC_time* next, s32 house, s32 snow, s32 spoil,
                                     s32 mode) {
    mISL_island& isl = Save_Get(homes)[house].island;
    mAGrw_grow_info info;
    mAGrw_ClearGrowInfo(&info);
    info.past_days = past_days_for(now, next, mode);
    info.spoil = spoil;
    info.snow_season = snow;
    // Makes both island blocks count as bottom row, so palms grow in either.
    info.bottom_row = 1;
    info.block_z = 8;
    s32 xs[2];
    mFI_GetIslandBlockNumX(xs);
    for (s32 b = 0; b < 2; b++) {
        Item_no* grid = isl.fg[b];
        mAGrw_SetTree0Info(island_marks, grid);
        info.block_x = xs[b];
        // The mask keeps the variant within 0 to 3. Variant 2 gives 118 for the first block and
        // 114 for the second.
        const u32* cols = mFM_GetBgName2Col((u16)((b == 0 ? 116 : 112) + (isl.bg_variant[b] & 3)));
        if (cols != nullptr) {
            mAGrw_ClearAroundBlockInfo(&info);
            if (mode == mAGrw_MODE_DAILY) {
                // The two blocks touch: the second is to the right of the first and the first to
                // the left of the second. The other sides stay null.
                if (b == 0) info.near[3] = isl.fg[1];
                if (b == 1) info.near[2] = isl.fg[0];
            }
            mAGrw_GrowBlockFgItem(grid, cols, isl.deposit[b], &info, mode + 3);
        }
        u8 plain = 0, other = 0;
        mAGrw_ResetTree0Info(island_marks, &plain, &other, grid);
        // Islands allow 15 trees a block, under half the town's limit.
        mAGrw_ThinTree(grid, island_marks, plain, other, 15);
    }
}

void mAGr_GrowIslandFgItem(const lbRTC_time* now, const lbRTC_time* next, s32 snow, s32 spoil, s32 mode) {
    for (s32 h = 0; h < 4; h++)
        if (Save_Get(homes)[h].island.host_house != -1)
            mAGr_GrowIslandFgItem_house_idx(now, next, h, snow, spoil, mode);
    // A second loop, so the row limit works on trees that have already grown and been thinned.
    // Houses whose host_house is -1 are skipped in both.
    for (s32 h = 0; h < 4; h++)
        if (Save_Get(homes)[h].island.host_house != -1) mAGrw_LimitTreeLineIsland(Save_Get(homes)[h].island.fg);
}

// Leaves at most 3 trees in each row of 32 units across both blocks, giving up the earliest stages
// first. With one tree in class 0 and four in class 1 the excess is 2: the class 0 tree dies, then
// one of the four picked at random.
void mAGrw_LimitTreeLineIsland(mFM_fg_block* grids) {
    static s32 (*const classes[5])(Item_no) = {mAGrw_CheckTree000, mAGrw_CheckTree001, mAGrw_CheckTree002,
                                               mAGrw_CheckTree003, mAGrw_CheckTree004};
    for (s32 row = 0; row < 16; row++) {
        // Joins the two grids into one row: i = 18 in row 2 is grids[1][34].
        auto unit = [&](s32 i) -> Item_no& { return grids[i / 16][row * 16 + i % 16]; };
        auto class_of = [&](Item_no n) {
            for (s32 c = 0; c < 5; c++)
                if (classes[c](n)) return c;
            return -1;
        };
        s32 count[5] = {};
        s32 total = 0;
        for (s32 i = 0; i < 32; i++) {
            const s32 c = class_of(unit(i));
            if (c >= 0) {
                count[c]++;
                total++;
            }
        }
        if (total <= 3) continue;
        s32 excess = total - 3;
        bool done[5] = {};
        for (s32 c = 0; c < 5 && excess > 0; c++) {
            // Stops instead of trying the next class, so a later stage is not wiped out while an
            // earlier one still has trees.
            if (count[c] > excess) break;
            for (s32 i = 0; i < 32; i++)
                if (class_of(unit(i)) == c) mAGrw_KillTree_com(&unit(i));
            done[c] = true;
            excess -= count[c];
            count[c] = 0;
        }
        for (s32 c = 0; c < 5 && excess > 0; c++) {
            // Classes already removed whole must not be drawn from again.
            if (done[c] || count[c] == 0) continue;
            while (excess > 0 && count[c] > 0) {
                // Picks the n-th remaining tree of the class, which relies on fqrand staying below
                // 1.
                s32 n = (s32)(fqrand() * (f32)count[c]);
                for (s32 i = 0; i < 32; i++) {
                    if (class_of(unit(i)) != c) continue;
                    if (n-- == 0) {
                        // The dead value belongs to none of the five classes, so the next draw
                        // passes over it and the lowered count still matches the row.
                        mAGrw_KillTree_com(&unit(i));
                        break;
                    }
                }
                count[c]--;
                excess--;
            }
        }
    }
}

// ---- tree kinds ----

s32 mAGrw_CheckTree000(Item_no n) {
    // The first value of each family; the next three checks list the same families one value
    // further on. So 0x805 is followed by 0x806, 0x807 and 0x808, and 0x809 to 0x80C fall in
    // mAGrw_CheckTree004.
    return in_list(n, {0x800, 0x805, 0x80D, 0x815, 0x81D, 0x825, 0x82D, 0x832, 0x837, 0x84F, 0x854, 0x85D, 0x863});
}
s32 mAGrw_CheckTree001(Item_no n) {
    return in_list(n, {0x801, 0x806, 0x80E, 0x816, 0x81E, 0x826, 0x82E, 0x833, 0x838, 0x850, 0x855, 0x85E, 0x864});
}
s32 mAGrw_CheckTree002(Item_no n) {
    return in_list(n, {0x802, 0x807, 0x80F, 0x817, 0x81F, 0x827, 0x82F, 0x834, 0x839, 0x851, 0x856, 0x85F, 0x865});
}
s32 mAGrw_CheckTree003(Item_no n) {
    return in_list(n, {0x803, 0x808, 0x810, 0x818, 0x820, 0x828, 0x830, 0x835, 0x83A, 0x852, 0x857, 0x860, 0x866});
}
s32 mAGrw_CheckSpecialTree(Item_no n) {
    return in_list(n, {0x5E, 0x5F, 0x60, 0x61, 0x69, 0x78, 0x79, 0x7A, 0x7F, 0x80, 0x81, 0x82});
}
s32 mAGrw_CheckTree004(Item_no n) {
    // Takes in the special trees as well, so they count towards an island row although
    // mAGrw_CheckTree does not accept them.
    return n == 0x804 || (n >= 0x809 && n <= 0x80C) || (n >= 0x811 && n <= 0x814) || (n >= 0x819 && n <= 0x81C) ||
           (n >= 0x821 && n <= 0x824) || (n >= 0x829 && n <= 0x82C) || n == 0x831 || n == 0x836 || n == 0x83B ||
           n == 0x853 || (n >= 0x858 && n <= 0x85B) || n == 0x861 || n == 0x867 || n == 0x868 ||
           mAGrw_CheckSpecialTree(n);
}
s32 mAGrw_CheckTree(Item_no n) {
    // The gaps leave out the flowers and the four dead values, so a dead tree no longer counts as
    // a tree.
    return (n >= 0x800 && n <= 0x83B) || (n >= 0x84F && n <= 0x85B) || (n >= 0x85D && n <= 0x861) ||
           (n >= 0x863 && n <= 0x868);
}
s32 mAGrw_CheckStump(Item_no n) { return (n >= 0x01 && n <= 0x04) || (n >= 0x70 && n <= 0x77) || (n >= 0x7B && n <= 0x7E); }

namespace {
// Eight values in a row: the first stage, three more, and the four that count as class 4. 0x805
// covers up to 0x80C, right before 0x80D.
bool family(Item_no n, Item_no first) { return n >= first && n <= first + 7; }
// The two unused arguments give all the checks one signature, so they can sit in one table with
// the palm and cedar checks that need them.
s32 check_apple(Item_no n, s32, s32) { return family(n, 0x805); }
s32 check_chestnut(Item_no n, s32, s32) { return family(n, 0x825); }
s32 check_pear(Item_no n, s32, s32) { return family(n, 0x81D); }
s32 check_peach(Item_no n, s32, s32) { return family(n, 0x815); }
s32 check_orange(Item_no n, s32, s32) { return family(n, 0x80D); }
s32 check_normal(Item_no n, s32, s32) { return n >= 0x800 && n <= 0x804; }
s32 check_money(Item_no n, s32, s32) { return (n >= 0x82D && n <= 0x83B) || (n >= 0x84F && n <= 0x853); }
s32 check_gold(Item_no n, s32, s32) { return n >= 0x863 && n <= 0x867; }
}  // namespace

s32 mAGrw_CheckPalmTree(Item_no n, s32, s32 bottom) { return n >= 0x854 && n <= 0x85B && bottom == 1; }
s32 mAGrw_CheckCedarTree(Item_no n, s32 layer, s32) { return n >= 0x85D && n <= 0x861 && layer > 0; }

// A checkerboard: 1 where ux + uz is odd. Two units that share a side never get the same answer.
s32 mAGrw_GetTreeGrowCond(s32 ux, s32 uz) { return (ux & 1) ^ (uz & 1); }

// Steps one row back, or at row 0 into row 15 of the block above; null when that block is not
// given. The other three do the same for their sides. unit must really sit at (ux, uz) of a 16 by
// 16 grid, as the pointer is moved without a check.
Item_no* mAGrw_GetUpUt(Item_no* unit, Item_no* near, s32 ux, s32 uz) {
    if (uz > 0) return unit - 16;
    return near != nullptr ? &near[15 * 16 + ux] : nullptr;
}
Item_no* mAGrw_GetDownUt(Item_no* unit, Item_no* near, s32 ux, s32 uz) {
    if (uz < 15) return unit + 16;
    return near != nullptr ? &near[ux] : nullptr;
}
Item_no* mAGrw_GetLeftUt(Item_no* unit, Item_no* near, s32 ux, s32 uz) {
    if (ux > 0) return unit - 1;
    return near != nullptr ? &near[uz * 16 + 15] : nullptr;
}
Item_no* mAGrw_GetRightUt(Item_no* unit, Item_no* near, s32 ux, s32 uz) {
    if (ux < 15) return unit + 1;
    return near != nullptr ? &near[uz * 16] : nullptr;
}

void mAGrw_KillTree_com(Item_no* unit) {
    // Indexed by tree type, with the mask keeping the index inside the table.
    static const Item_no dead[4] = {0x84E, 0x85C, 0x862, 0x869};
    *unit = dead[FGTreeType_check(*unit) & 3];
}

s32 mAGrw_KillTree(Item_no* unit) {
    // Special trees are not in this test, so they stay and the result is 0.
    if (!mAGrw_CheckTree(*unit)) return 0;
    mAGrw_KillTree_com(unit);
    return 1;
}

Item_no mAGrw_KillTree(Item_no item) {
    mAGrw_KillTree(&item);
    return item;
}

// Spacing test for stage 0 trees; others pass with 1. A result of 0 tells mAGrw_GrowTree to stop
// at once.
s32 mAGrw_CheckNearTree(Item_no* unit, mAGrw_grow_info* info, s32 ux, s32 uz) {
    if (!mAGrw_CheckTree000(*unit)) return 1;
    Item_no* around[4] = {mAGrw_GetUpUt(unit, info->near[0], ux, uz), mAGrw_GetDownUt(unit, info->near[1], ux, uz),
                          mAGrw_GetLeftUt(unit, info->near[2], ux, uz), mAGrw_GetRightUt(unit, info->near[3], ux, uz)};
    // On odd squares a tree, special tree or stump on one side is enough to kill. Of two stage 0
    // trees side by side the odd one therefore dies and the even one stays.
    if (mAGrw_GetTreeGrowCond(ux, uz) == 1) {
        for (Item_no* n : around) {
            if (n == nullptr) continue;
            if (mAGrw_CheckTree(*n) || mAGrw_CheckSpecialTree(*n) || mAGrw_CheckStump(*n)) {
                mAGrw_KillTree_com(unit);
                return 0;
            }
        }
        return 1;
    }
    for (Item_no* n : around) {
        if (n == nullptr) continue;
        // On even squares a stage 0 neighbour is tolerated, while later stages, special trees and
        // stumps kill. The result is still 1, but the dead value matches no family in
        // mAGrw_GrowTree and is left as it is.
        if ((mAGrw_CheckTree(*n) && !mAGrw_CheckTree000(*n)) || mAGrw_CheckSpecialTree(*n) || mAGrw_CheckStump(*n))
            mAGrw_KillTree_com(unit);
    }
    return 1;
}

s32 mAGrw_GrowTree(Item_no* unit, mAGrw_grow_info* info, s32 ux, s32 uz, s32 plant, s32 past, s32 layer,
                   s32 bottom) {
    if (!mAGrw_CheckTree(*unit)) return 0;
    if (!mAGrw_CheckNearTree(unit, info, ux, uz)) return 1;
    typedef s32 (*kind_check)(Item_no, s32, s32);
    // The ranges do not overlap, so the order does not change the outcome. Palms and cedars match
    // just where they may grow.
    static const kind_check kinds[10] = {check_apple, check_chestnut,      check_pear,          check_peach,
                                         check_orange, check_normal,       check_money,         mAGrw_CheckPalmTree,
                                         mAGrw_CheckCedarTree, check_gold};
    for (kind_check k : kinds) {
        if (k(*unit, layer, bottom)) {
            *unit = bg_item_fg_sub_tree_grow(*unit, past - 1, plant);
            return 1;
        }
    }
    const Item_no n = *unit;
    // A palm off the bottom row or a cedar on layer 0 or below matched nothing above and dies
    // here. Other unmatched trees, such as 0x868, stay and still count as handled.
    if ((n >= 0x854 && n <= 0x85B && bottom == 0) || (n >= 0x85D && n <= 0x861 && layer <= 0)) mAGrw_KillTree_com(unit);
    return 1;
}

s32 aAGrw_GrowFlower(Item_no* unit) {
    const Item_no n = *unit;
    // The first nine values become their partner nine further on, 0x83C turning into 0x845. Those
    // already there do not change but still report 1, so the caller treats them as dealt with.
    if (n >= 0x83C && n <= 0x844) {
        *unit = (Item_no)(n + 9);
        return 1;
    }
    return (n >= 0x83C && n <= 0x84D) || n == 0x92;
}

// Follows info->plant: at -1 plants are removed, at 0 trees die and dead ones vanish, and at other
// values trees grow. Flowers are handled before the test for 0, so they grow there too. A result
// of 1 ends the unit's step list.
s32 mAGrw_GrowPlant(Item_no* unit, mAGrw_grow_info* info) {
    // The value on entry, kept because the steps below rewrite the unit. A tree killed in this
    // pass is judged by its old value, so it stands dead until the next daily run removes it.
    const Item_no n = *unit;
    if (n >= 0x1000) return 0;
    if (n >= 0x800 && n <= 0x8FF) {
        if (info->plant == -1) {
            *unit = 0;
            return 1;
        }
        if (aAGrw_GrowFlower(unit)) return 1;
        if (info->plant == 0) {
            if (mAGrw_CheckTree(n)) {
                mAGrw_KillTree_com(unit);
                return 1;
            }
            if (dead_tree(n)) {
                *unit = 0;
                return 1;
            }
            return 0;
        }
        if (mAGrw_GrowTree(unit, info, info->unit_x, info->unit_z, info->plant, info->past_days, info->layer,
                           info->bottom_row))
            return 1;
        if (dead_tree(n)) {
            *unit = 0;
            return 1;
        }
        return 0;
    }
    // Weeds report 1 whether they are removed or stay.
    if (n >= 0x08 && n <= 0x0A) {
        if (info->plant == -1) *unit = 0;
        return 1;
    }
    return 0;
}

s32 mAGrw_GrowPlant_First(Item_no* unit, mAGrw_grow_info* info) {
    const Item_no n = *unit;
    // Trees are not touched in this mode; flowers alone move on, and nothing does where plant is
    // -1.
    if (n < 0x800 || n > 0x8FF || info->plant == -1) return 0;
    return aAGrw_GrowFlower(unit);
}

// ---- thinning ----

void mAGrw_SetTree0Info(u16* marks, const Item_no* grid) {
    for (s32 z = 0; z < 16; z++) {
        marks[z] = 0;
        for (s32 x = 0; x < 16; x++)
            if (mAGrw_CheckTree000(grid[z * 16 + x])) marks[z] |= (u16)(1u << x);
    }
}

namespace {
// Two groups that thinning gives up before the other kinds.
bool plain_tree(Item_no n) { return (n >= 0x800 && n <= 0x804) || (n >= 0x85D && n <= 0x861); }
}  // namespace

void mAGrw_ResetTree0Info(u16* marks, u8* plain, u8* other, const Item_no* grid) {
    *plain = *other = 0;
    for (s32 z = 0; z < 16; z++) {
        for (s32 x = 0; x < 16; x++) {
            // Looks at marked units alone, so a tree past stage 0 before this pass is never
            // counted for thinning.
            if (!((marks[z] >> x) & 1)) continue;
            const Item_no n = grid[z * 16 + x];
            if (dead_tree(n)) {
                // A tree that growth just killed gives up its mark, or it could be drawn and
                // killed again. An empty unit keeps its mark but is not counted.
                marks[z] &= (u16)~(1u << x);
            } else if (plain_tree(n)) {
                (*plain)++;
            } else if (n != 0) {
                (*other)++;
            }
        }
    }
}

void mAGrw_KillTree0(Item_no* grid, u16* marks, s32* plain, s32* other) {
    // Plain trees go first; the others are drawn from once no plain ones are left.
    const bool want_plain = *plain > 0;
    s32* count = want_plain ? plain : other;
    if (*count <= 0) return;
    s32 n = (s32)(fqrand() * (f32)*count);
    for (s32 u = 0; u < 256; u++) {
        const s32 x = u & 15, z = u >> 4;
        if (!((marks[z] >> x) & 1)) continue;
        const Item_no item = grid[u];
        const bool is_plain = plain_tree(item);
        // Must accept exactly the units mAGrw_ResetTree0Info counted, or n would point past the
        // last candidate and nothing would be killed.
        if (want_plain ? !is_plain : (is_plain || item == 0)) continue;
        if (n-- == 0) {
            marks[z] &= (u16)~(1u << x);
            mAGrw_KillTree_com(&grid[u]);
            break;
        }
    }
    (*count)--;
}

void mAGrw_ThinTree(Item_no* grid, u16* marks, s32 plain, s32 other, s32 limit) {
    s32 trees = 0;
    for (s32 u = 0; u < 256; u++) trees += mAGrw_CheckTree(grid[u]) || mAGrw_CheckSpecialTree(grid[u]);
    // All trees count against the limit, but just the marked ones may die. With 40 trees, a limit
    // of 32 and 5 marked, the excess is 8, five are killed and 35 remain.
    s32 excess = trees - limit;
    s32 budget = plain + other;
    while (excess > 0 && budget > 0) {
        mAGrw_KillTree0(grid, marks, &plain, &other);
        excess--;
        budget--;
    }
}

// ---- debug counts ----

namespace {
struct debug_counts {
    s32 fossils;
    s32 haniwa;
    // Pairs of block x and z. Block numbers start at 1, so a pair of zeros means a free slot.
    u8 fossil_blocks[5][2];
    u8 haniwa_blocks[3][2];
} debug_data;

void enter_block(u8 (*list)[2], s32 n, s32 x, s32 z) {
    for (s32 i = 0; i < n; i++) {
        // A block is listed once however many finds it has. When the list is full further blocks
        // are dropped, while the totals still count them.
        if (list[i][0] == x && list[i][1] == z) return;
        if (list[i][0] == 0 && list[i][1] == 0) {
            list[i][0] = (u8)x;
            list[i][1] = (u8)z;
            return;
        }
    }
}
}  // namespace

void mAGrw_SetDebugData(void) {
    // Needed on each run, as the totals and block lists are added to, not replaced.
    std::memset(&debug_data, 0, sizeof(debug_data));
    for (s32 z = 1; z <= 6; z++) {
        for (s32 x = 1; x <= 5; x++) {
            const Item_no* grid = saved_grid(x, z);
            const u16* rows = saved_rows(x, z);
            for (s32 u = 0; u < 256; u++) {
                // Items lying on the surface are passed over; only buried ones count.
                if (!((rows[u >> 4] >> (u & 15)) & 1)) continue;
                if (grid[u] == 0x2511) {
                    debug_data.fossils++;
                    enter_block(debug_data.fossil_blocks, 5, x, z);
                } else if (grid[u] >= 0x15B0 && grid[u] <= 0x17AB) {
                    debug_data.haniwa++;
                    enter_block(debug_data.haniwa_blocks, 3, x, z);
                }
            }
        }
    }
}

void mAGrw_PrintFossilHaniwa_debug(gfxprint* p) {
    const auto& d = debug_data;
    gfxprint_color(p, 240, 50, 50, 255);
    gfxprint_locate8x8(p, 3, 17);
    gfxprint_printf(p, "%4d %1d%1d %1d%1d %1d%1d %1d%1d ", d.fossils, d.fossil_blocks[0][0], d.fossil_blocks[0][1],
                    d.fossil_blocks[1][0], d.fossil_blocks[1][1], d.fossil_blocks[2][0], d.fossil_blocks[2][1],
                    d.fossil_blocks[3][0], d.fossil_blocks[3][1]);
    // The first part is 17 characters wide with a total of up to four digits, so from column 3 the
    // line carries on exactly at column 20. Unused block slots show as 00.
    gfxprint_locate8x8(p, 20, 17);
    gfxprint_printf(p, "%1d%1d %4d %1d%1d %1d%1d %1d%1d", d.fossil_blocks[4][0], d.fossil_blocks[4][1], d.haniwa,
                    d.haniwa_blocks[0][0], d.haniwa_blocks[0][1], d.haniwa_blocks[1][0], d.haniwa_blocks[1][1],
                    d.haniwa_blocks[2][0], d.haniwa_blocks[2][1]);
}
