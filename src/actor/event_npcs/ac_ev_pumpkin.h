// The trick-or-treat visitor (profile 22) who wanders the town on its
// night: candy (0x2806) earns a wrapped present; a tool is handed back; any
// other item is taken; without candy it plays a trick, swapping a pocket
// item for a piece of furniture or dressing the player as a pumpkin
// (0x2411). A second talk in the same block is a short remark.
#pragma once
#include "ac_ev_npc.h"

#define aEPK_EVENT 49
#define aEPK_CANDY 0x2806
#define aEPK_COSTUME 0x2411

struct EvPumpkin_actor;
typedef void (*aEPK_talk_proc)(EvPumpkin_actor* npc, Game_play* play);

// The run-time event area (49, 0): the block of the last talk.
struct aEPK_common {
    u8 block_x;
    u8 block_z;
};

struct EvPumpkin_actor {
    Npc_actor npc;
    s32 talk_idx;  // the talk step, 0-15
    aEPK_common* common;
    u16 present;
    u16 received;
};

struct Private_info;

// The present for candy: 0x2611 or 0x2711 at 1/12 each, else a piece of
// furniture from the shop lists (0 when the lists give none).
u16 aEPK_decide_present(Game_play* play);
// The pocket trick: a protected or excluded slot is never touched, nor is
// a pocket changed when no furniture can be drawn. True when it happened.
bool aEPK_get_trick_type(Private_info* priv, Game_play* play);
// The talk step a talk runs now (see ac_ev_pumpkin.cpp).
void aEPK_run_talk(EvPumpkin_actor* npc, Game_play* play);
