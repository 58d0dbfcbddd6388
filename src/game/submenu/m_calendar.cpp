// The calendar record's services. The twelve month words are indexed by the
// month of the year alone; (last_year, last_month) names the newest of them,
// so moving "now" forward or back means zeroing the words the window leaves.
#include "submenu/m_calendar.h"

#include "frame/m_common_data.h"
#include "pc_main.h"
#include "services/lb_rtc.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

const lbRTC_time& now() { return common_data.time.now_time; }

// Player numbers from PLAYER_NUM up have no calendar record, so the marking functions return early
// for them and the checks that ask this answer 0.
bool is_visitor() { return common_data.player_no >= PLAYER_NUM; }

// Day of the month of June's third Sunday, weekday 0 being Sunday. Clearing and testing of the
// June flag both compare against this one result, so they agree on the day.
s32 third_june_sunday(u16 year) { return lbRTC_Weekly_day(year, 6, 3, 0); }

lbRTC_ymd harvest_moon(u16 year) {
    // The day can fall in September or in October depending on the year, so callers compare the
    // returned month as well as the day.
    lbRTC_ymd d{};
    lbRk_HarvestMoonDay(&d, year);
    return d;
}

// The yearly flags a month holds.
u16 month_flags(s32 month) {
    // These flags must match what kind_flag hands out for each month. One left out here would
    // outlive its month when mCD_calendar_clear_interval drops that month's words.
    switch (month) {
        case 6: return mCD_FLAG_JUNE_SUNDAY;
        case 7: return mCD_FLAG_LAND_DAY;
        case 8: return mCD_FLAG_AUG12 | mCD_FLAG_AUG21;
        case 9: return mCD_FLAG_MOON_SEP;
        case 10: return mCD_FLAG_MOON_OCT;
        case 11: return mCD_FLAG_NOV11;
        default: return 0;
    }
}

// The flag of an event kind that is recorded per year; 0 for the others.
u16 kind_flag(u8 kind, u8 month) {
    switch (kind) {
        case 11: return mCD_FLAG_JUNE_SUNDAY;
        case 4: return mCD_FLAG_LAND_DAY;
        case 16: return mCD_FLAG_AUG12;
        case 1: return mCD_FLAG_AUG21;
        case 19: return mCD_FLAG_NOV11;
        // The same kind has a separate bit for each of its two possible months. In another month
        // the result is 0, which sets nothing and tests as not taken.
        case 17: return month == 9 ? mCD_FLAG_MOON_SEP : month == 10 ? mCD_FLAG_MOON_OCT : 0;
        default: return 0;
    }
}

// Must name the same kinds as kind_flag. A kind listed here without a bit there would be recorded
// neither in event_flags nor in event_days.
bool is_flag_kind(u8 kind) { return kind == 1 || kind == 4 || kind == 11 || kind == 16 || kind == 17 || kind == 19; }

// Day 1 is bit 0 and day 31 is bit 30, so day 12 gives 0x800. A day out of range gives 0, which
// marks nothing and matches nothing.
u32 day_bit(u8 day) { return day >= 1 && day <= 31 ? 1u << (day - 1) : 0u; }

bool month_ok(u8 month) { return month >= 1 && month <= 12; }

// Months back from now to the date; outside 0-11 the date is not kept.
bool in_window(u16 year, u8 month) {
    // With now in March 2003, April 2002 gives 12 + 3 - 4 = 11 and is kept, while March 2002 gives
    // 12 and is not. Later months give a negative number.
    const s32 k = (now().year - year) * 12 + now().month - month;
    return k >= 0 && k <= 11;
}

}  // namespace

Calendar_info* mCD_calendar_record(s32 player) {
    // The current player's number is put in before the range test, so -1 also yields null while a
    // visitor is playing.
    if (player == -1) player = common_data.player_no;
    if (player < 0 || player >= PLAYER_NUM) return nullptr;
    return &Save_Get(private_info)[player].calendar;
}

void mCD_calendar_clear(s32 player) {
    Calendar_info* cal = mCD_calendar_record(player);
    if (cal != nullptr) std::memset(cal, 0, sizeof(*cal));
}

s32 mCD_GetIntervalMonths(u16 year1, u8 month1, u16 year2, u8 month2) {
    // Signed and counted from the first date to the second: November 2002 to February 2003 is 12 +
    // 2 - 11 = 3, and the other way round is -3.
    return (static_cast<s32>(year2) - year1) * 12 + month2 - month1;
}

