// The bee swarm (profile 164): bursts out of a tree with a hive, chases the
// player at head height, stings when close and flies off; netted, it becomes
// the catchable bee, insect kind 8, in the manager's last slot.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"

struct Game_play;
struct Bee_actor;

#define BEE_PROFILE 164
#define aBEE_JOINT_NUM 8

typedef void (*aBEE_proc)(Bee_actor* bee, Game_play* play);

typedef struct Bee_actor {
    Actor actor;
    aBEE_proc action_proc;
    s32 action;  // 0 appear, 1 fly, 2 caught, 3 attack wait, 4 attack, 5 disappear
    cKF_SkeletonInfo_R skeleton;
    // The root's translation, then each joint's rotation.
    s16 joint_work[3 + aBEE_JOINT_NUM * 3];
    s16 morph_work[3 + aBEE_JOINT_NUM * 3];
    TarnMtx mtx[2][4];  // the drawn joints' matrices of alternate frames
    xyz_t target_scale;
    f32 target_speed;
    f32 bank;  // 0-180, 90 level
    f32 target_height;
    s32 alpha;
    s16 bob_phase;
    s16 turn_rate;
    s16 tex_angle[2];
    s16 turn_limit;
    s32 catch_delay;
    Actor* caught_insect;
    s32 make_tries;
} Bee_actor;

extern Actor_profile Bee_Profile;

void aBEE_setupAction(Bee_actor* bee, s32 action, Game_play* play);
void aBEE_actor_move(Actor* actor, Game_play* play);
// The chase speed a heading gives: 8.9, or 14.9 heading exactly away.
f32 aBEE_target_speed(s16 angle_y, s16 to_player);
