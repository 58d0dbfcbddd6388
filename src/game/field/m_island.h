// The island record of a house and the player-action record.
#pragma once
#include "pc_types.h"

// Callers can set up island records, make the trip's field changes and track player actions with
// only forward-declared records. The calls with "Now" in their names act on the current player,
// and the others take one.
struct mISL_island;
struct Home_info;
struct Private_info;
typedef u16 Item_no;
// One block's 16 x 16 units; stepping a pointer to this type moves by a whole block.
typedef Item_no mFM_fg_block[256];

void mISL_clear(mISL_island* island);
void mISL_init(mISL_island* island);
void mISL_SetHouseIdx(s32 player);
void mISL_ClearKeepIsland(void);
void mISL_KeepIslandComb(u16* to, const u16* from, s32 count);
void mISL_ChangeBG(void);
void mISL_RestoreIsland(void);
void mFM_RestoreIslandBG(const s32* list, s32 count);
void mFM_RestoreIslandFG(mFM_fg_block* grids, u16 (*rows)[16], const s32* list, s32 count);
s32 mISL_GetNpcDayType(const mISL_island* island);
s32 mISL_CheckAppearIslandNpc_com(const Home_info* home, const Private_info* player);
s32 mISL_CheckAppearIslandNpc(void);
// Gives the live word, not a copy; null on the island when the player has no record there.
u32* mISL_GetCheckP_island(const Private_info* player);
void mISL_SetPlayerAction(const Private_info* player, u32 mask);
void mISL_UnsetPlayerAction(const Private_info* player, u32 mask);
s32 mISL_CheckPlayerAction(const Private_info* player, u32 mask);
void mISL_SetNowPlayerAction(u32 mask);
void mISL_UnsetNowPlayerAction(u32 mask);
s32 mISL_CheckNowPlayerAction(u32 mask);
void mISL_ClearNowPlayerAction_island(void);
void mISL_ClearNowPlayerAction_land(void);
void mISL_MoveNowPlayerAction(void);
s32 mISL_GetNowPlayerActionNum_land(void);
