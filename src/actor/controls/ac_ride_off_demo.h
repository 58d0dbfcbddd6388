// The ride-off demo: the control actor that stages a player's arrival by
// train in another town (the shared arrival steps), announced in Demo_clip
// slot 40 with kind 2 while it runs.
#pragma once
#include "ac_arrival.h"
#include "actors/m_actor.h"
#include "camera_events/m_demo.h"

#define aROD_PROFILE_ID 23
#define aROD_DEMO_KIND 2

struct Ride_Off_Demo_actor {
    Actor actor;
    aROD_arrival arrival;  // the step, the passenger car, the station master, the greeting
};

void aROD_actor_ct(Actor* actor, Game_play* play);
void aROD_actor_dt(Actor* actor, Game_play* play);
void aROD_actor_move(Actor* actor, Game_play* play);
