// Money rocks, the weekly reset rock and shining spots: one position of each
// per player slot, only the current player's in the item layer.
#include "m_all_grow.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"

#include <cstring>

namespace {

s32 pick(s32 count) { return (s32)(fqrand() * (f32)count); }
// The rock forms lie at fixed distances: plain 0x63 to 0x67, plus 7 for a money rock, plus 0x20
// for a reset rock. Changing one range breaks the conversions back.
bool plain_rock(Item_no n) { return n >= 0x63 && n <= 0x67; }
bool money_rock(Item_no n) { return n >= 0x6A && n <= 0x6F; }
// Does no range check: block 0 would index before the first saved block, so callers test the
// position with mAGrw_CheckSSPosValid first. Block (2, 3), unit (4, 5) gives grid 11, unit 84.
Item_no* unit_of(const mAGrw_SSPosInfo& p) {
    return &Save_Get(fg)[(p.block_z - 1) * 5 + (p.block_x - 1)][p.unit_z * 16 + p.unit_x];
}
// The weekday is worked out because mAGrw_SetResetStone counts back from it to Sunday. The time of
// day is left at midnight.
lbRTC_time ymd_time(const lbRTC_ymd& d) {
    lbRTC_time t = {};
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    t.weekday = (u8)lbRTC_Week(d.year, d.month, d.day);
    return t;
}
lbRTC_ymd time_ymd(const lbRTC_time& t) { return {t.year, t.month, t.day}; }
// A coarse test that turns away zeroed dates; it does not look at the length of the month.
bool valid_date(const lbRTC_ymd& d) {
    return d.year >= 2001 && d.year <= 2098 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31;
}

}  // namespace

mAGrw_SSInfo* mAGrw_GetSSInfo(void) { return &Save_Get(ss_info); }

// Block numbers start at 1, so block 0, 0 marks a free position. The unit fields cannot be the
// mark because 0 is a real unit.
void mAGrw_ClearSSPosInfo_com(mAGrw_SSPosInfo* pos) { *pos = {0, 0, 0, 0}; }
s32 mAGrw_CheckFreeSSPosInfo_com(const mAGrw_SSPosInfo* pos) { return pos->block_x == 0 && pos->block_z == 0; }
// Free positions fail this test, and so do positions out of range that
// mAGrw_CheckFreeSSPosInfo_com counts as taken.
s32 mAGrw_CheckSSPosValid(const mAGrw_SSPosInfo* p) {
    return p->block_x >= 1 && p->block_x <= 5 && p->block_z >= 1 && p->block_z <= 6 && p->unit_x <= 15 &&
           p->unit_z <= 15;
}

// Three runs of five ids lead back to the same plain rocks: 0x85, 0x8A and 0x8F all become 0x65.
// Other items come back unchanged.
Item_no mAGrw_RstStone2Stone(Item_no n) {
    if (n >= 0x83 && n <= 0x87) return (Item_no)(n - 0x20);
    if (n >= 0x88 && n <= 0x8C) return (Item_no)(n - 0x25);
    if (n >= 0x8D && n <= 0x91) return (Item_no)(n - 0x2A);
    return n;
}

// ---- shining spots ----

void mAGrw_GetDepositAbleFlatNum(u8* free_count, u8* flat_count, const Item_no* grid, const u32* cols,
                                 const u16* cancel_rows) {
    *free_count = *flat_count = 0;
    // The flat units are a subset of the free ones: a unit must pass the cancel, empty and ground
    // tests before its slope is looked at.
    for (s32 u = 0; u < 256; u++) {
        if ((cancel_rows[u >> 4] >> (u & 15)) & 1) continue;
        if (grid[u] != 0 || !mCoBG_CheckHole_OrgAttr(mCoBG_ColAttr(cols[u]))) continue;
        (*free_count)++;
        const u32 w = cols[u];
        const u32 c = mCoBG_ColCenter(w);
        // A unit is flat when its four corner values equal the centre value.
        if (mCoBG_ColUL(w) == c && mCoBG_ColDL(w) == c && mCoBG_ColDR(w) == c && mCoBG_ColUR(w) == c &&
            !mCoBG_CheckSandHole_ClData(w))
            (*flat_count)++;
    }
}

