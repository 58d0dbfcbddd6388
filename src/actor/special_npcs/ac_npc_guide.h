// The train guide of a new player's first ride, in its two files: the ride
// of a brand-new town's first player (aNGD_, with the clock, names and town
// interview and the new town's set-up at arrival) and the ride of a further
// player moving into a town (aNG2_, name with a same-name check and sex).
// Both share the actor, its carriage camera with the rail sway, the walk to
// the deck and the phone call, the door requests, the face chosen from the
// interview's answers and bringing a player over from the earlier edition's
// town save.
#pragma once
#include "pc_types.h"
#include "save/m_card_game_start.h"
#include "villagers/m_npc.h"

struct Game_play;
struct Private_info;

enum : s16 { aNGD_PROFILE_ID = 57, aNG2_PROFILE_ID = 58 };
enum : u16 { aNGD_NPC_ID = 0xD004, aNG2_NPC_ID = 0xD005 };

// Earlier-edition player records inside the save head.
enum {
    aNGD_OLD_HEAD = 32,
    aNGD_OLD_RECORD_SIZE = 7680,
    aNGD_OLD_PLAYERS = 4,
};
// Where a record keeps what is brought over.
enum {
    aNGD_OLD_NAME = 0,
    aNGD_OLD_PLAYER_ID = 12,
    aNGD_OLD_SEX = 16,
    aNGD_OLD_FACE = 17,
    aNGD_OLD_HINT = 2757,
    aNGD_OLD_CLOTH_IDX = 2758,
    aNGD_OLD_CLOTH = 2760,
    aNGD_OLD_BIRTHDAY = 2784,
    aNGD_OLD_BYTE = 2828,
    aNGD_OLD_DESIGNS = 3136,
    aNGD_OLD_DESIGNS_SIZE = 4352,
};

struct aNGD_file;

struct Npc_Guide {
    Npc_actor npc;
    s32 action_no;
    s32 next_action_no;
    aNPC_actor_proc action_process;
    s32 camera_settled;      // 1 once the camera blended onto the guide
    s32 camera_blend_count;  // blend frames left
    s16 sway_angle;
    s8 bounce_count;
    s8 bounce_phase;
    f32 bounce_prev;
    f32 bounce_amplitude;
    s16 side_angle;
    s16 side_target;
    s16 side_step;
    s32 answer_bits;  // interview answers that pick the face
    Actor* train_door;
    s32 camera_index;  // 0 ride height, 1 talk height
    f32 ground_y;
    s32 look_ahead;  // 1 while the guide looks down the carriage
    u8 old_save[mCD_OLD_DATA_SIZE];
    s32 old_data_on;
    s32 old_player_count;
    s32 old_player_no;
    const aNGD_file* file;  // the file's tables
    u8 reserve[24];         // the class keeps the profile's size
};

// What differs between the two files.
struct aNGD_file {
    // The file's interview actions: process, init, animation and flag.
    const aNPC_actor_proc* process;
    const aNPC_actor_proc* init_proc;
    const s32 (*anime)[2];
    s32 count;        // actions in all
    s32 ride_base;    // the stand-up wait after the interview
    void (*talk_start_setup)(Actor* actor);
    s32 (*first_action)(Npc_Guide* g);  // after the turn to the player
    s32 phone_msg;
    const s32* answer_msgs;  // five messages: two for bit 8, then bits 4, 2, 1
    bool seated_waits;       // actions 4, 7 and 8 stay seated around the name menus
    void (*arrival)(Actor* actor, Game_play* play);
    // Whether a found earlier-edition save still offers a player; null: it
    // does.
    s32 (*old_data_check)(Actor* actor);
};

// Shared action numbers; the ride after the interview counts from the file's
// ride_base.
enum { aNGD_ACT_ENTER = 0, aNGD_ACT_APPROACH = 1, aNGD_ACT_TALK_START_WAIT = 2 };
enum {
    aNGD_RIDE_STANDUP_START_WAIT = 0,
    aNGD_RIDE_STANDUP = 1,
    aNGD_RIDE_MOVE_READY = 2,
    aNGD_RIDE_MOVE_TO_AISLE = 3,
    aNGD_RIDE_MOVE_TO_DOOR = 4,
    aNGD_RIDE_MOVE_TO_DECK = 5,
    aNGD_RIDE_KEITAI_ON = 6,
    aNGD_RIDE_KEITAI_TALK = 7,
    aNGD_RIDE_KEITAI_OFF = 8,
    aNGD_RIDE_OPEN_DOOR = 9,
    aNGD_RIDE_RETURN_APPROACH = 10,
    aNGD_RIDE_LAST_TALK_START_WAIT = 11,
    aNGD_RIDE_SITDOWN2_START_WAIT = 12,
    aNGD_RIDE_SITDOWN2 = 13,
    aNGD_RIDE_LAST_TALK_END_WAIT = 14,
    aNGD_RIDE_SCENE_CHANGE = 15,
    aNGD_RIDE_NUM = 16,
};
enum { aNGD_MSG_LAST_TALK = 10961 };

