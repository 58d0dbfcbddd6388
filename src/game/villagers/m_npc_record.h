// villagers/: the villager records of the save data and what is kept with
// them: friendship and memories, names and defaults, schedules, quests,
// letters and mailboxes, the town tune. It calls the lower folders, the
// field, the player records, the save layer's town identity, messages and
// sound.
//
// The villager record (`Animal_info`, 1,664 bytes of the town save image):
// identity, memories of players with their kept letters, house place, word
// ending, contest, relations and race; and the operations on it.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "player_records/m_personal_id.h"
#include "m_quest.h"
#include "m_mail.h"
#include "player_records/m_private.h"
#include "save/m_save_counts.h"

// The records themselves are in villagers/m_npc_record_types.h, which the
// files that read them include.
struct Animal_info;
struct Animal_memory;
struct Animal_mail;

inline bool mNpc_IsVillagerId(u16 id) { return id != 0 && (id >> 12) == 0xE; }
inline bool mNpc_IsAddedId(u16 id) { return id >= mNpc_ADDED_FIRST && id <= mNpc_ADDED_LAST; }
// The added-villager slot of an id, -1 when the id indexes no slot.
inline s32 mNpc_AddedSlot(u16 id) {
    return id >= mNpc_ADDED_FIRST && id < mNpc_ADDED_FIRST + mNpc_ADDED_SLOTS ? id - mNpc_ADDED_FIRST : -1;
}

void mNpc_ClearAnimalPersonalID(Animal_personal_id* id);
s32 mNpc_CheckFreeAnimalPersonalID(const Animal_personal_id* id);
void mNpc_CopyAnimalPersonalID(Animal_personal_id* dst, const Animal_personal_id* src);
s32 mNpc_CheckCmpAnimalNameStr(const u8* a, const u8* b);
s32 mNpc_CheckCmpAnimalPersonalID(const Animal_personal_id* a, const Animal_personal_id* b);
void mNpc_ClearAnimalMemory(Animal_memory* m, s32 count);
void mNpc_ClearIslandAnimalMemory(Animal_memory* m, s32 count);
void mNpc_ClearAnimalMail(Animal_mail* mail);
void mNpc_CopyAnimalMemory(Animal_memory* dst, const Animal_memory* src);
void mNpc_ClearBufSpace1(u8* buf, s32 len);
void mNpc_ClearAnimalInfo(Animal_info* a);
void mNpc_ClearIslandAnimalInfo(Animal_info* a);
void mNpc_ClearAnyAnimalInfo(Animal_info* a, s32 count);
s32 mNpc_CheckFreeAnimalInfo(const Animal_info* a);
s32 mNpc_GetFreeAnimalInfo(const Animal_info* a, s32 count);
s32 mNpc_UseFreeAnimalInfo(Animal_info* a, s32 count);
void mNpc_CopyAnimalInfo(Animal_info* dst, const Animal_info* src);
void mNpc_SetAnimalThisLand(Animal_info* a, s32 count);
void mNpc_SetParentName(Animal_info* a, const Personal_id* player);
void mNpc_SetParentNameAllAnimal(void);
s32 mNpc_SearchAnimalinfo(const Animal_info* a, u16 npc_id, s32 count);
Animal_info* mNpc_GetAnimalInfoP(u16 npc_id);
s32 mNpc_SearchAnimalPersonalID_com(const Animal_personal_id* id, const Animal_info* a, s32 count);
s32 mNpc_SearchAnimalPersonalID(const Animal_personal_id* id);
s32 mNpc_SearchIslandAnimalinfo(u16 npc_id, u8 name_id);
Animal_info* mNpc_GetOtherAnimalPersonalIDOtherBlock(const Animal_personal_id* exclude, s32 exclude_count,
                                                     s32 block_x, s32 block_z, s32 block_test);
Animal_info* mNpc_GetOtherAnimalPersonalID(const Animal_personal_id* exclude, s32 exclude_count);
s32 mNpc_GetAnimalNum(void);
s32 mNpc_GetSameLooksNum(u8 looks);
s32 mNpc_GetSameRaceNum(u8 race);

// Zeroes n of a villager record's password-letter slots (28 bytes each).
void mMpswd_ClearHPMail(u8 (*slots)[28], s32 n);

// 1 when a villager record is within the ranges the game can show: a villager
// id that names a default villager or an added slot, race below 32, looks
// 0-5, a shirt the game has, and a name without control bytes. Records that
// come from outside (other towns, cards) are checked before adoption.
bool mNpc_AnimalInfoInRange(const Animal_info* a);

// Of the schedules: releases the schedule record bound to an identity.
void mNPS_reset_schedule_area(const Animal_personal_id* id);
