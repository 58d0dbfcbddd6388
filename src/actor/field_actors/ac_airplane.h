// The paper airplane: the player holds it, throws it with a flick of the
// stick while Z is held, and picks it up again where it rests. In flight it
// glides, drops, dives or loops once, slides to a stop and puffs dust where
// it lands.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;

#define aAp_PROFILE_ID 5

enum {
    aAp_STATE_GLIDE = 0,
    aAp_STATE_DROP = 1,
    aAp_STATE_DIVE = 2,
    aAp_STATE_LOOP = 3,
    aAp_STATE_READY = 4,
    aAp_STATE_REST = 5,
    aAp_STATE_HAND = 6,
};

struct Airplane_actor {
    Actor actor;
    s16 state;
    f32 speed;
    f32 climb;
    f32 target_heading;  // degrees
    f32 prev_heading;
    f32 heading;
    f32 pitch;  // degrees, nose down positive
    f32 roll;
    s32 stick_y;
    s32 stick_x;
    s16 loop_phase;
    s16 landings;  // slide landings since the last dust
    s32 wind_count;
    s32 wind_interval;
    const s8* wind;
};

void Airplane_Actor_ct(Actor* actor, Game_play* play);
void Airplane_Actor_dt(Actor* actor, Game_play* play);
void Airplane_Actor_move(Actor* actor, Game_play* play);
void Airplane_Actor_draw(Actor* actor, Game_play* play);

// The throw from the ready state with the stick now and a frame ago: 1 when
// the flick threw the plane. Takes one random draw first, and one more for
// a hard throw's choice of dive or loop.
s32 aAp_StartFly(Airplane_actor* a, Game_play* play, s32 stick_now, s32 stick_before);
// One frame of the wind model (two random draws at each new interval).
void aAp_WindMove(Airplane_actor* a);
// The ground slide of one frame on the ground.
void aAp_GroundFriction(Airplane_actor* a, Game_play* play);

// Where the plane's dust goes; tests listen here.
extern void (*aAp_effect)(s32 kind, xyz_t pos, s32 priority, s16 angle, Game_play* play, u16 name, s16 arg0,
                          s16 arg1);
