// The night ghost (profile 183, npc id 0xD06F): he floats in one block of
// the town until 4:00, greets a player who comes near and asks for his five
// lost ghost lights; brought five or more, he takes them all and grants a
// wish (the town's weeds pulled overnight, a roof colour, or an item the
// player has not collected). Unseen he fades; at 4:00 or when the player
// leaves his block he spins, shrinks and vanishes.
#pragma once
#include "ac_ev_npc.h"

#define aEGH_ID 0xD06F
#define aEGH_EVENT 114
#define aEGH_SAVE_ID 54
#define aEGH_COMMON_ID 55
#define aEGH_LIGHT_FIRST 0x2D30
#define aEGH_LIGHT_LAST 0x2D34
#define aEGH_TIME_OVER 14399  // seconds of the day: 3:59:59 is still his night
#define aEGH_NAME_NUM 32
#define aEGH_ROOF_COLORS 12
#define aEGH_LIST_NUM 22

// The saved event area (114, 54).
struct aEGH_save {
    u16 name_idx;  // 0-31, drawn anew each day
    u16 asked;     // bit per player 0-3; 0x8000 a wish granted today
    u16 year;
    u8 month;
    u8 day;
};
#define aEGH_WISH_GRANTED 0x8000
#define aEGH_VISITOR_WORD 10        // offset of the visitor's word in the run-time area
#define aEGH_VISITOR_REQUESTED 0x4000

enum : u8 {
    aEGH_ROW_BYE = 0,
    aEGH_ROW_BYEBYE = 1,
    aEGH_ROW_WELCOME = 2,
    aEGH_ROW_BYE_TALK = 3,
    aEGH_ROW_REQUEST = 4,
    aEGH_ROW_FAREWELL = 5,
    aEGH_ROW_WANDER = 6,
    aEGH_ROW_NUM = 7,
};

enum : u8 {
    aEGH_TALK_NONE = 0,
    aEGH_TALK_GIVE_ME = 1,
    aEGH_TALK_SELECT = 2,
    aEGH_TALK_ROOF = 3,
    aEGH_TALK_GIVE_YOU = 4,
    aEGH_TALK_WEEDS = 5,
};

struct EvGhost_actor;
typedef void (*aEGH_proc)(EvGhost_actor* ghost, Game_play* play);

struct EvGhost_actor {
    Npc_actor npc;
    aEGH_proc think;
    s32 base_msg;
    u16 reward;
    s16 spin_speed;
    u8 sound_delay;
    u8 shrink_delay;
    u8 fade_delay;
    u8 row;
    u8 after_talk;
    u8 talk_proc;
    u8 skip_request;
    u8 alpha;
    u8 forced;
    u8 roof_page;
    u8 reinit;
    f32 talk_range;
};

// The ghost's saved area, renewed when it is missing, of another day or
// holds values out of range; none when no area could be had.
aEGH_save* aEGH_get_area(void);
// The current player's asked bit (players 0-3 in the saved area, the
// visiting player in the run-time word).
void aEGH_bitset_func(u16 bits);
void aEGH_bitclr_func(u16 bits);
s32 aEGH_bitcheck_func(u16 bits);
// The ghost lights in the current player's pockets (0x2D30 + k counts k + 1).
s32 aEGH_count_lights(void);
// The reward of the item wish: an item the current player has not collected,
// each goods list weighted by its uncollected entries (by its length once
// every entry is collected).
u16 aEGH_not_collect_get(void);
// The continue message of the weed wish by the weeds in the field.
s32 aEGH_weed_msg(s32 weeds);
// Enters a row: its think process, talk request and row after talk, then
// its init; the next talk request only clears the skip.
void aEGH_setup_think_proc(EvGhost_actor* ghost, Game_play* play, s32 row);
