// The game's clock: reading and setting it, date arithmetic and comparisons.
#include "lb_rtc.h"

#include "frame/game_neighbours.h"
#include "frame/m_common_data.h"
#include "services/m_time.h"

#include <cstring>

// Derives the game's date from the console's tick count plus time_delta, a tick offset kept in the
// save, so setting the clock changes the offset and not the hardware. While the clock is not live,
// lbRTC_GetTime and lbRTC_SetTime work on now_time in common_data instead. Day counts and weekdays
// come from month tables and a fixed base date. Additions and subtractions change the record in
// place, seconds passing whole minutes to the minute routine and so on up to the year.
s32 l_lbRTC_isInitial = 1;
lbRTC_time l_lbRTC_Time;
s32 l_lbRTC_IsSampled = 0;

// Days of each month, indexed by leap x 13 + month.
static const u8 l_lbRTC_DaysByMonth[26] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,
                                           0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Days before each month, indexed by leap x 13 + month - 1.
static const s32 l_lbRTC_DaysBeforeMonth[26] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365,
                                                0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Tuesday, 1 January 1901: the day from which lbRTC_Week counts. Its weekday, 2, is also the
// constant added there, so the two must change together.
static const lbRTC_time l_lbRTC_WeekBase = {0, 0, 0, 1, 2, 1, 1901};

