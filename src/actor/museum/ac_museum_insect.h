// The museum's insect room: one actor that owns a record for each of the 48
// insect kinds (built only for the donated ones), the firefly's six lights,
// the ants, the stag beetles' skeletons and the talk at the six signs. The
// kinds' behaviours run over these records through the kind table; this
// header also holds what every behaviour shares: the straight move, the
// scare counters, the flap pulses, the terrarium's checks, the activity
// hours and the shadow.
#pragma once
#include "actors/m_actor.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/c_keyframe.h"
#include "sdk/mtx.h"
#include "services/m_debug.h"
#include "libvinery/dlemu/dlemu.h"
#include "pc_data_objects.h"

#define MUSEUM_INSECT_PROFILE 187
#define MINSECT_NUM 48
#define MINSECT_GENJI_LIGHT_NUM 6
#define MINSECT_ARI_NUM 15
#define MINSECT_TALK_MAX 9
#define MINSECT_SIGN_NUM 6
#define MINSECT_STAG_NUM 4
// A stag beetle's skeleton: four joints, with the root's translation before
// their rotations in the work tables.
#define MINSECT_STAG_JOINTS 4

// Bits of a record's `flags`.
#define MINSECT_FLAG_PRESENT 0x0001
#define MINSECT_FLAG_X_MIN 0x0002   // pushed at the low-x side (or pulled back onto a flower)
#define MINSECT_FLAG_X_MAX 0x0004
#define MINSECT_FLAG_Z_MIN 0x0008
#define MINSECT_FLAG_Z_MAX 0x0010
#define MINSECT_FLAG_GROUND 0x0020
#define MINSECT_FLAG_ROCK 0x0040
#define MINSECT_FLAG_TREE 0x0080
#define MINSECT_FLAG_FADING 0x0100  // a firefly light going out

struct Museum_insect;
typedef void (*minsect_proc)(Museum_insect* insect, Game_play* play);

// One stag beetle's skeleton: its state, two banks of joint matrices (by the
// play frame's parity), the work tables, its model and its animation.
typedef struct Museum_insect_keyframe {
    cKF_SkeletonInfo_R skeleton_info;
    TarnMtx mtx[2][MINSECT_STAG_JOINTS];
    s_xyz joint[MINSECT_STAG_JOINTS + 1];
    s_xyz morph[MINSECT_STAG_JOINTS + 1];
    cKF_Skeleton_R* model;
    cKF_Animation_R* animation;
} Museum_insect_keyframe;

// One insect, and also one firefly light or one ant. Several slots are
// generic: each behaviour says what it keeps in them. The pairs of names in
// a union are one field under the two names the behaviours use.
typedef struct Museum_insect {
    s32 type;  // insect number 0-47, the index of every per-kind table
    union {
        minsect_proc proc;  // the current state's step, or none
        minsect_proc process;
    };
    Museum_insect_keyframe* keyframe;  // stag beetles only
    union {
        f32 frame;  // animation frame or fade level
        f32 anime_frame;
    };
    union {
        f32 frame_step;  // animation step or a target value
        f32 anime_speed;
    };
    f32 scale;
    xyz_t position;  // room units, y up
    union {
        xyz_t sub_position;  // a second point: where a glide began, a ball
        xyz_t start_pos;
    };
    xyz_t velocity;  // per-frame displacement
    f32 speed;       // forward speed, units a frame
    union {
        xyz_t accel;  // y: gravity added to the velocity's y each frame
        xyz_t aim;    // or a point flown to
    };
    s32 active_start;  // second of the day the insect wakes
    s32 active_end;    // and the one it rests from
    f32 fwork[5];
    s_xyz angle;  // y is the heading: 0 faces +z, 0x4000 faces +x
    s16 timer;
    s16 swork[10];
    u16 flags;
    union {
        u16 mind_flag;  // 1 within its active hours
        u16 active;
    };
    s32 light;  // point light held (0-3), or -1
} Museum_insect;
typedef Museum_insect Museum_Insect_Prv_data;

typedef struct Museum_insect_talk_entry {
    s16 insect;
    s16 donor;  // 1-4 a player, 5 a player who has gone
} Museum_insect_talk_entry;

typedef struct Museum_insect_actor {
    Actor actor;
    Museum_insect insect[MINSECT_NUM];
    Museum_insect_keyframe kuwagata_keyframe[MINSECT_STAG_NUM];
    Museum_insect genji_light[MINSECT_GENJI_LIGHT_NUM];
    Museum_insect ari[MINSECT_ARI_NUM];
    s32 talk_count;
    s32 talk_index;
    Museum_insect_talk_entry talk_list[MINSECT_TALK_MAX];
    union {
        u16 flower_bits;  // bit i: flower i taken by a butterfly
        u16 flower_reserve;
    };
    union {
        u16 rock_bits;  // bit i: dragonfly perch i taken (6 the player's head)
        u16 rock_reserve;
    };
} Museum_insect_actor;
typedef Museum_insect_actor Museum_Insect_actor;

