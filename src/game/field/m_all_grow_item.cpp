// What the daily renewal buries and scatters: the dig-item step (shining
// spots and Wobblets), the fossil count, the buried-flag repair, weeds and
// the special flower; and its chores: the dump, spoiled turnips and melting
// snowmen.
#include "m_all_grow.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "m_field_assessment.h"
#include "player_records/m_pockets.h"
#include "libcq/qrand.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"
#include "save/m_flashrom_types.h"

s32 mFI_BkUtNum2DepositOFF(s32 bx, s32 bz, s32 lx, s32 lz);
u32* mFM_GetBgName2Col(u16 bg);
void mSP_RandomUmbSelect(u16* out, s32 count);

namespace {

// Truncation gives 0 to count - 1 as long as fqrand() stays below 1. A count of 0 also gives 0, so
// callers rule out an empty set before drawing.
s32 pick(s32 count) { return (s32)(fqrand() * (f32)count); }
// The mask contains 0x10000, the kind mAGrw_SearchDump looks up, so the dump's block is left out
// of the dig-item step.
constexpr u32 kNoDigKinds = 0x18025;

// Scratch counts per saved block, at index (z - 1) * 5 + x - 1. mAGrw_SetDigItem fills them and
// the draws count them down, so they have a meaning only during one call.
u8 free_units[mFI_SAVED_BLOCKS];
u8 flat_units[mFI_SAVED_BLOCKS];

bool weed(Item_no n) { return n >= 0x08 && n <= 0x0A; }
// The range includes the spoiled id 0x2F03, so spoiling a turnip twice changes nothing more.
bool turnip(Item_no n) { return n >= 0x2F00 && n <= 0x2FFF; }
bool snowman(Item_no n) { return n >= 0xA008 && n <= 0xA010; }

// Units are 40 wide and the point sits 20 in. Unit 35 is column 3, row 2, so it lies 140 and 100
// from the block's corner.
xyz_t unit_centre(s32 bx, s32 bz, s32 u) {
    return {bx * mFI_BLOCK_SIZE + 20.0f + 40.0f * (u & 15), 0.0f, bz * mFI_BLOCK_SIZE + 20.0f + 40.0f * (u >> 4)};
}

}  // namespace

// ---- the dig-item step ----

void mAGrw_SetDigItem(mAGrw_SSInfo* info, s32* order, mAGrw_cancel_grid cancel) {
    // Blocks skipped below must read as 0; counts left from an earlier call would let them be
    // drawn.
    std::memset(free_units, 0, sizeof(free_units));
    std::memset(flat_units, 0, sizeof(flat_units));
    u8 free_blocks = 0, flat_blocks = 0;
    for (s32 z = 1; z <= 6; z++) {
        for (s32 x = 1; x <= 5; x++) {
            if (mFI_CheckBlockKind_OR(x, z, kNoDigKinds)) continue;
            const u32* cols = mFI_GetBkNum2ColTop(x, z);
            if (cols == nullptr) continue;
            const s32 b = (z - 1) * 5 + x - 1;
            mAGrw_GetDepositAbleFlatNum(&free_units[b], &flat_units[b], Save_Get(fg)[b], cols, cancel[b]);
            // This counts blocks with room, not units, because the draws choose a block first and
            // a unit afterwards.
            free_blocks += free_units[b] > 0;
            flat_blocks += flat_units[b] > 0;
        }
    }
    // Shining spots come first. They lower the free counts and mark their units in cancel, so
    // mAGrw_SetHaniwa works with numbers that already leave them out.
    mAGrw_SetShineGround(info, &flat_blocks, flat_units, &free_blocks, free_units, cancel);
    // The order is used up: 1 buries one batch and goes back to 0, other values bury nothing.
    if (*order == 1) {
        mAGrw_SetHaniwa(&free_blocks, free_units, cancel);
        *order = 0;
    }
}

