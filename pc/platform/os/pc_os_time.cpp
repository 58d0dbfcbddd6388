// The console clock: 40,500,000 ticks a second counted from 2000-01-01
// 00:00:00 local time, from the host's performance counter or, in
// deterministic runs, from the frame number; and the calendar conversions.
#include "sdk/os.h"
#include "sdk/vi.h"

#include "pc_main.h"
#include "pc_os_internal.h"

#include <SDL.h>

#include <atomic>
#include <ctime>

static const s64 kTicksPerSecond = OS_TIMER_CLOCK;
static const s64 kTicksPerFrame = kTicksPerSecond / 60;  // 675,000
static const s64 kTicksPerCall = 64;
static const s64 kUnix2000 = 946684800;        // 2000-01-01 00:00:00 UTC
static const s64 kDeterministicStart = 1793534400;  // 2026-11-01 12:00:00 UTC, a Sunday
static const s64 kDaysBefore2000 = 730485;      // counted from the first day of year 0

static u64 time_base_start = 0;
static std::atomic<s64> gc_epoch_offset_ticks{0};
static std::atomic<SDL_threadID> main_thread_id{0};

// Deterministic clock: frame last seen, reads in that frame, last value.
static u32 det_frame = 0;
static bool det_frame_valid = false;
static s64 det_calls = 0;
static std::atomic<s64> det_last{0};

s64 pc_os_ticks_from_counter(u64 elapsed, u64 freq) {
    if (freq == 0) return 0;
    unsigned __int128 product = static_cast<unsigned __int128>(elapsed) * static_cast<u64>(kTicksPerSecond);
    return static_cast<s64>(product / freq);
}

s32 pc_os_on_main_thread(void) { return SDL_ThreadID() == main_thread_id.load() ? 1 : 0; }

s64 pc_os_epoch_offset_ticks(void) { return gc_epoch_offset_ticks.load(); }

void pc_os_clock_start(void) {
    time_base_start = SDL_GetPerformanceCounter();
    main_thread_id = SDL_ThreadID();
    det_frame_valid = false;
    det_calls = 0;

    time_t t = g_pc_deterministic ? static_cast<time_t>(kDeterministicStart + static_cast<s64>(g_pc_deterministic_days) * 86400)
                                  : time(nullptr);
    struct tm utc;
    if (!gmtime_r(&t, &utc)) {
        gc_epoch_offset_ticks = 0;
        return;
    }
    utc.tm_isdst = -1;
    const s64 zone = static_cast<s64>(t) - static_cast<s64>(mktime(&utc));

    // Each field given on the command line is applied on its own, so an
    // out-of-range hour ("--time 25:30") still sets the minute.
    if (g_pc_time_override >= 0 || g_pc_min_override >= 0 || g_pc_sec_override >= 0) {
        struct tm local;
        if (localtime_r(&t, &local)) {
            s64 shift = 0;
            if (g_pc_time_override >= 0) shift += static_cast<s64>(g_pc_time_override - local.tm_hour) * 3600;
            if (g_pc_min_override >= 0) shift += static_cast<s64>(g_pc_min_override - local.tm_min) * 60;
            if (g_pc_sec_override >= 0) shift += g_pc_sec_override - local.tm_sec;
            t = static_cast<time_t>(static_cast<s64>(t) + shift);
        }
    }
    gc_epoch_offset_ticks = (static_cast<s64>(t) + zone - kUnix2000) * kTicksPerSecond;
}

static s64 clock_read(void) {
    if (!g_pc_deterministic) {
        const u64 now = SDL_GetPerformanceCounter();
        return pc_os_ticks_from_counter(now - time_base_start, SDL_GetPerformanceFrequency()) +
               gc_epoch_offset_ticks.load();
    }
    // Frame-driven: the same frame numbers give the same times in every run.
    // Reads within a frame still move forward a little so that code waiting
    // for the clock to change does not stall.
    if (SDL_ThreadID() != main_thread_id.load()) return det_last.load();
    const u32 frame = pc_frame_counter;
    if (!det_frame_valid || frame != det_frame) {
        det_frame = frame;
        det_frame_valid = true;
        det_calls = 0;
    }
    det_calls++;
    const s64 v = static_cast<s64>(frame) * kTicksPerFrame + det_calls * kTicksPerCall + gc_epoch_offset_ticks.load();
    det_last = v;
    return v;
}

