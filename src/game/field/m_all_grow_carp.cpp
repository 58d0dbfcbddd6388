// Carp streamers: from May 1 to May 5 the daily renewal puts carp on free
// house plots, villagers' blocks first, while keeping enough plots free for
// newcomers; the first renewal after the fifth takes them all down.
#include "m_all_grow_carp.h"
#include "services/lb_rtc.h"
#include "libcq/qrand.h"
#include "frame/m_common_data.h"
#include "m_field_reserve.h"

#include <initializer_list>

namespace {

// Each renewal that falls in the carp days rebuilds a one-byte summary per saved block from the
// field grids, and the placing steps then work on that summary. Flags and counters must change
// together with the grids, because random picks use a counter or a fresh count as their range. The
// reserve step runs before any placing, so blocks it sets aside can no longer be drawn. Outside
// those days the summary is not used, and carp are either all cleared or left alone.
constexpr s32 kKeepFree = 3;
constexpr s32 kMaxCarpBlocks = 5;

bool is_plot(Item_no i) { return i >= 0x5810 && i <= 0x5824; }
bool is_house(Item_no i) { return i >= 0x5000 && i <= 0x5100; }
s32 plots_of(u8 b) { return b >> 3; }

bool in_carp_days(const lbRTC_time& t) { return t.month == 5 && t.day >= 1 && t.day <= 5; }

// The n-th block (row order) whose byte matches; -1 when there is none.
template <typename Pred>
s32 nth_block(const mAGrw_carp_info* info, s32 n, Pred pred) {
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) {
        // The && lowers n only on a match, so n = 0 returns the first matching block and n = 2 the
        // third.
        if (pred(info->block[i]) && n-- == 0) return i;
    }
    return -1;
}

template <typename Pred>
s32 count_blocks(const mAGrw_carp_info* info, Pred pred) {
    s32 c = 0;
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) c += pred(info->block[i]) ? 1 : 0;
    return c;
}

s32 draw(s32 count) { return (s32)(fqrand() * (f32)count); }

// The caller must pass a block that has carp, or carp_blocks drops too far. The block does not
// become a candidate again in this summary, so the same renewal cannot refill it.
void clear_block(mAGrw_carp_info* info, mFM_fg_block* grids, s32 i) {
    mAGrw_ClearCarpBlock(grids[i], i % mFI_SAVED_BLOCKS_X + 1, i / mFI_SAVED_BLOCKS_X + 1);
    info->block[i] &= (u8)~mAGrw_CARP_HAS_CARP;
    info->carp_blocks--;
}

}  // namespace

// Today wins over the last renewal, so 2 means the carp days were left since then. The argument
// must therefore still hold the previous renewal's time. Years are not compared.
s32 mAGrw_CheckCarpTime(const lbRTC_time* last_renewal) {
    if (in_carp_days(common_data.time.now_time)) return 1;
    if (in_carp_days(*last_renewal)) return 2;
    return 0;
}

void mAGrw_SetCarpBlockInfo(u8* block_info, const Item_no* grid) {
    s32 plots = 0;
    u8 b = 0;
    for (s32 u = 0; u < 256; u++) {
        if (is_plot(grid[u])) plots++;
        else if (grid[u] == mAGrw_CARP) b |= mAGrw_CARP_HAS_CARP;
        else if (is_house(grid[u])) b |= mAGrw_CARP_HAS_HOUSE;
    }
    // Five bits hold the count; a block never has more plots than that.
    if (plots > 31) plots = 31;
    *block_info = (u8)(b | (plots << 3));
}

void mAGrw_SetCarpInfo(mAGrw_carp_info* info, mFM_fg_block* grids) {
    *info = {};
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) {
        u8* b = &info->block[i];
        mAGrw_SetCarpBlockInfo(b, grids[i]);
        if (*b & mAGrw_CARP_HAS_HOUSE) info->house_blocks++;
        // A block that already has carp never becomes a candidate, even with plots left, so
        // placing adds at most one per block.
        if (*b & mAGrw_CARP_HAS_CARP) {
            info->carp_blocks++;
        } else if (plots_of(*b) > 0) {
            *b |= mAGrw_CARP_CANDIDATE;
            info->candidates++;
        }
    }
}

void mAGrw_SetCarpBlock(Item_no* grid, s32 plots) {
    // The range must not exceed the real plot count, or the walk may end without placing anything.
    s32 k = draw(plots);
    for (s32 u = 0; u < 256; u++) {
        if (is_plot(grid[u]) && k-- == 0) {
            grid[u] = mAGrw_CARP;
            return;
        }
    }
}

