// actor/insects/: the insects of the outdoor town and the world managers
// around them: the insect manager and its record (this header), the set
// manager, insect spawning, the weather manager and its particles, the ant
// and the bee swarm.
//
// Every insect lives in one manager actor (profile 59) that owns 33 insect
// records, runs each one's behaviour program once a frame, draws them all
// and decides when one leaves. The insects are not on the play scene's actor
// lists: each is an Actor set up from a private dummy profile and driven only
// by the manager. Everyone else reaches them through the manager's clip.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "collision/m_collision_obj.h"
#include "frame/m_lights.h"
#include "sdk/mtx.h"

struct Game_play;
struct Insect_actor;

#define INSECT_PROFILE 59
#define CLIP_INSECT 31

// Kinds 0-47 are the collectable insects, 48 the spirit of the spirit event.
#define aINS_KIND_NUM 49
#define aINS_KIND_SPIRIT 48
#define aINS_ITEM_BASE 0x2D00  // item number of kind k: 0x2D00 + k
#define aINS_SLOT_NUM 33       // slots 0-31 for the town's insects, 32 for the last-slot requests
#define aINS_LAST_SLOT 32
#define aINS_PROGRAM_NUM 16

// insect_flags
#define aINS_FLAG_REMOVE 0x01       // vanish at the next cull check
#define aINS_FLAG_NO_CATCH 0x02     // never offered to the net
#define aINS_FLAG_ESCAPE 0x04       // flying off
#define aINS_FLAG_LIFE_OVER 0x08    // time is up: the program starts its flight
#define aINS_FLAG_EDGE_WALL 0x10    // keep inside the block edge walls

// Player actions reported to the insects (pl_act).
enum aINS_pl_action : s32 {
    aINS_PL_ACT_NONE = 0,
    aINS_PL_ACT_AXE_REBOUND = 1,
    aINS_PL_ACT_SHOVEL_REBOUND = 2,
    aINS_PL_ACT_SHOVEL_DIG = 3,
    aINS_PL_ACT_TREE_SHAKE = 4,
};

// The shapes a program's routines take. A program's init is installed as the
// insect's Actor move routine (mActor_proc, called with the insect's Actor and
// the play scene); it sets the insect up, writes `item`, and replaces itself
// with the program's own move routine.
typedef void (*aINS_position_proc)(Insect_actor* insect);
typedef void (*aINS_action_proc)(Insect_actor* insect, Game_play* play);

// One insect. The holder of an insect (the player's net, a villager's hand)
// sets `held` and `held_mtx` every frame it holds it; the manager's draw
// clears `held` after drawing. The actor argument (actor.arg) is 1 for an
// insect the player put back or the net handed back: it leaves as soon as it
// is out of view.
typedef struct Insect_actor {
    Actor actor;
    MtxF held_mtx;  // only the translation is used
    s32 held;
    u32 exist;  // 1 live, 0 free slot
    s32 type;   // kind 0-48
    aINS_position_proc position_proc;
    s32 action;
    aINS_action_proc action_proc;
    f32 anime_frame;   // twice its integer part is the first part drawn
    f32 anime_frame2;  // kind 27: its integer part is the second part drawn
    f32 speed_step;    // speed moves toward target_speed by half of this a frame
    f32 target_speed;
    f32 patience;  // 0-100: how disturbed the insect is
    ClObjPipe pipe;
    f32 bg_range;
    f32 bg_offset;
    s32 bg_type;  // terrain check mode 0-4
    s16 item;     // 0x2D00 + kind
    u8 insect_flags;
    s32 life_time;
    s32 alpha_time;
    s32 s32_work0;
    s32 s32_work1;
    s32 s32_work2;
    s32 s32_work3;
    s32 s32_work4;
    s32 s32_work5;
    union {
        Actor* actor;
        s64 value;
    } work_ptr;
    f32 f32_work0;
    f32 f32_work1;
    f32 f32_work2;
    f32 f32_work3;
    s32 alpha;   // 0-255 (kind 42: a percentage 0-100)
    s32 alpha2;  // kind 27: alpha of the second part
    s32 alpha3;  // kind 27: taken off alpha and alpha2 while fading
    s16 bg_ut_x;
    s16 bg_ut_z;
    Light_data light;
    Light_list* light_node;
    s32 light_state;
    s16 light_angle;
    s16 light_work;
} Insect_actor;

