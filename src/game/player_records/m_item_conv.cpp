// Pocket and room forms of items, catalogue index conversions, and the
// renumbering of the earlier edition's catalogue.
#include "m_item_conv.h"
#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Translates item numbers between numbering schemes, mostly by fixed ranges. One pair of functions
// turns pocket items into the furniture numbers that stand for them in a room and back. The rest
// carries an older player record over: each collected bit becomes an item number, goes through the
// renumbering tables and becomes a bit again in the new record.
static u16 ftr(s32 index) { return mNT_ftr_idx_to_ftr_item_no(index, 0); }

// The ranges do not overlap, so their order matters only around the mode test: a nonzero mode
// converts just the five ranges above it. Room numbers go up in steps of 4, leaving the low two
// bits for the rotation. 0x2401 becomes 1516 * 4 = 0x17B0. A number in no range comes back
// unchanged.
u16 mRmTp_Item1ItemNo2FtrItemNo_AtPlayerRoom(u16 n, s32 mode) {
    if (n >= 0x2400 && n <= 0x24FE) return static_cast<u16>((1515 + n - 0x2400) * 4);
    if (n >= 0x2D00 && n <= 0x2D2F) return static_cast<u16>(0x1BC8 + 4 * (n - 0x2D00));
    if (n >= 0x2300 && n <= 0x232F) return static_cast<u16>(0x1C88 + 4 * (n - 0x2300));
    if (n >= 0x2204 && n <= 0x222B) return static_cast<u16>(0x1D48 + 4 * (n - 0x2204));
    if (n >= 0x2244 && n <= 0x224B) return ftr(1036 + (n - 0x2244));
    if (mode != 0) return n;
    if (n >= 0x2B00 && n <= 0x2B0F) return static_cast<u16>((3151 + (n & 15)) * 4);
    if (n >= 0x2254 && n <= 0x225B) return ftr(1123 + (n - 0x2254));
    if (n >= 0x224C && n <= 0x2253) return ftr(1131 + (n - 0x224C));
    if (n >= 0x2239 && n <= 0x223C) return ftr(1119 + (n - 0x2239));
    if (n >= 0x2200 && n <= 0x2203) return ftr(1139 + (n & 3));
    // Seven pocket numbers share one room number here, so the room form no longer tells which of
    // them was put down.
    if (n >= 0x223D && n <= 0x2243) return 0x31D0;
    if (n == 0x225C) return 0x3404;
    return n;
}

Item_no mRmTp_FtrItemNo2Item1ItemNo(Item_no f, s32) {
    const s32 kind = f >> 12;
    // Other kinds get -1, which matches none of the index ranges below.
    const s32 k = kind == 1 || kind == 3 ? mNT_ftr_item_no_to_ftr_idx(f) : -1;
    // Dividing by 4 drops the rotation: 0x17B3 gives 7 / 4 = 1 and so 0x2401, the same as 0x17B0.
    if (f >= 0x17AC && f <= 0x1BA7) return static_cast<Item_no>(0x2400 + (f - 0x17AC) / 4);
    if (f >= 0x1BC8 && f <= 0x1C87) return static_cast<Item_no>(0x2D00 + (f - 0x1BC8) / 4);
    if (f >= 0x1C88 && f <= 0x1D47) return mNT_FishIdx2FishItemNo((f - 0x1C88) / 4);
    if (f >= 0x1D48 && f <= 0x1DC7) return static_cast<Item_no>(0x2204 + (f - 0x1D48) / 4);
    if (k >= 1036 && k <= 1043) return static_cast<Item_no>(0x2244 + (k - 1036));
    if (f >= 0x313C && f <= 0x317B) return static_cast<Item_no>(0x2B00 + (((f - 0x313C) / 4) & 15));
    if (k >= 1123 && k <= 1130) return static_cast<Item_no>(0x2254 + (k - 1123));
    if (k >= 1131 && k <= 1138) return static_cast<Item_no>(0x224C + (k - 1131));
    if (k >= 1119 && k <= 1122) return static_cast<Item_no>(0x2239 + (k - 1119));
    if (k >= 1139 && k <= 1142) return static_cast<Item_no>(0x2200 + (k - 1139));
    if (f == 0x3404) return 0x225C;
    return f;
}

u16 mRC_wall_idx_to_item_no(s32 idx) { return static_cast<u16>(0x2700 + idx); }
s32 mRC_item_no_to_wall_idx(u16 item) { return item - 0x2700; }
u16 mRC_carpet_idx_to_item_no(s32 idx) { return static_cast<u16>(0x2600 + idx); }
s32 mRC_item_no_to_carpet_idx(u16 item) { return item - 0x2600; }
u16 mRC_paper_idx_to_item_no(s32 idx) { return static_cast<u16>(0x2000 + idx); }
// Unlike its neighbours this one wraps: paper numbers 64 apart share an index, and the result is
// never negative.
s32 mRC_item_no_to_paper_idx(u16 item) { return (item - 0x2000) & 63; }
u16 mRC_music_idx_to_item_no(s32 idx) { return static_cast<u16>(0x2A00 + idx); }
s32 mRC_item_no_to_music_idx(u16 item) { return item - 0x2A00; }
u16 mRC_ftr_idx_to_item_no(s32 idx) { return mNT_ftr_idx_to_ftr_item_no(idx, 0); }
s32 mRC_item_no_to_ftr_idx(u16 item) { return mNT_ftr_item_no_to_ftr_idx(item); }

