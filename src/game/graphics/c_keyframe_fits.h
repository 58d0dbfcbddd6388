// Whether a skeleton or an animation that a disc object points at can be
// used without reading past what its pointers lead to. A table inside one of
// the disc's data objects (or a store) must hold what the counts ask of it;
// a table outside every such object is the program's own and is taken as it
// is.
#pragma once
#include "graphics/c_keyframe.h"

// A table of `bytes` bytes fits when it is none (no bytes), or lies inside
// the disc's data object that holds its first byte, or outside every such
// object (the program's own).
bool cKF_TableFits(const void* table, u64 bytes);

// A skeleton fits `joint_capacity` work records (the root's translation and
// one for each joint) and `matrix_capacity` joint matrices when its counts do
// (drawn joints no more than joints), its joint table holds its joints, and
// each joint's list is none or ends inside its object.
bool cKF_SkeletonFits(const cKF_Skeleton_R* skeleton, s32 joint_capacity, s32 matrix_capacity);

// An animation fits a skeleton of `joints` joints when its tables hold what
// its flags and counts ask of them: one flag a joint, a key count for each
// keyed channel, the keys those counts add up to and a constant for each
// still channel. One without flags or constants is never played and fits.
bool cKF_AnimationFits(const cKF_Animation_R* animation, s32 joints);
