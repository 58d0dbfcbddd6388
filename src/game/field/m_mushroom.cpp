// Mushrooms of the mushroom season: placed beside grown trees once a
// morning between 8:00 and 9:14, one taken away for every quarter hour that
// passes, never in the block column or row the player stands in.
#include "m_mushroom.h"
#include "frame/m_common_data.h"
#include "m_field_info.h"
#include "services/lb_rtc.h"
#include "libcq/qrand.h"
#include <cstring>

// The saved town's grids gain mushrooms in the morning and lose them as quarter hours pass, driven
// by a packed five-byte stamp. mMsr_SetMushroom tries placing first and clears only if nothing is
// due; mMsr_FirstClearMushroom just clears. Both compare the clock with the stamp and then renew
// it, while a flag inside the stamp remembers a change of date until the next placing. Grids are
// 16 units wide, so unit u lies in column u & 15, row u >> 4.
s32 mEv_check_status(s32 event, s32 bits);

namespace {

constexpr Item_no kMushroom = 0x2805;
constexpr Item_no kTrees[] = {0x804, 0x80C, 0x814, 0x81C, 0x824, 0x82C, 0x831,
                              0x836, 0x83B, 0x853, 0x85B, 0x861, 0x867, 0x868};
// Offsets to the west, east, south-west, south and south-east units; the row to the north is not
// used.
constexpr s32 kAround[5] = {-1, 1, 15, 16, 17};

bool tree(Item_no item) {
    for (Item_no t : kTrees)
        if (item == t) return true;
    return false;
}
// The bounds test lets callers pass a tree's unit plus any offset.
bool empty_at(const Item_no* grid, s32 u) { return u >= 0 && u < 256 && grid[u] == 0; }
s32 empty_around(const Item_no* grid, s32 u) {
    s32 n = 0;
    for (s32 o : kAround) n += empty_at(grid, u + o);
    return n;
}
// Trees in the last column or row are left out, so the east and south offsets stay inside the
// block.
bool mushroom_tree(const Item_no* grid, s32 u) {
    return (u & 15) <= 14 && (u >> 4) <= 14 && tree(grid[u]) && empty_around(grid, u) > 0;
}
Item_no* saved_grid(s32 x, s32 z) { return Save_Get(fg)[(z - 1) * mFI_SAVED_BLOCKS_X + (x - 1)]; }
u16* saved_rows(s32 x, s32 z) { return Save_Get(deposit)[(z - 1) * mFI_SAVED_BLOCKS_X + (x - 1)]; }
// Each row is one 16-bit word with a bit per column.
bool buried(const u16* rows, s32 u) { return ((rows[u >> 4] >> (u & 15)) & 1) != 0; }

bool never_set(const lbRTC_time& t) {
    return t.year == 0 && t.month == 0 && t.day == 0 && t.hour == 0 && t.min == 0;
}
bool same_date(const lbRTC_time& a, const lbRTC_time& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}
// The flag shares byte 4 with the quarter-hour number, which uses only the low four bits.
bool new_day_flag() { return (Save_Get(mushroom_time)[4] & 0x10) != 0; }
void set_new_day_flag(bool on) {
    u8& b = Save_Get(mushroom_time)[4];
    b = (u8)(on ? (b | 0x10) : (b & ~0x10));
}
// The first of March becomes the last day of February for that year, and 1 January becomes 31
// December of the year before.
lbRTC_time day_before(lbRTC_time t) {
    if (t.day > 1) {
        t.day--;
    } else if (t.month > 1) {
        t.month--;
        t.day = (u8)lbRTC_GetDaysByMonth(t.year, t.month);
    } else {
        t.year--;
        t.month = 12;
        t.day = 31;
    }
    return t;
}

}  // namespace

// The year takes twelve bits over two bytes, with the month above them: October 2001 is 0xD1,
// 0xA7. Minutes come back as quarters, and the weekday is worked out again because it is not
// stored.
void mMsr_Mushtime2Rtc(lbRTC_time* time, const u8* packed) {
    time->year = (u16)(packed[0] | ((packed[1] & 0x0F) << 8));
    time->month = (u8)(packed[1] >> 4);
    time->day = (u8)(packed[2] & 0x1F);
    time->hour = (u8)(packed[3] & 0x1F);
    time->min = (u8)((packed[4] & 0x0F) * 15);
    time->sec = 0;
    time->weekday = (u8)lbRTC_Week(time->year, time->month, time->day);
}

