// The castaway of his event (68), in two kinds: at sea (profile 228, NPC id
// 0xD07B) he floats and bobs at a fixed point, seen from the ferry, and
// takes no talk; on the beach (profile 168, NPC id 0xD064) he lies washed
// up, may stir when spoken to, gets up, gives one piece of furniture ever
// and wanders the town. His progress is kept in a saved event area.
#pragma once
#include "villagers/m_npc.h"

struct Game_play;

struct Ev_Castaway_actor {
    Npc_actor npc;
    s16 bob_phase;  // 0x200 a frame: one bob in 128 frames
};

struct Ev_Dozaemon_actor;
typedef void (*aEDZ_proc)(Ev_Dozaemon_actor* castaway, Game_play* play);

struct Ev_Dozaemon_actor {
    Npc_actor npc;
    aEDZ_proc think_process;
    aEDZ_proc talk_process;
    u16 give_step;  // 1 while the gift waits for the message to move on
    u8 think_row;   // 0-4
    u8 row_after_talk;
    u8 row_value;
    u8 skip_request;  // 1 right after a row set-up: the next talk request asks nothing
    u8 saved_umbrella;
};

enum {
    aECST_EVENT = 68,
    aECST_AREA_ID = 13,
    aECST_SEA_PROFILE = 228,
    aECST_SEA_NPC_ID = 0xD07B,
    aEDZ_PROFILE = 168,
    aEDZ_NPC_ID = 0xD064,
    aEDZ_ROW_LYING = 1,
    aEDZ_ROW_GETTING_UP = 2,
    aEDZ_ROW_SPEAKS = 3,
    aEDZ_ROW_WANDER = 4,
    aECST_ONCE_FLAG = 0x10,
};

// The castaway's bits in his saved area.
enum : u16 { aECST_GOT_UP = 0x1, aECST_GIVEN = 0x2, aECST_GIVEN_AT_WAKING = 0x4 };

// His saved area's flag word, or none.
u16* aECST_flags(void);
// The sea castaway's vertical speed this frame from his phase.
f32 aECST_bob_speed(const Ev_Castaway_actor* castaway);
// His words when he has got up and speaks first; marks him up.
void aEDZ_set_force_talk_info(Actor* castaway);
void aEDZ_setup_think_proc(Ev_Dozaemon_actor* castaway, Game_play* play, s32 row);
void aEDZ_run_talk(Ev_Dozaemon_actor* castaway, Game_play* play);
