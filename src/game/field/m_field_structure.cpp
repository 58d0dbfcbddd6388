// Structures on the item layer: a structure's number on one unit and a
// footprint of blocker units around it, placed or taken away in one call.
#include "m_field_reserve.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "m_field_info.h"

// A structure is stored as one number plus blocker units around it, and this code writes or
// removes the whole group. mFI_SetFGStructure_common finds the block's item grid, looks up the
// footprint type and turns the mode into a number and a fill. mFI_ChangeFgStructure then walks the
// 3 x 3 pattern, and mFI_ChangeFgStructureUnit writes each unit. The set type indexes both the
// pattern and the area table, so a new type needs an entry in each.
s32 mPB_keep_item(Item_no item);
s32 mSN_ClearSnowman(Item_no* item);
s32 mFI_BkUtNum2DepositOFF(s32 bx, s32 bz, s32 lx, s32 lz);

namespace {

constexpr u16 kFirst = 0x5800, kLast = 0x5871;

struct Range {
    u16 lo, hi;
    u8 type;
};
// Both ends of a range count. Type 14 means no footprint, since the pattern and area tables stop
// at 13.
constexpr Range kSetTypes[] = {
    {0x5800, 0x5803, 14}, {0x5808, 0x580C, 14}, {0x5825, 0x5825, 14}, {0x584A, 0x5852, 14},
    {0x5804, 0x5807, 5},  {0x582A, 0x582B, 5},  {0x582F, 0x5830, 5},  {0x5832, 0x5832, 5},
    {0x5838, 0x5839, 5},  {0x5846, 0x5847, 5},  {0x580D, 0x5824, 0},  {0x582C, 0x582C, 0},
    {0x5833, 0x5833, 0},  {0x5836, 0x5837, 0},  {0x583A, 0x5844, 0},  {0x5871, 0x5871, 0},
    {0x5826, 0x5829, 10}, {0x5849, 0x5849, 10}, {0x5856, 0x5857, 10}, {0x585A, 0x585B, 10},
    {0x585D, 0x585E, 10}, {0x5861, 0x5861, 10}, {0x582D, 0x582E, 6},  {0x5831, 0x5831, 6},
    {0x5834, 0x5835, 6},  {0x5845, 0x5845, 1},  {0x5848, 0x5848, 4},  {0x5853, 0x5855, 7},
    {0x5858, 0x5858, 7},  {0x585F, 0x585F, 7},  {0x5862, 0x5870, 7},  {0x5859, 0x5859, 12},
    {0x585C, 0x585C, 13}, {0x5860, 0x5860, 8},
};

// Footprints, 3 x 3 around the unit, north row first: 'S' the number,
// 'F' the fill, '-' left alone.
constexpr const char* kPattern[14] = {
    "----S----", "----SF---", "----SF-FF", "-FF-SF-FF", "---FSFFFF", "FFFFSFFFF", "FSFFFFFFF",
    "----S----", "----SF-FF", "-FF-SF-FF", "FFFFSFFFF", "FSFFFFFFF", "FF-FSF-FF", "-FFFSFFF-",
};

struct Area {
    s8 x0, x1, z0, z1;
};
constexpr Area kArea[14] = {
    {0, 0, 0, 0},   {0, 1, 0, 0},   {0, 1, 0, 1},   {-1, 1, 0, 1},  {-1, 1, -1, 1}, {-1, 1, -1, 1}, {-1, 1, -1, 1},
    {-1, 1, -1, 1}, {0, 0, 0, 0},   {0, 1, 0, 1},   {-1, 1, -1, 1}, {-1, 1, -1, 1}, {0, 0, 0, 0},   {0, 0, 0, 0},
};

bool snowman(Item_no item) { return item >= 0xA008 && item <= 0xA010; }

}  // namespace

// The first matching range wins; a number in no range gets 14, the same answer as one listed
// without a footprint.
s32 mFI_GetStructureSetType(u16 number) {
    for (const Range& r : kSetTypes)
        if (number >= r.lo && number <= r.hi) return r.type;
    return 14;
}

