// The town map (menu kind 5): the town's 5 x 6 blocks as pictures, the
// player's block, a cursor moved from block to block and a window naming what
// stands in the block under it (residents for house blocks, the facility
// otherwise). Mode 1 comes from the map button, mode 0 from the map board.
#pragma once
#include "m_submenu.h"

enum {
    mMP_BLOCK_X = 5,
    mMP_BLOCK_Z = 6,
    mMP_BLOCKS = mMP_BLOCK_X * mMP_BLOCK_Z,
    mMP_LABELS_PER_BLOCK = 4,
    mMP_PLAYER_HOUSE_BLOCK = 7,  // row 1, column 2
    mMP_DEFAULT_BLOCK_TYPE = 39,
    mMP_PULSE_FRAMES = 18,
    mMP_VACANT = 255,            // sex byte of a vacant house
};

// Label kinds of a block: villagers' houses, player houses, then the facilities.
enum {
    mMP_KIND_VILLAGERS = 0,
    mMP_KIND_PLAYERS = 1,
    mMP_KIND_SHOP = 2,
    mMP_KIND_POLICE = 3,
    mMP_KIND_POST = 4,
    mMP_KIND_SHRINE = 5,
    mMP_KIND_STATION = 6,
    mMP_KIND_JUNK = 7,
    mMP_KIND_MUSEUM = 8,
    mMP_KIND_TAILORS = 9,
    mMP_KIND_DOCK = 10,
    mMP_KIND_NUM = 11
};

// One resident's label: name, sex (255 vacant), terrace layer counted from
// the top, the house's place in its block (0-8).
struct mMP_label_text {
    u8 name[6];
    u8 sex;
    u8 layer;
    u8 pos;
};

struct mMP_block_label {
    mMP_label_text* labels[mMP_LABELS_PER_BLOCK];
    s16 count;
    s16 kind;
};

struct Map_Overlay {
    u8 cursor_col;   // 0-4
    u8 cursor_row;   // 0-5
    u8 player_col;
    u8 player_row;
    u8 player_known; // 0: no player position, so no position mark
    f32 cursor_pos[2];
    f32 cursor_target[2];
    s32 pulse;       // 0-17
    u8 block_type[mMP_BLOCKS];
    u8 block_pal[mMP_BLOCKS];
    const u8* combi_table;
    mMP_label_text* player_labels[4];
    mMP_block_label blocks[mMP_BLOCKS];
    mMP_label_text texts[4 + 15];  // 4 players, then 15 villagers
    s32 land_name_len;
};

// Game data of the map: picture palette per block type, the bridge swap, the
// villager house places and the label texts.
extern u8 l_map_pal[256];
extern u8 pluss_bridge[256];
extern u8 akiya_str[6];
// The block pictures by type (32 x 32, 4-bit indexes in the console's tiles;
// null: none) and their two palettes; the window's models.
extern const u8* l_map_texture[256];
extern u16 l_kan_tizu_pal[2][16];
// A picture of the info window: 32 x 32 4-bit indexes in the console's
// tiles and its 16 colours (RGB5A3).
struct mMP_picture {
    u8 tex[512];
    u16 pal[16];
};
// The info window's pictures of the cursor's column (0-4) and row (0-5),
// each picking its picture by number from this one table.
#define mMP_BLOCK_NO_PICTURES 6
extern mMP_picture l_map_block_no_tex[mMP_BLOCK_NO_PICTURES];
struct Gfx;
extern Gfx kan_win_model[];
extern Gfx kan_win_info0_model[];
extern Gfx kan_win_info1_model[];
extern Gfx kan_win_info2_model[];
extern Gfx kan_win_name_model[];
extern Gfx kan_icon_villager_model[];
extern Gfx kan_icon_layer1_model[];
extern Gfx kan_icon_shrine_model[];
extern Gfx kan_mark_model[];
extern Gfx kan_now_model[];
extern Gfx kan_cursor_model[];

void mMP_map_ovl_init(Submenu* submenu);
void mMP_map_ovl_move(Submenu* submenu);
void mMP_map_ovl_draw(Submenu* submenu, Game_play* play);
void mMP_set_init_data(Submenu* submenu, Map_Overlay* map);
// Terrace layer counted from the top of a house at that height.
s32 mMP_check_layer(f32 height);
// Facility kind of a block's kind bits; -1 none.
s32 mMP_check_bg_kind(u32 kind_bits);
// Whether a block type has a picture of its own.
bool mMP_type_shown(s32 type);
// The item-layer name of a town block (grid coordinates), 0 when unknown.
u16 mMP_GetFgBlockName(s32 bx, s32 bz);
// Position code 0-8 of a house at a unit of a block with that layer name.
s32 mMP_house_pos(u16 block_name, s32 ut_x, s32 ut_z);