void mMsr_Rtc2MushTime(u8* packed, const lbRTC_time* time) {
    packed[0] = (u8)(time->year & 0xFF);
    packed[1] = (u8)(((time->year >> 8) & 0x0F) | (time->month << 4));
    // The high bits are kept here and in the next two bytes, so renewing the stamp does not lose
    // the new-day flag.
    packed[2] = (u8)((packed[2] & 0xE0) | (time->day & 0x1F));
    packed[3] = (u8)((packed[3] & 0xE0) | (time->hour & 0x1F));
    packed[4] = (u8)((packed[4] & 0xF0) | ((time->min / 15) & 0x0F));
}

s32 mMsr_CheckMushroomDay(void) { return mEv_check_status(47, 1); }

void mMsr_Set15Minites(lbRTC_time* out, const lbRTC_time* time) {
    *out = *time;
    out->min = (u8)(time->min / 15 * 15);
    out->sec = 0;
}

// Counts quarter-hour marks crossed, not full quarters elapsed: 8:14 and 8:15 are one apart, 8:15
// and 8:29 none.
s32 mMsr_GetFirstClearMushroomNum(const lbRTC_time* a, const lbRTC_time* b) {
    if (std::memcmp(a, b, sizeof(*a)) == 0) return 0;
    lbRTC_time qa, qb;
    mMsr_Set15Minites(&qa, a);
    mMsr_Set15Minites(&qb, b);
    return lbRTC_IntervalTime(&qa, &qb) / 15;
}

s32 mMsr_GetMushroomNum(const lbRTC_time* stored, const lbRTC_time* now, s32 new_day) {
    if (!new_day && same_date(*stored, *now)) return 0;
    // Later arrivals find fewer: 8:00 gives 5, 8:20 gives 4, 8:45 gives 2, and 9:00 to 9:14 gives
    // 1.
    if (now->hour == 8) return 5 - now->min / 15;
    if (now->hour == 9 && now->min < 15) return 1;
    return 0;
}

// ---- removing ----

void mMsr_SetShareNum(s32* shares, const s32* counts, s32 blocks, s32 wanted) {
    auto active = [&]() {
        s32 n = 0;
        for (s32 i = 0; i < blocks; i++) n += shares[i] < counts[i];
        return n;
    };
    // Whole rounds go first, one to each block with some left, while more are wanted than there
    // are such blocks. With counts 3, 1, 2 and five wanted, one round gives 1, 1, 1 and leaves two
    // for the random picks below.
    while (wanted > 0 && active() > 0 && active() < wanted) {
        for (s32 i = 0; i < blocks; i++) {
            if (shares[i] < counts[i]) {
                shares[i]++;
                wanted--;
            }
        }
    }
    while (wanted > 0 && active() > 0) {
        s32 r = (s32)(fqrand() * (f32)active());
        for (s32 i = 0; i < blocks; i++) {
            // r drops only at blocks that can still give, so a full block is never chosen.
            if (shares[i] < counts[i] && r-- == 0) {
                shares[i]++;
                wanted--;
                break;
            }
        }
    }
}

void mMsr_ClearMushrooms(s32 m, s32 bx, s32 bz) {
    s32 counts[mFI_SAVED_BLOCKS] = {}, shares[mFI_SAVED_BLOCKS] = {}, total = 0;
    for (s32 z = 1; z <= 6; z++) {
        for (s32 x = 1; x <= 5; x++) {
            // Only the player's own block is spared, unlike placing, which avoids the whole column
            // and row. Block 0, 0 matches none, so that call covers the town.
            if (x == bx && z == bz) continue;
            const s32 i = (z - 1) * mFI_SAVED_BLOCKS_X + (x - 1);
            // Buried mushrooms are not counted.
            for (s32 u = 0; u < 256; u++) counts[i] += saved_grid(x, z)[u] == kMushroom && !buried(saved_rows(x, z), u);
            total += counts[i];
        }
    }
    if (total == 0 || m <= 0) return;
    // With fewer in the town than wanted, every counted one goes and no sharing is needed.
    if (total < m) {
        std::memcpy(shares, counts, sizeof(shares));
    } else {
        mMsr_SetShareNum(shares, counts, mFI_SAVED_BLOCKS, m);
    }
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) {
        if (shares[i] == 0) continue;
        mFI_ClearBlockItemRandom_common(kMushroom, shares[i], Save_Get(fg)[i], Save_Get(deposit)[i], 0);
        mFI_SetFGUpData();
    }
}

// ---- placing ----

s32 mMsr_GetBlockSetAbleMushroomTreeNum(const Item_no* grid) {
    s32 n = 0;
    for (s32 u = 0; u < 256; u++) n += mushroom_tree(grid, u);
    return n;
}

