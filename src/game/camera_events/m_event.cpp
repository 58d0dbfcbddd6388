// The event calendar and today's events.
//
// Today's list lives in Common_data so that an event's "over" and "placed"
// bits survive scene changes; it is rebuilt only for a new day. Event-flag
// word 1 holds the per-player first-job, intro and gateway flags and has a
// kept copy in the save data: every change of word 1 writes the copy, and
// clearing the run-time event state reloads word 1 from it, so neither a
// game start nor a loaded town loses a player's first-job progress.
#include "m_event.h"
#include "services/gfxprint.h"
#include "services/lb_rtc.h"
#include "actor/event_npcs/ac_merchant.h"
#include "actors/m_actor.h"
#include "frame/m_common_data.h"
#include "field/m_field_info.h"
#include "frame/m_play.h"
#include "player_records/m_lighthouse.h"
#include "pc_data_objects.h"
#include "submenu/m_calendar.h"
#include "villagers/m_npc_mail.h"
#include <cstring>
#include <initializer_list>
#include "player_records/m_private_types.h"

// ---- disc data: the calendar and the rumour lists ----

#define ROW_DATE(m, d, hours) {mEv_RULE_DATE, m, d, 0, hours, 0, mEv_START_NONE, 0, -1, 0, -1, 0, {0, 0}}
// One bit per hour: bit 0 is 00:00 to 00:59, bit 23 is 23:00 to 23:59. Hour masks are cut to these
// 24 bits, and it also stands in for a row that names no hours.
#define ALL_DAY 0x00FFFFFFu

// Only the events whose dates and hours the game's own scenes state are
// compiled in; the rest of the calendar comes with the disc data.
mEv_calendar_row mEv_calendar[mEv_TYPE_NUM] = {};
PC_DATA_OBJECT(mEv_calendar);
// Indexed by event type like the calendar; a count of 0 means the event has no rumour.
mEv_rumor_list mEv_rumors[mEv_TYPE_NUM] = {};
PC_DATA_OBJECT(mEv_rumors);

namespace {
// Pairs a row with its index in mEv_calendar, so the short list below can fill scattered entries
// of the table.
struct KnownRow {
    u8 type;
    mEv_calendar_row row;
};
// New Year's Day (1) and the New Year's countdown (64) from 31 December
// 23:00 to 1 January 00:59.
const KnownRow known_rows[] = {
    {1, ROW_DATE(1, 1, ALL_DAY)},
    {64, {mEv_RULE_DATE, 12, 31, 0, 1u << 23, 1u << 0, mEv_START_NONE, 0, -1, 0, -1, 0, {0, 0}}},
};
// The constructor runs during static initialisation, before main. The object must stay below
// known_rows and mEv_calendar, because a file's globals are initialised in the order they are
// defined.
struct KnownRowsInstaller {
    KnownRowsInstaller() {
        for (const KnownRow& k : known_rows) mEv_calendar[k.type] = k.row;
    }
};
const KnownRowsInstaller install_known_rows;
}  // namespace

// ---- small helpers ----