// Draws a block for each of three items. While more than one block is left, a used block drops
// out, so the items spread; the last block stays until its free units run out. With two open
// blocks, the first item closes one and the other two share the second if it has room for both.
void mAGrw_SetHaniwa(u8* free_blocks, u8* free_count, mAGrw_cancel_grid cancel) {
    Item_no items[3] = {};
    mSP_RandomHaniwaSelect(items, 3);
    for (Item_no item : items) {
        if (*free_blocks == 0) break;
        s32 n = pick(*free_blocks);
        for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
            // n falls only on blocks with free units, because the first test ends the condition
            // early. With n = 2, two such blocks are passed and the third is used.
            if (free_count[b] == 0 || n-- != 0) continue;
            const s32 bx = b % 5 + 1, bz = b / 5 + 1;
            const u32* cols = mFI_GetBkNum2ColTop(bx, bz);
            if (cols != nullptr)
                mMsm_DepositItemBlock_cancel(Save_Get(fg)[b], item, cols, Save_Get(deposit)[b], cancel[b],
                                             free_count[b]);
            free_count[b]--;
            if (*free_blocks > 1) {
                free_count[b] = 0;
                (*free_blocks)--;
            } else if (free_count[b] == 0) {
                (*free_blocks)--;
            }
            break;
        }
    }
}

// Only a buried 0x2511 counts; one lying open returns 0 and leaves the records alone. info->buried
// and info->block_x must describe this unit before the call.
s32 mAGrw_RecordDepositFossil(Item_no* unit, mAGrw_grow_info* info) {
    if (!info->buried || *unit != 0x2511) return 0;
    mMsm_RecordDepositFossil(&info->fossil_columns, info->block_x, *unit);
    info->fossils++;
    return 1;
}

void mAGrw_RepairErrorDeposit(void) {
    if (Save_Get(scene_no) != 7) return;
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
        for (s32 u = 0; u < 256; u++) {
            // Items from 0x1000 up may be buried. Anything below, an empty unit included, loses
            // its buried flag while the item itself stays.
            if (Save_Get(fg)[b][u] >= 0x1000) continue;
            // A block has 16 rows of 16 flags: unit 0x25 is row 2, bit 5.
            if (!((Save_Get(deposit)[b][u >> 4] >> (u & 15)) & 1)) continue;
            // Through the field when the block is on it (the change is
            // reported), else on the saved rows directly.
            if (!mFI_BkUtNum2DepositOFF(b % 5 + 1, b / 5 + 1, u & 15, u >> 4))
                Save_Get(deposit)[b][u >> 4] &= (u16)~(1u << (u & 15));
        }
    }
}

// ---- weeds ----

void mAGrw_ClearGrass(void) {
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++)
        for (s32 u = 0; u < 256; u++)
            if (weed(Save_Get(fg)[b][u])) Save_Get(fg)[b][u] = 0;
}

// Holds four entries of each of the three weeds. The swaps only move entries, so the shares stay
// equal; drawing the same place twice leaves the table as it is.
void mAGrw_MakeGrassTable(Item_no* table) {
    for (s32 i = 0; i < 12; i++) table[i] = (Item_no)(0x08 + i / 4);
    for (s32 s = 0; s < 4; s++) {
        const s32 a = pick(12);
        const s32 b = pick(12);
        const Item_no t = table[a];
        table[a] = table[b];
        table[b] = t;
    }
}

// Five weeds per day, with the first date counted too. An interval of 3 days gives 4 days and 20
// weeds, or 15 when now lies before 6:00. The same date gives 5, since the deduction needs more
// than one day.
s32 mAGrw_GetGrassMax(const lbRTC_time* now, const lbRTC_time* next) {
    // Calendar dates from the earlier to the later of the two.
    const bool forward = lbRTC_IsOverTime(next, now) == 1;
    lbRTC_time a = forward ? *next : *now, b = forward ? *now : *next;
    // With the time of day cleared, the interval depends on the dates alone. a and b are copies,
    // so the hour of now is still there for the test below.
    a.hour = a.min = a.sec = 0;
    b.hour = b.min = b.sec = 0;
    s32 days = lbRTC_GetIntervalDays(&a, &b) + 1;
    if (days > 1 && now->hour <= 5) days--;
    return 5 * days;
}

