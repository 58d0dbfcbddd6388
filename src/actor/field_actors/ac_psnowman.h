// A finished snowman standing on the item layer (items 0xA008-0xA010, three
// per snowman record): it draws its body and head from the record's sizes,
// talks with the words of its result and breaks when shoved too hard,
// which frees its record and takes its item off the field.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;

#define aPSM_PROFILE_ID 88
#define aPSM_NAME_FIRST 0xA008
#define aPSM_NAME_LAST 0xA010

struct Psnowman_actor {
    Actor actor;
    s32 record;
    s32 message;
    f32 head_ratio;
    f32 head_scale;
    f32 body_ratio;
    f32 body_scale;
    f32 head_height;
    f32 neck_swing;
    s16 swing_angle;
};

void aPSM_actor_ct(Actor* actor, Game_play* play);
void aPSM_actor_dt(Actor* actor, Game_play* play);
void aPSM_actor_move(Actor* actor, Game_play* play);
void aPSM_actor_draw(Actor* actor, Game_play* play);
void aPSMAN_MakeBreakEffect(Psnowman_actor* p, Game_play* play);

// The record's sizes (0-255 each) as the actor reads them.
void aPSM_set_sizes(Psnowman_actor* p, u8 head, u8 body);
