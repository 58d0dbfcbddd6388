// The sample actor: the least an ordinary talking actor needs. A clay
// figure stands playing its idle animation, blocks the player with a
// collision pipe and, when spoken to, turns to face the player and shows a
// message filled with sample strings.
#pragma once
#include "actors/m_actor.h"
#include "collision/m_collision_obj.h"
#include "graphics/c_keyframe.h"

#define aSMP_PROFILE 2
enum { aSMP_JOINT_MAX = 30, aSMP_MSG = 9 };
enum { aSMP_MAIN_WAIT = 0, aSMP_MAIN_TALK = 1, aSMP_DRAW_NONE = 0, aSMP_DRAW_NORMAL = 1 };

struct Sample_actor {
    Actor actor;
    cKF_SkeletonInfo_R keyframe;
    s_xyz work[aSMP_JOINT_MAX + 1];
    s_xyz morph[aSMP_JOINT_MAX + 1];
    ClObjPipe pipe;
    s32 main_mode;  // 0 wait, 1 talk
    s32 draw_mode;  // 0 nothing, 1 normal
    void* bank_data;
};

extern cKF_Skeleton_R* aSMP_skeleton;
extern cKF_Animation_R* aSMP_anime;
extern u8* aSMP_face_tex;
extern u16* aSMP_face_pal;

// The pipe the figure blocks with: radius 30, height 60.
extern const ClObjPipeData aSMP_pipe_data;
// One frame of turning toward the player while talking: eases the facing
// toward the target by at most 5000 and at least 100.
void aSMP_turn(Sample_actor* s, s16 target);

extern Actor_profile actor_profile_2;
