// Trees turned into other kinds by rule: a new town's fruit trees and
// cedars, cedars back to trees on the lowest terrace, Christmas trees in
// December and the special trees each renewal keeps in supply; and the
// cancel grid that keeps buried things clear of trees and buildings.
#include "m_all_grow.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"

#include <cstring>

namespace {

// Blocks are numbered by row, five to a row: index 7 is row 1, column 2, both counted from 0.
Item_no* saved_grid(s32 index) { return Save_Get(fg)[index]; }

s32 pick(s32 count) { return (s32)(fqrand() * (f32)count); }

// The changeable grown trees of the three kinds and their special forms.
constexpr Item_no kChangeable[3] = {0x804, 0x861, 0x868};
// These tables run parallel to kChangeable, and the shared index keeps the kind of tree: 0x861
// becomes 0x7A, 0x79 or 0x78. Reordering one table alone would mix the kinds.
constexpr Item_no kHoneycomb[3] = {0x5E, 0x7A, 0x81};
constexpr Item_no kFtr[3] = {0x5F, 0x79, 0x80};
constexpr Item_no kMoney[3] = {0x69, 0x78, 0x7F};

// The n-th unit (row order) holding one of the old items becomes the item at
// the same place in the new list.
void change_nth(Item_no* grid, s32 count, const Item_no* news, const Item_no* olds, s32 kinds) {
    // count must be the number of matching units in the grid. If it is too high, n may outlast the
    // matches and nothing changes; if it is too low, the last matches are never drawn.
    s32 n = pick(count);
    for (s32 u = 0; u < 256; u++) {
        for (s32 k = 0; k < kinds; k++) {
            if (grid[u] != olds[k]) continue;
            if (n-- == 0) {
                grid[u] = news[k];
                return;
            }
        }
    }
}

}  // namespace

// Has to accept the same ids as kChangeable, because numbers counted with it are passed to
// change_nth together with that table.
s32 mAGrw_CheckChangeTree(Item_no n) { return n == 0x804 || n == 0x861 || n == 0x868; }
s32 mAGrw_CheckMoneyTree(Item_no n) { return n == 0x69 || n == 0x78 || n == 0x7F; }

s32 mAGrw_GetChangeAbleTreeNum2(const Item_no* grid) {
    s32 n = 0;
    for (s32 u = 0; u < 256; u++) n += mAGrw_CheckChangeTree(grid[u]);
    return n;
}

void mAGrw_ChangeItemBlock(Item_no* grid, Item_no new_item, Item_no old_item, s32 count) {
    change_nth(grid, count, &new_item, &old_item, 1);
}

void mAGrw_ChangeTree2OtherBlock(Item_no* grid, Item_no new_item, Item_no old_item, s32 limit) {
    // Each change leaves one old item fewer, so k falls along with the rounds. With a limit of 6
    // and four old items, the draws are from 4, 3, 2 and 1, then it stops. This holds only if
    // new_item differs from old_item.
    s32 k = mFI_GetItemNumInBlock(old_item, grid);
    const s32 times = limit < k ? limit : k;
    for (s32 i = 0; i < times; i++, k--) mAGrw_ChangeItemBlock(grid, new_item, old_item, k);
}

Item_no mAGrw_TownFruitTree(void) {
    // Indexed by the fruit's distance from 0x2800: 0x2802 gives 0x824. A value outside the five
    // falls back on the first entry's tree.
    static const Item_no fruit_tree[5] = {0x80C, 0x82C, 0x824, 0x81C, 0x814};
    const u16 f = Save_Get(town_fruit);
    return (f >= 0x2800 && f <= 0x2804) ? fruit_tree[f - 0x2800] : 0x80C;
}

void mAGrw_ChangeTree2FruitTree(void) {
    const Item_no tree = mAGrw_TownFruitTree();
    for (s32 row = 0; row < 6; row++) {
        // Two different blocks of the row get one fruit tree each. b is drawn from 0 to 3 and
        // moves up by one when it meets a, so it never repeats a and stays at most 4. A block
        // without a 0x804 gets none, so twelve is the upper limit for the town.
        const s32 a = pick(5);
        s32 b = pick(4);
        if (b == a) b++;
        mAGrw_ChangeTree2OtherBlock(saved_grid(row * 5 + a), tree, 0x804, 1);
        mAGrw_ChangeTree2OtherBlock(saved_grid(row * 5 + b), tree, 0x804, 1);
    }
}

