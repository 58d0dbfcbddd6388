// The four shop floors: zones, zone centres and the authored routes between
// zones that the clerk follows over to the player.
#include "actor/special_npcs/ac_npc_mamedanuki.h"

namespace {

// Index of the first threshold greater than v, or count when none is.
s32 first_above(const f32* thresholds, s32 count, f32 v) {
    for (s32 i = 0; i < count; i++) {
        // The comparison is strict, so a value equal to a threshold belongs to the next zone: with
        // {140, 220}, 139 gives 0, 140 gives 1 and 220 gives 2.
        if (v < thresholds[i]) return i;
    }
    return count;
}

}  // namespace

// The z split depends on the side: 180 for x below 120, 160 for the rest. At z = 170, x = 100 is
// still zone 1 while x = 220 is already zone 3.
s32 aNSM_get_zone(f32 x, f32 z) {
    if (x < 120.0f) return z < 180.0f ? 1 : 2;
    return z < 160.0f ? 0 : 3;
}

static s32 aNCM_get_zone_sub(s32 base, const f32* chk, f32 z) { return base + first_above(chk, 2, z); }

// Four columns by x, each with three zones counted along z, so the base rises by 3. The last
// column has its own limits: z = 210 is the middle zone 7 at x = 300 but the end zone 11 at x =
// 420.
s32 aNCM_get_zone(f32 x, f32 z) {
    static const f32 chk[2][2] = {{140.0f, 220.0f}, {120.0f, 200.0f}};
    if (x < 80.0f) return aNCM_get_zone_sub(0, chk[0], z);
    if (x < 240.0f) return aNCM_get_zone_sub(3, chk[0], z);
    if (x < 360.0f) return aNCM_get_zone_sub(6, chk[0], z);
    return aNCM_get_zone_sub(9, chk[1], z);
}

static s32 aNDM_get_zone_sub(const f32* chk, s32 count, f32 v) { return first_above(chk, count, v); }

// x = 220 parts zones 0 to 3 from 4 to 7, and 8 to 11 are then cut out of the high-z ends. From z
// = 440 on, zone 10 reaches from just above x = 200 to just below 240, so both halves have to
// return it.
s32 aNDM_get_zone(f32 x, f32 z) {
    static const f32 chk0[3] = {200.0f, 320.0f, 440.0f};
    static const f32 chk1[3] = {280.0f, 400.0f, 440.0f};
    if (x < 220.0f) {
        s32 zone = aNDM_get_zone_sub(chk0, 3, z);
        if (zone == 3) {
            if (x > 200.0f) return 10;
            if (x > 160.0f) return 9;
        }
        return zone;
    }
    s32 zone = aNDM_get_zone_sub(chk1, 3, z) + 4;
    if (zone == 6 && x >= 360.0f) return 8;
    if (zone == 7) {
        if (x < 240.0f) return 10;
        if (x < 280.0f) return 11;
    }
    return zone;
}

static s32 aNSPM_get_zone_sub(const f32* chk, s32 count, f32 v) { return first_above(chk, count, v); }

s32 aNSPM_get_zone(f32 x, f32 z) {
    static const f32 chk0[4] = {140.0f, 240.0f, 280.0f, 400.0f};
    static const f32 chk1[4] = {140.0f, 220.0f, 300.0f, 380.0f};
    // Columns are 80 wide from x = 40, and the fraction is dropped before the division: x = 180
    // gives 140 / 80 = 1. The result is 0 to 4 for x from 40 to just below 440.
    if (z < 120.0f) return static_cast<s32>(x - 40.0f) / 80;
    if (z < 160.0f) return 5 + aNSPM_get_zone_sub(chk0, 4, x);
    if (z < 280.0f) {
        if (x < 220.0f) return 10 + aNSPM_get_zone_sub(chk1, 1, x);
        if (z < 200.0f) return x < 340.0f ? 12 : 13;
        return 14 + aNSPM_get_zone_sub(&chk1[2], 2, x);
    }
    // Five columns, each cut along z into two zones whose numbers differ by 5. The cut is at 400
    // for the first two columns and at 360 for the rest, so z = 380 is zone 18 at x = 180 but zone
    // 25 at x = 340.
    s32 i = aNSPM_get_zone_sub(chk1, 4, x);
    if (i < 2) return z < 400.0f ? 17 + i : 22 + i;
    return z < 360.0f ? 17 + i : 22 + i;
}

