// The villagers' daily schedules: one record per villager, whose current kind
// says whether the villager is out in the town, at home or asleep.
#pragma once
#include "villagers/m_npc_schedule_types.h"
#include "pc_types.h"

// The schedule record of a villager, or null; a null villager gets the first
// free record.
Npc_schedule* mNPS_get_schedule_area(const Animal_info* villager);
extern const mNPS_schedule_table mNPS_schedule[6];

void mNPS_set_schedule_area(Animal_info* villager);
void mNPS_set_island_schedule_area(Animal_info* island_villager);
void mNPS_set_all_schedule_area(void);
// Every frame: each record's kind from the time of day, a forced kind while
// its counter runs, the sick villager kept in, everybody out during the first
// job and Halloween; the island villager out unless it lives in its cottage.
void mNPS_schedule_manager(void);
void mNPS_schedule_manager_sub(Npc_schedule* record);
void mNPS_schedule_manager_sub0(void);
void mNPS_schedule_manager_sub1(void);
void mNPS_island_schedule_manager(void);
void mNPS_set_sick_schedule(Npc_schedule* record);
// The town's villager record with that id, or null.
Animal_info* mNpc_GetAnimalInfoP(u16 npc_id);
