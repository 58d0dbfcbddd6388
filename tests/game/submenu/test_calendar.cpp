// The calendar record and its services (marks, pruning, the event window,
// repairing a loaded record) and the calendar menu: pages against a table of
// Python's calendar, events, birthday, marks, leafing and the diary's rights.
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "services/lb_rtc.h"
#include "submenu/m_calendar.h"
#include "submenu/m_calendar_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "player_records/m_private_types.h"

namespace {

using menu_bench::MenuBench;

// Puts the game's clock on the given date. The weekday is worked out from the date, so the two
// agree for code that reads either. Pages and marks are built against this clock, so it has to be
// set before them.
void set_now(u16 year, u8 month, u8 day) {
    lbRTC_time& t = common_data.time.now_time;
    t = lbRTC_time{0, 0, 12, day, static_cast<u8>(lbRTC_Week(year, month, day)), month, year};
}

// Returns a reference into the save data itself, so writing through it changes the player's saved
// calendar. The index must be below PLAYER_NUM; player 4, the visitor, has no record here.
Calendar_info& record(s32 player) { return Save_Get(private_info)[player].calendar; }

// A record with every day of every month played and taken part, every flag
// set, newest month (year, month).
Calendar_info full_record(u16 year, u8 month) {
    Calendar_info c{};
    // Bits 0 to 30 stand for days 1 to 31, so 0x7FFFFFFF is a full month. Bit 31 has no day and
    // must stay clear, or the repair would reject the record. Short months are filled to 31 as
    // well.
    for (s32 m = 0; m < 12; m++) c.played_days[m] = c.event_days[m] = 0x7FFFFFFFu;
    // Seven yearly events have a flag each: the June Sunday, the July day, two in August, the
    // harvest moon in September or October, and 11 November.
    c.event_flags = 0x7F;
    c.diary_locked = 1;
    c.last_year = year;
    c.last_month = month;
    return c;
}

// Tests work on the shared save data and clock, so the fixture keeps the current player, the time
// and the July day, and puts them back afterwards. The calendar records are not kept: they are
// zeroed before and after each test.
class CalendarRecord : public ::testing::Test {
protected:
    void SetUp() override {
        saved_player_ = common_data.player_no;
        saved_now_ = common_data.time.now_time;
        saved_july_ = common_data.july_event_day;
        for (s32 p = 0; p < PLAYER_NUM; p++) std::memset(&record(p), 0, sizeof(Calendar_info));
        common_data.player_no = 0;
        // The July event is held on the 15th; the cases for 14 and 15 July and the page test for
        // July depend on that day.
        common_data.july_event_day = 15;
    }
    void TearDown() override {
        common_data.player_no = saved_player_;
        common_data.time.now_time = saved_now_;
        common_data.july_event_day = saved_july_;
        for (s32 p = 0; p < PLAYER_NUM; p++) std::memset(&record(p), 0, sizeof(Calendar_info));
    }
    u8 saved_player_ = 0;
    lbRTC_time saved_now_{};
    u8 saved_july_ = 0;
};

// Writes raw bytes at their saved offsets and reads them back through the struct, so a moved field
// or a changed size of what precedes it shows up. The words are little-endian, low byte first.
TEST_F(CalendarRecord, ReadsAFixtureOfTheSavedLayout) {
    u8 bytes[104] = {};
    // March is word 2, so its lowest byte is at 8, and bit 0 there is the 1st.
    bytes[4 * 2] = 0x01;           // March: the 1st played
    // The event words begin at 48, after twelve words of four bytes. December's top byte is 48 +
    // 44 + 3 = 95, and 0x40 in it is bit 30 of the word.
    bytes[48 + 4 * 11 + 3] = 0x40; // December: the 31st taken part (bit 30)
    bytes[96] = 0x22;              // July day, October moon
    bytes[98] = 1;
    // The low byte of the year comes first: 0xD8 and 0x07 make 0x07D8, which is 2008.
    bytes[100] = 0xD8;             // 2008
    bytes[101] = 0x07;
    bytes[102] = 6;
    auto* priv = reinterpret_cast<u8*>(&Save_Get(private_info)[1]);
    // 8908 is the byte offset of the calendar within a player's record, hence the byte pointer.
    // Player 1 is used, so the size of one whole record is covered too.
    std::memcpy(priv + 8908, bytes, sizeof bytes);
    const Calendar_info& c = record(1);
    EXPECT_EQ(c.played_days[2], 1u);
    EXPECT_EQ(c.event_days[11], 1u << 30);
    EXPECT_EQ(c.event_flags, 0x22);
    EXPECT_EQ(c.diary_locked, 1);
    EXPECT_EQ(c.last_year, 2008);
    EXPECT_EQ(c.last_month, 6);
}

// Each case prunes a full record whose newest month is June 2005 against another date. Months
// between the two are dropped whichever way the clock moved, and a gap of twelve months or more
// empties the record.
TEST_F(CalendarRecord, PruningDropsMonthsLeftBehindAndTheFutureAfterAClockSetBack) {
    struct Case {
        const char* what;
        u16 year;
        u8 month, day;
        u32 keep_mask[12];  // expected words of played_days and event_days
        u16 flags;
        bool whole;         // the whole record zeroed, lock too
    };
    // In the cases a partly kept month has its low bits set: 10 June keeps ten days, 0x3FF, and 19
    // June keeps nineteen, 0x7FFFF. The flags fall with their months: going on to 11 August drops
    // July's 0x02 and August's 0x04 and 0x08, leaving 0x71.
    const u32 A = 0x7FFFFFFFu;
    // Newest month June 2005 on all cases.
    const Case cases[] = {
        {"same month, last day: nothing", 2005, 6, 30, {A, A, A, A, A, A, A, A, A, A, A, A}, 0x7F, false},
        {"same month, 10 June: later days and the June Sunday flag", 2005, 6, 10,
         {A, A, A, A, A, 0x3FF, A, A, A, A, A, A}, 0x7E, false},
        {"same month, 19 June (the third Sunday): flag kept", 2005, 6, 19,
         {A, A, A, A, A, 0x7FFFF, A, A, A, A, A, A}, 0x7F, false},
        {"one month on, 31 July: July zeroed with its flag", 2005, 7, 31,
         {A, A, A, A, A, A, 0, A, A, A, A, A}, 0x7D, false},
        {"one month on, 3 July: July's days after the 3rd already zero", 2005, 7, 3,
         {A, A, A, A, A, A, 0, A, A, A, A, A}, 0x7D, false},
        {"eleven months on: all but June", 2006, 5, 31, {0, 0, 0, 0, 0, A, 0, 0, 0, 0, 0, 0}, 0x01, false},
        {"twelve months on: all", 2006, 6, 30, {0}, 0, true},
        {"two months back: June and May", 2005, 4, 30, {A, A, A, A, 0, 0, A, A, A, A, A, A}, 0x7E, false},
        {"two months back, 10 April: April after the 10th too", 2005, 4, 10,
         {A, A, A, 0x3FF, 0, 0, A, A, A, A, A, A}, 0x7E, false},
        {"twelve months back: all", 2004, 6, 30, {0}, 0, true},
        {"two months on: July and August with their flags", 2005, 8, 11, {A, A, A, A, A, A, 0, 0, A, A, A, A}, 0x71,
         false},
        {"five months on", 2005, 11, 10, {A, A, A, A, A, A, 0, 0, 0, 0, 0, A}, 0x01, false},
    };
    for (const Case& c : cases) {
        // Pruning changes the record in place, so each case begins with a fresh full one.
        record(0) = full_record(2005, 6);
        mCD_calendar_check_delete(0, c.year, c.month, c.day);
        const Calendar_info& r = record(0);
        for (s32 m = 0; m < 12; m++) {
            EXPECT_EQ(r.played_days[m], c.keep_mask[m]) << c.what << " month " << m + 1;
            // One mask serves both arrays, as days played and days taken part in are pruned alike.
            EXPECT_EQ(r.event_days[m], c.keep_mask[m]) << c.what << " month " << m + 1;
        }
        EXPECT_EQ(r.event_flags, c.flags) << c.what;
        // The diary's lock is not tied to any month, so it outlives pruning and goes only when the
        // whole record is zeroed.
        EXPECT_EQ(r.diary_locked, c.whole ? 0 : 1) << c.what;
        // Pruning does not move the newest month on: the year stays 2005 even for the date in May
        // 2006.
        EXPECT_EQ(r.last_year, c.whole ? 0 : 2005) << c.what;
    }
}

// A flag has no year of its own, so one standing for a day later than today would be last year's.
// The pairs of dates lie just before an event and on it: on 11 August both August flags go, on the
// 12th just the later one, and on the 21st neither.
TEST_F(CalendarRecord, TodayDropsTheFlagsOfEventsStillToCome) {
    struct Case {
        u8 month, day;
        u16 cleared;
    } cases[] = {
        {6, 14, mCD_FLAG_JUNE_SUNDAY}, {6, 15, 0}, {7, 14, mCD_FLAG_LAND_DAY}, {7, 15, 0},
        {8, 11, mCD_FLAG_AUG12 | mCD_FLAG_AUG21}, {8, 12, mCD_FLAG_AUG21}, {8, 20, mCD_FLAG_AUG21}, {8, 21, 0},
        {11, 10, mCD_FLAG_NOV11}, {11, 11, 0}, {11, 30, 0}, {1, 5, 0},
    };
    for (const auto& c : cases) {
        Calendar_info r = full_record(2008, c.month);  // the third Sunday of June 2008 is the 15th
        // Works on the record it is given, with no player or clock involved, so a local copy is
        // enough.
        mCD_calendar_clear_day(&r, 2008, c.month, c.day);
        EXPECT_EQ(r.event_flags, 0x7F & ~c.cleared) << int(c.month) << "-" << int(c.day);
    }
}

// The harvest moon falls in September or October depending on the year, and each month has its own
// flag. The day is taken from the game's own routine, so the test has no fixed date for it.
TEST_F(CalendarRecord, HarvestMoonFlagsFallWithTheirMonthOnly) {
    lbRTC_ymd moon{};
    lbRk_HarvestMoonDay(&moon, 2005);
    // The choice of flag below treats anything but September as October, so another month has to
    // stop the test here.
    ASSERT_TRUE(moon.month == 9 || moon.month == 10);
    const u16 bit = moon.month == 9 ? mCD_FLAG_MOON_SEP : mCD_FLAG_MOON_OCT;
    const u16 other = moon.month == 9 ? mCD_FLAG_MOON_OCT : mCD_FLAG_MOON_SEP;
    Calendar_info c = full_record(2005, moon.month);
    // The day before the moon: its flag is still to come and falls, while the other month's flag
    // stays.
    mCD_calendar_clear_day(&c, 2005, moon.month, static_cast<u8>(moon.day - 1));
    EXPECT_EQ(c.event_flags & (bit | other), other);
    c = full_record(2005, moon.month);
    // On the day itself the event has arrived, so both flags stay.
    mCD_calendar_clear_day(&c, 2005, moon.month, moon.day);
    EXPECT_EQ(c.event_flags & (bit | other), bit | other);
}

// A last_year of 0 marks a record as new. Its days, flags and lock are full here, and all of that
// has to be gone before today is marked, or old contents would pass for this player's.
TEST_F(CalendarRecord, NewRecordIsZeroedThenTodayMarked) {
    record(0) = full_record(0, 0);
    record(0).last_year = 0;
    set_now(2007, 3, 31);
    mCD_calendar_wellcome_on();
    Calendar_info expect{};
    // March is index 2 and the 31st is bit 30, the highest one in use.
    expect.played_days[2] = 1u << 30;
    expect.last_year = 2007;
    expect.last_month = 3;
    // Comparing the whole record also proves that no flag or lock is left from the full one.
    EXPECT_EQ(std::memcmp(&record(0), &expect, sizeof expect), 0);
}

// The kind of event decides where it is written. Kinds 1, 4, 11, 16 and 19 set their own yearly
// flag, and 17 sets one of two by the month. Others set the day's bit, as 30 April sets bit 29.
// Kind 255, and 17 in August, write nothing.
TEST_F(CalendarRecord, MarkingEventsByKind) {
    struct Case {
        u8 month, day, kind;
        u16 flags;
        u32 event_word;
    } cases[] = {
        {9, 20, 17, mCD_FLAG_MOON_SEP, 0}, {10, 2, 17, mCD_FLAG_MOON_OCT, 0}, {8, 2, 17, 0, 0},
        {8, 30, 255, 0, 0},                {4, 30, 2, 0, 1u << 29},          {5, 31, 9, 0, 1u << 30},
        {6, 19, 11, mCD_FLAG_JUNE_SUNDAY, 0}, {7, 25, 4, mCD_FLAG_LAND_DAY, 0}, {8, 12, 16, mCD_FLAG_AUG12, 0},
        {8, 21, 1, mCD_FLAG_AUG21, 0},     {11, 11, 19, mCD_FLAG_NOV11, 0},  {2, 29, 3, 0, 1u << 28},
    };
    for (const auto& c : cases) {
        record(0) = Calendar_info{};
        record(0).last_year = 2008;
        record(0).last_month = c.month;
        // The date does not have to fit the kind: in 2008 the third Sunday of June is the 15th,
        // yet kind 11 on the 19th still sets the June flag and leaves the day's bit clear.
        mCD_calendar_event_on(2008, c.month, c.day, c.kind);
        EXPECT_EQ(record(0).event_flags, c.flags) << int(c.kind) << " " << int(c.month);
        EXPECT_EQ(record(0).event_days[c.month - 1], c.event_word) << int(c.kind) << " " << int(c.month);
        EXPECT_EQ(record(0).last_month, c.month) << "event_on never advances the newest month";
    }
}

// With the clock in April 2006 the window covers May 2005 to April 2006. April 2005 is twelve
// months back and out, and May 2006 is still to come and out.
TEST_F(CalendarRecord, EventWindowCountsFromNow) {
    set_now(2006, 4, 15);
    record(0).last_year = 2006;
    record(0).last_month = 4;
    // For a kind with a yearly flag the date merely has to lie in the window: kind 16 is found on
    // 9 May 2005, although the flag stands for 12 August.
    record(0).event_flags = mCD_FLAG_AUG12;
    // For other kinds the day's own bit counts, so kind 9 is found on 10 May 2005 and not on the
    // 11th. The bit holds no year, and the window is what rules out 10 May 2006.
    record(0).event_days[4] = 1u << 9;  // 10 May
    struct Case {
        u16 year;
        u8 month, day, kind;
        s32 expect;
    } cases[] = {
        {2006, 4, 1, 16, 1},  {2005, 5, 9, 16, 1},  {2005, 4, 9, 16, 0},  {2006, 5, 9, 16, 0},
        {2005, 5, 10, 9, 1},  {2005, 5, 11, 9, 0},  {2005, 5, 10, 255, 0}, {2006, 5, 10, 9, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mCD_calendar_event_check(c.year, c.month, c.day, 0, c.kind), c.expect)
            << c.year << "-" << int(c.month) << "-" << int(c.day) << " kind " << int(c.kind);
    }
    EXPECT_EQ(mCD_calendar_event_check(2005, 5, 10, -1, 9), 1) << "-1 is the current player";
    EXPECT_EQ(mCD_calendar_event_check(2005, 5, 10, 4, 9), 0) << "the visitor has no record";
}

// Player 4 is the visitor. Calls that write must leave player 0's record byte for byte the same,
// and calls that read must report nothing even when asked about player 0.
TEST_F(CalendarRecord, TheVisitorChangesAndSeesNothing) {
    set_now(2006, 8, 12);
    record(0) = full_record(2006, 8);
    const Calendar_info before = record(0);
    // The full record stays in place and only the current player changes, so the zeros below come
    // from the visitor and not from a missing mark.
    common_data.player_no = 4;
    mCD_calendar_wellcome_on();
    mCD_calendar_event_on(2006, 8, 12, 2);
    // Here -1 means the current player, who at this point is the visitor, so nothing may be
    // cleared.
    mCD_calendar_clear(-1);
    EXPECT_EQ(std::memcmp(&record(0), &before, sizeof before), 0);
    EXPECT_EQ(mCD_visiter_chk(0, 8, 12), 0);
    EXPECT_EQ(mCD_soncho_chk(2006, 8, 12, 0), 0);
    EXPECT_EQ(mCD_make_icon(2006, 8, 12, 0), 0);
    common_data.player_no = 0;
    // The same question asked as player 0 gives 2, which shows that the mark was there all along.
    EXPECT_EQ(mCD_make_icon(2006, 8, 12, 0), 2);
}

// A cell's mark is 2 for a day with an event taken part in, 1 for a day merely played and 0 for
// neither; the event wins when both are set, as on 3 August.
TEST_F(CalendarRecord, GridMarks) {
    set_now(2006, 8, 20);
    // A reference into the save data, so the bit added for the 13th below is seen by the next
    // call.
    Calendar_info& c = record(2);
    c.last_year = 2006;
    c.last_month = 8;
    c.played_days[7] = 1u << 2 | 1u << 11;  // 3 and 12 August
    c.event_days[7] = 1u << 2;               // 3 August an event
    c.event_flags = mCD_FLAG_AUG12;
    EXPECT_EQ(mCD_make_icon(2006, 8, 3, 2), 2);
    EXPECT_EQ(mCD_make_icon(2006, 8, 12, 2), 2) << "a yearly flag on its day";
    EXPECT_EQ(mCD_make_icon(2006, 8, 13, 2), 0);
    c.played_days[7] |= 1u << 12;
    EXPECT_EQ(mCD_make_icon(2006, 8, 13, 2), 1);
    EXPECT_EQ(mCD_make_icon(2005, 8, 13, 2), 0) << "twelve months back";
    EXPECT_EQ(mCD_make_icon(2007, 8, 13, 2), 0) << "next year";
    // One year back is -12 and September is one month after August: -12 + 1 = -11, the oldest
    // month still inside the window.
    EXPECT_EQ(mCD_GetIntervalMonths(2006, 8, 2005, 9), -11);
    // No record and no such month mark nothing.
    EXPECT_EQ(mCD_soncho_chk(2006, 8, 3, 4), 0);
    // The two checks take the player at opposite ends: first here, last in mCD_soncho_chk. Months
    // count from 1, so 0 and 13 are both out of range.
    EXPECT_EQ(mCD_visiter_chk(4, 8, 3), 0);
    EXPECT_EQ(mCD_soncho_chk(2006, 13, 3, 2), 0);
    EXPECT_EQ(mCD_visiter_chk(2, 0, 3), 0);
}

// Each case spoils one part of a sound record, and a single bad value must zero the whole. An
// entirely zero record is a new one and passes, but a year without a month, or a month without a
// year, does not.
TEST_F(CalendarRecord, LoadedRecordsOutOfRangeAreZeroed) {
    struct Case {
        const char* what;
        void (*spoil)(Calendar_info&);
        s32 zeroed;
    } cases[] = {
        {"sound", [](Calendar_info&) {}, 0},
        {"new record", [](Calendar_info& c) { c = Calendar_info{}; }, 0},
        {"day bit 31", [](Calendar_info& c) { c.played_days[4] |= 0x80000000u; }, 1},
        {"event bit 31", [](Calendar_info& c) { c.event_days[11] |= 0x80000000u; }, 1},
        {"lock 2", [](Calendar_info& c) { c.diary_locked = 2; }, 1},
        {"reserved", [](Calendar_info& c) { c.reserved = 1; }, 1},
        {"month 13", [](Calendar_info& c) { c.last_month = 13; }, 1},
        {"month 0 with a year", [](Calendar_info& c) { c.last_month = 0; }, 1},
        {"year 2100", [](Calendar_info& c) { c.last_year = 2100; }, 1},
        {"year 0 with a month", [](Calendar_info& c) { c.last_year = 0; }, 1},
    };
    for (const auto& c : cases) {
        Calendar_info r = full_record(2010, 12);
        c.spoil(r);
        // Copied after the spoiling, so that a record which passes is compared with exactly what
        // went in.
        const Calendar_info before = r;
        EXPECT_EQ(mCD_calendar_repair(&r), c.zeroed) << c.what;
        const Calendar_info zero{};
        // Covers both outcomes: a rejected record is zero throughout, and an accepted one is not
        // altered in any byte.
        EXPECT_EQ(std::memcmp(&r, c.zeroed ? &zero : &before, sizeof r), 0) << c.what;
    }
}

// ---- pages ----
struct PageRow {
    u16 year;
    // The cell of the 1st, counted from Sunday as 0, and the number of days in the month. A month
    // starting on Monday has first = 1 and leaves cell 0 empty.
    u8 month, first, days;
    // The events as text in the order the page lists them: day:kind pairs parted by spaces, empty
    // for a month without any.
    const char* events;
};
const PageRow page_rows[] = {
#include "calendar_pages.inc"
};

// Splits text such as "1:5 20:9" into the pairs (1, 5) and (20, 9), keeping their order because
// the page's list is compared in order. Empty text gives an empty list, which stands for a month
// with no events.
std::vector<std::pair<s32, s32>> parse(const char* s) {
    std::vector<std::pair<s32, s32>> out;
    std::istringstream in(s);
    std::string item;
    while (in >> item) {
        const auto colon = item.find(':');
        out.emplace_back(std::stoi(item.substr(0, colon)), std::stoi(item.substr(colon + 1)));
    }
    return out;
}

// Builds the calendar's pages in a plain overlay struct without opening the menu. The clock,
// birthday and records have to be set before build(), which reads them.
class CalendarPages : public CalendarRecord {
protected:
    Calendar_Overlay* build(s32 owner = 0) {
        // Pages of an earlier build are wiped, so a test can build year after year in the same
        // struct. The returned pointer is to that struct, and the next build overwrites what it
        // shows.
        std::memset(&cd_, 0, sizeof cd_);
        mCD_make_calendar_data(&cd_, owner);
        return &cd_;
    }
    Calendar_Overlay cd_{};
};

TEST_F(CalendarPages, GridsAndTownEventsOf2001To2099MatchPythonsCalendar) {
    // Month 255 stands for no birthday, so the lists hold nothing that the table lacks.
    Save_Get(private_info)[0].birthday.month = 255;
    u16 built_for = 0;
    for (const PageRow& row : page_rows) {
        // The pages cover three years, and one build serves twelve rows as long as the table keeps
        // a year's months together.
        if (row.year != built_for) {
            set_now(row.year, 1, 1);
            build();
            built_for = row.year;
        }
        // The year before the clock's fills pages 0 to 11, so the clock's own year starts at 12
        // and March is page 14.
        const Calendar_month& page = cd_.pages[12 + row.month - 1];
        std::vector<std::pair<s32, s32>> got;
        for (s32 cell = 0; cell < mCD_CELL_NUM; cell++) {
            // For a month with first = 1 and 31 days, cells 1 to 31 expect the days 1 to 31 and
            // the others 0.
            const s32 expect_day = cell >= row.first && cell < row.first + row.days ? cell - row.first + 1 : 0;
            // The low five bits of a cell are the day and the upper three its class, which is
            // masked off here.
            ASSERT_EQ(page.cells[cell] & 0x1F, expect_day) << row.year << "-" << int(row.month) << " cell " << cell;
        }
        for (s32 i = 0; i < page.event_count; i++) {
            const s32 kind = page.events[i][1] & 0x7F;
            // Kind 4 follows the July day set in the game and kind 17 the harvest moon, so neither
            // is compared with the table. The next test looks for both.
            if (kind == 4 || kind == 17) continue;
            // An event stores its cell, not its day, so the day is read back through the cell.
            got.emplace_back(page.cells[page.events[i][0]] & 0x1F, kind);
        }
        ASSERT_EQ(got, parse(row.events)) << row.year << "-" << int(row.month);
    }
}

TEST_F(CalendarPages, ClassesJulyDayHarvestMoonAndToday) {
    set_now(2004, 3, 15);
    Save_Get(private_info)[0].birthday.month = 255;
    build();
    // The clock's year begins at page 12, so March is 12 + 3 - 1 = 14. The first of the three
    // years is 2003.
    EXPECT_EQ(cd_.current_page, 14);
    EXPECT_EQ(cd_.page_shown, 14);
    EXPECT_EQ(cd_.base_year, 2003);
    const Calendar_month& march = cd_.pages[14];
    // Finds the cell that holds a day. In March 2004 the 1st is a Monday, so the 15th sits in cell
    // 15.
    const s32 today = mDC_day_to_day_data(&march, 15);
    // The class is in the upper three bits. Today, an event day, a Sunday and a plain weekday are
    // each tried on a day of their own.
    EXPECT_EQ(march.cells[today] >> 5, mCD_CLASS_TODAY);
    EXPECT_EQ(march.cells[mDC_day_to_day_data(&march, 20)] >> 5, mCD_CLASS_EVENT) << "vernal equinox 2004";
    EXPECT_EQ(march.cells[mDC_day_to_day_data(&march, 7)] >> 5, mCD_CLASS_SUNDAY);
    EXPECT_EQ(march.cells[mDC_day_to_day_data(&march, 8)] >> 5, mCD_CLASS_WEEKDAY);
    const Calendar_month& july = cd_.pages[12 + 6];
    bool land = false;
    for (s32 i = 0; i < july.event_count; i++) {
        // An event's second byte is its kind with bit 7 for having taken part, so the bit is
        // masked before comparing. The 15th comes from the fixture's July day.
        land = land || ((july.events[i][1] & 0x7F) == 4 && (july.cells[july.events[i][0]] & 0x1F) == 15);
    }
    EXPECT_TRUE(land);
    lbRTC_ymd moon{};
    lbRk_HarvestMoonDay(&moon, 2004);
    const Calendar_month& mp = cd_.pages[12 + moon.month - 1];
    bool moon_laid = false;
    for (s32 i = 0; i < mp.event_count; i++) {
        moon_laid = moon_laid || ((mp.events[i][1] & 0x7F) == 17 && (mp.cells[mp.events[i][0]] & 0x1F) == moon.day);
    }
    EXPECT_TRUE(moon_laid);
}

TEST_F(CalendarPages, BirthdayKeepsItsColourAndMovesOffALeapDay) {
    set_now(2005, 6, 1);  // pages of 2004 (leap), 2005, 2006
    // Born on 29 February. 2004 has that day, while the pages of 2005 and 2006 must show the
    // birthday on 1 March.
    Save_Get(private_info)[1].birthday = lbRTC_ymd{0, 2, 29};
    record(1).last_year = 2005;
    record(1).last_month = 6;
    record(1).played_days[2] = 1u;  // 1 March played
    build(1);
    // Page 1 is February 2004; pages 14 and 26 are March 2005 and March 2006. Having played on 1
    // March shows on both March pages and not on the leap day.
    struct Case {
        s32 page, month, day;
        bool taken;
    } cases[] = {{1, 2, 29, false}, {14, 3, 1, true}, {26, 3, 1, true}};
    for (const auto& c : cases) {
        const Calendar_month& p = cd_.pages[c.page];
        bool found = false;
        for (s32 i = 0; i < p.event_count; i++) {
            // Kind 28 is the birthday; other events on the page are passed over.
            if ((p.events[i][1] & 0x7F) != 28) continue;
            found = true;
            EXPECT_EQ(p.cells[p.events[i][0]] & 0x1F, c.day) << c.page;
            EXPECT_EQ((p.events[i][1] & 0x80) != 0, c.taken) << c.page;
            // A birthday alone does not give its cell the colour of an event day.
            EXPECT_NE(p.cells[p.events[i][0]] >> 5, mCD_CLASS_EVENT) << c.page;
        }
        EXPECT_TRUE(found) << c.page;
    }
}

// Two events share the third Sunday of June and must be listed as 11, then 12. The years include
// both ends of its range: the 15th when June starts on a Sunday, as in 2008, and the 21st when it
// starts on a Monday, as in 2009.
TEST_F(CalendarPages, ThirdJuneSundayListsElevenThenTwelve) {
    struct Case {
        u16 year;
        s32 third;
    } cases[] = {{2008, 15}, {2003, 15}, {2009, 21}, {2014, 15}, {2015, 21}};
    for (const auto& c : cases) {
        set_now(c.year, 1, 1);
        build();
        const Calendar_month& june = cd_.pages[12 + 5];
        const s32 cell = mDC_day_to_day_data(&june, c.third);
        std::vector<s32> kinds;
        for (s32 i = 0; i < june.event_count; i++) {
            if (june.events[i][0] == cell) kinds.push_back(june.events[i][1] & 0x7F);
        }
        EXPECT_EQ(kinds, (std::vector<s32>{11, 12})) << c.year;
        // The table of a day's events is built from the shown page and the selected cell, so both
        // are set before the call.
        cd_.page_shown = 12 + 5;
        cd_.cell_selected = static_cast<u8>(cell);
        mDC_set_disp_table(&cd_);
        EXPECT_EQ(cd_.day_event_count, 2);
        // Bit 7 would tell whether the event was taken part in, so it is masked off to leave the
        // kind.
        EXPECT_EQ(cd_.day_events[0] & 0x7F, 11);
    }
}

TEST_F(CalendarPages, MarksOnlyOnTheTwelveMonthsUpToNow) {
    set_now(2006, 5, 10);
    // All twelve months are full, so an unmarked page can come only from the window and not from
    // missing data.
    for (s32 m = 0; m < 12; m++) record(0).played_days[m] = 0x7FFFFFFFu;
    record(0).event_flags = 0x7F;
    record(0).last_year = 2006;
    record(0).last_month = 5;
    build();
    for (s32 page = 0; page < mCD_PAGE_NUM; page++) {
        // Page 0 is January 2005, which makes June 2005 page 5 and May 2006 page 16.
        const bool window = page >= 5 && page <= 16;  // June 2005 - May 2006
        s32 marked = 0, taken = 0;
        for (s32 cell = 0; cell < mCD_CELL_NUM; cell++) marked += cd_.pages[page].marks[cell] != 0;
        for (s32 i = 0; i < cd_.pages[page].event_count; i++) taken += (cd_.pages[page].events[i][1] & 0x80) != 0;
        EXPECT_EQ(marked != 0, window) << page;
        // Inside the window a month may have no event taken part in, so that count is checked only
        // outside it.
        if (!window) {
            EXPECT_EQ(taken, 0) << page;
        }
    }
    // No event days were set, so the 10th is a day merely played and its mark is 1.
    EXPECT_EQ(cd_.pages[16].marks[mDC_day_to_day_data(&cd_.pages[16], 10)], 1);
}

// A full turn is 0x10000. Each direction covers a sector 0x2000 wide that includes its lower edge
// and not its upper: -0x1000 still gives 4, but 0x1000 gives 8, none. The side is reported for
// directions 0 and 4 alone. A push of 0.1 is too weak and 0.2 is enough.
TEST(CalendarStick, DirectionsAndSides) {
    struct Case {
        f32 magnitude;
        s16 angle;
        u8 dir, side;
    } cases[] = {
        {0.1f, 0, 8, 8},       {1.0f, 0, 4, 4},       {1.0f, 0x0FFF, 4, 4},   {1.0f, 0x1000, 8, 8},
        {1.0f, 0x3000, 2, 8},  {1.0f, 0x4FFF, 2, 8},  {1.0f, 0x5000, 8, 8},   {1.0f, 0x7000, 0, 0},
        {1.0f, -0x7001, 0, 0}, {1.0f, -0x7000, 8, 8}, {1.0f, -0x5000, 6, 8},  {1.0f, -0x3001, 6, 8},
        {1.0f, -0x3000, 8, 8}, {1.0f, -0x1000, 4, 4}, {0.2f, -0x1000, 4, 4},
    };
    for (const auto& c : cases) {
        // 99 is not a possible answer, so an output that the call leaves unwritten fails the test.
        u8 dir = 99, side = 99;
        mCD_stick_direction(c.magnitude, c.angle, &dir, &side);
        EXPECT_EQ(dir, c.dir) << c.angle;
        EXPECT_EQ(side, c.side) << c.angle;
    }
}

// ---- the menu ----
class CalendarMenu : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        for (s32 p = 0; p < PLAYER_NUM; p++) {
            std::memset(&record(p), 0, sizeof(Calendar_info));
            // Without birthdays, the events on the pages are those of the town.
            Save_Get(private_info)[p].birthday.month = 255;
        }
        common_data.player_no = 0;
        // March 2004 starts on a Monday, and the tests below count on the 15th being today on page
        // 14.
        set_now(2004, 3, 15);
    }
    void TearDown() override {
        // The stick is an input shared by all tests, so it is let go in case a test ended while
        // holding it.
        gamePT->mcon.magnitude = 0.0f;
        common_data.player_no = 0;
        close_bench();
    }
    Calendar_Overlay* cd() { return ovl()->calendar_ovl; }
    Menu_info* info() { return &ovl()->menu_info[mSM_OVL_CALENDAR]; }
    // Opens the calendar of the given owner and steps until it is the current menu and in play,
    // for at most 60 frames. The assertion catches a menu that never gets that far.
    void open(s32 owner) {
        mSM_open_submenu(submenu(), mSM_OVL_CALENDAR, 0, owner);
        for (s32 i = 0; i < 60 && !(submenu()->current_menu_kind == mSM_OVL_CALENDAR &&
                                    info()->proc_status == mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        ASSERT_EQ(info()->proc_status, mSM_OVL_PROC_PLAY);
    }
    // Holds the stick to a side until the calendar settles on a page.
    void turn(s16 angle, s32 frames) {
        // One frame of holding turns a single page, while a few hundred frames run on to the last
        // page that can be reached.
        gamePT->mcon.magnitude = 1.0f;
        gamePT->mcon.angle = angle;
        for (s32 i = 0; i < frames; i++) frame();
        gamePT->mcon.magnitude = 0.0f;
        settle();
    }
    // The month view and the day view are the two states that wait for input; page turns and
    // changes of view lie between them. The 200 frames keep a stuck state from hanging the test.
    void settle() {
        for (s32 i = 0; i < 200 && cd()->state != mCD_STATE_SELECT && cd()->state != mCD_STATE_DAY; i++) frame();
    }
    void press(u16 b) {
        frame(b);
        frame();
    }
    void to_day_view() {
        // The same button has a second use: it leads from the month view to the day view, and in
        // the day view it opens the diary.
        frame(0x8000);
        settle();
        ASSERT_EQ(cd()->state, mCD_STATE_DAY);
    }
};

TEST_F(CalendarMenu, OpensOnThisMonthAndLeafsElevenMonthsEachWay) {
    open(0);
    EXPECT_EQ(cd()->page_shown, 14);
    EXPECT_EQ(record(0).last_month, 3) << "opening marks today for the current player";
    // Bit 14 of March's word is the 15th, the day on the clock.
    EXPECT_EQ(record(0).played_days[2], 1u << 14);
    turn(-0x8000, 1);
    EXPECT_EQ(cd()->page_shown, 13);
    // Held far longer than eleven turns need: the pages stop at 14 - 11 = 3, April 2003.
    turn(-0x8000, 400);
    EXPECT_EQ(cd()->page_shown, 3);
    // Going back to this month runs page by page. The first step shows in the same frame, and
    // settle() then waits for the rest, up to page 14.
    frame(0x0008);  // up: back to this month
    EXPECT_EQ(cd()->page_shown, 4) << "the first page at once";
    settle();
    EXPECT_EQ(cd()->page_shown, 14);
    EXPECT_EQ(info()->position[0], 0.0f);
    // The other way the stop is at 14 + 11 = 25, February 2005.
    turn(0, 400);
    EXPECT_EQ(cd()->page_shown, 25);
    frame(0x1000);
    run_until_closed(100);
    EXPECT_EQ(submenu()->menu_kind, 0);
}

// Moves go by cell, one for a day and seven for a week, and a move that would leave the month is
// refused. The path is 15, 14, 7, still 7, then 14 and 21.
TEST_F(CalendarMenu, DayViewStartsOnTodayAndMovesWithinTheMonth) {
    open(0);
    to_day_view();
    const Calendar_month& page = cd()->pages[14];
    EXPECT_EQ(cd()->cell_selected, mDC_day_to_day_data(&page, 15));
    press(0x0002);  // left
    EXPECT_EQ(page.cells[cd()->cell_selected] & 0x1F, 14);
    press(0x0008);  // up a week
    EXPECT_EQ(page.cells[cd()->cell_selected] & 0x1F, 7);
    press(0x0008);
    EXPECT_EQ(page.cells[cd()->cell_selected] & 0x1F, 7) << "no week above the first";
    press(0x0004);
    press(0x0004);
    EXPECT_EQ(page.cells[cd()->cell_selected] & 0x1F, 21);
    frame(0x4000);  // B: back to the month view
    settle();
    EXPECT_EQ(cd()->state, mCD_STATE_SELECT);
    turn(-0x8000, 1);
    // February does not hold today, so the selection has no day to start from but the 1st.
    to_day_view();
    EXPECT_EQ(cd()->pages[13].cells[cd()->cell_selected] & 0x1F, 1) << "other pages start on day 1";
}

// The current player is 0. Their own diary opens even when locked, another's opens with param1 =
// 1, and another's locked one leads to warning 19 instead.
TEST_F(CalendarMenu, DiaryRightsByOwnerAndLock) {
    struct Case {
        const char* what;
        s32 owner;
        u8 locked;
        s32 kind, param1;
    } cases[] = {
        {"own diary", 0, 0, mSM_OVL_DIARY, 0},
        {"own locked diary", 0, 1, mSM_OVL_DIARY, 0},
        {"another's diary", 2, 0, mSM_OVL_DIARY, 1},
        {"another's locked diary", 2, 1, mSM_OVL_WARNING, 19},
    };
    for (const auto& c : cases) {
        record(c.owner).diary_locked = c.locked;
        // A record with last_year 0 counts as new, and opening the calendar would zero the current
        // player's, lock included. Setting the date keeps the lock for the case that tests it.
        record(c.owner).last_year = 2004;
        record(c.owner).last_month = 3;
        open(c.owner);
        to_day_view();
        // A second press, now in the day view, asks for the diary.
        frame(0x8000);
        frame();
        EXPECT_EQ(submenu()->current_menu_kind, c.kind) << c.what;
        EXPECT_EQ(ovl()->menu_info[c.kind].param1, c.param1) << c.what;
        if (c.kind == mSM_OVL_DIARY) {
            EXPECT_EQ(ovl()->menu_info[c.kind].param2, c.owner) << c.what;
            // The month is passed counting from 0, so March is 2.
            EXPECT_EQ(ovl()->menu_info[c.kind].param3, 2u) << c.what << ": March";
        }
        // The second argument is a button, B, as several menus may have to be left one after
        // another.
        run_until_closed(400, 0x4000);
        EXPECT_EQ(submenu()->menu_kind, 0) << c.what;
        // The owners repeat from case to case, so the lock is taken off again.
        record(c.owner).diary_locked = 0;
    }
}

TEST_F(CalendarMenu, AnOwnerOutsideTheTownOpensNothing) {
    mSM_open_submenu(submenu(), mSM_OVL_CALENDAR, 0, 4);
    // The result is the number of frames it took, so less than the limit means that the menu
    // closed by itself.
    EXPECT_LT(run_until_closed(100), 100);
    // Once closed there may be no overlay at all, so it is tested before its calendar is read.
    EXPECT_EQ(ovl() == nullptr ? nullptr : ovl()->calendar_ovl, nullptr);
}

}  // namespace

