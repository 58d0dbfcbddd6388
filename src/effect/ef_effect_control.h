// The effect manager's published table: 18 entries that the effect control
// actor keeps right after its Actor part and publishes in clip slot 36 while
// it lives. Callers test the slot for null before calling through it.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "actors/m_actor.h"
#include "frame/m_lights.h"

struct Game;
struct eEC_Effect;

typedef struct Effect_clip {
    // Makes an effect of a kind (0-132) at a position for a requester.
    void (*effect_make_proc)(s32 kind, xyz_t position, s32 priority, s16 angle, Game* game, u16 item_name,
                             s16 arg0, s16 arg1);
    void (*effect_kill_proc)(s32 kind, u16 item_name);
    void (*vector_rotate_y_proc)(xyz_t* vector, f32 radians);
    s32 (*random_first_speed_proc)(xyz_t* out, f32 speed, f32 z_spread, f32 x_spread);
    void (*set_continious_env_proc)(eEC_Effect* effect, s16 unused, s16 frames);
    f32 (*calc_adjust_proc)(s16 now, s16 start, s16 end, f32 from, f32 to);
    void (*auto_matrix_xlu_proc)(Game* game, const xyz_t* position, const xyz_t* scale);
    void (*auto_matrix_xlu_offset_proc)(Game* game, const xyz_t* position, const xyz_t* scale, const xyz_t* offset);
    void* unused8;
    void* unused9;
    eEC_Effect* (*make_effect_proc)(s16 kind, xyz_t position, const xyz_t* offset, Game* game, const void* ct_arg,
                                    u16 item_name, s32 priority, s16 arg_a, s16 arg_b);
    void (*morph_combine_proc)(u8* out, const void* table, s16 now);
    // Starts a ramp of the effect light (colour r in the lowest byte).
    void (*regist_effect_light)(u32 colour, s16 rise_frames, s16 end_frame, u32 tag);
    void (*decide_light_power_proc)(u8* out, u32 colour, Game* game, xyz_t position, f32 near_power,
                                    f32 far_power, f32 range);
    s32 (*check_lookat_block_proc)(xyz_t position);
    // Writes the effect light's r, g, b and 0, and the registering caller's
    // tag; returns the ramp's status (0 idle, 1 rising, 2 at the target,
    // 3 falling).
    s32 (*effect_light_status)(u8* out, u32* tag);
    s32 (*special_block_center_pos_proc)(xyz_t* out, u32 block_kind);
    void (*effect_kill_all_proc)(u16 item_name);
} Effect_clip;
static_assert(sizeof(Effect_clip) == 18 * sizeof(void*), "the effect clip has 18 entries");

// ---------------------------------------------------------------- the pool

struct Actor;
struct Game_play;
struct Light_list;

#define eEC_EFFECT_NUM 100
#define eEC_KIND_NUM 133
#define eEC_PRIO_NONE 0
#define eEC_STATE_RUN 0
#define eEC_STATE_CONTINIOUS 1
#define eEC_STATE_FINISH 2
#define eEC_NO_CHAIN 255
#define eEC_KILL_NOW 65535
#define eEC_KILL_IGNORE 65534
#define eEC_REQUESTER_NONE 65535
// The requester of an effect another player's game caused, replayed here:
// it plays, but leaves the field to that player's own item changes.
#define eEC_REQUESTER_REMOTE 65534
// The death distance of kinds that never die by distance, compared by its
// bits.
#define eEC_NEVER_DIES_BITS 0xC47A0CFFu
#define eEC_NEVER_DIES __builtin_bit_cast(f32, eEC_NEVER_DIES_BITS)

// One effect slot. The 12 bytes of effect_specific belong to the kind; make
// does not clear them, so each kind's ct sets every field it later reads.
typedef struct eEC_Effect {
    s16 timer;
    s16 name;
    s16 guard;  // -1: kill, kill-all and distance death pass the slot by
    s16 arg_a;
    s16 arg_b;
    s16 reserved;
    u16 item_name;  // the requester's name, 65535 for the player or no actor
    u8 prio;
    u8 state;  // 0 running, 1 kept alive, 2 ending after a kill
    xyz_t position;
    xyz_t velocity;
    xyz_t acceleration;
    xyz_t scale;
    xyz_t offset;
    alignas(4) u8 effect_specific[12];
} eEC_Effect;
static_assert(sizeof(eEC_Effect) == 88, "effect slots are 88 bytes");

