// The lighthouse: its lamp turns from nightfall to dawn on the nights the
// light is on, its beam brightest at the lamp's rest frame; while the
// lighthouse quest lets the player in, its door leads to the interior.
#pragma once
#include "ac_event_structure.h"

struct Door_data;

#define aTOU_PROFILE 175
enum : u16 { aTOU_ITEM = 0x5844, aTOU_DOOR_ITEM = 0xF131 };
enum { aTOU_PAL = 90, aTOU_REST_FRAME = 51, aTOU_BEAM_JOINT = 4 };
enum { aTOU_INIT = 0, aTOU_WAIT = 1, aTOU_LIGHTING = 2, aTOU_LIGHTOUT = 3 };

extern cKF_Skeleton_R* aTOU_skeleton[2];  // seasons 0-2, winter
extern cKF_Skeleton_R cKF_bs_r_obj_s_toudai, cKF_bs_r_obj_w_toudai;
extern cKF_Animation_R* aTOU_anime[2];
extern Gfx* aTOU_light_model[2];
extern cKF_Animation_R cKF_ba_r_obj_s_toudai, cKF_ba_r_obj_w_toudai;
extern Gfx obj_s_toudai_light_model[], obj_w_toudai_light_model[];
extern Structure_shadow_data aTOU_shadow_data;
extern Door_data aTOU_door_data;
// The lighthouse quest's answers: the light is on tonight, the player may go in.
extern s32 (*aTOU_switch_check)(void);
extern s32 (*aTOU_in_check)(void);

// The lamp's beam after one frame's colour control: blue, alpha and level
// (each 0-255) from the lamp's frame and lit flag.
void aTOU_color_ctrl(f32* blue, f32* alpha, f32* level, s32 frame, s32 lit);
// The beam's primitive colour alpha: the alpha, lowered to the level.
u8 aTOU_beam_alpha(f32 alpha, f32 level);
// The player in front of the door, facing it.
s32 aTOU_check_door_pos(const Actor* lighthouse, const Actor* player);

extern Actor_profile actor_profile_175;
