// The ball toss by the shrine: a referee (profile 150, npc id 0xD053) who
// walks between viewing spots around the two baskets, and four throwers
// (151, 0xD054-0xD057) on two sides of two who pick up three balls near
// their side's basket and throw them in one by one. Everything is placed
// from the shrine's centre; nothing is saved.
#pragma once
#include "ac_ev_npc.h"

#define aTMN0_ID 0xD053
#define aTMN1_FIRST_ID 0xD054
#define aTMN_BALL_EFFECT 91

struct TamaireNpc0_actor;
struct TamaireNpc1_actor;
typedef void (*aTMN0_proc)(TamaireNpc0_actor* npc, Game_play* play);
typedef void (*aTMN1_proc)(TamaireNpc1_actor* npc, Game_play* play);

struct TamaireNpc0_actor {
    Npc_actor npc;
    aTMN0_proc proc;
    s32 talk_step;
    s16 timer;
    s16 shrine_x, shrine_z;
    s16 target_x, target_z;
    u8 row;
    u8 after_talk;
    u8 skip_talk;  // set on every row change: no talk is asked for in that frame
};

struct TamaireNpc1_actor {
    Npc_actor npc;
    aTMN1_proc proc;
    s32 talk_step;
    s32 msg_base;
    s16 timer;
    s16 target_x, target_z;
    s16 basket_x, basket_z;
    u8 row;
    u8 after_talk;
    u8 talk_row;
    u8 skip_talk;
    u8 balls;    // in the left hand
    u8 in_hand;  // 1 from a throw's start until the ball leaves the right hand
};

// Bit 0 side 0, bit 1 side 1: a thrower of the side picks up or throws.
extern u16 aTMN1_flag;

// The side of a thrower: bit 1 of its name.
inline s32 aTMN1_side(u16 name) { return (name >> 1) & 1; }

// Enters a row: its step, its talk, the row after a talk, its set-up; no
// talk is asked for in the frame of the change. A row outside the table
// becomes 1 (the referee) or 0 (a thrower).
void aTMN0_setup_think_proc(TamaireNpc0_actor* npc, Game_play* play, s32 row);
void aTMN1_setup_think_proc(TamaireNpc1_actor* npc, Game_play* play, s32 row);
