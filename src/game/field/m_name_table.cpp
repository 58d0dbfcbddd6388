// The layout of the item number space and the functions that classify a
// number.
#include "m_field_conv.h"
#include "frame/m_common_data.h"
#include "scenes/scene_neighbours.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Sorts 16-bit item numbers by their top four bits: kinds 1 and 3 use four numbers per index, and
// kind 2 splits into sixteen categories by the next four bits, with the low byte as the position
// inside. Range checks compare that position with this table, so a new item needs its category's
// count raised here first. Most of the functions are plain arithmetic and lookups on the number.
// The design and live-music functions also read the save and the current player's record, and they
// answer even when there is no player.
const u16 item1_kinds[16] = {256, 4, 104, 48, 255, 49, 69, 69, 8, 11, 140, 16, 96, 53, 2, 4};

namespace {

// Model table numbers of the categories whose items differ; the others
// share one number per category.
constexpr u8 kSameTableNo[16] = {44, 9, 0, 8, 30, 0, 31, 32, 0, 0, 0, 51, 49, 18, 46, 7};

// The runs are inclusive and cover 0-103 without a gap, which matches the 104 positions
// item1_kinds gives category 2. Raising that count without adding a run would send the new
// positions to 0, the answer for an item with no model.
u8 tool_table_no(s32 i) {
    static const struct { u8 lo, hi, no; } runs[] = {
        {0, 0, 34},   {1, 1, 33},   {2, 2, 36},   {3, 3, 35},   {4, 43, 41},  {44, 56, 19},
        {57, 57, 38}, {58, 58, 37}, {59, 59, 40}, {60, 60, 39}, {61, 67, 33}, {68, 75, 19},
        {76, 83, 42}, {84, 91, 43}, {92, 92, 54}, {93, 102, 19}, {103, 103, 56},
    };
    for (const auto& r : runs)
        if (i >= r.lo && i <= r.hi) return r.no;
    return 0;
}

u8 etc_table_no(s32 i) {
    static const struct { u8 lo, hi, no; } runs[] = {
        {0, 0, 22},   {1, 1, 30},   {2, 2, 35},   {3, 3, 34},   {4, 4, 36},   {5, 5, 33},   {6, 6, 42},
        {7, 7, 43},   {8, 8, 16},   {9, 12, 13},  {13, 13, 9},  {14, 16, 21}, {17, 17, 20}, {18, 18, 23},
        {19, 19, 29}, {20, 20, 25}, {21, 23, 24}, {24, 25, 25}, {26, 26, 24}, {27, 27, 26}, {28, 28, 14},
        {29, 29, 11}, {30, 30, 19}, {31, 34, 14}, {35, 47, 47}, {48, 48, 52},
    };
    for (const auto& r : runs)
        if (i >= r.lo && i <= r.hi) return r.no;
    return 0;
}

// Cloth types of 0x2400-0x24FE.
constexpr u8 kClothType[255] = {
    0, 2, 4, 9, 7, 4, 4, 3, 5, 1, 4, 9, 7, 5, 4, 1, 6, 6, 8, 6, 3, 3, 8, 8, 6, 6, 4, 4, 7, 7, 1, 9,
    9, 9, 9, 9, 9, 4, 1, 3, 4, 4, 1, 5, 0, 5, 9, 4, 6, 6, 6, 3, 9, 4, 4, 3, 3, 3, 3, 3, 2, 2, 2, 2,
    2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 2, 0, 0, 3, 1, 9, 3, 5, 1, 2, 6, 2, 2, 2, 1, 7, 1, 8, 0, 1, 8,
    7, 7, 6, 8, 8, 7, 1, 0, 3, 8, 0, 1, 3, 1, 7, 4, 4, 5, 7, 4, 4, 3, 5, 1, 1, 0, 3, 4, 4, 2, 2, 3,
    3, 8, 6, 6, 0, 6, 3, 6, 7, 7, 7, 1, 5, 3, 6, 1, 5, 4, 3, 6, 0, 6, 0, 2, 2, 2, 4, 1, 3, 6, 6, 6,
    5, 5, 1, 6, 2, 0, 5, 8, 0, 7, 0, 0, 2, 2, 2, 2, 2, 2, 2, 0, 2, 8, 5, 2, 9, 7, 1, 7, 8, 7, 2, 1,
    2, 8, 8, 3, 1, 3, 8, 4, 1, 4, 0, 8, 8, 8, 1, 4, 5, 5, 6, 6, 6, 6, 6, 6, 0, 6, 7, 7, 5, 7, 7, 7,
    7, 8, 2, 7, 7, 6, 9, 1, 7, 7, 4, 4, 1, 8, 1, 4, 8, 1, 4, 9, 1, 5, 6, 7, 2, 2, 9, 7, 4, 3, 4,
};

}  // namespace

