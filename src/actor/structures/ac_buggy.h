// The travelling fortune-teller's wagon: a door of 17 frames that opens as
// the player comes near while the visit is open, a shut-door message while
// it is not, a glow by night and the walk-in door to its interior.
#pragma once
#include "ac_event_structure.h"

#define aBGY_PROFILE 93
#define aBGY_SHUT_MESSAGE 2005
// The event flag of the fortune-teller's open hours.
#define aBGY_OPEN_EVENT 5

enum {
    aBGY_CLOSE_WAIT = 0,
    aBGY_OPEN_WAIT = 1,
    aBGY_CLOSE_DOOR = 2,
    aBGY_OPEN_DOOR = 3,
};

extern Structure_family aBGY_family;
extern cKF_Skeleton_R cKF_bs_r_obj_s_uranai, cKF_bs_r_obj_w_uranai;
extern Door_data aBGY_buggy_door_data;
// The event flag; tests answer here.
extern s32 (*aBGY_check_event)(u32 code);

// 2 in position facing the door, 1 near, 0 away (or no player).
s32 aBGY_check_player(Structure_actor* s, Game_play* play);
