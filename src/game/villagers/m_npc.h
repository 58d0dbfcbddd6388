// The villager engine as its callers see it: the per-file construction
// record, the draw record, the function table published in clip slot 16 and
// the record every NPC actor begins with.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"
#include "collision/m_collision_obj.h"

#include <cstddef>

struct Animal_info;
struct Npc_list;
struct Event_npc;
struct Mask_npc;
struct Game_play;
struct Actor_dlftbl;

typedef void (*aNPC_actor_proc)(Actor* actor, Game_play* play);
typedef s32 (*aNPC_talk_proc)(Actor* actor, Game_play* play);
// An NPC's own schedule, think or act step, called with a phase.
typedef void (*aNPC_phase_proc)(Actor* actor, Game_play* play, s32 phase);

// One static record per NPC file.
typedef struct Npc_ct_data {
    aNPC_actor_proc move;
    aNPC_actor_proc draw;
    s32 schedule_kind;  // 0 none, 1 own time table, 2 stand, 3 wander, 4 walk-wander, 5 own special
    aNPC_actor_proc talk_request;
    aNPC_talk_proc talk_init;
    aNPC_talk_proc talk_end_chk;
    u8 flag;
} Npc_ct_data;

enum { aNPC_CLASS_AREA_NUM = 9, aNPC_CLASS_AREA_SIZE = 3584 };
// Joints a skeleton of an NPC may have: the hat is worn on joint 25.
enum { aNPC_JOINT_MAX = 27, aNPC_JOINT_WORK = (aNPC_JOINT_MAX + 1) * 3 };
enum { aNPC_ANIME_NUM = 252 };

// A model's draw record, copied from the engine's table for an NPC id (or
// filled for an added villager). The second value is the object id of the
// model's bank.
typedef struct Npc_draw_data {
    s16 model_kind;
    s16 model_bank;
    cKF_Skeleton_R* skeleton;
    s32 values[3];  // values[1] < 0: no extra textures
    f32 scale;
    u8 race_bytes[2];
    u16 race_words[2];
    const u16* palette;
    const u8* textures[8];
    const u8* extra_textures[6];
    const u8* after_textures;
    u8 umbrella;
    u8 look_variant;
    s16 draw_extra;
    u16 accessory_kind;   // 0xFFFF none
    u16 accessory_value;  // the joint it is worn on
} Npc_draw_data;

// What an action request carries.
typedef struct Npc_request_data {
    u8 kind;
    u8 zero;
    u16 id;
    s16 x;
    s16 z;
    s16 zero2;
    s16 stop_dist;  // 0 means 72
} Npc_request_data;
static_assert(sizeof(Npc_request_data) == 12, "request data is 12 bytes");

typedef struct Npc_clip {
    // Makes an NPC at the centre of a unit (index -1, block -1: the maker places it); 1 when made.
    s32 (*setupActor_proc)(Game_play* play, u16 npc_id, s32 villager_index, s16 arg1, s16 arg2, s32 block_x,
                           s32 block_z, s32 unit_x, s32 unit_z);
    void* (*get_actor_area_proc)(size_t size, const char* name, s32 flag);
    void (*free_actor_area_proc)(Actor* actor);
    void (*free_overlay_area_proc)(Actor_dlftbl* row);
    void (*dma_draw_data_proc)(Npc_draw_data* out_record, u16 npc_id);
    void (*rebuild_dma)(void);
    s32 (*actor_birth_check)(Actor* actor, Game_play* play);
    void (*actor_ct)(Actor* actor, Game_play* play, const Npc_ct_data* ct);
    aNPC_actor_proc actor_dt;
    aNPC_actor_proc actor_save;
    aNPC_actor_proc actor_init;
    aNPC_actor_proc actor_move;
    aNPC_actor_proc actor_move_show_before;
    aNPC_actor_proc actor_move_show_after;
    aNPC_actor_proc actor_draw;
    void (*Animation_init)(Actor* actor, s32 animation, s32 flag);
    void (*chg_schedule)(Actor* actor, Game_play* play, s32 schedule);
    void (*set_dst_pos)(Actor* actor, f32 x, f32 z);
    s32 (*think_proc)(Actor* actor, Game_play* play, s32 think, s32 phase);
    s32 (*set_head_request)(Actor* actor, u8 priority, u8 sub_priority, Actor* target, const xyz_t* position);
    void (*talk_demo_proc)(Actor* actor);
    void (*set_start_pos)(Actor* actor);
    void (*make_accessory)(Actor* actor, Game_play* play, s32 tool_kind, s32 value);
    void (*set_insect_actor)(Actor* villager, Actor* insect);
    void (*set_attention_request_proc)(s32 kind, Actor* actor, const xyz_t* position);
    void (*regist_talk_actor_list)(Actor* villager, Actor* partner);
    Actor* (*get_talk_actor_list)(s32 index);
    s32 (*get_demo_kind)(Actor* villager);
    s32 (*chk_group_talk)(Actor* villager);
    void (*group_talk_chg_actor)(void);
    s32 (*request_house)(Actor* villager, Game_play* play, s32 value);
    // Asks the villager to call the player over and say the message; 1 taken.
    s32 (*force_call_req_proc)(Actor* villager, s32 msg_no);
    // The attention the villagers turn to, copied from the request each frame.
    u8 attention_kind;
    Actor* attention_actor;
    xyz_t attention_point;
} Npc_clip;

