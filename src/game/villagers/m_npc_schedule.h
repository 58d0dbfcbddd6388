// The villagers' daily schedules: one record per villager, whose current kind
// says whether the villager is out in the town, at home or asleep.
#pragma once
#include "pc_types.h"

struct Animal_info;

enum { mNPS_KIND_FIELD = 0, mNPS_KIND_IN_HOUSE = 1, mNPS_KIND_SLEEP = 2 };
// 15 records for the town's villagers, the 16th for the island villager.
enum { mNPS_RECORD_NUM = 16, mNPS_ISLAND_RECORD = 15 };

// One period of a day's schedule: its kind, where it ends (seconds of the day,
// exclusive) and the walk-goal table of a period out in the town (0 none).
typedef struct mNPS_schedule_entry {
    s32 kind;
    s32 end;
    s32 goal_table;
} mNPS_schedule_entry;

typedef struct mNPS_schedule_table {
    s32 count;
    const mNPS_schedule_entry* entries;
} mNPS_schedule_table;

typedef struct Npc_schedule {
    Animal_info* villager;  // null: the record is free
    const mNPS_schedule_table* table;
    u8 current_kind;
    u8 forced_kind;   // used while the forced counter runs
    u8 table_kind;    // what the table gives for the time of day
    s32 forced_counter;
} Npc_schedule;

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
