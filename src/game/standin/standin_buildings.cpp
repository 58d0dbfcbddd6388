// standin/: one file per subsystem that is not built yet, each holding
// definitions (weak where a real one replaces them) under the real names
// that answer "absent"; the work that builds a subsystem deletes its file.
// A test (tools/check_standins.py) fails when a stand-in's name also has a
// real definition.
//
// The train as the play scene calls it, until buildings are built: no train.
#include "frame/play_neighbours.h"
__attribute__((weak)) void mTRC_move(Game_play*) {}

// ---- the buildings' steps of a game start: no train or mask cat
// to set up ----
#include "save/start_neighbours.h"
__attribute__((weak)) void mTRC_init(void) {}
__attribute__((weak)) void mDE_maskcat_init(Mask_cat_info*) {}

// ---- the train as an arrival asks it, until the train is built: requests
// go nowhere and a passenger car (never found without it) reports no step;
// tests answer for a car through the hook ----
#include "actor/controls/ac_arrival.h"
__attribute__((weak)) s32 (*aTRC_standin_car_action)(Actor*) = nullptr;
__attribute__((weak)) void mTRC_set_request(s32) {}
__attribute__((weak)) s32 aTRC_car_action(Actor* car) {
    return aTRC_standin_car_action != nullptr ? aTRC_standin_car_action(car) : -1;
}
__attribute__((weak)) void aTRC_car_set_ride_in(Actor*, s32) {}