void mAGrw_ChangeTree2Cedar(void) {
    // The limits hold per block, so the cedars thin out downwards: up to 30, 20 and 10 in the
    // three rows.
    static const s32 per_row[3] = {6, 4, 2};
    for (s32 row = 0; row < 3; row++)
        for (s32 x = 0; x < 5; x++) mAGrw_ChangeTree2OtherBlock(saved_grid(row * 5 + x), 0x861, 0x804, per_row[row]);
}

void mAGrw_ChangeCedar2Tree(void) {
    // The terrace layers can only be read on the town's own field: in any
    // other scene every unit would read as layer 0 and every cedar of the
    // two rows would be lost.
    if (Save_Get(scene_no) != 7) return;
    // These are the second and third of the rows that mAGrw_ChangeTree2Cedar fills; cedars in the
    // first row are not looked at.
    for (s32 z = 2; z <= 3; z++) {
        for (s32 x = 1; x <= 5; x++) {
            Item_no* grid = saved_grid((z - 1) * 5 + x - 1);
            for (s32 u = 0; u < 256; u++) {
                if (grid[u] != 0x861) continue;
                // The layer is looked up by position, so the unit's centre is built first: unit 18
                // is column 2, row 1, at 100 and 60 within its block.
                const xyz_t c = {x * mFI_BLOCK_SIZE + 20.0f + 40.0f * (u & 15), 0.0f,
                                 z * mFI_BLOCK_SIZE + 20.0f + 40.0f * (u >> 4)};
                if (mCoBG_GetLayer(&c) == 0) grid[u] = 0x804;
            }
        }
    }
}

// ---- Christmas ----

s32 mAGrw_CheckPutXmasTree(const lbRTC_time* t) { return t->month == 12 && t->day >= 11 && t->day <= 25; }

// Brings the block up to three decorated trees, counting those already there, so a repeated call
// adds nothing to a full block.
void mAGrw_SetXmasTreeBlock(Item_no* grid) {
    s32 j = 0, i = 0;
    for (s32 u = 0; u < 256; u++) {
        j += grid[u] == 0x804 || grid[u] == 0x861;
        i += grid[u] == 0x60 || grid[u] == 0x82;
    }
    if (j <= 0 || i >= 3) return;
    // With five plain trees and one decorated, two changes follow, drawn from 5 and then from 4.
    const s32 times = j < 3 - i ? j : 3 - i;
    // The pairs mirror those in mAGrw_ClearXmasTreeBlock, so a tree returns to its own kind
    // afterwards.
    static const Item_no olds[2] = {0x804, 0x861};
    static const Item_no news[2] = {0x60, 0x82};
    for (s32 t = 0, d = j; t < times; t++, d--) change_nth(grid, d, news, olds, 2);
}

void mAGrw_ClearXmasTreeBlock(Item_no* grid) {
    for (s32 u = 0; u < 256; u++) {
        if (grid[u] == 0x60) grid[u] = 0x804;
        else if (grid[u] == 0x82) grid[u] = 0x861;
    }
}

void mAGrw_SetXmasTree(void) {
    if (Save_Get(scene_no) != 7) return;
    // Outside the dates the clearing runs on each call, so the decoration goes at the first call
    // after the period, whichever day that is.
    const bool put = mAGrw_CheckPutXmasTree(&common_data.time.now_time);
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
        if (put)
            mAGrw_SetXmasTreeBlock(saved_grid(b));
        else
            mAGrw_ClearXmasTreeBlock(saved_grid(b));
    }
}

// ---- special trees recorded during growth ----

namespace {
// Marks the block column in which one of the table's items was found. With block_x from 1 to 5,
// bits 1 to 5 are used and bit 0 stays empty; mAGrw_SetHoneycombTree and mAGrw_SetFtrTree read
// their masks the same way. A second find in the column still returns 1.
s32 record_check(u8* byte, Item_no item, const Item_no* table, s32 n, s32 bit) {
    for (s32 i = 0; i < n; i++) {
        if (item == table[i]) {
            *byte |= (u8)(1u << bit);
            return 1;
        }
    }
    return 0;
}
}  // namespace

s32 mAGrw_RecordHoneycombTree(Item_no* unit, mAGrw_grow_info* info) {
    return record_check(&info->honeycomb_columns, *unit, kHoneycomb, 3, info->block_x);
}
s32 mAGrw_RecordFtrTree(Item_no* unit, mAGrw_grow_info* info) {
    return record_check(&info->ftr_columns, *unit, kFtr, 3, info->block_x);
}
s32 mAGrw_CountMoneyTree(Item_no* unit, mAGrw_grow_info* info) {
    if (!mAGrw_CheckMoneyTree(*unit)) return 0;
    info->money_trees++;
    return 1;
}

