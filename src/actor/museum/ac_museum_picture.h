// The museum's painting gallery: one actor that hangs the 15 paintings (a
// donated one shows its own model, a missing one a placeholder frame) and
// speaks a painting's name and donor when the player faces it.
#pragma once
#include "actors/m_actor.h"
#include "frame/m_play.h"

#define MUSEUM_PICTURE_PROFILE 184
#define MUSEUM_PICTURE_NUM 15

typedef struct Museum_picture_actor {
    Actor actor;
    s32 msg_no;  // the message of the talk being set up
} Museum_picture_actor;

typedef struct aMP_art_data {
    Gfx* model;
    Gfx* dummy;
    s16 cell_x;
    s16 cell_z;
} aMP_art_data;

extern const aMP_art_data aMP_art_data_table[MUSEUM_PICTURE_NUM];
extern const s32 direct_table[16];
extern const u8 aMP_window_color[4];

// Where a painting hangs, and the point before it the player talks from.
xyz_t aMP_art_position(s32 art);
xyz_t aMP_talk_position(s32 art);
s32 aMP_CheckTalkAble(const xyz_t* point, s32 direction, Game_play* play, f32 distance);
s32 aMP_CheckTalkAbleDist(s32 art, Game_play* play);
void aMP_SetTalkInfo(Actor* actor);
void Museum_Picture_Actor_move(Actor* actor, Game_play* play);
void Museum_Picture_Actor_draw(Actor* actor, Game_play* play);

extern Actor_profile actor_profile_184;