namespace {

// Serves both the counting and the picking pass of mAGrw_SetGrass. The two must apply the same
// tests, or the drawn unit might not be found.
bool free_grass(const Item_no* grid, const u32* cols, const u16* cancel, s32 bx, s32 bz, s32 u) {
    if ((cancel[u >> 4] >> (u & 15)) & 1) return false;
    if (grid[u] != 0) return false;
    const xyz_t c = unit_centre(bx, bz, u);
    return mCoBG_Attribute2CheckPlant(mCoBG_ColAttr(cols[u]), &c) == 4;
}

}  // namespace

// Counts the open units per block, then draws a block and a unit in it for each weed. Blocks have
// equal chances however much room they have, so one with 5 open units is as likely as one with 100
// until it is full.
void mAGrw_SetGrass(const lbRTC_time* now, const lbRTC_time* next, mAGrw_cancel_grid cancel) {
    Item_no table[12];
    mAGrw_MakeGrassTable(table);
    u8 counts[mFI_SAVED_BLOCKS] = {};
    s32 blocks = 0;
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
        const s32 bx = b % 5 + 1, bz = b / 5 + 1;
        const u32* cols = mFI_GetBkNum2ColTop(bx, bz);
        if (cols == nullptr) continue;
        for (s32 u = 0; u < 256; u++) counts[b] += free_grass(Save_Get(fg)[b], cols, cancel[b], bx, bz, u);
        blocks += counts[b] > 0;
    }
    const s32 max = mAGrw_GetGrassMax(now, next);
    s32 idx = 0;
    // Stepping through the twelve shuffled entries in turn gives four of each weed per twelve
    // placed.
    for (s32 w = 0; w < max; w++, idx = (idx + 1) % 12) {
        // With no room left, the remaining rounds pass without placing anything.
        if (blocks == 0) continue;
        s32 n = pick(blocks);
        for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
            if (counts[b] == 0 || n-- != 0) continue;
            const s32 bx = b % 5 + 1, bz = b / 5 + 1;
            // Not tested for null again: a block with a count above 0 passed that test in the
            // first loop.
            const u32* cols = mFI_GetBkNum2ColTop(bx, bz);
            s32 k = pick(counts[b]);
            for (s32 u = 0; u < 256; u++) {
                if (!free_grass(Save_Get(fg)[b], cols, cancel[b], bx, bz, u) || k-- != 0) continue;
                // Filling the unit makes free_grass reject it from now on, which keeps the lowered
                // count below in step with the grid.
                Save_Get(fg)[b][u] = table[idx];
                break;
            }
            if (--counts[b] == 0) blocks--;
            break;
        }
    }
}

// ---- the special flower ----

