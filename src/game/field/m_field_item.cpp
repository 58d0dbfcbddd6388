// The item layer: one item number per unit of a field, where its grids live,
// reading and writing them, the table of blocks whose items are shown, and
// counting and searching.
#include "m_field_info.h"
#include "frame/m_common_data.h"
#include "services/m_debug.h"
#include "libcq/qrand.h"

#include <cstdio>

// Reads and writes the item numbers of the current field's units, whose grids live in the save, in
// a house record or in memory the field owns, and are reached through each block's fg_top. Calls
// by position or field unit are reduced to a block and one of its 256 units, then checked before
// the grid is touched. Writes through the unit setters can raise fg_update. mFI_GetItemTable
// lowers that flag and rebuilds the list of up to four loaded blocks around a position. The
// counting, searching and clearing functions scan whole 256-unit grids.
s32 mFI_pc_fg_hold = 0;
s32 mFI_pc_fx_visual = 0;

static mFM_block_info* block_at(s32 bx, s32 bz) {
    return &g_fdinfo->block_info[bx + bz * g_fdinfo->block_x_max];
}

// ---- grid access ----

Item_no* mFI_BkNum2UtFGTop_field(s32 bx, s32 bz) {
    // Saved blocks count from 1 because the town has a border ring. Block (3, 2) is saved grid (2
    // - 1) * 5 + (3 - 1) = 7, the same index mFM_SetFgUtPtoSaveData uses. This reads the save
    // directly, so it does not depend on which field is current.
    if (bx < 1 || bx > mFI_SAVED_BLOCKS_X || bz < 1 || bz > mFI_SAVED_BLOCKS_Z) return nullptr;
    return Save_Get(fg)[(bz - 1) * mFI_SAVED_BLOCKS_X + (bx - 1)];
}

// Null has two causes: the block does not exist, or it has no grid, as with the island blocks
// while there is no host. Callers must test for it.
Item_no* mFI_BkNumtoUtFGTop(s32 bx, s32 bz) { return mFI_BlockCheck(bx, bz) ? block_at(bx, bz)->fg_top : nullptr; }

Item_no* mFI_BkNum2UtFGTop_layer(s32 bx, s32 bz, s32 layer) {
    // Extra layers belong to single-block rooms, so only block (0, 0) can have them.
    if (g_fdinfo == nullptr || g_fdinfo->layer == nullptr || bx != 0 || bz != 0) return nullptr;
    if (layer == 0) return mFI_BkNumtoUtFGTop(0, 0);
    if (layer < 1 || layer > 3) return nullptr;
    // Layers 1 to 3 sit at indexes 0 to 2. The entry may itself be null: a villager's room gets
    // layer 1 alone.
    return g_fdinfo->layer[layer - 1];
}

// The block of a field unit when the unit and its block exist.
static mFM_block_info* unit_block(s32 ux, s32 uz) {
    s32 bx, bz;
    if (!mFI_UtNumCheck(ux, uz, mFI_GetBlockXMax(), mFI_GetBlockZMax())) return nullptr;
    if (!mFI_UtNum2BlockNum(&bx, &bz, ux, uz)) return nullptr;
    return block_at(bx, bz);
}

u16* mFI_UtNum2UtFG(s32 ux, s32 uz) {
    mFM_block_info* b = unit_block(ux, uz);
    if (b == nullptr || b->fg_top == nullptr) return nullptr;
    // The low four bits pick the unit within the block. Field unit (35, 18) lies in block (2, 1)
    // at local (3, 2), which is index 3 + 16 * 2 = 35.
    return &b->fg_top[(ux & 15) + 16 * (uz & 15)];
}

u16* mFI_GetUnitFG(xyz_t pos) {
    s32 ux, uz;
    return mFI_Wpos2UtNum(&ux, &uz, pos) ? mFI_UtNum2UtFG(ux, uz) : nullptr;
}

u16* mFI_UtNum2UtFG2(s32 ux, s32 uz) {
    if (unit_block(ux, uz) == nullptr) return nullptr;
    Item_no* grid = mFI_BkNum2UtFGTop_layer(ux >> 4, uz >> 4, 1);
    return grid == nullptr ? nullptr : &grid[(ux & 15) + 16 * (uz & 15)];
}