namespace {

// Repeats the tests of the flat count in mAGrw_GetDepositAbleFlatNum. If the two drift apart, the
// drawn unit may not be found and the position stays free.
bool flat_free_unit(const Item_no* grid, const u32* cols, const u16* cancel, s32 u) {
    if ((cancel[u >> 4] >> (u & 15)) & 1) return false;
    if (grid[u] != 0 || !mCoBG_CheckHole_OrgAttr(mCoBG_ColAttr(cols[u]))) return false;
    const u32 w = cols[u], c = mCoBG_ColCenter(w);
    return mCoBG_ColUL(w) == c && mCoBG_ColDL(w) == c && mCoBG_ColDR(w) == c && mCoBG_ColUR(w) == c &&
           !mCoBG_CheckSandHole_ClData(w);
}

// Chooses a position without touching the item layer; mAGrw_SetShineGround_player later puts the
// spot there for one player.
void set_shine_com(mAGrw_SSPosInfo* pos, u8* flat_blocks, u8* flat, u8* free_blocks, u8* free_count,
                   mAGrw_cancel_grid cancel) {
    if (*flat_blocks == 0) return;
    s32 n = pick(*flat_blocks);
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
        if (flat[b] == 0 || n-- != 0) continue;
        const s32 bx = b % 5 + 1, bz = b / 5 + 1;
        const Item_no* grid = Save_Get(fg)[b];
        const u32* cols = mFI_GetBkNum2ColTop(bx, bz);
        if (cols == nullptr) return;
        s32 k = pick(flat[b]);
        for (s32 u = 0; u < 256; u++) {
            if (!flat_free_unit(grid, cols, cancel[b], u) || k-- != 0) continue;
            *pos = {(u8)bx, (u8)bz, (u8)(u & 15), (u8)(u >> 4)};
            // The grid still shows this unit as empty, so without the mark a later slot could be
            // given the same one.
            cancel[b][u >> 4] |= (u16)(1u << (u & 15));
            break;
        }
        // The unit was counted as flat and as free, so both counts go down, and a block that
        // reaches 0 leaves its total.
        if (--flat[b] == 0) (*flat_blocks)--;
        if (free_count[b] > 0 && --free_count[b] == 0) (*free_blocks)--;
        return;
    }
}

}  // namespace

void mAGrw_SetShineGround(mAGrw_SSInfo* info, u8* flat_blocks, u8* flat, u8* free_blocks, u8* free_count,
                          mAGrw_cancel_grid cancel) {
    for (s32 slot = 0; slot < 5; slot++) {
        // Cleared before the draw, so the slot stays free when the town has run out of flat units.
        mAGrw_ClearSSPosInfo_com(&info->shine[slot]);
        set_shine_com(&info->shine[slot], flat_blocks, flat, free_blocks, free_count, cancel);
    }
}

void mAGrw_SetShineGround_player(mAGrw_SSInfo* info, s32 slot) {
    if (slot < 0 || slot > 4) return;
    mAGrw_SSPosInfo& p = info->shine[slot];
    if (!mAGrw_CheckSSPosValid(&p)) {
        mAGrw_ClearSSPosInfo_com(&p);
        return;
    }
    Item_no* u = unit_of(p);
    // An item already lying there wins: no spot appears, but the position is kept.
    if (*u == 0) *u = 0x5C;
}

s32 mAGrw_ClearShineGround(Item_no* unit, mAGrw_grow_info*) {
    // Empties the unit in the layer; the position saved in the shine list is not touched.
    if (*unit != 0x5C) return 0;
    *unit = 0;
    return 1;
}

s32 mAGrw_CheckMoneyStone(Item_no* unit, mAGrw_grow_info* info) {
    if (!money_rock(*unit)) return 0;
    // Set here but never cleared, so the flag has to start at 0 before a pass over the units.
    info->money_stone = 1;
    return 1;
}

// ---- money rocks ----

