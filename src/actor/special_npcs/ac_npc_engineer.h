// The locomotive's engineer: a figure in the cab with no behaviour of his
// own. The locomotive makes him, keeps him in the cab and deletes him with
// itself; every engine mechanism is off, so he never talks or walks.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aNEG_PROFILE_ID = 29 };
enum : u16 { aNEG_NPC_ID = 0xD067 };

void aNEG_actor_ct(Actor* actor, Game_play* play);
void aNEG_actor_dt(Actor* actor, Game_play* play);
void aNEG_actor_init(Actor* actor, Game_play* play);
void aNEG_actor_save(Actor* actor, Game_play* play);
void aNEG_actor_move(Actor* actor, Game_play* play);
void aNEG_actor_draw(Actor* actor, Game_play* play);

extern Actor_profile actor_profile_29;
