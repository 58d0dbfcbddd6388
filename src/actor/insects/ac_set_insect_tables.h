// The insect spawn tables by month and term of the day, and the island's.
#pragma once
#include "pc_types.h"

typedef struct aSOI_entry {
    s32 kind;
    u8 live_area;  // 0-20
    u8 weight;
} aSOI_entry;

typedef struct aSOI_table {
    u8 count;
    const aSOI_entry* entries;
} aSOI_table;

// [month - 1][term]
extern const aSOI_table l_insect_month[12][6];
// [term]
extern const aSOI_table l_insect_island[6];
