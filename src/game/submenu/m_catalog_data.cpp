// The catalog's pages: which items each page lists and in what order, the
// collection bit behind each entry, and the furniture draw classes.
#include "m_catalog_ovl.h"

#include "pc_data_objects.h"
#include "player_records/m_private.h"
#include "player_records/m_private_types.h"

// Read from the disc; zero until then (an empty catalog).
alignas(4) mCL_furniture_row mCL_furniture_list[mCL_FURNITURE_ROWS];
PC_DATA_OBJECT(mCL_furniture_list);
alignas(4) u16 mCL_haniwa_idx_list[mCL_HANIWA_NUM];
PC_DATA_OBJECT(mCL_haniwa_idx_list);
alignas(4) u8 mTG_catalog_str[mCL_CATEGORY_NUM * 6];
PC_DATA_OBJECT(mTG_catalog_str);

namespace {

// Entries per page, by category number. Each count bounds n for that category's mapping below, so
// the two must change together: the umbrella runs add up to 32 + 16 + 8 + 4 + 4 + 1 = 65.
const s32 totals[mCL_CATEGORY_NUM] = {mCL_FURNITURE_ROWS, 69, 69, 247, 65, 64, mCL_HANIWA_NUM, 25, 140};

// Wallpaper and carpets: 0-66 in order, 67 in the place of 18 and 68 in the
// place of 26, which come last.
s32 room_index(s32 n) {
    if (n == 18) return 67;
    if (n == 26) return 68;
    if (n == 67) return 18;
    if (n == 68) return 26;
    return n;
}

// The indexes jump after the first 18 entries: n = 17 gives 508 and n = 18 gives 517.
s32 cloth_index(s32 n) { return n < 18 ? 491 + n : 517 + (n - 18); }

// Walks the runs in page order, taking each run's length off n until n falls inside one: n = 50
// becomes 18, then 2, and gives 1036 + 2 = 1038.
s32 umbrella_index(s32 n) {
    struct Run {
        s16 first, count;
    };
    static const Run runs[] = {{850, 32}, {1123, 16}, {1036, 8}, {1119, 4}, {1139, 4}, {1281, 1}};
    for (const Run& r : runs) {
        if (n < r.count) return r.first + n;
        n -= r.count;
    }
    // Past the last run; the callers take a negative index as no entry.
    return -1;
}

// The first twelve entries have an order of their own; from n = 12 the indexes run on from 983, so
// the last, n = 24, gives 995.
s32 fossil_index(s32 n) {
    static const s16 first[12] = {971, 973, 972, 974, 976, 975, 977, 979, 978, 980, 982, 981};
    return n < 12 ? first[n] : 983 + (n - 12);
}

// Pairs of scale and height offset. The row number is the class stored in the furniture rows, so
// the order must stay.
const f32 draw_classes[mCL_DRAW_CLASS_NUM][2] = {
    {0.9f, -3.0f},   {0.9f, -8.0f},   {0.85f, -3.0f},  {0.87f, -3.0f},  {0.9f, 0.0f},    {0.82f, -9.0f},
    {0.82f, -5.0f},  {0.9f, -6.0f},   {0.9f, -7.0f},   {0.76f, -3.0f},  {0.77f, -25.0f}, {0.83f, -27.0f},
    {0.9f, -10.0f},  {0.9f, -13.0f},  {0.86f, -20.0f}, {0.82f, -25.0f}, {0.69f, -6.0f},  {0.9f, -10.0f},
    {0.49f, -29.0f}, {0.86f, -3.0f},  {0.65f, -3.0f},  {0.88f, -3.0f},  {0.78f, -3.0f},  {0.89f, -12.0f},
    {0.85f, -3.0f},  {0.9f, -6.0f},   {0.89f, -9.0f},  {0.82f, -14.0f}, {0.84f, -3.0f},  {0.87f, -5.0f},
    {0.74f, -3.0f},  {0.78f, -13.0f}, {0.72f, -3.0f},  {0.85f, -15.0f}, {0.81f, -3.0f},  {0.78f, -9.0f},
    {0.77f, -3.0f},  {0.83f, -3.0f},  {0.86f, -6.0f},  {0.82f, -3.0f},  {0.82f, -30.0f}};

// Lowest bit first within each byte: n = 67 reads bit 3 of byte 8.
s32 bit_of(const u8* bits, s32 n) { return (bits[n >> 3] >> (n & 7)) & 1; }

}  // namespace