u16* mFI_GetUnitFG2(xyz_t pos) {
    s32 ux, uz;
    return mFI_Wpos2UtNum(&ux, &uz, pos) ? mFI_UtNum2UtFG2(ux, uz) : nullptr;
}

// On failure the item is set to 0xFFFF, a value the town's border grid also holds, so tell the two
// apart by the return value.
s32 mFI_GetBlockUtNum2FG(Item_no* item, s32 bx, s32 bz, s32 lx, s32 lz) {
    Item_no* grid = mFI_BkNumtoUtFGTop(bx, bz);
    if (grid == nullptr || lx < 0 || lx > 15 || lz < 0 || lz > 15) {
        *item = 0xFFFF;
        return 0;
    }
    *item = grid[lx + 16 * lz];
    return 1;
}

// ---- writes ----

s32 mFI_UtNumtoFGSet_common(Item_no item, s32 ux, s32 uz, s32 set_update) {
    mFM_block_info* b = unit_block(ux, uz);
    if (b == nullptr) return 0;
    // Blocks made from the border layout refuse writes even though they have a grid.
    if (b->fg_num == mFI_BORDER_LAYOUT) return 0;
    if (b->fg_top == nullptr) return 0;
    // Tested after the checks, so a held write still answers 0 where a real one would have failed.
    if (mFI_pc_fg_hold > 0) return 1;
    Item_no* slot = &b->fg_top[(ux & 15) + 16 * (uz & 15)];
    // The old item must be read before the store, since the multiplayer hook is given both values.
    Item_no old = *slot;
    *slot = item;
    pc_mp_fg_written(ux >> 4, uz >> 4, ux & 15, uz & 15, old, item);
    if (set_update) g_fdinfo->fg_update = 1;
    return 1;
}

// The argument order follows the callers in the actor layer.
s32 mFI_SetFG_common(u16 item, xyz_t pos, s32 set_update) {
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, pos)) return 0;
    return mFI_UtNumtoFGSet_common(item, ux, uz, set_update);
}

s32 mFI_pc_take_allowed(xyz_t pos, Item_no item) {
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, pos)) return 1;
    return pc_mp_fg_take(ux >> 4, uz >> 4, ux & 15, uz & 15, item);
}

// The block-and-local form of the write. It does not test for the border layout and leaves
// fg_update as it was.
s32 mFI_BlockUtNumtoFGSet(Item_no item, s32 bx, s32 bz, s32 lx, s32 lz) {
    Item_no* grid = mFI_BkNumtoUtFGTop(bx, bz);
    if (grid == nullptr || lx < 0 || lx > 15 || lz < 0 || lz > 15) return 0;
    if (mFI_pc_fg_hold > 0) return 1;
    Item_no old = grid[lx + 16 * lz];
    grid[lx + 16 * lz] = item;
    pc_mp_fg_written(bx, bz, lx, lz, old, item);
    return 1;
}

// Layer 0 leads to the main grid. Every successful write here raises fg_update, with no choice
// left to the caller.
s32 mFI_UtNum2FGSet_layer(Item_no item, s32 ux, s32 uz, s32 layer) {
    if (unit_block(ux, uz) == nullptr) return 0;
    Item_no* grid = mFI_BkNum2UtFGTop_layer(ux >> 4, uz >> 4, layer);
    if (grid == nullptr) return 0;
    grid[(ux & 15) + 16 * (uz & 15)] = item;
    g_fdinfo->fg_update = 1;
    return 1;
}

// Answers the layer write's own result, so a caller learns when nothing was
// written (a field without a second layer).
s32 mFI_SetFG2(Item_no item, xyz_t pos) {
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, pos)) return 0;
    return mFI_UtNum2FGSet_layer(item, ux, uz, 1);
}

