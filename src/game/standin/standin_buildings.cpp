// standin/: one file per subsystem that is not built yet, each holding
// definitions (weak where a real one replaces them) under the real names
// that answer "absent"; the work that builds a subsystem deletes its file.
// A test (tools/check_standins.py) fails when a stand-in's name also has a
// real definition.
//
// ---- the buildings' steps of a game start: no mask cat to set up ----
#include "save/start_neighbours.h"
struct Actor;
__attribute__((weak)) void mDE_maskcat_init(Mask_cat_info*) {}

// ---- the villagers' houses take door requests once they are built; until
// then no house takes one ----
__attribute__((weak)) s32 (*aNPC_standin_door_request)(Actor*, s32) = nullptr;  // tests answer through it
__attribute__((weak)) s32 aNPC_house_door_request(Actor* house, s32 value) {
    return aNPC_standin_door_request != nullptr ? aNPC_standin_door_request(house, value) : 0;
}
