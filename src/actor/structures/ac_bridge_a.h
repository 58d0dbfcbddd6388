// The diagonal wooden bridge over the river: walkable ground across three
// units on the diagonal, and boards that sway when the player runs over it.
#pragma once
#include "ac_structure.h"

#define aBridgeA_PROFILE 188
enum : u16 { aBridgeA_ITEM = 0x584B, aBridgeA_ITEM2 = 0x584C, aBridgeA_DOOR_ITEM = 0xF134 };

extern cKF_Skeleton_R cKF_bs_r_obj_s_bridgeA, cKF_bs_r_obj_w_bridgeA;
extern cKF_Animation_R cKF_ba_r_obj_s_bridgeA, cKF_ba_r_obj_w_bridgeA;
extern cKF_Skeleton_R* aBridgeA_skeleton[2];  // seasons 0-2, winter
extern cKF_Animation_R* aBridgeA_anime[2];    // their sways
extern const s16 aBridgeA_base_r_table[6];

// One frame of the player check: the sway speed and amount follow the
// player's speed and place.
void aBridgeA_player_check(Structure_actor* bridge, const Actor* player);
// A joint's Z angle between its base and its animated angle.
s16 aBridgeA_joint_z(s32 joint, s16 animated, f32 amount);

extern Actor_profile actor_profile_188;
