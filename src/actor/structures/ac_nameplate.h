// The nameplate in front of a villager house: no model and no collision,
// only the talk that names the villager who lives there, offered to a
// player standing in front of it.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;

#define aNP_PROFILE_ID 165
#define aNP_NAME 0xA012
#define aNP_UNIT_ITEM 0xF132
#define aNP_MSG 4969
// The largest angle off the plate's line a talk is offered from (45 degrees).
#define aNP_TALK_ANGLE 0x1FFF

void aNP_actor_init(Actor* actor, Game_play* play);
void aNP_actor_move(Actor* actor, Game_play* play);
void aNP_set_talk_info(Actor* actor);
