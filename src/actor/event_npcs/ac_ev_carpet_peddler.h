// The carpet peddler (profile 61, NPC id 0xD006): wanders the town on his
// day and trades one carpet of the event list for one of the player's
// carpets plus money: 3,000, doubling with every trade in the town up to
// 48,000.
#pragma once
#include "villagers/m_npc.h"

struct Game_play;
struct Ev_CarpetPeddler_actor;
typedef void (*aECPD_proc)(Ev_CarpetPeddler_actor* peddler, Game_play* play);

struct Ev_CarpetPeddler_actor {
    Npc_actor npc;
    aECPD_proc talk_process;
    void (*setup_action)(Ev_CarpetPeddler_actor* peddler, Game_play* play, s32 action);
    s32 price;
    u16 offered;  // the carpet he offers
    u16 refused;  // a handed item that is no carpet
    s32 next_action;
    s32 action;   // the current talk action
};

enum {
    aECPD_PROFILE = 61,
    aECPD_NPC_ID = 0xD006,
    aECPD_EVENT = 79,
    aECPD_MSG_OFFER = 1162,
    aECPD_MAX_TRADES = 4,
};

// The trades made in the town, read from the save and kept to 0-4.
s32 aECPD_trades(void);
// The price of an offer after n trades: 3,000 doubled n times, at most 48,000.
s32 aECPD_price(s32 trades);
// 1 when a pocket holds a carpet.
s32 aECPD_check_possession(void);
void aECPD_run_talk(Ev_CarpetPeddler_actor* peddler, Game_play* play);
void aECPD_setupAction(Ev_CarpetPeddler_actor* peddler, Game_play* play, s32 action);
