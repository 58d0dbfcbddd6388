// The three dinner tables of the harvest festival (items 0x5846-0x5848).
// The third carries a fork on its top, which the player takes with A
// through the table clip: the pick-up looks past the ground to the table
// top and tells the table when the fork is gone.
#pragma once
#include "ac_structure.h"
#include "player/m_player.h"

#define aHTBL_PROFILE_ID 244
#define aHTBL_NAME_FIRST 0x5846
#define aHTBL_MARKER 0xF139
#define aHTBL_FORK 0x2530

void aHTBL_actor_ct(Actor* actor, Game_play* play);
void aHTBL_actor_dt(Actor* actor, Game_play* play);
void aHTBL_actor_init(Actor* actor, Game_play* play);
void aHTBL_actor_move(Actor* actor, Game_play* play);
void aHTBL_actor_draw(Actor* actor, Game_play* play);

// The fork when the player looks at it on the table top, else 0.
u16 aHTBL_SearchPickUpItemLayer2(Game_play* play);
// Moves the unit numbers to the unit a try looks at (try 0 to 2; any other
// try changes nothing).
void aHTBL_GetPlayerLookAtUnit(s32* ux, s32* uz, s16 angle, s32 try_index);