s32 mNT_get_itemTableNo(Item_no item) {
    s32 kind = item >> 12;
    if (kind == 1 || kind == 3) {
        if (item >= 0x1F2C && item <= 0x1F8F) return 50;
        if (item >= 0x15B0 && item <= 0x17AB) return 16;
        return 10;
    }
    if (kind != 2) return 0;
    s32 cat = (item >> 8) & 15, i = item & 0xFF;
    // A number past its category's items has no model: table number 0.
    if (i >= item1_kinds[cat]) return 0;
    switch (cat) {
    case 2: return tool_table_no(i);
    case 5: return etc_table_no(i);
    case 8: {
        static const u8 fruit[8] = {1, 5, 4, 3, 2, 6, 27, 28};
        return fruit[i];
    }
    case 9: return i <= 1 ? 17 : 45;
    case 10: return i <= 69 ? 48 : 53;
    // The zeros kSameTableNo holds at 2, 5, 8, 9 and 10 are never returned, since those categories
    // have their own case above.
    default: return kSameTableNo[cat];
    }
}

s32 mNT_check_unknown(Item_no item) {
    s32 kind = item >> 12;
    if (kind == 1 || kind == 3) {
        s32 idx = mNT_ftr_item_no_to_ftr_idx(item);
        // Kind 1 ends at index 1023, so just kind 3 can fail here: index 1303 is 0x345C-0x345F,
        // and 0x3460 is the first unknown number.
        return idx < 0 || idx > 1303;
    }
    if (kind == 2) return (item & 0xFF) >= item1_kinds[(item >> 8) & 15];
    return 0;
}

Item_no mNT_FishIdx2FishItemNo(s32 fish) { return (fish < 0 || fish > 49) ? 0 : (Item_no)(0x2300 + fish); }

// The division drops the two facing bits, so four neighbouring numbers share an index. Kind 3
// continues where kind 1 ends: 0x1FFF gives 1023 and 0x3000 gives 3072 - 2048 = 1024. Other kinds
// answer 0, which is also the index of 0x1000, so the kind has to be checked separately.
s32 mNT_ftr_item_no_to_ftr_idx(Item_no item) {
    switch (item >> 12) {
    case 1: return item / 4 - 1024;
    case 3: return item / 4 - 2048;
    default: return 0;
    }
}

Item_no mNT_ftr_idx_to_ftr_item_no(s32 index, s32 facing) {
    if (index < 0) return 0x1000;
    s32 v = index * 4 + (facing & 3);
    return (Item_no)(index >= 1024 ? v + 0x2000 : v + 0x1000);
}

s32 mNT_get_cloth_type(Item_no item, s32 design) {
    if (item >= 0x2400 && item <= 0x24FE) return kClothType[item - 0x2400];
    // These two numbers stand for drawn designs: 0xFE23 reads the player's slot and 0xFE24 the
    // town's, and byte 12 of the record holds the type. With no player the answer is 0xFF, the
    // same as for an item that is not cloth.
    if (item == 0xFE23 || item == 0xFE24) {
        const u8* d = mNT_design_record(item == 0xFE24, design & 7);
        return d == nullptr ? 0xFF : d[12];
    }
    return 0xFF;
}

s32 mNT_get_org_umb_type(Item_no item) {
    if (item < 0x2224 || item > 0x222B) return 0xFF;
    const u8* d = mNT_design_record(1, item - 0x2224);
    return d == nullptr ? 0xFF : d[12];
}

