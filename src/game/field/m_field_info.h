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
#include "field/m_field_info_types.h"
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "collision/collision_neighbours.h"

extern mFM_field_info* g_fdinfo;
// The collision word every unit outside the field answers.
extern u32 mFI_edge_ut_col;
// The town's block types and kind words, 7 x 10, row-major.
extern u8 mFI_town_block_type[mFI_TOWN_BLOCKS];
extern u32 mFI_town_block_kind[mFI_TOWN_BLOCKS];
// Raised around work that only replays another player's change: item writes
// then report success and change nothing.
extern s32 mFI_pc_fg_hold;
// Scoped raise of the hold counter: lowered by the same amount on leaving.
struct mFI_FgHold {
    mFI_FgHold() { mFI_pc_fg_hold++; }
    ~mFI_FgHold() { mFI_pc_fg_hold--; }
    mFI_FgHold(const mFI_FgHold&) = delete;
    mFI_FgHold& operator=(const mFI_FgHold&) = delete;
};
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

// End of frame: a hold counter still raised is a lost lower; log and reset.
void mFI_CheckFgHoldAtFrameEnd(void);

// ---- multiplayer hooks (the field code ignores their answers) ----
s32 pc_mp_fg_written(s32 bx, s32 bz, s32 ux, s32 uz, Item_no old_item, Item_no new_item);
s32 pc_mp_deposit_written(s32 bx, s32 bz, s32 ux, s32 uz, s32 buried);
// The local player is about to take `item`, the value the pick-up found, from
// a unit: 0 when a room's host arbitrates the take against the other players'
// changes and another player's came first (the pick-up then takes nothing).
s32 pc_mp_fg_take(s32 bx, s32 bz, s32 ux, s32 uz, Item_no item);
// The same for a world position's unit; 1 where there is no unit.
s32 mFI_pc_take_allowed(xyz_t pos, Item_no item);
