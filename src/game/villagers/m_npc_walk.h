// The walking villagers: up to five villagers at a time who cross the town
// from block to block, each with a goal block drawn from its schedule
// period's walk-goal table.
#pragma once
#include "villagers/m_npc_walk_types.h"
#include "pc_types.h"
#include "m_npc_record.h"
#include "m_npc_schedule.h"

void mNpcW_InitNpcWalk(void);
s32 mNpcW_ChangeNpcWalk(Npc_walk_info* walk, Npc_walk_info* old);
void mNpcW_SetGoalBlock(Npc_walk_info* entry);
s32 mNpcW_DecideNpc(const Animal_info* animals, u16 used);
void mNpcW_SetNpcWalkInfo(Npc_walk_info* entry, const Animal_info* villager, s32 index);
const mNPS_schedule_entry* mNpcW_GetGoalDataInfo(s32 looks, s32 seconds);
void mNpcW_ClearNpcWalkInfo(Npc_walk_info* entries, s32 n);
void mNpcW_ClearNpcWalk(Npc_walk_info* walk);
void mNpcW_ClearNpcWalkAppear(Npc_walk_info* entry);
s32 mNpcW_CheckFreeNpcWalkInfo(const Npc_walk_info* entry);
s32 mNpcW_GetFreeNpcWalkInfoIdx(const Npc_walk_info* entries, s32 n);
s32 mNpcW_GetNpcWalkInfoIdx(const Npc_walk_info* entries, s32 n, const Animal_personal_id* villager);
s32 mNpcW_GetAppearStatusWay(u8* status, u8* way, const Animal_personal_id* villager);
s32 mNpcW_GetWalkInfoStatusGoalAnimalIdx(u8* status, u8* goal_kind, s32 record_index);
u32* mNpcW_GetArriveStayCountP(s32 record_index);
s32 mNpcW_GetAloneBlock(u8* x, u8* z);
void mNpcW_GetBlockXZNumExceptHome(s32* x, s32* z, const Animal_info* animals);
s32 mNpcW_CheckDiffBlockWalkNpcHome(s32 x, s32 z, const Npc_walk_info* walk);
void mNpcW_SetHomeBlockSource(const Npc_walk_info* walk, const Animal_info* animals);
void mNpcW_InitGoalBlockSource(const Npc_walk_info* walk, const Animal_info* animals);
s32 mNpcW_GetNearGate(s32* unit_x, s32* unit_z, s32 block_x, s32 block_z, s32 x, s32 z);
// The shrine block and the home-source block of the day.
void mNpcW_GetGoalSources(s32* shrine_x, s32* shrine_z, s32* home_x, s32* home_z);