void mCD_calendar_clear_interval(Calendar_info* cal, s32 months) {
    // Longer intervals are not handled here; mCD_calendar_check_delete zeroes the whole record for
    // them. A last_month of 0 would give no valid index below.
    if (months == 0 || months > 11 || months < -11 || !month_ok(cal->last_month)) return;
    // From November (10), 3 months on clears December, January and February, indexes 11, 0 and 1.
    // From February (1), 3 months back clears February, January and December, which leaves
    // November as the newest.
    const s32 last = cal->last_month - 1;  // 0-11
    const s32 count = months > 0 ? months : -months;
    for (s32 i = 0; i < count; i++) {
        // Forward: the months after last_month; back: last_month and before.
        const s32 m = months > 0 ? (last + 1 + i) % 12 : (last - i + 12) % 12;
        cal->played_days[m] = 0;
        cal->event_days[m] = 0;
        cal->event_flags = static_cast<u16>(cal->event_flags & ~month_flags(m + 1));
    }
}

void mCD_calendar_clear_day(Calendar_info* cal, u16 year, u8 month, u8 day) {
    if (!month_ok(month) || day < 1) return;
    // On the month's last day nothing lies after today, so words and flags stay as they are.
    if (day >= lbRTC_GetDaysByMonth(year, month)) return;
    // Bits day..30 are the days after today.
    const u32 keep = day >= 32 ? ~0u : (1u << day) - 1u;
    // For day 10 the mask is 0x3FF: days 1-10 survive and later ones are dropped. Today's own bit
    // is kept.
    cal->played_days[month - 1] &= keep;
    cal->event_days[month - 1] &= keep;
    u16 clear = 0;
    // A yearly flag holds no day, so the masks above cannot reach it. It is dropped when its
    // event's day in this month still lies ahead of the given day.
    switch (month) {
        case 6:
            if (day < third_june_sunday(year)) clear = mCD_FLAG_JUNE_SUNDAY;
            break;
        case 7:
            if (day < common_data.july_event_day) clear = mCD_FLAG_LAND_DAY;
            break;
        case 8:
            if (day <= 11) clear |= mCD_FLAG_AUG12;
            if (day <= 20) clear |= mCD_FLAG_AUG21;
            break;
        case 9:
        case 10: {
            const lbRTC_ymd moon = harvest_moon(year);
            // The flag goes only if this year's moon falls in this very month; otherwise neither
            // moon bit is touched.
            if (moon.month == month && day < moon.day) clear = month == 9 ? mCD_FLAG_MOON_SEP : mCD_FLAG_MOON_OCT;
            break;
        }
        case 11:
            if (day <= 10) clear = mCD_FLAG_NOV11;
            break;
        default: break;
    }
    cal->event_flags = static_cast<u16>(cal->event_flags & ~clear);
}

void mCD_calendar_check_delete(s32 player, u16 year, u8 month, u8 day) {
    Calendar_info* cal = mCD_calendar_record(player);
    if (cal == nullptr) return;
    // mCD_calendar_wellcome_on writes the newest month, so year 0 means the record was never
    // stamped and there is nothing to measure from.
    if (cal->last_year == 0) {
        std::memset(cal, 0, sizeof(*cal));
        return;
    }
    const s32 n = mCD_GetIntervalMonths(cal->last_year, cal->last_month, year, month);
    // Twelve or more months either way leave no month shared by the old window and the new one.
    if (n > 11 || n < -11) {
        std::memset(cal, 0, sizeof(*cal));
        return;
    }
    // Whole months go first, then the days after the given one in its own month. With n at 0 the
    // second step still matters, for a clock set back within the month. last_year and last_month
    // are not moved here.
    if (n != 0) mCD_calendar_clear_interval(cal, n);
    mCD_calendar_clear_day(cal, year, month, day);
}

void mCD_calendar_wellcome_on(void) {
    if (is_visitor()) return;
    const lbRTC_time t = now();
    // Must run before last_year and last_month are overwritten below, as it measures from them.
    // After a move forward it also empties this month's word, which still held the days of a year
    // ago.
    mCD_calendar_check_delete(-1, t.year, t.month, t.day);
    Calendar_info* cal = mCD_calendar_record(-1);
    if (cal == nullptr || !month_ok(t.month)) return;
    cal->played_days[t.month - 1] |= day_bit(t.day);
    cal->last_year = t.year;
    cal->last_month = t.month;
}

void mCD_calendar_event_on(u16 year, u8 month, u8 day, u8 kind) {
    if (is_visitor()) return;
    // Old marks are dropped before the new one is set, or the new one could be cleared with them.
    // The newest month stays as mCD_calendar_wellcome_on left it.
    mCD_calendar_check_delete(-1, year, month, day);
    Calendar_info* cal = mCD_calendar_record(-1);
    if (cal == nullptr || kind == mCD_KIND_NONE || !month_ok(month)) return;
    if (is_flag_kind(kind)) {
        // The day is not stored for these kinds; the reading side works it out again from the year
        // and month.
        cal->event_flags = static_cast<u16>(cal->event_flags | kind_flag(kind, month));
    } else {
        cal->event_days[month - 1] |= day_bit(day);
    }
}