namespace {

// Gives one block of the column (0-4) one special tree of the table.
void set_tree_block_line(s32 column, const Item_no* table) {
    // The six blocks of a column lie five apart in the saved order. If none has a changeable tree,
    // the column gets nothing.
    s32 counts[6];
    s32 blocks = 0;
    for (s32 r = 0; r < 6; r++) {
        counts[r] = mAGrw_GetChangeAbleTreeNum2(saved_grid(r * 5 + column));
        blocks += counts[r] > 0;
    }
    if (blocks == 0) return;
    s32 n = pick(blocks);
    for (s32 r = 0; r < 6; r++) {
        if (counts[r] == 0 || n-- != 0) continue;
        change_nth(saved_grid(r * 5 + column), counts[r], table, kChangeable, 3);
        return;
    }
}

}  // namespace

void mAGrw_SetHoneycombTree(u8 columns) {
    // 0x3E is bits 1 to 5. With 0x0A, columns 1 and 3 already have such a tree, so 2, 4 and 5 are
    // given one.
    if ((columns & 0x3E) == 0x3E) return;
    for (s32 x = 1; x <= 5; x++)
        if (!((columns >> x) & 1)) set_tree_block_line(x - 1, kHoneycomb);
}

void mAGrw_SetFtrTree(u8 columns) {
    // Aims at two columns holding one of these trees. With one already there, d is 4 and a single
    // draw follows.
    s32 holding = 0;
    for (s32 x = 1; x <= 5; x++) holding += (columns >> x) & 1;
    if (holding >= 2) return;
    s32 d = 5 - holding;
    for (s32 t = 0; t < 2 - holding; t++) {
        s32 n = pick(d);
        for (s32 x = 1; x <= 5; x++) {
            // Holding columns are passed before n falls, which keeps the draw within the d open
            // ones.
            if ((columns >> x) & 1) continue;
            if (n-- != 0) continue;
            set_tree_block_line(x - 1, kFtr);
            // Marks the local copy of the mask so that the next draw takes another column, even if
            // this one had no tree to change.
            columns |= (u8)(1u << x);
            break;
        }
        d--;
    }
}

void mAGrw_SetMoneyTree(s32 count) {
    // Fills the town up to 30 money trees, count included. With 27 and enough candidates, three
    // are added.
    if (count >= 30) return;
    s32 candidates[mFI_SAVED_BLOCKS];
    s32 total = 0, d = 0;
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
        candidates[b] = mAGrw_GetChangeAbleTreeNum2(saved_grid(b));
        total += candidates[b];
        d += candidates[b] > 0;
    }
    if (d == 0) return;
    // The total caps the rounds when fewer trees can be changed than are missing.
    const s32 times = 30 - count < total ? 30 - count : total;
    for (s32 t = 0; t < times && d > 0; t++) {
        s32 n = pick(d);
        for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) {
            if (candidates[b] == 0 || n-- != 0) continue;
            change_nth(saved_grid(b), candidates[b], kMoney, kChangeable, 3);
            // A converted tree is no longer changeable, so the count must fall to stay right for
            // change_nth. A block with none left is taken out of the draw.
            if (--candidates[b] == 0) d--;
            break;
        }
    }
}

// ---- the cancel grid ----

namespace {

// Offsets from the unit that holds the item, both ends included. hides says how many hide pairs
// are in use; the unused ones are zero and would otherwise point at the item's own unit.
struct footprint {
    s8 x0, x1, z0, z1;
    s8 hide[2][2];
    s8 hides;
};

bool sapling12(Item_no n) { return mAGrw_CheckTree001(n) || mAGrw_CheckTree002(n); }
bool tree32(Item_no n) { return mAGrw_CheckTree003(n) || mAGrw_CheckTree004(n); }
// The mask has bits 7, 12 and 14, so 0x07, 0x0C and 0x0E match. Testing n first keeps the shift
// within 32 bits.
bool item22(Item_no n) { return n <= 0x0E && ((0x5080u >> n) & 1); }
bool house36(Item_no n) { return (n >= 0x5000 && n <= 0x5101) || n == 0x580C || n == 0x5829 || n == 0x5849; }
bool left45(Item_no n) { return n == 0x5800 || n == 0x5802; }
bool right45(Item_no n) { return n == 0x5801 || n == 0x5803; }
bool item46(Item_no n) { return n == 0x5804 || n == 0x5808 || n == 0x584D; }
bool item23(Item_no n) { return n == 0x5844; }
bool item57(Item_no n) { return n == 0x5805; }
bool item68(Item_no n) { return n == 0x5806 || n == 0x5807; }
bool item77(Item_no n) { return n == 0x584A; }

// The row order must match the indexes from mAGrw_CancelCheckIndex. Row 3 serves house36: -1 to 1
// and -3 to 2 make 3 by 6 units, as the digits in the predicate's name say.
const footprint kFoot[11] = {
    {0, 0, -1, 0, {}, 0},
    {-1, 1, -2, -1, {{0, -1}}, 1},
    {-1, 0, -1, 0, {{-1, -1}, {1, -1}}, 2},
    {-1, 1, -3, 2, {{-1, -2}, {1, -2}}, 2},
    {-1, 2, -2, 2, {}, 0},
    {-2, 1, -2, 2, {}, 0},
    {-2, 1, -3, 2, {{-2, -1}, {1, -1}}, 2},
    {-1, 0, -2, 0, {{-1, -2}, {0, -2}}, 2},
    {-3, 1, -4, 2, {{-3, -2}, {1, -2}}, 2},
    {-3, 2, -5, 2, {{-3, -2}, {2, -2}}, 2},
    {-3, 3, -4, 2, {{-3, -3}, {3, -3}}, 2},
};

}  // namespace

