// The shop's goods: the lists, the random pick from them, the daily stock,
// the lottery and bargain goods and the pickers of item families.
#include "m_shop.h"
#include "m_item_conv.h"
#include "m_shop_calendar.h"
#include "m_private.h"
#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"
#include "pc_main.h"

#include <cstdio>
#include <cstring>
#include "camera_events/m_event_records_types.h"
#include "player_records/m_private_types.h"

// Fills the shop's saved record with goods drawn from zero-terminated lists. A kind and a selector
// choose the list, with the ranks stored per kind deciding which of the lists A, B and C is common
// or rare in this town, so those ranks must be set before the first pick. A single picker does the
// drawing, refuses repeats and leaves 0 in slots it cannot fill; the daily stock, lottery, bargain
// and single-item functions are built on it. The stock writers share a running count, and goods
// beyond the record's capacity are dropped.
s32 mPr_GetGoodsPower(void);

// ---- the goods lists: game data, one zero-terminated list per slot ----

#define mSP_LIST(name, n) \
    alignas(4) u16 name[(n) + 1]; \
    PC_DATA_OBJECT(name)

// Each array has one element more than its count, for the zero that ends it.
mSP_LIST(mSP_ftr_list_a, 112);
mSP_LIST(mSP_ftr_list_b, 113);
mSP_LIST(mSP_ftr_list_c, 112);
mSP_LIST(mSP_ftr_list_event, 75);
mSP_LIST(mSP_ftr_list_train, 6);
mSP_LIST(mSP_ftr_list_lottery, 39);
mSP_LIST(mSP_ftr_list_halloween, 10);
mSP_LIST(mSP_ftr_list_present, 1);
mSP_LIST(mSP_ftr_list_xmas, 10);
mSP_LIST(mSP_ftr_list_snow, 10);
mSP_LIST(mSP_ftr_list_halloween2, 2);
mSP_LIST(mSP_ftr_list_visitor, 20);
mSP_LIST(mSP_ftr_list_post_office, 4);
// A list of length 0 still holds its terminator, so a pick from it finds no candidates and gives
// no item.
mSP_LIST(mSP_ftr_list_special, 0);
mSP_LIST(mSP_ftr_list_special_present, 4);
mSP_LIST(mSP_ftr_list_island, 9);
mSP_LIST(mSP_ftr_list_home_page, 2);
mSP_LIST(mSP_ftr_list_event_present, 12);
mSP_LIST(mSP_ftr_list_kamakura, 8);
mSP_LIST(mSP_ftr_list_island_ruvex, 2);
mSP_LIST(mSP_ftr_list_harvest, 10);
mSP_LIST(mSP_ftr_list_special2, 0);
mSP_LIST(mSP_ftr_list_tent, 10);
mSP_LIST(mSP_binsen_list_a, 20);
mSP_LIST(mSP_binsen_list_b, 20);
mSP_LIST(mSP_binsen_list_c, 20);
mSP_LIST(mSP_binsen_list_train, 0);
mSP_LIST(mSP_cloth_list_a, 71);
mSP_LIST(mSP_cloth_list_b, 71);
mSP_LIST(mSP_cloth_list_c, 71);
mSP_LIST(mSP_cloth_list_event, 29);
mSP_LIST(mSP_cloth_list_xmas, 1);
mSP_LIST(mSP_carpet_list_a, 15);
mSP_LIST(mSP_carpet_list_b, 15);
mSP_LIST(mSP_carpet_list_c, 15);
mSP_LIST(mSP_carpet_list_event, 19);
mSP_LIST(mSP_carpet_list_halloween, 1);
mSP_LIST(mSP_carpet_list_halloween2, 0);
mSP_LIST(mSP_carpet_list_xmas, 1);
mSP_LIST(mSP_carpet_list_snow, 1);
mSP_LIST(mSP_carpet_list_home_page, 1);
mSP_LIST(mSP_carpet_list_harvest, 1);
mSP_LIST(mSP_wall_list_a, 15);
mSP_LIST(mSP_wall_list_b, 15);
mSP_LIST(mSP_wall_list_c, 15);
mSP_LIST(mSP_wall_list_event, 19);
mSP_LIST(mSP_wall_list_halloween, 1);
mSP_LIST(mSP_wall_list_halloween2, 0);
mSP_LIST(mSP_wall_list_xmas, 1);
mSP_LIST(mSP_wall_list_snow, 1);
mSP_LIST(mSP_wall_list_home_page, 1);
mSP_LIST(mSP_wall_list_harvest, 1);
mSP_LIST(mSP_diary_list_a, 5);
mSP_LIST(mSP_diary_list_b, 5);
mSP_LIST(mSP_diary_list_c, 6);

