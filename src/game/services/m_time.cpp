// Game time: once per frame the game's now, seconds of the day, clock-hand
// angles, the turnip manager's day change and the day-renewal flags.
#include "m_time.h"

#include "frame/game.h"
#include "frame/game_neighbours.h"
#include "gfxprint.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "m_debug.h"

// {last month, last day, season, bg-item profile, value}
const mTM_calender_term mTM_calender[mTM_TERM_NUM] = {
    {2, 3, mTM_SEASON_WINTER, 80, 37},   {2, 17, mTM_SEASON_WINTER, 80, 37},  {2, 24, mTM_SEASON_WINTER, 80, 37},
    {3, 31, mTM_SEASON_SPRING, 1, 4},    {4, 8, mTM_SEASON_SPRING, 79, 36},   {5, 25, mTM_SEASON_SPRING, 1, 4},
    {7, 22, mTM_SEASON_SUMMER, 1, 4},    {8, 31, mTM_SEASON_SUMMER, 1, 4},    {9, 15, mTM_SEASON_SUMMER, 1, 4},
    {9, 30, mTM_SEASON_AUTUMN, 1, 4},    {10, 15, mTM_SEASON_AUTUMN, 1, 4},   {10, 29, mTM_SEASON_AUTUMN, 1, 4},
    {11, 12, mTM_SEASON_AUTUMN, 1, 4},   {11, 30, mTM_SEASON_AUTUMN, 1, 4},   {12, 10, mTM_SEASON_AUTUMN, 1, 4},
    {12, 17, mTM_SEASON_WINTER, 81, 38}, {12, 25, mTM_SEASON_WINTER, 81, 38}, {12, 31, mTM_SEASON_WINTER, 80, 37},
};

const lbRTC_time mTM_rtcTime_default_code = {0, 0, 12, 13, 5, 6, 2003};

// Eight day-change flags, one per bit. A new day sets them together, and a user tests its bit with
// mTM_check_renew_time and clears it with mTM_off_renew_time, so the others still see theirs.
u8 l_renew_is = 0;
static s32 debug_disp = 0;
// Toggled by the debug button inside mTM_disp_time and copied to time_disp, which decides whether
// the time is drawn.
static s32 disp_toggle = 0;

// Row of mTM_calender used whatever the date while mFI_GetClimate returns 1: the summer term
// ending on 31 August.
#define mTM_CLIMATE_TERM 7

// Takes the first row that ends on or after today, so the rows must stay in date order. On 16
// September the row ending 9/15 fails and the one ending 9/30 matches, giving 9. January falls
// into row 0, and the 12/31 row catches the rest of the year, so -1 needs a month above 12 or a
// day past 31 December.
s32 mTM_get_termIdx(void) {
    if (mFI_GetClimate() == 1) return mTM_CLIMATE_TERM;
    const lbRTC_time& now = common_data.time.now_time;
    for (s32 i = 0; i < mTM_TERM_NUM; i++) {
        const mTM_calender_term& row = mTM_calender[i];
        if (now.month < row.last_month || (now.month == row.last_month && now.day <= row.last_day)) return i;
    }
    return -1;
}

u16 mTM_set_season_com(s32 term_idx) {
    // An index outside the table, such as the -1 of mTM_get_termIdx, leaves season and term as
    // they were and returns the value already in force.
    if (term_idx < 0 || term_idx >= mTM_TERM_NUM) return common_data.time.bg_item_value;
    const mTM_calender_term& row = mTM_calender[term_idx];
    Game_time& t = common_data.time;
    t.season = row.season;
    t.term_idx = term_idx;
    t.bg_item_profile = row.bg_item_profile;
    t.bg_item_value = row.bg_item_value;
    return row.bg_item_value;
}

u16 mTM_set_season(void) { return mTM_set_season_com(mTM_get_termIdx()); }

void mTM_clear_renew_is(void) { l_renew_is = 0; }
void mTM_set_renew_is(void) { l_renew_is = 0xFF; }
// Returns the masked bit, not 1: flag 3 gives 8 when set. Only flags 0 to 7 can be found set,
// since l_renew_is is eight bits wide.
s32 mTM_check_renew_time(s32 flag) { return l_renew_is & (1u << (static_cast<u32>(flag) % 32)); }
void mTM_off_renew_time(s32 flag) { l_renew_is &= static_cast<u8>(~(1u << (static_cast<u32>(flag) % 32))); }

void mTM_set_renew_time(lbRTC_ymd* out, const lbRTC_time* in) {
    out->year = in->year;
    out->month = in->month;
    out->day = in->day;
}

// Gives midnight at the start of that date, with the weekday worked out from the date.
void mTM_ymd_2_time(lbRTC_time* out, const lbRTC_ymd* in) {
    out->year = in->year;
    out->month = in->month;
    out->day = in->day;
    out->hour = 0;
    out->min = 0;
    out->sec = 0;
    out->weekday = static_cast<u8>(lbRTC_Week(in->year, in->month, in->day));
}

// Returns 1 once per new date and raises the renewal flags. The date is kept in the save, so a day
// change between two sessions is noticed too.
s32 mTM_renewal_renew_time(void) {
    const Game_time& t = common_data.time;
    // A frozen clock without clock trouble renews nothing, even when the counted time passes
    // midnight.
    if (t.clock_trouble == 0 && t.clock_live == 0) return 0;
    lbRTC_ymd& renew = common_data.save.save.renew_time;
    // Tests for a different date, not a later one, so a clock set back also counts as a new day.
    if (renew.year == t.now_time.year && renew.month == t.now_time.month && renew.day == t.now_time.day) return 0;
    mTM_set_renew_time(&renew, &t.now_time);
    mTM_set_renew_is();
    return 1;
}

