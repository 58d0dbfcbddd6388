// The radio exercise's villagers and their mayor (see ac_taisou_npc0.cpp):
// the record and the state every exerciser shares.
#pragma once
#include "ac_ev_npc.h"
#include "player_records/m_soncho.h"
#include "sound/s_audio.h"

#define aTS0_FIRST 0xD04E
#define aTS0_MAYOR 0xD078
#define aTS0_NO_LEADER 0xD053

enum : u8 {
    aTS0_STATE_FOLLOW = 0,
    aTS0_STATE_REJOIN = 1,
    aTS0_STATE_WRONG = 2,
    aTS0_STATE_NOTICE = 3,
    aTS0_STATE_SPECIAL = 4,
};

struct TaisouNpc0_actor {
    Npc_actor npc;
    s8 part;       // the music block it plays (0-9); 10 noticing, 11 standing, 12 the mayor's move
    u8 morph;      // 1 while it blends into a new animation
    u8 state;      // aTS0_STATE_*
    u8 delay;      // frames it lags behind the music
    Na_radio_counter radio;
    s32 sub_part;  // the move within the part
    f32 ratio_offset;
    s32 stamp;     // the play frame + 1 of the last control step
    mSC_talk_npc talk;
    u8 mayor_event;  // 255 until chosen
};

// The lowest id among the living exercisers (aTS0_NO_LEADER when none), how
// many live, the flag that removes them all and the one doing a wrong
// exercise.
extern u16 aTS0_leader_no;
extern s32 aTS0_count;
extern u8 aTS0_delete;
extern Actor* aTS0_wrong;
