// The sick villager of the town: one record in the town save image (the
// villager, when it fell sick, the doses and who brought them, its level) and
// the daily steps that make it better, worse or well again.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "player_records/m_personal_id.h"

enum { mNpc_SICK_GIVERS = 5, mNpc_SICK_WELL = 5 };

struct Sick_animal {
    Animal_personal_id id;              // free: nobody is sick
    lbRTC_time fall_time;               // when it fell sick
    lbRTC_time medicine_time;           // the last dose; the reference of the daily worsening
    lbRTC_time recovery_time;           // all 0xFF none; all 0 scheduled; else well again since then
    Personal_id givers[mNpc_SICK_GIVERS];  // slot = the level at the time of the dose
    u8 recovering;                      // 1 once the villager is well again
    u8 given_today;                     // 1 after today's dose
    u8 level;                           // 0 worst to 4 while sick; 5 not sick
    u8 reserved;
};
static_assert(sizeof(Sick_animal) == 128, "sick record size");
static_assert(__builtin_offsetof(Sick_animal, fall_time) == 20, "fell-sick time");
static_assert(__builtin_offsetof(Sick_animal, medicine_time) == 28, "last dose");
static_assert(__builtin_offsetof(Sick_animal, recovery_time) == 36, "recovery time");
static_assert(__builtin_offsetof(Sick_animal, givers) == 44, "medicine givers");
static_assert(__builtin_offsetof(Sick_animal, recovering) == 124, "recovering flag");
static_assert(__builtin_offsetof(Sick_animal, given_today) == 125, "dose given today");
static_assert(__builtin_offsetof(Sick_animal, level) == 126, "sick level");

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
