// The records and constants of m_npc_schedule.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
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
