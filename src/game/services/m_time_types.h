// The records and constants of m_time.h without its functions. The one global
// record holds them, so a file that sees only that record is not rebuilt when
// a function there changes.
#pragma once
#include "services/lb_rtc_types.h"
#include "pc_types.h"

struct Game_time {
    s32 season;  // 0 spring, 1 summer, 2 autumn, 3 winter
    s32 term_idx;
    u16 bg_item_profile;
    u16 bg_item_value;
    s32 now_sec;  // seconds since midnight
    lbRTC_time now_time;
    s16 minute_angle;
    s16 hour_angle;
    u8 frame_count;  // frames toward the next second while frozen
    u8 time_disp;
    u8 clock_trouble;
    s32 clock_live;  // 1 while the game time follows the clock
    s32 frame_step;  // frames counted per frame while frozen
    s32 disp_lock;
};

#define mTM_SEASON_SPRING 0
#define mTM_SEASON_SUMMER 1
#define mTM_SEASON_AUTUMN 2
#define mTM_SEASON_WINTER 3

struct mTM_calender_term {
    u8 last_month;
    u8 last_day;
    u16 season;
    u16 bg_item_profile;
    u16 bg_item_value;
};

#define mTM_TERM_NUM 18
