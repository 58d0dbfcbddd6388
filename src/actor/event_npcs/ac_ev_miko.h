// The shrine maiden (profile 132, NPC id 0xD03D): stands at her spot on the
// new year's first day and sells fortunes for 50. The fortune sets the
// player's luck for the day and comes as a letter into the mailbox: four
// drawn lines and the fortune's result line.
#pragma once
#include "villagers/m_npc.h"

struct Game_play;
struct Ev_Miko_actor;
typedef void (*aEMK_proc)(Ev_Miko_actor* maiden, Game_play* play);

struct Ev_Miko_actor {
    Npc_actor npc;
    s32 talk_action;  // 0-3
    aEMK_proc talk_process;
    s32 fortune;  // 0-3
    u8 facing;    // 1 while the player stands in front of her
};

enum {
    aEMK_EVENT = 1,
    aEMK_NPC_ID = 0xD03D,
    aEMK_PROFILE = 132,
    aEMK_FEE = 50,
    aEMK_MSG_FRONT = 6412,
    aEMK_MSG_SIDE = 6422,
    aEMK_MSG_NO_MONEY = 6414,
    aEMK_MSG_MAIL_FULL = 6415,
    aEMK_PAPER_ITEM = 0x2513,
};
