// The shrine spirit: the figure the shrine raises in a column of light when
// the town has held the top rank long enough. It calls the player by
// itself, hands over the golden axe and vanishes in the same light. An
// outdoor NPC, made hidden by the shrine.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aNHM_PROFILE_ID = 243 };
enum : u16 { aNHM_NPC_ID = 0xD08E };

enum { aNHM_IDLE_APPEAR_WAIT = 0, aNHM_IDLE_DISAPPEAR_WAIT = 1, aNHM_IDLE_NUM = 2 };
enum { aNHM_TALK_START_WAIT = 0, aNHM_TALK_END_WAIT = 1, aNHM_TALK_NONE = 2, aNHM_TALK_NUM = 3 };
enum {
    aNHM_MSG = 11345,
    aNHM_AXE = 8762,
    aNHM_TROPHY = 29,
    aNHM_TALK_DELAY = 90,   // frames between turning to the player and the window
    aNHM_LIGHT_EFFECT = 123,
    aNHM_ANIME = 6,
};

struct Npc_Hem {
    Npc_actor npc;
    s32 idle_action;
    aNPC_actor_proc idle_process;
    aNPC_actor_proc talk_process;
    u8 leave_now;
    u8 axe_given;
    s16 talk_delay;
    // 1 when the axe went into the player's pockets at the talk's set-up;
    // only then is there something to hand over and a reward to record.
    u8 axe_placed;
};

void aNHM_actor_ct(Actor* actor, Game_play* play);
void aNHM_actor_dt(Actor* actor, Game_play* play);
void aNHM_actor_init(Actor* actor, Game_play* play);
void aNHM_actor_save(Actor* actor, Game_play* play);
void aNHM_actor_move(Actor* actor, Game_play* play);
void aNHM_actor_draw(Actor* actor, Game_play* play);
// Installs a talk procedure (0 start wait, 1 end wait, 2 none).
void aNHM_set_talk_proc(Actor* actor, s32 proc);
void aNHM_setupAction(Actor* actor, Game_play* play, s32 action);
void aNHM_talk_request(Actor* actor, Game_play* play);
void aNHM_set_force_talk_info_talk_request(Actor* actor);
s32 aNHM_talk_init(Actor* actor, Game_play* play);
s32 aNHM_talk_end_chk(Actor* actor, Game_play* play);

extern Actor_profile actor_profile_243;
