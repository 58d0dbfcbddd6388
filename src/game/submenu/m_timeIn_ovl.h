// The time input (menu kind 3): year, month, day, hour and minute with a
// clock face whose hands run to the entered time, drawn from the disc's
// window, weekday plate and hands.
#pragma once
#include "m_submenu.h"
#include "services/lb_rtc.h"

enum { mTI_SEL_YEAR, mTI_SEL_MONTH, mTI_SEL_DAY, mTI_SEL_HOUR, mTI_SEL_MINUTE, mTI_SEL_END };

struct TimeIn_Overlay {
    u16 values[5];  // year in the century (1-99), month, day, hour, minute
    s32 sel;        // mTI_SEL_*
    u16 hand_min;   // hands on a 12-hour dial, 0-719
    s16 hand_run;   // 1 while the hands run to the entered time
    lbRTC_time start_time;
    s32 hand_started;
};
extern TimeIn_Overlay ti_ovl_data;

// A weekday picture's room: 32 x 16 texels of 4 bits.
#define mTI_WEEKDAY_TEX_SIZE 256
extern u8 tim_win_anime_tex_table[7][mTI_WEEKDAY_TEX_SIZE];

// The entered hour and minute on a 12-hour dial.
u16 mTI_get_now_min(const TimeIn_Overlay* ti);
// One step of a value: dir +1 up, -1 down, with the calendar's rules.
void mTI_step_value(TimeIn_Overlay* ti, s32 sel, s32 dir);
void mTI_change_rtctime(const TimeIn_Overlay* ti, lbRTC_time* out);
void mTI_set_time(TimeIn_Overlay* ti);
void mTI_timeIn_ovl_init(Submenu* submenu);
void mTI_timeIn_ovl_move(Submenu* submenu);
void mTI_timeIn_ovl_draw(Submenu* submenu, Game_play* play);
// The window, its weekday plate, the clock and the texts over the menu
// beneath.
void mTI_set_dl(Submenu* submenu, Game_play* play);
