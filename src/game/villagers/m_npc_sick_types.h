// The records and constants of m_npc_sick.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "player_records/m_personal_id_types.h"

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
