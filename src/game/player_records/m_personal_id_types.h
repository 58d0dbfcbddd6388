// The records and constants of m_personal_id.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"

#define PLAYER_NAME_LEN 6
#define LAND_NAME_LEN 6
#define ANIMAL_NAME_LEN 6
#define PLAYER_NUM 4

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the save image is little-endian, as this host");

// A player and the town the player belongs to (16 bytes).
struct Personal_id {
    u8 player_name[PLAYER_NAME_LEN];  // six spaces: empty
    u8 land_name[LAND_NAME_LEN];
    u16 player_id;  // 0xF000 | n; 0xFFFF cleared
    u16 land_id;    // valid ids have bits 12-13 set; 0xFFFF cleared
};
static_assert(sizeof(Personal_id) == 16, "a player identity is 16 bytes");
static_assert(__builtin_offsetof(Personal_id, land_name) == 6, "town name");
static_assert(__builtin_offsetof(Personal_id, player_id) == 12, "player id");
static_assert(__builtin_offsetof(Personal_id, land_id) == 14, "town id");

// A villager (20 bytes).
struct Animal_personal_id {
    u16 npc_id;    // 0xE000 | n default villagers, 0xE0EC + slot added ones; 0 none
    u16 land_id;   // 0xFFFF cleared
    u8 land_name[LAND_NAME_LEN];
    u8 unused;
    u8 looks;      // personality 0-5; 6 cleared
    u8 name[ANIMAL_NAME_LEN];  // 0xBF bytes when cleared
    u8 name_id;    // an added villager's data number; 0 otherwise
    u8 pad;
};
static_assert(sizeof(Animal_personal_id) == 20, "a villager identity is 20 bytes");
static_assert(__builtin_offsetof(Animal_personal_id, land_name) == 4, "villager town name");
static_assert(__builtin_offsetof(Animal_personal_id, looks) == 11, "villager looks");
static_assert(__builtin_offsetof(Animal_personal_id, name) == 12, "villager name");
static_assert(__builtin_offsetof(Animal_personal_id, name_id) == 18, "villager name id");

// The names older code calls these records by.
typedef Personal_id PersonalID_c;
typedef Animal_personal_id AnmPersonalID_c;
