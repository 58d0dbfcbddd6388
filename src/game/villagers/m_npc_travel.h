// Villagers travelling between towns with a player: the planned leaver
// packed into the travel work record at the home station, taken in by a
// visited town, and what the home town learns when the player comes back.
#pragma once
#include "pc_types.h"
#include "m_npc_record.h"

// The compressed data of an added villager that follows the travelling
// villager record in the work record.
enum { mNpc_ADDED_DATA_SIZE = 1865 };

void mNpc_GetRemoveAnimal(Animal_info* in, void* in_data, s32 mode);
void mNpc_ClearJustRemoveAnimal(void);
s32 mNpc_CheckBuildHouse(s32 block_x, s32 block_z, s32 unit_x, s32 unit_z);
void mNpc_SetReturnAnimal(Animal_info* in);
