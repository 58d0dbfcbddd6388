// The event calendar: today's list of events and its scheduler, status bits,
// event flags, event areas and places, the title-demo number, the first job,
// the special events, and calendar queries.
#pragma once
#include "pc_types.h"
#include "camera_events/m_event_runtime_types.h"
#include "camera_events/m_event_records_types.h"

struct Game_play_event;
struct Actor;
struct gfxprint;

enum {
    mEv_TYPE_NUM = 119,   // calendar event types 0-118
    mEv_TYPE_NONE = 119,  // "no calendar event"
    // The two days on which the village chief asks for the lighthouse.
    mEv_TYPE_LIGHTHOUSE_ASK = 4,
    mEv_TYPE_LIGHTHOUSE_ASK2 = 5,
};

// Status bits of an event of today.
enum {
    mEv_STATUS_RUN = 1,
    mEv_STATUS_GONE = 2,
    mEv_STATUS_PLACED = 4,
    mEv_STATUS_COUNTDOWN = 8,
    mEv_STATUS_PLACE = 16,
    mEv_STATUS_OVER = 32,
    mEv_STATUS_TALKED = 64,
};

// How a calendar row picks its days.
enum {
    mEv_RULE_NONE = 0,
    mEv_RULE_DATE = 1,      // month, day
    mEv_RULE_WEEKDAY = 2,   // the n-th (day 1-5, 6 the last) weekday of the month
    mEv_RULE_LUNAR = 3,     // lunisolar month and day
    mEv_RULE_HARVEST = 4,   // the harvest moon: lunisolar 8/15
    mEv_RULE_WEEKLY = 5,    // every weekday whose bit is set in `weekday`
    mEv_RULE_VISITOR = 6,   // the day of the saved special-visitor schedule
};

// Start handlers a row may name.
enum {
    mEv_START_NONE,
    mEv_START_FDGYMNASTIC,
    mEv_START_RADIOGYMNASTIC,
    mEv_START_ARTIST,
    mEv_START_BROKER,
    mEv_START_DESIGNER,
    mEv_START_GYPSY,
    mEv_START_BARGAIN,
    mEv_START_ARABIAN,
    mEv_START_GOHOME_MASK,
    mEv_START_NUM
};

// One row of the calendar (20 bytes, little-endian, as the disc's table or a
// test fills it). `next_day_mask` holds the hours of the following day an
// event started late carries on into.
struct mEv_calendar_row {
    u8 rule;
    u8 month;
    u8 day;
    u8 weekday;
    u32 hour_mask;
    u32 next_day_mask;
    u8 start;  // mEv_START_*
    u8 place_kind;
    s8 map_idx;  // -1 none
    u8 joint;
    s8 weather;  // forced weather kind, -1 none
    s8 weather_intensity;
    u8 pad[2];
};
static_assert(sizeof(mEv_calendar_row) == 20, "calendar rows are 20 bytes");
extern mEv_calendar_row mEv_calendar[mEv_TYPE_NUM];

// The rumours told on the days of an event.
enum { mEv_RUMOR_MAX = 8 };
struct mEv_rumor_list {
    u16 count;
    u16 numbers[mEv_RUMOR_MAX];
};
extern mEv_rumor_list mEv_rumors[mEv_TYPE_NUM];

// Flag codes.
enum : u32 {
    mEv_FLAG_BARGAIN = 0,
    // The fortune teller's wagon is open: on while her visit runs today.
    mEv_FLAG_GYPSY_OPEN = 5,
    mEv_FLAG_FIRST_JOB = 0x20000002u,
    mEv_FLAG_INTRO = 0x20000006u,
    mEv_FLAG_JOB_STAGE2 = 0x2000000Au,
    mEv_FLAG_JOB_STAGE3 = 0x2000000Eu,
    mEv_FLAG_ERRANDS_OVER = 0x20000012u,
    mEv_FLAG_GATEWAY = 0x20000016u,
    // + player: the first job was completed (bit 26 of the word stays each machine's own).
    mEv_FLAG_FIRST_JOB_DONE = 0x2000001Bu,
};

// Title demo.
s32 mEv_CheckTitleDemo(void);
void mEv_SetTitleDemo(s32 number);

