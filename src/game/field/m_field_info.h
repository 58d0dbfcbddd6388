// field/: the town field model: the grid of blocks and units, the item layer
// and buried items, field make and the new town's layout, the daily renewal,
// the island, mushrooms, cockroaches, present balloons, item numbers and
// names, and the town's assessment. It calls the game's lower folders
// (frame, services, actors, collision, camera_events) and the records
// (villagers, player_records, save).
//
// The current field: a rectangle of blocks of 16 x 16 units, its block
// records, the item layer on them and the arithmetic between world
// positions, block numbers and unit numbers. One global pointer names the
// field record; it is null between scenes.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "collision/collision_neighbours.h"

struct Game_play;
struct gfxprint;

#define mFI_UNIT_SIZE 40.0f
#define mFI_BLOCK_SIZE 640.0f
#define mFI_UT_PER_BK 16
#define mFI_NO_BLOCK_BG 293
#define mFI_BORDER_LAYOUT 203
#define mFI_EDGE_COL 0x03FFFFFEu

#define mFI_TOWN_BLOCKS_X 7
#define mFI_TOWN_BLOCKS_Z 10
#define mFI_TOWN_BLOCKS (mFI_TOWN_BLOCKS_X * mFI_TOWN_BLOCKS_Z)
#define mFI_SAVED_BLOCKS_X 5
#define mFI_SAVED_BLOCKS_Z 6
#define mFI_SAVED_BLOCKS (mFI_SAVED_BLOCKS_X * mFI_SAVED_BLOCKS_Z)

typedef u16 Item_no;
typedef Item_no mFM_fg_block[256];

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

extern mFM_field_info* g_fdinfo;
// The collision word every unit outside the field answers.
extern u32 mFI_edge_ut_col;
// The town's block types and kind words, 7 x 10, row-major.
extern u8 mFI_town_block_type[mFI_TOWN_BLOCKS];
extern u32 mFI_town_block_kind[mFI_TOWN_BLOCKS];
// Raised around work that only replays another player's change: item writes
// then report success and change nothing.
extern s32 mFI_pc_fg_hold;
// Raised while another player's action is replayed: the item layer's
// animations then use the records kept for replays.
extern s32 mFI_pc_fx_visual;

// ---- field record access ----
void mFI_ClearFieldData(void);
s32 mFI_CheckFieldData(void);
s32 mFI_GetFieldId(void);
s32 mFI_GetBlockXMax(void);
s32 mFI_GetBlockZMax(void);
mFM_block_info* mFI_GetBlockTopP(void);
mFM_bg_disp* mFI_BGDisplayListTop(void);
u16** mFI_GetFieldPal(void);
f32 mFI_GetBlockWidth(void);
f32 mFI_GetBlockHeight(void);
s32 mFI_GetPlayerHouseFloorNo(s32 scene);
s32 mFI_GetNowPlayerHouseFloorNo(void);
s32 mFI_CheckShopFieldName(u16 field_id);
s32 mFI_CheckShop(void);

// ---- numbers and checks ----
s32 mFI_GetBlockNum(s32 bx, s32 bz);
s32 mFI_GetUtNum(s32 ux, s32 uz);
s32 mFI_BlockCheck(s32 bx, s32 bz);
s32 mFI_UtNumCheck(s32 ux, s32 uz, s32 blocks_x, s32 blocks_z);
s32 mFI_UtNum2BlockNum(s32* bx, s32* bz, s32 ux, s32 uz);
s32 mFI_GetUtNumInBK(s32* lx, s32* lz, s32 ux, s32 uz);
s32 mFI_WposX2UtNumX(f32 x);
s32 mFI_WposZ2UtNumZ(f32 z);
s32 mFI_Wpos2UtNum_inBlock(s32* lx, s32* lz, xyz_t pos);
s32 mFI_WposCheck(xyz_t pos);
s32 mFI_WpostoLposInBK(xyz_t* local, xyz_t pos);
void mFI_UtNum2PosXZInBk(f32* x, f32* z, s32 lx, s32 lz);
void mFI_BkandUtNum2Wpos(xyz_t* pos, s32 bx, s32 bz, s32 lx, s32 lz);
s32 mFI_LposInBKtoWpos(xyz_t* pos, s32 bx, s32 bz, xyz_t local);
f32 mFI_BkNum2BaseHeight(s32 bx, s32 bz);
s32 mFI_ScrollCheck(s32 direction, xyz_t pos);
s32 mFI_SeamlessActive(void);
s32 mFI_SeamlessGround(s32 bx, s32 bz);
s32 mFI_SeamlessCenter(s32* bx, s32* bz);
s32 mFI_SeamlessNear(s32 bx, s32 bz);
s32 mFI_GetNextBlockNum(s32* bx, s32* bz);
u8* mFI_GetHaniwaStepBlock(s32 bx, s32 bz);

