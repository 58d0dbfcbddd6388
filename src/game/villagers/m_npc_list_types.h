// The villagers of the current field as the global record's run-time part
// keeps them: their placement entries and the event characters showing one.
// Apart from the villager record, so that the global record does not carry
// that record to every file.
#pragma once
#include "pc_types.h"

// A villager's placement entry for the current field (run-time): its home,
// last position, talk flags and the look of its house and room.
struct Npc_list {
    u16 npc_id;  // 0 empty
    u16 unused;  // 0xFFFF when cleared
    f32 home_pos[3];
    f32 pos[3];
    u8 exist;
    u8 talk_flags;
    u8 house_type;
    u8 house_color;
    u8 wall;
    u8 floor;
    u16 room_layout;
    u16 room_layout2;
    u16 ftr;
};
#define mNpc_NPC_LIST_NUM 16

struct Event_npc {
    u16 npc_id;
    u16 looks_id;
    u16 animal_id;
    u16 cloth;
    u8 kept;
    u8 exist;
};

enum { mNpc_EVENT_NPC_NUM = 5, mNpc_MASK_NPC_NUM = 2 };
