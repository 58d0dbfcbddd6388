// The event scheduler's run-time records the global record holds, apart
// from it, for the files that name them without reading the record.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"

// The day's events as the scheduler keeps them.
struct mEv_today_entry {
    u8 type;
    u8 status;       // bit 1 running, bit 32 over; others by event
    u32 hour_mask;   // bit h: the event runs in hour h
    s8 place;
};
struct mEv_place {
    u8 type;
    u8 id;
    u8 pad[2];
    s32 block_z;
    s32 block_x;
    s32 unit_x;
    s32 unit_z;
    u16 actor_name;
    u8 pad2[6];
};
static_assert(sizeof(mEv_place) == 28, "event places are 28 bytes");
struct mEv_area {
    u8 type;
    u8 id;
    u8 pad[6];
    u8 data[40];
};
static_assert(sizeof(mEv_area) == 48, "event areas are 48 bytes");
enum { mEv_FLAG_WORDS = 7, mEv_TODAY_NUM = 16, mEv_PLACE_NUM = 10, mEv_AREA_NUM = 5, mEv_ALARM_NUM = 4 };
struct mEv_runtime {
    u32 flags[mEv_FLAG_WORDS];
    mEv_today_entry today[mEv_TODAY_NUM];
    s32 today_count;
    u8 edges[mEv_TODAY_NUM];  // this frame's status changes of each entry
    mEv_place places[mEv_PLACE_NUM];
    u16 place_mask;
    mEv_area areas[mEv_AREA_NUM];
    u16 area_mask;
    u8 alarm[mEv_ALARM_NUM];
    u16 alarm_ban;
    u8 once_flags;
    u8 turkey_met;
    s32 pending_demo_kind;
    u8 kanji_override;  // while set, the player's kanji level is the start-up override
    lbRTC_ymd today_date;     // the day today's list was built for; year 0 none
    u8 today_hour;            // the hour the scheduler last ran in
    u16 tent_visitor[2];      // the tent visitor's npc id and the players it met
};
