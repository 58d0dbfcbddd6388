// The records and constants of m_npc_default.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc_record_types.h"
#include "villagers/m_npc_list_types.h"

#define mNpc_DEFAULT_NUM 236

struct Actor;

// One default villager's fixed data, as the disc holds it (big-endian).
struct Npc_def {
    u8 cloth[2];
    u8 ending_str[2];
    u8 umbrella;
    u8 race;
    u8 cloth_taste_low;
    u8 cloth_taste_high;
};
static_assert(sizeof(Npc_def) == 8, "default villager record");

struct Mask_npc {
    u16 npc_id;
    u16 animal_id;
    u16 cloth;
    u8 kept;
    u8 exist;
    Animal_info animal;
};

// A villager of the title scene and where its house stands.
struct mNpc_title_demo_entry {
    u16 npc_id;
    s32 block_x;
    s32 block_z;
    s32 unit_x;
    s32 unit_z;
};
