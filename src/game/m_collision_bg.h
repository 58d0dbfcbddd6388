// The terrain check record every actor carries and the terrain queries the
// actor layer uses.
#pragma once
#include "pc_types.h"
#include "m_lib.h"

// One hit wall: the angle of its normal (182: empty slot) and its kind
// (0 normal wall or column, 1 attribute wall or hole column, 2 none).
typedef struct mCoBG_WallInfo {
    s16 angleY;
    s16 type;
} mCoBG_WallInfo;

typedef u32 mCoBG_CheckResult;

typedef struct mCoBG_Check {
    u32 lead[5];  // not read or written by the terrain checks
    mCoBG_CheckResult result;
    f32 wall_top;
    f32 wall_bottom;
    f32 ground_y;
    mCoBG_WallInfo wall_info[2];
    s16 front_wall_angle;
} mCoBG_Check;

// Ground height under a world position and the ground's angle there; the
// angle may be null.
f32 mCoBG_GetBgY_AngleS_FromWpos(s_xyz* angle, xyz_t wpos, f32 offset);
