// The talk-culling queries of the live camera, asked without a play scene
// by the field items, insects and structures.
#include "m_camera2.h"

#include <cmath>

s32 Camera2_CheckCullingMode(void) {
    const Camera2* c = Camera2_live();
    return c != nullptr && c->culling.active ? 1 : 0;
}

s32 Camera2_CheckEnterCullingArea(f32 x, f32 z, f32 margin) {
    const Camera2* c = Camera2_live();
    if (c == nullptr || !c->culling.active) return 0;
    const f32 ax = c->culling.area_start.x, az = c->culling.area_start.z;
    const f32 dx = c->culling.area_end.x - ax, dz = c->culling.area_end.z - az;
    const f32 length = std::sqrt(dx * dx + dz * dz);
    // A strip of no length (the eye straight above the talkers) hides nothing.
    if (!(length >= 1.0f) || !std::isfinite(x) || !std::isfinite(z)) return 0;
    const f32 ux = dx / length, uz = dz / length;
    const f32 px = x - ax, pz = z - az;
    const f32 along = px * ux + pz * uz;
    if (along < 0.0f || along > length) return 0;  // behind the eye or beyond the talkers
    const f32 across = std::fabs(px * uz - pz * ux);
    return across <= c->culling.half_width + margin ? 1 : 0;
}
