// Reserve plots: the signs of free house plots on the saved item layer get
// names (0x5810 + 3 x group + variant) at game start and whenever a plot is
// freed.
#include "m_field_reserve.h"
#include "frame/m_common_data.h"
#include "m_field_info.h"
#include "libcq/qrand.h"

namespace {
// Names free house plots by group (0-6) and variant (0-2). mFM_RenewalReserve numbers the whole
// layer in a fixed sequence, while the mFM_GetReseveName functions draw a random unused name for
// one block. Both keep group 0 for blocks of the river kind, apart from a last resort in the draw.
constexpr Item_no kReserve = 0x5810;
constexpr u32 kRiverKind = 0x80;
}  // namespace

// Returns 1 when the value wraps, which the caller uses as a carry into the next counter.
s32 mFM_AddIdx(s32* value, s32 reset, s32 limit) {
    (*value)++;
    if (*value >= limit) {
        *value = reset;
        return 1;
    }
    return 0;
}

void mFM_RenewalReserveBlock(Item_no* grid, s32* group, s32* variant, s32* group0, u32 kind) {
    bool group0_done = false;
    for (s32 u = 0; u < 256; u++) {
        if (grid[u] != kReserve) continue;
        if (!group0_done && (kind & kRiverKind) != 0) {
            grid[u] = (Item_no)(kReserve + *group0);
            mFM_AddIdx(group0, 0, 3);
            group0_done = true;
        } else {
            grid[u] = (Item_no)(kReserve + 3 * *group + *variant);
            // The group moves first and the variant only when the group wraps from 6 to 1: 0x5813,
            // 0x5816 and so on to 0x5822, then 0x5814.
            if (mFM_AddIdx(group, 1, 7)) mFM_AddIdx(variant, 0, 3);
        }
    }
}

void mFM_RenewalReserve(void) {
    // The counters run on across blocks, so neighbouring blocks do not restart at the same names.
    s32 group = 1, variant = 0, group0 = 0;
    for (s32 z = 2; z <= 6; z++) {
        for (s32 x = 1; x <= 5; x++) {
            mFM_RenewalReserveBlock(Save_Get(fg)[(z - 1) * mFI_SAVED_BLOCKS_X + (x - 1)], &group, &variant, &group0,
                                    mFI_town_block_kind[z * mFI_TOWN_BLOCKS_X + x]);
        }
    }
}

Item_no mFM_GetReseveName_com(s32 bx, s32 bz, mFM_fg_block* grids) {
    if (bx < 1 || bx > 5 || bz < 1 || bz > 6) return 0x5813;
    return mFM_GetReseveNameInBlock(grids[(bz - 1) * mFI_SAVED_BLOCKS_X + (bx - 1)], bx, bz);
}

Item_no mFM_GetReseveNameInBlock(const Item_no* grid, s32 bx, s32 bz) {
    if (bx < 1 || bx > 5 || bz < 1 || bz > 6) return 0x5813;
    u32 present = 0;
    for (s32 u = 0; u < 256; u++) {
        if (grid[u] >= kReserve && grid[u] <= kReserve + 20) present |= 1u << (grid[u] - kReserve);
    }
    auto full = [&](s32 g) { return ((present >> (3 * g)) & 7) == 7; };
    // A full group 0 counts as allowed, because it is already missing from open; otherwise it
    // would be subtracted twice.
    const bool group0_ok = (mFI_town_block_kind[bz * mFI_TOWN_BLOCKS_X + bx] & kRiverKind) != 0 || full(0);
    s32 open = 0;
    for (s32 g = 0; g < 7; g++) open += !full(g);
    if (!group0_ok) open--;
    s32 n = (s32)(fqrand() * (f32)open);
    // If no group is open, group 0 remains the choice even off the river; when that is full too,
    // the result is 0x5810.
    s32 group = 0;
    for (s32 g = 0; g < 7; g++) {
        if (full(g) || (g == 0 && !group0_ok)) continue;
        if (n-- == 0) {
            group = g;
            break;
        }
    }
    s32 free_variants = 0;
    for (s32 v = 0; v < 3; v++) free_variants += ((present >> (3 * group + v)) & 1) == 0;
    s32 k = (s32)(fqrand() * (f32)free_variants);
    for (s32 v = 0; v < 3; v++) {
        // With only variant 1 of group 2 present, variants 0 and 2 are free; k = 1 passes over 0
        // and returns 0x5810 + 6 + 2 = 0x5818.
        if (((present >> (3 * group + v)) & 1) == 0 && k-- == 0) return (Item_no)(kReserve + 3 * group + v);
    }
    return kReserve;
}

Item_no mFM_GetReseveName(s32 bx, s32 bz) { return mFM_GetReseveName_com(bx, bz, Save_Get(fg)); }
