// The default villagers by number: their fixed data, the six villagers of a
// new town, the have-appeared bits, word endings, and the event and masked
// NPC registrations that borrow a villager's identity.
#pragma once
#include "villagers/m_npc_default_types.h"
#include "pc_types.h"
#include "m_npc_record.h"

extern const u8 npc_looks_table[257];

s32 mNpc_GetLooks(u16 npc_id);
void mNpc_SetDefAnimalInfo(Animal_info* a, u16 npc_id, u8 looks, const Npc_def* def);
void mNpc_SetDefAnimal(Animal_info* a, u16 npc_id, const Npc_def* table);
void mNpc_SetDefAnimal_name(Animal_info* a, u16 npc_id);
u8 mNpc_GetDefAnimalClothLAttr(const Animal_info* a);
u8 mNpc_GetDefAnimalClothHAttr(const Animal_info* a);
void mNpc_SetDefAnimalCloth(Animal_info* a);
void mNpc_SetDefAnimalUmbrella(Animal_info* a);
s32 mNpc_GetDefGrowPermission(s32 pos, const s8* list, s32 len);
s32 mNpc_GetDefGrowPermissionIdx(s32 number);
s32 mNpc_GetDefGrowPermissionName(u16 npc_id);
void mNpc_SetHaveAppeared(u16 npc_id);
s32 mNpc_GetHaveAppeared_idx(s32 number);
s32 mNpc_GetLooks2NotHaveAppearedNum(u8 looks);
void mNpc_ResetHaveAppeared_common(u8* bits, const Animal_info* a);
void mNpc_ResetHaveAppeared(void);
void mNpc_MakeRandTable(s32* values, s32 count, s32 swaps);
void mNpc_DecideLivingNpcMax(Animal_info* a, u8 count);

void mNpc_SetAnimalTitleDemo(const mNpc_title_demo_entry* list, Animal_info* a);
const u8* mNpc_GetDefaultWordEnding(void);
s32 mNpc_GetRace(const Actor* npc);
const u8* mNpc_GetWordEnding(const Actor* npc);
const u8* mNpc_GetWordEnding_forTag(const Actor* npc);
void mNpc_ResetWordEnding(Actor* npc);

s32 mNpc_GetFreeEventNpcIdx(void);
s32 mNpc_RegistEventNpc(u16 npc_id, u16 looks_id, u16 animal_id, u16 cloth);
void mNpc_UnRegistEventNpc(Event_npc* e);
void mNpc_ClearEventNpc(void);
Event_npc* mNpc_GetSameEventNpc(u16 npc_id);
s32 mNpc_GetFreeMaskNpcIdx(void);
s32 mNpc_RegistMaskNpc(u16 npc_id, u16 animal_id, u16 cloth);
void mNpc_UnRegistMaskNpc(Mask_npc* m);
void mNpc_ClearMaskNpc(void);
Mask_npc* mNpc_GetSameMaskNpc(u16 npc_id);

// Names (villager names from the game resource).
void mNpc_LoadNpcNameString(void* dst, s32 number);