namespace {

const s16 first_centre[4][2] = {{220, 140}, {100, 140}, {100, 220}, {220, 220}};
// The row is the clerk's zone, the column the player's, and the entry is the zone to walk to next.
// Zones 0 and 3 are not linked directly: from 0 to a player in 3 the rows give 1, 2, 3.
const u8 first_next[4 * 4] = {
    0, 1, 1, 1,  //
    0, 1, 2, 2,  //
    1, 1, 2, 3,  //
    2, 2, 2, 3,
};

const s16 conv_centre[12][2] = {{60, 100},  {60, 180},  {60, 260},  {160, 100}, {160, 180}, {160, 260},
                                {300, 100}, {300, 180}, {300, 260}, {420, 100}, {420, 180}, {420, 240}};
// From 0 to a player in 11 the rows give 1, 4, 7, 10, 11. The clerk's own zone is not always on
// the diagonal: row 9 gives 6 in each column, even for a player in 9.
const u8 conv_next[12 * 12] = {
    0,  1,  1,  3,  1,  1,  3,  1,  1,  3,  1,  1,   //
    0,  1,  2,  0,  4,  2,  4,  4,  4,  4,  4,  4,   //
    1,  1,  2,  1,  1,  5,  5,  5,  5,  5,  5,  5,   //
    0,  0,  0,  3,  6,  6,  6,  6,  6,  6,  6,  6,   //
    1,  1,  1,  7,  4,  7,  7,  7,  7,  7,  7,  7,   //
    2,  2,  2,  8,  8,  5,  8,  8,  8,  8,  8,  8,   //
    3,  3,  3,  3,  7,  7,  6,  7,  7,  9,  7,  7,   //
    4,  4,  4,  6,  4,  8,  6,  7,  8,  6,  10, 10,  //
    5,  5,  5,  7,  7,  5,  7,  7,  8,  7,  7,  7,   //
    6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,   //
    7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  11,  //
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
};

const s16 depart_centre[12][2] = {{140, 180}, {140, 260}, {140, 380}, {140, 480}, {300, 180}, {300, 340},
                                  {300, 420}, {300, 480}, {400, 420}, {180, 500}, {220, 500}, {260, 500}};
// From 0 to a player in 8 the rows give 4, 5, 6, 8. Here each diagonal entry is the row's own
// zone, so a clerk who shares the player's zone stays there.
const u8 depart_next[12 * 12] = {
    0, 1, 1, 1, 4,  4,  4,  4,  4,  1,  1,  4,   //
    0, 1, 2, 2, 0,  0,  2,  2,  2,  2,  2,  2,   //
    1, 1, 2, 3, 1,  1,  3,  3,  3,  9,  9,  9,   //
    2, 2, 2, 3, 7,  7,  7,  7,  7,  9,  9,  9,   //
    0, 0, 0, 0, 4,  5,  5,  5,  5,  0,  5,  5,   //
    4, 4, 6, 6, 4,  5,  6,  6,  6,  6,  6,  6,   //
    5, 5, 7, 7, 5,  5,  6,  7,  8,  11, 11, 11,  //
    3, 3, 3, 3, 6,  6,  6,  7,  6,  11, 11, 11,  //
    6, 6, 6, 6, 6,  6,  6,  6,  8,  6,  6,  6,   //
    2, 2, 2, 3, 10, 10, 10, 10, 10, 9,  10, 10,  //
    9, 9, 9, 9, 11, 11, 11, 11, 11, 9,  10, 11,  //
    10, 10, 10, 10, 6, 6, 6, 7, 7,  10, 10, 11,
};

const s16 super_centre[27][2] = {{100, 100}, {180, 100}, {260, 100}, {340, 100}, {420, 100}, {100, 140}, {180, 140},
                                 {260, 140}, {340, 140}, {420, 140}, {100, 220}, {180, 220}, {260, 180}, {420, 180},
                                 {260, 240}, {340, 240}, {420, 240}, {100, 340}, {180, 340}, {260, 320}, {340, 320},
                                 {420, 320}, {100, 420}, {180, 420}, {260, 420}, {340, 380}, {420, 380}};
// From 10 to a player in 26 the rows give 17, 22, 23, 24, 25, 26. An edited entry has to be
// followed through the rows it leads to, or two zones could send the clerk back and forth.
const u8 super_next[27 * 27] = {
    0,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,
    6,  1,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,
    7,  7,  2,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,
    8,  8,  8,  3,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
    9,  9,  9,  9,  4,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,
    0,  6,  6,  6,  6,  5,  6,  6,  6,  6,  10, 6,  6,  6,  6,  6,  6,  10, 6,  6,  6,  6,  10, 6,  6,  6,  6,
    5,  1,  7,  7,  7,  5,  6,  7,  7,  7,  5,  11, 7,  7,  7,  7,  7,  5,  11, 7,  7,  7,  5,  11, 7,  7,  7,
    6,  6,  2,  8,  8,  6,  6,  7,  8,  8,  6,  6,  12, 8,  12, 12, 12, 6,  6,  12, 12, 12, 6,  6,  12, 12, 12,
    7,  7,  7,  3,  9,  7,  7,  7,  8,  9,  7,  7,  7,  9,  7,  7,  9,  7,  7,  7,  7,  9,  7,  7,  7,  7,  9,
    8,  8,  8,  8,  4,  8,  8,  8,  8,  9,  8,  8,  8,  13, 13, 13, 13, 8,  8,  8,  13, 13, 8,  8,  8,  13, 13,
    5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  10, 5,  5,  5,  5,  5,  5,  17, 17, 17, 17, 17, 17, 17, 17, 17, 17,
    6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  11, 6,  6,  6,  6,  6,  18, 18, 18, 18, 18, 18, 18, 18, 18, 18,
    7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  12, 7,  14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14,
    9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  13, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 15, 14, 15, 15, 19, 19, 19, 15, 15, 19, 19, 19, 15, 15,
    14, 14, 14, 16, 16, 14, 14, 14, 16, 16, 14, 14, 14, 16, 14, 15, 16, 14, 14, 14, 20, 16, 14, 14, 14, 20, 16,
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 15, 15, 15, 13, 15, 15, 16, 15, 15, 15, 15, 21, 15, 15, 15, 15, 21,
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 22, 22, 22, 17, 22, 22, 22, 22, 22, 22, 22, 22, 22,
    11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 23, 23, 23, 23, 18, 23, 23, 23, 23, 23, 23, 23, 23,
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 24, 24, 19, 24, 24, 24, 24, 24, 24, 24,
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 25, 25, 25, 20, 25, 25, 25, 25, 25, 25,
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 26, 26, 26, 26, 21, 26, 26, 26, 26, 26,
    17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 23, 23, 23, 17, 23, 23, 23, 23, 22, 23, 23, 23, 23,
    18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 22, 18, 24, 24, 24, 24, 24, 22, 18, 24, 24, 24, 22, 23, 24, 24, 24,
    19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 23, 23, 19, 25, 19, 19, 25, 23, 23, 19, 25, 25, 23, 23, 24, 25, 25,
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 24, 24, 20, 20, 20, 20, 20, 24, 24, 24, 20, 26, 24, 24, 24, 25, 26,
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 25, 25, 21, 21, 21, 21, 21, 25, 25, 25, 25, 21, 25, 25, 25, 25, 26,
};

}  // namespace

