// The station master: stands on the platform, greets every player a train
// brings, walks back to his post and frees the menus, opens the travel talk
// (whose card and save steps are the station's talk procedures), and after
// a trip's save calls the train, walks the player to its door, says goodbye
// and sees the train off before the trip's scene change or the game's end.
// A field NPC of the think-table style.
#pragma once
#include "actor/structures/ac_station_master_talk.h"
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aSTM_PROFILE_ID = 74 };
enum : u16 { aSTM_NPC_ID = 0xD00E };
enum { aSTM_STEP_NUM = 23 };

// Think steps that others rely on.
enum {
    aSTM_STEP_GET_OFF_WAIT = 0,
    aSTM_STEP_TURN = 1,
    aSTM_STEP_GREET_FIRST = 2,
    aSTM_STEP_GREET_BACK = 3,
    aSTM_STEP_GREET_VISITOR = 4,
    aSTM_STEP_POST_FIRST = 5,
    aSTM_STEP_POST_FIRST_JOB = 6,
    aSTM_STEP_TO_POST_TURN = 7,
    aSTM_STEP_TO_POST = 8,
    aSTM_STEP_POST = 9,
    aSTM_STEP_POST_VISITOR = 10,
    aSTM_STEP_FIND_TRAIN = 11,
    aSTM_STEP_CALL_TRAIN = 12,
    aSTM_STEP_ARRIVE_WAIT = 13,
    aSTM_STEP_TRAIN_HERE = 14,
    aSTM_STEP_BOARD_TURN = 15,
    aSTM_STEP_LEAD = 16,
    aSTM_STEP_FACE_PLAYER = 17,
    aSTM_STEP_GOODBYE = 18,
    aSTM_STEP_IN_TRAIN = 19,
    aSTM_STEP_IN_TRAIN2 = 20,
    aSTM_STEP_SEE_OFF = 21,
    aSTM_STEP_END = 22,
};

// Talk kinds of a think step.
enum { aSTM_TALK_NONE = 0, aSTM_TALK_NORM = 1, aSTM_TALK_FORCE = 2 };

struct aSTM_think_row {
    u8 main;
    u8 init;
    u8 talk_kind;
    u8 talk_row;
    u8 resume;
};
extern const aSTM_think_row aSTM_dt_tbl[aSTM_STEP_NUM];

struct Npc_Station_Master {
    Npc_actor npc;
    // What the station's talk procedures work on: the talk procedure, the
    // train car, the step after the talk (resume_step), the music held and
    // kept, and the card check's results.
    aSTM_talk talk;
    u8 think_step;
    u8 talk_row;
    u16 saved_name_id;  // the name hidden during the goodbye; 0 none
    u8 think_main;
    u8 call_delay;
    u8 talk_kind;
    // The boarding point computed when he turns towards it.
    f32 point_x;
    f32 point_z;
};

void aSTM_actor_ct(Actor* actor, Game_play* play);
void aSTM_actor_dt(Actor* actor, Game_play* play);
void aSTM_actor_init(Actor* actor, Game_play* play);
void aSTM_actor_save(Actor* actor, Game_play* play);
void aSTM_actor_move(Actor* actor, Game_play* play);
void aSTM_actor_draw(Actor* actor, Game_play* play);

void aSTM_setup_think_proc(Actor* actor, Game_play* play, s32 step);
void aSTM_norm_talk_request(Actor* actor, Game_play* play);
void aSTM_force_talk_request(Actor* actor, Game_play* play);
void aSTM_set_norm_talk_info(Actor* actor);
void aSTM_set_force_talk_info(Actor* actor);
s32 aSTM_talk_init(Actor* actor, Game_play* play);
s32 aSTM_talk_end_chk(Actor* actor, Game_play* play);
// The file's action request: refused (0) below the pending priority.
s32 aSTM_set_request_act(Npc_Station_Master* m, u8 priority, u8 act, u8 type, s16 a, s16 b, s16 c);
void aSTM_Change_sound(Npc_Station_Master* m, u16 music);
// Both hold flags of the train control off: a train at the platform leaves
// at its departure time.
void aSTM_train_go_ok(void);
// The trip's scene change into its carriage; 1 when it was taken.
s32 aNPS2_setup_game_start(Game_play* play);

extern Actor_profile actor_profile_74;
