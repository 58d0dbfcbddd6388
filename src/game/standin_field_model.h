// The town field model's answer that waits for a later part of it: the
// town's third ground step. Tests set it.
#pragma once
#include "pc_types.h"

struct mFI_standin_terrain_c {
    s32 step3;        // what mRF_CheckFieldStep3 answers
};
extern mFI_standin_terrain_c mFI_standin_terrain;