namespace {

// The position of a list in this initializer is its slot number, which kSelectorSlot refers to;
// inserting one in the middle would shift all selectors after it.
const mSP_goods_list mSP_ftr_list = {
    mSP_ftr_list_a, mSP_ftr_list_b, mSP_ftr_list_c, mSP_ftr_list_event, mSP_ftr_list_train,
    mSP_ftr_list_lottery, mSP_ftr_list_halloween, mSP_ftr_list_present, mSP_ftr_list_xmas, mSP_ftr_list_snow,
    mSP_ftr_list_halloween2, mSP_ftr_list_visitor, mSP_ftr_list_post_office, mSP_ftr_list_special,
    mSP_ftr_list_special_present, mSP_ftr_list_island, mSP_ftr_list_home_page, mSP_ftr_list_event_present,
    mSP_ftr_list_kamakura, mSP_ftr_list_island_ruvex, mSP_ftr_list_harvest, mSP_ftr_list_special2, mSP_ftr_list_tent,
};
// Slots left null, here and in the tables below, fall back to list A when they are selected.
const mSP_goods_list mSP_binsen_list = {mSP_binsen_list_a, mSP_binsen_list_b, mSP_binsen_list_c, nullptr,
                                        mSP_binsen_list_train};
const mSP_goods_list mSP_cloth_list = {mSP_cloth_list_a, mSP_cloth_list_b, mSP_cloth_list_c, mSP_cloth_list_event,
                                       nullptr, nullptr, nullptr, nullptr, mSP_cloth_list_xmas};
const mSP_goods_list mSP_carpet_list = {
    mSP_carpet_list_a, mSP_carpet_list_b, mSP_carpet_list_c, mSP_carpet_list_event, nullptr, nullptr,
    mSP_carpet_list_halloween, nullptr, mSP_carpet_list_xmas, mSP_carpet_list_snow, mSP_carpet_list_halloween2,
    nullptr, nullptr, nullptr, nullptr, nullptr, mSP_carpet_list_home_page, nullptr, nullptr, nullptr,
    mSP_carpet_list_harvest,
};
const mSP_goods_list mSP_wall_list = {
    mSP_wall_list_a, mSP_wall_list_b, mSP_wall_list_c, mSP_wall_list_event, nullptr, nullptr,
    mSP_wall_list_halloween, nullptr, mSP_wall_list_xmas, mSP_wall_list_snow, mSP_wall_list_halloween2,
    nullptr, nullptr, nullptr, nullptr, nullptr, mSP_wall_list_home_page, nullptr, nullptr, nullptr,
    mSP_wall_list_harvest,
};
const mSP_goods_list mSP_diary_list = {mSP_diary_list_a, mSP_diary_list_b, mSP_diary_list_c};

// The list slot of each selector from 9 on (0-2 by rank, 8 drawn).
constexpr s32 kSelectorSlot[24] = {0, 1, 2, 3, 4, 5, 6, 7, -1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
// The first block is sold all year and the other four belong to seasons 1-4. Together they make 32
// + 10 + 11 + 9 + 9 = 71, the length of lists A, B and C, which must be sorted in that order.
constexpr s32 cloth_season_cnt[5] = {32, 10, 11, 9, 9};
// Each value packs the ranks of lists A, B and C into bit pairs, lowest pair first, and the six
// values are the six orders of 0, 1 and 2. For example 18 is binary 010010: A has rank 2, B rank
// 0, C rank 1.
constexpr u8 priority_candidate[6] = {36, 24, 33, 18, 6, 9};

// One row per shop level; the columns used are named below.
constexpr u8 l_goods_count_table[4][11] = {
    {1, 1, 1, 0, 1, 1, 0, 0, 1, 2, 1},
    {2, 2, 2, 0, 1, 1, 0, 0, 1, 3, 2},
    {2, 3, 3, 1, 2, 2, 0, 0, 2, 2, 3},
    {4, 5, 5, 1, 3, 3, 0, 0, 3, 3, 4},
};
enum { COL_BINSEN = 0, COL_CLOTH = 1, COL_FTR = 2, COL_RARE = 3, COL_CARPET = 4, COL_WALL = 5, COL_SAPLING = 8,
       COL_TOOL = 9, COL_SEED = 10 };

// A pick that keeps being refused (a list of repeats, or everything
// excluded) gives up after this many draws and leaves its slot empty.
constexpr s32 kMaxRedraws = 4096;

Shop_info& shop() { return Save_Get(shop); }
// Gives a whole number from 0 to n - 1.
s32 draw(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

u8 kind_priority(s32 kind) {
    // The diaries keep no ranks of their own: their lists keep A, B, C.
    return kind >= 0 && kind < 5 ? shop().goods_priority[kind] : 36;
}

s32 cloth_season_now() { return mSP_get_cloth_season(common_data.time.now_time.month, common_data.time.now_time.day); }

// Candidates of a plain list: the position of a drawn entry, or -1.
s32 pick_plain(const u16* list, s32 collect, s32* count) {
    const s32 n = mSP_CountElementInCommonList(list);
    if (!collect) {
        *count = n;
        // An empty list must not reach the draw, since position 0 would be its terminator.
        return n > 0 ? draw(n) : -1;
    }
    s32 free = 0;
    for (s32 i = 0; i < n; i++) free += mSP_CollectCheck(list[i]) ? 0 : 1;
    *count = free;
    if (free == 0) return -1;
    // The draw counts only uncollected entries, and the second pass walks to that one. With five
    // entries of which 1 and 3 are collected, free is 3 and a draw of 1 ends at position 2.
    s32 k = draw(free);
    for (s32 i = 0; i < n; i++) {
        if (mSP_CollectCheck(list[i])) continue;
        if (k-- == 0) return i;
    }
    return -1;
}

// Cloth of the all-season block and of the current season's block.
s32 pick_cloth(const u16* list, s32 collect, s32* count) {
    const s32 season = cloth_season_now();
    // Skips the blocks of the earlier seasons. For season 3 the block starts at 32 + 10 + 11 = 53.
    s32 start = cloth_season_cnt[0];
    for (s32 s = 1; s < season; s++) start += cloth_season_cnt[s];
    const s32 block = cloth_season_cnt[season];
    const s32 total = mSP_CountElementInCommonList(list);
    // Joins the two blocks into one run of candidates: in season 3, candidate 31 is position 31,
    // 32 is position 53 and 40 is position 61.
    auto position = [&](s32 e) { return e < cloth_season_cnt[0] ? e : start + (e - cloth_season_cnt[0]); };
    const s32 n = cloth_season_cnt[0] + block;
    if (!collect) {
        *count = n;
        const s32 p = position(draw(n));
        // The block sizes are fixed, so a list shorter than they assume is caught here instead of
        // being read past its end.
        return p < total ? p : -1;
    }
    s32 free = 0;
    for (s32 e = 0; e < n; e++) {
        const s32 p = position(e);
        if (p < total && !mSP_CollectCheck(list[p])) free++;
    }
    *count = free;
    if (free == 0) return -1;
    s32 k = draw(free);
    for (s32 e = 0; e < n; e++) {
        const s32 p = position(e);
        if (p >= total || mSP_CollectCheck(list[p])) continue;
        if (k-- == 0) return p;
    }
    return -1;
}

// When the stock is full the item is dropped without notice, and the count stays at the limit.
void append(u16* out, s32* count, u16 item) {
    if (*count < mSP_GOODS_NUM) out[(*count)++] = item;
}

// Draws straight into the free end of the stock, cut to the room left. The count moves on by n
// even when the picker left some of these slots 0, so gaps can stand between goods.
void append_goods(u16* out, s32* count, s32 kind, s32 selector, s32 n) {
    if (n <= 0) return;
    const s32 room = mSP_GOODS_NUM - *count;
    if (n > room) n = room;
    mSP_SelectRandomItem_New(nullptr, out + *count, n, nullptr, 0, kind, selector, 0);
    *count += n;
}

typedef u16 (*idx_to_item)(s32);
void random_family(u16* out, s32 count, s32 range, idx_to_item map) {
    if (out == nullptr) return;
    for (s32 i = 0; i < count; i++) out[i] = 0;
    for (s32 i = 0; i < count;) {
        const u16 item = map(draw(range));
        // Repeats are allowed only when more items are wanted than the family has; otherwise
        // refusing them could never fill the output.
        if (count > range || !mSP_GoodsExistAlready(out, i, item)) out[i++] = item;
    }
}

u16 mSP_umb_idx_to_item(s32 i) { return static_cast<u16>(0x2204 + i); }
u16 mSP_windmill_idx_to_item(s32 i) { return static_cast<u16>(0x224C + i); }
u16 mSP_fan_idx_to_item(s32 i) { return static_cast<u16>(0x2254 + i); }
u16 mSP_balloon_idx_to_item(s32 i) { return mNT_ftr_idx_to_ftr_item_no(1036 + i, 0); }
// Steps by 4 because the low two bits of a furniture number are its direction; the 127 pieces run
// from 0x15B0 to 0x17A8.
u16 mSP_haniwa_idx_to_item(s32 i) { return static_cast<u16>(0x15B0 + 4 * i); }

}  // namespace

// Indexed by goods kind, so the order must follow the mSP_KIND constants.
const mSP_goods_list* const mSP_goods_list_table[mSP_KIND_NUM] = {
    &mSP_ftr_list, &mSP_binsen_list, &mSP_cloth_list, &mSP_carpet_list, &mSP_wall_list, &mSP_diary_list,
};

Shop_info* mSP_GetShopInfo(void) { return &shop(); }

// Sorts an item number into a goods kind by its range. Both 0x1000 and 0x3000 numbers are
// furniture, and a number outside all ranges gives -1.
s32 mSP_ItemNo2GoodsListCategory(u16 item) {
    const s32 kind = item >> 12;
    if (kind == 1 || kind == 3) return mSP_KIND_FTR;
    if (item >= 0x2000 && item <= 0x20FF) return mSP_KIND_BINSEN;
    if (item >= 0x2400 && item <= 0x24FE) return mSP_KIND_CLOTH;
    if (item >= 0x2600 && item <= 0x2648) return mSP_KIND_CARPET;
    if (item >= 0x2700 && item <= 0x2748) return mSP_KIND_WALL;
    if (item >= 0x2B00 && item <= 0x2B0F) return mSP_KIND_DIARY;
    return -1;
}

// Tells whether the current player has the item in the catalogue records. The number is converted
// first and the family is read from the result. With no current player nothing counts as
// collected.
s32 mSP_CollectCheck(u16 item) {
    Private_info* p = common_data.now_private;
    if (p == nullptr) return 0;
    const u16 n = mRmTp_Item1ItemNo2FtrItemNo_AtPlayerRoom(item, 0);
    const s32 kind = n >> 12;
    if (kind == 1 || kind == 3) {
        const s32 idx = mNT_ftr_item_no_to_ftr_idx(n);
        // The bound keeps the index inside the record, whose 41 words hold 1312 bits.
        return idx >= 0 && idx < 1304 ? mPr_get_collect_bit(reinterpret_cast<const u8*>(p->ftr_collect), idx) : 0;
    }
    if (kind != 2) return 0;
    switch ((n >> 8) & 0xF) {
    // The record has 64 bits, so paper numbers repeat every 64: 0x2000 and 0x2040 share bit 0.
    case 0: return mPr_get_collect_bit(reinterpret_cast<const u8*>(p->paper_collect), (n - 0x2000) % 64);
    case 6: return (n - 0x2600) < 96 ? mPr_get_collect_bit(reinterpret_cast<const u8*>(p->carpet_collect), n - 0x2600) : 0;
    case 7: return (n - 0x2700) < 96 ? mPr_get_collect_bit(reinterpret_cast<const u8*>(p->wall_collect), n - 0x2700) : 0;
    case 10: return (n - 0x2A00) < mPr_MUSIC_BITS ? mPr_get_collect_bit(mPr_music_bits(p), n - 0x2A00) : 0;
    // A converted number of any other family has no record and always counts as uncollected.
    default: return 0;
    }
}

// Season 1 runs from 25 February to 26 May, 2 to 26 August, 3 to 26 November and 4 to 24 February.
// An invalid month gives 1, so the result is always a valid index for a season block.
s32 mSP_get_cloth_season(s32 month, s32 day) {
    switch (month) {
    case 1: case 12: return 4;
    case 2: return day <= 24 ? 4 : 1;
    case 3: case 4: return 1;
    case 5: return day <= 26 ? 1 : 2;
    case 6: case 7: return 2;
    case 8: return day <= 26 ? 2 : 3;
    case 9: case 10: return 3;
    case 11: return day <= 26 ? 3 : 4;
    default: return 1;
    }
}

void mSP_GetListPriorityABC(u8* out3, s32 kind) {
    const u8 p = kind_priority(kind);
    out3[0] = p & 3;
    out3[1] = (p >> 2) & 3;
    out3[2] = (p >> 4) & 3;
}

const u16* mSP_SelectListFromPriority(const mSP_goods_list* table, u8 priority, s32 selector) {
    if (table == nullptr) return nullptr;
    s32 slot = 0;
    if (selector >= 0 && selector <= 2) {
        for (s32 list = 0; list < 3; list++) {
            // Finds the list that holds the wanted rank in this town. With priority 18, selector 1
            // ends at slot 2, list C.
            if (((priority >> (2 * list)) & 3) == selector) slot = list;
        }
    } else if (selector >= 0 && selector < 24) {
        // Selectors from 9 on sit one slot lower than their number. The entry for 8 is -1, so that
        // selector must have been turned into a rank before this call, as mSP_GetItemList does.
        slot = kSelectorSlot[selector];
    }
    const u16* list = (*table)[slot];
    return list != nullptr ? list : (*table)[0];
}

// Resolves a random rank before choosing the list, so repeated calls with that selector can return
// different lists.
const u16* mSP_GetItemList(const mSP_goods_list* table, u8 priority, s32 selector) {
    if (selector == mSP_SELECT_RANDOM_RANK) {
        const s32 d = draw(100);
        const s32 g = mPr_GetGoodsPower();
        const s32 bound2 = g < 0 ? 5 : g + 5;
        const s32 bound1 = g + 40;
        // With goods power 0 the draws 0-4 give rank 2, 5-39 rank 1 and the rest rank 0. Power 20
        // moves the bounds to 25 and 60, which makes 25, 35 and 40 percent.
        selector = d < bound2 ? 2 : (d < bound1 ? 1 : 0);
    }
    return mSP_SelectListFromPriority(table, priority, selector);
}

// Reports the same odds that mSP_GetItemList draws with, so the two bound formulas have to be
// changed together. At power 0 ranks 0, 1 and 2 give 60, 35 and 5.
s32 mSP_GetGoodsPercent(s32 rank) {
    const s32 g = mPr_GetGoodsPower();
    const s32 bound2 = g < 0 ? 5 : g + 5;
    const s32 bound1 = g + 40;
    switch (rank) {
    case 0: return 100 - bound1;
    case 1: return bound1 - bound2;
    case 2: return bound2;
    default: return 0;
    }
}

// Counts up to the first zero, so the list must be terminated; null counts as empty.
s32 mSP_CountElementInCommonList(const u16* list) {
    if (list == nullptr) return 0;
    s32 n = 0;
    while (list[n] != 0) n++;
    return n;
}

// Works by count, not by terminator, so it can also search the filled part of an output array.
s32 mSP_GoodsExistAlready(const u16* list, s32 count, u16 item) {
    if (list == nullptr) return 0;
    for (s32 i = 0; i < count; i++) {
        if (list[i] == item) return 1;
    }
    return 0;
}

void mSP_InitItemTable(u16* list, s32 count) {
    if (list == nullptr) return;
    for (s32 i = 0; i < count; i++) list[i] = 0;
}

s32 mSP_SearchItemCategoryPriority(u16 item, s32 kind, s32 selector, Game*) {
    if (kind < 0 || kind >= mSP_KIND_NUM) return 0;
    // With the random rank the list is drawn anew here, so the answer holds only for the list of
    // this one call.
    const u16* list = mSP_GetItemList(mSP_goods_list_table[kind], kind_priority(kind), selector);
    return mSP_GoodsExistAlready(list, mSP_CountElementInCommonList(list), item);
}

// Fills out with count items of one kind and avoids repeats, the exclude list and the shop's rare
// item. A nonzero collect limits the draw to items the current player has not collected. Slots
// that get nothing stay 0.
void mSP_SelectRandomItem_New(Game*, u16* out, s32 count, const u16* exclude, s32 exclude_count, s32 kind,
                              s32 selector, s32 collect) {
    if (out == nullptr || count <= 0) return;
    mSP_InitItemTable(out, count);
    if (kind < 0 || kind >= mSP_KIND_NUM) return;
    if (exclude == nullptr) exclude_count = 0;
    const mSP_goods_list* table = mSP_goods_list_table[kind];
    const u8 priority = kind_priority(kind);
    // The season blocks exist only in the cloth lists A, B and C; the event cloth lists are drawn
    // from as a whole.
    const bool cloth_rule = kind == mSP_KIND_CLOTH && ((selector >= 0 && selector <= 2) || selector == 8);
    s32 chosen = 0;
    s32 redraws = 0;
    bool logged = false;
    while (chosen < count) {
        // The list is chosen again for each draw, so with the random rank one batch can mix common
        // and rare goods.
        const u16* list = mSP_GetItemList(table, priority, selector);
        s32 candidates = 0;
        const s32 pos = cloth_rule ? pick_cloth(list, collect, &candidates) : pick_plain(list, collect, &candidates);
        // An empty choice ends the whole call, even if another rank's list might still have had
        // goods; the remaining slots are 0 from the clearing above.
        if (pos < 0 || candidates == 0) return;
        const u16 item = list[pos];
        const bool fresh = !mSP_GoodsExistAlready(out, chosen, item) &&
                           !mSP_GoodsExistAlready(exclude, exclude_count, item) && item != shop().rare_goods;
        // A list too short to supply enough different items may repeat, or the loop would never
        // finish. Three wanted and one excluded from a list of 3 gives 3 < 4, so any draw is
        // taken.
        if (fresh || candidates < count + exclude_count) {
            out[chosen++] = item;
            redraws = 0;
        } else if (++redraws >= kMaxRedraws) {
            if (!logged) {
                pc_log("[PC] shop: no fresh goods of kind %d for selector %d; a slot stays empty\n", kind, selector);
                logged = true;
            }
            // Moves past the slot, leaving it 0, and gives the next one a full set of draws.
            chosen++;
            redraws = 0;
        }
    }
}

// ---- set-up and the daily stock ----

void mSP_DecideGoodsCommonList(void) {
    // Each kind gets its own order of ranks, so furniture and cloth can have different rare lists
    // in the same town.
    for (u8& p : shop().goods_priority) p = priority_candidate[draw(6)];
}

void mSP_InitGoods(void) { mSP_InitItemTable(shop().goods, mSP_GOODS_NUM); }
void mSP_InitEventGoods(void) { mSP_InitItemTable(shop().event_goods, mSP_GOODS_NUM); }

void mSP_InitShopSaveData(void) {
    Shop_info& s = shop();
    mPr_ClearPersonalID(&s.personal_id);
    mSP_InitGoods();
    s.rare_goods = 0;
    mSP_InitItemTable(s.lottery_goods, mSP_LOTTERY_NUM);
    s.lucky_bag_count = 0;
    s.sales_sum = 0;
    s.exchange_day = common_data.time.now_time;
    // In January the month becomes 0, which still differs from the current month.
    s.exchange_day.month = static_cast<u8>(s.exchange_day.month - 1);
    mSP_set_level(&s, 0);
    // Copies the date after its month was lowered, so both days start out equal.
    s.renewal_day = s.exchange_day;
    s.flags &= ~4;
    s.visitor = 0;
}

void mSP_ShopGameStartCt(Game* game) {
    // The ranks must exist before the line-up below, which reads them to choose its lists.
    mSP_DecideGoodsCommonList();
    mSP_InitShopSaveData();
    // The first renewal finds last month in exchange_day: it makes the
    // lottery as well as the first stock.
    mSP_ExchangeLineUp_InGame(game);
    const Shop_info& s = shop();
    const u8* p = s.goods_priority;
    char stock[mSP_GOODS_NUM * 5 + 1] = "";
    // Each item takes five characters, a space and four digits, so item i starts at 5 * i; the
    // buffer's extra byte is for the terminator.
    for (s32 i = 0; i < mSP_GOODS_NUM; i++) std::snprintf(stock + 5 * i, sizeof stock - 5 * i, " %04X", s.goods[i]);
    pc_log("[PC] shop: a new town's shop, ranks %02X %02X %02X %02X %02X, lottery %04X %04X %04X, stock%s\n", p[0],
           p[1], p[2], p[3], p[4], s.lottery_goods[0], s.lottery_goods[1], s.lottery_goods[2], stock);
}

// True on the last day of the month, with leap years covered by passing the year. No stock is made
// on that day.
s32 mSP_CheckFukubikiDay(void) {
    const lbRTC_time& t = common_data.time.now_time;
    return t.day == lbRTC_GetDaysByMonth(t.year, t.month) ? 1 : 0;
}

s32 mSP_Chk_HukubukuroSail(void) {
    const lbRTC_time& t = common_data.time.now_time;
    return t.month == 11 && t.day == lbRTC_Weekly_day(t.year, 11, 4, 4) + 1 ? 1 : 0;
}

// Overwrites the first one or two of the furniture slots already drawn, so the n pieces must stand
// at the start of out. Only December is affected, and the 25th leaves the draw as it was.
void mSP_SetSeasonFTR(u16* out, s32 n) {
    const lbRTC_time& t = common_data.time.now_time;
    if (t.month != 12 || n <= 0) return;
    if (t.day <= 24) {
        if (n == 1) {
            out[0] = draw(2) == 0 ? 0x1EFC : 0x1EC8;
        } else {
            out[0] = 0x1EFC;
            out[1] = 0x1EC8;
        }
    } else if (t.day >= 26) {
        static const u16 candidacy_table[4] = {0x1220, 0x1224, 0x32D8, 0x32BC};
        const s32 m = n < 2 ? n : 2;
        // At most two of four candidates are taken, so refusing repeats always comes to an end.
        for (s32 i = 0; i < m;) {
            const u16 item = candidacy_table[draw(4)];
            if (!mSP_GoodsExistAlready(out, i, item)) out[i++] = item;
        }
    }
}

void mSP_SelectTool(u16* out, s32* count_io, s32 n, s32 level) {
    static const u16 table[4] = {0x2202, 0x2200, 0x2203, 0x2201};
    Shop_info& s = shop();
    s32 kinds = 4;
    if (level == 0) {
        // The smallest shop offers more tools as its sales grow: a sum of 5000 gives the first two
        // of the table, and from 12000 on all four.
        kinds = s.sales_sum < 3000 ? 1 : s.sales_sum < 8000 ? 2 : s.sales_sum < 12000 ? 3 : 4;
    }
    const s32 m = n < kinds ? n : kinds;
    // Marks where the tools start, so repeats are looked for among them and not in the goods
    // before.
    const s32 first = *count_io;
    for (s32 i = 0; i < m;) {
        const u16 tool = table[draw(kinds)];
        if (!mSP_GoodsExistAlready(out + first, i, tool)) {
            append(out, count_io, tool);
            i++;
        }
    }
    if (level > 1) {
        u8 series = mSP_tool_series(&s);
        // Steps through twelve numbers, 0x222D-0x2238, one per stock. After the last one 12 is
        // stored, and the next call starts again at 0.
        if (series > 11) series = 0;
        append(out, count_io, static_cast<u16>(0x222D + series));
        mSP_set_tool_series(&s, static_cast<u8>(series + 1));
        append(out, count_io, 0x251E);
    }
    // Every shop level gets one umbrella and item 0x2267 on top of the n tools.
    u16 umbrella;
    mSP_RandomUmbSelect(&umbrella, 1);
    append(out, count_io, umbrella);
    append(out, count_io, 0x2267);
}

void mSP_SelectPlant(u16* out, s32* count_io, s32 seeds, s32 saplings, s32 level) {
    const lbRTC_time& t = common_data.time.now_time;
    const bool candy = t.month == 10 && t.day >= 16 && t.day <= 30;
    const bool cracker = t.month == 12 && t.day >= 16 && t.day <= 30;
    if (candy || cracker) {
        for (s32 i = 0; i < seeds; i++) append(out, count_io, candy ? 0x2806 : 0x225C);
        // The seasonal item takes the seed slots and the seeds take the sapling slots, so the
        // total is unchanged: 4 seeds and 3 saplings become 4 seasonal items, 3 seeds and no
        // sapling.
        seeds = saplings;
        saplings = 0;
    }
    if (level > 1 && saplings > 0) {
        // In the two larger shops the first sapling is replaced by 0x2901, not added to the
        // others.
        append(out, count_io, 0x2901);
        for (s32 i = 1; i < saplings; i++) append(out, count_io, 0x2900);
    } else {
        for (s32 i = 0; i < saplings; i++) append(out, count_io, 0x2900);
    }
    const s32 first = *count_io;
    // There are nine different seeds, and the loop refuses repeats, so asking for more would never
    // end.
    if (seeds > 9) seeds = 9;
    for (s32 i = 0; i < seeds;) {
        const u16 seed = static_cast<u16>(0x2902 + draw(9));
        if (!mSP_GoodsExistAlready(out + first, i, seed)) {
            append(out, count_io, seed);
            i++;
        }
    }
}

// Writes the day's stock from the start of the goods array, but does not clear it;
// mSP_ExchangeLineUp_GameAlloc does that first. The order of the goods matters, since the season
// rule relies on furniture being first.
void mSP_MakeGoodsList(Game*) {
    Shop_info& s = shop();
    const s32 level = mSP_level_of(&s);
    const u8* col = l_goods_count_table[level];
    u16* out = s.goods;
    s32 count = 0;
    // Leaves before anything is written, so after the caller's clearing the shop has no goods on
    // the lottery day, and the rare item stays as it was.
    if (mSP_CheckFukubikiDay()) return;
    const bool lucky = mSP_Chk_HukubukuroSail() != 0;
    if (lucky) s.lucky_bag_count = 0;
    s.rare_goods = 0;
    // Chosen before the furniture because the picker refuses whatever is in rare_goods, which
    // keeps the same piece out of the normal stock. Only levels 2 and 3 have one.
    if (col[COL_RARE] == 1) mSP_SelectRandomItem_New(nullptr, &s.rare_goods, 1, nullptr, 0, mSP_KIND_FTR, 2, 0);
    append_goods(out, &count, mSP_KIND_FTR, 8, col[COL_FTR]);
    mSP_SetSeasonFTR(out, col[COL_FTR]);
    if (lucky) {
        // On the sale day each paper or diary that would have been stocked becomes a bag.
        s.lucky_bag_count = static_cast<u8>(s.lucky_bag_count + col[COL_BINSEN] + (level > 1 ? 1 : 0));
    } else {
        append_goods(out, &count, mSP_KIND_BINSEN, 8, col[COL_BINSEN]);
        if (level > 1) append_goods(out, &count, mSP_KIND_DIARY, 8, 1);
    }
    append_goods(out, &count, mSP_KIND_CLOTH, 8, col[COL_CLOTH]);
    append_goods(out, &count, mSP_KIND_CARPET, 8, col[COL_CARPET]);
    append_goods(out, &count, mSP_KIND_WALL, 8, col[COL_WALL]);
    if (lucky) {
        // Adds a bag for each tool, seed and sapling, one for item 0x2267, and two for the extra
        // goods of levels 2 and 3. At level 3 that is 5 + 3 + 4 + 3 + 1 + 2 = 18 bags.
        s.lucky_bag_count =
            static_cast<u8>(s.lucky_bag_count + col[COL_TOOL] + col[COL_SEED] + col[COL_SAPLING] + 1 + (level > 1 ? 2 : 0));
        // The counter falls even when append drops a bag, so it reaches 0 with a full stock too.
        while (s.lucky_bag_count > 0) {
            append(out, &count, 0x2E00);
            s.lucky_bag_count--;
        }
        u16 umbrella;
        mSP_RandomUmbSelect(&umbrella, 1);
        append(out, &count, umbrella);
        return;
    }
    mSP_SelectTool(out, &count, col[COL_TOOL], level);
    mSP_SelectPlant(out, &count, col[COL_SEED], col[COL_SAPLING], level);
}

void mSP_ExchangeLineUp_GameAlloc(Game* game) {
    // Clearing comes first because the list maker may return at once or fill fewer slots than
    // yesterday.
    mSP_InitGoods();
    mSP_MakeGoodsList(game);
    shop().exchange_day = common_data.time.now_time;
}

void mSP_ExchangeLineUp_BrevikMalloc(void) { mSP_ExchangeLineUp_GameAlloc(nullptr); }

// The first prize is a piece the current player has not collected, as long as the lottery list
// still has one. If not, all the prizes are drawn without regard to the catalogue.
void mSP_MakeLotteryList(void) {
    Shop_info& s = shop();
    u16 first = 0;
    mSP_SelectRandomItem_New(nullptr, &first, 1, nullptr, 0, mSP_KIND_FTR, 5, 1);
    if (first == 0) {
        mSP_SelectRandomItem_New(nullptr, s.lottery_goods, mSP_LOTTERY_NUM, nullptr, 0, mSP_KIND_FTR, 5, 0);
        return;
    }
    s.lottery_goods[0] = first;
    // Passes the first prize as excluded, because the picker compares only within its own output
    // and would not see slot 0.
    mSP_SelectRandomItem_New(nullptr, s.lottery_goods + 1, 2, &first, 1, mSP_KIND_FTR, 5, 0);
}

void mSP_LotteryLineUp_GameAlloc(Game*) { mSP_MakeLotteryList(); }
void mSP_LotteryLineUp_BrevikMalloc(void) { mSP_MakeLotteryList(); }

// Rows 0-3 are furniture, carpet, wallpaper and cloth, row 4 is item 0x225C, and rows 5-7 are
// windmills, fans and balloons. The column is the shop level, and anything out of range gives 0.
s32 mSP_GetBargainNum(s32 family, s32 level) {
    static const u8 item_num_table[8][4] = {{1, 2, 4, 5}, {1, 1, 2, 3}, {1, 1, 2, 3}, {1, 2, 3, 5},
                                            {3, 4, 4, 5}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 1, 3, 5}};
    if (family < 0 || family >= 8 || level < 0 || level > 3) return 0;
    return item_num_table[family][level];
}

// Builds the bargain stock from the event record: its listed goods first, then rank 2 goods of the
// kinds that are not featured, then the small families and one umbrella.
void mSP_MakeBargainGoods(void) {
    Shop_info& s = shop();
    const s32 level = mSP_level_of(&s);
    const u8* data = Save_Get(event_save).special_event.data;
    u16* out = s.event_goods;
    s32 count = 0;
    mSP_InitEventGoods();
    for (s32 i = 0; i < 5; i++) {
        u16 item;
        // The event data is a plain byte array, so its values are copied out instead of being read
        // through a cast pointer.
        std::memcpy(&item, data + 16 + 2 * i, 2);
        if (item == 0) break;
        append(out, &count, item);
    }
    s32 featured;
    std::memcpy(&featured, data + 28, 4);
    // The featured value is a goods kind, and that kind is left out here; each of the others gets
    // its count for the shop level.
    if (featured != 0) append_goods(out, &count, mSP_KIND_FTR, 2, mSP_GetBargainNum(0, level));
    if (featured != 2) append_goods(out, &count, mSP_KIND_CLOTH, 2, mSP_GetBargainNum(3, level));
    if (featured != 4) append_goods(out, &count, mSP_KIND_WALL, 2, mSP_GetBargainNum(2, level));
    if (featured != 3) append_goods(out, &count, mSP_KIND_CARPET, 2, mSP_GetBargainNum(1, level));
    for (s32 i = 0; i < mSP_GetBargainNum(4, level); i++) append(out, &count, 0x225C);
    // Must hold the largest family count; the table's highest is 5, for balloons at level 3.
    u16 family[8];
    const struct {
        s32 index;
        void (*pick)(u16*, s32);
    } families[3] = {{5, mSP_RandomWindMillSelect}, {6, mSP_RandomFanSelect}, {7, mSP_RandomBalloonSelect}};
    for (const auto& f : families) {
        const s32 n = mSP_GetBargainNum(f.index, level);
        f.pick(family, n);
        for (s32 i = 0; i < n; i++) append(out, &count, family[i]);
    }
    mSP_RandomUmbSelect(family, 1);
    append(out, &count, family[0]);
}

// Replaces a sold item wherever it is recorded: in the event goods while the shop status is 1,
// then in the given list, and as the rare item only if the list did not have it.
s32 mSP_ShopSaleReport(u16 sold, u16* list, s32 count, u16 replacement) {
    Shop_info& s = shop();
    if (common_data.shop_status == 1) {
        u8* data = Save_Get(event_save).special_event.data;
        for (s32 i = 0; i < 5; i++) {
            u16 item;
            std::memcpy(&item, data + 16 + 2 * i, 2);
            if (item == sold) std::memcpy(data + 16 + 2 * i, &replacement, 2);
        }
    }
    bool matched = false;
    if (list != nullptr) {
        // Searches from the end and stops at the first hit, so of two equal goods only the last is
        // replaced.
        for (s32 i = count - 1; i >= 0; i--) {
            if (list[i] == sold) {
                list[i] = replacement;
                matched = true;
                break;
            }
        }
    }
    if (!matched && sold == s.rare_goods) s.rare_goods = replacement;
    return 0;
}

// Gives one item from several kinds, trying them in random order for something uncollected. Only
// when each has failed does it give an item without that condition.
u16 mSP_GetRandomItemABC(const s32* kinds, s32 n) {
    // The tried kinds are kept as bits of one 32-bit word, hence the limit of 32.
    if (kinds == nullptr || n <= 0 || n > 32) return 0;
    u32 used = 0;
    for (s32 tries = 0; tries < n; tries++) {
        const s32 left = n - tries;
        // Draws among the kinds not yet tried. With three kinds and kind 0 used, left is 2 and a
        // draw of 1 picks kind 2.
        s32 k = draw(left);
        s32 pick = -1;
        for (s32 i = 0; i < n; i++) {
            if (used & (1u << i)) continue;
            if (k-- == 0) {
                pick = i;
                break;
            }
        }
        if (pick < 0) break;
        used |= 1u << pick;
        u16 item = 0;
        // Only one rank is drawn for this attempt, so a kind also fails when that rank's list has
        // nothing new.
        mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, kinds[pick], 8, 1);
        if (item != 0) return item;
    }
    u16 item = 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, kinds[draw(n)], 8, 0);
    return item;
}

