// The records and constants of lb_rtc.h without its functions. The one global
// record holds them, so a file that sees only that record is not rebuilt when
// a function there changes.
#pragma once
#include "pc_types.h"
#include "sdk/os.h"

// Second, minute, hour, day (1-31), weekday (0 Sunday), month (1-12), year.
struct lbRTC_time {
    u8 sec;
    u8 min;
    u8 hour;
    u8 day;
    u8 weekday;
    u8 month;
    u16 year;
};
static_assert(sizeof(lbRTC_time) == 8, "lbRTC_time is one 64-bit word");

struct lbRTC_ymd {
    u16 year;
    u8 month;
    u8 day;
};
static_assert(sizeof(lbRTC_ymd) == 4, "lbRTC_ymd is four bytes");

// Fields of lbRTC_IsEqualTime's mask.
#define lbRTC_SEC 0x01
#define lbRTC_MIN 0x02
#define lbRTC_HOUR 0x04
#define lbRTC_WEEK 0x08
#define lbRTC_DAY 0x10
#define lbRTC_MONTH 0x20
#define lbRTC_YEAR 0x40

// Lunisolar calendar, 2000-2100.
#define lbRk_YEAR_MIN 2000
#define lbRk_YEAR_MAX 2100
#define lbRk_LEAP_MONTH 13
