// Repair of a loaded town's item layer.
#pragma once
#include "m_field_info.h"

s32 mFM_PC_HoldsActor(Item_no item);
s32 mFM_PC_IsBuilding(Item_no item);
s32 mFM_PC_TownHas(Item_no item);
s32 mFM_PC_VillagerHouseAt(s32 bx, s32 bz, s32 ux, s32 uz);
s32 mFM_PC_NextToBuilding(const Item_no* grid, s32 ux, s32 uz);
// bx and bz count the saved blocks from 0.
s32 mFM_PC_PutBack(Item_no* unit, Item_no item, s32 bx, s32 bz, s32 ux, s32 uz);
s32 mFM_PC_LoadLayouts(void);
void mFM_PC_RepairTown(void);
