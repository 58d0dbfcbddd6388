// A new town's random layout: the 7 x 10 grid of block types (cliff line,
// river, waterfalls, bridges, slopes, the blocks a town has once), its
// ground levels and the block combinations chosen for it; and the island
// patterns of the house records.
#pragma once
#include "pc_types.h"

#define mRF_BLOCKS_X 7
#define mRF_BLOCKS_Z 10
#define mRF_BLOCKS (mRF_BLOCKS_X * mRF_BLOCKS_Z)
#define mRF_PERFECT_BIT 0x1FF
#define mRF_NO_COMBI 0xA1

// Grid directions of the generator (its own type: the field model's edge
// numbers differ).
enum mRF_direct_e : s32 { mRF_DIRECT_NORTH = 0, mRF_DIRECT_WEST = 1, mRF_DIRECT_SOUTH = 2, mRF_DIRECT_EAST = 3 };

struct Game;

s32 mRF_GetRandom(s32 n);
// How many draws mRF_GetRandom has made since start (a repeatable town
// takes the same number).
u32 mRF_GetRandomDrawCount(void);
// How many whole attempts the last town took (1 when the first was kept).
u32 mRF_GetLastAttemptCount(void);
s32 mRF_D2ToD1(s32 x, s32 z);
void mRF_Direct2BlockNo(s32* x2, s32* z2, s32 x, s32 z, s32 direction);
s32 mRF_CheckCorrectBlockNo(s32 x, s32 z, s32 x_min, s32 x_max, s32 z_min, s32 z_max);
s32 mRF_CheckBlockGroup(s32 type, s32 group);
s32 mRF_RiverAlbuminCliff(s32 cliff, s32 river);

// The town's 70 words from the combination table (6-byte entries the boot
// converted to host order).
void mRF_MakeRandomField(u16* words, const u8* table, s32 count, Game* game);
void mRF_MakeRandomField_ovl(u16* words, const u8* table, s32 count);
// The generation steps, on grids of 70 block types.
void mRF_MakeBaseLandform(u8* grid, u8* river, s32 step_mode);
void mRF_MakeBaseLandformStep2(u8* grid, u8* river);
void mRF_MakeBaseLandformStep3(u8* grid, u8* river, s32 landform);
s32 mRF_DecideBaseCliff(u8* grid);
s32 mRF_DecideBaseRiver(u8* river, const u8* cliff);
void mRF_DecideRiverAlbuminCliff(u8* cliff, const u8* river);
u32 mRF_SetBridgeAndSlopeBlock(u8* grid, s32 step_mode);
u32 mRF_SetBridgeBlock(u8* grid, s32 step_mode);
u32 mRF_SetSlopeBlock(u8* grid);
void mRF_MakeBaseHeightTable(u8* levels, const u8* grid);
void mRF_MakeFlatPlaceInfomation(const u8* grid);
s32 mRF_JudgeFlatBlock(const u8* grid, s32 pos, s32 lr, s32 ud);
s32 mRF_FlatBlock2Unique(u8* grid, s32 type, s32 lr, s32 ud);
void mRF_SetMarinBlock(u8* grid);
u32 mRF_SetNeedleworkAndWharfBlock(u8* grid);
u32 mRF_SetUniqueFlatBlock(u8* grid);
void mRF_SetUniqueRailBlock(u8* grid);
u32 mRF_SetPoolBlock(u8* grid);
u32 mRF_SetSeaBlockWithBridgeRiver(u8* grid, u32 bits);
void mRF_InitCombTable(u16* words);
u32 mRF_MakePerfectBit(void);
s32 mRF_GetRandomStepMode(void);
void mRF_SelectBlock(u16* words, const u8* table, s32 count, const u8* grid);
void mRF_SelectBlockAdjust(u16* words, const u8* table, s32 count, const u8* grid);
s32 mRF_GetExceptionalSeaBgDownBgName(s32 bg);
s32 mRF_BgName2RandomConbiNo(s32 bg, const u8* table, s32 count);
s32 mRF_FindBgNameTypeCombiNum(s32 bg, s32 type);

// Island patterns of the four house records.
s32 mRF_index_to_used_island(s32 side, s32 house);
s32 mRF_unused_island_count(s32 side);
u32 mRF_make_island_useID_info(s32 side);
void mRF_decide_island_side(s32 side, s32 house);
void mRF_decide_one_island_pattern(s32 house);
void mRF_RenewIslandPattern(void);
void mRF_IslandBgData_To_VillageData(void);
