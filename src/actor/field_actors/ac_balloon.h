// The balloon the player lets go of: made hidden at the player when the
// player is made, it rises with its string swinging back to rest when the
// player asks it to fly, and hides again 200 units above the player.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"

struct Game_play;

#define aBL_PROFILE_ID 230
#define aBL_JOINT_MAX 16
#define aBL_SHAPE_NUM 8
#define aBL_MODE_HIDE 0
#define aBL_MODE_FLY 1
#define aBL_HIDE_ABOVE 200.0f

struct Balloon_actor {
    Actor actor;
    cKF_SkeletonInfo_R keyframe;
    s_xyz work[aBL_JOINT_MAX];
    s_xyz morph[aBL_JOINT_MAX];
    TarnMtx mtx[2][aBL_JOINT_MAX];
    s32 mode;            // aBL_MODE_*
    s32 shape;           // 0-7 in use
    s32 request_mode;    // -1 none
    s32 request_shape;
    s_xyz request_angle;
    s16 swing;
    f32 frame;           // below 1: the release pose
    f32 rise;
    xyz_t request_pos;
};

void Ac_Balloon_ct(Actor* actor, Game_play* play);
void Ac_Balloon_dt(Actor* actor, Game_play* play);
void Ac_Balloon_main(Actor* actor, Game_play* play);
void Ac_Balloon_draw(Actor* actor, Game_play* play);

void Ac_Balloon_request_fly(Actor* balloon, Game_play* play, s32 shape, const s_xyz* angle, s16 swing,
                            const xyz_t* pos, f32 frame, f32 rise);
void Ac_Balloon_request_hide(Actor* balloon);
// The item-data row of a shape's model: 23 + shape, shape 0's for any other.
s32 Ac_Balloon_model_row(s32 shape);
