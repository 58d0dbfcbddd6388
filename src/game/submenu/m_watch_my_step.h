// The play scene's three small hints: the name balloon of the item the
// player shows, the hint that the camera (and a room's light) can be
// changed, and the counter of all the player's money in the shops and
// offices. The play scene builds, moves and draws them every frame.
#pragma once
#include "pc_types.h"

struct Game_play;

struct S_watch_my_step {
    f32 ofs_x;       // from the screen centre
    f32 ofs_y;       // from the screen centre, downward
    f32 rate;        // 0..1: plate size and name fade
    f32 side_x;      // 1 or -1: side of the player
    f32 side_y;      // 1 or -1: above or below
    f32 width_rate;  // (name width - 24) / 96, at least 0
    s16 step_timer;
    u16 name_item;   // the item whose name is in `name`; 0 none
    u8 state;        // mWt_BALLOON_*
    u8 name[10];     // space padded, the game's font code
    u8 draw_flag;
};

struct S_navigate {
    f32 alpha;
    s16 timer;
    u8 state;      // 0 waiting, 1 shown, 2 fading, 3 done for this scene
    u8 draw_kind;  // 0 nothing, 1 camera hint, 2 with the light-switch hint
};

struct S_mybell_conf {
    f32 alpha;
    u32 shown_money;
    s16 coin_timer;  // frames left for the coin sound
    u8 state;        // 0 waiting, 1 shown, 2 fading
    u8 draw_flag;
    u8 coin_se;      // 1 while the coin sound loops
    u8 stop_se;      // 1: play the stop sound next frame
};

enum { mWt_BALLOON_HIDDEN, mWt_BALLOON_BUBBLE1, mWt_BALLOON_BUBBLE2, mWt_BALLOON_PLATE, mWt_BALLOON_FADE };

extern S_watch_my_step watch_my_step;
extern S_navigate navigate;
extern S_mybell_conf mybell_conf;
extern u8 S_se_play_flg;

void watch_my_step_ct(void);
void watch_my_step_move(Game_play* play);
void watch_my_step_draw(Game_play* play);

void navigate_camera_ct(void);
void navigate_camera_move(Game_play* play);
void navigate_camera_draw(Game_play* play);

void mWt_mybell_confirmation_ct(void);
void mWt_mybell_confirmation_move(Game_play* play);
void mWt_mybell_confirmation_draw(Game_play* play);
void mWt_set_coin_se(s32 on);

// The wallet plus every unwrapped money bag in the pockets.
u32 mWt_get_all_money(void);
// Whether the counter belongs to the current scene; `first_five` tells
// whether it is one of the shop scenes the lottery day silences.
s32 mWt_place_chk(s32* first_five);
// Copies `len` characters of a fixed text into the space-filled name,
// never past its end.
void mWt_set_fixed_name(u8* name, s32 size, const u8* text, s32 len);
// One step of the counter toward the money: a tenth of the gap, at most
// 10,000 and at least 1 Bell.
u32 mWt_money_step(u32 shown, u32 money);
