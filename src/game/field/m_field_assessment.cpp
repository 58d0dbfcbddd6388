// The town's assessment and rank. The rank lives in memory only; the trash
// state and the top-rank day count are saved with the town.
#include "m_field_assessment.h"
#include "m_all_grow.h"
#include "frame/m_common_data.h"
#include "services/gfxprint.h"
#include "libcq/qrand.h"

#include <cstring>

namespace {

// Counts trees, flowers, weeds and trash in each saved block, scores the blocks and turns the
// number of good ones into a rank from 0 to 6. mFAs_SetFieldRank does this alone, while
// mFAs_GetFieldRank_Condition also reports a condition and a block it applies to. Both store the
// rank for mFAs_GetFieldRank and pass it to mFAs_SetGoodField, which keeps the saved day count.
// More than four pieces of trash set dust_flag; while it is 1, both take zero good blocks until
// mFAs_GetDustNum finds no trash left.
s32 l_good_block_num = 0;
s32 l_field_assessment_rank = 0;
// In order: half-good blocks, remaining blocks, trees, flowers, weeds. Each full count refills it
// for mFAs_PrintFieldAssessment.
s32 l_mfas_romf_check[5];

// Highest tree count of each class; l_block_rank_table holds the score at the same index. The
// closing 255 catches the rest.
const u8 l_block_rank_tree_num[5] = {8, 11, 14, 17, 255};
const u8 l_block_rank_table[5] = {0, 1, 2, 1, 0};
const u8 l_block_max_by_rank[7] = {0, 2, 4, 7, 12, 16, 255};
const u32 l_special_block_kind[5] = {4, 0x8000, 0x20, 1, 0x20000};

bool tree_item(u16 n) {
    return (n >= 0x800 && n <= 0x83B) || (n >= 0x84E && n <= 0x869) || (n >= 0x5E && n <= 0x61) || n == 0x69 ||
           (n >= 0x78 && n <= 0x7A) || (n >= 0x7F && n <= 0x82);
}
bool flower_item(u16 n) { return n >= 0x83C && n <= 0x84D; }
bool weed_item(u16 n) { return n >= 0x08 && n <= 0x0A; }

typedef bool (*block_test)(s32 trees, s32 net_weeds);
// Stays false because condition 0 is decided from the trash of the whole town, after the block
// loop.
bool dust_over(s32, s32) { return false; }
bool tree_less(s32 trees, s32) { return trees <= l_block_rank_tree_num[0]; }
bool tree_over(s32 trees, s32) { return trees >= l_block_rank_tree_num[3]; }
bool grass_over(s32, s32 net) { return net > 4; }
bool no_case(s32, s32) { return false; }
// The index is the condition number, and a lower one takes precedence. Index 4 means that nothing
// applies.
const block_test bk_chk[5] = {dust_over, tree_less, tree_over, grass_over, no_case};

struct block_counts {
    s32 trees, flowers, weeds, trash;
};

// The dump area of the assessment: 5 x 5 units whose far corner is the
// dump structure. Without the structure nothing is excluded.
bool in_dump(const mAGrw_dump_info* dump, s32 block, s32 u) {
    if (dump == nullptr || dump->grid == nullptr || dump->unit_x < 0) return false;
    // Block numbers in the dump record start at 1 with five to a row, so (2, 3) is saved block 11.
    if (block != (dump->block_z - 1) * 5 + dump->block_x - 1) return false;
    const s32 x = u & 15, z = u >> 4;
    return x >= dump->unit_x - 4 && x <= dump->unit_x && z >= dump->unit_z - 4 && z <= dump->unit_z;
}

block_counts count_block(s32 block, const mAGrw_dump_info* dump) {
    block_counts c = {};
    const Item_no* grid = Save_Get(fg)[block];
    for (s32 u = 0; u < 256; u++) {
        const u16 n = grid[u];
        if (tree_item(n)) c.trees++;
        else if (flower_item(n)) c.flowers++;
        else if (weed_item(n)) c.weeds++;
        else if (mFAs_CheckDust(n) && !in_dump(dump, block, u)) c.trash++;
    }
    return c;
}

bool one_in_three() { return (s32)(3.0f * fqrand()) == 1; }

bool special_block(const s32* special, s32 x, s32 z) {
    if (special == nullptr) return false;
    for (s32 i = 0; i < 5; i++)
        if (special[2 * i] == x && special[2 * i + 1] == z) return true;
    return false;
}

}  // namespace

s32 mFAs_CheckDust(u16 item) { return item >= 0x250E && item <= 0x2510; }

