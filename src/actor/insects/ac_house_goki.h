// The house cockroach (profile 135): it scurries about the floor of a house
// left alone too long. The room manager makes it when the room is set up or
// when a piece of furniture is moved off it (then it fades in); it runs from
// a moving player, waits, wanders, jumps at the player when cornered, and
// dies under a moving player's feet or under furniture.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;
struct House_goki_actor;

#define HOUSE_GOKI_PROFILE 135

typedef void (*aHG_proc)(House_goki_actor* goki, Game_play* play);

enum {
    aHG_ACT_AWAY = 0,
    aHG_ACT_JUMP_AWAY = 1,
    aHG_ACT_WAIT = 2,
    aHG_ACT_MOVE = 3,
    aHG_ACT_DEAD = 4,
};

typedef struct House_goki_actor {
    Actor actor;
    aHG_proc action_proc;
    s32 action;
    f32 timer;       // falls by 0.5 a frame, not below 0
    f32 turn_timer;  // blocks heading changes while running
    s32 turned;      // turned at a wall or stands on a threshold
    f32 fade;        // while dead: the fading opacity
    f32 alpha;       // 0-255
    f32 anime_frame; // 0 <= frame < 2
} House_goki_actor;

// A way out along a wall: a turn to add to the heading, or none.
struct aHG_turn {
    bool found;
    s16 angle;
};

extern Actor_profile House_Goki_Profile;

void aHG_setupAction(House_goki_actor* goki, Game_play* play, s32 action);
void aHG_actor_move(Actor* actor, Game_play* play);
void aHG_actor_draw(Actor* actor, Game_play* play);
aHG_turn aHG_away_bg_hitangle_check_proc(House_goki_actor* goki, Game_play* play);
s32 aHG_check_dead(House_goki_actor* goki, Game_play* play);
