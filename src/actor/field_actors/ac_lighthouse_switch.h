// The wall switch and the lamp's turning pole inside the lighthouse, driven
// by one actor: by night the lamp turns and the room light is on, by day
// both are off; during the lighthouse quest the player switches the lamp on.
#pragma once
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"

struct Game_play;

#define aLS_PROFILE 210
enum { aLS_LIGHT_INDEX = 14, aLS_SE_LOOP_LIT = 102, aLS_SE_LOOP_STARTED = 201 };
enum { aLS_SE_LEVER = 16504, aLS_SE_STOP = 16505 };
enum { aLS_DAY = 0, aLS_NIGHT = 1, aLS_NIGHT_QUEST = 2 };
// The pole's joint that stands for its shadow.
enum { aLS_POLE_SHADOW_JOINT = 13 };

struct aLS_switch {
    xyz_t pos;
    s16 on;
    cKF_SkeletonInfo_R keyframe;
    s_xyz work[3];  // the root's translation, then each of its 2 joints' rotations
    s_xyz morph[3];
};

struct aLS_pole {
    xyz_t pos;
    f32 speed;
    u16 moving;
    s16 counter;
    s16 countdown;
    s32 phase;
    cKF_SkeletonInfo_R keyframe;
    s_xyz work[15];
    s_xyz morph[15];
};

struct Lighthouse_Switch_actor {
    Actor actor;
    aLS_switch sw;
    aLS_pole pole;
    u8 action_requested;
    u16 lit_at_start;
};

// The switch's and the pole's places in the interior: game data.
extern xyz_t aLS_switch_pos;
extern xyz_t aLS_pole_pos;
extern cKF_Skeleton_R* aLS_switch_skeleton;
extern cKF_Animation_R* aLS_switch_on_anime;
extern cKF_Animation_R* aLS_switch_off_anime;
extern cKF_Skeleton_R* aLS_pole_skeleton;
extern cKF_Animation_R* aLS_pole_anime;
extern Gfx* aLS_pole_shadow_model;
// The time status: day, night, night of the quest.
extern s32 (*aLS_GetNiceStatus)(void);
s32 aLS_nice_status(void);

// One frame of the pole's speed.
void aLS_GetNowPoleAnimeSpeed(Lighthouse_Switch_actor* ls);
void aLS_RequestPoleToMove(Lighthouse_Switch_actor* ls);
void aLS_RequestPoleToStop(Lighthouse_Switch_actor* ls, Game_play* play);
void aLS_RequestSwitchON(Lighthouse_Switch_actor* ls);
void aLS_RequestSwitchOFF(Lighthouse_Switch_actor* ls);

extern Actor_profile actor_profile_210;
