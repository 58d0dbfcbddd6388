// The present balloon: drifts into town with the wind, steers for a tree
// ahead and gets caught in it. A hard shake of that tree gives the present
// to the tree as fruit and the balloon flies off; left alone it leaves
// with the present after a while. It tells the town's balloon spawner at
// its end whether the player saw it.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"

struct Game_play;

#define aFSN_PROFILE_ID 178
#define aFSN_JOINT_NUM 16
#define aFSN_PRESENT 0x251C

enum { aFSN_BIRTH = 0, aFSN_MOVING = 1, aFSN_WOOD_STOP = 2, aFSN_ESCAPE = 3 };

struct Fuusen_actor;
typedef void (*aFSN_PROC)(Fuusen_actor* f, Game_play* play);

struct Fuusen_actor {
    Actor actor;
    s32 action;
    aFSN_PROC process;
    void* bank_data;
    s32 colour;
    s32 timer;
    s32 start_delay;
    s32 present_state;  // 0 still tied; 1 given away or kept
    s32 seen;
    s32 shake_count;
    s32 birth_side;
    s16 bob_phase;
    f32 wind_power;
    f32 height;
    u8 tree_ahead;
    cKF_SkeletonInfo_R keyframe;
    s_xyz work[aFSN_JOINT_NUM];
    s_xyz morph[aFSN_JOINT_NUM];
    TarnMtx mtx[2][aFSN_JOINT_NUM];
};

void aFSN_actor_ct(Actor* actor, Game_play* play);
void aFSN_actor_dt(Actor* actor, Game_play* play);
void aFSN_actor_move(Actor* actor, Game_play* play);
void aFSN_actor_draw(Actor* actor, Game_play* play);
void aFSN_setupAction(Fuusen_actor* f, Game_play* play, s32 action);

// The entry side of a wind heading.
s32 aFSN_birth_side(s16 wind_angle);
// The start point of a side with its spread for a frame counter and a
// random value in [0, 1).
xyz_t aFSN_birth_pos(s32 side, u32 frame, f32 random);
// Whether a balloon whose time is up leaves from where it is.
s32 aFSN_may_leave(const xyz_t* pos);
// Whether an item is a tree a balloon is caught in, and its catch point.
s32 aFSN_is_catch_tree(u16 item);
xyz_t aFSN_catch_point(const xyz_t* unit_centre, f32 ground_y, u16 item);

// Where the balloon's sound goes; tests listen here.
extern void (*aFSN_sound_trg)(u16 num, const xyz_t* pos);