// Scheduler.
void mEv_init(Game_play_event* event);
void mEv_init_force(Game_play_event* event);
void mEv_2nd_init(Game_play_event* event);
void mEv_run(Game_play_event* event);
void mEv_finish(Game_play_event* event);
void init_weekly_event(void);
void init_special_event(void);
// Builds the calendar's list for a date (no weekly or saved special extras);
// returns the count written, at most mEv_TODAY_NUM.
s32 mEv_make_calendar_list(mEv_today_entry* out, const lbRTC_time* date);
// One more event type on the list of the day it is asked on (the next
// rebuild of that day adds it; another day drops it); -1 none. Not saved.
// -> 0 for a type outside the calendar.
s32 mEv_set_today_extra(s32 type);

// Status.
s32 mEv_check_status(s32 event, s32 bits);
void mEv_set_status(s32 event, s32 bits);
s32 mEv_check_status_edge(s32 bits);
s32 mEv_check_schedule(s32 event);
s32 mEv_check_run_today(s32 event);
s32 mEv_get_end_time(s32 event);
void mEv_special_event_soldout(s32 event);
void mEv_actor_dying_message(s32 event, Actor* actor);

// Flags.
void mEv_EventON(u32 code);
void mEv_EventOFF(u32 code);
s32 mEv_CheckEvent(u32 code);
s32 mEv_CheckFirstJob(void);
void mEv_SetFirstJob(void);
void mEv_UnSetFirstJob(void);
s32 mEv_CheckArbeit(void);
s32 mEv_CheckRealArbeit(void);
s32 mEv_ArbeitPlayer(s32 player);
void mEv_ClearPersonalEventFlag(s32 player);
void mEv_SetFirstIntro(void);
void mEv_UnSetFirstIntro(void);
s32 mEv_CheckFirstIntro(void);
void mEv_SetGateway(void);
void mEv_UnSetGateway(void);
s32 mEv_CheckGateway(void);

// Clears.
void mEv_ClearEventInfo(void);
void mEv_toland_clear_common(void);
void mEv_ClearEventSaveInfo(mEv_event_save* save);
void mEv_ClearSpecialEvent(void);
void mEv_ClearEventKabuPeddler(void);
void mEv_alarm_init(void);

// Areas and places.
u8* mEv_reserve_save_area(s32 type, s32 id);
u8* mEv_get_save_area(s32 type, s32 id);
u8* mEv_reserve_common_area(s32 type, s32 id);
u8* mEv_get_common_area(s32 type, s32 id);
void mEv_clear_common_area(s32 type, s32 id);
mEv_place* mEv_reserve_common_place(s32 type, s32 id);
mEv_place* mEv_get_common_place(s32 type, s32 id);
void mEv_clear_common_place(s32 type, s32 id);
s32 mEv_get_event_place(s32 type, s32* block_x, s32* block_z);

// Special events.
s32 mEv_get_special_event_type(void);
s32 mEv_get_special_event_day(void);
s32 mEv_get_special_event_state(void);
s32 mEv_get_bargain_day(void);

// The villagers' letters of the calendar's days: Valentine letters on
// 14 February and Christmas cards on 24 December at the day's first start of
// play (first_today 1), a birthday card on each resident's birthday once a
// year.
void mEv_send_event_letters(s32 first_today);

// Calendar queries.
s32 mEv_check_calendar_event(const lbRTC_time* date, s32 offset);
u8 mEv_get_next_weekday(s32 weekday);
s32 mEv_weekday2day(s32 month, s32 week, s32 weekday);
s32 mEv_get_rumor(void);
void mEv_GetEventWeather(s16* kind, s16* intensity);

// Masked cat and returning villager.
void mMC_mask_cat_init(void);
s32 mMC_check_birth(void);
s32 mMC_check_birth_day(void);
void mMC_check_delete(void);
void mMC_set_time(void);
void mGH_animal_return_init(void);
s32 mGH_check_birth(void);
void mGH_check_delete(void);

// Debug rows.
void mEv_debug_print4f(gfxprint* printer);
void mEv_sp_debug_print4f(gfxprint* printer);

// The event manager's hooks (its own module).
void mEvMN_run(Game_play_event* event);
void mEvMN_finish(Game_play_event* event);
void mFAs_SetFieldRank(void);
void gohome_mask_start(void);
