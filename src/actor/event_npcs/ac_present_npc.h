// The present visitor (see ac_present_npc.cpp).
#pragma once
#include "ac_ev_npc.h"

struct Present_Demo_actor;

#define aPST_ID 0xD073
#define aPST_PROFILE_ID 199

enum : s32 {
    aPST_ROW_WAIT = 0,
    aPST_ROW_TALK = 1,
    aPST_ROW_EXIT_TURN = 2,
    aPST_ROW_EXIT = 3,
    aPST_ROW_NUM = 4,
};

enum : s32 {
    aPST_TALK_SEND_START = 0,
    aPST_TALK_SEND_END = 1,
    aPST_TALK_NONE = 2,
};

struct PresentNpc_actor;
typedef void (*aPST_proc)(PresentNpc_actor* p, Game_play* play);

struct PresentNpc_actor {
    Npc_actor npc;
    s32 think_idx;
    s32 think_after_talk;
    aPST_proc think_main;
    s32 talk_step;
    u8 umbrella_wanted;
    // The lane point the last run leg went to, 0 before the first: a leg
    // ends as near the point as the engine's stop distance brings it, and
    // the next leg is chosen from the point, not from where the run ended.
    f32 leg_z;
};

// The running present demo, or none.
Present_Demo_actor* aPST_present_demo(void);
// Takes a bit of the town's first-present flags: 1 (and the bit set) when
// it was clear, else 0.
s32 aPST_check_first_present(u8 bit);
// Chooses the opening message and the talk step of the present talk.
void aPST_set_talk_info(Actor* actor);
// Enters a think row (out of range: row 0).
void aPST_setup_think_proc(PresentNpc_actor* p, Game_play* play, s32 row);
// The next leg of the run off from z: 1 and (x, z) set, or 0 at the end.
s32 aPST_exit_leg(f32 z, f32* x, f32* to_z);
