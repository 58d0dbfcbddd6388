// Villager and special-NPC names, looks, sex, voices, favourite songs and
// parameter records.
#pragma once
#include "pc_types.h"
#include "m_npc_record.h"

// Declares the lookups that turn a villager or special NPC into its name, looks, sex, voice or
// parameters. They accept different handles for the same character: a 16-bit id, a saved identity,
// a live actor, or a looks or race number.
struct Actor;

void mNpc_LoadNpcNameString(void* dst, s32 number);
void mNpc_SetNpcNameID(Animal_info* records, s32 count);
u8* mNpc_GetNpcWorldNamePTableNo(u16 id);
void mNpc_GetNpcWorldNameTableNo(void* dst, u16 id);
u8* mNpc_GetActorWorldNameP(s16 id);
// Works from an identity alone, so it can name a villager whose record is already cleared; the
// goodbye letters use it that way with a buffer of ANIMAL_NAME_LEN bytes.
void mNpc_GetNpcWorldNameAnm(void* dst, const Animal_personal_id* id);
s32 mNpc_GetAnimal2Name(void* dst, const Animal_personal_id* id);
void mNpc_ClearCacheName(void);
s32 mNpc_GetCacheName(void* dst, s16 id, u8 kind);
void mNpc_SetCacheName(const void* name, s16 id, u8 kind);
void mNpc_GetRandomAnimalName(void* dst);
s32 mNpc_GetLooks2Name_idx(void* dst, s32 looks);
s32 mNpc_GetRace2Name_idx(void* dst, s32 race);
Animal_info* mNpc_GetLooks2AnimalP(s32 looks, s32 n);
Animal_info* mNpc_GetRace2AnimalP(s32 race, s32 n);
// mNpc_GetMinSex counts the answers 0 and 1 and leaves out other values.
s32 mNpc_GetLooks2Sex(s32 looks);
s32 mNpc_GetAnimalSex(const Animal_info* record);
s32 mNpc_GetActorSex(s16 id);
s32 mNpc_GetNpcSoundSpecNotAnimal(s16 id);
s32 mNpc_GetLooksSoundSpec(s32 looks);
u16 mNpc_GetMD(u16 id);
s32 mNpc_GetMDIdx(u16 id);
u16 mNpc_GetNowMD(void);
s32 mNpc_get_npc_param(u8* out, u16 id);
// Overloaded: passing an Actor pointer selects the version that answers a length.
void mNpc_GetActorWorldName(void* dst, s16 id);
void mNpc_GetNpcWorldName(void* dst, Actor* npc);
// The shown name of an actor for the message text; answers its length.
s32 mNpc_GetActorWorldName(u8* dst, Actor* actor);
s32 mNpc_GetNpcLooks(const Actor* npc);
s32 mNpc_GetNpcSex(const Actor* npc);
s32 mNpc_GetNpcSoundSpec(const Actor* npc);
void mNpc_GetAnimalPlateName(void* dst, f32 x, f32 z);
s32 mNpc_GetNpcFloorNo(void);
s32 mNpc_GetNpcWallNo(void);
extern const u8 l_no_name_npc_name[6];
