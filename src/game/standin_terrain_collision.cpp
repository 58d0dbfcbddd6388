// Terrain collision, until it is built: flat ground at height 0.
#include "m_collision_bg.h"

__attribute__((weak)) f32 mCoBG_GetBgY_AngleS_FromWpos(s_xyz* angle, xyz_t, f32) {
    if (angle != nullptr) *angle = {0, 0, 0};
    return 0.0f;
}

// Moving terrain, block check modes and decals: none.
#include "play_neighbours.h"
__attribute__((weak)) void mCoBG_InitMoveBgData(void) {}
__attribute__((weak)) void mCoBG_InitBlockBgCheckMode(void) {}
__attribute__((weak)) void mCoBG_InitDecalCircle(void) {}
__attribute__((weak)) void mCoBG_CalcTimerDecalCircle(void) {}
