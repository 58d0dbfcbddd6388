// The singing clay figure beside each player house: it dances faster as the
// player nears, faces the player and talks. Through its talk the owner saves
// (the figure walks the player to the house's save door), sets the house
// alarm and its message, puts an own design on the house as its mark, takes
// the money of sold items and leaves items to sell; a visitor may buy them.
// Every sub-screen is the submenu's; the figure opens it and reacts when it
// closes.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "collision/m_collision_obj.h"
#include "graphics/c_keyframe.h"

struct Game_play;

#define aHNW_PROFILE_ID 10
#define aHNW_NAME_FIRST 0xA004
#define aHNW_JOINT_NUM 8
// The unit marker the figure leaves under its feet: 0xF10E + house.
#define aHNW_UNIT_ITEM 0xF10E

// The figure's plain shape, worn until the game data gives its own: a joint
// table of mHNW_SHAPE_JOINTS joints whose joints 1 to mHNW_SHAPE_MODELS wear
// one model each (the others are bare), the models' commands and their
// vertices. `cKF_bs_r_hnw` points at the table; the pointers are the
// program's, every other byte (the counts, the joints' children and places,
// the commands, the vertices) comes from the disc.
#define mHNW_SHAPE_JOINTS 7
#define mHNW_SHAPE_MODELS 4
#define mHNW_SHAPE_COMMANDS 48
#define mHNW_SHAPE_VERTICES 32
extern cKF_Joint_R hnw_shape_joints[mHNW_SHAPE_JOINTS];
extern Gfx hnw_shape_model[mHNW_SHAPE_MODELS][mHNW_SHAPE_COMMANDS];
extern Vtx hnw_shape_model_v[mHNW_SHAPE_MODELS][mHNW_SHAPE_VERTICES];
extern cKF_Skeleton_R cKF_bs_r_hnw;

struct Haniwa_actor;
typedef void (*aHNW_PROC)(Haniwa_actor* haniwa, Game_play* play);

struct Haniwa_actor {
    Actor actor;
    cKF_SkeletonInfo_R keyframe;
    s_xyz work[aHNW_JOINT_NUM];
    s_xyz morph[aHNW_JOINT_NUM];
    s32 setup_pending;  // 2 after construction; the first set-up starts the dance
    ClObjPipe col_pipe;
    s32 action;
    aHNW_PROC process;
    f32 target_speed;
    s32 approach_side;  // -1 before the first walk request
    u16 counter;
    u8 menu_kind;   // 1 inventory, 2 alarm-message board, 23 design chooser, 31 alarm setting
    u8 house;       // 0-3
    u8 save_music;  // 1 once the save music request was pushed
    u8 alarm_kind;  // 0 after a span, 1 at a clock time
    // The talk's first message and the action it leads to, chosen when the
    // talk starts.
    s32 first_msg;
    s32 first_action;
    // Kept while the figure holds the controllers idle on the way to the
    // save door: the frames held, and whether the give-up was logged.
    u8 pad_held;
    u8 give_up_told;
    u16 pad_held_frames;
};

enum {
    aHNW_ACTION_WAIT = 0,
    aHNW_ACTION_DANCE = 1,
    aHNW_ACTION_CHECK_PROCEEDS = 2,
    aHNW_ACTION_TALK_WITH_MASTER = 3,
    aHNW_ACTION_TALK_END_WAIT = 4,
    aHNW_ACTION_MENU_OPEN_WAIT = 5,
    aHNW_ACTION_MENU_END_WAIT = 6,
    aHNW_ACTION_TALK_WITH_GUEST = 7,
    aHNW_ACTION_MENU_OPEN_WAIT_FOR_GUEST = 8,
    aHNW_ACTION_MENU_END_WAIT_FOR_GUEST = 9,
    aHNW_ACTION_ROOF_CHECK = 10,
    aHNW_ACTION_SAVE_CHECK = 11,
    aHNW_ACTION_SAVE_END_WAIT = 12,
    aHNW_ACTION_PL_APPROACH_DOOR = 13,
    aHNW_ACTION_DOOR_OPEN_WAIT = 14,
    aHNW_ACTION_DOOR_OPEN_TIMER = 15,
    aHNW_ACTION_ALARM_1 = 16,
    aHNW_ACTION_ALARM_2 = 17,
    aHNW_ACTION_NUM
};

// The money bag the proceeds are paid in above the wallet's limit.
#define aHNW_MONEY_BAG 0x2102
#define aHNW_BAG_VALUE 30000
#define aHNW_WALLET_MAX 99999
// Frames the figure holds the controllers idle before it gives the save
// walk up when the house never takes the player in.
#define aHNW_GIVE_UP_FRAMES 600

void aHNW_actor_ct(Actor* actor, Game_play* play);
void aHNW_actor_dt(Actor* actor, Game_play* play);
void aHNW_actor_init(Actor* actor, Game_play* play);
void aHNW_actor_move(Actor* actor, Game_play* play);
void aHNW_actor_draw(Actor* actor, Game_play* play);

void aHNW_setupAction(Haniwa_actor* haniwa, Game_play* play, s32 action);
// The talk's first message; the next action goes to *action. Proceeds go
// into free string 0.
s32 aHNW_decide_msg_idx_dance(Haniwa_actor* haniwa, s32* action);
// 1 when the proceeds were paid (wallet and money bags), 0 when the pockets
// lack slots for the bags (their count then goes into free string 1).
s32 aHNW_check_handOver_proceeds(Haniwa_actor* haniwa);
// -1, or the choice the player took at a continue point (clearing the
// talk's order value).
s32 aNNW_choise_check(void);
// True refuses a talk request.
s32 aHNW_check_house_door(Haniwa_actor* haniwa, Game_play* play);
void aHNW_set_save_permission(Haniwa_actor* haniwa);

// Where the figure's sounds go; tests listen here.
extern void (*aHNW_sys_sound)(u16 se);