void mAGrw_SetSpecialFlower(mAGrw_cancel_grid cancel) {
    if (mFAs_GetFieldRank() != 6) return;
    const s32 k = mFI_GetItemNumField(0x92, 0x92);
    // With k units of 0x92 in the field the chance is 1 / (2 * (1 + k)): one in two for none, one
    // in four for one, one in ten for four.
    if (!(1.0f / (2.0f * (1.0f + (f32)k)) > fqrand())) return;
    s32 blocks[30][2];
    s32 nb = 0;
    // Blocks that already hold a 0x92 are left out, so a new one goes to a block without. The 30
    // entries cover all 5 by 6 blocks.
    for (s32 z = 1; z <= 6; z++)
        for (s32 x = 1; x <= 5; x++)
            if (mFI_CheckBlockKind_OR(x, z, 0x40) && mFI_GetItemNumOnBlock(x, z, 0x92, 0x92) == 0) {
                blocks[nb][0] = x;
                blocks[nb][1] = z;
                nb++;
            }
    if (nb == 0) return;
    const s32 bi = pick(nb);
    const s32 bx = blocks[bi][0], bz = blocks[bi][1];
    const u32* cols = mFI_GetBkNum2ColTop(bx, bz);
    if (cols == nullptr) return;
    const u16* rows = cancel[(bz - 1) * 5 + bx - 1];
    s32 units[256][2];
    s32 nu = 0;
    // The outer ring is skipped because the target lies one unit to the side; from 1 to 14 it
    // stays within 0 to 15.
    for (s32 uz = 1; uz <= 14; uz++) {
        for (s32 ux = 1; ux <= 14; ux++) {
            const u32 a = mCoBG_ColAttr(cols[uz * 16 + ux]);
            s32 tx = ux, tz = uz;
            // The unit's attribute gives a direction, and the neighbour there is the candidate:
            // unit (5, 5) with 48 offers (4, 5). Two units may offer the same neighbour, which is
            // then listed twice and twice as likely.
            if (a == 47) tz++;
            else if (a == 48) tx--;
            else if (a == 49) tx++;
            else if (a == 50) tz--;
            else continue;
            const u32 ta = mCoBG_ColAttr(cols[tz * 16 + tx]);
            if (ta != 0 && ta != 1 && ta != 4 && ta != 5) continue;
            Item_no item;
            // A failed lookup must rule the unit out before item is compared, since item starts
            // without a value.
            if (!mFI_GetBlockUtNum2FG(&item, bx, bz, tx, tz) || (item != 0 && item != 0xFFFF)) continue;
            if ((rows[tz] >> tx) & 1) continue;
            units[nu][0] = tx;
            units[nu][1] = tz;
            nu++;
        }
    }
    if (nu == 0) return;
    const s32 ui = pick(nu);
    mFI_BlockUtNumtoFGSet(0x92, bx, bz, units[ui][0], units[ui][1]);
}

// ---- the dump ----

void mAGrw_SearchDump(mAGrw_dump_info* dump) {
    // Reset first, so that the early returns leave -1 and a null grid behind, which
    // mAGrw_ClearDump and mAGrw_SetItemDump test for.
    dump->block_x = dump->block_z = -1;
    dump->unit_x = dump->unit_z = -1;
    dump->grid = nullptr;
    s32 bx, bz;
    if (!mFI_BlockKind2BkNum(&bx, &bz, 0x10000)) return;
    // The bounds protect the index into the 30 saved blocks.
    if (bx < 1 || bx > 5 || bz < 1 || bz > 6) return;
    dump->block_x = bx;
    dump->block_z = bz;
    dump->grid = Save_Get(fg)[(bz - 1) * 5 + bx - 1];
    // If the block has no 0x583B, grid is set while unit_x stays -1, so users of the result must
    // test both.
    for (s32 u = 0; u < 256; u++) {
        if (dump->grid[u] == 0x583B) {
            dump->unit_x = u & 15;
            dump->unit_z = u >> 4;
            return;
        }
    }
}

namespace {

// Reached when the first given weekday at or after next (at next's hour) is
// not later than now.
bool weekday_reached(const lbRTC_time* next, const lbRTC_time* now, s32 weekday) {
    lbRTC_time t = *next;
    // Gives 0 to 6 days: from weekday 5 to weekday 1 it is (1 - 5 + 7) % 7 = 3. If next already
    // falls on the weekday, its own time is the limit.
    const s32 ahead = (weekday - t.weekday + 7) % 7;
    for (s32 i = 0; i < ahead; i++) {
        lbRTC_Add_DD(&t, 1);
        t.weekday = (u8)((t.weekday + 1) % 7);
    }
    return lbRTC_IsOverTime(&t, now) == 1;
}

// Visits the 4 by 4 square up and left of the found unit, without the unit itself. For unit (9, 9)
// these are columns and rows 5 to 8. Parts below 0 are cut off; no upper test is needed, as the
// unit is at most 15.
template <typename F>
void each_dump_unit(const mAGrw_dump_info* d, F f) {
    for (s32 z = d->unit_z - 4; z <= d->unit_z - 1; z++)
        for (s32 x = d->unit_x - 4; x <= d->unit_x - 1; x++)
            if (x >= 0 && z >= 0) f(x, z);
}

}  // namespace

