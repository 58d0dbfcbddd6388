// The turnip seller (profile 62, NPC id 0xD007): wanders the town on its
// event day and sells bundles of 10, 50 or 100 turnips at the week's Sunday
// price. Its talk is a small machine of actions over the record below.
#pragma once
#include "villagers/m_npc.h"

struct Game_play;
struct Ev_KabuPeddler_actor;
typedef void (*aEKPD_proc)(Ev_KabuPeddler_actor* seller, Game_play* play);

struct Ev_KabuPeddler_actor {
    Npc_actor npc;
    s32 chosen;       // the last quantity menu's choice, 0-3
    s32 talk_action;  // 0-7
    aEKPD_proc talk_process;
    void (*setup_action)(Ev_KabuPeddler_actor* seller, Game_play* play, s32 action);
};

enum {
    aEKPD_EVENT = 69,
    aEKPD_NPC_ID = 0xD007,
    aEKPD_PROFILE = 62,
    aEKPD_MSG_GREET = 1789,
    aEKPD_MSG_MET = 1816,
    aEKPD_PAYMENT_ITEM = 0x2101,
};
