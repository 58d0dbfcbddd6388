// The intro demo of a new player's first day: it stages the arrival by
// train, makes the house-choice guide and keeps the player in his block
// while a house is chosen, gives the chosen house and the loan when the
// guide leaves, and ends the first job when asked. It announces itself in
// demo slot 40 with kind 1; the guide and the houses share its fields.
#pragma once
#include "actor/controls/ac_arrival.h"
#include "actors/m_actor.h"
#include "camera_events/m_demo.h"

#define aID_PROFILE_ID 91
#define aID_DEMO_KIND 1
#define aID_GUIDE_ID 0xD014        // + the shop level 0-3
#define aID_LOAN 17400
#define aID_LOAN_IMPORTED 18800
#define aID_HOUSE_ITEM 0x5800      // + house 0-3
// Where the guide comes from on the first arrival: the road below the station square.
#define aID_GUIDE_X 2240.0f
#define aID_GUIDE_Z 1300.0f
// How far in front of a house's door the guide stands after the player comes out.
#define aID_HOUSE_FRONT 80.0f

enum {
    aID_STEP_ARRIVAL,    // the train comes in
    aID_STEP_MAKE_GUIDE, // the guide is made (again next frame when he could not be)
    aID_STEP_CHOOSE,     // the player chooses a house with the guide
    aID_STEP_JOB,        // the first job runs; waits for its end
};

// The arguments the guide is made with.
enum { aID_ARG_ARRIVAL = 0, aID_ARG_HOUSE_FREE = 1, aID_ARG_HOUSE_OWNED = 2 };

struct Intro_Demo_actor {
    Actor actor;
    Demo_clip clip;
    s32 step;
    aROD_arrival arrival;
    s32 guide_arg;
    // Shared with the guide and the houses.
    Actor* guide;        // the guide sets it null when he has left
    s32 house_free;      // 1 the house at whose door the player stands is free, 2 owned, 0 none
    s32 house_no;        // that house, 0-3
    s32 may_enter;       // 1 lets the house door take the player in; the house clears it
    s32 guide_done;      // 1: the player follows the guide (arrival) or waits (payment)
    s32 first_job_over;  // 1 ends the first job
    s32 last_may_enter;
    u8 holds_wade;       // 1 while this demo forbids crossing blocks
    u8 following;        // 1 while the player walks after the guide
};

// The end of the first job: clears its errand and flag, the day renewal's
// bit 1 and the scene's event state, marks it completed, asks for the first
// payment and deletes the intro demo. Nothing outside the first job.
void aID_first_job(Game_play* play);

// The shop's level 0-3 (the guide's looks follow it).
s32 mSP_GetShopLevel(void);

extern Actor_profile actor_profile_91;
