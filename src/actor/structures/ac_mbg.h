// A small test platform: it slides 60 units either side of where it was
// made, once every 180 frames, turning as it goes, and carries a moving
// collision that the player can stand on.
#pragma once
#include "collision/m_collision_bg.h"
#include "actors/m_actor.h"

#define aMBG_PROFILE 12

struct Mbg_actor {
    Actor actor;
    mCoBG_MoveBg move_bg;
    s32 move_bg_idx;  // the moving collision's slot; negative when none
    xyz_t base;
    f32 phase;  // degrees
};

extern Gfx* aMBG_model;

// One frame of the platform's slide and turn.
void aMBG_step(Mbg_actor* m);

extern Actor_profile actor_profile_12;