// The table must ascend: the result is the index of the first entry not below the value.
s32 mFAs_GetIdx(const u8* table, s32 value, s32 count) {
    const u8 v = (u8)value;
    for (s32 i = 0; i < count; i++)
        if (table[i] >= v) return i;
    return -1;
}

s32 mFAs_GetBlockValue(s32 trees, s32 net_weeds, s32 trash) {
    if (trash > 0 || net_weeds >= 3) return 0;
    // With few weeds and no trash, 9 to 11 trees score 1, 12 to 14 score 2 and 15 to 17 score 1
    // again. 8 or fewer, or 18 and more, score 0.
    const s32 i = mFAs_GetIdx(l_block_rank_tree_num, trees, 5);
    return i < 0 ? 0 : l_block_rank_table[i];
}

// 5 good blocks give rank 3, as 7 is the first limit that holds them; 17 or more give rank 6.
s32 mFAs_GetFieldRankbyFGoodBlock(s32 count) { return mFAs_GetIdx(l_block_max_by_rank, count, 7); }

// The pointers may be null. condition is read as well as written: it must come in holding the
// weakest condition to look for, 4 for none yet.
s32 mFAs_GetFieldGoodBlockNum_common(s32* condition, s32* block_x, s32* block_z, const s32* special) {
    mAGrw_dump_info dump;
    const mAGrw_dump_info* use = nullptr;
    if (mFI_CheckFieldData()) {
        mAGrw_SearchDump(&dump);
        use = &dump;
    }
    s32 good = 0, half = 0, trash_total = 0, trees = 0, flowers = 0, weeds = 0;
    s32 trash_x = 0, trash_z = 0;
    bool trash_seen = false;
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) {
        const s32 x = i % 5 + 1, z = i / 5 + 1;
        const block_counts c = count_block(i, use);
        const s32 net = c.weeds - c.flowers;
        trash_total += c.trash;
        if (condition != nullptr) {
            // Testing no further than the current condition means later blocks can only lower it
            // or match it. A match replaces the reported block one time in three, so the first one
            // found is not always named.
            for (s32 k = 0; k <= *condition && k < 5; k++) {
                if (!bk_chk[k](c.trees, net)) continue;
                // With a special list, row 6 and the special blocks can't be reported for too few
                // or too many trees. The search for such a block still ends here, so its weeds are
                // not reported either.
                const bool may = k > 2 || special == nullptr || (z != 6 && !special_block(special, x, z));
                if (may) {
                    if (k < *condition || one_in_three()) {
                        *condition = k;
                        if (block_x != nullptr) *block_x = x;
                        if (block_z != nullptr) *block_z = z;
                    }
                }
                break;
            }
        }
        if (c.trash > 0) {
            if (!trash_seen || one_in_three()) {
                trash_x = x;
                trash_z = z;
            }
            trash_seen = true;
        }
        const s32 v = mFAs_GetBlockValue(c.trees, net, c.trash);
        if (v == 2) good++;
        else if (v == 1) half++;
        trees += c.trees;
        flowers += c.flowers;
        weeds += c.weeds;
    }
    l_mfas_romf_check[0] = half;
    l_mfas_romf_check[1] = mFI_SAVED_BLOCKS - good - half;
    l_mfas_romf_check[2] = trees;
    l_mfas_romf_check[3] = flowers;
    l_mfas_romf_check[4] = weeds;
    // Two half-good blocks make one good block, and an odd one is dropped: 5 halves add 2. The
    // debug values above are stored before this.
    good += half / 2;
    // From the fifth piece of trash on, every good block is lost and condition 0 replaces whatever
    // the loop found, along with a block that holds trash.
    if (trash_total > 4) {
        good = 0;
        Save_Get(dust_flag) = 1;
        if (condition != nullptr) {
            *condition = 0;
            if (block_x != nullptr) *block_x = trash_x;
            if (block_z != nullptr) *block_z = trash_z;
        }
    }
    if (condition != nullptr && *condition != 4) mFAs_ClearGoodField();
    return good;
}

s32 mFAs_GetFieldGoodBlockNum(void) { return mFAs_GetFieldGoodBlockNum_common(nullptr, nullptr, nullptr, nullptr); }

// Returns the number of pieces outside the dump. The block pointers are written only when there is
// some, so callers set their own default.
s32 mFAs_GetDustNum(s32* block_x, s32* block_z) {
    mAGrw_dump_info dump;
    const mAGrw_dump_info* use = nullptr;
    if (mFI_CheckFieldData()) {
        mAGrw_SearchDump(&dump);
        use = &dump;
    }
    s32 total = 0;
    bool seen = false;
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) {
        const block_counts c = count_block(i, use);
        if (c.trash == 0) continue;
        total += c.trash;
        if (!seen || one_in_three()) {
            if (block_x != nullptr) *block_x = i % 5 + 1;
            if (block_z != nullptr) *block_z = i / 5 + 1;
        }
        seen = true;
    }
    return total;
}

