// The tailor's sewing machine and the dust cloth under its needle: the cloth
// slides round a small square and turns at its corners, the needle bobs
// except around the turns, and the tailor stops and starts both through
// clip slot 10 while she talks.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"

#define aMSN_PROFILE_ID 209
#define CLIP_MISIN 10
#define aMSN_SIDE_FRAMES 138   // frames 0-137 of one side
#define aMSN_SLIDE_END 97      // sliding on frames 0-97
#define aMSN_TURN_START 120    // turning on frames 120-137
#define aMSN_SEW_SE 72
#define aMSN_MACHINE_JOINTS 13
#define aMSN_WORK_JOINTS 17

struct aMSN_dustcloth {
    s16 moving;
    s16 counter;
    xyz_t position;
    xyz_t offset;
    s32 side;
    s16 angle;
    u32 still;        // 1 at the ends of a side: the needle stands
    u8* texture;      // a 544-byte design record (texture from byte 32)
    u8* palette;      // a shop cloth's 32-byte palette, or none for a design
};

struct aMSN_machine {
    s16 status;  // 1 run, 0 stop
    f32 speed;   // 0-1
    xyz_t position;
    f32 needle_phase;  // 0-19
    xyz_t needle_offset;
    s16 belt_scroll;
    cKF_SkeletonInfo_R skeleton;
    s_xyz joint[aMSN_WORK_JOINTS];
    s_xyz morph[aMSN_WORK_JOINTS];
    TarnMtx joint_mtx[2][16];
};

struct Misin_actor;
struct Misin_clip {
    Misin_actor* owner;
    void (*misin_stop_proc)(void);
    void (*misin_move_proc)(void);
    void (*dustcloth_stop_proc)(void);
    void (*dustcloth_move_proc)(void);
};

struct Misin_actor {
    Actor actor;
    aMSN_dustcloth cloth;
    aMSN_machine machine;
    Misin_clip clip;
};

extern const xyz_t aMSN_dustcloth_target_table[4];
extern const s16 aMSN_dustcloth_angle_table[4];

extern Actor_profile Misin_Profile;
void Misin_Actor_ct(Actor* actor, Game_play* play);
void Misin_Actor_dt(Actor* actor, Game_play* play);
void Misin_Actor_move(Actor* actor, Game_play* play);
void Misin_Actor_draw(Actor* actor, Game_play* play);

void aMSN_RequestMisinStop(void);
void aMSN_ReqeustMisinMove(void);
void aMSN_RequestDustclothStop(void);
void aMSN_RequestDustclothMove(void);

void aMSN_MoveDustcloth(Misin_actor* actor);
void aMSN_MoveMisin(Misin_actor* actor);
