// OS layer: arena, clock and calendar, message queues, emulated threads and
// the interrupt lock.
#include "sdk/os.h"
#include "sdk/vi.h"

#include "pc_main.h"
#include "pc_os_internal.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

namespace {

const s64 T = 40500000;

// Saves and restores the run flags and the time zone a test changes.
class OsClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        had_tz_ = tz != nullptr;
        if (tz) old_tz_ = tz;
        // The clock reads the command line's options: each test starts from
        // none given, whatever an earlier test parsed.
        g_pc_deterministic = 0;
        g_pc_deterministic_days = 0;
        g_pc_time_override = -1;
        g_pc_min_override = -1;
        g_pc_sec_override = -1;
    }
    void TearDown() override {
        g_pc_deterministic = 0;
        g_pc_deterministic_days = 0;
        g_pc_time_override = -1;
        g_pc_min_override = -1;
        g_pc_sec_override = -1;
        pc_frame_counter = 0;
        if (had_tz_) setenv("TZ", old_tz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        OSInit();
    }
    static void set_tz(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    bool had_tz_ = false;
    std::string old_tz_;
};

TEST(OsArena, MapsLowMemoryAndKeepsItAcrossInits) {
    OSInit();
    ASSERT_NE(pc_arena_base, nullptr);
    // Game data keeps arena pointers in 32-bit fields.
    EXPECT_LT(reinterpret_cast<uintptr_t>(pc_arena_end), uintptr_t{1} << 32);
    EXPECT_EQ(pc_arena_end - pc_arena_base, 0x1800000);
    EXPECT_EQ(static_cast<u8*>(OSGetArenaHi()), pc_arena_end);
    EXPECT_EQ(static_cast<u8*>(OSGetArenaLo()), pc_arena_base + 0x3100);
    u32 mem_size;
    memcpy(&mem_size, pc_arena_base + 0x28, sizeof mem_size);
    EXPECT_EQ(mem_size, 0x1800000u);
    EXPECT_EQ(OSPhysicalToCached(0x1234), pc_arena_base + 0x1234);

    u8* base = pc_arena_base;
    void* lo = OSSetArenaLo(pc_arena_base + 0x8000);
    EXPECT_EQ(lo, pc_arena_base + 0x8000);
    pc_arena_base[0x100000] = 0xA5;
    OSInit();
    EXPECT_EQ(pc_arena_base, base);
    EXPECT_EQ(pc_arena_base[0x100000], 0xA5);
    EXPECT_EQ(OSGetArenaLo(), pc_arena_base + 0x8000);
    OSSetArenaLo(pc_arena_base + 0x3100);
    pc_arena_base[0x100000] = 0;
}

TEST(OsArena, InitAllocLeavesRoomForDescriptorsAligned) {
    struct Case {
        uintptr_t lo;
        s32 count;
        uintptr_t want;
    } cases[] = {
        {0x10003100, 0, 0x10003100},
        {0x10003100, 1, 0x10003120},   // 0x3100 + 24 + 31 -> down to 32
        {0x10003101, 1, 0x10003120},
        {0x10003100, 4, 0x10003160},   // 96 bytes of descriptors
        {0x10003100, 64, 0x10003700},  // 1536 bytes
    };
    for (const Case& c : cases) {
        void* got = OSInitAlloc(reinterpret_cast<void*>(c.lo), nullptr, c.count);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(got), c.want) << std::hex << c.lo << " count " << c.count;
    }
}

// Clearing gives whole pages back (not resident afterwards) and clears the
// page parts at either end by hand; bytes outside the range stay.
TEST(OsArena, ClearZeroesTheRangeWithoutTouchingPages) {
    OSInit();
    const size_t page = 4096;
    u8* area = pc_arena_base + 0x200000;  // page aligned, away from the low area
    memset(area, 0x5A, 8 * page);
    u8* lo = area + 100;
    u8* hi = area + 6 * page + 7;
    pc_os_arena_clear(lo, hi);
    unsigned char resident[8] = {};
    ASSERT_EQ(mincore(area, 8 * page, resident), 0);
    for (int p = 1; p < 6; ++p) EXPECT_EQ(resident[p] & 1, 0) << "page " << p << " still resident";
    for (size_t i = 0; i < 8 * page; ++i) {
        const bool in = area + i >= lo && area + i < hi;
        ASSERT_EQ(area[i], in ? 0 : 0x5A) << "byte " << i;
    }
    // Outside the arena it is a plain clear.
    u8 buf[64];
    memset(buf, 1, sizeof buf);
    pc_os_arena_clear(buf + 8, buf + 40);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(buf[i], (i >= 8 && i < 40) ? 0 : 1) << i;
    memset(area, 0, 8 * page);
}