void mFAs_ClearGoodField_common(mFAs_good_field* record) {
    // Filling with 0xFF marks the date as unset, which mFAs_SetGoodField tests through
    // mAGrw_IsClearTime.
    std::memset(&record->date, 0xFF, sizeof(record->date));
    record->days = 0;
}

void mFAs_ClearGoodField(void) { mFAs_ClearGoodField_common(&Save_Get(good_field)); }

s32 mFAs_CheckGoodField(void) { return Save_Get(good_field).days > 14; }

// Any rank below 6 wipes the record. At rank 6 the first call stores the date with 0 days, and
// later calls add the days passed: 10 days and a gap of 3 give 13. The count stops at 15, just
// enough for mFAs_CheckGoodField.
void mFAs_SetGoodField(s32 rank) {
    mFAs_good_field& g = Save_Get(good_field);
    const lbRTC_time& now = common_data.time.now_time;
    if (rank != 6) {
        mFAs_ClearGoodField();
        return;
    }
    if (!mAGrw_IsClearTime(&g.date) && lbRTC_IsOverTime(&g.date, &now) == 1) {
        const s32 d = lbRTC_GetIntervalDays(&g.date, &now);
        // The date stays as it was, so repeated calls within a day do not push the next counted
        // day back.
        if (d <= 0) return;
        g.date = now;
        g.days = g.days + d > 15 ? 15 : g.days + d;
        return;
    }
    g.date = now;
    g.days = 0;
}

void mFAs_SetFieldRank(void) {
    if (Save_Get(dust_flag) == 1) {
        if (mFAs_GetDustNum(nullptr, nullptr) == 0) Save_Get(dust_flag) = 0;
        l_good_block_num = 0;
    }
    // A second test rather than an else: once the last trash is gone, the flag has just been
    // cleared and the town is counted in the same call.
    if (Save_Get(dust_flag) == 0) l_good_block_num = mFAs_GetFieldGoodBlockNum();
    l_field_assessment_rank = mFAs_GetFieldRankbyFGoodBlock(l_good_block_num);
    mFAs_SetGoodField(l_field_assessment_rank);
}

s32 mFAs_GetFieldRank(void) { return l_field_assessment_rank; }

// Returns 0 to 4, where 4 means no complaint and comes with block (0, 0). The block is reset when
// the trash has just been cleared, and the full count that follows may set a new one.
s32 mFAs_GetFieldRank_Condition(s32* rank, s32* block_x, s32* block_z) {
    s32 condition = 4;
    if (block_x != nullptr) *block_x = 0;
    if (block_z != nullptr) *block_z = 0;
    s32 special[10] = {};
    mFI_GetSpecialBlockNum(special, l_special_block_kind, 5);
    if (Save_Get(dust_flag) == 1) {
        if (mFAs_GetDustNum(block_x, block_z) == 0) {
            Save_Get(dust_flag) = 0;
            if (block_x != nullptr) *block_x = 0;
            if (block_z != nullptr) *block_z = 0;
        } else {
            condition = 0;
        }
        l_good_block_num = 0;
    }
    if (Save_Get(dust_flag) == 0) l_good_block_num = mFAs_GetFieldGoodBlockNum_common(&condition, block_x, block_z, special);
    else mFAs_ClearGoodField();
    l_field_assessment_rank = mFAs_GetFieldRankbyFGoodBlock(l_good_block_num);
    mFAs_SetGoodField(l_field_assessment_rank);
    if (rank != nullptr) *rank = l_field_assessment_rank;
    return condition;
}

void mFAs_PrintFieldAssessment(gfxprint* p) {
    gfxprint_color(p, 240, 50, 150, 255);
    gfxprint_locate8x8(p, 3, 14);
    gfxprint_printf(p, "%04d %04d %04d", l_mfas_romf_check[2], l_mfas_romf_check[3], l_mfas_romf_check[4]);
    gfxprint_locate8x8(p, 3, 15);
    gfxprint_printf(p, " %02d %02d %02d", l_good_block_num, l_mfas_romf_check[0], l_mfas_romf_check[1]);
    gfxprint_locate8x8(p, 3, 16);
    gfxprint_printf(p, " %02d", l_field_assessment_rank);
}