// Indexed by shop number, so the rows must keep the order of the aNSC_SHOP_ values. The zone count
// is also the row width of the route table beside it, so the two must change together.
const aNSC_floor aNSC_floors[aNSC_SHOP_NUM] = {
    {aNSC_ID_FIRST, 4, 260.0f, -1.0f, aNSM_get_zone, first_next, first_centre},
    {aNSC_ID_CONV, 12, 260.0f, -1.0f, aNCM_get_zone, conv_next, conv_centre},
    {aNSC_ID_SUPER, 27, 420.0f, -1.0f, aNSPM_get_zone, super_next, super_centre},
    {aNSC_ID_DEPART, 12, 500.0f, 138.0f, aNDM_get_zone, depart_next, depart_centre},
};

const aNSC_floor& aNSC_floor_of(const Shop_clerk_actor* clerk) {
    // Twin clerks get their floor from the sale layout, not from the shop, and the modulo wraps a
    // layout number past the end. For the others, a shop number out of range falls back to the
    // first floor.
    if (aNSC_is_twin(clerk)) return aNMD_floors[clerk->sale_layout % aNMD_LAYOUT_NUM];
    return aNSC_floors[clerk->shop < aNSC_SHOP_NUM ? clerk->shop : 0];
}

s32 aNSC_floor_next_zone(const aNSC_floor& f, s32 player_zone, s32 clerk_zone) {
    // Zones come from positions; one off the floor must not index past the
    // table.
    if (player_zone < 0 || player_zone >= f.zone_num || clerk_zone < 0 || clerk_zone >= f.zone_num) return clerk_zone;
    // On the four-zone floor, a clerk in 3 with the player in 1 reads entry 3 * 4 + 1 = 13, which
    // is 2.
    return f.next_zone[clerk_zone * f.zone_num + player_zone];
}

s32 aNSC_get_next_zone(s32 shop, s32 player_zone, s32 clerk_zone) {
    if (shop < 0 || shop >= aNSC_SHOP_NUM) return clerk_zone;
    return aNSC_floor_next_zone(aNSC_floors[shop], player_zone, clerk_zone);
}

// The player's z and the clerk's zone must both fit, and the limits are strict: at exactly 280 the
// first two shops still answer 0. The last shop has two such places, one at each end of z.
s32 aNSC_check_safe_zone(s32 shop, s32 clerk_zone, f32 player_z) {
    switch (shop) {
        case aNSC_SHOP_FIRST:
            return player_z > 280.0f && clerk_zone == 3;
        case aNSC_SHOP_CONV:
            return player_z > 280.0f && clerk_zone == 8;
        case aNSC_SHOP_SUPER:
            return player_z > 440.0f && (clerk_zone == 24 || clerk_zone == 25);
        case aNSC_SHOP_DEPART:
            return (player_z > 520.0f && clerk_zone == 7) || (player_z < 120.0f && clerk_zone == 4);
        default:
            return 0;
    }
}

f32 aNSC_zone_reach(bool forced_open) { return forced_open ? 10.0f : 200.0f; }