namespace {

// Money and reset rocks are not counted, so a new position cannot fall on one of them.
s32 count_rocks(const Item_no* grid) {
    s32 n = 0;
    for (s32 u = 0; u < 256; u++) n += plain_rock(grid[u]);
    return n;
}

// A new position on a plain rock; the old one stays when the town has none.
void choose_rock(mAGrw_SSPosInfo* pos, mFM_fg_block* grids) {
    s32 counts[mFI_SAVED_BLOCKS];
    s32 blocks = 0;
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
        counts[b] = count_rocks(grids[b]);
        blocks += counts[b] > 0;
    }
    if (blocks == 0) return;
    // Draws a block first and then a rock in it, so a lone rock is as likely as three rocks of
    // another block taken together.
    s32 n = pick(blocks);
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
        if (counts[b] == 0 || n-- != 0) continue;
        s32 k = pick(counts[b]);
        for (s32 u = 0; u < 256; u++) {
            if (!plain_rock(grids[b][u]) || k-- != 0) continue;
            *pos = {(u8)(b % 5 + 1), (u8)(b / 5 + 1), (u8)(u % 16), (u8)(u / 16)};
            return;
        }
    }
}

}  // namespace

void mAGrw_SetMoneyStone(mAGrw_SSInfo* info, mFM_fg_block* grids) {
    const s32 current = common_data.player_no;
    for (s32 slot = 0; slot < 5; slot++) {
        mAGrw_SSPosInfo& p = info->money[slot];
        bool renew = mAGrw_CheckFreeSSPosInfo_com(&p);
        // Only the current player's rock stands in the layer, so only that position can be
        // compared with it; if the money rock is gone, a new place is drawn. This must run before
        // the rock is taken out of the layer, or its position counts as lost. Validity is tested
        // first because unit_of needs it.
        if (!renew && slot == current) renew = !(mAGrw_CheckSSPosValid(&p) && money_rock(*unit_of(p)));
        if (renew) choose_rock(&p, grids);
    }
}

void mAGrw_SetMoneyStone_player(mAGrw_SSInfo* info, s32 slot) {
    if (slot < 0 || slot > 4) return;
    mAGrw_SSPosInfo& p = info->money[slot];
    if (mAGrw_CheckFreeSSPosInfo_com(&p) || !mAGrw_CheckSSPosValid(&p)) {
        mAGrw_ClearSSPosInfo_com(&p);
        return;
    }
    Item_no* u = unit_of(p);
    // A plain rock 0x65 turns into 0x6C. A second call finds a money rock and leaves it, so
    // repeating adds nothing.
    if (plain_rock(*u)) {
        *u = (Item_no)(*u + 7);
    } else if (money_rock(*u)) {
        // stays
    } else if (*u >= 0x83 && *u <= 0x8C) {
        // A reset rock stands here today: it stays a reset rock (a money rock
        // made from it would fall outside both rock ranges); the position is
        // kept and tried again at the next renewal.
    } else {
        // No rock stands here any more, so the position is given up and mAGrw_SetMoneyStone can
        // draw another.
        mAGrw_ClearSSPosInfo_com(&p);
    }
}

// Takes the current player's rock and spot out of the layer. It expects at most one of each and
// ends the search as soon as both are found.
void mAGrw_ClearMoneyStoneShineGround(void) {
    bool rock = false, shine = false;
    for (s32 b = 0; b < mFI_SAVED_BLOCKS && !(rock && shine); b++) {
        for (s32 u = 0; u < 256 && !(rock && shine); u++) {
            Item_no& n = Save_Get(fg)[b][u];
            if (!rock && money_rock(n)) {
                n = (Item_no)(n - 7);
                rock = true;
            } else if (!shine && n == 0x5C) {
                n = 0;
                shine = true;
            }
        }
    }
    const s32 slot = common_data.player_no;
    if (slot < 0 || slot > 4) return;
    // Nothing found means that the position no longer applies, so it is freed. One that was found
    // keeps its position, from which mAGrw_RestoreStoneShine can put it back.
    if (!rock) mAGrw_ClearSSPosInfo_com(&Save_Get(ss_info).money[slot]);
    if (!shine) mAGrw_ClearSSPosInfo_com(&Save_Get(ss_info).shine[slot]);
}