// ---- the calendar's display list ----
#define CAL_OBJECTS(X)                                                                                          \
    X(cal_win_nen_before) X(cal_win_base_model) X(cal_win_title_model) X(cal_win_waku_model) X(cal_win_nen_model) \
    X(cal_win_box_model) X(cal_win_box2_model) X(cal_win_day_model) X(cal_win_mark_model)                       \
    X(cal_win_cursor_model) X(cal_win_plate_model) X(cal_win_stamp_model) X(cal_win_arrow_model)               \
    X(cal_win_arrow2_model) X(cal_win_hyoji_model) X(cal_win_yajirushi1_model) X(cal_win_yajirushi2_model)     \
    X(cal_win_stick_model) X(cal_win_hyoji2_model) X(cal_win_stick1_tex) X(cal_win_stick2_tex)
// The list of objects is expanded twice, here to declare each one and later to pair it with its
// name, so an object added to the list gets both. Just their addresses are used, so plain bytes
// will do as the type.
#define CAL_EXTERN(name) extern u8 name[];
CAL_OBJECTS(CAL_EXTERN)
extern u8 cal_win_base_tex[12][512];
extern u16 cal_win_base_pal[12][16];
extern u8 cal_win_title_tex[12][256];
extern u8 cal_win_nen_tex[10][128];
extern u8 cal_win_day_tex[31][128];
namespace {
#define CAL_NAME(name) {name, #name},

// Maps addresses in the display list to readable text. Pictures kept in tables get a name for each
// row, so a trace line tells which month, digit or day was drawn.
menu_dl_trace::Names calendar_names() {
    menu_dl_trace::Names names = {CAL_OBJECTS(CAL_NAME)};
    for (s32 m = 0; m < 12; m++) {
        names[cal_win_base_tex[m]] = "base " + std::to_string(m + 1);
        names[cal_win_base_pal[m]] = "palette " + std::to_string(m + 1);
        names[cal_win_title_tex[m]] = "title " + std::to_string(m + 1);
    }
    for (s32 d = 0; d < 10; d++) names[cal_win_nen_tex[d]] = "digit " + std::to_string(d);
    // Row 0 holds the picture of day 1, while the year's digits above start from 0.
    for (s32 d = 0; d < 31; d++) names[cal_win_day_tex[d]] = "day " + std::to_string(d + 1);
    return names;
}

struct CalendarDrawCase {
    const char* what;
    // Changes a copy of the opened overlay just before drawing. It is a plain function pointer, so
    // the lambdas cannot capture anything.
    void (*setup)(Calendar_Overlay* cd);
    // The trace line where the comparison starts; lines must follow from there without a gap,
    // while those in absent must not occur anywhere in the trace.
    const char* from;
    std::vector<std::string> lines;
    std::vector<std::string> absent;
};

// March 2004 (the first a Monday, today the 15th) drawn at (5, 0).
TEST_F(CalendarMenu, PageListsTheDiscsPicturesInOrder) {
    open(0);
    // Cell 0 lies at (-96, 70) from the page, with 32 units to a column and 20 to a row. With the
    // page at x = 5, cell 15 is in column 1 of row 2: -91 + 32 = -59 and 70 - 40 = 30.
    const CalendarDrawCase cases[] = {
        {"background and title of March, the year's digits", [](Calendar_Overlay*) {}, "mtx 5,0",
         {"mtx 5,0", "seg 9 palette 3", "seg 8 base 3", "cal_win_base_model", "cal_win_waku_model",
          "cal_win_nen_before", "mtx -91,92", "seg 8 digit 2", "cal_win_nen_model", "mtx -83,92", "seg 8 digit 0",
          "cal_win_nen_model", "mtx -75,92", "seg 8 digit 0", "cal_win_nen_model", "mtx -67,92", "seg 8 digit 4",
          "cal_win_nen_model", "mtx -46,92", "seg 8 title 3", "cal_win_title_model",
          // The empty Sunday before the first: a box of class 0 and the mark
          // "none", no number.
          "mtx -91,70", "prim 120,120,95,255", "env 70,70,40,255", "cal_win_box_model", "prim 95,60,60,255",
          "cal_win_mark_model",
          // The first: a Monday, a weekday.
          "mtx -59,70", "prim 225,195,100,255", "env 105,60,50,255", "cal_win_box_model", "prim 130,100,60,255",
          "seg 8 day 1", "cal_win_day_model", "prim 95,60,60,255", "cal_win_mark_model"},
         {"cal_win_cursor_model", "cal_win_box2_model"}},
        {"a Sunday, 32 units on and 20 down a week", [](Calendar_Overlay*) {}, "seg 8 day 6",
         {"seg 8 day 6", "cal_win_day_model", "prim 95,60,60,255", "cal_win_mark_model", "mtx -91,50",
          "prim 245,205,165,255", "env 105,65,65,255", "cal_win_box_model", "prim 125,95,85,255", "seg 8 day 7",
          "cal_win_day_model", "prim 95,60,60,255", "cal_win_mark_model"},
         {}},
        {"today, played", [](Calendar_Overlay*) {}, "mtx -59,30",
         {"mtx -59,30", "prim 185,215,185,255", "env 75,50,60,255", "cal_win_box_model", "prim 110,110,125,255",
          "seg 8 day 15", "cal_win_day_model", "prim 95,60,60,255", "cal_win_mark_model"},
         {}},
        {"the equinox, an event day", [](Calendar_Overlay*) {}, "mtx 101,30",
         {"mtx 101,30", "prim 255,245,185,255", "env 125,85,85,255", "cal_win_box_model", "prim 130,100,60,255",
          "seg 8 day 20", "cal_win_day_model"},
         {}},
        {"a played day's mark",
         [](Calendar_Overlay* cd) { cd->pages[14].marks[mDC_day_to_day_data(&cd->pages[14], 2)] = 2; },
         "seg 8 day 2", {"seg 8 day 2", "cal_win_day_model", "prim 185,50,50,255", "cal_win_mark_model"}, {}},
        {"the month view's plate in its plain colours", [](Calendar_Overlay*) {}, "mtx 5,-48",
         {"mtx 5,-48", "prim 120,120,95,255", "env 70,70,40,255", "cal_win_plate_model"},
         {"cal_win_stamp_model", "cal_win_arrow_model"}},
        {"the day view: today raised by 4 with the cursor, the plate of two events, the first taken part in",
         [](Calendar_Overlay* cd) {
             cd->state = mCD_STATE_DAY;
             cd->cell_selected = static_cast<u8>(mDC_day_to_day_data(&cd->pages[14], 15));
             cd->class_selected = 4;
             cd->day_event_count = 2;
             // Bit 7 marks an event taken part in and the rest is its kind: 0x88 is kind 8 with
             // the stamp, 0x05 is kind 5 without.
             cd->day_events[0] = 0x88;
             cd->day_events[1] = 0x05;
             cd->event_shown = 0;
             // The arrow's place counts from the page, so 98 + 5 gives the 103 in its matrix line.
             cd->arrow_x = 98.0f;
             cd->arrow_alpha = 128;
         },
         "mtx -59,34",
         {"mtx -59,34", "prim 185,215,185,255", "env 75,50,60,255",
          "cal_win_box2_model", "prim 60,60,75,255", "seg 8 day 15", "cal_win_day_model", "prim 95,60,60,255",
          "cal_win_mark_model", "cal_win_cursor_model",
          "mtx 5,-48", "prim 185,215,185,255", "env 75,50,60,255", "cal_win_plate_model", "cal_win_stamp_model",
          "mtx 103,-49.5", "prim 0,0,255,128", "cal_win_arrow_model"},
         {}},
        {"the last event shown: the second arrow, no stamp",
         [](Calendar_Overlay* cd) {
             cd->state = mCD_STATE_DAY;
             cd->cell_selected = 1;
             cd->class_selected = 1;
             cd->day_event_count = 2;
             cd->day_events[0] = 0x88;
             cd->day_events[1] = 0x05;
             // The second event, 0x05, is on show, and without bit 7 it gets no stamp. Being the
             // last, it has the other arrow.
             cd->event_shown = 1;
             cd->arrow_x = 98.0f;
             cd->arrow_alpha = 255;
         },
         "cal_win_plate_model", {"cal_win_plate_model", "mtx 103,-49.5", "prim 0,0,255,255", "cal_win_arrow2_model"},
         {"cal_win_stamp_model", "cal_win_arrow_model"}},
        {"a day of one event, not taken part in: the plate in its class's colours, no arrow",
         [](Calendar_Overlay* cd) {
             cd->state = mCD_STATE_DAY;
             cd->cell_selected = static_cast<u8>(mDC_day_to_day_data(&cd->pages[14], 20));
             cd->class_selected = 3;
             cd->day_event_count = 1;
             cd->day_events[0] = 0x05;
             cd->event_shown = 0;
         },
         "mtx 5,-48", {"mtx 5,-48", "prim 255,245,185,255", "env 125,85,85,255", "cal_win_plate_model"},
         {"cal_win_stamp_model", "cal_win_arrow_model", "cal_win_arrow2_model"}},
    };
    const menu_dl_trace::Names names = calendar_names();
    for (const auto& c : cases) {
        // Each case changes its own copy, so the opened menu stays as it was for the next one.
        Calendar_Overlay copy = *cd();
        c.setup(&copy);
        graph_setup_double_buffer(&graph_class);
        mCD_set_base_dl(&graph_class, &copy, 14, 5.0f, 0.0f);
        // Drawing pushes matrices, and each push needs its pop; otherwise whatever is drawn next
        // would start from a wrong place.
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << c.what << ": the matrix stack back at its bottom";
        const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
        EXPECT_EQ(menu_dl_trace::slice(trace, c.from, c.lines.size()), c.lines) << c.what;
        for (const auto& line : c.absent) {
            EXPECT_EQ(std::count(trace.begin(), trace.end(), line), 0) << c.what << ": " << line;
        }
    }
    // Pages outside the three years draw nothing.
    graph_setup_double_buffer(&graph_class);
    // The pages are numbered 0 to 35, so 36 is the first one past the end.
    mCD_set_base_dl(&graph_class, cd(), 36, 0.0f, 0.0f);
    EXPECT_TRUE(menu_dl_trace::read(graph_class, names).empty());
}

// One cell of March 2004 (cell 36, at (-59, -30) from the page drawn at
// (5, 0)) in every class and with every mark: its box in the class's two
// colours, the number in the class's number colour when it holds a day, the
// mark in the mark's own colour.
TEST_F(CalendarMenu, EveryCellBoxedInItsClassWithItsMark) {
    open(0);
    const menu_dl_trace::Names names = calendar_names();
    struct Case {
        // The class goes into the upper three bits of the cell and the day into the lower five;
        // day 0 is an empty cell, which gets no number. Marks 0 and 1 share one colour and 2 has
        // its own.
        u8 cls, day, mark;
        std::vector<std::string> lines;
    } cases[] = {
        {0, 0, 0, {"prim 120,120,95,255", "env 70,70,40,255", "cal_win_box_model", "prim 95,60,60,255"}},
        {0, 0, 1, {"prim 120,120,95,255", "env 70,70,40,255", "cal_win_box_model", "prim 95,60,60,255"}},
        {1, 0, 2, {"prim 225,195,100,255", "env 105,60,50,255", "cal_win_box_model", "prim 185,50,50,255"}},
        {1, 9, 0,
         {"prim 225,195,100,255", "env 105,60,50,255", "cal_win_box_model", "prim 130,100,60,255", "seg 8 day 9",
          "cal_win_day_model", "prim 95,60,60,255"}},
        {2, 1, 1,
         {"prim 245,205,165,255", "env 105,65,65,255", "cal_win_box_model", "prim 125,95,85,255", "seg 8 day 1",
          "cal_win_day_model", "prim 95,60,60,255"}},
        {3, 31, 2,
         {"prim 255,245,185,255", "env 125,85,85,255", "cal_win_box_model", "prim 130,100,60,255", "seg 8 day 31",
          "cal_win_day_model", "prim 185,50,50,255"}},
        {4, 12, 0,
         {"prim 185,215,185,255", "env 75,50,60,255", "cal_win_box_model", "prim 110,110,125,255", "seg 8 day 12",
          "cal_win_day_model", "prim 95,60,60,255"}},
    };
    for (const auto& c : cases) {
        Calendar_Overlay copy = *cd();
        // Cell 36 is empty in March 2004, whose days fill cells 1 to 31, so it can take any
        // contents. Class 4 with day 12 becomes 128 + 12 = 140.
        copy.pages[14].cells[36] = static_cast<u8>(c.cls << 5 | c.day);
        copy.pages[14].marks[36] = c.mark;
        graph_setup_double_buffer(&graph_class);
        mCD_set_base_dl(&graph_class, &copy, 14, 5.0f, 0.0f);
        std::vector<std::string> want = c.lines;
        want.insert(want.begin(), "mtx -59,-30");
        want.push_back("cal_win_mark_model");
        const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
        EXPECT_EQ(menu_dl_trace::slice(trace, "mtx -59,-30", want.size()), want)
            << "class " << int(c.cls) << " day " << int(c.day) << " mark " << int(c.mark);
    }
    // A mark past the three kinds (never made) draws nothing.
    {
        Calendar_Overlay copy = *cd();
        // Cell 36 is the last one, so without a mark its box is followed directly by the plate at
        // (5, -48).
        copy.pages[14].marks[36] = 3;
        graph_setup_double_buffer(&graph_class);
        mCD_set_base_dl(&graph_class, &copy, 14, 5.0f, 0.0f);
        const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
        EXPECT_EQ(menu_dl_trace::slice(trace, "mtx -59,-30", 5),
                  (std::vector<std::string>{"mtx -59,-30", "prim 120,120,95,255", "env 70,70,40,255",
                                            "cal_win_box_model", "mtx 5,-48"}));
    }
    // All 37 cells get a box in the month view, empty ones too.
    graph_setup_double_buffer(&graph_class);
    mCD_set_base_dl(&graph_class, cd(), 14, 5.0f, 0.0f);
    const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
    // 37 cells are enough for any month: a 31-day month that starts on a Saturday ends in cell 6 +
    // 30 = 36.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "cal_win_box_model"), mCD_CELL_NUM);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "cal_win_mark_model"), mCD_CELL_NUM);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "cal_win_day_model"), 31);
    // In the day view the selected cell's flat box is left out: it is drawn
    // raised in its own box instead.
    Calendar_Overlay copy = *cd();
    copy.state = mCD_STATE_DAY;
    copy.cell_selected = static_cast<u8>(mDC_day_to_day_data(&copy.pages[14], 15));
    graph_setup_double_buffer(&graph_class);
    mCD_set_base_dl(&graph_class, &copy, 14, 5.0f, 0.0f);
    const std::vector<std::string> day_trace = menu_dl_trace::read(graph_class, names);
    // One flat box fewer, and the position (-59, 30) is gone, because the selected 15th is drawn 4
    // units higher.
    EXPECT_EQ(std::count(day_trace.begin(), day_trace.end(), "cal_win_box_model"), mCD_CELL_NUM - 1);
    EXPECT_EQ(std::count(day_trace.begin(), day_trace.end(), "cal_win_box2_model"), 1);
    EXPECT_EQ(std::count(day_trace.begin(), day_trace.end(), "mtx -59,30"), 0);
}

TEST_F(CalendarMenu, PanelsAndPagesByState) {
    open(0);
    const menu_dl_trace::Names names = calendar_names();
    // Cuts the trace down to pages, panels, page arrows and the stick, so that the contents of the
    // cells do not matter here.
    auto drawn = [&]() {
        std::vector<std::string> out;
        const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
        for (size_t i = 0; i < trace.size(); i++) {
            const std::string& l = trace[i];
            if (l == "cal_win_base_model" || l == "cal_win_hyoji_model" || l == "cal_win_hyoji2_model" ||
                l == "cal_win_yajirushi1_model" || l == "cal_win_yajirushi2_model" || l == "cal_win_stick_model" ||
                l.rfind("seg 8 cal_win_stick", 0) == 0 || l.rfind("seg 8 base", 0) == 0) {
                out.push_back(l);
            }
            // A matrix line is kept for what follows it. A page's palette and picture come between
            // its matrix and its model, so the model is three lines further on.
            if (l.rfind("mtx", 0) == 0 && i + 3 < trace.size() && trace[i + 3] == "cal_win_base_model") out.push_back(l);
            if (l.rfind("mtx", 0) == 0 && i + 1 < trace.size() &&
                (trace[i + 1] == "cal_win_hyoji_model" || trace[i + 1] == "cal_win_hyoji2_model")) {
                out.push_back(l);
            }
            if (l.rfind("mtx", 0) == 0 && i + 1 < trace.size() && trace[i + 1].rfind("seg 8 cal_win_stick", 0) == 0) {
                out.push_back(l);
            }
        }
        return out;
    };
    struct Case {
        const char* what;
        u8 state, page, side;
        // The panels' vertical offsets, 0 in place and -100 put away. The stick hangs 84 below the
        // month panel, so an offset of -40 puts it at -124.
        f32 month_panel, day_panel;
        std::vector<std::string> lines;
    } cases[] = {
        {"month view on this month: both arrows, the stick at rest", mCD_STATE_SELECT, 14, 8, 0.0f, -100.0f,
         {"mtx 0,0", "seg 8 base 3", "cal_win_base_model", "mtx 0,0", "cal_win_hyoji_model",
          "cal_win_yajirushi1_model", "cal_win_yajirushi2_model", "mtx 0,-84", "seg 8 cal_win_stick1_tex",
          "cal_win_stick_model"}},
        {"eleven months back: no back arrow; the stick pushed right, mirrored", mCD_STATE_SELECT, 3, 4, 0.0f,
         -100.0f,
         {"mtx 0,0", "seg 8 base 4", "cal_win_base_model", "mtx 0,0", "cal_win_hyoji_model",
          "cal_win_yajirushi2_model", "mtx 0,-84 mirrored", "seg 8 cal_win_stick2_tex", "cal_win_stick_model"}},
        {"turning on: the page before at x - 320 first", mCD_STATE_TURN_ON, 15, 8, 0.0f, -100.0f,
         {"mtx -320,0", "seg 8 base 3", "cal_win_base_model", "mtx 0,0", "seg 8 base 4", "cal_win_base_model",
          "mtx 0,0", "cal_win_hyoji_model", "mtx 0,-84", "seg 8 cal_win_stick1_tex", "cal_win_stick_model"}},
        {"turning back: the page after at x + 320", mCD_STATE_TURN_BACK, 13, 0, 0.0f, -100.0f,
         {"mtx 320,0", "seg 8 base 3", "cal_win_base_model", "mtx 0,0", "seg 8 base 2", "cal_win_base_model",
          "mtx 0,0", "cal_win_hyoji_model", "mtx 0,-84", "seg 8 cal_win_stick2_tex", "cal_win_stick_model"}},
        {"changing to the day view: both panels at their offsets", mCD_STATE_TO_DAY, 14, 8, -40.0f, -60.0f,
         {"mtx 0,0", "seg 8 base 3", "cal_win_base_model", "mtx 0,-40", "cal_win_hyoji_model", "mtx 0,-124",
          "seg 8 cal_win_stick1_tex", "cal_win_stick_model", "mtx 0,-60", "cal_win_hyoji2_model"}},
        {"the day view: its panel only", mCD_STATE_DAY, 14, 8, -100.0f, 0.0f,
         {"mtx 0,0", "seg 8 base 3", "cal_win_base_model", "mtx 0,0", "cal_win_hyoji2_model"}},
    };
    for (const auto& c : cases) {
        // The state is written straight into the open overlay and no frame is run before drawing,
        // so the moves between states cannot change these values.
        cd()->state = c.state;
        cd()->page_shown = c.page;
        cd()->stick_side = c.side;
        cd()->month_panel = c.month_panel;
        cd()->day_panel = c.day_panel;
        // With no event on the day, no name is printed over the panel.
        cd()->day_event_count = 0;
        info()->position[0] = info()->position[1] = 0.0f;
        graph_setup_double_buffer(&graph_class);
        mCD_calendar_ovl_draw(submenu(), play());
        EXPECT_EQ(drawn(), c.lines) << c.what;
    }
    // A day with events names the shown one: 66 characters at (138, 161),
    // 0.875 of the font, in the selected class's name colour.
    cd()->state = mCD_STATE_DAY;
    cd()->page_shown = 14;
    cd()->day_event_count = 1;
    cd()->class_selected = 2;
    // The name has a fixed length and is filled up with spaces, so the text expected below carries
    // the spaces as well.
    std::memset(cd()->event_name, ' ', mCD_NAME_LEN);
    std::memcpy(cd()->event_name, "EQUINOX", 7);
    // Lines printed by the draws above are dropped, so just this one is compared.
    rec().font_lines.clear();
    graph_setup_double_buffer(&graph_class);
    mCD_calendar_ovl_draw(submenu(), play());
    const std::string name = "EQUINOX" + std::string(mCD_NAME_LEN - 7, ' ');
    EXPECT_EQ(rec().font_lines, (std::vector<std::string>{name + " @138,161 rgb 85,40,40 s0.875"}));
    // Behind the menu opened on top (Obey) nothing is drawn.
    info()->proc_status = mSM_OVL_PROC_OBEY;
    graph_setup_double_buffer(&graph_class);
    mCD_calendar_ovl_draw(submenu(), play());
    EXPECT_TRUE(drawn().empty());
    // Back in play, so that the bench closes the menu from its ordinary state.
    info()->proc_status = mSM_OVL_PROC_PLAY;
}

}  // namespace
