// The harvest festival's hiding turkey (see ac_ev_turkey.cpp).
#pragma once
#include "ac_ev_npc.h"

#define aETKY_ID 0xD08D
#define aETKY_PRESENT_NUM 12

enum : s32 {
    aETKY_TALK_NONE = 0,  // 1-4 the explanation
    aETKY_TALK_CHECK = 5,
    aETKY_TALK_TAKE = 6,
    aETKY_TALK_GIVE = 7,
};

// The saved event area (108, 0): a player's id (kept clear) and the
// presents given, one bit each.
struct aETKY_save {
    u8 pid[16];
    u16 given;
};
// The run-time area (108, 0): the talks so far.
struct aETKY_common {
    u8 talks;
    u8 unused[2];
};

struct EvTurkey_actor {
    Npc_actor npc;
    s32 talk_state;
    s32 start_msg;
    s32 start_state;
    aETKY_save* save;
    aETKY_common* common;
    u8 present_idx;
    s8 action;  // 0 wait, 1 look around
};

extern const u16 aETKY_present_table[aETKY_PRESENT_NUM];

// The present of this visit: one not given yet, drawn (all again once every one was given).
u8 aETKY_DecidePresent(aETKY_save* save);
// The message and talk state a talk opens with.
void aETKY_GetTalkStartStatus(EvTurkey_actor* t, u32 frame_counter);
