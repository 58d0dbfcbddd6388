// The night stall's keeper (profile 121, NPC id 0xD02C): stands at his spot
// on the night-stall evening fanning himself and sells toys from a stock of
// eight kept in a saved event area for the whole event: fans, pinwheels or
// balloons, one kind an event, at one price, listed three to a page.
#pragma once
#include "villagers/m_npc.h"

struct Game_play;
struct Ev_Yomise_actor;
typedef void (*aEYMS_proc)(Ev_Yomise_actor* keeper, Game_play* play);

struct Ev_Yomise_actor {
    Npc_actor npc;
    aEYMS_proc talk_process;
    s32 talk_action;
    s32 follow_up;  // set up at a talk's start and after each hand-over
    u16 handed_item;
    s16 page_start;
    s16 next_page_start;
    s32 price;
    u16 stand_x, stand_z;
};

enum {
    aEYMS_EVENT = 32,
    aEYMS_NPC_ID = 0xD02C,
    aEYMS_PROFILE = 121,
    aEYMS_STOCK = 8,
    aEYMS_PAGE = 3,
    aEYMS_MSG_SOLD_OUT = 5975,
    aEYMS_FAN_TOOL = 41,
};

// The stock in the saved area (32, 0): items per slot (0 sold), 8, the set.
struct aEYMS_stock {
    s16 item[aEYMS_STOCK];
    s16 eight;
    s16 set;  // 0 fans, 1 pinwheels, 2 balloons
};
static_assert(sizeof(aEYMS_stock) == 20, "stall stock is ten words");
static_assert(__builtin_offsetof(aEYMS_stock, set) == 18, "goods set is word 9");

// The stock of this event: set up (drawn) when the area is new, and renewed
// when what a save brought is no stock of a set; none without an area.
aEYMS_stock* aEYMS_get_stock(void);