s32 mAGrw_CheckClearDumpDay(const lbRTC_time* next, const lbRTC_time* now) {
    const bool forward = lbRTC_IsOverTime(next, now) == 1;
    lbRTC_time a = forward ? *next : *now, b = forward ? *now : *next;
    a.hour = a.min = a.sec = 0;
    b.hour = b.min = b.sec = 0;
    // Seven days contain both weekdays tested below, so the walk matters just for shorter gaps.
    if (lbRTC_GetIntervalDays(&a, &b) >= 7) return 1;
    return weekday_reached(next, now, 1) || weekday_reached(next, now, 4);
}

void mAGrw_ClearDump(mAGrw_dump_info* dump, const lbRTC_time* next, const lbRTC_time* now) {
    if (dump->grid == nullptr || dump->unit_x < 0 || !mAGrw_CheckClearDumpDay(next, now)) return;
    u16* rows = Save_Get(deposit)[(dump->block_z - 1) * 5 + dump->block_x - 1];
    each_dump_unit(dump, [&](s32 x, s32 z) {
        Item_no& n = dump->grid[z * 16 + x];
        // Called while the unit still holds its old item; after the next line there would be
        // nothing left to recognise.
        mSN_ClearSnowman(&n);
        n = 0;
        // The emptied unit must not keep a buried flag.
        rows[z] &= (u16)~(1u << x);
    });
}

Item_no mAGrw_GetSetItemDump(void) {
    // Ten equal slots weight the draw: 0 has two of them, 2 has four, 1 has three and 6 has one.
    // Category 6 never reaches the general selector but takes the umbrella draw.
    static const s32 categories[10] = {0, 0, 2, 2, 2, 2, 1, 1, 1, 6};
    const s32 cat = categories[pick(10)];
    if (cat == 6) {
        u16 umbrella;
        mSP_RandomUmbSelect(&umbrella, 1);
        return umbrella;
    }
    u16 item = 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, cat, 8, 0);
    return item;
}

// Adds up to two items if the square holds seven or fewer, so a call leaves at most nine units
// filled where it added something.
void mAGrw_SetItemDump(mAGrw_dump_info* dump) {
    if (dump->grid == nullptr || dump->unit_x < 0) return;
    s32 items = 0;
    each_dump_unit(dump, [&](s32 x, s32 z) { items += dump->grid[z * 16 + x] != 0; });
    if (items > 7) return;
    for (s32 t = 0; t < 2; t++) {
        // Counted anew each round because the first item has taken a unit. n turns negative after
        // the hit, so a round fills no second unit.
        s32 empties = 0;
        each_dump_unit(dump, [&](s32 x, s32 z) { empties += dump->grid[z * 16 + x] == 0; });
        if (empties == 0) return;
        s32 n = pick(empties);
        const Item_no item = mAGrw_GetSetItemDump();
        each_dump_unit(dump, [&](s32 x, s32 z) {
            if (dump->grid[z * 16 + x] == 0 && n-- == 0) dump->grid[z * 16 + x] = item;
        });
    }
}

// ---- turnips ----

s32 mAGrw_SpoilKabu(Item_no* unit, mAGrw_grow_info* info) {
    // The result says whether the unit is a turnip, not whether it changed: with info->spoil other
    // than 1 a fresh one stays and still returns 1. A null info spoils without condition.
    if (!turnip(*unit)) return 0;
    if (info == nullptr || info->spoil == 1) *unit = 0x2F03;
    return 1;
}