void mSP_RandomUmbSelect(u16* out, s32 count) { random_family(out, count, 32, mSP_umb_idx_to_item); }
void mSP_RandomWindMillSelect(u16* out, s32 count) { random_family(out, count, 8, mSP_windmill_idx_to_item); }
void mSP_RandomFanSelect(u16* out, s32 count) { random_family(out, count, 8, mSP_fan_idx_to_item); }
void mSP_RandomBalloonSelect(u16* out, s32 count) { random_family(out, count, 8, mSP_balloon_idx_to_item); }
void mSP_RandomHaniwaSelect(u16* out, s32 count) { random_family(out, count, 127, mSP_haniwa_idx_to_item); }

// Covers fifteen furniture indexes in a row, 1082-1096.
u16 mSP_GetRandomStationToyItemNo(void) { return mNT_ftr_idx_to_ftr_item_no(1082 + draw(15), 0); }

u16 mSP_get_old_password_furniture(void) {
    static const u16 oldpasswd_table[3] = {0x3450, 0x3454, 0x3458};
    return oldpasswd_table[draw(3)];
}

// Searches from the highest cloth down, so the highest number of the type is returned; a type no
// cloth has gives 0x2400.
u16 mSP_get_directed_type_cloth_no(s32 type) {
    for (s32 i = 254; i >= 0; i--) {
        if (mNT_get_cloth_type(static_cast<u16>(0x2400 + i), 0) == type) return static_cast<u16>(0x2400 + i);
    }
    return 0x2400;
}