// A kind's row: its construct, move and draw. A row whose behaviour is not
// in the program holds none and the room leaves its insect still and unseen.
typedef struct Museum_insect_proc {
    minsect_proc ct;
    minsect_proc mv;
    minsect_proc dw;
} Museum_insect_proc;

typedef struct Museum_insect_init {
    s32 active_start;  // seconds of the day; both 0: always active
    s32 active_end;
} Museum_insect_init;

// A model of the game data: an empty list until the data fills it. Each has
// a vertex block beside it, whose address the list's first word keeps, so
// that data giving a model its own vertices can load them from there.
#define MINSECT_MODEL_VERTICES 16
#define MINSECT_MODEL(name)                                                                              \
    alignas(16) Vtx name##_v[MINSECT_MODEL_VERTICES] = {};                                               \
    static const PCDataObjectRegistration name##_v_registration(name##_v, sizeof(name##_v), 0, #name "_v"); \
    alignas(16) Gfx name[32] = {{static_cast<u64>(0xDF000000u), static_cast<u64>(gfx_addr(name##_v))}}; \
    PC_DATA_OBJECT(name)
// A kind's display-list table, ended by a null entry.
#define MINSECT_DISP_TBL(name, ...) \
    extern Gfx* const name[];       \
    Gfx* const name[] = {__VA_ARGS__, nullptr}

// The stag beetles' plain shapes (see ac_museum_insect_kuwagata.cpp): per
// beetle a joint table, one model with its vertices, and the tables of a
// small animation, all filled by the disc around the program's pointers.
#define MINSECT_KUWAGATA_COMMANDS 32
#define MINSECT_KUWAGATA_KEYS 12                                 // (frame, value, tangent) of up to four keys
#define MINSECT_KUWAGATA_CHANNELS (3 + 3 * MINSECT_STAG_JOINTS)  // the root's translation, each joint's rotation
extern cKF_Joint_R minsect_kuwagata_joints[MINSECT_STAG_NUM][MINSECT_STAG_JOINTS];
extern Gfx minsect_kuwagata_model[MINSECT_STAG_NUM][MINSECT_KUWAGATA_COMMANDS];
extern Vtx minsect_kuwagata_model_v[MINSECT_STAG_NUM][MINSECT_MODEL_VERTICES];
extern u8 minsect_kuwagata_anime_flags[MINSECT_STAG_NUM][MINSECT_STAG_JOINTS + 1];
extern s16 minsect_kuwagata_anime_keys[MINSECT_STAG_NUM][MINSECT_KUWAGATA_KEYS];
extern s16 minsect_kuwagata_anime_key_counts[MINSECT_STAG_NUM][MINSECT_KUWAGATA_CHANNELS];
extern s16 minsect_kuwagata_anime_consts[MINSECT_STAG_NUM][MINSECT_KUWAGATA_CHANNELS];
// Whether an animation that plays from a plain shape's tables stays within
// them for the skeleton (all four tables one beetle's, its keys and
// channels within their sizes); true for the game's own data.
bool minsect_kuwagata_anime_fits(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation);

extern Actor_profile actor_profile_187;
extern Museum_insect_actor* MI_Control_Actor;

extern const Museum_insect_proc minsect_proc_tbl[MINSECT_NUM];
extern const Museum_insect_init minsect_init_tbl[MINSECT_NUM];
extern const f32 minsect_scale_tbl[MINSECT_NUM];
extern const f32 minsect_shadow_scale_tbl[MINSECT_NUM];
// The kinds' display-list tables, each ended by a null entry; null for a
// kind whose models are not in the program.
extern Gfx* const* const minsect_mdl[MINSECT_NUM];

// ---- the room ------------------------------------------------------------------------------
void Museum_Insect_Actor_ct(Actor* actor, Game_play* play);
void Museum_Insect_Actor_dt(Actor* actor, Game_play* play);
void Museum_Insect_Actor_move(Actor* actor, Game_play* play);
void Museum_Insect_Actor_draw(Actor* actor, Game_play* play);
// 0 when the room parts in front of the player must fade, else 1.
s32 Museum_Insect_obstruct_draw(Game_play* play);
// The sign talk: whether the player may read sign s, the sign's list, and
// the message of the entry at talk_index (its names set in the window).
s32 Museum_Insect_Check_Talk(Game_play* play, s32 sign);
void Museum_Insect_Set_MsgInsectInfo(Museum_insect_actor* actor, s32 sign);
s32 Museum_Insect_GetMsgNo(Museum_insect_actor* actor);
void Museum_Insect_set_talk_info(Actor* actor);
void Museum_Insect_Talk_process(Museum_insect_actor* actor, Game_play* play);
// A display state as the room reads it: nibbles beyond 5 from a card read
// as a player who has gone.
s32 minsect_display_state(s32 insect);
extern const xyz_t minsect_kanban_pos[MINSECT_SIGN_NUM];
extern const s32 minsect_group_max_num[MINSECT_SIGN_NUM];
extern const s32* const minsect_group_insect_name[MINSECT_SIGN_NUM];

// ---- shared machinery ------------------------------------------------------------------------
// Debug register n (0 in normal play).
inline s16 minsect_reg(s32 n) { return debug_mode != nullptr && n >= 0 && n < DEBUG_REG_NUM ? debug_mode->r[n] : 0; }
// The straight move: velocity x, z from the heading and speed, then the
// whole velocity added to the position.
void mID_insect_moveF(Museum_insect* insect);
// The scare counters: a player running (speed above 1.4) within the radius
// adds trunc(8 d / R) to the family's counter.
void mi_semi_check_player(Museum_insect* insect, Game_play* play);
void mi_tonbo_check_player(Museum_insect* insect, Game_play* play);
void mi_batta_check_player(Museum_insect* insect, Game_play* play);
void mi_tentou_check_player(Museum_insect* insect, Game_play* play);
// The flap pulses: a count above 6 rests, then the value visits the table
// from entry 6 down to entry 0.
void mi_semi_hane_anime(Museum_insect* insect);
void mi_batta_suzumushi_hane_anime(Museum_insect* insect);
void mi_batta_hane_anime(Museum_insect* insect);
void mi_tentou_kama_anime(Museum_insect* insect);
void mi_hachi_hane_anime(Museum_insect* insect);
// The player actor, or none.
Actor* minsect_player(Game_play* play);
// Loads the current matrix as the model-view into a display list; false when
// the frame's buffer is out of room.
bool minsect_load_matrix(Game_play* play, THA_GA* list);
// Appends a call of a display list.
void minsect_call(THA_GA* list, const Gfx* dl);
// Entry n of the kind's display-list table, or null past its end.
const Gfx* minsect_model(const Museum_insect* insect, s32 n);
// The number of entries of the kind's display-list table.
s32 minsect_model_count(const Museum_insect* insect);

// ---- the terrarium's checks and hours ------------------------------------------------------------
extern const xyz_t minsect_tree_pos[9];
extern const xyz_t minsect_rock_pos[2];
void minsect_fly_BGCheck(Museum_insect* insect, f32 z_max, f32 z_min);
void minsect_garden_BGCheck(Museum_insect* insect, f32 z_max, f32 z_min);
void minsect_flower_BGCheck(Museum_insect* insect, const xyz_t* centre);
void minsect_goki_BGCheck(Museum_insect* insect);
void minsect_kanban_BGCheck(Museum_insect* insect);
void minsect_tree_ObjCheck(Museum_insect* insect);
void minsect_rock_ObjCheck(Museum_insect* insect);
void minsect_batta_ObjCheck(Museum_insect* insect);
void minsect_kani_ObjCheck(Museum_insect* insect);
// Whether the mole cricket counts among the crawlers kept apart: set by its
// behaviour while it walks above ground.
bool minsect_okera_walking(const Museum_insect* insect) __attribute__((weak));
s16 get_now_mind_flag(Museum_insect* insect);
// The activity test on a window at a second of the day.
s16 minsect_mind_at(s32 start, s32 end, s32 now);
void set_relax_active_time(Museum_insect* insect, Game_play* play);
void minsect_draw_shadow(Museum_insect* insect, Game_play* play);
// The shadow's alpha for an insect at height y above floor g under a shadow
// strength.
u8 minsect_shadow_alpha(f32 y, f32 g, u8 strength);
f32 minsect_floor_height(f32 x, f32 z);
f32 Rnd_EX_fx(f32 range);

// ---- what the kinds show of themselves -----------------------------------------------------------
// Butterflies: the flowers and tree perches, and whether one is settled on
// (or gliding onto) its place or flying in to it.
extern const xyz_t minsect_chou_flower_pos[9];
extern const xyz_t minsect_chou_tree_pos[2];
bool minsect_chou_settled(const Museum_insect* insect);
bool minsect_chou_approaching(const Museum_insect* insect);
// Dragonflies: the rock perches; the perch one holds (flying to it, gliding
// onto it or sitting on it; 6 the player's head) or -1; whether it sits or
// glides onto its perch.
extern const xyz_t minsect_tonbo_rock_pos[6];
s32 minsect_tonbo_held_perch(const Museum_insect* insect);
bool minsect_tonbo_perched(const Museum_insect* insect);
bool minsect_tonbo_landing(const Museum_insect* insect);