void mMsr_SetMushroomNum(s32 n, s32 bx, s32 bz) {
    s32 trees[7][5] = {};
    s32 columns = 0;
    bool column_has[5] = {};
    for (s32 x = 1; x <= 5; x++) {
        for (s32 z = 1; z <= 6; z++) {
            if (x == bx || z == bz) continue;
            trees[z - 1][x - 1] = mMsr_GetBlockSetAbleMushroomTreeNum(saved_grid(x, z));
            if (trees[z - 1][x - 1] > 0) column_has[x - 1] = true;
        }
        columns += column_has[x - 1];
    }
    // With no column to choose, the picks below would run past the arrays.
    if (columns == 0) return;
    for (s32 k = 0; k < n; k++) {
        // Choosing the column before the block and tree spreads mushrooms over the town: a column
        // with one tree is as likely as one with twenty.
        s32 c = (s32)(fqrand() * (f32)columns), x = 0;
        for (x = 1; x <= 5; x++)
            if (column_has[x - 1] && c-- == 0) break;
        s32 blocks = 0;
        for (s32 z = 1; z <= 6; z++) blocks += trees[z - 1][x - 1] > 0;
        s32 b = (s32)(fqrand() * (f32)blocks), z = 0;
        for (z = 1; z <= 6; z++)
            if (trees[z - 1][x - 1] > 0 && b-- == 0) break;
        Item_no* grid = saved_grid(x, z);
        s32 t = (s32)(fqrand() * (f32)trees[z - 1][x - 1]), u = 0;
        // The tree test reads the grid as it is now, so mushrooms placed earlier in this loop can
        // rule a tree out.
        for (u = 0; u < 256; u++)
            if (mushroom_tree(grid, u) && t-- == 0) break;
        if (u == 256) continue;  // the tree's places have filled since the count
        s32 e = (s32)(fqrand() * (f32)empty_around(grid, u));
        for (s32 o : kAround) {
            if (empty_at(grid, u + o) && e-- == 0) {
                grid[u + o] = kMushroom;
                break;
            }
        }
    }
}

// ---- the steps ----

void mMsr_SetMushroom(xyz_t pos) {
    const lbRTC_time now = common_data.time.now_time;
    lbRTC_time stored;
    mMsr_Mushtime2Rtc(&stored, Save_Get(mushroom_time));
    // An unset stamp counts as yesterday, so the first morning can place mushrooms.
    if (never_set(stored)) stored = day_before(now);
    s32 bx = 0, bz = 0;
    mFI_Wpos2BlockNum(&bx, &bz, pos);
    // Leaving here keeps the stamp unchanged, so the time passed still counts at a later call.
    if (g_fdinfo == nullptr || Save_Get(scene_no) != 7 || (mFI_GetFieldId() & 0xF000) != 0 || !mMsr_CheckMushroomDay())
        return;
    const s32 n = mMsr_GetMushroomNum(&stored, &now, new_day_flag());
    if (n >= 1 && n <= 5) {
        mMsr_SetMushroomNum(n, bx, bz);
        mMsr_Rtc2MushTime(Save_Get(mushroom_time), &now);
        // With today's date in the stamp and the flag down, the same morning cannot place a second
        // batch.
        set_new_day_flag(false);
        return;
    }
    const s32 m = mMsr_GetFirstClearMushroomNum(&now, &stored);
    if (m >= 1) {
        mMsr_ClearMushrooms(m, bx, bz);
        // Must come before the stamp is renewed: after that the dates match, and only the flag
        // tells the next morning that placing is still due.
        if (!new_day_flag() && !same_date(stored, now)) set_new_day_flag(true);
        mMsr_Rtc2MushTime(Save_Get(mushroom_time), &now);
    }
}

void mMsr_FirstClearMushroom(void) {
    const lbRTC_time now = common_data.time.now_time;
    lbRTC_time stored;
    mMsr_Mushtime2Rtc(&stored, Save_Get(mushroom_time));
    // Here an unset stamp counts as now, so nothing is cleared and no flag is raised.
    if (never_set(stored)) stored = now;
    const s32 m = mMsr_GetFirstClearMushroomNum(&now, &stored);
    if (m > 0) mMsr_ClearMushrooms(m, 0, 0);
    // Raised even when nothing was cleared, as the stamp below takes today's date either way.
    if (!same_date(stored, now)) set_new_day_flag(true);
    mMsr_Rtc2MushTime(Save_Get(mushroom_time), &now);
}
