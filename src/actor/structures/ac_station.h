// The town's station: a still building with a working clock in one of
// fifteen looks, which publishes Station_clip, through which the station
// master switches among its travel-and-save talk procedures.
#pragma once
#include "ac_structure.h"

struct aSTM_talk;

#define aSTA_PROFILE_ID 60
#define aSTA_DOOR_ITEM 0xF113
#define aSTA_TYPE_NUM 15
#define aSTA_PALETTE_FIRST 42
#define CLIP_STATION 56

typedef s32 (*aSTC_CHANGE_TALK_PROC)(aSTM_talk* master, s32 index);

// The station master's way into the talk procedures; the order is the
// interface its callers rely on.
typedef struct Station_clip {
    aSTC_CHANGE_TALK_PROC change_talk_proc;
} Station_clip;

extern Station_clip aSTC_clip;
// The three designs' low and high shadows, game data.
extern Structure_shadow_data aSTA_shadow_low_data0, aSTA_shadow_low_data1, aSTA_shadow_low_data2;
extern Structure_shadow_data aSTA_shadow_hi_data0, aSTA_shadow_hi_data1, aSTA_shadow_hi_data2;

s32 aSTC_clip_change_talk_proc(aSTM_talk* master, s32 index);
void aSTC_clip_ct(void);
void aSTC_clip_dt(void);

void aSTA_actor_ct(Actor* actor, Game_play* play);
void aSTA_actor_dt(Actor* actor, Game_play* play);
void aSTA_actor_init(Actor* actor, Game_play* play);
void aSTA_actor_move(Actor* actor, Game_play* play);
void aSTA_actor_draw(Actor* actor, Game_play* play);
// The clock hands: joint 2 turns by minus the minute angle, joint 4 by
// minus the hour angle.
int aSTA_actor_draw_before(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,
                           s_xyz* rot, xyz_t* trans);
// The look of a station type: design group 0-2 and structure palette.
s32 aSTA_design_group(s32 type);
s32 aSTA_palette(s32 type);