// The file-independent part of construction (after the engine's), the move,
// and the destruction's common part.
void aNGD_ct_common(Actor* actor, Game_play* play, const aNGD_file* file);
void aNGD_dt_common(Actor* actor, Game_play* play);
void aNGD_actor_move(Actor* actor, Game_play* play);
// The profiles' draw: the engine draws the guide through the ct data's.
void aNGD_draw_none(Actor* actor, Game_play* play);

void aNGD_setupAction(Actor* actor, Game_play* play, s32 action);

// The carriage camera: one frame of sway, jolts and side shift, and the
// centre (talking: the guide's speak demo runs this frame; ground: the
// ground height under the guide).
void aNGD_calc_camera(Npc_Guide* g, s32 talking, f32 ground, xyz_t* center, xyz_t* eye);
void aNGD_set_camera(Actor* actor, Game_play* play);
void aNGD_set_camera_eyes(Actor* actor);

void aNGD_check_talk_msg_no(Actor* actor);
void aNGD_set_pl_face_type(Actor* actor);
extern const s32 aNGD_face_type_table[16];

s32 aNGD_make_keitai(Actor* actor, Game_play* play);
s32 aNGD_chg_cond_keitai(Actor* actor, s32 mode);
void aNGD_calc_body_angl(Actor* actor, f32 x, f32 z);
void aNGD_set_default_talk_info(void);
void aNGD_set_talk_info_last_talk(Actor* actor);
void aNGD_door_request(Npc_Guide* g);

// Walking speed sets.
void aNGD_set_walk_spd(Actor* actor, Game_play* play);
void aNGD_set_walk_spd2(Actor* actor, Game_play* play);
void aNGD_set_stop_spd(Actor* actor, Game_play* play);

// The earlier edition: whether a record may be listed, the choice list, the
// choice and the copy into the current player record.
s32 aNGD_old_record_usable(const u8* record);
void aNGD_select_player_osk_init(Actor* actor, Game_play* play);
void aNGD_set_osk_player_no(Actor* actor, s32 n);
void aNGD_convert_osk_data(Actor* actor);

// The interview's common reads: the cue of the talk (order value (4, 9)),
// the continue point and the choice.
u16 aNGD_cue(void);
void aNGD_clear_cue(void);
s32 aNGD_at_continue(void);
s32 aNGD_choice(void);
// The menu the interview opened has closed (a request not yet taken counts
// as open; a refused one as closed).
s32 aNGD_menu_closed(Game_play* play);
// The current player record; null when there is none.
Private_info* aNGD_now_private(void);
// The verbose log's line of an arrival: who arrives in which town and the
// card file the town is kept in.
void aNGD_log_arrival(void);
// A sex answer: choice 0 or 1 with cue 1 or 2 (other cues keep the sex).
void aNGD_set_sex_by_cue(s32 choice, u16 cue);

// New-town file.
void aNGD_actor_ct(Actor* actor, Game_play* play);
void aNGD_actor_dt(Actor* actor, Game_play* play);
void aNGD_actor_init(Actor* actor, Game_play* play);
void aNGD_actor_save(Actor* actor, Game_play* play);
void aNGD_actor_draw(Actor* actor, Game_play* play);
void aNGD_scene_change_wait_init(Actor* actor, Game_play* play);
// The July event day from one random draw: 1-3 and 5-31, never 4.
s32 aNGD_july_event_day(f32 r);
extern const aNGD_file aNGD_new_town_file;

// Newcomer file.
void aNG2_actor_ct(Actor* actor, Game_play* play);
void aNG2_actor_dt(Actor* actor, Game_play* play);
void aNG2_scene_change_wait_init(Actor* actor, Game_play* play);
// The nearest other player with an identity: lower numbers first, then
// higher; -1 none.
s32 aNG2_other_player_no(s32 k);
void aNG2_set_other_player_name_str(void);
s32 aNG2_check_pname(void);
s32 aNG2_except_same_name_player(Actor* actor);
extern const aNGD_file aNG2_newcomer_file;