// Pairs of old and new number, 0 for an item that is gone. Some new numbers lie past the old
// range: carpet 0x2612 (index 18) moves to 0x2643 (index 67).
static const u16 mRC_item_remove_data[20][2] = {
    {0x2003, 0}, {0x2019, 0}, {0x203E, 0}, {0x2301, 0}, {0x244B, 0}, {0x2469, 0}, {0x24B6, 0},
    {0x24BF, 0}, {0x2612, 0x2643}, {0x261A, 0x2644}, {0x2712, 0x2743}, {0x271A, 0x2744},
    {0x2A34, 0x2A37}, {0x2A35, 0x2A38}, {0x2A36, 0x2A39}, {0x2D28, 0x2D30}, {0x2D29, 0x2D31},
    {0x2D2A, 0x2D32}, {0x2D2B, 0x2D33}, {0x2D2C, 0x2D34},
};
// The furniture renumbering (old number, new number, 0 gone): game data the
// disc fills whole; until it does, the rows known here, the rest empty
// (an empty row matches no furniture).
alignas(4) u16 mRC_ftr_remove_data[mRC_FTR_REMOVE_NUM][2] = {
    {0x109C, 0}, {0x10A0, 0}, {0x10B0, 0}, {0x10B4, 0}, {0x11F8, 0},
    {0x1C68, 0x1C88}, {0x1C6C, 0x1C8C}, {0x1C70, 0x1C90},
};
PC_DATA_OBJECT(mRC_ftr_remove_data);

u16 mRC_itemP_to_itemPP(u16 item) {
    for (const auto& r : mRC_item_remove_data) {
        if (r[0] == item) return r[1];
    }
    return item;
}

// The kind test keeps item 0 from matching the table's empty rows. A result of 0 means the piece
// is gone, so callers must test for it before using the number.
u16 mRC_ftrP_to_ftrPP(u16 item) {
    const s32 kind = item >> 12;
    if (kind != 1 && kind != 3) return item;
    for (const auto& r : mRC_ftr_remove_data) {
        if (r[0] == item) return r[1];
    }
    return item;
}

u16 mRC_ItemP_to_ItemPP(u16 item) {
    const s32 kind = item >> 12;
    return kind == 1 || kind == 3 ? mRC_ftrP_to_ftrPP(item) : mRC_itemP_to_itemPP(item);
}

// Index 11 is bit 3 of byte 1. The index is not checked, so callers must keep it inside the
// bitmap.
void mPr_set_collect_bit(u8* bits, s32 index) { bits[index >> 3] |= static_cast<u8>(1 << (index & 7)); }

s32 mPr_get_collect_bit(const u8* bits, s32 index) { return (bits[index >> 3] >> (index & 7)) & 1; }

u8* mPr_music_bits(Private_info* priv) { return reinterpret_cast<u8*>(priv->music_collect); }

// Only sets bits in dst_bits and never clears any, so what was set there before stays. The count
// limits the source alone; a renumbered item can land beyond it, and the destination has to be
// large enough.
void mRC_remove_cb(u8* dst_bits, const u8* src_bits, s32 count, mRC_idx_to_item_f to_item, mRC_item_to_idx_f to_idx) {
    for (s32 i = 0; i < count; i++) {
        if (!mPr_get_collect_bit(src_bits, i)) continue;
        const u16 item = mRC_ItemP_to_ItemPP(to_item(i));
        // A removed item must not reach to_idx: for paper, (0 - 0x2000) & 63 is 0, and the first
        // paper would be marked as collected.
        const s32 idx = item != 0 ? to_idx(item) : -1;
        if (idx >= 0) mPr_set_collect_bit(dst_bits, idx);
    }
}

void mRC_remove_collect_data_P_to_PP(Private_info* priv, const u8* old) {
    mRC_remove_cb(reinterpret_cast<u8*>(priv->ftr_collect), old + 2876, 1172, mRC_ftr_idx_to_item_no,
                  mRC_item_no_to_ftr_idx);
    mRC_remove_cb(reinterpret_cast<u8*>(priv->wall_collect), old + 3024, 64, mRC_wall_idx_to_item_no,
                  mRC_item_no_to_wall_idx);
    mRC_remove_cb(reinterpret_cast<u8*>(priv->carpet_collect), old + 3032, 64, mRC_carpet_idx_to_item_no,
                  mRC_item_no_to_carpet_idx);
    mRC_remove_cb(reinterpret_cast<u8*>(priv->paper_collect), old + 3040, 64, mRC_paper_idx_to_item_no,
                  mRC_item_no_to_paper_idx);
    mRC_remove_cb(mPr_music_bits(priv), old + 3048, 64, mRC_music_idx_to_item_no, mRC_item_no_to_music_idx);
    std::memcpy(priv->design, old + 3136, sizeof(priv->design));
    // Byte 12 of each design is replaced by a random 0 to 9; this has to follow the copy, which
    // would overwrite it.
    for (auto& d : priv->design) d[12] = static_cast<u8>(static_cast<s32>(fqrand() * 10.0f));
}