void mFI_SetFGStructureKeep(Item_no* unit, u16 number, s32 keep) {
    // The old item must be dealt with before the unit is overwritten, because both calls read it
    // from there.
    if (keep == 0) {
        mPB_keep_item(*unit);
        if (snowman(*unit)) mSN_ClearSnowman(unit);
    }
    *unit = number;
}

void mFI_ChangeFgStructureUnit(Item_no* grid, u16 number, s32 bx, s32 bz, s32 ux, s32 uz, s32 keep) {
    // Footprint cells beyond the block's edge are dropped. Without this test ux -1 would write
    // into the end of the row above.
    if (ux < 0 || ux > 15 || uz < 0 || uz > 15) return;
    mFI_SetFGStructureKeep(&grid[uz * 16 + ux], number, keep);
    mFI_BkUtNum2DepositOFF(bx, bz, ux, uz);
    // Town-wide unit numbers: block 2, unit 3 gives 35.
    mCoBG_Ut2SetDefaultOffset(bx * 16 + ux, bz * 16 + uz);
}

s32 mFI_ChangeFgStructure(Item_no* grid, u16 number, u16 fill, s32 bx, s32 bz, s32 ux, s32 uz, s32 keep,
                          s32 set_type) {
    if (ux < 0 || ux > 14 || uz < 0 || uz > 14 || set_type < 0 || set_type > 13) return 0;
    const char* p = kPattern[set_type];
    for (s32 c = 0; c < 9; c++) {
        if (p[c] == '-') continue;
        // Pattern index to offset: c = 5 gives column +1, row 0, the unit to the east.
        mFI_ChangeFgStructureUnit(grid, p[c] == 'S' ? number : fill, bx, bz, ux + c % 3 - 1, uz + c / 3 - 1, keep);
    }
    return 1;
}

s32 mFI_SetFGStructure_common(u16 number, s32 bx, s32 bz, s32 ux, s32 uz, s32 mode) {
    // Numbers outside the set-type table name no footprint, in any field.
    if (g_fdinfo == nullptr || number < kFirst || number > kLast) return 0;
    Item_no* grid = nullptr;
    // Outdoors the running field's grid is written; in other fields the saved town grid is, with
    // block numbers from 1 turned into an index from 0.
    if ((mFI_GetFieldId() & 0xF000) == 0) {
        if (mFI_BlockCheck(bx, bz)) grid = mFI_BkNumtoUtFGTop(bx, bz);
    } else if (bx >= 1 && bx <= 5 && bz >= 1 && bz <= 6) {
        grid = Save_Get(fg)[(bz - 1) * mFI_SAVED_BLOCKS_X + (bx - 1)];
    }
    if (grid == nullptr) return 0;
    const s32 type = mFI_GetStructureSetType(number);
    if (type > 13) return 0;
    const u16 fill = mode == 0 ? 0xFFFF : 0;
    // On removal types 0 to 6 leave the unit empty, while 7 to 13 leave the block's reserve name.
    // The type must be looked up first, since number is replaced here.
    if (mode != 0) number = type <= 6 ? 0 : mFM_GetReseveName(bx, bz);
    if (!mFI_ChangeFgStructure(grid, number, fill, bx, bz, ux, uz, mode == 0 ? 0 : 1, type)) return 0;
    g_fdinfo->fg_update = 1;
    return 1;
}

s32 mFI_CheckStructureArea(s32 ux, s32 uz, u16 number, s32 sx, s32 sz) {
    const s32 type = mFI_GetStructureSetType(number);
    Area a{0, 0, 0, 0};
    // Other numbers keep the zero area, so only the structure's own unit matches.
    if (number >= 0x5000 && number <= 0x5FFF && type <= 13) a = kArea[type];
    return ux >= sx + a.x0 && ux <= sx + a.x1 && uz >= sz + a.z0 && uz <= sz + a.z1;
}