void mAGrw_ClearCarpBlock(Item_no* grid, s32 bx, s32 bz) {
    for (s32 u = 0; u < 256; u++) {
        // The carp overwrote its plot, so the item to put back is looked up from the block
        // position, which counts from 1.
        if (grid[u] == mAGrw_CARP) grid[u] = mFM_GetReseveNameInBlock(grid, bx, bz);
    }
}

void mAGrw_ClearAllCarp(mFM_fg_block* grids) {
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) {
        mAGrw_ClearCarpBlock(grids[i], i % mFI_SAVED_BLOCKS_X + 1, i / mFI_SAVED_BLOCKS_X + 1);
    }
}

void mAGrw_KeepReserve(mAGrw_carp_info* info, mFM_fg_block* grids) {
    if (info->candidates <= 2) {
        // Too few free blocks: take carp down so plots are free again.
        for (s32 r = kKeepFree - info->candidates; r > 0 && info->carp_blocks > 0; r--) {
            s32 i = nth_block(info, draw(info->carp_blocks), [](u8 b) { return (b & mAGrw_CARP_HAS_CARP) != 0; });
            if (i < 0) break;
            clear_block(info, grids, i);
        }
        return;
    }
    if (info->carp_blocks > 4) return;
    // Set aside three candidate blocks with few plots, houseless ones first.
    s32 aside = 0;
    while (aside < kKeepFree) {
        bool any = false;
        for (u8 house : {(u8)0, (u8)mAGrw_CARP_HAS_HOUSE}) {
            for (s32 k = 1; k <= 3 && aside < kKeepFree; k++) {
                auto fits = [house, k](u8 b) {
                    return (b & mAGrw_CARP_CANDIDATE) && (b & mAGrw_CARP_HAS_HOUSE) == house && plots_of(b) == k;
                };
                // Each pick clears a candidate bit, so c falls in step with the blocks that still
                // fit and stays a valid range for the draw.
                for (s32 c = count_blocks(info, fits); c > 0 && aside < kKeepFree; c--) {
                    s32 i = nth_block(info, draw(c), fits);
                    if (i < 0) break;
                    info->block[i] &= (u8)~mAGrw_CARP_CANDIDATE;
                    info->candidates--;
                    aside++;
                    any = true;
                }
            }
            if (aside >= kKeepFree) break;
        }
        // Blocks with four or more plots are never set aside, so a pass can find nothing; without
        // this exit the loop would not end.
        if (!any) break;
    }
}

void mAGrw_SetCarpOnHomeBlock(mAGrw_carp_info* info, mFM_fg_block* grids, s32 count) {
    u8 house = mAGrw_CARP_HAS_HOUSE;
    for (s32 placed = 0; placed < count;) {
        auto fits = [&house](u8 b) { return (b & mAGrw_CARP_CANDIDATE) && (b & mAGrw_CARP_HAS_HOUSE) == house; };
        s32 c = count_blocks(info, fits);
        if (c == 0) {
            // House blocks have run out, so switch once to houseless ones; when those are gone
            // too, stop short of count.
            if (house == 0) return;
            house = 0;
            continue;
        }
        s32 i = nth_block(info, draw(c), fits);
        mAGrw_SetCarpBlock(grids[i], plots_of(info->block[i]));
        info->block[i] = (u8)((info->block[i] & ~mAGrw_CARP_CANDIDATE) | mAGrw_CARP_HAS_CARP);
        info->candidates--;
        info->carp_blocks++;
        placed++;
    }
}

void mAGrw_SetEnoughCarp(mAGrw_carp_info* info, mFM_fg_block* grids) {
    mAGrw_KeepReserve(info, grids);
    if (info->candidates < 4 || info->carp_blocks > 4) return;
    s32 n = info->candidates - kKeepFree;
    // Carp already standing count toward the limit: with three up, at most two more are added.
    if (kMaxCarpBlocks - info->carp_blocks < n) n = kMaxCarpBlocks - info->carp_blocks;
    if (n > 0) mAGrw_SetCarpOnHomeBlock(info, grids, n);
}

void mAGrw_SetCarp(const lbRTC_time* last_renewal) {
    switch (mAGrw_CheckCarpTime(last_renewal)) {
        case 1: {
            mAGrw_carp_info info;
            mAGrw_SetCarpInfo(&info, Save_Get(fg));
            mAGrw_SetEnoughCarp(&info, Save_Get(fg));
            break;
        }
        case 2:
            mAGrw_ClearAllCarp(Save_Get(fg));
            break;
        default:
            break;
    }
}
