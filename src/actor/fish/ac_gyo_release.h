// The escaping fish shadow (profile 133), the picture of a fish darting away,
// and the released fish (profile 129), a fish thrown back that flies to the
// water and becomes an escaping shadow there.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "collision/m_collision_obj.h"

typedef struct Gyo_Kage_actor {
    Actor actor;
    Actor* manager;
    ClObjPipe pipe;
    s32 timer;
    s16 ripple_count;
    u8 alive;
    u8 wall_flag;
    s32 alpha;
} Gyo_Kage_actor;

typedef struct Gyo_Release_actor {
    Actor actor;
    Actor* manager;
    s32 type;
    s16 size_type;
    s32 anime_count;
    s32 release_no;
    ClObjPipe pipe;
    s16 tilt;
    s16 wiggle;
    s16 wiggle_phase;
    s16 life;
    f32 shadow_rate;
    u8 alive;  // the player's release look reads it while the fish lives
    s16 in_water;
    s16 water_timer;
} Gyo_Release_actor;

extern Actor_profile Gyo_Kage_Profile;
extern Actor_profile Gyo_Release_Profile;

// Shadow size offsets by size class.
extern const f32 aGYR_hoseix[8];
extern const f32 aGYR_hoseiz[8];
