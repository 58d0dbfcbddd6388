// The ride-off demo runs the arrival steps once and deletes itself when the
// player stands on the platform.
#include "ac_ride_off_demo.h"

Actor_profile actor_profile_23 = {aROD_PROFILE_ID, ACTOR_PART_CONTROL, 0, 0x20000010, 0, 3, {},
                                  sizeof(Ride_Off_Demo_actor), aROD_actor_ct, aROD_actor_dt, aROD_actor_move,
                                  nullptr, nullptr};
extern Actor_profile Ride_Off_Demo_Profile __attribute__((alias("actor_profile_23")));

namespace {
Demo_clip clip;
}

void aROD_actor_ct(Actor* actor, Game_play*) {
    auto* d = reinterpret_cast<Ride_Off_Demo_actor*>(actor);
    mDemo_clip_publish(&clip, CLIP_DEMO, actor, aROD_DEMO_KIND);
    aROD_arrival_start(&d->arrival);
}

void aROD_actor_dt(Actor*, Game_play*) { mDemo_clip_withdraw(&clip, CLIP_DEMO); }

void aROD_actor_move(Actor* actor, Game_play* play) {
    auto* d = reinterpret_cast<Ride_Off_Demo_actor*>(actor);
    if (aROD_arrival_run(&d->arrival, play)) Actor_delete(actor);
}
