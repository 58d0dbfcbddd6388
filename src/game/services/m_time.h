// services/: the game's services below the scenes: clock and calendar, game
// time, views, controller and rumble, the debug printer and debug mode, screen
// wipes, the on-screen clock, pre-render copies, the numeric toolkit and ASR
// compression. It calls frame, actors and graphics, the framework, the
// display-list emulator and the SDK.
//
// Game time: the game's notion of now, brought up to date once per frame
// from the clock (or, while the clock is frozen, by counting frames), with
// the season and term of the year, the clock-hand angles and the day-renewal
// flags.
#pragma once
#include "services/m_time_types.h"
#include "lb_rtc.h"
#include "pc_types.h"

extern const mTM_calender_term mTM_calender[mTM_TERM_NUM];
extern const lbRTC_time mTM_rtcTime_default_code;
extern u8 l_renew_is;

s32 mTM_get_termIdx(void);
u16 mTM_set_season_com(s32 term_idx);
u16 mTM_set_season(void);
void mTM_clear_renew_is(void);
void mTM_set_renew_is(void);
s32 mTM_check_renew_time(s32 flag);
void mTM_off_renew_time(s32 flag);
void mTM_set_renew_time(lbRTC_ymd* out, const lbRTC_time* in);
void mTM_ymd_2_time(lbRTC_time* out, const lbRTC_ymd* in);
s32 mTM_renewal_renew_time(void);
s32 mTM_TimestepControl(void);
void mTM_time_init(void);
void mTM_time(void);
void mTM_disp_time(s32 frames);
void mTM_rtcTime_limit_check(void);
