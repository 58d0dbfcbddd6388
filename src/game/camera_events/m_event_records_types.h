// The records and constants of m_event_records.h without its functions. The
// one global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "player_records/m_personal_id_types.h"

// The shop-side special event (a visiting seller's or the bargain sale's
// record): when it starts, its kind (-1 none, 0 the bargain sale), then the
// kind's own data.
struct mEv_special_event {
    lbRTC_time start;
    s32 kind;
    u8 data[60];  // bargain: start time +12, end time +20, items u16[5] +28, goods kind s32 +40 of the record
};
static_assert(sizeof(mEv_special_event) == 72, "special event is 72 bytes");

// The calendar's special-visitor schedule: the visitor's type (74-79, -1
// none) and the dates it is shown on, each month x 256 + day.
struct mEv_schedule_special {
    s8 type;
    u8 flag;
    u16 first_date;
    u16 current_date;
    u16 end_date;
    u8 value;
    u8 pad;
};
static_assert(sizeof(mEv_schedule_special) == 10, "calendar special record");

// A bridge the town booked or built: its block (1-5, 1-6), bit 0 built,
// bit 1 booked, and the day it is built on. The town's save keeps it
// (Save::added_bridge).
struct mEv_bridge {
    u8 block_x;
    u8 block_z;
    u8 flags;
    u8 pad;
    u16 build_year;
    u8 build_month;
    u8 build_day;
};
static_assert(sizeof(mEv_bridge) == 8, "bridge record");
enum { mEv_BRIDGE_BUILT = 0x01, mEv_BRIDGE_BOOKED = 0x02 };

// One of the five saved event areas: the event's type and id, the date it
// was taken and 40 bytes for the event itself. Type 119 ('w') marks an area
// that any other event may take over.
struct mEv_save_area {
    u8 type;
    u8 id;
    u8 pad[2];
    lbRTC_ymd start;
    u8 data[40];
};
static_assert(sizeof(mEv_save_area) == 48, "saved event area");

enum { mEv_SAVE_AREA_NUM = 5 };
struct mEv_calendar_save {
    mEv_schedule_special special;
    u8 weekly_event;    // the day's weekly event type (e.g. 68), 0 none
    u8 weekly_state;
    u16 weekly_date;    // month x 256 + day
    u16 event_year;
    // Files written before the bridge record moved to the town's save kept
    // it here; nothing reads these bytes.
    u8 old_bridge[8];   // 16..24
    u8 spot_counter;    // the chief's river spots; bit 7 at the last one
    u8 pad_spot[3];
    // The town's first presents of the collection rewards: bit 1 the
    // all-fish, bit 2 the all-insect one. It takes the first byte of the
    // block's reserved span, which files written before it hold as 0: no
    // first present given yet.
    u8 first_present;
    u8 pad[19];
    mEv_save_area areas[mEv_SAVE_AREA_NUM];
};
static_assert(sizeof(mEv_calendar_save) == 288, "calendar block is 288 bytes");
static_assert(__builtin_offsetof(mEv_calendar_save, areas) == 48, "save areas follow the header");
static_assert(__builtin_offsetof(mEv_calendar_save, first_present) == 28, "first-present byte after the bridge");

// The masked cat's record.
struct Mask_cat_info {
    Personal_id painter;  // player id 0xFFFF: none
    u8 unused_16[16];
    u8 mask_texture[512];
    u8 mask_palette;
    u8 cloth_index;  // kept when the record is cleared
    u8 talk_count;
    u8 unused_547;
    lbRTC_time start_time;
    u8 unused_556[20];
};
static_assert(sizeof(Mask_cat_info) == 576, "masked cat record");
static_assert(__builtin_offsetof(Mask_cat_info, start_time) == 548, "masked cat start time");

// The villager who moved to another town and may come back for a visit.
struct Return_animal {
    u16 npc_id;  // 0 none
    u8 talk_bits;  // players who talked to it
    u8 visit_flag;
    lbRTC_time move_time;
};
static_assert(sizeof(Return_animal) == 12, "returning villager record");

// The saved event information as one block of the town's save data: the
// shop-side special event, the turnip seller's customers, the kept copy of
// event-flag word 1 and the calendar block.
struct mEv_event_save {
    mEv_special_event special_event;
    Personal_id kabu_peddler[5];
    u32 flags;
    mEv_calendar_save calendar;
};
static_assert(sizeof(mEv_event_save) == 444, "saved event information");
static_assert(__builtin_offsetof(mEv_event_save, kabu_peddler) == 0x48, "turnip seller's customers");
static_assert(__builtin_offsetof(mEv_event_save, flags) == 0x98, "saved event flags");
static_assert(__builtin_offsetof(mEv_event_save, calendar) == 0x9C, "calendar block");
