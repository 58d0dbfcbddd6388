// The room's lamp-light actor (profile 7): its record and the rules that
// decide whether the lamp is on.
#pragma once
#include "actors/m_actor.h"
#include "frame/m_lights.h"

struct Game_play;

struct Lamp_Light_actor {
    Actor actor;
    s32 light_sw;  // 1 lamp on, 0 off; recomputed every frame
    Light_data light;
    Light_list* node;
    u8 logged;  // the switch was logged once
};

extern Actor_profile actor_profile_7;

s32 eLL_get_light_sw_player_room(void);
s32 eLL_get_light_sw_other_room(void);
s32 eLL_get_light_sw_start_demo(void);
void eLL_ctrl_light_sw(Actor* actor);
void Ef_Lamp_Light_actor_ct(Actor* actor, Game_play* play);
void Ef_Lamp_Light_actor_dt(Actor* actor, Game_play* play);
void Ef_Lamp_Light_actor_move(Actor* actor, Game_play* play);
