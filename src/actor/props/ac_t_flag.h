// The flag (profile 139): a pole and a cloth whose free edge swings after
// the holder's motion; all of its work is in its draw.
#pragma once
#include "ac_t_prop.h"

#define aTFL_VTX_NUM 15
#define aTFL_SPEED_MAX 2500
#define aTFL_SPEED_FALL 960
#define aTFL_SPEED_RISE 480

struct TFlag_actor {
    Tool_actor tool;
    s32 shown_count;
    s16 swing_angle;
    s16 swing_speed;
    s32 tip_known;
    xyz_t prev_tip;
};

// The cloth's template vertices, from the disc.
extern Vtx tol_hata_01_v[aTFL_VTX_NUM];

// One step of the swing toward the target angle.
void aTFL_swing(TFlag_actor* flag, s16 target);
