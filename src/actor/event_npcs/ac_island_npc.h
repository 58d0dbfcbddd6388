// The island's villager (profile 259): on its first day it lies on the
// beach at a wave unit of the island block until a talk wakes it (from the
// second talk, one in two), then stands, speaks to the player and wanders;
// on other days it wanders from the start. Strangers, the island's owner
// and its last day each have their lines.
#pragma once
#include "ac_ev_npc.h"

#define aISN_BLOCK_X 4
#define aISN_BLOCK_Z 8

struct IslandNpc_actor {
    Npc_actor npc;
    u8 stage;             // the beach stage
    u8 after_talk_stage;  // started when a talk on the beach ends
    u8 talked_once;       // 1 after the first talk of this visit
    u8 day_type;
    void (*stage_main)(IslandNpc_actor* isl, Game_play* play);
    s32 stage_byte;
};
enum { aISN_STAGE_LYING, aISN_STAGE_STAND_UP, aISN_STAGE_STOOD_UP, aISN_STAGE_DONE };

// Picks the beach unit (x, z in the island block) and remembers it: the
// remembered wave unit, else a drawn one away from the block's edge (five
// tries), else one drawn as it comes; a beach without any wave unit keeps
// the remembered unit, else a fixed one.
void aISN_pick_beach_unit(s32* ux, s32* uz);
// The message of a set-up: base[looks] + offset + trunc(r x range).
s32 aISN_get_msg_no(s32 looks, s32 offset, s32 range);
// 1 when the current player is a stranger to the villager.
s32 aISN_get_first_day_msg_type(const Npc_actor* npc);
