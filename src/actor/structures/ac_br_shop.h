// The travelling broker's tent: a cloth door of 17 frames, open while the
// sale runs and shut before and after it (with a message at the shut door),
// a glow by night and the walk-in door to its interior. It keeps the unit in
// front of its door clear and lives only while the player is in its block.
#pragma once
#include "ac_event_structure.h"

#define aBRS_PROFILE 54
#define aBRS_ITEM 0x5826
#define aBRS_SHUT_MESSAGE 2005
// The event flag of the broker's sale.
#define aBRS_SALE_EVENT 2
// The special event the sale is, marked over once sold out.
#define aBRS_SOLDOUT_EVENT 75
#define aBRS_SOLD_OUT 3

enum {
    aBRS_CLOSE_WAIT = 0,
    aBRS_OPEN_WAIT = 1,
    aBRS_CLOSE_DOOR = 2,
    aBRS_OPEN_DOOR = 3,
};

extern Structure_family aBRS_family;
extern cKF_Skeleton_R cKF_bs_r_obj_s_yamishop, cKF_bs_r_obj_w_yamishop;
extern Door_data aBRS_br_shop_door_data;
// The event flag; tests answer here.
extern s32 (*aBRS_check_event)(u32 code);

// 1 shut, 2 open.
s32 aBRS_open_check(Structure_actor* s);
// The player facing into the door near its front.
s32 aBRS_check_player(Structure_actor* s, Game_play* play);
