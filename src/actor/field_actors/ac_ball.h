// The town's one ball: kicked by whoever walks into it, scooped by the
// shovel, knocked by the axe; it rolls down slopes, bounces, drifts in
// water, sinks into holes and vanishes in a collapsing hole. Its position
// and kind live in the ball record of common_data, so that it comes back
// where it was left.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "collision/m_collision_obj.h"

struct Game_play;
struct Gfx;

#define aBALL_PROFILE_ID 9
#define aBALL_NAME 0x8001
#define aBALL_CLIP_SLOT 53
#define aBALL_GONE 0x10
#define aBALL_SPEED_MAX 11.0f
#define aBALL_Z_MIN 840.0f

#define aBALL_FLAG_LOST 0x1
#define aBALL_FLAG_SETTLED 0x2
#define aBALL_FLAG_SHOVEL 0x4
#define aBALL_FLAG_AXE 0x8

struct Ball_actor;
typedef void (*aBALL_PROC)(Ball_actor* ball, Game_play* play);

struct Ball_actor {
    Actor actor;
    ClObjPipe pipe;
    xyz_t push_back;
    Actor* last_kicker;
    aBALL_PROC process;
    f32 sink_offset;
    f32 target_speed;
    f32 speed_step;
    s32 kind;
    s16 counter;
    s_xyz rotation;
    s16 bounces;
    s16 flags;
    s16 kicker_time;
    s32 done;
    f32 shrink;
};

void aBALL_actor_ct(Actor* actor, Game_play* play);
void aBALL_actor_dt(Actor* actor, Game_play* play);
void aBALL_actor_move(Actor* actor, Game_play* play);
void aBALL_actor_draw(Actor* actor, Game_play* play);

void aBALL_process_ground(Ball_actor* b, Game_play* play);
void aBALL_process_air(Ball_actor* b, Game_play* play);
void aBALL_process_air_water(Ball_actor* b, Game_play* play);
void aBALL_process_ground_water(Ball_actor* b, Game_play* play);
void aBALL_process_reset_hole(Ball_actor* b, Game_play* play);
void aBALL_process_ground_init(Ball_actor* b, Game_play* play);
void aBALL_process_air_init(Ball_actor* b, Game_play* play);
void aBALL_process_reset_hole_init(Ball_actor* b);

// A random place for a new ball: 1 and the centre of a free unit.
s32 aBALL_Random_pos_set(xyz_t* pos);
// One kick or push by an actor that touched the ball.
void aBALL_kick(Ball_actor* b, Actor* kicker);
// The landing bounce and the wall response of one background check, with
// the vertical velocity before the check.
void aBALL_bounce(Ball_actor* b, f32 vy_before, bool in_water);
void aBALL_wall(Ball_actor* b, u16 wall_angle);
// The shovel's and the axe's hits, taken by the status check.
void aBALL_status_check(Ball_actor* b, Game_play* play);
// The roll one frame adds to the rotation.
s16 aBALL_roll_step(const Ball_actor* b);
// Whether a stored ball position can be used (card data may hold anything).
s32 aBALL_pos_usable(const xyz_t* pos);
Gfx* aBALL_model(s32 kind);

// Where the ball's sounds and effects go; tests listen here.
extern void (*aBALL_sound_speed)(u16 num, const xyz_t* pos, f32 speed);
extern void (*aBALL_sound_trg)(u16 num, const xyz_t* pos);
extern void (*aBALL_effect)(s32 kind, xyz_t pos, s32 priority, s16 angle, Game_play* play, u16 name, s16 arg0,
                            s16 arg1);
