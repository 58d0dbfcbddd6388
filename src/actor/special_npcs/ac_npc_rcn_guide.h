// The house-choice guide: on a new player's first day the shop owner calls
// the player at the station square, leads him down to the four houses, lets
// him look at them and go in, and, once the player comes out of the chosen
// house, takes the first payment through the inventory's hand-over, tells
// where his shop is and walks off. His leaving is the intro demo's signal to
// give the house. A field NPC of the think-table style.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aNRG_PROFILE_ID = 90 };
enum : u16 { aNRG_NPC_ID = 0xD014 };  // + the shop level 0-3
enum { aNRG_STEP_NUM = 20, aNRG_TALK_PROC_NUM = 7 };

enum {
    aNRG_STEP_CALL = 0,
    aNRG_STEP_CALL_IMPORTED = 1,
    aNRG_STEP_APPROACH = 2,
    aNRG_STEP_INTRODUCE = 3,
    aNRG_STEP_INTRODUCE_IMPORTED = 4,
    aNRG_STEP_TURN = 5,
    aNRG_STEP_TAKE_WITH = 6,
    aNRG_STEP_AT_HOUSES = 7,
    aNRG_STEP_CHOOSE = 8,
    aNRG_STEP_STRAYED = 9,
    aNRG_STEP_FREE_HOUSE = 10,
    aNRG_STEP_OWNED_HOUSE = 11,
    aNRG_STEP_ENTER = 12,
    aNRG_STEP_RESTART = 13,
    aNRG_STEP_OWNED_AFTER = 14,
    aNRG_STEP_PAYMENT = 15,
    aNRG_STEP_PAYMENT_IMPORTED = 16,
    aNRG_STEP_EXIT_TURN = 17,
    aNRG_STEP_EXIT = 18,
    aNRG_STEP_IDLE = 19,
};

struct Npc_Rcn_Guide {
    Npc_actor npc;
    s32 think_step;
    s32 resume_step;
    aNPC_actor_proc think_main;
    s32 talk_idx;
    aNPC_actor_proc talk_process;
    u8 second_leg;
    u8 saved_draw_extra;
    s32 shop_block_x;
    s32 shop_block_z;
};

void aNRG_actor_ct(Actor* actor, Game_play* play);
void aNRG_actor_dt(Actor* actor, Game_play* play);
void aNRG_actor_init(Actor* actor, Game_play* play);
void aNRG_actor_save(Actor* actor, Game_play* play);
void aNRG_actor_move(Actor* actor, Game_play* play);
void aNRG_actor_draw(Actor* actor, Game_play* play);

void aNRG_setup_think_proc(Actor* actor, Game_play* play, s32 step);
s32 aNRG_set_request_act(Npc_actor* npc, u8 priority, u8 act, u8 type, s16 a, s16 b, s16 c);
void aNRG_force_talk_request(Actor* actor, Game_play* play);
void aNRG_norm_talk_request(Actor* actor, Game_play* play);
void aNRG_set_force_talk_info(Actor* actor);
void aNRG_set_norm_talk_info(Actor* actor);
s32 aNRG_talk_init(Actor* actor, Game_play* play);
s32 aNRG_talk_end_chk(Actor* actor, Game_play* play);
void aNRG_demand_payment_change_talk_proc(Actor* actor, s32 n);
// Free string 6: the name of the player whose house it is.
void aNRG_set_house_master_name(s32 house);
// Free strings 1 and 2: the shop's block row and column, one digit each.
void aNRG_set_shop_address(Actor* actor);

extern Actor_profile actor_profile_90;
