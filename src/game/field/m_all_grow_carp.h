// Carp streamers on free house plots from May 1 to May 5.
#pragma once
#include "m_field_info.h"

// Declares the carp pass of the renewal: mAGrw_SetCarp is the entry that picks placing or
// clearing, and the other functions are its steps, sharing one mAGrw_carp_info.
struct lbRTC_time;

// One byte per saved block, then the three counters.
struct mAGrw_carp_info {
    // Row order, with flags in bits 0 to 2 and the plot count, capped at 31, in bits 3 to 7.
    u8 block[mFI_SAVED_BLOCKS];
    u8 candidates;
    u8 carp_blocks;
    u8 house_blocks;
};
static_assert(sizeof(mAGrw_carp_info) == 33, "carp record is 33 bytes");

enum : u8 {
    // Has a free plot and no carp; cleared once the block is set aside or filled.
    mAGrw_CARP_CANDIDATE = 1 << 0,
    mAGrw_CARP_HAS_CARP = 1 << 1,
    mAGrw_CARP_HAS_HOUSE = 1 << 2,
};
constexpr Item_no mAGrw_CARP = 0x583A;

void mAGrw_SetCarp(const lbRTC_time* last_renewal);
s32 mAGrw_CheckCarpTime(const lbRTC_time* last_renewal);
void mAGrw_SetCarpInfo(mAGrw_carp_info* info, mFM_fg_block* grids);
void mAGrw_SetCarpBlockInfo(u8* block_info, const Item_no* grid);
void mAGrw_KeepReserve(mAGrw_carp_info* info, mFM_fg_block* grids);
void mAGrw_SetEnoughCarp(mAGrw_carp_info* info, mFM_fg_block* grids);
void mAGrw_SetCarpOnHomeBlock(mAGrw_carp_info* info, mFM_fg_block* grids, s32 count);
void mAGrw_SetCarpBlock(Item_no* grid, s32 plots);
void mAGrw_ClearCarpBlock(Item_no* grid, s32 bx, s32 bz);
void mAGrw_ClearAllCarp(mFM_fg_block* grids);
