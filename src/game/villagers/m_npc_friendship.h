// Villagers' memories of players and friendship with them, and the relation
// points between villagers with the levels they give.
#pragma once
#include "pc_types.h"
#include "m_npc_record.h"

// Offers lookups and updates for memories, which take a player ID and mostly report a missing one
// with -1 or 0, and for relations, which take two villager identities. Functions with a Memory
// pointer and count work on the array given, while the rest mostly find the villager in the save.
// Updates return 1 if they found something to change.
s32 mNpc_AddFriendship(Animal_memory* m, s32 delta);
s32 mNpc_AddFriendshipPlayer_id(const Personal_id* player, const Animal_personal_id* villager, s32 delta);
s32 mNpc_AddFriendshipPlayer(const Personal_id* player, u16 npc_id, s32 delta);
s32 mNpc_AddFriendshipNowPlayer(const Animal_personal_id* villager, s32 delta);
s32 mNpc_CheckFreeAnimalMemory(const Animal_memory* m);
s32 mNpc_GetAnimalMemoryIdx(const Personal_id* player, const Animal_memory* m, s32 count);
s32 mNpc_GetFreeAnimalMemoryIdx(const Animal_memory* m, s32 count);
s32 mNpc_GetOldPlayerAnimalMemoryIdx(const Animal_memory* m, s32 count);
// Destructive: the returned slot has been wiped, and the caller is expected to fill it.
s32 mNpc_ForceGetFreeAnimalMemoryIdx(const Animal_personal_id* villager, Animal_memory* m, s32 count);
void mNpc_RenewalAnimalMemory(void);
// Leaves the last talk time as the clear left it, for a player the villager has not yet spoken
// with.
void mNpc_SetAnimalMemory_NotSetDay(const Personal_id* player, const Animal_personal_id* villager, Animal_memory* m);
void mNpc_SetAnimalMemory(const Personal_id* player, const Animal_personal_id* villager, Animal_memory* m);
void mNpc_SetAnimalLastTalk(Animal_info* a);
void mNpc_SetAnimalPersonalID2Memory(const Animal_personal_id* villager);
s32 mNpc_GetHighestFriendshipIdx(const Animal_memory* m, s32 count);
s32 mNpc_GetHighestFriendshipIdx_native(const Animal_memory* m, s32 count);
s32 mNpc_SelectBestFriend(Animal_memory** best, Animal_memory* m, s8* best_value);
s32 mNpc_GetAnimalMemoryBestFriend(Animal_memory* m, s32 count);
s32 mNpc_GetAnimalMemoryFriend_Land_Sex(Animal_memory* m, s32 count, s32 sex);
// Returns a memory index, so 0 is a success; compare the result with -1.
s32 mNpc_CheckFriendship(const Personal_id* player, const Animal_info* a);
s32 mNpc_CheckFriendship_native(const Personal_id* player, const Animal_info* a);
s32 mNpc_GetFriendAnimalNum(const Personal_id* player);
s32 mNpc_CheckFriendAllAnimal(const Personal_id* player);
void mNpc_ClearRelationPoint(s8* rel);
void mNpc_ClearRelationPointOthers(s32 slot);
s32 mNpc_AddRelationPoint_id(const Animal_personal_id* a, const Animal_personal_id* b, s32 delta);
s32 mNpc_AddRelationPoint(Animal_info* a, Animal_info* b, s32 delta);
s32 mNpc_GetMatchingPoint(const Animal_personal_id* a, const Animal_personal_id* b);
// Smaller numbers mean a better relation, from 0 down to 4.
s32 mNpc_GetRelation(const Animal_personal_id* a, const Animal_personal_id* b);
s32 mNpc_GetRelationAnimal(const Animal_personal_id* a, const Animal_personal_id* b);
s32 mNpc_GetNextRelationPoint(const Animal_personal_id* a, const Animal_personal_id* b);
s32 mNpc_GetAnimal_relation(const Animal_info* a, s32 level);
s32 mNpc_GetAnimal_relation_point(const Animal_info* a, s32 target);

// Of the island villager: whether an identity is the current island's.
s32 mNpc_CheckIslandAnimalID(const Animal_personal_id* id);
