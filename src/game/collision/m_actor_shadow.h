// Actor shadows: a soft disc laid on the terrain under an actor, tilted to
// the slope, turned with the time of day, faded with the height above the
// ground, written into the frame's shadow buffer.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "libvinery/dlemu/dlemu.h"

struct Actor;
struct Game_play;
struct LightsN;

// The shadow model's two lists (game data): outdoors with a scrolled second
// texture on segment 8, and indoors or under fish.
extern Gfx ef_shadow_out_modelT[32];
extern Gfx ef_shadow_in_modelT[32];

typedef struct ShadowInfo {
    xyz_t position;
    f32 ground_y;
    f32 radius_scale;
    f32 distance_scale;
    f32 distance_rate;
    f32 time_alpha;
    s_xyz ground_angle;
    s16 time_angle_y;
    s32 slide_target;
    s32 kind;  // 0 outdoors, 1 indoors
} ShadowInfo;

void mAc_ActorShadowCircle(Actor* actor, LightsN* lights, Game_play* play);
void mAc_ActorShadowEllipse(Actor* actor, LightsN* lights, Game_play* play);
void mAc_NormalActorShadow(Actor* actor, Game_play* play, f32 allowance);
void mAc_UnagiActorShadow(Actor* actor, Game_play* play, const xyz_t* offset);
void mAc_ActorShadowDraw(Actor* actor, Game_play* play, s32 kind, xyz_t offset, f32 allowance);
void mActorShadow_SetForceShadowPos(Actor* actor, xyz_t* pos);
void mActorShadow_UnSetForceShadowPos(Actor* actor);
s32 mActorShadow_GetShadowKind(void);
// Time angle and alpha of the work record from the clock and the scene.
void mActorShadow_GetTimeAngleY_TimeAlpha(ShadowInfo* info, Game_play* play);
void mActorShadow_GetDistanceRate(ShadowInfo* info, f32 allowance);
s32 mActorShadow_OperateScrollLimit(s32* value, s32 step, s32 limit);
