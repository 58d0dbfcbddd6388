// What the ground objects of the item layer turn into: a tree's type and
// stump, its next growth stage, and what digging an object yields.
#include "m_field_conv.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"

#include <initializer_list>
#include <utility>
#include "player_records/m_private_types.h"

namespace {

// Maps ground item numbers to other item numbers through fixed ranges and tables. Cutting combines
// a tree's size with its type from FGTreeType_check to pick a stump, growth walks a table built at
// compile time, and digging may roll a random number. The three conversions hand back unchanged a
// number they don't know, so callers can pass any ground item. Nothing is stored between calls.
bool in(Item_no n, std::initializer_list<std::pair<u16, u16>> runs) {
    for (const auto& r : runs)
        if (n >= r.first && n <= r.second) return true;
    return false;
}

// The size 1-4 of a tree as cutting reads it; 0 for none.
s32 tree_size(Item_no n) {
    static const u16 size1[] = {2049, 2054, 2062, 2070, 2078, 2086, 2094, 2099, 2104, 2128, 2133, 2142, 2148};
    static const u16 size2[] = {2050, 2055, 2063, 2071, 2079, 2087, 2095, 2100, 2105, 2129, 2134, 2143, 2149};
    static const u16 size3[] = {2051, 2056, 2064, 2072, 2080, 2088, 2096, 2101, 2106, 2130, 2135, 2144, 2150};
    for (u16 v : size1)
        if (v == n) return 1;
    for (u16 v : size2)
        if (v == n) return 2;
    for (u16 v : size3)
        if (v == n) return 3;
    // Size 4 takes whole ranges because a fruiting run has four grown forms, such as 2057-2060.
    if (in(n, {{94, 97}, {105, 105}, {120, 122}, {127, 130}, {2052, 2052}, {2057, 2060}, {2065, 2068},
               {2073, 2076}, {2081, 2084}, {2089, 2092}, {2097, 2097}, {2102, 2102}, {2107, 2107},
               {2131, 2131}, {2136, 2139}, {2145, 2145}, {2151, 2152}}))
        return 4;
    return 0;
}

// Rows are the tree type 0-3, columns the size less one. Each row's stumps lie where
// FGTreeType_check answers that same type.
constexpr u16 cnvfg[4][4] = {{1, 2, 3, 4}, {112, 113, 114, 115}, {116, 117, 118, 119}, {123, 124, 125, 126}};

struct Grow {
    s16 step;
    s16 need;
};
struct GrowTable {
    Item_no first[84];
    Grow row[84];
    // Seven plain runs of 5, six fruiting runs of 8 and one single number make 84. Steps are
    // distances in this table, so a run must stay contiguous.
    constexpr GrowTable() : first{}, row{} {
        s32 i = 0;
        auto plain = [&](u16 lo) {  // needs 0-4, each one ahead, the last stays
            for (s32 k = 0; k < 5; k++, i++) {
                first[i] = (Item_no)(lo + k);
                row[i] = {(s16)(k == 4 ? 0 : -1), (s16)k};
            }
        };
        auto fruiting = [&](u16 lo) {  // needs 0-3, the fourth leaps to the last; four grown forms
            for (s32 k = 0; k < 8; k++, i++) {
                first[i] = (Item_no)(lo + k);
                s16 step = -1;
                // Steps are subtracted from the index, so -4 moves from form 3 to form 7, passing
                // over forms 4-6.
                if (k == 3) step = -4;
                if (k == 7) step = 0;
                row[i] = {step, (s16)(k < 4 ? k : 4)};
            }
        };
        plain(0x800);
        for (u16 lo : {0x805, 0x80D, 0x815, 0x81D, 0x825}) fruiting(lo);
        for (u16 lo : {0x82D, 0x832, 0x837, 0x84F}) plain(lo);
        fruiting(0x854);
        plain(0x85D);
        plain(0x863);
        first[i] = 0x868;
        row[i] = {0, 4};
    }
    constexpr s32 index(Item_no n) const {
        for (s32 k = 0; k < 84; k++)
            if (first[k] == n) return k;
        return -1;
    }
};
constexpr GrowTable kGrow;
static_assert(kGrow.index(0x868) == 83, "84 growing numbers");

constexpr u8 height_table[3][12] = {
    {0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 23, 4, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 23, 7, 0, 0, 0, 0, 0, 0},
};

}  // namespace

s32 FGTreeType_check(Item_no n) {
    if (in(n, {{112, 115}, {2132, 2140}})) return 1;
    if (in(n, {{116, 122}, {130, 130}, {2141, 2146}})) return 2;
    if (in(n, {{123, 129}, {2147, 2153}})) return 3;
    return 0;
}

// For example, 2134 has size 2 and type 1, so it becomes cnvfg[1][1], which is 113.
Item_no bg_item_fg_sub(Item_no tree, s32 keep) {
    if (keep != 0) return tree;
    s32 size = tree_size(tree);
    if (size == 0) return tree;
    return cnvfg[FGTreeType_check(tree)][size - 1];
}

Item_no bg_item_fg_sub_tree_grow(Item_no tree, s32 count, s32 limit) {
    s32 i = kGrow.index(tree);
    if (i < 0) return tree;
    // Runs count + 1 times, so count 0 still tries one stage. From 0x800 with count 1, limit 4
    // gives 0x802, while limit 1 stops at 0x801 because the next stage needs 2.
    for (s32 k = 0; k <= count; k++) {
        s32 next = i - kGrow.row[i].step;
        if (next == i || limit < kGrow.row[next].need) break;
        i = next;
    }
    return kGrow.first[i];
}

Item_no bg_item_fg_sub_dig2take_conv(Item_no n) {
    if (n >= 42 && n <= 66) return 0x2512;
    if (n != 92) return n;
    f32 r = fqrand() * 100.0f;
    f32 m = (f32)mPr_GetMoneyPower();
    // With a money power of 40, a is 2 and b is 10: a roll up to 2 gives 0x2102, up to 12 gives
    // 0x2101, above that 0x2100.
    f32 a = 2.0f * m / 40.0f, b = 10.0f * m / 40.0f;
    const Private_info* p = common_data.now_private;
    if (a >= r || (p != nullptr && p->destiny_kind == 4)) return 0x2102;
    if (a + b >= r) return 0x2101;
    return 0x2100;
}

const u8* obj_hight_table_item0_nogrow(Item_no n) {
    if ((n >= 5 && n <= 7) || n == 11 || n == 16) return height_table[1];
    if (n >= 12 && n <= 15) return height_table[2];
    return height_table[0];
}
