// A crossing's start and its glide, shared by the plain crossing and the one
// made pushing a snowball: where it lands, the camera's glide there, the block
// that carries the player, and each frame's place on the way.
#pragma once

#include "m_player.h"

void Player_actor_begin_wade_glide(Player_actor* player, Game_play* play, s32 direction);
void Player_actor_wade_glide_step(Player_actor* player, Game_play* play);
// The crossing is over (or was broken off): its demo ends, and the camera,
// when it still glides, follows her again.
void Player_actor_end_wade(Player_actor* player, Game_play* play);