TEST(OsArena, ZeroRangeClearsOnlyTheRange) {
    u8 buf[16];
    memset(buf, 0x7F, sizeof buf);
    DCZeroRange(buf + 4, 8);
    for (int i = 0; i < 16; i++) EXPECT_EQ(buf[i], (i >= 4 && i < 12) ? 0 : 0x7F) << i;
}

struct CalendarCase {
    s64 ticks;
    s32 sec, min, hour, mday, mon, year, wday, yday, msec, usec;
};

// Expected values from Python's datetime (proleptic Gregorian):
//   r = t % T; d = datetime(2000,1,1) + timedelta(seconds=(t - r) // T)
//   (sec, min, hour, mday, mon, year, wday, yday, msec, usec) =
//   (d.second, d.minute, d.hour, d.day, d.month - 1, d.year,
//    (d.weekday() + 1) % 7, d.timetuple().tm_yday - 1,
//    (r // 40500) % 1000, (r * 8 // 324) % 1000)
const CalendarCase kCalendar[] = {
    {0LL, 0, 0, 0, 1, 0, 2000, 6, 0, 0, 0},
    {-1LL, 59, 59, 23, 31, 11, 1999, 5, 364, 999, 999},
    {1LL, 0, 0, 0, 1, 0, 2000, 6, 0, 0, 0},
    {40499999LL, 0, 0, 0, 1, 0, 2000, 6, 0, 999, 999},
    {3499200000000LL, 0, 0, 0, 2, 0, 2000, 0, 1, 0, 0},
    {209951959500000LL, 59, 59, 23, 29, 1, 2000, 2, 59, 0, 0},
    {209952000000000LL, 0, 0, 0, 1, 2, 2000, 3, 60, 0, 0},
    {1278957600000000LL, 0, 0, 12, 31, 11, 2000, 0, 365, 0, 0},
    {1280707200000000LL, 0, 0, 0, 1, 0, 2001, 1, 0, 0, 0},
    {30882274519977750LL, 56, 34, 12, 29, 1, 2024, 4, 59, 789, 574},
    {34318404000000000LL, 0, 0, 12, 7, 10, 2026, 6, 310, 0, 0},
    {128014732759500000LL, 59, 59, 23, 28, 1, 2100, 0, 58, 0, 0},
    {128014732800000000LL, 0, 0, 0, 1, 2, 2100, 1, 59, 0, 0},
    {512500722534000000LL, 8, 7, 6, 31, 11, 2400, 0, 365, 0, 0},
    {-20250000LL, 59, 59, 23, 31, 11, 1999, 5, 364, 500, 0},
    {-38340734400000000LL, 0, 0, 0, 1, 0, 1970, 4, 0, 0, 0},
    {-127598328000000000LL, 0, 0, 0, 1, 2, 1900, 4, 59, 0, 0},
    {-511016018818500000LL, 3, 2, 1, 29, 1, 1600, 2, 59, 0, 0},
    {-2554832404800000000LL, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0},
    {8946977706940499999LL, 0, 30, 18, 15, 5, 9000, 0, 165, 999, 999},
};

TEST(OsCalendar, TicksToCalendarMatchesGregorianCalendar) {
    for (const CalendarCase& c : kCalendar) {
        OSCalendarTime td;
        memset(&td, 0x55, sizeof td);
        OSTicksToCalendarTime(c.ticks, &td);
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(td.year, c.year);
        EXPECT_EQ(td.mon, c.mon);
        EXPECT_EQ(td.mday, c.mday);
        EXPECT_EQ(td.hour, c.hour);
        EXPECT_EQ(td.min, c.min);
        EXPECT_EQ(td.sec, c.sec);
        EXPECT_EQ(td.wday, c.wday);
        EXPECT_EQ(td.yday, c.yday);
        EXPECT_EQ(td.msec, c.msec);
        EXPECT_EQ(td.usec, c.usec);
    }
}

