// The fishing tourney's judge (profile 8, NPC id 0xD01D): stands in the
// town on tourney days, enters the players between 6:00:00 and 17:59:59,
// gives a rod to an entrant without one, measures the tourney fish he is
// handed and keeps the day's record through the tourney stand's clip; a new
// record earns a piece of clothing or furniture.
#pragma once
#include "villagers/m_npc.h"

struct Game_play;
struct Ev_Angler_actor;
typedef void (*aEANG_proc)(Ev_Angler_actor* judge, Game_play* play);

struct Ev_Angler_actor {
    Npc_actor npc;
    aEANG_proc talk_process;
    void (*setup_action)(Ev_Angler_actor* judge, Game_play* play, s32 action);
    u16 handed_item;  // the item handed over; after a new record, the prize
    u8 handed_slot;
    u8 talk_started;
    s32 measured_size;
    s32 action;  // the current talk action, 0-10
};

enum {
    aEANG_PROFILE = 8,
    aEANG_NPC_ID = 0xD01D,
    aEANG_VISITOR_AREA_ID = 13,
    aEANG_ROD = 0x2203,
    aEANG_GOLD_ROD = 0x223C,
    aEANG_MSG_CLOSED = 4334,
    aEANG_MSG_ENTERED = 4335,
    aEANG_MSG_NO_POCKET = 6123,
    aEANG_MSG_ROD = 6124,
    aEANG_MSG_ENTER = 4328,
};

// 1 outside the tourney's hours (before 6:00:00 or from 18:00:00).
s32 aEANG_time_over_check(void);
// 1 when the current player should be given a rod.
s32 aEANG_present_check(void);
// Whether the current player has entered today.
bool aEANG_entry_check(void);
// Runs the current talk action's step once.
void aEANG_run_talk(Ev_Angler_actor* judge, Game_play* play);
void aEANG_setupAction(Ev_Angler_actor* judge, Game_play* play, s32 action);
