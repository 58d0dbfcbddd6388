// The town field model's unit grid as the terrain code sees it, until that
// model is built: an in-memory field that tests lay out. Without a field
// (cols null) every unit is outside: the edge word, base height 10000, kept
// height 31.
#pragma once
#include "pc_types.h"
#include "collision_neighbours.h"

struct mFI_standin_terrain_c {
    u32* cols;          // blocks_x x blocks_z blocks of 16 x 16 unit words, block after block, row by row
    u8* keep_h;         // kept height per unit, same layout; null: the unit's centre offset
    u16* items;         // item per unit, same layout; null: no item grid
    u8* levels;         // ground level (0-2) per block; null: all 0
    u32* block_kind;    // kind flags per block; null: all 0
    u8* block_type;     // type per block; null: all 0
    s32 blocks_x;
    s32 blocks_z;
    u32 edge_word;      // the collision word of every unit outside the field
    const mRF_gate_c* gates[4];  // gates of every block type by direction
    s32 gate_count[4];
    s32 step3;          // what mRF_CheckFieldStep3 answers
    s32 wade_scroll;    // what mFI_GetPlayerWadeScroll answers
    s32 seamless_sides; // what mFI_SeamlessSides answers
    s32 field_id;       // what mFI_GetFieldId answers
};
extern mFI_standin_terrain_c mFI_standin_terrain;
