// The arrival of a player by train, staged step by step: the train is asked
// for a demo arrival, the player stands in the passenger car until its doors
// open, gets off, waits for the station master's greeting and walks one
// unit onto the platform. The intro demo and the ride-off demo both run it.
#pragma once
#include "pc_types.h"

struct Actor;
struct Game_play;

#define aROD_CAR_ITEM 0x580B
#define aROD_STATION_MASTER 0xD00E
#define aROD_CAR_DOORS_OPEN 5  // the car's step while it stands with open doors
#define aROD_TRAIN_DEMO_ARRIVAL 3

enum {
    aROD_STEP_FIRST_SET,
    aROD_STEP_TRAIN_BIRTH_WAIT,
    aROD_STEP_RIDE_TRAIN,
    aROD_STEP_RIDE_OFF_PLAYER,
    aROD_STEP_WALK_ONE_UNIT,
    aROD_STEP_DONE,
};

struct aROD_arrival {
    s32 step;
    s32 entered;  // 1 once the step's set-up ran
    Actor* train_car;
    Actor* station_master;
    s32 greeted;
};

void aROD_arrival_start(aROD_arrival* arrival);
// One frame; 1 once the player stands on the platform.
s32 aROD_arrival_run(aROD_arrival* arrival, Game_play* play);

// What the arrival needs of the train (its control and its passenger car).
void mTRC_set_request(s32 request);
s32 aTRC_car_action(Actor* car);
void aTRC_car_set_ride_in(Actor* car, s32 flag);
