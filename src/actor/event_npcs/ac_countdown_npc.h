// The new-year countdown's two NPC kinds: the one who counts the minutes
// down, freezes the player at midnight and starts the fireworks (profile
// 144), and the revellers who turn to the front in the last minute, fire
// their crackers after midnight and clap (profile 145).
#pragma once
#include "ac_ev_npc.h"

#define aCD_EVENT 64
#define aCD_STARTED_BIT 8
#define aCD_ALARM_BAN_BIT 2
#define aCD_FIREWORKS_EFFECT 43
#define aCD_CRACKER_EFFECT 88
#define aCD_CRACKER_KIND 43
#define aCD1_FIRST_ID 0xD045

struct CountdownNpc0_actor {
    EvNpc_actor ev;
    s32 term;  // the term last acted on
};

struct CountdownNpc1_actor {
    EvNpc_actor ev;
    s32 term;   // -1 until set
    s32 delay;  // frames after midnight before the cracker
    s32 index;  // npc id - 0xD045
    s16 default_angle;
};

// The terms by the seconds of the day: 0-3 the quarters of the last hour as
// the table has them, 4 the last minute; then the counter's 5 (the first ten
// seconds) and 6 (after), the reveller's 5 (any other time).
s32 aCD0_get_now_term(s32 sec);
s32 aCD1_get_now_term(s32 sec);
// The message numbers of the talks.
s32 aCD0_force_msg_no(s32 looks, s32 term);
s32 aCD0_norm_msg_no(s32 looks, s32 term);  // draws the choice of three
s32 aCD1_msg_no(s32 looks, s32 term);       // draws the choice of three
// Free string 1 the coming year, free string 2 the minutes left and unit.
void aCD_set_free_str(void);
// The two unit words the minutes take, from the disc.
extern u8 aCD_tani[2][2];
// The party hat both kinds wear, made once in their construction.
void aCD_make_hat(Actor* actor, Game_play* play);
