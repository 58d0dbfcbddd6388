// The records and constants of m_all_grow.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "field/m_field_info_types.h"
#include "services/lb_rtc_types.h"

struct gfxprint;

// Renewal modes; the per-unit step list is the mode (town) or mode + 3
// (island).
enum : s32 { mAGrw_MODE_FIRST = 0, mAGrw_MODE_DAILY = 1, mAGrw_MODE_BACK = 2 };

// What the growth pass hands to every per-unit step.
struct mAGrw_grow_info {
    Item_no* near[4];  // up, down, left, right neighbour blocks; null outside the daily mode
    s32 plant;
    s32 past_days;
    s32 layer;
    s32 bottom_row;
    s32 snow_season;
    s32 spoil;
    s32 block_x, block_z;
    s32 unit_x, unit_z;
    s32 buried;
    s32 money_trees;
    u8 fossil_columns;
    s32 fossils;
    u8 honeycomb_columns;
    u8 ftr_columns;
    u8 money_stone;
};

// A unit of the saved town: empty when block x and z are both 0.
struct mAGrw_SSPosInfo {
    u8 block_x, block_z, unit_x, unit_z;
};
// The per-slot shining spots and money rocks and the weekly reset rock.
struct mAGrw_SSInfo {
    mAGrw_SSPosInfo shine[5];
    mAGrw_SSPosInfo money[5];
    mAGrw_SSPosInfo reset;
    lbRTC_ymd reset_day;
    lbRTC_ymd window_end;
};
static_assert(sizeof(mAGrw_SSInfo) == 52, "money rock and shining spot record");

// The renewal's scratch record of the dump.
struct mAGrw_dump_info {
    s32 block_x, block_z;  // -1 without a dump block
    s32 unit_x, unit_z;    // -1 without the dump structure
    Item_no* grid;
};

// 30 blocks x 16 rows of cancelled units.
typedef u16 mAGrw_cancel_grid[mFI_SAVED_BLOCKS][16];
