// The records and constants of m_field_info.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "collision/collision_neighbours_types.h"
#include "save/m_save_counts.h"

struct Game_play;
struct gfxprint;

#define mFI_UNIT_SIZE 40.0f
#define mFI_BLOCK_SIZE 640.0f
#define mFI_UT_PER_BK 16
#define mFI_NO_BLOCK_BG 293
#define mFI_BORDER_LAYOUT 203
#define mFI_EDGE_COL 0x03FFFFFEu

// A roaming actor placed in a block: 0 name marks a free entry.
struct mFI_move_actor {
    s16 name;
    u8 ut_x;
    u8 ut_z;
    u8 kind;  // 241 a villager, 255 any other
    s16 arg;
};

struct mFM_sound_source {
    u16 kind;  // 3 marks a pond
    f32 x, y, z;
};

struct mFM_bg_disp {
    s32 block_x;  // 255 when empty
    s32 block_z;
    s32 loaded;
};

struct mFM_block_info {
    u16 bg_num;  // bits 0-13 the ground model, bits 14-15 the ground level
    void* bg_dl;
    void* bg_dl_xlu;
    void* tex_anim;
    u8 tex_anim_num;
    u8 block_type;
    u32 block_kind;
    u32 bg_rom;
    u32 bg_rom_size;
    u32 unit_col[256];
    u8 keep_h[256];
    mFM_sound_source sound_source[6];
    u16 fg_num;  // the item layout the block was made from
    Item_no* fg_top;
    u16* deposit_top;  // 16 rows of buried-item bits
    mFI_move_actor move_actor[16];
    u16 move_actor_bit;
    u8 haniwa_step[4];
};

struct mFM_field_info {
    u16 field_id;
    mFM_bg_disp bg_disp[4];
    void* bg_disp_buf[4];
    u16* pal[12];
    mFM_block_info* block_info;
    Item_no** layer;  // the second to fourth item layers of a room
    s32 old_item_table_idx[4];
    u16 bg_disp_size;
    u8 bg_disp_num;
    u8 fg_update;
    u8 item_born;
    u8 actor_born;
    u8 block_x_max;
    u8 block_z_max;
    // What field make allocated, so the scene's end frees exactly that.
    u8 fg_owned;      // the block records' grids
    u8 layer1_owned;  // the second item layer
    u8 arena;         // 1 when taken from the game heap
};

// ---- item layer ----
struct mFI_item_table_entry {
    u8 block_x;  // 255 when unused
    u8 block_z;
    f32 pos_x;
    f32 pos_z;
    Item_no* items;
};
struct mFI_item_table {
    s32 count;
    mFI_item_table_entry entry[4];
};

