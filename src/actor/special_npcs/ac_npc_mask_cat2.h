// The passenger of the trip carriage: the masked cat, who asks the player
// to draw her a face, or someone with the train guide's looks on the phone.
// Before either talk the carriage's announcement runs the trip's game start
// on the memory card or SD card and tells its result; the passenger calls
// the conductor through the carriage now and then; after the talk the
// carriage arrives. It shares the train guides' carriage camera.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;
struct Private_info;

enum : s16 { aNM2_PROFILE_ID = 206 };
enum : u16 { aNM2_NPC_ID = 0xD076, aNM2_GUIDE_LOOK_ID = 0xD004 };

enum {
    aNM2_ACT_ANNOUNCE_START_WAIT = 0,  // masked: 0-3, the guide's looks: 4-7
    aNM2_ACT_SAVE_START_WAIT = 1,
    aNM2_ACT_SAVE_END_WAIT = 2,
    aNM2_ACT_ANNOUNCE_END_WAIT = 3,
    aNM2_ACT_ANNOUNCE_START_WAIT2 = 4,
    aNM2_ACT_SAVE_START_WAIT2 = 5,
    aNM2_ACT_SAVE_END_WAIT2 = 6,
    aNM2_ACT_ANNOUNCE_END_WAIT2 = 7,
    aNM2_ACT_WALK_DECK = 8,
    aNM2_ACT_TURN_DECK = 9,
    aNM2_ACT_KEITAI_OFF_START_WAIT = 10,
    aNM2_ACT_KEITAI_OFF_END_WAIT = 11,
    aNM2_ACT_ENTER = 12,
    aNM2_ACT_ENTER2 = 13,
    aNM2_ACT_APPROACH = 14,
    aNM2_ACT_TALK_START_WAIT = 15,
    aNM2_ACT_TALK_START_WAIT2 = 16,
    aNM2_ACT_SITDOWN_START_WAIT = 17,
    aNM2_ACT_SITDOWN = 18,
    aNM2_ACT_SDON_AND_PB_WAIT = 19,
    aNM2_ACT_DRAW_MENU_OPEN_WAIT = 20,
    aNM2_ACT_DRAW_MENU_CLOSE_WAIT = 21,
    aNM2_ACT_MSG_WIN_OPEN_WAIT = 22,
    aNM2_ACT_TALK_END_WAIT = 23,
    aNM2_ACT_SCENE_CHANGE_WAIT = 24,
    // The way out of a card that keeps failing: the last failure's message
    // ends and the game goes back to the title.
    aNM2_ACT_GIVE_UP = 25,
    aNM2_ACT_NUM = 26,
};

// Failed trip saves in a row after which the next failure's signal offers
// the title instead of another try.
enum { aNM2_SAVE_TRIES = 3 };

enum {
    aNM2_MSG_ANNOUNCE = 13743,
    aNM2_MSG_FIRST_MEET = 13298,
    aNM2_MSG_MEET_AGAIN = 13299,
    aNM2_MSG_THANKS = 12769,  // to 12771
    aNM2_MSG_BLANK = 12826,
    aNM2_MSG_GUIDE_FROM_LAND = 12916,
    aNM2_MSG_GUIDE_RESIDENT = 12917,
    aNM2_MSG_GUIDE_OTHER = 12918,
};

struct Npc_Mask_Cat2 {
    Npc_actor npc;
    s32 action_no;
    aNPC_actor_proc action_process;
    s32 camera_settled;
    s32 camera_blend_count;
    s16 sway_angle;
    s8 bounce_count;
    s8 bounce_phase;
    f32 bounce_prev;
    f32 bounce_amplitude;
    Actor* train_door;
    s32 camera_index;  // 0 ride height, 1 talk height
    f32 ground_y;
    s32 look_ahead;    // 1 while she looks down the carriage
    f32 wait_timer;    // 0.5 a frame
    s32 conductor_wait;
    s32 conductor_walk;  // the next conductor's walk, 0 or 1
    Actor* conductor;    // the conductor walking now, or none
    s32 save_failures;   // failed trip saves in a row
};

void aNM2_actor_ct(Actor* actor, Game_play* play);
void aNM2_actor_dt(Actor* actor, Game_play* play);
void aNM2_actor_init(Actor* actor, Game_play* play);
void aNM2_actor_save(Actor* actor, Game_play* play);
void aNM2_actor_move(Actor* actor, Game_play* play);
void aNM2_actor_draw(Actor* actor, Game_play* play);
void aNM2_setupAction(Actor* actor, Game_play* play, s32 action);

// 1 while the passenger is the masked cat (registered as herself), 0 for the
// guide's looks.
s32 aNM2_is_masked(Actor* actor);

// The carriage camera of one frame (speak: her speak demo runs): the blend
// onto her runs only at her seat, from action 14 on.
void aNM2_calc_camera(Npc_Mask_Cat2* c, s32 speak, f32 ground, xyz_t* center, xyz_t* eye);
void aNM2_set_camera(Actor* actor, Game_play* play);
void aNM2_set_camera_eyes(Actor* actor);
void aNM2_make_shasho(Actor* actor, Game_play* play);

// The trip save: the entry of a card result (0 saved, 1-8 the failures),
// its message and the action step from it.
s32 aNM2_save_entry(s32 result);
extern const s32 aNM2_msg_no[9];
extern const s32 aNM2_next_act_idx[9];

s32 aNM2_chk_mask_texture(void);
void aNM2_set_next_village_map(void);
void aNM2_set_slot_no_str(s32 slot, s32 n);
void aNM2_set_media_str(s32 k, s32 n);
s32 aNM2_count_player_num_nextland(u8 (*names)[6]);
s32 aNM2_count_player_num_beforeland(u8 (*names)[6]);
void aNM2_set_free_str(void);
s32 aNM2_GetBeforePrivateIdx(const Private_info* priv);
s32 aNM2_get_msg_no_mishiranuneko_talk_start(void);

void aNM2_set_talk_info_announce_start_wait(Actor* actor);
void aNM2_set_talk_info_talk_start_wait(Actor* actor);
void aNM2_set_talk_info_talk_start_wait2(Actor* actor);

extern Actor_profile actor_profile_206;
