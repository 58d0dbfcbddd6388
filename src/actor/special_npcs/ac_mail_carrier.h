// The mail carrier: flies into the block of the players' houses, lands in
// its centre, walks from mailbox to mailbox putting each house's post in,
// and flies off; or takes off from the post office. Talks while he walks,
// once with a music item. His save delivers whatever he did not bring.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aPMAN_PROFILE_ID = 36 };
enum : u16 { aPMAN_NPC_ID = 0xD011 };

// Actions.
enum {
    aPMAN_ENTER = 0,
    aPMAN_BREAK = 1,
    aPMAN_HOVER = 2,
    aPMAN_LANDING = 3,
    aPMAN_KYORO = 4,
    aPMAN_TURN = 5,
    aPMAN_WALK = 6,
    aPMAN_DELIVERY_TURN = 7,
    aPMAN_DELIVERY = 8,
    aPMAN_TALK_TURN = 9,
    aPMAN_TALK_END_WAIT = 10,
    aPMAN_FLY_UP = 11,
    aPMAN_EXIT = 12,
    aPMAN_EXIT_OFFICE = 13,
    aPMAN_PRESENT_START = 14,
    aPMAN_PRESENT_TAKEOUT = 15,
    aPMAN_PRESENT_WAIT = 16,
    aPMAN_ACTION_NUM = 17,
};

struct Npc_Post_Man {
    Npc_actor npc;
    aNPC_actor_proc action_process;
    u8 action_no;
    u8 after_kyoro_action;
    u8 exit_side;       // 0 west, 1 east
    s8 delivery_house;  // -1 none left
    s8 move_target;
    s8 move_current;
    u8 exiting;
    u8 talk_allowed;
    u8 talk_msg_table;  // 0 first talk of the visit
    f32 ground_y;
    u16 present_music;
};

void aPMAN_actor_ct(Actor* actor, Game_play* play);
void aPMAN_actor_dt(Actor* actor, Game_play* play);
void aPMAN_actor_init(Actor* actor, Game_play* play);
void aPMAN_actor_save(Actor* actor, Game_play* play);
void aPMAN_actor_move(Actor* actor, Game_play* play);
void aPMAN_actor_draw(Actor* actor, Game_play* play);
void aPMAN_setupAction(Actor* actor, Game_play* play, s32 action);

// 1 when the house (0-3) needs a visit.
s32 aPMAN_check_delivery(s32 house);
// The next house from delivery_house on that needs a visit; -1 none.
s32 aPMAN_set_delivery_idx(const Npc_Post_Man* carrier);
// The next route point towards delivery_house from move_current.
s32 aPMAN_set_move_idx(const Npc_Post_Man* carrier);
// The wing wind on the characters around him.
void aPMAN_eff_wings(Actor* carrier);
// The push of the wing wind at a ground-plane distance (0 from 60.0 on).
f32 aPMAN_wing_push(f32 distance);

struct aPMAN_point {
    f32 x, z;
};
extern const aPMAN_point aPMAN_move_pos[7];
extern const aPMAN_point aPMAN_mailbox_pos[4];
extern const aPMAN_point aPMAN_exit_pos[2];
extern const s8 aPMAN_move_idx[4][7];

extern Actor_profile actor_profile_36;
