// Kinds of the first effect set whose own functions are still to come: each
// has its end-of-life values and an init that makes nothing.
#include "ef_effect_control.h"

static void eEC_pending_init(xyz_t, s32, s16, Game*, u16, s16, s16) {}
static void eEC_pending_ct(eEC_Effect*, Game*, const void*) {}
static void eEC_pending_proc(eEC_Effect*, Game*) {}

#define PENDING_KIND(name, kill, chain, dist)                                                                  \
    extern const Effect_profile iam_ef_##name = {eEC_pending_init, eEC_pending_ct, eEC_pending_proc,          \
                                                 eEC_pending_proc, kill, chain, dist};

PENDING_KIND(swing_net, 65534, 255, 800.0f)
PENDING_KIND(ami_mizu, 65534, 255, 800.0f)
PENDING_KIND(kikuzu, 65534, 255, 800.0f)
PENDING_KIND(swing_axe, 65534, 255, 800.0f)
PENDING_KIND(impact_star, 65534, 255, 800.0f)
PENDING_KIND(swing_rod, 65534, 255, 800.0f)
PENDING_KIND(break_axe, 65534, 255, 800.0f)
