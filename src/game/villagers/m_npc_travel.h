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

// Of the villager records: whether a record's values lie in their ranges.
bool mNpc_AnimalInfoInRange(const Animal_info* a);
// Of the villager houses and the move-out choice.
void mNpc_BuildHouseBeforeFieldct(u16 npc_id, s32 block_x, s32 block_z, s32 ut_x, s32 ut_z);
void mNpc_DestroyHouse(const Animal_info* home);
void mNpc_AddNowNpcMax(u8* max);
void mNpc_SubNowNpcMax(u8* max);
s32 mNpc_GetGoodbyAnimalIdx(s32 exclude);
void mNpc_SetGoodbyAnimalMail(const Animal_info* leaver);
void mNpc_SendRegisteredGoodbyMail(void);
void mAN_regist_add_npc_info(void);
void mAN_clear_compress_info_table(u8* records, const Animal_personal_id* id);