s32 mTM_TimestepControl(void) { return 0; }

static bool debug_toggle_pressed(void) {
    return zurumode_flag != 0 && gamePT != nullptr && (gamePT->pads[1].pressed.button & 0x8000) != 0;
}

// Step 2: the live clock, or the frozen one counted by frames. Returns the
// frame count for the display.
static s32 advance_now(void) {
    Game_time& t = common_data.time;
    if (t.clock_live == 1 && t.clock_trouble == 0) {
        lbRTC_GetTime(&t.now_time);
        return 0;
    }
    // Sixty frames make a second, and the remainder is carried on. With 58 frames counted and a
    // step of 3, n is 61: one second is added and 1 frame is kept.
    s32 n = t.frame_count + t.frame_step;
    s32 seconds = 0;
    while (n > 59) {
        n -= 60;
        seconds++;
    }
    lbRTC_Add_ss(&t.now_time, seconds);
    // The added seconds can carry past midnight, so the weekday is taken again from the resulting
    // date.
    t.now_time.weekday = static_cast<u8>(lbRTC_Week(t.now_time.year, t.now_time.month, t.now_time.day));
    t.frame_count = static_cast<u8>(n);
    return n;
}

static void update_derived(u8 day_before) {
    Game_time& t = common_data.time;
    const lbRTC_time& now = t.now_time;
    t.now_sec = now.hour * 3600 + now.min * 60 + now.sec;
    // Needs the day from before advance_now, which overwrites now_time. Only the day of the month
    // is compared.
    if (now.day != day_before) Kabu_manager();
    const s32 in_hour = now.min * 60 + now.sec;
    // A full turn is 65536. At a quarter past, 900 / 3600 gives 16384.
    const f32 minute = static_cast<f32>(in_hour) / 3600.0f * 65536.0f;
    // The hour hand turns once in 43200 seconds. At 18:00 the value is 1.5 turns, 98304.
    const f32 hour = 65536.0f * (static_cast<f32>(in_hour + now.hour * 3600) / 43200.0f);
    t.minute_angle = static_cast<s16>(static_cast<s32>(minute));
    // Going through s32 lets the value wrap into 16 bits, as an angle should: 98304 becomes
    // -32768, half a turn.
    t.hour_angle = static_cast<s16>(static_cast<s32>(hour));
}

// Brings the time and its derived values up to date without the debug display or the day renewal.
void mTM_time_init(void) {
    const u8 day_before = common_data.time.now_time.day;
    advance_now();
    update_derived(day_before);
}

void mTM_time(void) {
    const u8 day_before = common_data.time.now_time.day;
    mTM_TimestepControl();
    const s32 frames = advance_now();
    if (debug_toggle_pressed()) debug_disp ^= 1;
    if (debug_disp == 1) mTM_disp_time(frames);
    update_derived(day_before);
    mTM_renewal_renew_time();
}

void mTM_disp_time(s32) {
    Game_time& t = common_data.time;
    // The lock blocks only the toggle; a display already switched on is still drawn.
    if (t.disp_lock != 1 && debug_toggle_pressed()) {
        disp_toggle ^= 1;
        t.time_disp = static_cast<u8>(disp_toggle);
    }
    if (t.time_disp != 1 || gamePT == nullptr || gamePT->graph == nullptr) return;
    Graph* graph = gamePT->graph;
    // The nested list: reserved command, set-up (26), colour (2), six fields
    // of at most five glyphs (none is drawn while the formatter
    // formats nothing), the close and the end.
    Gfx* reserved = nullptr;
    Gfx* nested = gfx_overlay_nested_open(graph, static_cast<s32>(sizeof(Gfx) * 256), &reserved);
    if (nested == nullptr) return;
    gfxprint printer;
    printer.flags = 0;
    gfxprint_init(&printer);
    gfxprint_open(&printer, nested);
    gfxprint_color(&printer, 255, 255, 255, 255);
    const lbRTC_time& now = t.now_time;
    gfxprint_locate8x8(&printer, 3, 3);
    gfxprint_printf(&printer, "%04d", now.year);
    gfxprint_locate8x8(&printer, 8, 3);
    gfxprint_printf(&printer, "%02d/", now.month);
    gfxprint_locate8x8(&printer, 11, 3);
    gfxprint_printf(&printer, "%02d", now.day);
    gfxprint_locate8x8(&printer, 14, 3);
    gfxprint_printf(&printer, "%02d:", now.hour);
    gfxprint_locate8x8(&printer, 17, 3);
    gfxprint_printf(&printer, "%02d", now.min);
    gfxprint_locate8x8(&printer, 20, 3);
    gfxprint_printf(&printer, "%02d", now.sec);
    Gfx* end = gfxprint_close(&printer);
    gfxprint_cleanup(&printer);
    gfx_overlay_nested_close(graph, reserved, end);
}

// Keeps the hardware clock within the years 2001 to 2100. The clock is written back only when the
// year was outside, with the rest of the date and time as read.
void mTM_rtcTime_limit_check(void) {
    if (mCD_castingoff_mura_chk()) return;
    lbRTC_time now;
    lbRTC_GetTime(&now);
    if (now.year > 2100) {
        now.year = 2100;
    } else if (now.year <= 2000) {
        now.year = 2001;
    } else {
        return;
    }
    lbRTC_SetTime(&now);
}