// ---- block kinds and unit collision ----
s32 mFI_CheckBlockKind(s32 bx, s32 bz, u32 flags);
s32 mFI_CheckBlockKind_OR(s32 bx, s32 bz, u32 flags);
s32 mFI_BlockKind2BkNum(s32* bx, s32* bz, u32 flags);
void mFI_GetSpecialBlockNum(s32* pairs, const u32* flags, s32 n);
void mFI_GetIslandBlockNumX(s32* x);
s32 mFI_GetPoolTypeIdx(s32 type);
s32 mFI_GetPoolIdx(void);
u32* mFI_GetBkNum2ColTop(s32 bx, s32 bz);
mFM_sound_source* mFI_GetSoundSourcePBlockNum(s32 bx, s32 bz);

// ---- block types, gates and beast roads ----
u32 mRF_Type2BlockInfo(s32 type);
u32 mRF_GetSystemBlockInfo(s32 type);
s32 mRF_BlockType2CliffIndex(s32 type);
s32 mRF_BlockType2RiverNextDirect(s32 type);
s32 mRF_RiverIdx2NextDirect(s32 index);
s32 mRF_BlockTypeDirect2GateType(s32 type, s32 edge);
s32 mRF_GateType2GateCount(s32 gate_type);
s32 mRF_SearchPond(s32* ux, s32* uz, s32 bx, s32 bz);
s32 mRF_BlockInf2CheckBeastRoad(s32 type, u32* cols);
void mRF_CheckBeastRoad(void);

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

Item_no* mFI_BkNum2UtFGTop_field(s32 bx, s32 bz);
Item_no* mFI_BkNumtoUtFGTop(s32 bx, s32 bz);
Item_no* mFI_BkNum2UtFGTop_layer(s32 bx, s32 bz, s32 layer);
u16* mFI_GetUnitFG(xyz_t pos);
// 1 when something is buried under the unit at the position.
s32 mFI_Wpos2DepositGet(xyz_t pos);
u16* mFI_UtNum2UtFG2(s32 ux, s32 uz);
u16* mFI_GetUnitFG2(xyz_t pos);
s32 mFI_GetBlockUtNum2FG(Item_no* item, s32 bx, s32 bz, s32 lx, s32 lz);
s32 mFI_UtNumtoFGSet_common(Item_no item, s32 ux, s32 uz, s32 set_update);
s32 mFI_BlockUtNumtoFGSet(Item_no item, s32 bx, s32 bz, s32 lx, s32 lz);
s32 mFI_UtNum2FGSet_layer(Item_no item, s32 ux, s32 uz, s32 layer);
s32 mFI_SetFG2(Item_no item, xyz_t pos);
void mFI_SetFGUpData(void);
s32 mFI_FGisUpDate(void);
void mFI_BornItemON(void);
s32 mFI_ItemisBorn(void);
void mFI_InitItemTable(mFI_item_table* table);
s32 mFI_GetItemTable_NoReset(mFI_item_table* table, xyz_t pos);
s32 mFI_GetItemTable(mFI_item_table* table, xyz_t pos, const char* file, s32 line);
void mFI_SetOldItemTableIdx(s32 entry, s32 index);
s32 mFI_GetOldItemTableIdx(s32 entry);
void mFI_SetBlockTable(mFI_item_table* table, s32 entry, s32 bx, s32 bz);
s32 mFI_GetItemNumOnBlock(s32 bx, s32 bz, Item_no lo, Item_no hi);
s32 mFI_GetItemNumOnBlockInField(s32 bx, s32 bz, Item_no lo, Item_no hi);
s32 mFI_GetItemNumField_BCT(Item_no lo, Item_no hi);
s32 mFI_GetItemNumField(Item_no lo, Item_no hi);
s32 mFI_GetItemNumInBlock(Item_no item, const Item_no* grid);
s32 mFI_SearchFGInBlock(s32* lx, s32* lz, Item_no item, s32 bx, s32 bz);
s32 mFI_CheckFGExist(const Item_no* items, s32 count);
s32 mFI_ClearBlockItemRandom_common(Item_no item, s32 count, Item_no* grid, u16* deposit_rows, s32 with_buried);
s32 mFI_CheckFGNpcOn(Item_no item);
// The digging status 0-5 of the unit under pos and what is found there.
s32 mFI_GetDigStatus(Item_no* item, s32 allow_find, xyz_t pos);

// Scoped raise of the hold counter: lowered by the same amount on leaving.
struct mFI_FgHold {
    mFI_FgHold() { mFI_pc_fg_hold++; }
    ~mFI_FgHold() { mFI_pc_fg_hold--; }
    mFI_FgHold(const mFI_FgHold&) = delete;
    mFI_FgHold& operator=(const mFI_FgHold&) = delete;
};
// End of frame: a hold counter still raised is a lost lower; log and reset.
void mFI_CheckFgHoldAtFrameEnd(void);

// ---- multiplayer hooks (the field code ignores their answers) ----
s32 pc_mp_fg_written(s32 bx, s32 bz, s32 ux, s32 uz, Item_no old_item, Item_no new_item);
s32 pc_mp_deposit_written(s32 bx, s32 bz, s32 ux, s32 uz, s32 buried);