OSTime OSGetTime(void) { return clock_read(); }
OSTick OSGetTick(void) { return clock_read(); }
OSTime osGetTime(void) { return clock_read(); }
OSTime osGetCount(void) { return clock_read(); }

void pc_os_advance_clock(s32 seconds) {
    if (seconds > 0) gc_epoch_offset_ticks += static_cast<s64>(seconds) * kTicksPerSecond;
}

// ---------------------------------------------------------------- calendar

static s64 floor_div(s64 a, s64 b) {
    s64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
    return q;
}

static bool is_leap(s64 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from the first day of year 0 (a leap year) to the first day of `year`.
static s64 days_before_year(s64 year) {
    return 365 * year + floor_div(year + 3, 4) - floor_div(year + 99, 100) + floor_div(year + 399, 400);
}

static const s32 kMonthStart[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

void OSTicksToCalendarTime(OSTime ticks, OSCalendarTime* td) {
    if (!td) return;
    s64 r = ticks % kTicksPerSecond;
    if (r < 0) r += kTicksPerSecond;
    td->usec = static_cast<s32>((r * 8 / 324) % 1000);
    td->msec = static_cast<s32>((r / 40500) % 1000);

    // Whole seconds, rounded down (ticks - r could overflow near the limits).
    const s64 whole = ticks / kTicksPerSecond - (ticks % kTicksPerSecond < 0 ? 1 : 0);
    s64 days = whole / 86400;
    s64 secs = whole - days * 86400;
    if (secs < 0) {
        secs += 86400;
        days -= 1;
    }
    const s64 daynum = days + kDaysBefore2000;

    s64 wday = (daynum + 6) % 7;
    if (wday < 0) wday += 7;
    td->wday = static_cast<s32>(wday);

    s64 year = floor_div(daynum * 400, 146097);
    while (days_before_year(year) > daynum) year--;
    while (days_before_year(year + 1) <= daynum) year++;
    const s32 yday = static_cast<s32>(daynum - days_before_year(year));
    const s32* starts = kMonthStart[is_leap(year) ? 1 : 0];
    s32 mon = 0;
    while (mon < 11 && yday >= starts[mon + 1]) mon++;

    td->year = static_cast<s32>(year);
    td->yday = yday;
    td->mon = mon;
    td->mday = yday - starts[mon] + 1;
    td->hour = static_cast<s32>(secs / 3600);
    td->min = static_cast<s32>(secs / 60 % 60);
    td->sec = static_cast<s32>(secs % 60);
}

OSTime OSCalendarTimeToTicks(const OSCalendarTime* td) {
    if (!td) return 0;
    // Months outside 0-11 carry into the year.
    s64 year = static_cast<s64>(td->year) + floor_div(td->mon, 12);
    s64 mon = td->mon - floor_div(td->mon, 12) * 12;
    const s64 days = days_before_year(year) + kMonthStart[is_leap(year) ? 1 : 0][mon] + (static_cast<s64>(td->mday) - 1) - kDaysBefore2000;
    // Unsigned arithmetic: a date far outside the clock's range (a damaged
    // record) wraps instead of overflowing.
    const u64 secs = static_cast<u64>(days) * 86400u + static_cast<u64>(static_cast<s64>(td->hour) * 3600) +
                     static_cast<u64>(static_cast<s64>(td->min) * 60) + static_cast<u64>(static_cast<s64>(td->sec));
    const u64 sub = static_cast<u64>(static_cast<s64>(td->usec) * 324 / 8) + static_cast<u64>(static_cast<s64>(td->msec) * 40500);
    return static_cast<s64>(secs * static_cast<u64>(kTicksPerSecond) + sub);
}