typedef void (*eEC_init_proc)(xyz_t position, s32 prio, s16 angle, Game* game, u16 item_name, s16 arg_a, s16 arg_b);
typedef void (*eEC_ct_proc)(eEC_Effect* effect, Game* game, const void* ct_arg);
typedef void (*eEC_mv_proc)(eEC_Effect* effect, Game* game);

// One effect kind: its four functions and what ends it.
typedef struct Effect_profile {
    eEC_init_proc init;
    eEC_ct_proc ct;
    eEC_mv_proc mv;
    eEC_mv_proc dw;
    u16 kill_frames;  // 65535 free at once, 65534 ignore a kill, else the ending's length
    u16 chained;      // killed along with this kind for the same requester; 255 none
    f32 death_distance;
} Effect_profile;

// The manager's global record; it outlives the actor.
typedef struct eEC_ctrl_work_t {
    s32 make_cursor;
    eEC_Effect effects[eEC_EFFECT_NUM];
    u8 status[eEC_EFFECT_NUM];  // 0 free, else the slot's priority
    Light_data light;
    Light_list* light_node;
} eEC_ctrl_work_t;
extern eEC_ctrl_work_t eEC_ctrl_work;

typedef struct Effect_Control {
    Actor actor;
    Effect_clip clip;
} Effect_Control;

extern Actor_profile actor_profile_33;
extern const Effect_profile* const profile_tbl[eEC_KIND_NUM];
extern const u8 eEC_effect_feature[eEC_KIND_NUM];
extern s32 eMH_special_point_light_num;

void eEC_actor_ct(Actor* actor, Game_play* play);
void eEC_actor_dt(Actor* actor, Game_play* play);
void eEC_actor_move(Actor* actor, Game_play* play);
void eEC_actor_draw(Actor* actor, Game_play* play);

eEC_Effect* eEC_MakeEffect(s16 kind, xyz_t position, const xyz_t* offset, Game* game, const void* ct_arg,
                           u16 item_name, s32 prio, s16 arg_a, s16 arg_b);
s32 eEC_GetEffectBuff(s32 prio);
void eEC_SetFirstOffset(eEC_Effect* effect, const xyz_t* offset);
void eEC_InitEffectControlWork(void);
void eEC_MakeEffectLight(Game* game);
void eEC_DeleteEffectLight(Game* game);
void eEC_AllEffectMove(Game* game);
s32 eEC_DistDeath(eEC_Effect* effect, Game* game, s16 guard);
// True for the kinds a requester shows over its head as a mark of its
// feelings (not the parts those marks make of themselves).
bool eEC_IsMarkKind(s32 kind);
void eEC_Name2EffectMake(s32 kind, xyz_t position, s32 prio, s16 angle, Game* game, u16 item_name, s16 arg_a,
                         s16 arg_b);
void eEC_Name2EffectKill(s32 kind, u16 item_name);
void eEC_Name2EffectKillAll(u16 item_name);
void eEC_EffectLib2Clip(Actor* actor);

// The clip published in slot 36, or null while no effect control lives.
Effect_clip* eEC_clip(void);
// Makes an effect through entry 0 of the live clip (a replaced entry sees
// the request); nothing while no clip is published.
void eEC_request(s32 kind, xyz_t position, s32 prio, s16 angle, Game* game, u16 item_name, s16 arg_a, s16 arg_b);
// Makes a slot of a kind through entry 10 of the live clip.
eEC_Effect* eEC_make_slot(s16 kind, xyz_t position, const xyz_t* offset, Game* game, const void* ct_arg,
                          u16 item_name, s32 prio, s16 arg_a, s16 arg_b);