// ---- pickers of furniture by birth, fishing presents and the shop floor ----

s32 mRmTp_FurnitureIdx2FurnitureKind(s32 index);

// Counts the furniture whose birth kind is 13 or 12, depending on the flag, then walks to the
// drawn one. If the catalogue has none of that kind, 0x1F38 is returned.
u16 mSP_RandomOneFossilSelect(s32 flag) {
    const s32 type = flag ? 13 : 12;
    s32 count = 0;
    for (s32 i = 0; i < 1304; i++) count += mRmTp_FurnitureIdx2FurnitureKind(i) == type ? 1 : 0;
    if (count == 0) return 0x1F38;
    s32 n = draw(count);
    for (s32 i = 0; i < 1304; i++) {
        if (mRmTp_FurnitureIdx2FurnitureKind(i) != type) continue;
        if (n-- == 0) return mNT_ftr_idx_to_ftr_item_no(i, 0);
    }
    return 0x1F38;
}

namespace {

// An uncollected furniture piece of a selector's list in a player's record.
u16 none_possession_item(const Private_info* p, s32 selector) {
    const u16* list = mSP_SelectListFromPriority(mSP_goods_list_table[mSP_KIND_FTR], kind_priority(mSP_KIND_FTR), selector);
    const s32 n = mSP_CountElementInCommonList(list);
    auto collected = [&](u16 item) {
        const s32 idx = mNT_ftr_item_no_to_ftr_idx(item);
        // A number that is no valid furniture index counts as collected, so it is never handed
        // out. The record is the given player's, while mSP_CollectCheck reads the current
        // player's.
        return idx < 0 || idx >= 1304 || mPr_get_collect_bit(reinterpret_cast<const u8*>(p->ftr_collect), idx);
    };
    s32 free = 0;
    for (s32 i = 0; i < n; i++) free += collected(list[i]) ? 0 : 1;
    if (free == 0) return 0;
    s32 k = draw(free);
    for (s32 i = 0; i < n; i++) {
        if (collected(list[i])) continue;
        if (k-- == 0) return list[i];
    }
    return 0;
}

}  // namespace

