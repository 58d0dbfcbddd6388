// The sliding door inside the passenger car (the train scenes): it stands
// shut until the travelling companion asks it open, then runs its whole
// animation once, with a sound as it opens and as it shuts.
#pragma once
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"

struct Game_play;

#define aTRD_PROFILE_ID 19
#define aTRD_ITEM 0xA011
#define aTRD_JOINT_NUM 8
#define aTRD_LAST_FRAME 51.0f

struct Train_door_actor {
    Actor actor;
    cKF_SkeletonInfo_R keyframe;
    s_xyz work[aTRD_JOINT_NUM + 1];  // the root's translation, then each joint's rotation
    s_xyz morph[aTRD_JOINT_NUM + 1];
    s32 open_request;  // the companion sets 1 to open the door
};

// The door's skeleton and animation (game data).
extern cKF_Skeleton_R cKF_bs_r_obj_romtrain_door;
extern cKF_Animation_R cKF_ba_r_obj_romtrain_door;

// Where the door's sounds go (the game's by default); tests listen here.
extern void (*aTRD_sound_trg)(u16 se, const xyz_t* pos);

extern Actor_profile actor_profile_19;
