// The wall clock of the shop rooms and the public buildings: one kind for
// nine interiors, each with its own model, place and hand joints; the hands
// are drawn from the game clock's hand angles.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"

#define aHC_PROFILE_ID 159
#define aHC_CLOCK_NUM 9
#define aHC_JOINT_NUM 7
#define aHC_TICK_SE 301
#define aHC_CYCLE 120

struct aHC_position_entry {
    s16 scene;
    xyz_t position;
};

struct aHC_draw_entry {
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* animation;
    s32 hour_joint;
    s32 minute_joint;
    Gfx* short_model;  // the hour hand
    Gfx* long_model;   // the minute hand
    s32 highlight;     // 0 none, 1 opaque, 2 translucent at the clock
};

extern const aHC_position_entry aHC_position_data[aHC_CLOCK_NUM];
extern const aHC_draw_entry aHC_draw_data[aHC_CLOCK_NUM];

struct House_Clock_actor {
    Actor actor;
    s16 clock_no;
    xyz_t position;
    cKF_SkeletonInfo_R skeleton;
    s_xyz joint[aHC_JOINT_NUM + 1];  // the root's translation, then each joint's rotation
    s_xyz morph[aHC_JOINT_NUM + 1];
    TarnMtx joint_mtx[2][aHC_JOINT_NUM];
};

extern Actor_profile House_Clock_Profile;
void House_Clock_Actor_ct(Actor* actor, Game_play* play);
void House_Clock_Actor_dt(Actor* actor, Game_play* play);
void House_Clock_Actor_move(Actor* actor, Game_play* play);
void House_Clock_Actor_draw(Actor* actor, Game_play* play);
void House_Clock_Actor_no_draw(Actor* actor, Game_play* play);
void aHC_dummy(Actor* actor, Game_play* play);

int aHC_DrawClockBefore(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,
                        s_xyz* rotation, xyz_t* translation);
void aHC_DrawClockAfter(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,
                        s_xyz* rotation, xyz_t* translation);
