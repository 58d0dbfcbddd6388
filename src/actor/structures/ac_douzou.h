// The player statues: one structure stands for the statues of up to four
// players whose houses have reached their last upgrade, each in one of four
// materials at a fixed place; they sparkle and name their owner.
#pragma once
#include "ac_structure.h"

#define aDOU_PROFILE 173
enum : u16 { aDOU_ITEM = 0x5843, aDOU_DOOR_ITEM = 0xF130 };
enum { aDOU_PAL = 89, aDOU_SPARKLE_EFFECT = 101, aDOU_MSG = 4971, aDOU_LOOKS = 16 };

extern cKF_Skeleton_R* aDOU_skeleton[2];  // seasons 0-2, winter
extern cKF_Animation_R* aDOU_anime;
extern u8* aDOU_eye_tex[2][aDOU_LOOKS];
extern u8* aDOU_mouth_tex[2][aDOU_LOOKS];
extern Structure_shadow_data aDOU_shadow_data;
extern const xyz_t aDOU_place[4];

// Whether house n has a statue.
s32 aDOU_set_check(s32 house);
// The statue's material (0-3) and look (sex x 8 + face, 0-15; a record out
// of range reads as look 0).
s32 aDOU_get_color(s32 house);
s32 aDOU_get_douzou_type(s32 house);
// The sparkle wait a material draws from a random value in [0, 1).
s32 aDOU_sparkle_wait(s32 material, f32 random);
// The statue a player at a point with a facing would talk to: its house, or
// -1 for none.
s32 aDOU_talk_target(const Actor* structure, const Actor* player);

extern Actor_profile actor_profile_173;
