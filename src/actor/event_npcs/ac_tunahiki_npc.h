// The tug of war: a referee (profile 161, npc id 0xD05F) who holds a flag,
// lays out the rope and starts the contest, and four pullers (162,
// 0xD060-0xD063) on two sides along the rope who pull on a shared beat.
// The rope's record (ac_tunahiki_control.h) is what they share.
#pragma once
#include "ac_ev_npc.h"

#define aTNN0_ID 0xD05F
#define aTNN1_FIRST_ID 0xD060

struct TunahikiNpc0_actor;
struct TunahikiNpc1_actor;
typedef void (*aTNN0_proc)(TunahikiNpc0_actor* npc, Game_play* play);
typedef void (*aTNN1_proc)(TunahikiNpc1_actor* npc, Game_play* play);

struct TunahikiNpc0_actor {
    Npc_actor npc;
    aTNN0_proc proc;
    s32 talk_step;
    Actor* rope;
    s32 msg_base;
    u8 row;
    u8 after_talk;
    u8 talk_row;
    u8 skip_talk;
};

struct TunahikiNpc1_actor {
    Npc_actor npc;
    aTNN1_proc proc;
    s32 talk_step;
    s32 msg_base;
    s16 direction;  // +1 side A, -1 side B
    u8 sweat;       // 1 while its sweat shows
    u8 talk_row;
    u8 row;
    u8 after_talk;
    u8 skip_talk;
};

// A puller's bits in the rope's flag word.
inline u16 aTNN1_talk_bit(u16 name) { return static_cast<u16>(32u << ((name + 1u) & 31u)); }
inline u16 aTNN1_removed_bit(u16 name) { return static_cast<u16>(1u << ((name + 1u) & 31u)); }
// Side A: bit 1 of the name clear.
inline s32 aTNN1_side_b(u16 name) { return (name >> 1) & 1; }

void aTNN0_setup_think_proc(TunahikiNpc0_actor* npc, Game_play* play, s32 row);
void aTNN1_setup_think_proc(TunahikiNpc1_actor* npc, Game_play* play, s32 row);
