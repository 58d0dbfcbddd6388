// The background-effect actor (profile 119): three animated trees that cover
// a shaken or struck field tree for a moment, and its make function, which
// it publishes in clip slot 45.
#pragma once
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"
#include "libvinery/dlemu/dlemu.h"

struct Game;
struct Game_play;

enum {
    EFBG_LIVE = 0x01,
    EFBG_WOBBLE = 0x02,
    EFBG_DECORATED = 0x04,
    EFBG_PALM = 0x08,
    EFBG_CEDAR = 0x10,
    EFBG_GOLDEN = 0x20,
};
// Joints an animated tree may have: its pose tables hold this many.
enum { EFBG_JOINT_CAP = 16, EFBG_OBJECT_NUM = 3 };

struct EffectBG_object {
    cKF_SkeletonInfo_R skeleton;
    xyz_t position;
    xyz_t tip;
    s16 joint[3 + 3 * EFBG_JOINT_CAP];
    s16 morph[3 + 3 * EFBG_JOINT_CAP];
    s16 count;
    s16 life;
    s16 type;
    s16 stage;
    s16 wobble;
    s16 amplitude;
    s16 leaves;  // leaves it has shed, for the log
    u8 flags;
    s32 unit_x;
    s32 unit_z;
};

struct Effectbg_actor {
    Actor actor;
    EffectBG_object objects[EFBG_OBJECT_NUM];
    u16* tree_pal;
    u16* palm_pal;
    u16* cedar_pal;
    u16* golden_pal;
};

extern EffectBG_object* efbg_start_p;
extern Actor_profile actor_profile_119;
// The seven model sets: skeletons and animations by stage x 5 + type.
extern cKF_Skeleton_R* cherry_tree_model_tbl[16];
extern cKF_Animation_R* cherry_tree_anime_tbl[16];
extern cKF_Skeleton_R* summer_tree_model_tbl[16];
extern cKF_Animation_R* summer_tree_anime_tbl[16];
extern cKF_Skeleton_R* winter_tree_model_tbl[16];
extern cKF_Animation_R* winter_tree_anime_tbl[16];
extern cKF_Skeleton_R* summer_palm_model_tbl[16];
extern cKF_Animation_R* summer_palm_anime_tbl[16];
extern cKF_Skeleton_R* winter_palm_model_tbl[16];
extern cKF_Animation_R* winter_palm_anime_tbl[16];
extern cKF_Skeleton_R* summer_cedar_model_tbl[16];
extern cKF_Animation_R* summer_cedar_anime_tbl[16];
extern cKF_Skeleton_R* winter_cedar_model_tbl[16];
extern cKF_Animation_R* winter_cedar_anime_tbl[16];

// type 0 shake, 1 struck from the right, 2 from the left, 3 small shake,
// 4 large shake; kind -1 to 16 (stage plus family offset). Numbers outside
// those make nothing.
void Make_EffectBG(Game_play* play, s32 type, s32 kind, const xyz_t* pos);
void EffectBG_Make_Leafs(EffectBG_object* object, Game* game, s16 count, s16 leaf_type, xyz_t position);
// 1 when the item at (x, z) is a tree or a stump.
s32 EfbgBgitemTreeCheck(f32 x, f32 z);
// The block the player is in or heading into: 1 and the block, else 0.
s32 get_forward_block(s32* block_x, s32* block_z);
