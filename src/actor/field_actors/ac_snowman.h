// The rolling snowball of the snowman event and the snowman two of them
// make. A snowball grows as it rolls over snow and shrinks elsewhere, is
// pushed by the player, follows slopes, bounces off walls, drifts in rivers,
// sinks into holes and breaks on hard knocks. Two snowballs of different
// parts that run into each other become a snowman: the faster jumps onto
// the slower as its head. The snowball's size outlives its actor in the
// event's run-time area; a finished snowman is registered on the item layer
// when its actors end.
#pragma once
#include "pc_types.h"
#include "player_records/m_house_records_types.h"
#include "actors/m_actor.h"
#include "collision/m_collision_obj.h"

struct Game_play;
struct Gfx;

#define aSMAN_PROFILE_ID 27
#define aSMAN_NAME_PART0 0x800D
#define aSMAN_NAME_PART1 0x800E
#define aSMAN_EVENT 62
#define aSMAN_PLACE_BASE 100
#define aSMAN_ROLLED_MAX 6400.0f

// Flag bits.
#define aSMAN_FLAG_HEAD 0x1
#define aSMAN_FLAG_BREAK 0x2
#define aSMAN_FLAG_LOST 0x4
#define aSMAN_FLAG_IN_HOLE 0x8
#define aSMAN_FLAG_COMBINED 0x20
#define aSMAN_FLAG_TALK_BEGUN 0x40
#define aSMAN_FLAG_TALK_OVER 0x80
#define aSMAN_FLAG_NO_REGIST 0x100

struct Snowman_actor;
typedef void (*aSMAN_PROC)(Snowman_actor* sman, Game_play* play);

struct Snowman_actor {
    Actor actor;
    ClObjPipe pipe;
    aSMAN_PROC process;
    Actor* partner;
    xyz_t combine_step;
    xyz_t push_back;
    xyz_t regist_pos;
    f32 sink_offset;
    f32 air_start_y;
    f32 target_speed;
    f32 speed_step;
    f32 roll_speed;
    f32 size_ratio;
    f32 body_ratio;
    f32 rolled;
    f32 neck_swing;
    s32 result;
    s32 message;
    s32 part;
    s_xyz rotation;
    s_xyz ground_angle;
    s16 flags;
    s16 counter;
    s16 swing_angle;  // phase of the standing head's swing when shoved
    u8 area_owned;    // 1 while the event's run-time area keeps the size
    u8 present_pending;  // head: the present letter waits for room at the post office
};

void aSMAN_actor_ct(Actor* actor, Game_play* play);
void aSMAN_actor_dt(Actor* actor, Game_play* play);
void aSMAN_actor_move(Actor* actor, Game_play* play);
void aSMAN_actor_draw(Actor* actor, Game_play* play);

// The processes.
void aSMAN_process_normal(Snowman_actor* s, Game_play* play);
void aSMAN_process_player_push(Snowman_actor* s, Game_play* play);
void aSMAN_process_player_push_scroll(Snowman_actor* s, Game_play* play);
void aSMAN_process_swim(Snowman_actor* s, Game_play* play);
void aSMAN_process_air(Snowman_actor* s, Game_play* play);
void aSMAN_process_hole(Snowman_actor* s, Game_play* play);
void aSMAN_process_combine_head_jump(Snowman_actor* s, Game_play* play);
void aSMAN_process_combine_head(Snowman_actor* s, Game_play* play);
void aSMAN_process_combine_body(Snowman_actor* s, Game_play* play);
void aSMAN_process_normal_init(Snowman_actor* s);
void aSMAN_process_air_init(Snowman_actor* s);
void aSMAN_process_swim_init(Snowman_actor* s);
void aSMAN_process_hole_init(Snowman_actor* s);

// Radius in world units: 10 + 20 x size ratio.
f32 aSMAN_radius(const Snowman_actor* s);
// Growth: the rolled amount follows the speed and the ground; the size
// ratio, scale and shadow follow the rolled amount.
void aSMAN_calc_scale(Snowman_actor* s);
// The collision sizes from the size.
void aSMAN_calc_objChkRange(Snowman_actor* s);
// The roll angle one frame adds to the rotation.
s16 aSMAN_roll_step(const Snowman_actor* s);
// The slope acceleration of the free ball from a ground normal (none: flat).
void aSMAN_set_speed_relations_norm(Snowman_actor* s, const xyz_t* normal);
// The push's speed when it starts, from the player's speed.
f32 aSMAN_push_start_speed(f32 size_ratio, f32 player_speed);
// The push's target speed from the stick: tilt 0-1, angle difference, dash.
f32 aSMAN_push_target_speed(f32 size_ratio, f32 tilt, s16 diff, s32 dash);
// The wall response of one background check; sets the break request on a
// hard impact.
void aSMAN_wall_hit(Snowman_actor* s, u16 wall_angle);

// Combining.
s32 aSMAN_snowman_hit_check(Snowman_actor* s, Game_play* play, Actor* other);
s32 aSMAN_decide_scale_result(f32 head_scale, f32 body_scale);
s32 aSMAN_get_snowman_indx(void);
// The standing message: (choice + record) mod 3 + 3 x result + 2209; with
// no free record, the result's first standing message.
s32 aSMAN_standing_message(s32 choice, s32 record, s32 result);
s32 aSMAN_FG_Position_Get(Snowman_actor* head);
void aSMAN_process_combine_head_jump_init(Snowman_actor* head, Game_play* play);
void aSMAN_process_combine_body_init(Snowman_actor* body);
// The present letter of a perfect snowman: 1 sent, 0 kept back while the
// post office is full, -1 never (a visitor, no memory).
s32 aSMAN_SendPresentMail(void);
void aSNOWMAN_Set_PSnowman_info(Snowman_actor* head);
s32 aSNOWMAN_player_block_check(Snowman_actor* s, Game_play* play);
// The result byte of a snowman record keeps this bit while its present
// letter waits for room at the post office.
#define aSMAN_RESULT_PRESENT_PENDING 0x80

// The snowball's size ratio (0 for any other actor), read by the player.
f32 aSMAN_GetBallSize(Actor* snowball);

// The display lists of a rolling snowball (a body) and of a head.
Gfx* aSMAN_body_model(void);
Gfx* aSMAN_head_model(void);

// Where the snowball's sounds and effects go; tests listen here.
extern void (*aSMAN_sound_trg)(u16 num, const xyz_t* pos);
extern void (*aSMAN_sound_speed)(u16 num, const xyz_t* pos, f32 speed);
extern void (*aSMAN_effect)(s32 kind, xyz_t pos, s32 priority, s16 angle, Game_play* play, u16 name, s16 arg0,
                            s16 arg1);