s32 mAGrw_CancelCheckIndex(Item_no n, s32 hide) {
    if (sapling12(n)) return 0;
    if (tree32(n)) return 1;
    if (item22(n)) return 2;
    // Items 0x5810 to 0x5824 take up ground like a house but hide nothing, so with hide set they
    // fall through to -1.
    if (house36(n) || (!hide && n >= 0x5810 && n <= 0x5824)) return 3;
    if (left45(n)) return 4;
    if (right45(n)) return 5;
    if (item46(n)) return 6;
    if (item23(n)) return 7;
    if (item57(n)) return 8;
    if (item68(n)) return 9;
    if (item77(n)) return 10;
    return -1;
}

void mAGrw_CancelOn(mAGrw_cancel_grid grid, s32 x, s32 z) {
    // x and z count units across the town, 80 by 96. The point x = 20, z = 35 is block 11, row 3,
    // bit 4. Points outside are dropped, which trims footprints at the town's edge.
    if (x < 0 || x >= 80 || z < 0 || z >= 96) return;
    grid[(x / 16) + (z / 16) * 5][z % 16] |= (u16)(1u << (x % 16));
}

static void set_cancel_on(mAGrw_cancel_grid grid, s32 x, s32 z, s32 x0, s32 x1, s32 z0, s32 z1) {
    for (s32 dz = z0; dz <= z1; dz++)
        for (s32 dx = x0; dx <= x1; dx++) mAGrw_CancelOn(grid, x + dx, z + dz);
}

// Works in town units, so a footprint can reach into a neighbouring block: an item in row 0 also
// marks units in the block above.
void mAGrw_SetblockCancelUtInfo(mAGrw_cancel_grid grid, const Item_no* items, s32 x0, s32 z0) {
    for (s32 u = 0; u < 256; u++) {
        const s32 k = mAGrw_CancelCheckIndex(items[u], 0);
        if (k < 0) continue;
        const s32 x = x0 + (u & 15), z = z0 + (u >> 4);
        set_cancel_on(grid, x, z, kFoot[k].x0, kFoot[k].x1, kFoot[k].z0, kFoot[k].z1);
        // The footprint at index 1 ends one row above its item, so the item's own unit is marked
        // separately.
        set_cancel_on(grid, x, z, 0, 0, 0, 0);
    }
}

void mAGrw_SetCancelUtInfo(mAGrw_cancel_grid grid) {
    // Wipes all marks, including those mAGrw_SetShineGround adds, so the grid has to be built
    // before the dig-item step and not again during it.
    std::memset(grid, 0, sizeof(mAGrw_cancel_grid));
    for (s32 b = 0; b < mFI_SAVED_BLOCKS; b++) mAGrw_SetblockCancelUtInfo(grid, saved_grid(b), (b % 5) * 16, (b / 5) * 16);
}

// Unlike the cancel grid this covers a single block, and offsets that leave it are dropped. Bits
// are only added, so rows keeps whatever the caller had in it.
void mAGrw_SetHideUtInfo(u16* rows, const Item_no* items) {
    if (rows == nullptr || items == nullptr) return;
    for (s32 u = 0; u < 256; u++) {
        const s32 k = mAGrw_CancelCheckIndex(items[u], 1);
        if (k < 0) continue;
        // Indexes 0, 4 and 5 have no hide pairs, so their items mark nothing here.
        for (s32 h = 0; h < kFoot[k].hides; h++) {
            const s32 x = (u & 15) + kFoot[k].hide[h][0], z = (u >> 4) + kFoot[k].hide[h][1];
            if (x >= 0 && x < 16 && z >= 0 && z < 16) rows[z] |= (u16)(1u << x);
        }
    }
}