TEST(OsCalendar, CalendarToTicksIsTheInverse) {
    for (const CalendarCase& c : kCalendar) {
        OSCalendarTime td;
        OSTicksToCalendarTime(c.ticks, &td);
        // The sub-second fields lose part of a microsecond; whole seconds
        // and milliseconds come back exactly.
        const s64 back = OSCalendarTimeToTicks(&td);
        SCOPED_TRACE(c.ticks);
        EXPECT_LE(back, c.ticks);
        EXPECT_GT(back, c.ticks - 41);
    }
}

TEST(OsCalendar, MonthsOutsideTheYearCarry) {
    struct Case {
        s32 year, mon, mday;
        s32 want_year, want_mon, want_mday;
    } cases[] = {
        {2000, 12, 1, 2001, 0, 1},
        {2000, 13, 29, 2001, 2, 1},  // February 29 of a common year runs into March
        {2001, -1, 31, 2000, 11, 31},
        {2001, -13, 1, 1999, 11, 1},
        {2003, 25, 10, 2005, 1, 10},
    };
    for (const Case& c : cases) {
        OSCalendarTime in{};
        in.year = c.year;
        in.mon = c.mon;
        in.mday = c.mday;
        in.hour = 7;
        OSCalendarTime out;
        OSTicksToCalendarTime(OSCalendarTimeToTicks(&in), &out);
        SCOPED_TRACE(::testing::Message() << c.year << "/" << c.mon << "/" << c.mday);
        EXPECT_EQ(out.year, c.want_year);
        EXPECT_EQ(out.mon, c.want_mon);
        EXPECT_EQ(out.mday, c.want_mday);
        EXPECT_EQ(out.hour, 7);
    }
}

TEST(OsCalendar, ExtremesDoNotOverflow) {
    OSCalendarTime td;
    OSTicksToCalendarTime(INT64_MIN, &td);
    EXPECT_GE(td.msec, 0);
    EXPECT_LT(td.sec, 60);
    OSTicksToCalendarTime(INT64_MAX, &td);
    EXPECT_GE(td.usec, 0);
    // A damaged record far outside the clock's range still converts.
    OSCalendarTime bad{};
    bad.year = INT32_MAX;
    bad.mon = INT32_MIN;
    bad.mday = INT32_MIN;
    bad.hour = INT32_MIN;
    (void)OSCalendarTimeToTicks(&bad);
}

TEST(OsCalendar, SubSecondFieldsAddTicks) {
    OSCalendarTime td{};
    td.year = 2000;
    td.mday = 1;
    td.msec = 250;
    td.usec = 8;
    EXPECT_EQ(OSCalendarTimeToTicks(&td), 250 * 40500 + 8 * 324 / 8);
}