// Builds a dense kind number from 0 to 89, or -1 for an item not covered. Scattered numbers go
// through the switch and consecutive ones are offset from the start of their run, so 0x2226
// becomes 11 + 0x22 = 45.
s32 mPlib_Get_ItemNoToItemKind(Item_no item) {
    static const u16 flowers[10] = {0x2263, 0x2260, 0x225D, 0x2264, 0x2261, 0x225E, 0x2265, 0x2262, 0x225F, 0x2266};
    switch (item) {
    case 0x2201: return 0;
    case 0x223A: return 8;
    case 0x2200: return 9;
    case 0x2239: return 10;
    case 0x2203: return 51;
    case 0x223C: return 52;
    case 0x2202: return 53;
    case 0x223B: return 54;
    case 0x225C: return 79;
    default: break;
    }
    if (item >= 0x223D && item <= 0x2243) return 1 + (item - 0x223D);
    if (item >= 0x2204 && item <= 0x222B) return 11 + (item - 0x2204);
    if (item >= 0x2244 && item <= 0x224B) return 55 + (item - 0x2244);
    if (item >= 0x224C && item <= 0x2253) return 63 + (item - 0x224C);
    if (item >= 0x2254 && item <= 0x225B) return 71 + (item - 0x2254);
    // These kinds follow the order of the table, not of the item numbers, so a search replaces the
    // offset: 0x225D sits at position 2 and gives 82.
    for (s32 i = 0; i < 10; i++)
        if (flowers[i] == item) return 80 + i;
    return -1;
}

s32 mPlib_Get_ItemKindTOBalloonShapeType(s32 kind) { return (kind >= 55 && kind <= 62) ? kind - 55 : 0; }
s32 mPlib_Get_itemNOTOBalloonShapeType(Item_no item) {
    return mPlib_Get_ItemKindTOBalloonShapeType(mPlib_Get_ItemNoToItemKind(item));
}

s32 mNT_ItIsStump(Item_no item) {
    return (item >= 1 && item <= 4) || (item >= 112 && item <= 119) || (item >= 123 && item <= 126);
}
s32 mNT_ItIsStoneCoin10(Item_no item) { return item >= 106 && item <= 111; }
s32 mNT_ItIsRstStone(Item_no item) { return item >= 131 && item <= 140; }
s32 mNT_ItIsReserveDummy(Item_no item) { return item == 0xF115; }

// ---- designs and live music of the player and town records ----

namespace {

// Places in the player record: pockets, their conditions, the designs and
// the live-music versions still to receive.
constexpr size_t kPocketsAt = 100, kPocketCondAt = 132, kDesignAt = 4544, kMusicLiveAt = 9864;
constexpr s32 kPocketNum = 15;
static_assert(kMusicLiveAt + 2 <= PRIVATE_INFO_SIZE && kDesignAt + 8 * ORIGINAL_DATA_SIZE <= kMusicLiveAt,
              "the player record holds its designs and music bits");

u8* private_bytes(void) { return reinterpret_cast<u8*>(common_data.now_private); }

u16 get_u16(const u8* p) {
    u16 v;
    std::memcpy(&v, p, 2);
    return v;
}

}  // namespace

const u8* mNT_design_record(s32 town, s32 slot) {
    slot &= 7;
    if (town) return common_data.save.image + SAVE_TOWN_DESIGN_OFFSET + slot * ORIGINAL_DATA_SIZE;
    u8* p = private_bytes();
    return p == nullptr ? nullptr : p + kDesignAt + slot * ORIGINAL_DATA_SIZE;
}

// Names version v as item 0x2A80 + v if the save offers it, the player's record still has its bit
// set, and some pocket is empty with the low four bits of its condition clear. It only asks: no
// pocket is filled, and the bit stays set until mNT_present_new_music_live_version clears it.
Item_no mNT_get_new_music_live_version(s32 v) {
    v &= 15;
    u8* p = private_bytes();
    if (mLd_PlayerManKindCheck() || p == nullptr) return 0;
    if (!(Save_Get(music_live_offer) >> v & 1) || !(get_u16(p + kMusicLiveAt) >> v & 1)) return 0;
    for (s32 i = 0; i < kPocketNum; i++) {
        if (get_u16(p + kPocketsAt + 2 * i) == 0 && (p[kPocketCondAt + i] & 0xF) == 0) return (Item_no)(0x2A80 + v);
    }
    return 0;
}

void mNT_present_new_music_live_version(s32 v) {
    u8* p = private_bytes();
    if (mLd_PlayerManKindCheck() || p == nullptr) return;
    u16 bits = (u16)(get_u16(p + kMusicLiveAt) & ~(1u << (v & 15)));
    std::memcpy(p + kMusicLiveAt, &bits, 2);
}
