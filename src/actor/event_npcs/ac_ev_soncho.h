// The village chief's visits: the bridge offer (ac_ev_soncho.cpp) and the
// chief at the calendar's events (ac_ev_soncho2.cpp).
#pragma once
#include "ac_ev_npc.h"

#define aESC_ID 0xD06E
#define aES2_ID 0xD074
#define aESC_EVENT 113

// The bridge offer's saved area (113, 34): a word kept 0, the closing
// message's rotation (0-4) and the players who have heard the greeting, a
// bit per player number; the area lives as long as the visit.
struct aESC_save {
    u16 zero;
    u8 rotation;
    u8 talked;
};

struct EvSoncho_actor {
    Npc_actor npc;
    u8 talk_proc;      // 0 none, 1 the offer's answer, 2 the second answer
    u8 time_greeting;  // 1 when the talk opened with the time-of-day greeting
};

enum : u8 {
    aESC_TALK_NONE = 0,
    aESC_TALK_SELECT = 1,
    aESC_TALK_SECOND = 2,
};

// The greeting by the hour.
s32 aESC_time_talk(s32 hour);
// Books the bridge in the chief's block for the day after today.
void aESC_book_bridge(s32 block_x, s32 block_z);
// Whether the current player has heard the greeting (a visitor never has).
bool aESC_talked(void);
// The closing message of this talk; moves the rotation on.
s32 aESC_owari_msg(void);

// ---- the chief at the events ---------------------------------------------------------

enum : u8 {
    aES2_TALK_BEFORE_GIVE = 0,
    aES2_TALK_GIVE = 1,
    aES2_TALK_VISITOR = 2,
    aES2_TALK_LIGHTHOUSE = 3,
    aES2_TALK_HAS_ITEM = 4,
    aES2_TALK_NONE = 5,
};

enum : u8 {
    aES2_ROW_WAIT = 0,
    aES2_ROW_STAND = 1,
    aES2_ROW_FIND_SHRINE = 2,
    aES2_ROW_WANDER_LIGHTHOUSE = 3,
    aES2_ROW_WANDER = 4,
    aES2_ROW_LOOK_RUNNER = 5,
    aES2_ROW_TURN1 = 6,
    aES2_ROW_WAIT2 = 9,
    aES2_ROW_WAIT4 = 13,
    aES2_ROW_TUG = 14,
    aES2_ROW_NUM = 15,
};

struct EvSoncho2_actor;
typedef void (*aES2_proc)(EvSoncho2_actor* s, Game_play* play);

struct EvSoncho2_actor {
    Npc_actor npc;
    s16 year;
    u8 month;
    u8 day;
    u16 item;
    s16 timer;
    s16 shrine_x, shrine_z;
    s16 target_x, target_z;
    u8 row;
    u8 resume_row;
    u8 talk_proc;
    u8 row_just_set;
    u8 event_idx;
    aES2_proc proc;
};

// The calendar the chief marks; the calendar's own by default.
struct aES2_calendar_hooks {
    void (*event_on)(u16 year, u8 month, u8 day, u8 kind);
    s32 (*event_check)(s32 year, s32 month, s32 day, s32 player, s32 kind);
    void (*check_delete)(s32 player, u16 year, u8 month, u8 day);
};
extern aES2_calendar_hooks aES2_calendar;
extern const aES2_calendar_hooks aES2_calendar_default;

// The message of event index e and case b.
s32 aES2_kinenhin_msg(s32 e, s32 b);
// The opening of a talk: message, talk proc.
void aES2_set_norm_talk_info(Actor* actor);
void aES2_setup_think_proc(EvSoncho2_actor* s, Game_play* play, s32 row);
// The point a turn row aims at, from the shrine point.
void aES2_move_target(s32 row, s16 x0, s16 z0, s16* x, s16* z);
