// The sick villager of the town: one record in the town save image (the
// villager, when it fell sick, the doses and who brought them, its level) and
// the daily steps that make it better, worse or well again.
#pragma once
#include "villagers/m_npc_sick_types.h"
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "player_records/m_personal_id.h"

void mNpc_ClearSick(Sick_animal* rec);
void mNpc_HealSick(Sick_animal* rec);
void mNpc_InitSickAnimal(Sick_animal* rec, const Animal_personal_id* villager, const lbRTC_time* now);
s32 mNpc_GetSickAnimalIdx_com(const Sick_animal* rec);
s32 mNpc_GetSickAnimalIdx(void);
s32 mNpc_GetSickLevel(void);
s32 mNpc_CheckSickAnimal(const Animal_personal_id* id);
s32 mNpc_PrescribeForSickAnimal(Sick_animal* rec, const Personal_id* player, const lbRTC_time* now);
void mNpc_CompleteRecoverySickAnimal(Sick_animal* rec);
s32 mNpc_CheckSoonRecoverySick(const Sick_animal* rec);
void mNpc_HealingSick(Sick_animal* rec);
void mNpc_GetWorseSickAnimal(Sick_animal* rec);
s32 mNpc_CheckSickPersonalID(const Sick_animal* rec, const Personal_id* player);
s32 mNpc_CheckCmpSickAnimalName(const u8* name);

// The time values a record uses for "none" (all 0xFF) and "scheduled" (all 0).
extern const lbRTC_time mNpc_sick_clear_time;
extern const lbRTC_time mNpc_sick_zero_time;
s32 mNpc_SickTimeIs(const lbRTC_time* t, const lbRTC_time* code);