s32 mCD_calendar_event_check(s32 year, s32 month, s32 day, s32 player, s32 kind) {
    const Calendar_info* cal = mCD_calendar_record(player);
    if (cal == nullptr || month < 1 || month > 12 || year < 0 || year > 0xFFFF || kind < 0 || kind >= mCD_KIND_NONE) {
        return 0;
    }
    const u8 m = static_cast<u8>(month);
    // The words carry no year, so without this test a mark from this May would also answer for May
    // of another year.
    if (!in_window(static_cast<u16>(year), m)) return 0;
    const u8 k = static_cast<u8>(kind);
    // Answered before the day is range-checked, because a yearly flag does not depend on the day
    // passed in.
    if (is_flag_kind(k)) return (cal->event_flags & kind_flag(k, m)) != 0 ? 1 : 0;
    if (day < 1 || day > 31) return 0;
    return (cal->event_days[m - 1] & day_bit(static_cast<u8>(day))) != 0 ? 1 : 0;
}

s32 mCD_visiter_chk(s32 player, u8 month, u8 day) {
    if (is_visitor()) return 0;
    const Calendar_info* cal = mCD_calendar_record(player);
    if (cal == nullptr || !month_ok(month)) return 0;
    return (cal->played_days[month - 1] & day_bit(day)) != 0 ? 1 : 0;
}

s32 mCD_calendar_check_harvest_moon_viewing(const Calendar_info* cal, u8 month) {
    // Returns the flag's own bit and not 1, so callers should test for nonzero.
    if (month == 9) return cal->event_flags & mCD_FLAG_MOON_SEP;
    if (month == 10) return cal->event_flags & mCD_FLAG_MOON_OCT;
    return 0;
}

s32 mCD_sp_soncho_chk(u16 year, u8 month, u8 day, const Calendar_info* cal) {
    u16 bit = 0;
    switch (month) {
        case 6:
            // Each case sets a bit only when the date is exactly the event's day; on other days
            // bit stays 0 and the result is 0.
            if (lbRTC_Week(year, month, day) == 0 && day == third_june_sunday(year)) bit = mCD_FLAG_JUNE_SUNDAY;
            break;
        case 7:
            if (day == common_data.july_event_day) bit = mCD_FLAG_LAND_DAY;
            break;
        case 8:
            if (day == 12) bit = mCD_FLAG_AUG12;
            if (day == 21) bit = mCD_FLAG_AUG21;
            break;
        case 11:
            if (day == 11) bit = mCD_FLAG_NOV11;
            break;
        default: {
            const lbRTC_ymd moon = harvest_moon(year);
            if (moon.month == month && moon.day == day) bit = mCD_FLAG_MOON_SEP | mCD_FLAG_MOON_OCT;
            break;
        }
    }
    return (cal->event_flags & bit) != 0 ? 1 : 0;
}

s32 mCD_soncho_chk(u16 year, u8 month, u8 day, s32 player) {
    if (is_visitor()) return 0;
    const Calendar_info* cal = mCD_calendar_record(player);
    if (cal == nullptr || !month_ok(month)) return 0;
    // The yearly kinds are not in event_days, so both places have to be asked.
    if (mCD_sp_soncho_chk(year, month, day, cal)) return 1;
    return (cal->event_days[month - 1] & day_bit(day)) != 0 ? 1 : 0;
}

s32 mCD_make_icon(u16 year, u8 month, u8 day, s32 player) {
    // The checks below match played and event days by month and day alone, so the year has to be
    // ruled out here first. An event (2) takes precedence over a day merely played (1).
    if (!month_ok(month) || !in_window(year, month)) return 0;
    if (mCD_soncho_chk(year, month, day, player)) return 2;
    if (mCD_visiter_chk(player, month, day)) return 1;
    return 0;
}

s32 mCD_calendar_repair(Calendar_info* cal) {
    bool bad = cal->diary_locked > 1 || cal->reserved != 0;
    for (s32 m = 0; m < 12; m++) bad = bad || (cal->played_days[m] | cal->event_days[m]) >> 31 != 0;
    // An untouched or cleared record has both at 0 and passes. One of them at 0 without the other
    // fails both tests and is zeroed.
    const bool fresh = cal->last_year == 0 && cal->last_month == 0;
    const bool dated = cal->last_year >= 2001 && cal->last_year <= 2099 && month_ok(cal->last_month);
    bad = bad || !(fresh || dated);
    if (!bad) return 0;
    std::memset(cal, 0, sizeof(*cal));
    return 1;
}

void mCD_calendar_check_loaded(void) {
    for (s32 p = 0; p < PLAYER_NUM; p++) {
        if (mCD_calendar_repair(&Save_Get(private_info)[p].calendar)) {
            pc_log("[PC] calendar: player %d's record held values out of range; cleared\n", p);
        }
    }
}