s32 mCL_category_total(s32 category) {
    return category >= 0 && category < mCL_CATEGORY_NUM ? totals[category] : 0;
}

// Turns a place on a page into the item's index within its kind, or -1. The range test comes first
// because the cases read their tables unchecked.
s32 mCL_category_index(s32 category, s32 n) {
    if (n < 0 || n >= mCL_category_total(category)) return -1;
    switch (category) {
        case mCL_FURNITURE: return mCL_furniture_list[n].index;
        case mCL_WALL: case mCL_CARPET: return room_index(n);
        case mCL_CLOTH: return cloth_index(n);
        case mCL_UMBRELLA: return umbrella_index(n);
        case mCL_HANIWA: return mCL_haniwa_idx_list[n];
        case mCL_FOSSIL: return fossil_index(n);
        default: return n;  // stationery and music
    }
}

// Returns 0 when there is no such entry. Wallpaper entry 18 has index 67, so it gives 0x2743.
Item_no mCL_category_item(s32 category, s32 n) {
    const s32 index = mCL_category_index(category, n);
    if (index < 0) return 0;
    switch (category) {
        case mCL_WALL: return static_cast<Item_no>(0x2700 + index);
        case mCL_CARPET: return static_cast<Item_no>(0x2600 + index);
        case mCL_PAPER: return static_cast<Item_no>(0x20C0 + index);
        case mCL_MUSIC: return static_cast<Item_no>(0x2A00 + index);
        default: return mNT_ftr_idx_to_ftr_item_no(index, 0);
    }
}

// The bit goes by the item's index, not its place on the page, so reordering a page leaves the
// collection records valid.
s32 mCL_check_item_collect_bit(const Private_info* priv, s32 category, s32 n) {
    const s32 index = mCL_category_index(category, n);
    if (priv == nullptr || index < 0) return 0;
    switch (category) {
        case mCL_WALL: return bit_of(reinterpret_cast<const u8*>(priv->wall_collect), index);
        case mCL_CARPET: return bit_of(reinterpret_cast<const u8*>(priv->carpet_collect), index);
        case mCL_PAPER: return bit_of(reinterpret_cast<const u8*>(priv->paper_collect), index);
        // Songs past the first 64 lie in the bytes after the two words.
        case mCL_MUSIC: return bit_of(reinterpret_cast<const u8*>(priv->music_collect), index);
        default:
            // These indexes can come from the disc's tables, so they are checked against the
            // furniture range before the bit is read.
            return index < aMR_FTR_INDEX_NUM ? bit_of(reinterpret_cast<const u8*>(priv->ftr_collect), index) : 0;
    }
}

// A class outside the table falls back to class 0, scale 0.9 and offset -3.
void mCL_draw_class(s32 draw_class, f32* scale, f32* y_offset) {
    if (draw_class < 0 || draw_class >= mCL_DRAW_CLASS_NUM) draw_class = 0;
    *scale = draw_classes[draw_class][0];
    *y_offset = draw_classes[draw_class][1];
}

// The first row with this index and a class inside the table wins; with none, the result is class
// 0.
s32 mCL_furniture_draw_class(s32 index) {
    for (const mCL_furniture_row& row : mCL_furniture_list) {
        if (row.index == index && row.draw_class < mCL_DRAW_CLASS_NUM) return row.draw_class;
    }
    return 0;
}
