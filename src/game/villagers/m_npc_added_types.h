// The records and constants of m_npc_added.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "player_records/m_personal_id_types.h"
#include "villagers/m_npc_record_types.h"

enum {
    mAN_DATA_SIZE = 1865,       // one compressed block
    mAN_HEAD_SIZE = 2117,       // the decoded bytes before the textures
    mAN_TEX_SIZE = 6784,        // the texture area of a decoded record
    mAN_OPEN_MAX = mAN_HEAD_SIZE + mAN_TEX_SIZE,
    mAN_PWD_NUM = 15,
};

// The save image's added-villager data: a bit per used slot, then 19 blocks.
struct mAN_added_animals {
    u32 used;
    u8 data[mNpc_ADDED_SLOTS][mAN_DATA_SIZE];
    u8 pad;
};
static_assert(sizeof(mAN_added_animals) == 35440, "added villager data");

// A villager registered to move in: the player who brought it, the day, a
// default villager's id or 0 for the compressed data.
struct New_comer {
    u32 flag;  // 1: a villager waits to move in
    Personal_id player;
    u16 year;
    u8 month;
    u8 day;
    u16 npc_id;
    u8 data[mAN_DATA_SIZE];
};
static_assert(__builtin_offsetof(New_comer, npc_id) == 24, "registered villager id");
static_assert(__builtin_offsetof(New_comer, data) + mAN_DATA_SIZE == 1891, "registration size");

// The decoded record of one added villager (run-time).
struct Add_animal_info {
    u8 number;
    u8 name[ANIMAL_NAME_LEN];
    u8 word_ending[ANIMAL_WORD_ENDING_LEN];
    u8 race;
    u8 island;
    u8 looks;
    u8 cloth_no;
    u8 house_type;
    u8 house_color;
    u8 wall;
    u8 floor;
    u16 room_layout;
    u16 room_layout2;
    u8 umbrella;
    u8 song;  // its favourite song's index (the song item is 0x2A00 + it)
    u16 draw_param;
    u8 cloth_taste_l;
    u8 cloth_taste_h;
    u8 param[12];
    u8 palette[32];
    u8 textures[8][256];
    u8 extra_textures[6][256];
    u8 after_textures[mAN_TEX_SIZE - 32 - 14 * 256];
};

struct Private_info;
struct Npc_draw_data;

// The range of room layouts a villager's room may name.
enum { mNpc_ROOM_LAYOUT_FIRST = 416, mNpc_ROOM_LAYOUT_NUM = 536, mNpc_RACE_NUM = 32 };