namespace {

// The extra type asked for today and its day (year 0 none).
s32 extra_type = -1;
lbRTC_ymd extra_date = {};
s32 title_demo = -1;  // -1 until the trademark scene sets it; not part of the cleared area
// Counts every mEv_run call, in the title demo too. mEv_get_rumor uses it to step through an
// event's rumours.
u32 scheduler_frames = 0;

mEv_runtime& rt() { return common_data.event; }
mEv_event_save& saved() { return Save_Get(event_save); }
const lbRTC_time& now() { return common_data.time.now_time; }

// Keeps the stored count within 0 to mEv_TODAY_NUM, so that loops over today and edges stay inside
// the arrays whatever the record holds.
s32 list_count() {
    const s32 c = rt().today_count;
    return c < 0 ? 0 : (c > mEv_TODAY_NUM ? mEv_TODAY_NUM : c);
}

// The index returned serves both today and edges. A type is listed at most once because push_entry
// merges repeats. Don't keep the index across a rebuild or mEv_2nd_init, which move entries.
s32 find_today(s32 type) {
    if (type < 0 || type >= mEv_TYPE_NUM) return -1;
    for (s32 i = 0; i < list_count(); i++) {
        if (rt().today[i].type == type) return i;
    }
    return -1;
}

// Gives -1 for an empty mask. Gaps are not seen: a mask with bits 9, 10 and 15 gives 15 here and 9
// from lowest_hour.
s32 highest_hour(u32 mask) {
    for (s32 h = 31; h >= 0; h--) {
        if (mask & (1u << h)) return h;
    }
    return -1;
}

s32 lowest_hour(u32 mask) {
    for (s32 h = 0; h < 32; h++) {
        if (mask & (1u << h)) return h;
    }
    return -1;
}

// The current player when flags are personal: 0-3, else -1.
s32 personal_player() {
    const s32 p = common_data.player_no;
    return p >= 0 && p < PLAYER_NUM ? p : -1;
}

// The month is checked first, so the days lookup is only asked about months 1 to 12. The year
// matters for 29 February.
bool valid_md(s32 month, s32 day, s32 year) {
    if (month < 1 || month > 12 || day < 1) return false;
    return day <= lbRTC_GetDaysByMonth(static_cast<u16>(year), static_cast<u8>(month));
}

bool same_date(const lbRTC_ymd& a, s32 year, s32 month, s32 day) {
    return a.year == year && a.month == month && a.day == day;
}

lbRTC_ymd ymd_of(const lbRTC_time& t) { return {t.year, t.month, t.day}; }

// Days from 1 January 1901 (a plain day count for comparisons).
s32 day_number(s32 year, s32 month, s32 day) {
    // 1 January 1901 is 0 and 1 February 1902 is 365 + 31 = 396. Years before 1901 add nothing to
    // the count, so only dates from 1901 on compare correctly.
    s32 n = 0;
    for (s32 y = 1901; y < year; y++) n += (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
    for (s32 m = 1; m < month; m++) n += lbRTC_GetDaysByMonth(static_cast<u16>(year), static_cast<u8>(m));
    return n + day - 1;
}

// A negative count goes to the subtracting call as a positive number; 0 leaves the time as it is.
void add_days(lbRTC_time* t, s32 days) {
    if (days > 0) lbRTC_Add_DD(t, days);
    if (days < 0) lbRTC_Sub_DD(t, -days);
}

// A lunar date late in one year falls in January or February of the next solar year, so the lunar
// year before the date's own is tried as well. A year that does not convert is passed over.
bool lunar_matches(s32 lunar_month, s32 lunar_day, const lbRTC_time& date) {
    for (s32 y = date.year - 1; y <= date.year; y++) {
        const lbRTC_ymd in = {static_cast<u16>(y), static_cast<u8>(lunar_month), static_cast<u8>(lunar_day)};
        lbRTC_ymd out{};
        if (lbRk_ToSeiyouReki(&out, &in) && same_date(out, date.year, date.month, date.day)) return true;
    }
    return false;
}

// The day of the week-th (1-5, 6 the last) weekday of a month; 0 none.
s32 weekday_day(s32 year, s32 month, s32 week, s32 weekday) {
    if (month < 1 || month > 12 || weekday < 0 || weekday > 6 || week < 1 || week > 6) return 0;
    const s32 days = lbRTC_GetDaysByMonth(static_cast<u16>(year), static_cast<u8>(month));
    // In a month whose 1st is weekday 3, weekday 1 first falls on (1 - 3 + 7) % 7 + 1 = 6. Week 2
    // is then the 13th, and in a month of 31 days the last one is 6 + 7 * (25 / 7) = 27.
    const s32 first = (weekday - lbRTC_Week(static_cast<u16>(year), static_cast<u8>(month), 1) + 7) % 7 + 1;
    if (week == 6) return first + 7 * ((days - first) / 7);
    const s32 day = first + 7 * (week - 1);
    // Not every month has a fifth such weekday. The 0 returned then equals no real day, so
    // row_on_date simply fails to match.
    return day <= days ? day : 0;
}

// Whether a calendar row falls on the date (its own rules only).
bool row_on_date(const mEv_calendar_row& row, const lbRTC_time& date) {
    switch (row.rule) {
        case mEv_RULE_DATE:
            return row.month == date.month && row.day == date.day;
        case mEv_RULE_WEEKDAY:
            // Under this rule the row's day field holds the week number (1-6), not a day of the
            // month.
            return row.month == date.month && weekday_day(date.year, row.month, row.day, row.weekday) == date.day;
        case mEv_RULE_LUNAR:
            return lunar_matches(row.month, row.day, date);
        case mEv_RULE_HARVEST: {
            lbRTC_ymd h{};
            lbRk_HarvestMoonDay(&h, date.year);
            return same_date(h, date.year, date.month, date.day);
        }
        case mEv_RULE_WEEKLY:
            // Under the weekly rule the weekday field is a bit mask: 0x0A matches weekdays 1 and
            // 3.
            return (row.weekday >> lbRTC_Week(date.year, date.month, date.day)) & 1;
        default:
            // Rows without a rule and visitor rows never match a date; visitors enter the list
            // from the saved schedule instead.
            return false;
    }
}

// Appends an entry and returns the new length. A type already listed gets the extra hours added to
// its mask instead of a second entry. An empty mask or a full list returns n unchanged, so no
// listed entry ever has an empty mask.
s32 push_entry(mEv_today_entry* out, s32 n, s32 type, u32 mask) {
    if (n >= mEv_TODAY_NUM || mask == 0) return n;
    for (s32 i = 0; i < n; i++) {
        if (out[i].type == type) {
            out[i].hour_mask |= mask;
            return n;
        }
    }
    out[n] = {static_cast<u8>(type), 0, mask, -1};
    return n + 1;
}

// Month in the high byte, day in the low byte, as the save stores dates: 25 December is 12 * 256 +
// 25 = 0x0C19.
u16 md_of(const lbRTC_time& t) { return static_cast<u16>(t.month * 256 + t.day); }

// The saved special-visitor schedule: its type when the bytes read from the
// card make sense, else -1 (the bytes stay as they are).
s32 special_type_checked() {
    const mEv_calendar_save& c = saved().calendar;
    const s32 type = c.special.type;
    // Only types 74 to 79 can be the special visitor. This also turns away the cleared value -1
    // and lets callers index mEv_calendar with the result.
    if (type < 74 || type > 79) return -1;
    const s32 year = c.event_year != 0 ? c.event_year : now().year;
    if (!valid_md(c.special.current_date >> 8, c.special.current_date & 0xFF, year)) return -1;
    if (!valid_md(c.special.end_date >> 8, c.special.end_date & 0xFF, year)) return -1;
    return type;
}

// The visitor's day and its last valid day as day numbers.
bool special_days(s32* day, s32* end) {
    if (special_type_checked() < 0) return false;
    const mEv_calendar_save& c = saved().calendar;
    const s32 year = c.event_year != 0 ? c.event_year : now().year;
    *day = day_number(year, c.special.current_date >> 8, c.special.current_date & 0xFF);
    s32 e = day_number(year, c.special.end_date >> 8, c.special.end_date & 0xFF);
    // The saved dates carry no year, so an end before the start means the visit crosses New Year:
    // 28 December to 3 January ends in the following year.
    if (e < *day) e = day_number(year + 1, c.special.end_date >> 8, c.special.end_date & 0xFF);
    *end = e;
    return true;
}

s32 today_number() { return day_number(now().year, now().month, now().day); }

// Keeps only bits that were clear before and are set now: 1 becoming 3 records 2. Bits that go
// from set to clear leave no edge. Edges of one entry add up until mEv_run clears them.
void record_edges(s32 index, u8 before, u8 after) { rt().edges[index] |= static_cast<u8>(after & ~before); }

void write_word1_copy() { saved().flags = rt().flags[1]; }

}  // namespace

// ---- title demo ----

s32 mEv_CheckTitleDemo(void) { return title_demo; }
void mEv_SetTitleDemo(s32 number) { title_demo = number; }

// ---- building today's list ----

s32 mEv_make_calendar_list(mEv_today_entry* out, const lbRTC_time* date) {
    // out needs room for mEv_TODAY_NUM entries. Only the returned number of them is written, so
    // the caller clears the array first.
    s32 n = 0;
    // Yesterday is needed for rows that run past midnight. The countdown row dated 31 December
    // gives hour 23 on that day, and through next_day_mask hour 0 on 1 January.
    lbRTC_time yesterday = *date;
    add_days(&yesterday, -1);
    for (s32 type = 0; type < mEv_TYPE_NUM; type++) {
        const mEv_calendar_row& row = mEv_calendar[type];
        // Visitor rows have no date of their own; build_today and init_weekly_event add them from
        // the save.
        if (row.rule == mEv_RULE_NONE || row.rule == mEv_RULE_VISITOR) continue;
        u32 mask = 0;
        if (row_on_date(row, *date)) mask |= row.hour_mask & ALL_DAY;
        if (row.next_day_mask != 0 && row_on_date(row, yesterday)) mask |= row.next_day_mask & ALL_DAY;
        // The chief asks for the lighthouse only while no quest runs; asking
        // also clears a quest whose days are long over.
        if (mask != 0 && (type == mEv_TYPE_LIGHTHOUSE_ASK || type == mEv_TYPE_LIGHTHOUSE_ASK2) &&
            !mSC_LightHouse_Event_Start()) {
            // The quest call stands last in the condition, so it is made only when the row falls
            // on this date and its effect on an old quest does not happen on other days.
            continue;
        }
        n = push_entry(out, n, type, mask);
    }
    return n;
}

namespace {
// Rebuilds the list from three sources: the calendar, the saved visitor and the extra type. The
// old list is copied out first because the new one overwrites it, and statuses are carried over
// only once the new list is complete.
void build_today(void) {
    mEv_runtime& ev = rt();
    mEv_today_entry old[mEv_TODAY_NUM];
    const s32 old_count = list_count();
    std::memcpy(old, ev.today, sizeof(old));
    const lbRTC_ymd old_date = ev.today_date;

    std::memset(ev.today, 0, sizeof(ev.today));
    // Edges are matched to entries by index, so they mean nothing once the list is built anew.
    std::memset(ev.edges, 0, sizeof(ev.edges));
    s32 n = mEv_make_calendar_list(ev.today, &now());
    // The saved special visitor comes on its day.
    s32 day, end;
    // day is filled only when special_days succeeds, so that call has to come first in the
    // condition.
    if (special_days(&day, &end) && day == today_number()) {
        const s32 type = special_type_checked();
        const u32 hours = mEv_calendar[type].hour_mask != 0 ? mEv_calendar[type].hour_mask : ALL_DAY;
        n = push_entry(ev.today, n, type, hours);
    }
    // The extra type runs in all its hours, those past midnight too.
    if (extra_type >= 0 && extra_date.year != 0 && same_date(extra_date, now().year, now().month, now().day)) {
        const mEv_calendar_row& row = mEv_calendar[extra_type];
        // If the date already put this type on the list, push_entry widens its hours rather than
        // listing it twice.
        const u32 hours = (row.hour_mask | row.next_day_mask) & ALL_DAY;
        n = push_entry(ev.today, n, extra_type, hours != 0 ? hours : ALL_DAY);
    }
    ev.today_count = n;
    ev.today_date = ymd_of(now());
    ev.today_hour = now().hour;
    // An event that goes on past midnight keeps what it has done so far.
    if (old_date.year != 0 && day_number(old_date.year, old_date.month, old_date.day) + 1 == today_number()) {
        // Reached only when the old list is from the day directly before; after a longer gap, or a
        // clock set back, the new entries keep status 0. Types whose row has no hours past
        // midnight also start fresh.
        for (s32 i = 0; i < n; i++) {
            for (s32 j = 0; j < old_count; j++) {
                if (old[j].type == ev.today[i].type && mEv_calendar[old[j].type].next_day_mask != 0) {
                    // RUN is kept, so mEv_run does not call the start handler a second time at
                    // midnight. OVER is dropped because the new day's hours are still to come.
                    ev.today[i].status = static_cast<u8>(old[j].status & ~mEv_STATUS_OVER);
                    ev.today[i].place = old[j].place;
                }
            }
        }
    }
}

// Year 0 marks a list that was cleared or never built, which counts as not today's.
bool list_is_today() {
    const lbRTC_ymd d = rt().today_date;
    return d.year != 0 && same_date(d, now().year, now().month, now().day);
}

// build_today must come first: it empties the list that init_weekly_event then adds to.
void rebuild(void) {
    build_today();
    init_weekly_event();
    init_special_event();
}
}  // namespace

// Takes -1 to withdraw the request. The list itself is not touched: the type appears at the next
// rebuild, and only while the date is still the day of the request.
s32 mEv_set_today_extra(s32 type) {
    if (type >= mEv_TYPE_NUM || type < -1) return 0;
    extra_type = type;
    extra_date = type >= 0 ? ymd_of(now()) : lbRTC_ymd{};
    return 1;
}

void init_weekly_event(void) {
    mEv_runtime& ev = rt();
    mEv_calendar_save& c = saved().calendar;
    // weekly_event 0 means none is planned. The date is compared without a year, as packed by
    // md_of.
    if (c.weekly_event != 0 && c.weekly_event < mEv_TYPE_NUM && c.weekly_date == md_of(now())) {
        const u32 hours = mEv_calendar[c.weekly_event].hour_mask != 0 ? mEv_calendar[c.weekly_event].hour_mask : ALL_DAY;
        ev.today_count = push_entry(ev.today, list_count(), c.weekly_event, hours);
    }
    // Type 115 gives way on a day that has type 68 or 113, so this test must follow every other
    // addition to the list.
    if (find_today(68) >= 0 || find_today(113) >= 0) return;
    // mMC_check_birth does more than ask: it resets a cat record that has had its ten talks.
    if (mMC_check_birth() || mGH_check_birth()) {
        const u32 hours = mEv_calendar[115].hour_mask != 0 ? mEv_calendar[115].hour_mask : ALL_DAY;
        ev.today_count = push_entry(ev.today, list_count(), 115, hours);
    }
}

// The visitor itself was already listed by build_today; only the field rank is set here.
void init_special_event(void) { mFAs_SetFieldRank(); }

void mEv_init(Game_play_event*) {
    if (mEv_CheckTitleDemo() > 0) return;
    // A scene built on a later day than the list (midnight passed while play
    // was away: at the 8-bit console, between two scenes) begins that day
    // in play as a frame would: her calendar marks it too.
    const bool new_day = rt().today_date.year != 0 && !list_is_today();
    // new_day has to be worked out before this line, since rebuild stamps the list with the
    // current date. After a clear the year is 0, so the list is built without marking the
    // calendar. A day with no events is rebuilt at each call.
    if (list_count() == 0 || !list_is_today()) rebuild();
    if (new_day) mCD_calendar_wellcome_on();
}

// Rebuilds even when the list is already today's. Done on the same day, this loses the entries'
// statuses, because build_today only carries them over from the day before.
void mEv_init_force(Game_play_event*) {
    if (mEv_CheckTitleDemo() > 0) return;
    rebuild();
}

// Removes the first finished event and returns, so one call drops at most one entry. today and
// edges are shifted together to keep their indexes matched, and the freed last slot is zeroed.
void mEv_2nd_init(Game_play_event*) {
    mEv_runtime& ev = rt();
    const s32 n = list_count();
    for (s32 i = 0; i < n; i++) {
        if (ev.today[i].status & mEv_STATUS_OVER) {
            std::memmove(&ev.today[i], &ev.today[i + 1], sizeof(ev.today[0]) * (n - i - 1));
            std::memmove(&ev.edges[i], &ev.edges[i + 1], n - i - 1);
            ev.today[n - 1] = {};
            ev.edges[n - 1] = 0;
            ev.today_count = n - 1;
            return;
        }
    }
}

// ---- start handlers ----

namespace {
constexpr s32 kGypsyEvent = 77;

void visitor_start(s32 type) {
    // PLACE is set only if a place with id 81 is already reserved for this type. Otherwise the
    // event runs without it, and mEv_get_event_place returns 0 for it.
    if (mEv_get_common_place(type, 81) != nullptr) mEv_set_status(type, mEv_STATUS_PLACE);
}

// Copied as raw bytes because the record's data has no type. bargain_start puts the two times 8
// bytes apart, so a time must not be larger than that.
void put_time(u8* at, const lbRTC_time& t) { std::memcpy(at, &t, sizeof(t)); }

void bargain_start() {
    const s32 i = find_today(78);
    if (i < 0) return;
    const u32 mask = rt().today[i].hour_mask;
    mEv_special_event& sp = saved().special_event;
    lbRTC_time start = now();
    // Hours 9 to 21 give a sale from 9:00:00 to 21:59:59. The mask is never empty here, as
    // push_entry refuses such entries, so the -1 of the hour helpers cannot reach the cast.
    start.hour = static_cast<u8>(lowest_hour(mask));
    start.min = start.sec = 0;
    lbRTC_time end = now();
    end.hour = static_cast<u8>(highest_hour(mask));
    end.min = end.sec = 59;
    sp.start = start;
    // Kind 0 is what mEv_get_bargain_day looks for before it trusts the start date.
    sp.kind = 0;
    put_time(sp.data + 0, start);  // +12 of the record
    put_time(sp.data + 8, end);    // +20
    mEv_EventON(mEv_FLAG_BARGAIN);
}

void run_start(s32 type) {
    // The handler is chosen by the calendar row and not by the type number, so the disc data
    // decides which events do something when they start.
    switch (mEv_calendar[type].start) {
        case mEv_START_FDGYMNASTIC:
        case mEv_START_RADIOGYMNASTIC:
            mEv_set_status(type, mEv_STATUS_PLACE);
            break;
        case mEv_START_ARTIST:
        case mEv_START_BROKER:
        case mEv_START_DESIGNER:
        case mEv_START_GYPSY:
        case mEv_START_ARABIAN:
            visitor_start(type);
            break;
        case mEv_START_BARGAIN:
            bargain_start();
            break;
        case mEv_START_GOHOME_MASK:
            if (common_data.player_no < PLAYER_NUM) gohome_mask_start();
            break;
        default:
            break;
    }
}
}  // namespace

void mEv_run(Game_play_event* event) {
    mEv_runtime& ev = rt();
    scheduler_frames++;
    // An edge lives from the moment it is set until the next mEv_run, so bits set by actors later
    // in this frame can still be seen by mEv_check_status_edge.
    std::memset(ev.edges, 0, sizeof(ev.edges));
    if (mEv_CheckTitleDemo() <= 0) {
        // A new day rebuilds the list at once, so that an event going on past
        // midnight keeps running, and marks the day the player plays on her
        // calendar.
        if (ev.today_date.year != 0 && !list_is_today()) {
            rebuild();
            mCD_calendar_wellcome_on();
        }
        ev.today_hour = now().hour;
        const s32 hour = now().hour;
        for (s32 i = 0; i < list_count(); i++) {
            mEv_today_entry& e = ev.today[i];
            const u8 before = e.status;
            // OVER is final for the day: a finished or sold-out entry is not started again, even
            // within its hours.
            if (e.status & mEv_STATUS_OVER) continue;
            // With hours 9, 10 and 15 the event gets RUN at 9, loses it at 11, starts again with
            // its handler at 15 and is OVER at 16.
            if (e.hour_mask & (1u << hour)) {
                if (!(e.status & mEv_STATUS_RUN)) {
                    e.status |= mEv_STATUS_RUN;
                    record_edges(i, before, e.status);
                    run_start(e.type);
                }
            } else if (hour > highest_hour(e.hour_mask)) {
                // An event whose hours had all passed before the first frame of the day comes
                // straight here, so its start handler never runs.
                e.status = static_cast<u8>((e.status & ~mEv_STATUS_RUN) | mEv_STATUS_OVER);
                record_edges(i, before, e.status);
                if (e.type == 78) mEv_EventOFF(mEv_FLAG_BARGAIN);
            } else {
                // Before the first hour or in a gap between hours. Only RUN is dropped; PLACE and
                // the other bits stay for the next start.
                e.status &= static_cast<u8>(~mEv_STATUS_RUN);
            }
        }
        // The wagon opens while the fortune teller's visit runs; the list
        // of a day without her (or after her hours) closes it.
        const s32 g = find_today(kGypsyEvent);
        const u8 gs = g < 0 ? 0 : ev.today[g].status;
        if ((gs & mEv_STATUS_RUN) && !(gs & mEv_STATUS_OVER)) mEv_EventON(mEv_FLAG_GYPSY_OPEN);
        else mEv_EventOFF(mEv_FLAG_GYPSY_OPEN);
    }
    // Stands outside the block above, so it runs during the title demo as well.
    mEvMN_run(event);
}

// The event block is zeroed before mEvMN_finish receives it, so nothing from the run is left in it
// by then.
void mEv_finish(Game_play_event* event) {
    if (event != nullptr) std::memset(event, 0, sizeof(*event));
    mEvMN_finish(event);
}

// ---- status ----

s32 mEv_check_status(s32 event, s32 bits) {
    const s32 i = find_today(event);
    if (i < 0) return 0;
    u32 status = rt().today[i].status;
    // A finished event answers only to callers that ask about OVER. With PLACE and OVER set,
    // asking for PLACE gives 0 and asking for PLACE or OVER gives 1. One matching bit is enough.
    if ((status & mEv_STATUS_OVER) && !(bits & mEv_STATUS_OVER)) return 0;
    return (status & static_cast<u32>(bits)) != 0 ? 1 : 0;
}

// Adds bits and never clears them. An event not on today's list is ignored.
void mEv_set_status(s32 event, s32 bits) {
    const s32 i = find_today(event);
    if (i < 0) return;
    mEv_today_entry& e = rt().today[i];
    const u8 before = e.status;
    e.status = static_cast<u8>(e.status | bits);
    record_edges(i, before, e.status);
}

// Tells that some event gained one of the bits, not which event.
s32 mEv_check_status_edge(s32 bits) {
    for (s32 i = 0; i < list_count(); i++) {
        if (rt().edges[i] & bits) return 1;
    }
    return 0;
}

// Reads the clock and the hour mask rather than RUN, so the answer is right even before mEv_run
// has handled the new hour.
s32 mEv_check_schedule(s32 event) {
    const s32 i = find_today(event);
    if (i < 0) return 0;
    const mEv_today_entry& e = rt().today[i];
    return (e.hour_mask & (1u << now().hour)) && !(e.status & mEv_STATUS_OVER) ? 1 : 0;
}

s32 mEv_check_run_today(s32 event) {
    const s32 i = find_today(event);
    return i >= 0 && !(rt().today[i].status & mEv_STATUS_OVER) ? 1 : 0;
}

// The last hour is inclusive: 23 for the countdown on 31 December, 0 on 1 January. An event that
// is not listed gives -1.
s32 mEv_get_end_time(s32 event) {
    const s32 i = find_today(event);
    return i < 0 ? -1 : highest_hour(rt().today[i].hour_mask);
}

// Works only while the event runs. RUN stays set, but OVER makes mEv_check_status hide it and
// mEv_run skip the entry.
void mEv_special_event_soldout(s32 event) {
    const s32 i = find_today(event);
    if (i < 0 || !(rt().today[i].status & mEv_STATUS_RUN)) return;
    mEv_set_status(event, mEv_STATUS_OVER);
}

void mEv_actor_dying_message(s32 event, Actor* actor) {
    if (actor == nullptr) return;
    for (s32 i = 0; i < mEv_PLACE_NUM; i++) {
        mEv_place& p = rt().places[i];
        // The slot must be in use and match both the event and the actor's name, so an event with
        // several actors updates the right one.
        if (!(rt().place_mask & (1u << i)) || p.type != event || p.actor_name != actor->fg_name) continue;
        s32 ux = 0, uz = 0;
        mFI_Wpos2UtNum_inBlock(&ux, &uz, actor->world.position);
        p.block_x = actor->block_x;
        p.block_z = actor->block_z;
        p.unit_x = ux;
        p.unit_z = uz;
        break;
    }
    // Set even when no place matched the actor.
    mEv_set_status(event, mEv_STATUS_GONE);
}

// ---- flags ----

void mEv_EventON(u32 code) {
    // The top three bits of a code choose the word and the low five the bit: 0x20000003 is word 1,
    // bit 3. The limit refuses codes that would select word 7.
    if (code > 0xDFFFFFFFu) return;
    rt().flags[code >> 29] |= 1u << (code & 31);
    if ((code >> 29) == 1) write_word1_copy();
}

void mEv_EventOFF(u32 code) {
    if (code > 0xDFFFFFFFu) return;
    rt().flags[code >> 29] &= ~(1u << (code & 31));
    if ((code >> 29) == 1) write_word1_copy();
}

s32 mEv_CheckEvent(u32 code) {
    if (code > 0xDFFFFFFFu) return 0;
    return (rt().flags[code >> 29] >> (code & 31)) & 1;
}

namespace {
// The players' flags sit on consecutive bits, so base + p is player p's own code. A current player
// outside 0-3 has no flag and reads 0.
s32 check_personal(u32 base) {
    const s32 p = personal_player();
    return p < 0 ? 0 : mEv_CheckEvent(base + p);
}
void set_personal(u32 base, bool on) {
    const s32 p = personal_player();
    if (p < 0) return;
    if (on) mEv_EventON(base + p);
    else mEv_EventOFF(base + p);
}
}  // namespace

s32 mEv_CheckFirstJob(void) { return check_personal(mEv_FLAG_FIRST_JOB); }
void mEv_SetFirstJob(void) { set_personal(mEv_FLAG_FIRST_JOB, true); }
void mEv_UnSetFirstJob(void) { set_personal(mEv_FLAG_FIRST_JOB, false); }
s32 mEv_CheckArbeit(void) {
    return check_personal(mEv_FLAG_FIRST_JOB) | check_personal(mEv_FLAG_JOB_STAGE2) | check_personal(mEv_FLAG_JOB_STAGE3);
}
// Leaves out stage 3, which mEv_CheckArbeit counts.
s32 mEv_CheckRealArbeit(void) { return check_personal(mEv_FLAG_FIRST_JOB) | check_personal(mEv_FLAG_JOB_STAGE2); }
s32 mEv_ArbeitPlayer(s32 player) {
    if (player < 0 || player >= PLAYER_NUM) return 0;
    return mEv_CheckEvent(mEv_FLAG_FIRST_JOB + player) | mEv_CheckEvent(mEv_FLAG_JOB_STAGE2 + player);
}
void mEv_ClearPersonalEventFlag(s32 player) {
    if (player < 0 || player >= PLAYER_NUM) return;
    for (u32 base : {mEv_FLAG_FIRST_JOB, mEv_FLAG_INTRO, mEv_FLAG_JOB_STAGE2, mEv_FLAG_JOB_STAGE3,
                     mEv_FLAG_ERRANDS_OVER, mEv_FLAG_GATEWAY, mEv_FLAG_FIRST_JOB_DONE}) {
        // Goes through mEv_EventOFF rather than writing the words directly, so that the saved copy
        // of word 1 follows.
        mEv_EventOFF(base + player);
    }
}
void mEv_SetFirstIntro(void) { set_personal(mEv_FLAG_INTRO, true); }
void mEv_UnSetFirstIntro(void) { set_personal(mEv_FLAG_INTRO, false); }
s32 mEv_CheckFirstIntro(void) { return check_personal(mEv_FLAG_INTRO); }
void mEv_SetGateway(void) { set_personal(mEv_FLAG_GATEWAY, true); }
void mEv_UnSetGateway(void) { set_personal(mEv_FLAG_GATEWAY, false); }
s32 mEv_CheckGateway(void) { return check_personal(mEv_FLAG_GATEWAY); }

// ---- clears ----

// The visitors' own run-time words (the tent broker's, the castaway's gift)
// go with the run-time event information and with the special event.
void mEv_ClearEventInfo(void) {
    // This also zeroes the list's date and count, so the next mEv_init builds a new list. The
    // extra type, the title demo number and the frame counter lie outside the record and stay.
    std::memset(&rt(), 0, sizeof(rt()));
    rt().flags[1] = saved().flags;
    aMRC_clear_visit_words();
}

// Today's list, its statuses and the flags are kept. Each mask goes with its array, because a set
// bit is what marks a slot as taken.
void mEv_toland_clear_common(void) {
    mEv_runtime& ev = rt();
    std::memset(ev.places, 0, sizeof(ev.places));
    ev.place_mask = 0;
    std::memset(ev.areas, 0, sizeof(ev.areas));
    ev.area_mask = 0;
}

void mEv_ClearSpecialEvent(void) {
    mEv_schedule_special& s = saved().calendar.special;
    std::memset(&s, 0, sizeof(s));
    s.type = -1;
    aMRC_clear_visit_words();
}

void mEv_ClearEventKabuPeddler(void) {
    for (Personal_id& id : saved().kabu_peddler) {
        // Names filled with spaces and ids of 0xFFFF mean nobody.
        std::memset(id.player_name, ' ', sizeof(id.player_name));
        std::memset(id.land_name, ' ', sizeof(id.land_name));
        id.player_id = 0xFFFF;
        id.land_id = 0xFFFF;
    }
}

void mEv_ClearEventSaveInfo(mEv_event_save* save) {
    if (save == nullptr) return;
    std::memset(save, 0, sizeof(*save));
    // Must not stay 0, the kind that stands for a bargain.
    save->special_event.kind = -1;
    save->calendar.special.type = -1;
    for (Personal_id& id : save->kabu_peddler) {
        std::memset(id.player_name, ' ', sizeof(id.player_name));
        std::memset(id.land_name, ' ', sizeof(id.land_name));
        id.player_id = 0xFFFF;
        id.land_id = 0xFFFF;
    }
    // Run-time state is reset only when the live save is cleared; preparing another record leaves
    // the current game alone.
    if (save == &saved()) {
        rt().flags[1] = 0;
        aMRC_clear_visit_words();
    }
}

void mEv_alarm_init(void) { std::memset(rt().alarm, 0, sizeof(rt().alarm)); }

// ---- areas and places ----

u8* mEv_reserve_save_area(s32 type, s32 id) {
    if (type < 0 || type > mEv_TYPE_NONE) return nullptr;
    if (u8* found = mEv_get_save_area(type, id)) return found;
    for (mEv_save_area& a : saved().calendar.areas) {
        // Type 0 marks a free slot. One held under mEv_TYPE_NONE can also be taken over by a real
        // type, which wipes its data.
        if (a.type == 0 || (a.type == mEv_TYPE_NONE && type != mEv_TYPE_NONE)) {
            a.type = static_cast<u8>(type);
            a.id = static_cast<u8>(id);
            a.start = ymd_of(now());
            std::memset(a.data, 0, sizeof(a.data));
            return a.data;
        }
    }
    // All slots are held by other events, so callers have to handle null.
    return nullptr;
}

u8* mEv_get_save_area(s32 type, s32 id) {
    if (type <= 0 || type > mEv_TYPE_NONE) return nullptr;
    for (mEv_save_area& a : saved().calendar.areas) {
        if (a.type == type && a.id == static_cast<u8>(id)) return a.data;
    }
    return nullptr;
}

u8* mEv_get_common_area(s32 type, s32 id) {
    for (s32 i = 0; i < mEv_AREA_NUM; i++) {
        mEv_area& a = rt().areas[i];
        // The mask bit decides whether a slot is in use, since a zeroed slot would otherwise match
        // type 0 and id 0.
        if ((rt().area_mask & (1u << i)) && a.type == static_cast<u8>(type) && a.id == static_cast<u8>(id)) return a.data;
    }
    return nullptr;
}

// Calling this again for the same pair returns the same slot with its data intact; only a newly
// taken slot is zeroed. Null means every slot is in use.
u8* mEv_reserve_common_area(s32 type, s32 id) {
    if (u8* found = mEv_get_common_area(type, id)) return found;
    for (s32 i = 0; i < mEv_AREA_NUM; i++) {
        if (rt().area_mask & (1u << i)) continue;
        mEv_area& a = rt().areas[i];
        std::memset(&a, 0, sizeof(a));
        a.type = static_cast<u8>(type);
        a.id = static_cast<u8>(id);
        rt().area_mask |= static_cast<u16>(1u << i);
        return a.data;
    }
    return nullptr;
}

// Pointers handed out earlier for this pair now point to a zeroed slot that the next reservation
// may take.
void mEv_clear_common_area(s32 type, s32 id) {
    for (s32 i = 0; i < mEv_AREA_NUM; i++) {
        mEv_area& a = rt().areas[i];
        if ((rt().area_mask & (1u << i)) && a.type == static_cast<u8>(type) && a.id == static_cast<u8>(id)) {
            std::memset(&a, 0, sizeof(a));
            rt().area_mask &= static_cast<u16>(~(1u << i));
        }
    }
}

mEv_place* mEv_get_common_place(s32 type, s32 id) {
    for (s32 i = 0; i < mEv_PLACE_NUM; i++) {
        mEv_place& p = rt().places[i];
        if ((rt().place_mask & (1u << i)) && p.type == static_cast<u8>(type) && p.id == static_cast<u8>(id)) return &p;
    }
    return nullptr;
}

// Follows the same rules as mEv_reserve_common_area, with its own array and mask.
mEv_place* mEv_reserve_common_place(s32 type, s32 id) {
    if (mEv_place* found = mEv_get_common_place(type, id)) return found;
    for (s32 i = 0; i < mEv_PLACE_NUM; i++) {
        if (rt().place_mask & (1u << i)) continue;
        mEv_place& p = rt().places[i];
        std::memset(&p, 0, sizeof(p));
        p.type = static_cast<u8>(type);
        p.id = static_cast<u8>(id);
        rt().place_mask |= static_cast<u16>(1u << i);
        return &p;
    }
    return nullptr;
}

void mEv_clear_common_place(s32 type, s32 id) {
    for (s32 i = 0; i < mEv_PLACE_NUM; i++) {
        mEv_place& p = rt().places[i];
        if ((rt().place_mask & (1u << i)) && p.type == static_cast<u8>(type) && p.id == static_cast<u8>(id)) {
            std::memset(&p, 0, sizeof(p));
            rt().place_mask &= static_cast<u16>(~(1u << i));
        }
    }
}

s32 mEv_get_event_place(s32 type, s32* block_x, s32* block_z) {
    // This also turns away finished events, since OVER hides PLACE. On a 0 result the outputs are
    // left unwritten.
    if (!mEv_check_status(type, mEv_STATUS_PLACE)) return 0;
    for (s32 i = 0; i < mEv_PLACE_NUM; i++) {
        const mEv_place& p = rt().places[i];
        if ((rt().place_mask & (1u << i)) && p.type == static_cast<u8>(type)) {
            if (block_x != nullptr) *block_x = p.block_x;
            if (block_z != nullptr) *block_z = p.block_z;
            return 1;
        }
    }
    return 0;
}

// ---- special events ----

// A course started from the map select writes a byte of the calendar's
// special-event record (its flag byte) with the value it gives.
void mPr_calendar_date_byte_set(u8 value) { saved().calendar.special.flag = value; }

s32 mEv_get_special_event_type(void) {
    s32 day, end;
    // The type is reported from before the visit until its last valid day, and 0 after that. end
    // is read only once special_days has filled it.
    if (!special_days(&day, &end) || today_number() > end) return 0;
    return special_type_checked();
}

s32 mEv_get_special_event_day(void) {
    return mEv_get_special_event_type() != 0 ? saved().calendar.special.current_date : 0;
}

// Gives 1 before the visit, 3 on its day and 0 otherwise. Type 78 also follows its hours: with 9
// to 21 it gives 2 at 8, 3 at 9 and 0 at 22. The day after is already 0, though
// mEv_get_special_event_type may still name the visitor.
s32 mEv_get_special_event_state(void) {
    s32 day, end;
    const s32 type = mEv_get_special_event_type();
    if (type == 0 || !special_days(&day, &end)) return 0;
    const s32 today = today_number();
    if (today < day) return 1;
    if (today > day) return 0;
    if (type != 78) return 3;
    const u32 mask = mEv_calendar[78].hour_mask;
    if (mask == 0) return 3;
    const s32 hour = now().hour;
    if (mask & (1u << hour)) return 3;
    return hour < lowest_hour(mask) ? 2 : 0;
}

s32 mEv_get_bargain_day(void) {
    const mEv_special_event& sp = saved().special_event;
    // A zeroed record has kind 0 too, but its month 0 fails the date check.
    if (sp.kind != 0 || !valid_md(sp.start.month, sp.start.day, sp.start.year)) return 0;
    return sp.start.month * 256 + sp.start.day;
}

// ---- calendar queries ----

s32 mEv_check_calendar_event(const lbRTC_time* date, s32 offset) {
    if (date == nullptr || !valid_md(date->month, date->day, date->year)) return mEv_TYPE_NONE;
    lbRTC_time d = *date;
    add_days(&d, offset);
    for (s32 type = 0; type < mEv_TYPE_NUM; type++) {
        const mEv_calendar_row& row = mEv_calendar[type];
        // Weekly and visitor rows are left out, as are rows without hours on their own day. Of
        // several events on one date, the lowest type number is returned.
        if (row.rule == mEv_RULE_WEEKLY || row.rule == mEv_RULE_VISITOR || row.hour_mask == 0) continue;
        if (row_on_date(row, d)) return type;
    }
    return mEv_TYPE_NONE;
}

u8 mEv_get_next_weekday(s32 weekday) {
    if (weekday < 0 || weekday > 6) return 0;
    const lbRTC_time& t = now();
    if (!valid_md(t.month, t.day, t.year)) return 0;
    const s32 today = lbRTC_Week(t.year, t.month, t.day);
    // If today is the 29th and weekday 5, weekday 1 is 3 days on: 32, which in a month of 31 days
    // becomes the 1st. Asking for today's own weekday gives today. The caller gets only the day,
    // not whether the month changed.
    s32 day = t.day + (weekday - today + 7) % 7;
    const s32 days = lbRTC_GetDaysByMonth(t.year, t.month);
    if (day > days) day -= days;
    return static_cast<u8>(day);
}

s32 mEv_weekday2day(s32 month, s32 week, s32 weekday) { return weekday_day(now().year, month, week, weekday); }

s32 mEv_get_rumor(void) {
    for (s32 i = 0; i < list_count(); i++) {
        const mEv_today_entry& e = rt().today[i];
        if (e.status & mEv_STATUS_OVER) continue;
        const mEv_rumor_list& list = mEv_rumors[e.type];
        const u32 count = list.count < u32{mEv_RUMOR_MAX} ? list.count : u32{mEv_RUMOR_MAX};
        if (count == 0) continue;
        // The first unfinished event with rumours supplies them all, and the frame count picks
        // one: with 3 rumours, frame 7 takes index 1.
        return static_cast<s32>(0x60000000u | list.numbers[scheduler_frames % count]);
    }
    return 0;
}

void mEv_GetEventWeather(s16* kind, s16* intensity) {
    s16 k = -1, level = 0;
    for (s32 i = 0; i < list_count(); i++) {
        const mEv_today_entry& e = rt().today[i];
        const mEv_calendar_row& row = mEv_calendar[e.type < mEv_TYPE_NUM ? e.type : 0];
        // The first listed event that has weather and is within its hours decides. With none, the
        // kind is -1 and the intensity 0.
        if (e.type >= mEv_TYPE_NUM || row.weather < 0 || (e.status & mEv_STATUS_OVER)) continue;
        if (!(e.hour_mask & (1u << now().hour))) continue;
        k = row.weather;
        level = row.weather_intensity;
        break;
    }
    if (kind != nullptr) *kind = k;
    if (intensity != nullptr) *intensity = level;
}

// ---- the masked cat ----

namespace {
Mask_cat_info& mask_cat() { return Save_Get(mask_cat); }
Return_animal& return_animal() { return Save_Get(return_animal); }
bool has_painter() { return mask_cat().painter.player_id != 0xFFFF; }
}  // namespace

void mMC_mask_cat_init(void) {
    Mask_cat_info& mc = mask_cat();
    // The cloth index is the one field that outlives a reset.
    const u8 cloth = mc.cloth_index;
    std::memset(&mc, 0, sizeof(mc));
    std::memset(mc.painter.player_name, ' ', sizeof(mc.painter.player_name));
    std::memset(mc.painter.land_name, ' ', sizeof(mc.painter.land_name));
    mc.painter.player_id = 0xFFFF;
    mc.painter.land_id = 0xFFFF;
    mc.cloth_index = cloth;
}

s32 mMC_check_birth(void) {
    if (!has_painter()) return 0;
    // The tenth talk ends the visit, and this check itself resets the saved record.
    if (mask_cat().talk_count > 9) {
        mMC_mask_cat_init();
        return 0;
    }
    return 1;
}

s32 mMC_check_birth_day(void) {
    const s32 wd = now().weekday;
    return (wd == 2 || wd == 4 || wd == 6) ? mMC_check_birth() : 0;
}

void mMC_check_delete(void) {
    if (!has_painter()) return;
    const Mask_cat_info& mc = mask_cat();
    const lbRTC_time& st = mc.start_time;
    bool drop = mc.talk_count > 9;
    if (!drop) {
        if (!valid_md(st.month, st.day, st.year)) {
            drop = true;  // a start no calendar holds: the record cannot be aged
        } else {
            const s32 start = day_number(st.year, st.month, st.day);
            const s32 today = today_number();
            // With a start on the 10th the record lasts through the 16th and goes on the 17th. A
            // clock set back seven days or more, here to the 3rd or earlier, drops it too.
            drop = start + 7 <= today || start - 7 >= today;
        }
    }
    if (drop) mMC_mask_cat_init();
}

void mMC_set_time(void) { mask_cat().start_time = now(); }

// ---- the returning villager ----

void mGH_animal_return_init(void) { std::memset(&return_animal(), 0, sizeof(Return_animal)); }

s32 mGH_check_birth(void) {
    const Return_animal& ra = return_animal();
    if (ra.npc_id == 0) return 0;
    const s32 p = personal_player();
    // Each player has a bit in talk_bits; once it is set, the villager no longer counts as
    // returning for that player.
    return p >= 0 && !(ra.talk_bits & (1u << p)) ? 1 : 0;
}

// The villager may come back from the day after its move for 30 days.
void mGH_check_delete(void) {
    const Return_animal& ra = return_animal();
    if (ra.npc_id == 0) return;
    const lbRTC_time& t = ra.move_time;
    if (!valid_md(t.month, t.day, t.year)) {
        mGH_animal_return_init();
        return;
    }
    const s32 moved = day_number(t.year, t.month, t.day);
    const s32 today = today_number();
    // After a move on 1 March the record lasts through 31 March. A clock set back to before the
    // move drops it as well.
    if (today < moved || today > moved + 30) mGH_animal_return_init();
}

// ---- debug rows ----

void mEv_debug_print4f(gfxprint* printer) {
    if (printer == nullptr) return;
    gfxprint_printf(printer, "EV");
    for (s32 i = 0; i < list_count(); i++) {
        const mEv_today_entry& e = rt().today[i];
        if (e.status & mEv_STATUS_RUN) gfxprint_printf(printer, " %d:%02X", e.type, e.status);
    }
}

void mEv_sp_debug_print4f(gfxprint* printer) {
    if (printer == nullptr) return;
    gfxprint_printf(printer, "SP %d %04X %d", mEv_get_special_event_type(), mEv_get_special_event_day(),
                    mEv_get_special_event_state());
}

// first_today holds back only the two fixed-date letters; the birthday card depends on the year
// kept with the player, so it can go out on a later start that day. Player slots with an empty id
// are skipped.
void mEv_send_event_letters(s32 first_today) {
    const lbRTC_time& today = common_data.time.now_time;
    if (first_today && today.month == 2 && today.day == 14) mNpc_SendVtdayMail();
    for (s32 p = 0; p < PLAYER_NUM; p++) {
        Private_info* priv = &Save_Get(private_info)[p];
        if (mPr_NullCheckPersonalID(&priv->personal_id)) continue;
        if (first_today && today.month == 12 && today.day == 24) mNpc_SendEventXmasCard(&priv->personal_id, p);
        // The card marks the year it was sent for, so a second start on the
        // birthday sends none.
        if (priv->birthday.month == today.month && priv->birthday.day == today.day &&
            priv->birthday_card_year != today.year) {
            mNpc_SendEventBirthdayCard2(&priv->personal_id, p);
        }
    }
}