s32 mAGrw_ClearSpoiledKabu(Item_no* unit, mAGrw_grow_info*) {
    // Fresh turnips stay. The unnamed parameter gives this the same signature as mAGrw_SpoilKabu.
    if (*unit != 0x2F03) return 0;
    *unit = 0;
    return 1;
}

void mAGrw_SpoilPossession(Item_no* items, s32 count) {
    for (s32 i = 0; i < count; i++) mAGrw_SpoilKabu(&items[i], nullptr);
}

void mAGrw_SpoilAllPossession(s32 spoil) {
    if (spoil != 1) return;
    for (Private_info& p : Save_Get(private_info)) mAGrw_SpoilPossession(p.pockets, mPr_POCKETS_NUM);
    // The pockets of player 4 are reached through now_private, in addition to the saved records.
    if (common_data.player_no == 4 && common_data.now_private != nullptr)
        mAGrw_SpoilPossession(common_data.now_private->pockets, mPr_POCKETS_NUM);
    for (Home_info& h : Save_Get(homes)) {
        for (Player_room& r : h.room)
            for (Player_room_layer& l : r.layer) mAGrw_SpoilPossession(l.items, 256);
        // The four keep records lie 8 bytes apart with the item in the first two. Copying it out
        // and back avoids using a byte array through an Item_no pointer.
        for (s32 i = 0; i < 4; i++) {
            Item_no item;
            std::memcpy(&item, &h.wobblet_keep[i * 8], 2);
            mAGrw_SpoilKabu(&item, nullptr);
            std::memcpy(&h.wobblet_keep[i * 8], &item, 2);
        }
    }
    mAGrw_SpoilPossession(Save_Get(police_box), mPB_KEEP_ITEM_NUM);
}

namespace {

// cols serves as a test that the block has ground data; its contents are not looked at.
void spoil_block(Item_no* grid, const u32* cols) {
    if (cols == nullptr) return;
    for (s32 u = 0; u < 256; u++) mAGrw_SpoilKabu(&grid[u], nullptr);
}

}  // namespace

// Spoils the turnips when the clock shows an earlier date than the last save. Dates alone are
// compared, so a clock set back within the same day has no effect.
void mAGrw_ZuruSpoilKabu(const lbRTC_time* now) {
    if (!Save_Get(card_save_flag)) return;
    lbRTC_time saved;
    std::memcpy(&saved, Save_Get(save_check).save_time, sizeof(saved));
    if (lbRTC_IsEqualDate(now->year, now->month, now->day, saved.year, saved.month, saved.day) >= 0) return;
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) spoil_block(Save_Get(fg)[b], mFI_GetBkNum2ColTop(b % 5 + 1, b / 5 + 1));
    for (Home_info& h : Save_Get(homes)) {
        mISL_island& isl = h.island;
        if (isl.host_house == -1) continue;
        // The & 3 keeps the variant within four values, so the first island block looks up names
        // 116 to 119 and the second 112 to 115.
        for (s32 b = 0; b < 2; b++)
            spoil_block(isl.fg[b], mFM_GetBgName2Col((u16)((b == 0 ? 116 : 112) + (isl.bg_variant[b] & 3))));
    }
    mAGrw_SpoilAllPossession(1);
}

// ---- snowmen ----

s32 mAGrw_MeltSnowman(Item_no* unit, mAGrw_grow_info* info) {
    // Returns 1 for a snowman whatever mSN_MeltSnowman does with it; info->past_days must be
    // filled in before.
    if (!snowman(*unit)) return 0;
    mSN_MeltSnowman(unit, info->past_days);
    return 1;
}

void mAGrw_AllMeltSnowman(void) {
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++)
        for (s32 u = 0; u < 256; u++)
            if (snowman(Save_Get(fg)[b][u])) {
                // Has to come before the unit is zeroed, while the snowman's id can still be read
                // from it.
                mSN_ClearSnowman(&Save_Get(fg)[b][u]);
                Save_Get(fg)[b][u] = 0;
            }
}
