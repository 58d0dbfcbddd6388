// The town field model's answers that wait for later parts of it: the
// player's wade scroll and the town's third ground step. Tests set them.
#pragma once
#include "pc_types.h"

struct mFI_standin_terrain_c {
    s32 step3;        // what mRF_CheckFieldStep3 answers
    s32 wade_scroll;  // what mFI_GetPlayerWadeScroll answers
};
extern mFI_standin_terrain_c mFI_standin_terrain;
