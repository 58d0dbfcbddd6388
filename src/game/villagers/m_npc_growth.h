// The villagers of a new town and the town's daily growth: whether a villager
// moves in today and which one (the looks fewest villagers have, then a
// villager of that looks who never lived here); also the summer-camp visitor.
#pragma once
#include "pc_types.h"
#include "m_npc_record.h"

extern const u8 npc_grow_prob[7];

void mNpc_InitNpcAllInfo(s32 malloc_flag);
void mNpc_Grow(void);
s32 mNpc_CheckGrow(void);
s32 mNpc_CheckGrowFieldRank(void);
s32 mNpc_GetMinLooks(u8* looks_bits, s32* count);
s32 mNpc_GrowLooksNpcIdx(u8 looks);
void mNpc_SetAnimalInfoNpcIdx(Animal_info* record, s32 number);
s32 mNpc_SetGrowNpc(s32 looks);
s32 mNpc_DecideMaskNpc_summercamp(u16* villager_id);
s32 mNpc_RegistMaskNpc_summercamp(s16 npc_id, u16 villager_id, u16 cloth);
