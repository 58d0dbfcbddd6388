// Pocket searches, counts and stores, special presents, and the catalogue
// bits set when a plain item reaches the pockets.
#include "m_pockets.h"
#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "field/m_field_services.h"
#include "m_item_conv.h"
#include "libcq/qrand.h"
#include "player_records/m_private_types.h"

namespace {

// Walks the 15 slots; match(item, cond) decides. Returns the first slot or
// the count.
template <class Match>
s32 first_slot(const Private_info* priv, Match match) {
    // A null record and a failed search both give -1, so a caller that tests for a negative slot
    // covers both cases.
    if (priv == nullptr) return -1;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        // Only the low four bits of the condition byte reach the match. The high four hold
        // something separate that mPr_SetPossessionItem preserves, so a wanted condition above 15
        // can never match.
        if (match(priv->pockets[i], priv->pocket_cond[i] & 0xF)) return i;
    }
    return -1;
}

template <class Match>
s32 count_slots(const Private_info* priv, Match match) {
    // A null record counts as holding nothing, so the sums return 0 where the searches return -1.
    if (priv == nullptr) return 0;
    s32 n = 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) n += match(priv->pockets[i], priv->pocket_cond[i] & 0xF) ? 1 : 0;
    return n;
}

// The top hex digit must be 2 and the next digit is the category: 0x251C gives 2 and 5, so it
// belongs to category 5. An empty slot (0) has no category.
bool is_category(u16 item, u8 category) { return (item >> 12) == 2 && static_cast<u8>((item >> 8) & 0xF) == category; }

}  // namespace

s32 mPr_GetPossessionItemIdx(const Private_info* priv, u16 item) {
    return first_slot(priv, [&](u16 it, u32) { return it == item; });
}

s32 mPr_GetPossessionItemIdxWithCond(const Private_info* priv, u16 item, u32 cond) {
    return first_slot(priv, [&](u16 it, u32 c) { return it == item && c == cond; });
}

// The kind is the bare top digit of the item number, so callers pass 2 and not 0x2000. A slot
// holding the excluded item is passed over and the search goes on behind it.
s32 mPr_GetPossessionItemIdxFGTypeWithCond_cancel(const Private_info* priv, u16 kind, u32 cond, u16 excluded) {
    return first_slot(priv, [&](u16 it, u32 c) { return (it >> 12) == kind && c == cond && it != excluded; });
}

s32 mPr_GetPossessionItemIdxItem1Category(const Private_info* priv, u8 category) {
    return first_slot(priv, [&](u16 it, u32) { return is_category(it, category); });
}

s32 mPr_GetPossessionItemIdxItem1CategoryWithCond_cancel(const Private_info* priv, u8 category, u32 cond,
                                                         u16 excluded) {
    return first_slot(priv, [&](u16 it, u32 c) { return is_category(it, category) && c == cond && it != excluded; });
}

// The range is half open: with lo 0x2400 and hi 0x2500, item 0x24FF matches and 0x2500 does not.
s32 mPr_GetPossessionItemIdxKindWithCond(const Private_info* priv, u16 lo, u16 hi, u32 cond) {
    return first_slot(priv, [&](u16 it, u32 c) { return lo <= it && it < hi && c == cond; });
}

// Passing item 0 counts the empty slots, since 0 is what a free pocket holds.
s32 mPr_GetPossessionItemSum(const Private_info* priv, u16 item) {
    return count_slots(priv, [&](u16 it, u32) { return it == item; });
}

s32 mPr_GetPossessionItemSumWithCond(const Private_info* priv, u16 item, u32 cond) {
    return count_slots(priv, [&](u16 it, u32 c) { return it == item && c == cond; });
}

s32 mPr_GetPossessionItemSumFGTypeWithCond_cancel(const Private_info* priv, u16 kind, u32 cond, u16 excluded) {
    return count_slots(priv, [&](u16 it, u32 c) { return (it >> 12) == kind && c == cond && it != excluded; });
}

s32 mPr_GetPossessionItemSumItemCategoryWithCond_cancel(const Private_info* priv, u8 category, u32 cond,
                                                        u16 excluded) {
    return count_slots(priv, [&](u16 it, u32 c) { return is_category(it, category) && c == cond && it != excluded; });
}

s32 mPr_GetPossessionItemSumItemCategoryWithCond(const Private_info* priv, u8 category, u32 cond) {
    return count_slots(priv, [&](u16 it, u32 c) { return is_category(it, category) && c == cond; });
}