static s32 gregorian_leap(s32 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days before the month, the leap choice by year mod 4 (exact for 1901-2099).
static s32 days_before(s32 year, s32 month) {
    // Month 13 is accepted and gives the length of the whole year; any other month out of range
    // counts as 0 days.
    if (month < 1 || month > 13) return 0;
    return l_lbRTC_DaysBeforeMonth[(year % 4 == 0 ? 13 : 0) + month - 1];
}

OSTime lbRTC_GetHardTime(void) { return OSGetTime(); }
OSTime lbRTC_HardTime(void) { return OSGetTime(); }

void lbRTC_CalenderTimeToRTCTime(const OSCalendarTime* in, lbRTC_time* out) {
    out->sec = static_cast<u8>(in->sec);
    out->min = static_cast<u8>(in->min);
    out->hour = static_cast<u8>(in->hour);
    out->day = static_cast<u8>(in->mday);
    out->weekday = static_cast<u8>(in->wday);
    // OSCalendarTime counts months from 0, the game's record from 1.
    out->month = static_cast<u8>(in->mon + 1);
    out->year = static_cast<u16>(in->year);
}

OSTime lbRTC_RTCTimeToTicks(const lbRTC_time* time) {
    OSCalendarTime ct;
    // Clears the fields below the second too, which the record does not hold, so equal records
    // give equal ticks.
    std::memset(&ct, 0, sizeof(ct));
    ct.sec = time->sec;
    ct.min = time->min;
    ct.hour = time->hour;
    ct.mday = time->day;
    ct.mon = time->month - 1;
    ct.year = time->year;
    ct.wday = time->weekday;
    s32 yday = time->day - 1;
    // The day of the year counts from 0: 1 March 2001 gives 0 + 31 + 28 = 59. The bound of 12 ends
    // the loop early for a month that is out of range.
    for (s32 m = 1; m < time->month && m <= 12; m++) yday += lbRTC_GetDaysByMonth(time->year, static_cast<u8>(m));
    ct.yday = yday;
    return OSCalendarTimeToTicks(&ct);
}

void lbRTC_GetGameTime(lbRTC_time* out) {
    OSCalendarTime ct;
    OSTicksToCalendarTime(lbRTC_GetHardTime() + Save_Get(time_delta), &ct);
    lbRTC_CalenderTimeToRTCTime(&ct, out);
}

void lbRTC_GetNukegaraTime(lbRTC_time* out) {
    OSCalendarTime ct;
    // Uses the hardware time stored in the save rather than the current one, so the result stands
    // still between calls while the save is unchanged.
    OSTicksToCalendarTime(static_cast<OSTime>(Save_Get(land_hard_time)) + Save_Get(time_delta), &ct);
    if (ct.year > 2098) {
        ct.year = 2098;
    } else if (ct.year <= 2000) {
        ct.year = 2001;
    }
    // Back through ticks, so the weekday (and a 29 February) follow the year.
    OSTicksToCalendarTime(OSCalendarTimeToTicks(&ct), &ct);
    lbRTC_CalenderTimeToRTCTime(&ct, out);
}

// Both flags must agree before the hardware clock is used; lbRTC_GetTime and lbRTC_SetTime share
// this test so that a set time is read back from the same place.
static bool clock_is_live(void) { return common_data.time.clock_live == 1 && common_data.time.clock_trouble == 0; }

void lbRTC_GetTime(lbRTC_time* out) {
    // This check comes first, so the stored time wins even when the clock is not live.
    if (mCD_castingoff_mura_chk() == 1) {
        lbRTC_GetNukegaraTime(out);
    } else if (!clock_is_live()) {
        *out = common_data.time.now_time;
    } else {
        lbRTC_GetGameTime(out);
    }
}

void lbRTC_SetTime(const lbRTC_time* time) {
    if (!clock_is_live()) {
        common_data.time.now_time = *time;
    } else {
        // Stores the distance from the hardware clock, which lbRTC_GetGameTime adds back. With
        // hardware at 1000 ticks and a wanted time of 1600, the offset is 600, and ten ticks later
        // the game reads 1610.
        Save_Set(time_delta, lbRTC_RTCTimeToTicks(time) - lbRTC_GetHardTime());
    }
}

s32 lbRTC_Initial(void) {
    if (l_lbRTC_isInitial == 1) l_lbRTC_isInitial = 0;
    return 0;
}

s32 lbRTC_IsOki(lbRTC_time* out) {
    lbRTC_Initial();
    l_lbRTC_isInitial = 1;
    lbRTC_GetGameTime(out);
    return 0;
}

s32 lbRTC_IsAbnormal(void) {
    lbRTC_time scratch;
    return lbRTC_IsOki(&scratch);
}

void lbRTC_Sampling(void) {
    // Only the first call takes a sample; l_lbRTC_Time then keeps that moment until the flag is
    // cleared.
    if (l_lbRTC_IsSampled) return;
    lbRTC_GetGameTime(&l_lbRTC_Time);
    l_lbRTC_IsSampled = 1;
}

s32 lbRTC_GetDaysByMonth(u16 year, u8 month) {
    // Month 0 needs no test, since its table entry is 0 in both halves.
    if (month > 12) return 0;
    return l_lbRTC_DaysByMonth[(gregorian_leap(year) ? 13 : 0) + month];
}

// Orders two dates rather than only testing equality: -1 when the first is earlier, 1 when it is
// later, 0 when they match.
s32 lbRTC_IsEqualDate(u16 year_a, u8 month_a, u8 day_a, u16 year_b, u8 month_b, u8 day_b) {
    if (year_a != year_b) return year_a < year_b ? -1 : 1;
    if (month_a != month_b) return month_a < month_b ? -1 : 1;
    if (day_a != day_b) return day_a < day_b ? -1 : 1;
    return 0;
}

// Compares just the fields named in the mask, so an empty mask reports equality.
s32 lbRTC_IsEqualTime(const lbRTC_time* a, const lbRTC_time* b, s32 mask) {
    if ((mask & lbRTC_SEC) && a->sec != b->sec) return 0;
    if ((mask & lbRTC_MIN) && a->min != b->min) return 0;
    if ((mask & lbRTC_HOUR) && a->hour != b->hour) return 0;
    if ((mask & lbRTC_WEEK) && a->weekday != b->weekday) return 0;
    if ((mask & lbRTC_DAY) && a->day != b->day) return 0;
    if ((mask & lbRTC_MONTH) && a->month != b->month) return 0;
    if ((mask & lbRTC_YEAR) && a->year != b->year) return 0;
    return 1;
}

// Compares field by field from the year down; negative when b is earlier.
static s32 compare_fields(const lbRTC_time* a, const lbRTC_time* b, bool with_seconds) {
    const s32 fa[6] = {a->year, a->month, a->day, a->hour, a->min, a->sec};
    const s32 fb[6] = {b->year, b->month, b->day, b->hour, b->min, b->sec};
    const s32 n = with_seconds ? 6 : 5;
    for (s32 i = 0; i < n; i++) {
        if (fa[i] != fb[i]) return fb[i] < fa[i] ? -1 : 1;
    }
    return 0;
}

// Equal times count as 1, so -1 means strictly that b is earlier than a.
s32 lbRTC_IsOverTime(const lbRTC_time* a, const lbRTC_time* b) { return compare_fields(a, b, true) < 0 ? -1 : 1; }

// Gives 1 once the current time has reached a, the exact second included.
s32 lbRTC_IsOverRTC(const lbRTC_time* a) {
    lbRTC_time now;
    lbRTC_GetTime(&now);
    return lbRTC_IsOverTime(a, &now) == 1 ? 1 : 0;
}

s32 lbRTC_IntervalTime(const lbRTC_time* a, const lbRTC_time* b) {
    const OSTime diff = lbRTC_RTCTimeToTicks(a) - lbRTC_RTCTimeToTicks(b);
    // Both divisions drop the remainder toward zero, so 1 minute 59 seconds gives 1 and its
    // negative gives -1. Narrowing to s32 happens only after ticks have become minutes.
    return static_cast<s32>(diff / OS_TIMER_CLOCK / 60);
}

s32 lbRTC_GetIntervalDays(const lbRTC_time* from, const lbRTC_time* to) {
    // A reversed pair gives 0, not a negative count; lbRTC_GetIntervalDays2 swaps its arguments
    // for that reason.
    if (compare_fields(from, to, false) < 0) return 0;
    const s32 dy = to->year - from->year;
    const s32 q = dy / 4;
    const s32 r = dy % 4;
    // Four years hold 1461 days; the r years left over need one more day if they pass through a
    // leap year. From 2003 to 2005 r is 2, above the 1 year until 2004, so the sum is 730 + 1. The
    // target year's own leap day is left to days_before.
    const s32 extra = r > (4 - from->year % 4) % 4 ? 1 : 0;
    return q * 1461 + r * 365 + extra + (days_before(to->year, to->month) + to->day) -
           (days_before(from->year, from->month) + from->day);
}

s32 lbRTC_GetIntervalDays2(const lbRTC_ymd* a, const lbRTC_ymd* b) {
    lbRTC_time ta, tb;
    mTM_ymd_2_time(&ta, a);
    mTM_ymd_2_time(&tb, b);
    const s32 order = lbRTC_IsEqualDate(a->year, a->month, a->day, b->year, b->month, b->day);
    // The result is b minus a in days, negative when a is the later date.
    if (order > 0) return -lbRTC_GetIntervalDays(&tb, &ta);
    if (order < 0) return lbRTC_GetIntervalDays(&ta, &tb);
    return 0;
}

s32 lbRTC_Week(u16 year, u8 month, u8 day) {
    const lbRTC_time date = {0, 0, 0, day, 0, month, year};
    // For 1 January 2001 the interval is 25 x 1461 = 36525 days, and (36525 + 2) % 7 = 1, a
    // Monday. A date before the base has interval 0 and so yields 2.
    return (lbRTC_GetIntervalDays(&l_lbRTC_WeekBase, &date) + 2) % 7;
}

s32 lbRTC_Weekly_day(u16 year, u8 month, s32 n, s32 weekday) {
    const s32 days = lbRTC_GetDaysByMonth(year, month);
    // First such weekday of the month; the + 7 keeps the remainder from going negative. November
    // 2001 starts on a Thursday (4), so Saturday (6) falls first on day 3.
    s32 day = (weekday - lbRTC_Week(year, month, 1) + 7) % 7 + 1;
    for (s32 i = 1; i < n; i++) {
        // When the month has no n-th occurrence the last one is returned: a fifth Saturday in
        // November 2001 stays at 24, since 31 exceeds 30.
        if (day + 7 > days) break;
        day += 7;
    }
    return day;
}

lbRTC_time* lbRTC_TimeCopy(lbRTC_time* dst, const lbRTC_time* src) {
    std::memcpy(dst, src, sizeof(*dst));
    return dst;
}

// Returns 1 for a valid date and does not look at the weekday.
s32 lbRTC_IsValidTime(const lbRTC_time* t) {
    if (t->year < 1901 || t->year > 2099) return 0;
    if (t->month < 1 || t->month > 12) return 0;
    if (t->day < 1 || t->hour > 23 || t->min >= 60 || t->sec >= 60) return 0;
    return t->day <= lbRTC_GetDaysByMonth(t->year, t->month) ? 1 : 0;
}

// Returns 0 for good data and 1 for bad, the reverse of lbRTC_IsValidTime. The day is tested
// against 31 whatever the month, and the weekday is tested as well.
s32 lbRTC_time_c_save_data_check(const lbRTC_time* t) {
    const bool good = t->sec < 60 && t->min < 60 && t->hour <= 23 && t->day >= 1 && t->day <= 31 && t->weekday <= 6 &&
                      t->month >= 1 && t->month <= 12 && t->year >= 2001 && t->year <= 2099;
    return good ? 0 : 1;
}

void lbRTC_Add_YY(lbRTC_time* t, s32 n) { t->year = static_cast<u16>(t->year + n); }

void lbRTC_Add_MM(lbRTC_time* t, s32 n) {
    const s32 m = t->month + n;
    if (m <= 12) {
        t->month = static_cast<u8>(m);
    } else {
        // Taking 1 off first keeps December in its own year: a sum of 24 adds 1 year and gives
        // month 12, a sum of 14 adds 1 year and gives month 2.
        t->year = static_cast<u16>(t->year + (m - 1) / 12);
        t->month = static_cast<u8>((m - 1) % 12 + 1);
    }
}

void lbRTC_Add_DD(lbRTC_time* t, s32 n) {
    s32 d = t->day + n;
    // The length must be read before lbRTC_Add_MM moves the month on: 30 January + 3 is 33, less
    // January's 31, so 2 February. n must be small enough for one month's carry.
    const s32 days = lbRTC_GetDaysByMonth(t->year, t->month);
    if (d > days) {
        lbRTC_Add_MM(t, 1);
        d -= days;
    }
    t->day = static_cast<u8>(d);
}

void lbRTC_Add_hh(lbRTC_time* t, s32 n) {
    const s32 h = t->hour + n;
    if (h >= 24) {
        lbRTC_Add_DD(t, h / 24);
        t->hour = static_cast<u8>(h % 24);
    } else {
        t->hour = static_cast<u8>(h);
    }
}

void lbRTC_Add_mm(lbRTC_time* t, s32 n) {
    const s32 m = t->min + n;
    if (m >= 60) {
        lbRTC_Add_hh(t, m / 60);
        t->min = static_cast<u8>(m % 60);
    } else {
        t->min = static_cast<u8>(m);
    }
}

void lbRTC_Add_ss(lbRTC_time* t, s32 n) {
    const s32 s = t->sec + n;
    if (s >= 60) {
        lbRTC_Add_mm(t, s / 60);
        t->sec = static_cast<u8>(s % 60);
    } else {
        t->sec = static_cast<u8>(s);
    }
}

void lbRTC_Add_Date(lbRTC_time* t, const lbRTC_time* interval) {
    // Goes from the smallest unit up, so carries land before the larger fields are added. 31
    // January plus one month and one day becomes 1 February, then 1 March.
    lbRTC_Add_ss(t, interval->sec);
    lbRTC_Add_mm(t, interval->min);
    lbRTC_Add_hh(t, interval->hour);
    lbRTC_Add_DD(t, interval->day);
    lbRTC_Add_MM(t, interval->month);
    lbRTC_Add_YY(t, interval->year);
}

void lbRTC_Sub_YY(lbRTC_time* t, s32 n) { t->year = static_cast<u16>(t->year - n); }

void lbRTC_Sub_MM(lbRTC_time* t, s32 n) {
    const s32 d = t->month - n;
    if (d > 0) {
        t->month = static_cast<u8>(d);
        return;
    }
    // e counts the months gone back beyond December of the previous year. March minus 5 gives e =
    // 2, so one year back and month 10.
    const s32 e = -d;
    if (n == t->month) {
        t->year = static_cast<u16>(t->year - 1);
        t->month = 12;
    } else {
        t->year = static_cast<u16>(t->year - (e / 12 + 1));
        t->month = static_cast<u8>(12 - e % 12);
    }
}

void lbRTC_Sub_DD(lbRTC_time* t, s32 n) {
    s32 d = t->day - n;
    if (d <= 0) {
        lbRTC_Sub_MM(t, 1);
        // The borrowed length is that of the month just entered, so it is read after lbRTC_Sub_MM:
        // 1 March 2001 minus 1 gives 0 + 28, the 28th of February.
        d += lbRTC_GetDaysByMonth(t->year, t->month);
    }
    t->day = static_cast<u8>(d);
}

// Borrow of one unit into the next larger field: the count of whole larger
// units to take (one more for a partial one) and the value left.
static void sub_field(u8* field, s32 n, s32 unit, lbRTC_time* t, void (*sub_larger)(lbRTC_time*, s32)) {
    const s32 v = *field - n;
    if (v < 0) {
        const s32 e = -v;
        // 5 hours minus 30 leaves e = 25, which takes 2 days and sets the hour to 23; e = 24 takes
        // exactly 1 day and sets 0.
        sub_larger(t, e / unit + (e % unit != 0 ? 1 : 0));
        *field = static_cast<u8>(e % unit != 0 ? unit - e % unit : 0);
    } else {
        *field = static_cast<u8>(v);
    }
}

void lbRTC_Sub_hh(lbRTC_time* t, s32 n) { sub_field(&t->hour, n, 24, t, lbRTC_Sub_DD); }
void lbRTC_Sub_mm(lbRTC_time* t, s32 n) { sub_field(&t->min, n, 60, t, lbRTC_Sub_hh); }
void lbRTC_Sub_ss(lbRTC_time* t, s32 n) { sub_field(&t->sec, n, 60, t, lbRTC_Sub_mm); }