// A request to create an insect.
typedef struct Insect_make_data {
    s32 kind;
    xyz_t position;
    s32 extra;  // low 16 bits become the actor argument
    Game_play* game;
} Insect_make_data;

// The manager's clip (clip slot 31). Callers test the slot for presence first.
typedef struct Insect_clip {
    Actor* (*make_insect)(Insect_make_data* data, s32 last_slot);
    void (*make_ant)(Insect_make_data* data, s8 block_x, s8 block_z);
    void* unused;
    void (*destruct)(Actor* insect, Game_play* play);
    Actor* (*make_actor)(Game_play* play, s32 kind, xyz_t position);
    void (*set_pl_act_tim)(s32 action, s32 unit_x, s32 unit_z);
    s32 (*chk_live_insect)(s32 block_x, s32 block_z, Game_play* play);
    Actor* (*search_near_insect)(Game_play* play, f32 x, f32 z);
    s32 pl_act;
    s32 pl_act_ut_x;
    s32 pl_act_ut_z;
    aINS_position_proc position_move;
    s32 ant_request;
    Insect_make_data ant_make_data;
    s8 ant_block_x;
    s8 ant_block_z;
} Insect_clip;

// The manager actor: its Actor base, then the 33 slots.
typedef struct Insect_ctrl_actor {
    Actor actor;
    Insect_actor insects[aINS_SLOT_NUM];
} Insect_ctrl_actor;

extern Insect_clip aINS_clip;
extern Actor* aINS_ctrlActor;
extern Actor_profile Insect_Profile;

// Tables by kind (0-48).
extern const u8 aINS_program_type[aINS_KIND_NUM];
extern const u8 catch_lv_data[aINS_KIND_NUM];
extern const u8 catch_range_type[aINS_KIND_NUM];
extern const u8 shadow_type[aINS_KIND_NUM];
extern const u8 yspd_calc_flg[aINS_KIND_NUM];
extern const f32 catch_ME_data[4];
extern const f32 shadow_scale_table[4];
extern const f32 calc_table[5];
// The programs' init routines by program number.
extern const mActor_proc aINS_program_dlftbl[aINS_PROGRAM_NUM];

// The clip's routines.
Actor* aINS_make_insect(Insect_make_data* data, s32 last_slot);
void aINS_make_ant(Insect_make_data* data, s8 block_x, s8 block_z);
void aINS_destruct(Actor* insect, Game_play* play);
Actor* aINS_make_actor(Game_play* play, s32 kind, xyz_t position);
void aINS_set_pl_act_tim(s32 action, s32 unit_x, s32 unit_z);
s32 aINS_chk_live_insect(s32 block_x, s32 block_z, Game_play* play);
Actor* aINS_search_near_insect(Game_play* play, f32 x, f32 z);
void aINS_position_move(Insect_actor* insect);

// The insect's kind as the net reads it: above 48 counts as 1.
s32 aINS_GetInsectKind(Actor* insect);

// The programs' init routines (aINS_program_dlftbl), each built with its program.
void aICH_actor_init(Actor* insect, Game_play* play);
void aIBT_actor_init(Actor* insect, Game_play* play);
void aITB_actor_init(Actor* insect, Game_play* play);
void aITT_actor_init(Actor* insect, Game_play* play);
void aIHT_actor_init(Actor* insect, Game_play* play);
void aISM_actor_init(Actor* insect, Game_play* play);
void aIKB_actor_init(Actor* insect, Game_play* play);
void aIGK_actor_init(Actor* insect, Game_play* play);
void aIHD_actor_init(Actor* insect, Game_play* play);
void aIAB_actor_init(Actor* insect, Game_play* play);
void aIKA_actor_init(Actor* insect, Game_play* play);
void aIDG_actor_init(Actor* insect, Game_play* play);
void aIKR_actor_init(Actor* insect, Game_play* play);
void aIMN_actor_init(Actor* insect, Game_play* play);
void aIKN_actor_init(Actor* insect, Game_play* play);
void aINM_actor_init(Actor* insect, Game_play* play);

// The display list a kind draws for a part (its model table), or none when the
// part lies outside the kind's table.
struct Gfx;
const Gfx* aINS_model(s32 kind, s32 part);