s32 mPr_GetPossessionItemSumKindWithCond(const Private_info* priv, u16 lo, u16 hi, u32 cond) {
    return count_slots(priv, [&](u16 it, u32 c) { return lo <= it && it < hi && c == cond; });
}

u16 mPr_DummyPresentToTruePresent(void) {
    u16 item = 0;
    // A random value below 0.2 truncates to 0 and skips the shop. The item is then still 0, as it
    // also is when the shop finds nothing, and both cases end in the fruit below.
    if (static_cast<s32>(fqrand() * 5.0f) != 0) mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, 0, 2, 0);
    if (item == 0) item = mFI_GetOtherFruit();
    return item;
}

void mPr_SetPossessionItem(Private_info* priv, s32 slot, u16 item, u32 cond) {
    // The conversion comes first so that the switch, the pocket and the catalogue all work on its
    // result. Neither the record nor the slot is checked here; the slot must be 0 to 14.
    item = mRmTp_FtrItemNo2Item1ItemNo(item, 0);
    switch (item) {
    // The special numbers are never stored themselves: each is replaced by a real item, and
    // condition 1 is forced, which also keeps the catalogue bit below from being set.
    case 0x251C: item = mPr_DummyPresentToTruePresent(); cond = 1; break;
    case 0x251F: item = 0x2239; cond = 1; break;
    case 0x2520: item = 0x223A; cond = 1; break;
    case 0x2521: item = 0x223B; cond = 1; break;
    case 0x2522: item = 0x223C; cond = 1; break;
    default: break;
    }
    priv->pockets[slot] = item;
    // Only the low half of the byte changes: 0x35 stored with condition 1 becomes 0x31.
    priv->pocket_cond[slot] = static_cast<u8>((priv->pocket_cond[slot] & 0xF0) | (cond & 0xF));
    // The catalogue bit goes into the current player's record, which mPr_SetItemCollectBit looks
    // up itself, and not through priv.
    if (cond == 0) mPr_SetItemCollectBit(item);
}

s32 mPr_SetFreePossessionItem(Private_info* priv, u16 item, u32 cond) {
    // Searching for item 0 finds the first free slot. Full pockets and a null record both give -1,
    // so the store below is never reached with either.
    const s32 slot = mPr_GetPossessionItemIdx(priv, 0);
    if (slot < 0) return 0;
    mPr_SetPossessionItem(priv, slot, item, cond);
    return 1;
}

void mPr_SetItemCollectBit(u16 item) {
    // Without a current record there is nothing to mark.
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    const u16 n = mRmTp_Item1ItemNo2FtrItemNo_AtPlayerRoom(item, 0);
    if (n >= 0x1BC8 && n <= 0x1D47) return;
    const s32 kind = n >> 12;
    if (kind == 1 || kind == 3) {
        // The index is checked at both ends before the bit is written, so a number without a
        // furniture index, or one past 1303, leaves the catalogue unchanged.
        const s32 idx = mNT_ftr_item_no_to_ftr_idx(n);
        if (idx < 0 || idx > 1303) return;
        mPr_set_collect_bit(reinterpret_cast<u8*>(priv->ftr_collect), idx);
        return;
    }
    if (kind != 2) return;
    switch ((n >> 8) & 0xF) {
    case 0: mPr_set_collect_bit(reinterpret_cast<u8*>(priv->paper_collect), mRC_item_no_to_paper_idx(n)); break;
    case 6:
        // Carpets, like wallpapers below, have bits 0 to 95; an index of 96 or more is dropped
        // instead of being written past them.
        if (mRC_item_no_to_carpet_idx(n) < 96) mPr_set_collect_bit(reinterpret_cast<u8*>(priv->carpet_collect), mRC_item_no_to_carpet_idx(n));
        break;
    case 7:
        if (mRC_item_no_to_wall_idx(n) < 96) mPr_set_collect_bit(reinterpret_cast<u8*>(priv->wall_collect), mRC_item_no_to_wall_idx(n));
        break;
    case 10:
        // Music indexes reach 139: their bits run on past the two words into
        // the bytes that follow, as saves hold them.
        if (mRC_item_no_to_music_idx(n) < mPr_MUSIC_BITS) mPr_set_collect_bit(mPr_music_bits(priv), mRC_item_no_to_music_idx(n));
        break;
    default: break;
    }
}