u16 mSP_SelectFishingPresent(s32 player) {
    // Numbers 0-3 choose a resident's saved record; any other number means the current player.
    const Private_info* p = player >= 0 && player < 4 ? &common_data.save.save.private_info[player] : common_data.now_private;
    if (p == nullptr) return 0;
    const bool lottery_first = draw(100) % 2 == 1;
    u16 item = none_possession_item(p, lottery_first ? 5 : 3);
    // If the first list is complete, the other one is tried before a piece the player already has
    // is given.
    if (item == 0) item = none_possession_item(p, lottery_first ? 3 : 5);
    if (item != 0) return item;
    // Both lists are complete, so a new even draw picks one of them and a repeat is accepted.
    const s32 selector = draw(100) % 2 == 1 ? 5 : 3;
    mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, mSP_KIND_FTR, selector, 0);
    return item;
}

// Replaces the first unit that holds item with the reserved mark, and returns 0 if the floor has
// no such item.
s32 mSP_SetGoods2ReservedPoint(u16 reserved, u16 item) {
    const Item_no* floor = mFI_BkNumtoUtFGTop(0, 0);
    if (floor == nullptr) return 0;
    for (s32 i = 0; i < 256; i++) {
        if (floor[i] != item) continue;
        // Units are stored row by row, 16 to a row: number 37 is x 5, z 2.
        mFI_UtNumtoFGSet_common(reserved, i % 16, i / 16, 0);
        return 1;
    }
    return 0;
}
