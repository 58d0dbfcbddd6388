// The fortune teller (profile 70, NPC id 0xD00C): stands in the town on her
// day and tells a fortune for 50 from the wallet; a special fortune (1-5)
// is written into the player's record and only recalled afterwards.
#pragma once
#include "villagers/m_npc.h"

struct Game_play;
struct Ev_Gypsy_actor;
typedef void (*aEGPS_proc)(Ev_Gypsy_actor* teller, Game_play* play);

struct Ev_Gypsy_actor {
    Npc_actor npc;
    s32 talk_action;  // 0-3
    aEGPS_proc talk_process;
    void (*setup_action)(Ev_Gypsy_actor* teller, Game_play* play, s32 action);
    u8* visit;  // the visit's run-time area, its first s32 1 once a fortune was told; none without one
};

enum {
    aEGPS_EVENT = 77,
    aEGPS_NPC_ID = 0xD00C,
    aEGPS_PROFILE = 70,
    aEGPS_FEE = 50,
    aEGPS_MSG_OFFER = 2416,
    aEGPS_MSG_REMIND = 2427,
    aEGPS_MSG_TOLD_THIS_VISIT = 2434,
};

// The draw index of a telling from r in [0, 1): 0 (no special fortune) for
// int(10r) up to 4, else int(10r) - 4.
s32 aEGPS_draw_index(f32 r);
