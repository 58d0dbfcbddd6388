// What the demo manager uses of the player library: the talk start and end,
// whether the player can take Talk now, the forced-speak label, the walk
// through a building's door, and the running action. The player library
// defines them (src/game/player/).
#pragma once
#include "pc_types.h"

struct Actor;
struct Game;
struct xyz_t;
struct Game_play;

enum { mPlib_DOOR = 16, mPlib_TALK = 66, mPlib_DEMO_WAIT = 75, mPlib_KNOCK_DOOR = 101 };

// Asks for Talk with the partner (turn: face the partner first); 1 when filed.
s32 mPlib_request_main_talk_type1(Game* game, Actor* partner, s32 turn);
// Ends Talk: to the demo wait, the golden-axe demo, or back to the player.
s32 mPlib_request_main_talk_end_type1(Game* game, s32 return_demo_wait, s32 golden_axe);
// 1 while a Talk request would be taken now.
s32 mPlib_check_request_main_talk_type1_priority(Game* game);
// 1 when the player accepts a forced talk from this actor.
s32 mPlib_Check_able_force_speak_label(Game* game, Actor* actor);
// Asks for the walk through the door at pos, going through at angle; the
// label tells the building that the walk is its own.
void mPlib_request_main_door_type2(Game_play* play, const xyz_t* pos, s16 angle, s32 value, void* label);
// The player's running action (0 none).
s32 mPlib_get_player_actor_main_index(Game_play* play);
Actor* get_player_actor_withoutCheck(Game_play* play);
