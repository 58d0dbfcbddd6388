// actor/remote_players/: the players of a multiplayer room who stand in the
// local scene, each shown by a puppet.
//
// The puppet (profile 185): an actor that looks like a player (body, face,
// tan, clothes and design clothes), follows its remote player's position
// and facing smoothly, plays the same body and upper-body animations and
// draws what that player holds and carries. It has no collision, no control
// and no logic of its own; it removes itself when its player is no longer
// wanted in the scene.
#pragma once
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"
#include "player/m_player.h"

#include "pc_mp.h"

#define aPMP_PROFILE_ID 185
// The look buffer: face texture, face palette, cloth texture, cloth palette.
#define aPMP_FACE_TEX 3584
#define aPMP_FACE_PAL 32
#define aPMP_CLOTH_TEX 512
#define aPMP_CLOTH_PAL 32
#define aPMP_LOOK_SIZE (aPMP_FACE_TEX + aPMP_FACE_PAL + aPMP_CLOTH_TEX + aPMP_CLOTH_PAL)

struct Pc_Mp_Player_actor {
    Actor actor;
    s32 slot;
    // Body and upper body share one joint and one morph work table.
    cKF_SkeletonInfo_R body;
    cKF_SkeletonInfo_R upper;
    s_xyz joint_work[mPlayer_WORK_JOINT_NUM];
    s_xyz morph_work[mPlayer_WORK_JOINT_NUM];
    s8 part_table[mPlayer_WORK_JOINT_NUM];
    s32 part_table_no;  // -1 none loaded
    s32 body_anim;      // -1 none
    s32 upper_anim;     // -1 none
    cKF_SkeletonInfo_R item;
    s_xyz item_joint_work[mPlayer_WORK_JOINT_NUM];
    s_xyz item_morph_work[mPlayer_WORK_JOINT_NUM];
    s32 item_model;  // -1 none
    s32 item_anim;   // -1 none
    MtxF hand_mtx;
    xyz_t hand_pos;
    s32 hand_valid;
    PcMpState state;
    s32 skeleton_kind;  // 0 boy, 1 girl, -1 none
    PcMpLook look;
    s32 look_loaded;
    u32 design_changes;
    u8* look_buf;
    s32 blink;
};

// What the puppet asks of the multiplayer; the real functions unless a test
// puts its own.
struct Pc_Mp_Player_link {
    s32 (*target)(s32 slot, PcMpState* state, PcMpLook* look);
    void (*gone)(s32 slot, void* actor);
    void (*screen)(s32 slot, f32 x, f32 y);
    s32 (*design)(s32 slot, s32 index, u8* palette, const u8** texture, u32* changes);
};
extern Pc_Mp_Player_link aPMP_link;

extern Actor_profile actor_profile_185;

// One frame's step toward the target: a jump beyond 200 units across,
// else 35 % of the way in x, y and z.
void aPMP_ease(xyz_t* pos, const f32 target[3]);
// One frame's turn toward the target: a third of the way, truncated.
s16 aPMP_turn(s16 angle, s16 target);
// The body animation a movement plays when the state gives none.
s32 aPMP_anim_index(s32 move);
// Whether a frame from the state replaces the running one (`running` false:
// the animation has just started).
bool aPMP_take_frame(const cKF_FrameControl* fc, f32 frame, bool running);
// The umbrella row of a held item kind for a slot (-1 none).
s32 aPMP_umbrella_row(s32 slot, s32 kind);
