// Present balloons: every fifth minute a draw against a chance that grows
// with each miss and drops after each balloon.
#pragma once
#include "pc_types.h"

struct Game_play;

constexpr s16 Balloon_PROFILE = 178;

void Balloon_init(Game_play* play);
void Balloon_move(Game_play* play);
void Balloon_chk_make_fuusen(Game_play* play);
void Balloon_make_fuusen(Game_play* play);
void Balloon_kill(void);
void Balloon_look_up(void);