void mFI_CheckFgHoldAtFrameEnd(void) {
    // A negative count is reset too: from -1, the next raise would reach only 0 and hold nothing.
    if (mFI_pc_fg_hold != 0) {
        std::fprintf(stderr, "field: item hold counter %d at frame end, reset\n", (int)mFI_pc_fg_hold);
        mFI_pc_fg_hold = 0;
    }
}

// ---- change flags ----

void mFI_SetFGUpData(void) {
    if (g_fdinfo != nullptr) g_fdinfo->fg_update = 1;
}
// Stays raised until mFI_GetItemTable lowers it; mFI_GetItemTable_NoReset leaves it alone.
s32 mFI_FGisUpDate(void) { return g_fdinfo == nullptr ? 0 : g_fdinfo->fg_update; }
void mFI_BornItemON(void) {
    if (g_fdinfo != nullptr) g_fdinfo->item_born = 1;
}
s32 mFI_ItemisBorn(void) { return g_fdinfo == nullptr ? 0 : g_fdinfo->item_born; }

// ---- item table ----

void mFI_InitItemTable(mFI_item_table* table) {
    table->count = 0;
    for (auto& e : table->entry) e = {255, 255, 0.0f, 0.0f, nullptr};
}

void mFI_SetOldItemTableIdx(s32 entry, s32 index) {
    if (g_fdinfo != nullptr && entry >= 0 && entry < 4) g_fdinfo->old_item_table_idx[entry] = index;
}
// -1 means no field, a bad entry, or a block that was not in the previous table.
s32 mFI_GetOldItemTableIdx(s32 entry) {
    if (g_fdinfo == nullptr || entry < 0 || entry > 3) return -1;
    return g_fdinfo->old_item_table_idx[entry];
}

// The entry is not range-checked, so callers must keep it within 0 to 3.
void mFI_SetBlockTable(mFI_item_table* table, s32 entry, s32 bx, s32 bz) {
    mFI_item_table_entry& e = table->entry[entry];
    e.block_x = (u8)bx;
    e.block_z = (u8)bz;
    mFI_BkNum2WposXZ(&e.pos_x, &e.pos_z, bx, bz);
    e.items = mFI_BkNumtoUtFGTop(bx, bz);
}

s32 mFI_GetItemTable_NoReset(mFI_item_table* table, xyz_t pos) {
    s32 px, pz;
    if (g_fdinfo == nullptr || !mFI_Wpos2BlockNum(&px, &pz, pos)) return 0;
    // The old block numbers are copied first because the steps below overwrite the entries in
    // place; they are matched against the new ones at the end.
    u8 old_x[4], old_z[4];
    s32 old_count = table->count;
    for (s32 i = 0; i < 4; i++) {
        old_x[i] = table->entry[i].block_x;
        old_z[i] = table->entry[i].block_z;
    }
    u8 new_bits = 0;
    s32 count = 0;
    bool used[4] = {false, false, false, false};
    bool set[4] = {false, false, false, false};
    // The player's own block goes to entry 0 and its east or west neighbour
    // on the same row to entry 1.
    for (s32 s = 0; s < 4 && count < 2; s++) {
        const mFM_bg_disp& d = g_fdinfo->bg_disp[s];
        if (!d.loaded || d.block_z != pz) continue;
        s32 entry = -1;
        if (d.block_x == px) entry = 0;
        else if (d.block_x == px + 1 || d.block_x == px - 1) entry = 1;
        // With both east and west neighbours loaded, the first in slot order takes entry 1 and the
        // other is left for the second pass.
        if (entry < 0 || set[entry]) continue;
        mFI_SetBlockTable(table, entry, d.block_x, d.block_z);
        set[entry] = true;
        used[s] = true;
        count++;
        // new_bg_bit arrives numbered by display slot and is rebuilt by table entry: a new block
        // in slot 2 that lands in entry 0 turns bit 2 into bit 0.
        if (common_data.new_bg_bit & (1 << s)) new_bits |= (u8)(1 << entry);
    }
    // Only the neighbour was loaded: it moves down to entry 0, so no entry is
    // counted without being set.
    if (count == 1 && !set[0]) {
        table->entry[0] = table->entry[1];
        if (new_bits & 2) new_bits = 1;
    }
    // The remaining loaded blocks fill the table from entry count onward, so the used entries stay
    // contiguous.
    for (s32 s = 0; s < 4 && count < 4; s++) {
        const mFM_bg_disp& d = g_fdinfo->bg_disp[s];
        if (!d.loaded || used[s] || d.block_x == 255 || d.block_z == 255) continue;
        mFI_SetBlockTable(table, count, d.block_x, d.block_z);
        if (common_data.new_bg_bit & (1 << s)) new_bits |= (u8)(1 << count);
        count++;
    }
    common_data.new_bg_bit = new_bits;
    // Only the block numbers are cleared here. Position and items keep stale values, so readers
    // must go by count or by the 255 mark.
    for (s32 i = count; i < 4; i++) {
        table->entry[i].block_x = 255;
        table->entry[i].block_z = 255;
    }
    // Records where each block stood before. If the old table held (2, 3), (3, 3) and the player
    // steps into block 3, the new order is (3, 3), (2, 3) and the old indexes become 1 and 0.
    for (s32 i = 0; i < count; i++) {
        g_fdinfo->old_item_table_idx[i] = -1;
        for (s32 j = 0; j < old_count && j < 4; j++) {
            if (old_x[j] == table->entry[i].block_x && old_z[j] == table->entry[i].block_z) {
                g_fdinfo->old_item_table_idx[i] = j;
                break;
            }
        }
    }
    table->count = count;
    return 1;
}

