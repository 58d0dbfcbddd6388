// The insect manager's steps, open to the other insect modules and to tests.
#pragma once
#include "ac_insect.h"

#define aINS_ANT_PROFILE 195

Insect_actor* aINS_searchRegistSpace(const Insect_make_data* data, s32 last_slot);
void aINS_setupActor(Insect_actor* insect, const Insect_make_data* data);
void aINS_set_player_info(Insect_actor* insect, Game_play* play);
void aINS_BGcheck(Insect_actor* insect);
f32 aINS_get_stress(Insect_actor* insect, Game_play* play);
void aINS_calc_patience(Insect_actor* insect, Game_play* play);
void aINS_calc_life_time(Insect_actor* insect);
void aINS_calc_alpha_time(Insect_actor* insect);
f32 aINS_get_catch_range(const Insect_actor* insect);
void aINS_set_catch_range(Insect_actor* insect, Game_play* play);
void aINS_cull_check(Insect_actor* insect, Game_play* play);
void aINS_check_birth_ant(Game_play* play);
void aINS_regist_set_block_table(Insect_actor* insect);
void aINS_actor_draw_sub(Insect_actor* insect, Game_play* play, s32 part, s32 alpha);
// Ant requests still waiting for their actor.
s32 aINS_ant_pending(void);
