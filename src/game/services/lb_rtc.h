// The game's clock and its lunisolar calendar.
//
// The clock turns the console's tick count into the game's date-and-time
// record, keeps the player's chosen time as an offset from it, and does the
// date arithmetic the game needs. Add and subtract carry or borrow at most
// one month and never touch the weekday: only the clock readers set it.
//
// The lunisolar part converts dates of the traditional calendar (months
// 1-12, month 13 standing for the year's leap month) to the Gregorian
// calendar and back for 2000-2100.
#pragma once
#include "services/lb_rtc_types.h"
#include "pc_types.h"
#include "sdk/os.h"

extern s32 l_lbRTC_isInitial;
extern lbRTC_time l_lbRTC_Time;
extern s32 l_lbRTC_IsSampled;

OSTime lbRTC_GetHardTime(void);
OSTime lbRTC_HardTime(void);
void lbRTC_CalenderTimeToRTCTime(const OSCalendarTime* in, lbRTC_time* out);
OSTime lbRTC_RTCTimeToTicks(const lbRTC_time* time);
void lbRTC_GetGameTime(lbRTC_time* out);
void lbRTC_GetNukegaraTime(lbRTC_time* out);
void lbRTC_GetTime(lbRTC_time* out);
void lbRTC_SetTime(const lbRTC_time* time);
s32 lbRTC_Initial(void);
s32 lbRTC_IsOki(lbRTC_time* out);
s32 lbRTC_IsAbnormal(void);
void lbRTC_Sampling(void);

s32 lbRTC_GetDaysByMonth(u16 year, u8 month);
s32 lbRTC_IsEqualDate(u16 year_a, u8 month_a, u8 day_a, u16 year_b, u8 month_b, u8 day_b);
s32 lbRTC_IsEqualTime(const lbRTC_time* a, const lbRTC_time* b, s32 mask);
s32 lbRTC_IsOverTime(const lbRTC_time* a, const lbRTC_time* b);
s32 lbRTC_IsOverRTC(const lbRTC_time* a);
s32 lbRTC_IntervalTime(const lbRTC_time* a, const lbRTC_time* b);
s32 lbRTC_GetIntervalDays(const lbRTC_time* from, const lbRTC_time* to);
s32 lbRTC_GetIntervalDays2(const lbRTC_ymd* a, const lbRTC_ymd* b);
s32 lbRTC_Week(u16 year, u8 month, u8 day);
s32 lbRTC_Weekly_day(u16 year, u8 month, s32 n, s32 weekday);
lbRTC_time* lbRTC_TimeCopy(lbRTC_time* dst, const lbRTC_time* src);
s32 lbRTC_IsValidTime(const lbRTC_time* time);
s32 lbRTC_time_c_save_data_check(const lbRTC_time* time);

void lbRTC_Add_YY(lbRTC_time* t, s32 n);
void lbRTC_Add_MM(lbRTC_time* t, s32 n);
void lbRTC_Add_DD(lbRTC_time* t, s32 n);
void lbRTC_Add_hh(lbRTC_time* t, s32 n);
void lbRTC_Add_mm(lbRTC_time* t, s32 n);
void lbRTC_Add_ss(lbRTC_time* t, s32 n);
void lbRTC_Add_Date(lbRTC_time* t, const lbRTC_time* interval);
void lbRTC_Sub_YY(lbRTC_time* t, s32 n);
void lbRTC_Sub_MM(lbRTC_time* t, s32 n);
void lbRTC_Sub_DD(lbRTC_time* t, s32 n);
void lbRTC_Sub_hh(lbRTC_time* t, s32 n);
void lbRTC_Sub_mm(lbRTC_time* t, s32 n);
void lbRTC_Sub_ss(lbRTC_time* t, s32 n);

s32 lbRk_SeirekiDays(s32 year, s32 month);
// The (Gregorian month, day) on which the lunisolar month begins; (0, 0)
// for a year or month outside the table.
const u8* lbRk_ToSeiyoMonthAndDay(s32 year, s32 month);
s32 lbRk_KyuurekiLeapDays(s32 year);
s32 lbRk_IsKyuurekiLeapYear(s32 year);
s32 lbRk_IsLeapMonth(s32 month);
s32 lbRk_IsLeapOnNextMonth(s32 year, s32 month);
s32 lbRk_KyuurekiDays(s32 year, s32 month);
s32 lbRk_ToSeiyouReki(lbRTC_ymd* out, const lbRTC_ymd* in);
s32 lbRk_ToKyuuReki(lbRTC_ymd* out, const lbRTC_ymd* in);
s32 lbRk_VernalEquinoxDay(s32 year);
s32 lbRk_AutumnalEquinoxDay(s32 year);
void lbRk_HarvestMoonDay(lbRTC_ymd* out, s32 year);
