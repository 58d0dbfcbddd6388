// The Halloween villagers in costume (see ac_halloween_npc.cpp).
#pragma once
#include "ac_ev_npc.h"

#define aHWN_FIRST_ID 0xD020
// The villager's list entry keeps this bit while its visit is done.
#define aHWN_VISIT_DONE 0x80

struct HalloweenNpc_actor {
    Npc_actor npc;
    s32 stage;       // 0 approach, 1 wait
    s32 stage_byte;
    s32 talk_idx;    // the talk step, 0-13
    s16 item;        // what the player chose
    s32 interrupted;
};

bool aHWN_visit_done(const HalloweenNpc_actor* npc);
void aHWN_set_visit_done(HalloweenNpc_actor* npc, bool done);
// Whether the NPC stands in the player's block (the player outside the
// field counts as block 0, 0).
bool aHWN_same_block(const Actor* npc, Game_play* play);
void aHWN_run_talk(HalloweenNpc_actor* npc, Game_play* play);
