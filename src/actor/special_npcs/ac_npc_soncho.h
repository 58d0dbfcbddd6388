// The village chief: an outdoor NPC who walks about within 60 of his spot,
// leaning on his stick, and talks when spoken to. His first talk with a
// player marks that player; later talks are one of three chatty lines.
// Written in the think-table style of the special NPC frame; his functions
// keep their own short names in a namespace of their own, as the frame
// itself uses the same prefix.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

#include "ac_npc_special.h"

struct Game_play;

enum : s16 { aNSC_PROFILE_ID = 231 };
enum : u16 { aNSC_NPC_ID = 0xD07F };

namespace soncho {

// The trophy his first talk gives, and his messages.
enum { aNS_TROPHY = 32 };
enum { aNS_MSG_FIRST = 15100, aNS_MSG_FIRST_LIGHTHOUSE = 15106, aNS_MSG_LATER = 15103 };
// How far he may walk from his home, and the engine's walk-wander schedule.
constexpr f32 aNS_RANGE_RADIUS = 60.0f;
enum { aNS_WANDER_SCHEDULE = 5 };

struct Npc_Soncho {
    Npc_actor npc;
    aNS_think_state think;  // think main, step, step after a talk, talk procedure, suppression
};

// The first message of a talk with the current player.
s32 aNS_norm_talk_msg(void);

void aNS_actor_ct(Actor* actor, Game_play* play);
void aNS_actor_dt(Actor* actor, Game_play* play);
void aNS_actor_init(Actor* actor, Game_play* play);
void aNS_actor_save(Actor* actor, Game_play* play);
void aNS_actor_move(Actor* actor, Game_play* play);
void aNS_actor_draw(Actor* actor, Game_play* play);
void aNS_norm_talk_request(Actor* actor, Game_play* play);
void aNS_set_norm_talk_info(Actor* actor);
s32 aNS_talk_init(Actor* actor, Game_play* play);
s32 aNS_talk_end_chk(Actor* actor, Game_play* play);
s32 aNS_setup_think_proc(Actor* actor, Game_play* play, s32 step);

}  // namespace soncho

extern Actor_profile actor_profile_231;
