// The sleeping old woman: she lies in her indoor spot and only sleeps,
// through a few loops of her sleeping animation at a time, now and then
// with a start (a cramp). She cannot be talked to. An indoor NPC.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aNSO_PROFILE_ID = 31 };
enum : u16 { aNSO_NPC_ID = 0xD038 };

enum { aNSO_ACTION_SLEEP = 0, aNSO_ACTION_CRAMP = 1, aNSO_ACTION_NUM = 2 };
enum { aNSO_ANIME_SLEEP = 71, aNSO_ANIME_CRAMP = 72 };
// Everything the engine would do by itself, switched off every frame: range
// keeping, vertical velocity, collision, ground and footsteps, the forward,
// obstacle and talk-area checks, talk requests, low head requests and the
// entrance check.
enum : u32 { aNSO_CONDITIONS = 0x3BF };

struct Npc_Sleep_Obaba {
    Npc_actor npc;
    s32 idle_action;
    aNPC_actor_proc idle_process;
};

void aNSO_actor_ct(Actor* actor, Game_play* play);
void aNSO_actor_dt(Actor* actor, Game_play* play);
void aNSO_actor_init(Actor* actor, Game_play* play);
void aNSO_actor_save(Actor* actor, Game_play* play);
void aNSO_actor_move(Actor* actor, Game_play* play);
void aNSO_actor_draw(Actor* actor, Game_play* play);
void aNSO_setupAction(Actor* actor, Game_play* play, s32 action);

extern Actor_profile actor_profile_31;