// Condition bits: each set bit switches an engine step off.
enum {
    aNPC_COND_RANGE_CHECK = 0x1,
    aNPC_COND_RANGE_REVISE = 0x2,
    aNPC_COND_NO_VERTICAL = 0x4,
    aNPC_COND_NO_OBJ_COLLISION = 0x8,
    aNPC_COND_NO_BG_CHECK = 0x10,
    aNPC_COND_NO_FORWARD_CHECK = 0x20,
    aNPC_COND_NO_UMBRELLA = 0x40,
    aNPC_COND_NO_TALK_REQUEST = 0x80,
    aNPC_COND_NO_HEAD_REQUEST = 0x100,
    aNPC_COND_NO_ENTRANCE = 0x200,
    aNPC_COND_NO_TEXTURE_ANIME = 0x400,
    aNPC_COND_NO_ANIME_SE = 0x800,
    aNPC_COND_NO_FEEL = 0x1000,
    aNPC_COND_NO_RANGE_REVISE2 = 0x2000,
    aNPC_COND_NO_FOOTSTEP = 0x4000,
    aNPC_COND_NO_CROSS_TEST = 0x8000,
};

// The record every NPC actor begins with. An NPC file's class appends its
// own fields behind it; the class size of its profile is the sizeof of that
// struct.
typedef struct Npc_actor {
    Actor actor;
    Animal_info* animal_info;   // null for a special NPC without a borrowed record
    Animal_info* animal_info2;  // kept equal to animal_info
    Npc_list* npc_list;
    Event_npc* event_npc;
    Mask_npc* mask_npc;
    u16 name_id;  // the id whose name the talk window shows
    s32 anime_state;  // 0 running, 1 a one-shot animation ended, 2 a loop wrapped
    s32 anime_no;
    f32 anime_speed;  // 0.5 normal
    u8 keep_anime_speed;
    cKF_SkeletonInfo_R body_skeleton;
    u8 second_anime_kind;  // 0 none, 1-3 the secondary animations 246-248
    aNPC_phase_proc special_schedule_proc;
    aNPC_phase_proc special_think_proc;
    aNPC_phase_proc special_act_proc;
    u8 schedule_index;  // 255 none
    u8 schedule_sub;
    s32 think_interrupts;
    s32 think_idx;
    u8 think_done;
    u8 think_check_flags;
    u8 action_priority;
    u8 action;  // 255 none
    u8 action_step;  // 255 ended
    u8 action_type;
    u8 prev_action;
    u8 prev_action_step;
    u8 action_changed;
    u8 act_obj_kind;  // 1 player, 3 actor by id, 6 world actor, 7 insect, 8 fish shadow
    u16 act_obj_id;
    Actor* act_obj;
    u8 request_priority;
    u8 request_act;
    u8 request_type;
    Npc_request_data request_data;
    f32 eye_height;
    xyz_t shadow_pos;
    u8 hide_now;
    u8 hide_request;
    u8 talk_state;      // 0 none, 1 a talk demo began, 2 the talk action runs
    u8 talk_direction;  // low nibble head, high nibble body
    u32 condition_flags;
    Actor* talk_partner;
    Actor* partner;  // the other villager it is engaged with
    s32 greeting_timer;  // -1 never greets
    u8 force_call_state;
    u16 head_step_x;
    u16 head_step_y;
    s16 head_angle_x;
    u16 look_range;
    u8 head_fix;  // 1 holds the head's x angle, 2 its y angle
    u8 head_request_priority;
    u8 head_request_kind;  // 1 a target actor, 2 head_request_pos
    xyz_t head_request_pos;
    u8 range_kind;  // 3 keeps the NPC in its range
    u8 range_mode;  // 0 home block, 1 the circle, 2 off the border units
    f32 range_centre_x;
    f32 range_centre_z;
    f32 range_radius;
    u8 bg_check_mode;  // 0 none, 1 ground, 2 ground and walls, 3 also the scene's boundary
    f32 bg_check_radius;
    u8 bg_check_result;  // bits 1 and 2: blocked on one side
    s16 target_angle;
    s16 turn_step;
    s_xyz base_angle;
    f32 speed_target;
    f32 speed_accel;
    f32 speed_decel;
    f32 time_scale;
    f32 dst_x;
    f32 dst_z;
    f32 avoid_x;
    f32 avoid_z;
    f32 move_dst_x;
    f32 move_dst_z;
    s16 walk_timer;
    u8 talk_area;
    f32 talk_range;
    aNPC_actor_proc talk_request_proc;
    aNPC_talk_proc talk_init_proc;
    aNPC_talk_proc talk_end_check_proc;
    u8 wait_loops;
    s16 voice_melody;
    u16 sound_npc_id;
    s16 melody_inst;  // instrument of the hummed melody; 0 none
    s32 feel_timer;
    Actor* insect;  // the flea riding on the villager; null when free
    u8 no_umbrella;
    u16 umbrella;
    u8 talk_act;
    u8 talk_turn_mode;
    s16 talk_anime;
    s16 wait_anime;
    u8 record_last_talk;
    Actor* handover_item;
    Actor* right_hand_item;
    xyz_t right_hand_pos;
    Actor* left_hand_item;  // not deleted with the NPC
    u16 held_item;
    u8 held_item_present;
    u8 own_matrix;
    s16 draw_extra;
    u8 look_variant;
    ClObjPipe col_pipe;
    u8 pestered_count;
    u8 pestered_flag;
    u8 eye_tex;
    u8 mouth_tex;

    // ---- the engine's own ----
    cKF_SkeletonInfo_R second_skeleton;     // the secondary animations
    cKF_SkeletonInfo_R extra_skeletons[2];  // further layers of the model
    s16 joint_work[4][aNPC_JOINT_WORK];
    s16 morph_work[4][aNPC_JOINT_WORK];
    Npc_draw_data draw_data;
    s16 draw_bank;  // the object bank of the model; -1 none
    u8 has_model;
    u8 shadow_kind;
    s32 accessory_kind;
    s32 accessory_value;
    Actor* accessory;
    u32 saved_condition_flags;
    u8 head_request_sub;
    Actor* head_target;
    s16 head_angle_y;
    u16 force_call_timer;
    const Npc_ct_data* ct_data;
    u8 inited;
    // ---- the engine's behaviour ----
    Npc_request_data action_data;  // what the running action was requested with
    s16 action_timer;
    u8 action_sub;
    u8 think_step;
    s16 think_timer;
    u8 talk_group;    // 1 while this NPC talks in a group
    u8 talk_flags_saved;
    s32 force_call_msg;  // the message of the forced call asked for
    u16 handover_item_no;  // row 5 of the order table when the hand-over was asked for
    u16 handover_kind;
    u16 handover_arg;
    u16 emotion;      // the emotion mark the talk asked for last; 0 none
    u16 feel;         // the feeling the talk asked for and its parameter
    u16 feel_param;
    // The emotion mark the talk asked for, shown over the head at the next
    // draw, and the one shown last (each the effect kind + 1, 0 none): a
    // looping mark lasts until the next mark or the talk's end.
    u16 mark_request;
    u16 mark_shown;
    xyz_t head_pos;  // where the last draw put the head
    u8 reserve[387];  // room for fields the engine adds later
} Npc_actor;
static_assert(sizeof(Npc_actor) == 3440, "NPC classes begin with 3,440 bytes of engine record");

