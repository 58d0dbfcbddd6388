// The lunisolar calendar of 2000-2100: conversions to and from the Gregorian
// calendar, month lengths, the equinox days and the harvest-moon date.
#include "lb_rtc.h"

#include <cstdlib>

#include "lb_reki_table.inc"

// Gregorian month lengths. The century rule matters here: month 1 of 2100
// runs through February 2100, which has 28 days.
static const u8 l_lbRk_SeirekiDaysTable[26] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,
                                               0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Stands in for a missing entry, so callers test for month 0 and never meet a null pointer.
static const u8 l_lbRk_NoEntry[2] = {0, 0};

static bool year_in_table(s32 year) { return year >= lbRk_YEAR_MIN && year <= lbRk_YEAR_MAX; }

s32 lbRk_SeirekiDays(s32 year, s32 month) {
    if (month < 0 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The second half of the table, from index 13, serves leap years. Month 0 is accepted and
    // gives 0.
    return l_lbRk_SeirekiDaysTable[(leap ? 13 : 0) + month];
}

// Gives the Gregorian month and day on which a lunisolar month begins. The year isn't stored: a
// start month smaller than the lunisolar month means the following year.
const u8* lbRk_ToSeiyoMonthAndDay(s32 year, s32 month) {
    if (month < 1 || month > lbRk_LEAP_MONTH) return l_lbRk_NoEntry;
    // The month that ends the table's last month.
    if (year == lbRk_YEAR_MAX + 1 && month == 1) return l_lbRk_AfterLastYear;
    if (!year_in_table(year)) return l_lbRk_NoEntry;
    return l_lbRk_ConvertTable[year - lbRk_YEAR_MIN][month - 1];
}

s32 lbRk_KyuurekiLeapDays(s32 year) { return year_in_table(year) ? l_lbRk_leapdays[year - lbRk_YEAR_MIN] : 0; }

s32 lbRk_IsKyuurekiLeapYear(s32 year) { return lbRk_KyuurekiLeapDays(year) != 0 ? 1 : 0; }

s32 lbRk_IsLeapMonth(s32 month) { return month == lbRk_LEAP_MONTH ? 1 : 0; }

// The leap month has its own slot after month 12, so its real place is found by its start: it
// follows the month that begins one Gregorian month earlier.
s32 lbRk_IsLeapOnNextMonth(s32 year, s32 month) {
    const u8* leap = lbRk_ToSeiyoMonthAndDay(year, lbRk_LEAP_MONTH);
    const u8* p = lbRk_ToSeiyoMonthAndDay(year, month);
    if (leap[0] == 0 || p[0] == 0) return 0;
    return leap[0] == p[0] + 1 ? 1 : 0;
}

// A month's length is the distance from its start to the start of the next one, or 0 when either
// is missing from the table.
s32 lbRk_KyuurekiDays(s32 year, s32 month) {
    if (month == lbRk_LEAP_MONTH) return lbRk_KyuurekiLeapDays(year);
    const u8* p = lbRk_ToSeiyoMonthAndDay(year, month);
    const u8* q;
    if (month == 12) {
        q = lbRk_ToSeiyoMonthAndDay(year + 1, 1);
    } else if (lbRk_IsLeapOnNextMonth(year, month)) {
        q = lbRk_ToSeiyoMonthAndDay(year, lbRk_LEAP_MONTH);
    } else {
        q = lbRk_ToSeiyoMonthAndDay(year, month + 1);
    }
    if (p[0] == 0 || q[0] == 0) return 0;
    if (p[0] == q[0]) return q[1] - p[1];
    const s32 y = p[0] < month ? year + 1 : year;
    // From January 22 to February 20 this gives 31 - 22 + 20 = 29.
    s32 days = lbRk_SeirekiDays(y, p[0]) - p[1];
    // February can pass without a month beginning in it: January 31 to March 1 is 0 + 28 + 1 = 29
    // days in a common year.
    if (q[0] - p[0] > 1) days += lbRk_SeirekiDays(y, p[0] + 1);
    return days + q[1];
}

// Returns 0 and leaves out untouched when the date doesn't exist in the table. out is written only
// after in has been read for the last time, so both may be the same record.
s32 lbRk_ToSeiyouReki(lbRTC_ymd* out, const lbRTC_ymd* in) {
    if (in->year == 0 || !year_in_table(in->year)) return 0;
    if (in->month == 0 || in->month > lbRk_LEAP_MONTH) return 0;
    if (in->month == lbRk_LEAP_MONTH && !lbRk_IsKyuurekiLeapYear(in->year)) return 0;
    if (in->day == 0 || in->day > lbRk_KyuurekiDays(in->year, in->month)) return 0;

    const u8* start = lbRk_ToSeiyoMonthAndDay(in->year, in->month);
    const s32 g = start[0];
    // Counts the day from the start of Gregorian month g and lets it run past the end: day 15 of a
    // month that begins on January 22 is 36, which the loop turns into February 5.
    s32 o = in->day + start[1] - 1;
    s32 r = g;
    // A month that began in January belongs to the next Gregorian year; its
    // days run on into February of that year.
    s32 days_year = (g < in->month && in->month != lbRk_LEAP_MONTH) ? in->year + 1 : in->year;
    while (o > lbRk_SeirekiDays(days_year, r)) {
        o -= lbRk_SeirekiDays(days_year, r);
        if (r == 12) {
            r = 1;
            days_year++;
        } else {
            r++;
        }
    }
    s32 year = in->year;
    if (in->month != lbRk_LEAP_MONTH) {
        if (r < in->month) year++;
    } else if (r < g || g == 1) {
        // A leap month late in the year runs on into January.
        year++;
    }
    out->year = static_cast<u16>(year);
    out->month = static_cast<u8>(r);
    out->day = static_cast<u8>(o);
    return 1;
}

// Has no reverse table: it converts each lunisolar day from the first one on until the result
// equals in. Later dates take longer, and a date outside the table costs the full search before 0
// comes back.
s32 lbRk_ToKyuuReki(lbRTC_ymd* out, const lbRTC_ymd* in) {
    lbRTC_ymd k = {lbRk_YEAR_MIN, 1, 1};
    for (;;) {
        lbRTC_ymd g;
        if (!lbRk_ToSeiyouReki(&g, &k)) return 0;
        if (g.year == in->year && g.month == in->month && g.day == in->day) {
            *out = k;
            return 1;
        }
        if (k.day < lbRk_KyuurekiDays(k.year, k.month)) {
            k.day++;
            continue;
        }
        k.day = 1;
        // The leap month is visited after month 12, out of calendar order. That does no harm,
        // since each day is tested for equality alone.
        if (k.month == 12 && lbRk_IsKyuurekiLeapYear(k.year)) {
            k.month = lbRk_LEAP_MONTH;
        } else if (k.month == 12 || k.month == lbRk_LEAP_MONTH) {
            k.month = 1;
            k.year++;
            if (k.year > lbRk_YEAR_MAX) return 0;
        } else {
            k.month++;
        }
    }
}

// Adds the yearly drift of 0.242194 day since 1980 and takes off one day for every fourth year.
// For 2002 in spring: 20.8431 + 22 * 0.242194 = 26.17, cut to 26, less 5 gives March 21.
static s32 equinox_day(s32 year, f32 base) {
    const s32 dy = year - 1980;
    const f32 v = base + static_cast<f32>(dy) * 0.242194f;
    return static_cast<s32>(v) - dy / 4;
}

s32 lbRk_VernalEquinoxDay(s32 year) { return equinox_day(year, 20.8431f); }
s32 lbRk_AutumnalEquinoxDay(s32 year) { return equinox_day(year, 23.2488f); }

void lbRk_HarvestMoonDay(lbRTC_ymd* out, s32 year) {
    if (year >= 2002 && year <= 2099) {
        out->year = static_cast<u16>(year);
        out->month = l_lbRk_HarvestMoonTable[year - 2002][0];
        out->day = l_lbRk_HarvestMoonTable[year - 2002][1];
        return;
    }
    // Years without a table entry use day 15 of lunisolar month 8. If that can't be converted
    // either, out keeps its old contents.
    const lbRTC_ymd in = {static_cast<u16>(year), 8, 15};
    lbRk_ToSeiyouReki(out, &in);
}
