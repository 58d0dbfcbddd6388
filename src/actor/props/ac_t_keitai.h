// The phone (profile 20): a three-joint model that plays its take-out and
// put-away animations, its size following the animation frame.
#pragma once
#include "ac_t_prop.h"
#include "graphics/c_keyframe.h"

#define aTKT_JOINT_WORK_NUM 4

struct TKeitai_actor {
    Prop_actor prop;
    cKF_SkeletonInfo_R skeleton;
    s_xyz joint_work[aTKT_JOINT_WORK_NUM];
    s_xyz morph_work[aTKT_JOINT_WORK_NUM];
    void* object_data;
};

// The phone's size at animation frame f: taking out it appears over frames
// 10-20, putting away it goes over frames 33-41.
f32 aTKT_takeout_scale(f32 f);
f32 aTKT_putaway_scale(f32 f);