// Where the fields NPC files use lie in the record, in their order.
struct Npc_actor_field {
    const char* name;
    size_t offset;
};
#define aNPC_FIELD(f) {#f, offsetof(Npc_actor, f)}
inline constexpr Npc_actor_field aNPC_caller_fields[] = {
    aNPC_FIELD(animal_info), aNPC_FIELD(npc_list), aNPC_FIELD(event_npc), aNPC_FIELD(mask_npc),
    aNPC_FIELD(name_id), aNPC_FIELD(anime_state), aNPC_FIELD(anime_no), aNPC_FIELD(anime_speed),
    aNPC_FIELD(keep_anime_speed), aNPC_FIELD(body_skeleton), aNPC_FIELD(second_anime_kind),
    aNPC_FIELD(special_schedule_proc), aNPC_FIELD(special_think_proc), aNPC_FIELD(special_act_proc),
    aNPC_FIELD(schedule_index), aNPC_FIELD(think_interrupts), aNPC_FIELD(action_priority), aNPC_FIELD(action),
    aNPC_FIELD(action_step), aNPC_FIELD(act_obj_kind), aNPC_FIELD(act_obj), aNPC_FIELD(request_priority),
    aNPC_FIELD(request_act), aNPC_FIELD(request_type), aNPC_FIELD(request_data), aNPC_FIELD(eye_height),
    aNPC_FIELD(shadow_pos), aNPC_FIELD(hide_now), aNPC_FIELD(hide_request), aNPC_FIELD(talk_state),
    aNPC_FIELD(talk_direction), aNPC_FIELD(condition_flags), aNPC_FIELD(talk_partner),
    aNPC_FIELD(greeting_timer), aNPC_FIELD(force_call_state), aNPC_FIELD(head_step_x),
    aNPC_FIELD(head_angle_x), aNPC_FIELD(look_range), aNPC_FIELD(head_fix), aNPC_FIELD(head_request_priority),
    aNPC_FIELD(head_request_pos), aNPC_FIELD(range_kind), aNPC_FIELD(range_mode), aNPC_FIELD(range_radius),
    aNPC_FIELD(bg_check_mode), aNPC_FIELD(bg_check_result), aNPC_FIELD(target_angle), aNPC_FIELD(turn_step),
    aNPC_FIELD(base_angle), aNPC_FIELD(speed_target), aNPC_FIELD(time_scale), aNPC_FIELD(dst_x),
    aNPC_FIELD(walk_timer), aNPC_FIELD(talk_request_proc), aNPC_FIELD(talk_end_check_proc),
    aNPC_FIELD(wait_loops), aNPC_FIELD(voice_melody), aNPC_FIELD(melody_inst), aNPC_FIELD(feel_timer),
    aNPC_FIELD(insect), aNPC_FIELD(no_umbrella), aNPC_FIELD(talk_act), aNPC_FIELD(talk_anime),
    aNPC_FIELD(wait_anime), aNPC_FIELD(handover_item), aNPC_FIELD(right_hand_item),
    aNPC_FIELD(left_hand_item), aNPC_FIELD(own_matrix), aNPC_FIELD(draw_extra), aNPC_FIELD(look_variant),
    aNPC_FIELD(col_pipe), aNPC_FIELD(pestered_count), aNPC_FIELD(mouth_tex),
};
#undef aNPC_FIELD

// The NPC record of an actor of the NPC part; null for any other actor.
inline Npc_actor* mNpc_NpcActor(const Actor* actor) {
    return actor != nullptr && actor->part == ACTOR_PART_NPC
               ? reinterpret_cast<Npc_actor*>(const_cast<Actor*>(actor))
               : nullptr;
}
// Its villager record, null without one.
inline Animal_info* mNpc_NpcAnimalInfo(const Actor* actor) {
    const Npc_actor* npc = mNpc_NpcActor(actor);
    return npc != nullptr ? npc->animal_info : nullptr;
}