// Unlike mAGrw_ClearMoneyStoneShineGround this turns back all of them, reset rocks included, and
// leaves the saved positions as they are.
void mAGrw_ClearAllShine_Stone(void) {
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
        for (s32 u = 0; u < 256; u++) {
            Item_no& n = Save_Get(fg)[b][u];
            if (money_rock(n))
                n = (Item_no)(n - 7);
            else if (n == 0x5C)
                n = 0;
            else if (n >= 0x83 && n <= 0x91)
                n = mAGrw_RstStone2Stone(n);
        }
    }
}

void mAGrw_RestoreStoneShine(s32 slot) {
    // Other slot numbers skip the personal rock and spot, but the reset rock is still handled.
    if (slot >= 0 && slot <= 4) {
        // The money rock goes in before the reset rock. Once changed it is no longer plain, so
        // choose_rock cannot take it for the reset.
        mAGrw_SetMoneyStone_player(&Save_Get(ss_info), slot);
        mAGrw_SetShineGround_player(&Save_Get(ss_info), slot);
    }
    mAGrw_SetResetStone(&Save_Get(ss_info));
}

// ---- the reset rock ----

s32 mAGrw_CheckResetStoneTime(const mAGrw_SSInfo* info) {
    // Unset or impossible dates count as no window, which makes mAGrw_SetResetStone set up a new
    // one.
    if (!valid_date(info->reset_day) || !valid_date(info->window_end)) return 0;
    const lbRTC_ymd today = time_ymd(common_data.time.now_time);
    const s32 d = lbRTC_GetIntervalDays2(&today, &info->window_end);
    return d >= 0 && d <= 6;
}

static void renew_window(mAGrw_SSInfo* info, lbRTC_time start) {
    lbRTC_time day = start;
    // The reset day falls 0 to 6 days after the start, and the window ends 7 days after it. A
    // start on the 1st gives a day from the 1st to the 7th and an end on the 8th.
    lbRTC_Add_DD(&day, pick(7));
    info->reset_day = time_ymd(day);
    lbRTC_time end = start;
    lbRTC_Add_DD(&end, 7);
    info->window_end = time_ymd(end);
}

void mAGrw_SetResetStone(mAGrw_SSInfo* info) {
    const lbRTC_time& now = common_data.time.now_time;
    const lbRTC_ymd today = time_ymd(now);
    if (!mAGrw_CheckResetStoneTime(info)) {
        lbRTC_time sunday = ymd_time(today);
        // The weekday counts from 0 on Sunday, so on weekday 3 going back 3 days reaches the start
        // of the week.
        lbRTC_Sub_DD(&sunday, sunday.weekday);
        renew_window(info, sunday);
    } else if (lbRTC_IsEqualDate(info->window_end.year, info->window_end.month, info->window_end.day, today.year,
                                 today.month, today.day) <= 0) {
        // The next window starts where the old one ends, so no day falls between them.
        renew_window(info, ymd_time(info->window_end));
    }
    if (lbRTC_IsEqualDate(info->reset_day.year, info->reset_day.month, info->reset_day.day, today.year, today.month,
                          today.day) != 0) {
        // On other days the position is dropped, which makes room for a new draw on the next reset
        // day. The layer is not changed here.
        mAGrw_ClearSSPosInfo_com(&info->reset);
        return;
    }
    // A position already set means that the rock was chosen; repeated calls must not add another.
    if (!mAGrw_CheckFreeSSPosInfo_com(&info->reset)) return;
    choose_rock(&info->reset, Save_Get(fg));
    // choose_rock leaves the position free when the town has no plain rock, and unit_of must not
    // be given such a position.
    if (mAGrw_CheckSSPosValid(&info->reset)) {
        Item_no* u = unit_of(info->reset);
        // 0x63 becomes 0x83; mAGrw_RstStone2Stone leads back.
        if (plain_rock(*u)) *u = (Item_no)(*u + 0x20);
    }
}
