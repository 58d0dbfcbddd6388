// The scolding character's underground office: the room actor that draws
// the room, flickers the television and its light, fades the door, turns
// the red alarm lamp that makes the room blink and keeps the player's
// progress through the lectures (the reset mode); and the chair beside it
// that slides back out of sight and returns. The room stands in clip slot 62
// itself; the lecturing character drives it through the aRI_ requests.
#pragma once
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"

struct Game_play;
struct Graph;
struct Private_info;

#define aRI_PROFILE_ID 255
#define aRC_PROFILE_ID 256
#define CLIP_RESETCENTER 62
#define aRI_LAMP_JOINT_NUM 8
#define aRI_DOOR_SE 65
#define aRI_TV_SE 97
#define aRI_ALARM_SE 98
#define aRC_HIDDEN_OFFSET (-130.0f)

// The reset progress byte of the player record.
#define aRI_COUNTER_MASK 0x0F
#define aRI_BIT_ADVANCE 0x20
#define aRI_BIT_FIRST_DONE 0x40
#define aRI_BIT_SECOND_STAGE 0x80

struct Resetcenter_indoor_actor {
    Actor actor;
    s32 tv_light;
    xyz_t tv_pos;
    s16 tv_phase;
    u16 tv_count;
    f32 tv_bright;
    f32 tv_dim;
    f32 door_target;
    f32 door_alpha;
    u8 lamp_on;
    u8 lamp_count;
    f32 room_r, room_g, room_b;
    s32 lamp_light;
    cKF_SkeletonInfo_R lamp;
    s_xyz lamp_work[aRI_LAMP_JOINT_NUM + 1];  // the root's translation, then each joint's rotation
    s_xyz lamp_morph[aRI_LAMP_JOINT_NUM + 1];
    TarnMtx* lamp_mtx[2];  // joint matrices of alternate frames
    s16 lamp_angle;
    u8 boots_gone;
    u8 boots2_gone;
};

struct Reset_chair_actor {
    Actor actor;
    u8 chair_action;
    u8 chair_request;
    u8 chair_step;
    s8 chair_mode;
    f32 chair_offset;
};

enum {
    aRC_ACT_WAIT,
    aRC_ACT_SAIL,
    aRC_ACT_HIDE,
    aRC_ACT_RETURN,
};

// The reset mode of a progress byte and reset count; the byte's counter is
// cleared where the rules say so.
s32 aRI_reset_mode_of(u8* progress, u8 reset_count);
void aRI_next_mode_of(u8* progress, u8 reset_count);

// The requests of the lecturing character; all answer 0 without a room.
s32 aRI_request_appear_door(void);
s32 aRI_request_disappear_door(void);
f32 aRI_get_door_alpha_percent(void);
s32 aRI_request_light_on(void);
s32 aRI_request_light_off(void);
s32 aRI_delete_boots_of_Reset(void);
s32 mRI_delete_boots_of_Racket(void);
s32 aRI_get_reset_mode(void);
s32 aRI_get_reset_mode_E(void);
void aRI_next_mode(void);
void aRI_set_resetcenter_prim_color(Graph* graph);

// The television's phase step for a flicker count.
s16 aRI_tv_step(u16 count);
// One frame of the alarm lamp against the room's own colour.
void aRI_light_move(Resetcenter_indoor_actor* room, const u8 base[3]);

// Where the sounds go (the game's by default); tests listen here.
extern void (*aRI_sound_trg)(u16 se, const xyz_t* pos);
extern void (*aRI_sys_lev_start)(u8 num);
extern void (*aRI_sys_lev_stop)(u8 num);

extern Actor_profile actor_profile_255;
extern Actor_profile actor_profile_256;
