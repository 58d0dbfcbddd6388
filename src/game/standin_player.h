// The player stand-in's record of what the demo system asked, and the
// answers tests may set, until the player core is built.
#pragma once
#include "pc_types.h"

struct Actor;

struct mPlib_standin_talk_log {
    s32 talk_requests;
    Actor* partner;
    s32 turn;
    s32 talk_ends;
    s32 return_demo_wait;
    s32 golden_axe;
};
extern mPlib_standin_talk_log mPlib_standin_talk;
extern s32 mPlib_standin_talk_able;        // what the Talk priority check answers
extern Actor* mPlib_standin_force_speak_actor;  // the actor the forced-speak label names
extern s32 mPlib_standin_main_index;       // the running action