s32 mFI_GetItemTable(mFI_item_table* table, xyz_t pos, const char*, s32) {
    // Both flags are lowered before the rebuild, and stay lowered even when the position has no
    // block and the table is left unchanged.
    if (g_fdinfo != nullptr) {
        g_fdinfo->fg_update = 0;
        g_fdinfo->item_born = 0;
    }
    return mFI_GetItemTable_NoReset(table, pos);
}

// ---- counts and searches ----

static s32 count_range(const Item_no* grid, Item_no lo, Item_no hi) {
    if (grid == nullptr) return 0;
    s32 n = 0;
    for (s32 i = 0; i < 256; i++) n += (grid[i] >= lo && grid[i] <= hi);
    return n;
}

s32 mFI_GetItemNumOnBlock(s32 bx, s32 bz, Item_no lo, Item_no hi) {
    return count_range(mFI_BkNumtoUtFGTop(bx, bz), lo, hi);
}
s32 mFI_GetItemNumOnBlockInField(s32 bx, s32 bz, Item_no lo, Item_no hi) {
    return count_range(mFI_BkNum2UtFGTop_field(bx, bz), lo, hi);
}
// Counts the saved town grids alone, whatever field is current; island grids are not among them.
s32 mFI_GetItemNumField_BCT(Item_no lo, Item_no hi) {
    s32 n = 0;
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) n += count_range(Save_Get(fg)[i], lo, hi);
    return n;
}
// Counts the current field, including its edge blocks. In the town those share a grid full of
// 0xFFFF, so a range reaching 0xFFFF counts it once for every such block.
s32 mFI_GetItemNumField(Item_no lo, Item_no hi) {
    s32 n = 0;
    for (s32 bz = 0; bz < mFI_GetBlockZMax(); bz++)
        for (s32 bx = 0; bx < mFI_GetBlockXMax(); bx++) n += mFI_GetItemNumOnBlock(bx, bz, lo, hi);
    return n;
}
s32 mFI_GetItemNumInBlock(Item_no item, const Item_no* grid) { return count_range(grid, item, item); }

s32 mFI_SearchFGInBlock(s32* lx, s32* lz, Item_no item, s32 bx, s32 bz) {
    Item_no* grid = mFI_BkNumtoUtFGTop(bx, bz);
    if (grid == nullptr) return 0;
    // Scans row by row, so the match with the lowest z, then the lowest x, wins. Index 35 gives
    // local (3, 2); without a match the outputs are not written.
    for (s32 i = 0; i < 256; i++) {
        if (grid[i] == item) {
            *lx = i & 15;
            *lz = i >> 4;
            return 1;
        }
    }
    return 0;
}

