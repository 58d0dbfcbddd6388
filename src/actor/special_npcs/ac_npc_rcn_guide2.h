// The first-job guide: the shop owner in his shop during a new player's
// first job hands out a chain of small jobs one at a time, gives what each
// needs, takes back and re-issues what a moved-away villager no longer
// wants, and after the last job ends the first job and sends the player out.
// An indoor NPC of the think-table style over the player's first-job record.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;
struct Quest_errand;

enum : s16 { aNRG2_PROFILE_ID = 103 };
enum : u16 { aNRG2_NPC_ID = 0xD019 };
enum { aNRG2_STEP_NUM = 10, aNRG2_JOB_NUM = 11, aNRG2_TALK_NUM = 46, aNRG2_SPEAK_NUM = 7, aNRG2_PROC_NUM = 25 };

enum {
    aNRG2_STEP_HELLO = 0,
    aNRG2_STEP_HELLO_AGAIN = 1,
    aNRG2_STEP_HELLO_CLOTHED = 2,
    aNRG2_STEP_HELLO_IMPORTED = 3,
    aNRG2_STEP_HELLO_IMPORTED_AGAIN = 4,
    aNRG2_STEP_SEND_AWAY = 5,
    aNRG2_STEP_TALK_WAIT = 6,
    aNRG2_STEP_TALK_WAIT_IMPORTED = 7,
    aNRG2_STEP_JOB_START_WAIT = 8,
    aNRG2_STEP_ALL_JOB_END = 9,
};

// The items of the jobs.
enum : u16 {
    aNRG2_WORK_CLOTH = 0x2410,
    aNRG2_SEED_FIRST = 10498,  // + 0..8
    aNRG2_SAPLING = 10496,
    aNRG2_PAPER = 8247,
    aNRG2_AXE = 8705,
    aNRG2_TOWN_MAP = 9501,
    aNRG2_STAIR_BLOCK = 0xF14A,
    aNRG2_SHOP_EXIT = 0x4081,
};
// The department store's ground floor, whose stairs he blocks.
enum { aNRG2_STORE_SCENE = 25 };

struct Npc_Rcn_Guide2 {
    Npc_actor npc;
    s32 think_step;
    s32 resume_step;
    aNPC_actor_proc think_main;
    s32 talk_idx;
    aNPC_actor_proc talk_process;
    s32 end_count;
    s32 reminded;
    // What stood on the two stair units before he blocked them; given back
    // when he goes.
    u16 stair_items[2];
    u8 stairs_blocked;
};

void aNRG2_actor_ct(Actor* actor, Game_play* play);
void aNRG2_actor_dt(Actor* actor, Game_play* play);
void aNRG2_actor_init(Actor* actor, Game_play* play);
void aNRG2_actor_save(Actor* actor, Game_play* play);
void aNRG2_actor_move(Actor* actor, Game_play* play);
void aNRG2_actor_draw(Actor* actor, Game_play* play);

void aNRG2_setup_think_proc(Actor* actor, Game_play* play, s32 step);
void aNRG2_change_talk_proc(Actor* actor, s32 n);
void aNRG2_force_talk_request(Actor* actor, Game_play* play);
void aNRG2_norm_talk_request(Actor* actor, Game_play* play);
void aNRG2_set_force_talk_info(Actor* actor);
void aNRG2_set_norm_talk_info(Actor* actor);
s32 aNRG2_talk_init(Actor* actor, Game_play* play);
s32 aNRG2_talk_end_chk(Actor* actor, Game_play* play);

// The record's job (1-11, 0 none) and its state (0 finished, 1 given, 2
// started, 3 new paper due).
s32 aNRG2_job(void);
s32 aNRG2_job_state(void);
void aNRG2_setup_job(s32 index);
void aNRG2_stepup_job(Actor* actor, s32 index);
// 1 when the player can take the current job: 10 free pockets for job 2,
// none for jobs 7, 10 and 11, one for the others.
s32 aNRG2_check_job_start(void);
void aNRG2_set_possession(void);
s32 aNRG2_cloth_check(void);
s32 aNRG2_check_upstair(Game_play* play);
void aNRG2_setup_present_map(void);
// The job after a finished one: job 10 after job 2 while the player does
// not know everyone or has not met the chief.
s32 aNRG2_next_job_index(s32 job);
// The check row of a job for the talk in step 6.
s32 aNRG2_check_row(s32 job, s32 reminded);

extern const s32 aNRG2_speak_msg[aNRG2_SPEAK_NUM];
extern const s32 aNRG2_talk_msg[aNRG2_TALK_NUM];
extern Actor_profile actor_profile_103;
