// The two train actors: the locomotive (with its tender and engineer) and
// the passenger car. The train control makes them when the train comes near
// the player; they copy its state every frame, animate, puff smoke and
// steam, keep a loose coupling and open the car's doors at the platform.
#pragma once
#include "ac_structure.h"

#define aTR0_PROFILE_ID 72
#define aTR1_PROFILE_ID 73
#define aTR0_ENGINEER 0xD067
#define aTR_COUPLING_DISTANCE 125.0f
#define aTR_COUPLING_SLACK 2.0f
#define aTR_DOOR_SE 43
#define aTR_DOORWAY_X 2180.0f
#define aTR_DOORWAY_Z 820.0f
#define aTR_SMOKE_EFFECT 35
#define aTR_STEAM_EFFECT 63

void aTR0_actor_ct(Actor* actor, Game_play* play);
void aTR0_actor_dt(Actor* actor, Game_play* play);
void aTR0_actor_move(Actor* actor, Game_play* play);
void aTR0_actor_draw(Actor* actor, Game_play* play);
void aTR1_actor_ct(Actor* actor, Game_play* play);
void aTR1_actor_dt(Actor* actor, Game_play* play);
void aTR1_actor_move(Actor* actor, Game_play* play);
void aTR1_actor_draw(Actor* actor, Game_play* play);

// A vehicle following a front vehicle 125 behind, within 2 units of slack.
void aTR_coupling(f32* x, f32* speed, f32 front_x, f32 front_speed);
// The car's doors for a train state, with the platform attribute.
void aTR1_setupAction(Structure_actor* car, s32 state);
void aTR1_chg_station_attr(s32 state);

// What the arrival reads and writes of the passenger car.
s32 aTRC_car_action(Actor* car);
void aTRC_car_set_ride_in(Actor* car, s32 flag);

// How the car pins the player; tests listen here.
extern void (*aTR1_force_player)(Game_play* play, const xyz_t* pos, s16 angle_y, u8 flags);