s32 mFI_CheckFGExist(const Item_no* items, s32 count) {
    for (s32 bz = 0; bz < mFI_GetBlockZMax(); bz++) {
        for (s32 bx = 0; bx < mFI_GetBlockXMax(); bx++) {
            Item_no* grid = mFI_BkNumtoUtFGTop(bx, bz);
            if (grid == nullptr) continue;
            for (s32 u = 0; u < 256; u++)
                for (s32 k = 0; k < count; k++)
                    if (grid[u] == items[k]) return 1;
        }
    }
    return 0;
}

s32 mFI_search_unit_around(xyz_t* pos, u16 item) {
    // Nearest first: the unit itself, its four sides, then the four corners. The position moves
    // only on a match, and its height is kept.
    static const s8 offsets[9][2] = {{0, 0},  {0, -1}, {1, 0},  {0, 1},  {-1, 0},
                                     {1, -1}, {1, 1},  {-1, 1}, {-1, -1}};
    for (const auto& o : offsets) {
        xyz_t p = *pos;
        p.x += 40.0f * (f32)o[0];
        p.z += 40.0f * (f32)o[1];
        u16* slot = mFI_GetUnitFG(p);
        if (slot != nullptr && *slot == item) {
            pos->x = p.x;
            pos->z = p.z;
            return 1;
        }
    }
    return 0;
}

// One 16-bit row per z, one bit per x: unit 35 is bit 3 of row 2.
static bool buried(const u16* rows, s32 i) { return rows != nullptr && (rows[i >> 4] & (1 << (i & 15))); }

s32 mFI_ClearBlockItemRandom_common(Item_no item, s32 count, Item_no* grid, u16* deposit_rows, s32 with_buried) {
    if (count < 1 || count > 256 || grid == nullptr) return 0;
    s32 cand[256];
    s32 n = 0;
    for (s32 i = 0; i < 256; i++) {
        // Unless with_buried is 1, units with something buried are passed over and do not count
        // towards the result.
        if (grid[i] == item && (with_buried == 1 || !buried(deposit_rows, i))) cand[n++] = i;
    }
    if (n == 0) return 0;
    auto clear = [&](s32 i) {
        grid[i] = 0;
        // The buried bit goes together with the item, or the emptied unit would still be marked as
        // buried.
        if (with_buried == 1 && deposit_rows != nullptr) deposit_rows[i >> 4] &= (u16) ~(1 << (i & 15));
    };
    // When the request covers every candidate, all are cleared without drawing random numbers, and
    // the smaller true number is returned.
    if (count >= n) {
        for (s32 k = 0; k < n; k++) clear(cand[k]);
        return n;
    }
    for (s32 k = 0; k < count; k++) {
        s32 r = (s32)(fqrand() * (f32)n);
        // Guards against the product rounding up to n, which would index past the last candidate.
        if (r >= n) r = n - 1;
        clear(cand[r]);
        // Closing the gap keeps a cleared unit from being drawn again, so exactly count different
        // units are cleared.
        for (s32 j = r; j < n - 1; j++) cand[j] = cand[j + 1];
        n--;
    }
    return count;
}

s32 mFI_CheckFGNpcOn(Item_no item) {
    // This range must pass before the tests below, which reject everything from 0x5000 up,
    // including 0xFFFF.
    if (item == 0 || (item >= 0x8000 && item <= 0x8FFF)) return 1;
    if (item >= 0x9000) return 0;
    if (item >= 0x1000 && item <= 0x4FFF) return 1;
    if (item >= 0x5000) return 0;
    // Only numbers below 0x1000 get this far; those outside this list and the two ranges below
    // answer 0.
    static const u16 ground[] = {0x0092, 0x0800, 0x0805, 0x080D, 0x0815, 0x081D, 0x0825, 0x082D,
                                 0x0832, 0x0837, 0x084F, 0x0854, 0x085D, 0x0863};
    if ((item >= 0x0008 && item <= 0x000A) || (item >= 0x083C && item <= 0x084D)) return 1;
    for (u16 g : ground) {
        if (g == item) return 1;
    }
    return 0;
}