TEST(OsClock, CounterProductDoesNotOverflow) {
    struct Case {
        u64 elapsed, freq;
        s64 want;
    } cases[] = {
        {1000000000ull, 1000000000ull, T},
        // Ten minutes at 1 GHz: elapsed x 40.5 MHz is beyond 64 bits.
        {600ull * 1000000000ull, 1000000000ull, 600 * T},
        {30ull * 86400 * 1000000000ull, 1000000000ull, 30LL * 86400 * T},
        {1, 3, 13500000},
        {0, 1000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pc_os_ticks_from_counter(c.elapsed, c.freq), c.want) << c.elapsed;
}

TEST_F(OsClockTest, NormalClockRunsForwardFromTheLocalDate) {
    set_tz("UTC0");
    OSInit();
    const s64 a = OSGetTime();
    const s64 b = OSGetTime();
    EXPECT_GE(b, a);
    const s64 now_ticks = (static_cast<s64>(time(nullptr)) - 946684800) * T;
    EXPECT_NEAR(static_cast<double>(a), static_cast<double>(now_ticks), 5.0 * T);
}

TEST_F(OsClockTest, DeterministicStartFollowsDaysAndZone) {
    struct Case {
        const char* tz;
        s32 days;
        s32 mday, hour, wday;
    } cases[] = {
        {"UTC0", 0, 1, 12, 0},
        {"UTC0", 6, 7, 12, 6},  // --days 6: a Saturday
        {"JST-9", 6, 7, 21, 6},
        {"EST5", 6, 7, 7, 6},
    };
    for (const Case& c : cases) {
        set_tz(c.tz);
        g_pc_deterministic = 1;
        g_pc_deterministic_days = c.days;
        pc_frame_counter = 0;
        OSInit();
        OSCalendarTime td;
        OSTicksToCalendarTime(OSGetTime(), &td);
        SCOPED_TRACE(::testing::Message() << c.tz << " days " << c.days);
        EXPECT_EQ(td.year, 2026);
        EXPECT_EQ(td.mon, 10);
        EXPECT_EQ(td.mday, c.mday);
        EXPECT_EQ(td.hour, c.hour);
        EXPECT_EQ(td.min, 0);
        EXPECT_EQ(td.sec, 0);
        EXPECT_EQ(td.wday, c.wday);
    }
}

TEST_F(OsClockTest, DeterministicClockCountsReadsAndFrames) {
    set_tz("UTC0");
    g_pc_deterministic = 1;
    g_pc_deterministic_days = 6;
    pc_frame_counter = 0;
    OSInit();
    const s64 start = pc_os_epoch_offset_ticks();
    EXPECT_EQ(start, (1793534400LL + 6 * 86400 - 946684800LL) * T);

    const s64 a = OSGetTime();
    const s64 b = osGetTime();
    EXPECT_EQ(b - a, 64);
    EXPECT_EQ(osGetCount() - b, 64);

    pc_frame_counter = 5;
    const s64 c = OSGetTick();
    EXPECT_EQ(c, start + 5 * 675000 + 64);

    // Another thread sees the main thread's last value and does not count.
    s64 seen = 0;
    std::thread other([&] { seen = OSGetTime(); });
    other.join();
    EXPECT_EQ(seen, c);
    EXPECT_EQ(OSGetTime(), c + 64);

    // The same frames give the same times in the next run.
    pc_frame_counter = 0;
    OSInit();
    EXPECT_EQ(OSGetTime(), a);
}

TEST_F(OsClockTest, TimeOverridesMoveTheStart) {
    // The deterministic start is 12:00:00 UTC on the first of the month; the
    // console clock shows local time, and the override sets the local hour.
    struct Case {
        const char* tz;
        s32 hour, min, sec;
        s32 want_hour, want_min, want_sec;
    } cases[] = {
        {"UTC0", 5, 30, -1, 5, 30, 0},
        {"UTC0", 5, -1, -1, 5, 0, 0},
        {"UTC0", -1, 30, -1, 12, 30, 0},  // "--time 25:30": the hour was refused, the minute still counts
        {"UTC0", 17, 45, 15, 17, 45, 15},
        {"UTC0", -1, -1, -1, 12, 0, 0},
        {"EST5", 5, 30, -1, 5, 30, 0},  // local 07:00
        {"EST5", -1, 30, -1, 7, 30, 0},
        {"JST-9", 5, -1, -1, 5, 0, 0},  // local 21:00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tz << " " << c.hour << ":" << c.min << ":" << c.sec);
        set_tz(c.tz);
        g_pc_deterministic = 1;
        g_pc_time_override = c.hour;
        g_pc_min_override = c.min;
        g_pc_sec_override = c.sec;
        pc_frame_counter = 0;
        OSInit();
        OSCalendarTime td;
        OSTicksToCalendarTime(OSGetTime(), &td);
        EXPECT_EQ(td.mday, 1);
        EXPECT_EQ(td.hour, c.want_hour);
        EXPECT_EQ(td.min, c.want_min);
        EXPECT_EQ(td.sec, c.want_sec);
    }
}

TEST_F(OsClockTest, AdvanceClockTakesOnlyPositiveSeconds) {
    set_tz("UTC0");
    g_pc_deterministic = 1;
    OSInit();
    const s64 start = pc_os_epoch_offset_ticks();
    pc_os_advance_clock(-10);
    pc_os_advance_clock(0);
    EXPECT_EQ(pc_os_epoch_offset_ticks(), start);
    pc_os_advance_clock(3600);
    EXPECT_EQ(pc_os_epoch_offset_ticks(), start + 3600 * T);
}

TEST(OsMessage, RingSendsAndReceivesInOrderWithoutBlocking) {
    OSMessage slots[3];
    OSMessageQueue q;
    memset(&q, 0xEE, sizeof q);
    OSInitMessageQueue(&q, slots, 3);
    EXPECT_EQ(q.queue_send.head, nullptr);
    EXPECT_EQ(q.queue_receive.tail, nullptr);

    auto m = [](uintptr_t v) { return reinterpret_cast<OSMessage>(v); };
    OSMessage out = m(99);
    EXPECT_FALSE(OSReceiveMessage(&q, &out, OS_MESSAGE_BLOCK));
    EXPECT_EQ(out, m(99));  // untouched

    EXPECT_TRUE(OSSendMessage(&q, m(1), OS_MESSAGE_NOBLOCK));
    EXPECT_TRUE(OSSendMessage(&q, m(2), OS_MESSAGE_NOBLOCK));
    EXPECT_TRUE(OSSendMessage(&q, m(3), OS_MESSAGE_BLOCK));
    EXPECT_FALSE(OSSendMessage(&q, m(4), OS_MESSAGE_BLOCK));  // full: dropped
    EXPECT_TRUE(OSReceiveMessage(&q, &out, OS_MESSAGE_NOBLOCK));
    EXPECT_EQ(out, m(1));
    EXPECT_TRUE(OSSendMessage(&q, m(5), OS_MESSAGE_NOBLOCK));  // wraps round
    EXPECT_TRUE(OSReceiveMessage(&q, nullptr, OS_MESSAGE_NOBLOCK));  // 2, discarded
    for (uintptr_t want : {3u, 5u}) {
        EXPECT_TRUE(OSReceiveMessage(&q, &out, OS_MESSAGE_NOBLOCK));
        EXPECT_EQ(out, m(want));
    }
    EXPECT_FALSE(OSReceiveMessage(&q, &out, OS_MESSAGE_NOBLOCK));
}

TEST(OsMessage, EarlierConsoleCallsReportMinusOne) {
    OSMesg slot;
    OSMesgQueue q;
    osCreateMesgQueue(&q, &slot, 1);
    OSMesg out = nullptr;
    EXPECT_EQ(osRecvMesg(&q, &out, OS_MESG_BLOCK), -1);  // empty: at once, even when asked to block
    EXPECT_EQ(osSendMesg(&q, reinterpret_cast<OSMesg>(7), OS_MESG_NOBLOCK), 0);
    EXPECT_EQ(osSendMesg(&q, reinterpret_cast<OSMesg>(8), OS_MESG_BLOCK), -1);  // capacity 1: lost
    EXPECT_EQ(osRecvMesg(&q, &out, OS_MESG_BLOCK), 0);
    EXPECT_EQ(out, reinterpret_cast<OSMesg>(7));
    EXPECT_EQ(osRecvMesg(&q, &out, OS_MESG_NOBLOCK), -1);
}

struct ThreadProbe {
    OSThread* self;
    int runs;
    s32 terminated_inside;
};

void probe_entry(void* arg) {
    ThreadProbe* p = static_cast<ThreadProbe*>(arg);
    p->runs++;
    p->terminated_inside = osIsTerminatedThread(p->self);
}

// One test, since the 16 slots are never freed: the last step fills them.
TEST(OsThread, OnlyTheWorkerIdsRunAndOnlyOnce) {
    static OSThread worker, graph, sd, extra[16];
    ThreadProbe pw{&worker, 0, -1}, pg{&graph, 0, -1}, ps{&sd, 0, -1};

    osCreateThread2(&worker, 14, probe_entry, &pw, nullptr, 0x1000, 10);
    osCreateThread2(&graph, 4, probe_entry, &pg, nullptr, 0x1000, 10);
    EXPECT_EQ(osIsTerminatedThread(&worker), 0);
    EXPECT_EQ(osIsTerminatedThread(&graph), 1);  // never runs, so never "alive"

    osStartThread(&worker);
    EXPECT_EQ(pw.runs, 1);
    EXPECT_EQ(pw.terminated_inside, 1);
    EXPECT_EQ(osIsTerminatedThread(&worker), 1);
    osStartThread(&worker);
    EXPECT_EQ(pw.runs, 1);

    osStartThread(&graph);
    EXPECT_EQ(pg.runs, 0);

    // Re-creating a record reuses its slot and can run again.
    osCreateThread2(&worker, 14, probe_entry, &pw, nullptr, 0x1000, 10);
    EXPECT_EQ(osIsTerminatedThread(&worker), 0);
    osStartThread(&worker);
    EXPECT_EQ(pw.runs, 2);

    osCreateThread2(&sd, 15, probe_entry, &ps, nullptr, 0x1000, 10);
    osStartThread(&sd);
    EXPECT_EQ(ps.runs, 1);

    // Fill every slot; the thread that finds none is not recorded and never runs.
    ThreadProbe px[16];
    for (int i = 0; i < 16; i++) {
        px[i] = {&extra[i], 0, -1};
        osCreateThread2(&extra[i], 14, probe_entry, &px[i], nullptr, 0, 0);
    }
    int unrecorded = 0;
    for (int i = 0; i < 16; i++) {
        if (osIsTerminatedThread(&extra[i])) unrecorded++;
        osStartThread(&extra[i]);
    }
    EXPECT_EQ(unrecorded, 3);  // three slots went to the records above
    for (int i = 0; i < 16; i++) EXPECT_EQ(px[i].runs, i < 13 ? 1 : 0) << i;

    EXPECT_EQ(OSGetCurrentThread(), OSGetCurrentThread());
    EXPECT_NE(OSGetCurrentThread(), nullptr);
}

TEST(OsInterrupts, NestOnOneThreadAndExcludeOthers) {
    EXPECT_EQ(OSEnableInterrupts(), 1);  // not held: nothing to release

    const BOOL outer = OSDisableInterrupts();
    EXPECT_EQ(outer, 1);
    const BOOL inner = OSDisableInterrupts();
    EXPECT_EQ(inner, 0);

    std::atomic<int> stage{0};
    std::thread other([&] {
        stage = 1;
        const BOOL got = OSDisableInterrupts();  // waits for the main thread
        stage = got == 1 ? 2 : 3;
        EXPECT_EQ(OSRestoreInterrupts(got), 0);
        stage = 4;
    });
    while (stage.load() == 0) std::this_thread::yield();

    EXPECT_EQ(OSRestoreInterrupts(inner), 0);  // the inner restore keeps the lock
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(stage.load(), 1) << "the other thread got in while the lock was held";

    EXPECT_EQ(OSRestoreInterrupts(outer), 0);
    other.join();
    EXPECT_EQ(stage.load(), 4);

    // The release helper lets go only when held.
    pc_os_interrupts_release();
    EXPECT_EQ(OSDisableInterrupts(), 1);
    pc_os_interrupts_release();
    std::thread again([] {
        EXPECT_EQ(OSDisableInterrupts(), 1);
        EXPECT_EQ(OSEnableInterrupts(), 0);
    });
    again.join();
}

TEST(OsMisc, ResetEndsTheRunAndReportsAreQuiet) {
    g_pc_running = 1;
    OSResetSystem(0, 0, FALSE);
    EXPECT_EQ(g_pc_running, 0);
    g_pc_running = 1;
    osShutdownStart(0);
    EXPECT_EQ(g_pc_running, 0);
    g_pc_running = 1;

    g_pc_verbose = 0;
    ::testing::internal::CaptureStdout();
    OSReport("hidden %d\n", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    g_pc_verbose = 1;
    ::testing::internal::CaptureStdout();
    OSReport("shown %d\n", 2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "shown 2\n");
    // Colour codes are for terminals: into a file they are left out.
    ::testing::internal::CaptureStdout();
    OSReport("\x1b[41;37mARENA %d\x1b[m\n\x1b[m", 3);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ARENA 3\n");
    g_pc_verbose = 0;

    ::testing::internal::CaptureStderr();
    OSPanic("game.c", 42, "bad %s", "thing");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "OSPanic at game.c:42: bad thing\n");
}

}  // namespace
