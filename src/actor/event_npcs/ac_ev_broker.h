// The broker of his special event (75), in two actors: outdoors (profile
// 45, NPC id 0xD001) he waits in front of his tent and, after a talk, turns
// about, walks in and stays hidden; in the tent's room (profile 85, NPC id
// 0xD013) he greets the player who comes in, follows the player about,
// describes the three goods on the floor and sells them at four times their
// price. The goods, the buyers and the sale's end are the broker record in
// the saved special event; the floor belongs to the tent room's control.
#pragma once
#include "villagers/m_npc.h"

struct Game_play;
struct Ev_Broker_actor;
struct Ev_Broker2_actor;
typedef void (*aEBRK_proc)(Ev_Broker_actor* broker, Game_play* play);
typedef void (*aEBR2_proc)(Ev_Broker2_actor* broker, Game_play* play);

struct Ev_Broker_actor {
    Npc_actor npc;
    s32 action;        // 0 wait, 1 turn, 2 enter, 3 hidden
    s32 start_action;  // what the own action's init starts
    s32 action_done;   // 255 once the own action has finished
    aEBRK_proc process;
    Actor* tent;
    u8 talk_lock;
};

struct Ev_Broker2_actor {
    Npc_actor npc;
    s32 action;  // 0-12
    aEBR2_proc process;
    u8 zone, target_zone, player_zone;
    u8 msg_flags;  // 1 the current player bought before, 2 another player did
    s16 player_angle;
    u8 good;       // the good examined, 0-2; 255 none
    u8 told_bits;  // bit n: good n was described
    Actor* player;
};

enum {
    aEBRK_PROFILE = 45,
    aEBRK_NPC_ID = 0xD001,
    aEBR2_PROFILE = 85,
    aEBR2_NPC_ID = 0xD013,
    aEBRK_EVENT = 75,
    aEBRK_TENT_PROFILE = 54,
    aEBR2_PRICE_FACTOR = 4,
};

// The tent broker's move decision by the distance to the player: 0 stand
// (nearer than 60), 1 walk (below 90), 3 run.
s32 aEBR2_decide_move(f32 distance);
// The price of a good: four times its base price.
u32 aEBR2_price(u16 good);
void aEBRK_setupAction(Ev_Broker_actor* broker, s32 action);
void aEBR2_setupAction(Ev_Broker2_actor* broker, Game_play* play, s32 action);
// The tent broker's purchase of the examined good (action 9).
void aEBR2_purchase(Ev_Broker2_actor* broker);
// The words for the good examined (sets item string 0 and free string 0).
s32 aEBR2_sell_item_msg(Ev_Broker2_actor* broker);
// The words when the player speaks to him in the tent.
s32 aEBR2_message_ctrl_msg(Ev_Broker2_actor* broker);
// The outdoor broker's words for the current player.
s32 aEBRK_talk_msg(void);
