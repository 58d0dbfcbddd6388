// The event calendar: today's list against a Python oracle, the scheduler on
// a stepped clock, status bits and edges, flags, areas, places, special
// events, calendar queries and the saved event records.
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "player_records/m_lighthouse_types.h"
#include "pi_test.h"
#include "pc_main.h"
#include "pc_os_internal.h"
#include "sdk/vi.h"
#include "services/m_time.h"
#include "submenu/m_calendar.h"
#include <cstdlib>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

void mEnv_DecideWeather_FirstGameStart(void);
void mEnv_InitWind(void);

namespace {

// The synthetic calendar and its oracle, built once.
struct Fixture {
    // A raw memory image: the bytes of mEv_calendar come first, then those of mEv_rumors with no
    // gap, and load_synthetic copies them out in that order.
    std::vector<unsigned char> calendar;
    // One line for each day: the date as YYYY-MM-DD, a separator at column 10, then from column 11
    // the expected list in the form that list_text prints.
    std::vector<std::string> oracle;
};
// The static local is filled on the first call, so the Python tool runs once however many tests
// load the calendar. The lambda returns a Fixture, which is why its check is EXPECT: ASSERT needs
// a function returning void.
const Fixture& fixture() {
    static Fixture f = [] {
        Fixture out;
        pi_test::ScratchDir dir;
        EXPECT_EQ(pi_test::run_tool("make_event_calendar.py", {dir.file("cal.bin"), dir.file("oracle.txt")}), 0);
        out.calendar = pi_test::read_file(dir.file("cal.bin"));
        std::istringstream lines(pi_test::read_text(dir.file("oracle.txt")));
        for (std::string line; std::getline(lines, line);) out.oracle.push_back(line);
        return out;
    }();
    return f;
}

// Builds a clock value whose weekday is computed from the date, so a test can't set a weekday that
// contradicts its day. The initializer follows the field order of lbRTC_time, seconds first and
// year last.
lbRTC_time at(u16 year, u8 month, u8 day, u8 hour, u8 min = 0, u8 sec = 0) {
    lbRTC_time t{sec, min, hour, day, static_cast<u8>(lbRTC_Week(year, month, day)), month, year};
    return t;
}

class Events : public ::testing::Test {
protected:
    // The two global tables are copied before anything changes them, since load_synthetic and some
    // tests write to them and TearDown has to put them back for the next test.
    void SetUp() override {
        std::memcpy(saved_calendar_, mEv_calendar, sizeof(mEv_calendar));
        std::memcpy(saved_rumors_, mEv_rumors, sizeof(mEv_rumors));
        common_data_init();
        mEv_ClearEventSaveInfo(&Save_Get(event_save));
        mEv_ClearEventInfo();
        mMC_mask_cat_init();
        mGH_animal_return_init();
        common_data.player_no = 0;
        // The title demo number isn't part of the event state that mEv_ClearEventInfo clears, so
        // it needs a reset of its own here and in TearDown.
        mEv_SetTitleDemo(0);
        // The default time is a Monday at 5:00, before either of that day's synthetic events
        // begins (13 at 6:00, 5 at 9:00).
        set_now(at(2026, 1, 12, 5));
    }
    void TearDown() override {
        std::memcpy(mEv_calendar, saved_calendar_, sizeof(mEv_calendar));
        std::memcpy(mEv_rumors, saved_rumors_, sizeof(mEv_rumors));
        mEv_SetTitleDemo(-1);
        common_data_init();
    }
    // Fills the calendar from the synthetic table, as the disc data would.
    void load_synthetic() {
        const auto& bytes = fixture().calendar;
        // A failed ASSERT leaves only this helper, not the test that called it. The size check has
        // to come before the copies, which read exactly this many bytes from the image.
        ASSERT_EQ(bytes.size(), sizeof(mEv_calendar) + sizeof(mEv_rumors));
        std::memcpy(mEv_calendar, bytes.data(), sizeof(mEv_calendar));
        std::memcpy(mEv_rumors, bytes.data() + sizeof(mEv_calendar), sizeof(mEv_rumors));
    }
    static void set_now(const lbRTC_time& t) { common_data.time.now_time = t; }
    // One frame of the play scene's scheduler.
    void frame() { mEv_run(&play_event_); }
    // Prints today's list in its stored order as "type:mask", the mask in hex with bit h standing
    // for hour h. Hours 9 to 17 set bits 9 to 17, which gives 3FE00, and hour 6 alone gives 40.
    // Since the order is part of the text, a comparison with it also checks the sorting.
    static std::string list_text() {
        std::string s;
        char buf[32];
        for (s32 i = 0; i < common_data.event.today_count; i++) {
            std::snprintf(buf, sizeof(buf), "%s%d:%X", i ? " " : "", common_data.event.today[i].type,
                          common_data.event.today[i].hour_mask);
            s += buf;
        }
        return s;
    }
    Game_play_event play_event_{};

private:
    mEv_calendar_row saved_calendar_[mEv_TYPE_NUM];
    mEv_rumor_list saved_rumors_[mEv_TYPE_NUM];
};

// Rebuilds the list for each of the 1096 days in the oracle. mEv_init_force is used so that each
// new date gets a fresh list, with no frames run in between.
TEST_F(Events, TodaysListMatchesTheOracleEveryDayOf2026To2028) {
    load_synthetic();
    const auto& oracle = fixture().oracle;
    ASSERT_EQ(oracle.size(), 365u + 365u + 366u);
    for (const std::string& line : oracle) {
        const u16 y = static_cast<u16>(std::stoi(line.substr(0, 4)));
        const u8 m = static_cast<u8>(std::stoi(line.substr(5, 2)));
        const u8 d = static_cast<u8>(std::stoi(line.substr(8, 2)));
        set_now(at(y, m, d, 12));
        mEv_init_force(&play_event_);
        // A day without events may have a line of just the ten date characters, and substr(11) on
        // that would throw, so the length is tested first and an empty list expected.
        EXPECT_EQ(list_text(), line.size() > 11 ? line.substr(11) : "") << line.substr(0, 10);
    }
}

TEST_F(Events, SchedulerRunsAnEventThroughItsHoursOnce) {
    load_synthetic();
    // 2026-01-12, a Monday: event 13 at 6:00 (its start handler marks it 16),
    // event 5 from 9:00 to 17:59.
    set_now(at(2026, 1, 12, 5, 59, 58));
    mEv_init(&play_event_);
    ASSERT_EQ(list_text(), "5:3FE00 13:40");
    // One row per frame. An edge is expected only in the frame where the state changes: the run
    // edge at 6:00:00 and the over edge at 7:00:00, both gone one second later. Event 13 has only
    // the bit for hour 6, so 6:59:59 is its last second.
    struct Step {
        u8 hour, min, sec;
        bool running, over, run_edge, over_edge;
    } steps[] = {
        {5, 59, 59, false, false, false, false}, {6, 0, 0, true, false, true, false},
        {6, 0, 1, true, false, false, false},    {6, 59, 59, true, false, false, false},
        {7, 0, 0, false, true, false, true},     {7, 0, 1, false, true, false, false},
    };
    // Summed over all the steps, so a start handler that ran again in a later frame would make
    // this more than 1.
    s32 place_edges = 0;
    for (const Step& s : steps) {
        set_now(at(2026, 1, 12, s.hour, s.min, s.sec));
        frame();
        const std::string when = std::to_string(s.hour) + ":" + std::to_string(s.min) + ":" + std::to_string(s.sec);
        EXPECT_EQ(mEv_check_status(13, mEv_STATUS_RUN), s.running) << when;
        EXPECT_EQ(mEv_check_status(13, mEv_STATUS_OVER), s.over) << when;
        EXPECT_EQ(mEv_check_schedule(13), s.running) << when;
        // The edge query takes no event type. It can be read as the edge of event 13 here because
        // event 5 doesn't start within these steps.
        EXPECT_EQ(mEv_check_status_edge(mEv_STATUS_RUN), s.run_edge) << when;
        EXPECT_EQ(mEv_check_status_edge(mEv_STATUS_OVER), s.over_edge) << when;
        place_edges += mEv_check_status_edge(mEv_STATUS_PLACE);
        EXPECT_FALSE(mEv_check_status(5, mEv_STATUS_RUN)) << when;
    }
    EXPECT_EQ(place_edges, 1) << "the start handler runs once";
    // Over hides the other bits unless over is asked for.
    EXPECT_FALSE(mEv_check_status(13, mEv_STATUS_PLACE));
    EXPECT_TRUE(mEv_check_status(13, mEv_STATUS_PLACE | mEv_STATUS_OVER));
    // The clock stands at 7:00:01. Event 13 is over and answers no, while event 5, which hasn't
    // begun yet, answers yes: the query covers what is still to come today.
    EXPECT_FALSE(mEv_check_run_today(13));
    EXPECT_TRUE(mEv_check_run_today(5));
    // The end time is the last hour whose bit is set, not the hour at which the event stops: 3FE00
    // gives 17 though event 5 runs to 17:59. Event 64 isn't on this day's list and gives -1.
    EXPECT_EQ(mEv_get_end_time(5), 17);
    EXPECT_EQ(mEv_get_end_time(13), 6);
    EXPECT_EQ(mEv_get_end_time(64), -1);

    // A scene change keeps what today's events did; the second step drops
    // one event that is over.
    mEv_finish(&play_event_);
    mEv_init(&play_event_);
    EXPECT_TRUE(mEv_check_status(13, mEv_STATUS_OVER));
    mEv_2nd_init(&play_event_);
    EXPECT_EQ(list_text(), "5:3FE00");
    // Set by hand: an edge for one frame only.
    mEv_set_status(5, mEv_STATUS_GONE);
    // The edge shows as soon as the status is set, without a frame in between; the next frame
    // takes it away.
    EXPECT_TRUE(mEv_check_status_edge(mEv_STATUS_GONE));
    frame();
    EXPECT_FALSE(mEv_check_status_edge(mEv_STATUS_GONE));
    mEv_set_status(5, mEv_STATUS_GONE);
    EXPECT_FALSE(mEv_check_status_edge(mEv_STATUS_GONE)) << "no change, no edge";
    EXPECT_FALSE(mEv_check_status(99, mEv_STATUS_RUN)) << "not on today's list";
}

TEST_F(Events, TheChiefsLighthouseDayIsDroppedWhileAQuestRuns) {
    load_synthetic();
    // 2026-01-12 holds event 5, one of the chief's lighthouse days, and
    // event 13; the other lighthouse day (4) falls on it too here.
    mEv_calendar[4] = mEv_calendar[5];
    struct {
        const char* name;
        LightHouse_info quest;
        bool listed;
        u8 day_after;  // the record's start day after the list is built
    } cases[] = {
        {"no quest", {0, 0, 0, 0, 0, 0, 0}, true, 0},
        {"started on the day", {2026, 1, 12, 0, 1, 0, 0}, false, 12},
        {"in its nights", {2026, 1, 8, 0x07, 1, 0, 0}, false, 8},
        {"its results being told", {2025, 12, 27, 0x7F, 0x11, 0, 0}, false, 27},
        {"long over", {2025, 12, 20, 0x7F, 0x11, 0, 0}, true, 0},
    };
    // The two records with results differ only in age: 27 December is 16 days before the tested
    // day and still keeps events 4 and 5 off the list, 20 December is 23 days before it and
    // doesn't. Event 13 is listed in each case, as only the lighthouse days depend on the quest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Save_Get(lighthouse) = c.quest;
        set_now(at(2026, 1, 12, 12));
        mEv_init_force(&play_event_);
        for (s32 type : {4, 5, 13}) {
            bool listed = false;
            for (s32 i = 0; i < common_data.event.today_count; i++) listed |= common_data.event.today[i].type == type;
            EXPECT_EQ(listed, type == 13 || c.listed) << type << ": " << list_text();
        }
        // Building the list also tidies the record: the quest that is long over goes in with day
        // 20 and comes out with day 0, while a quest that still counts keeps its start day.
        EXPECT_EQ(Save_Get(lighthouse).day, c.day_after);
    }
    // A day without them leaves even a long-over quest as it is.
    Save_Get(lighthouse) = {2025, 12, 20, 0x7F, 0x11, 0, 0};
    set_now(at(2026, 1, 14, 12));
    mEv_init_force(&play_event_);
    EXPECT_EQ(Save_Get(lighthouse).day, 20) << list_text();
}

TEST_F(Events, CountdownRunsPastMidnightWithItsBits) {
    load_synthetic();
    set_now(at(2026, 12, 31, 23, 59, 0));
    mEv_init(&play_event_);
    frame();
    ASSERT_TRUE(mEv_check_status(64, mEv_STATUS_RUN));
    // Set by hand so that the checks after midnight can tell whether the entry was carried over
    // with its bits or made anew.
    mEv_set_status(64, mEv_STATUS_COUNTDOWN);
    for (u8 sec : {0, 30}) {
        // The date is now 1 January, but event 64 began on 31 December. It has to stay on the list
        // beside the new day's events, with its status bits unchanged.
        set_now(at(2027, 1, 1, 0, 0, sec));
        frame();
        EXPECT_TRUE(mEv_check_schedule(64));
        EXPECT_TRUE(mEv_check_status(64, mEv_STATUS_RUN | mEv_STATUS_COUNTDOWN));
        EXPECT_TRUE(mEv_check_status(64, mEv_STATUS_COUNTDOWN)) << "the countdown is not started twice";
        EXPECT_TRUE(mEv_check_schedule(1)) << "the new day's events are on the list";
    }
    mEv_init(&play_event_);  // a scene change after midnight
    EXPECT_TRUE(mEv_check_status(64, mEv_STATUS_COUNTDOWN));
    set_now(at(2027, 1, 1, 0, 59, 59));
    frame();
    EXPECT_TRUE(mEv_check_schedule(64));
    // The window closes on the hour: 0:59:59 was still inside it, and 1:00:00 gives the over
    // status and its edge in the same frame.
    set_now(at(2027, 1, 1, 1, 0, 0));
    frame();
    EXPECT_FALSE(mEv_check_schedule(64));
    EXPECT_TRUE(mEv_check_status(64, mEv_STATUS_OVER));
    EXPECT_TRUE(mEv_check_status_edge(mEv_STATUS_OVER));
}

// A day that begins while she plays is marked on her calendar at once, the
// record's newest month moving on with it, also into a new year: found by a
// frame, or by the next scene's start when midnight passed while play was
// away (the 8-bit console, a scene change).
TEST_F(Events, ANewDayInPlayIsMarkedOnTheCalendar) {
    // The year and month are what the record should name as its newest after midnight. With
    // by_scene set, mEv_init meets the new date first; otherwise a frame does.
    struct Case {
        lbRTC_time before, after;
        u16 year;
        u8 month;
        bool by_scene;
    };
    const Case cases[] = {
        {at(2027, 1, 31, 23, 59, 59), at(2027, 2, 1, 0, 0, 1), 2027, 2, false},
        {at(2027, 12, 31, 23, 59, 59), at(2028, 1, 1, 0, 0, 1), 2028, 1, false},
        {at(2027, 1, 31, 23, 59, 59), at(2027, 2, 1, 0, 0, 1), 2027, 2, true},
        {at(2027, 12, 31, 23, 59, 59), at(2028, 1, 1, 0, 0, 1), 2028, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.by_scene ? "the next scene" : "a frame");
        // Each case starts from cleared event state, so the last day of the case before can't be
        // taken for the day that was just in play.
        mEv_ClearEventInfo();
        Calendar_info* cal = mCD_calendar_record(0);
        std::memset(cal, 0, sizeof(*cal));
        cal->last_year = c.before.year;
        cal->last_month = c.before.month;
        // Bit d - 1 of a month's word stands for day d, and months are indexed from 0.
        cal->played_days[c.before.month - 1] = 1u << 29;  // the 30th
        // Days 1 and 2 of the same month a year earlier. If the new day were simply added to the
        // old bits, 0x3 | 0x1 would still be 0x3, so the check for exactly 1 below shows that the
        // old month was dropped.
        cal->played_days[c.after.month - 1] = 0x3;        // a year ago
        set_now(c.before);
        mEv_init(&play_event_);
        frame();
        mEv_init(&play_event_);  // a scene on the same day
        EXPECT_EQ(cal->last_month, c.before.month) << "no new day yet";
        // The clock is on the 31st, which would be bit 30. Finding only bit 29 shows that neither
        // the first start, nor a frame, nor a second start on the same day marks the current day.
        EXPECT_EQ(cal->played_days[c.before.month - 1], 1u << 29) << "the day before not marked by a scene";
        set_now(c.after);
        // Here the scene's start finds the new day, and the frame that follows must not count it a
        // second time. Without by_scene the frame alone has to find it.
        if (c.by_scene) mEv_init(&play_event_);
        frame();
        EXPECT_EQ(cal->played_days[c.after.month - 1], 1u) << "the first marked, the month a year ago dropped";
        EXPECT_EQ(cal->last_year, c.year);
        EXPECT_EQ(cal->last_month, c.month);
        EXPECT_EQ(cal->played_days[c.before.month - 1], 1u << 29) << "the month before kept";
        frame();
        mEv_init(&play_event_);
        EXPECT_EQ(cal->played_days[c.after.month - 1], 1u) << "marked once";
    }
}

// The deterministic clock as "--deterministic --days 60 --time 23:59:00" sets
// it (2026-12-31): the game time steps frame by frame, the environment counts
// down from 60 to 1 and event 64 is still on after midnight.
TEST_F(Events, DeterministicNewYearsEveCountdown) {
    // The five old settings are put back by index at the end of the test, so the order here and
    // there has to match.
    const s32 old[] = {g_pc_deterministic, g_pc_deterministic_days, g_pc_time_override, g_pc_min_override,
                       g_pc_sec_override};
    const u32 old_frame = pc_frame_counter;
    pc_frame_counter = 0;  // the clock counts from the first frame
    g_pc_deterministic = 1;
    g_pc_deterministic_days = 60;
    g_pc_time_override = 23;
    g_pc_min_override = 59;
    g_pc_sec_override = 0;
    // The clock is started after the settings are in place, and once more at the end after they
    // are put back, so that later tests don't go on from New Year's Eve.
    pc_os_clock_start();
    common_data.time.clock_live = 1;
    mTM_time_init();
    // A reference, not a copy: it follows each mTM_time call in the loop, and the loop's end
    // condition depends on that.
    const lbRTC_time& t = common_data.time.now_time;
    ASSERT_EQ(t.year * 10000 + t.month * 100 + t.day, 20261231);
    // 23:59:00 in seconds of the day: 23 * 3600 + 59 * 60 = 82800 + 3540 = 86340.
    ASSERT_EQ(common_data.time.now_sec, 86340);
    // Allocated as zeroed memory, so the countdown starts at 0, and given back with free. The
    // checks from here on are EXPECT, so a failed one still reaches the free and the restoring of
    // the settings.
    Game_play* play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    common_data.lighting_kind = 0;
    mEv_init(&play->event);
    std::vector<s32> counted;
    bool after_midnight_on = false;
    // From 23:59:00 to 0:00:30 is 90 seconds, hence the limit of 60 * 90 frames. It ends the loop
    // even if the clock doesn't move; normally the time condition does.
    for (s32 i = 0; i < 60 * 90 && !(t.year == 2027 && t.sec >= 30); i++) {
        // The order matters: the clock counts from the frame counter, the scheduler works on the
        // new time, and the environment comes last so that it meets the event status of the same
        // frame.
        pc_frame_counter++;
        mTM_time();
        mEv_run(&play->event);
        mEnv_countdown_proc(play);
        const s32 value = play->kankyo.countdown;
        // Records a value only when it differs from the one recorded last, so the many frames
        // within one second give one entry. A number that was skipped, or that came back later,
        // would make the list differ from 60, 59, ... 1.
        if (value != 0 && (counted.empty() || counted.back() != value)) counted.push_back(value);
        // Overwritten in each frame of 2027, so the check after the loop sees the state of the
        // last frame, half a minute past midnight.
        if (t.year == 2027) after_midnight_on = mEv_check_schedule(64) && mEv_check_status(64, mEv_STATUS_COUNTDOWN);
    }
    std::vector<s32> want;
    for (s32 v = 60; v >= 1; v--) want.push_back(v);
    EXPECT_EQ(counted, want);
    EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day, 20270101);
    EXPECT_TRUE(after_midnight_on);
    EXPECT_EQ(play->kankyo.countdown, 0);
    std::free(play);
    g_pc_deterministic = old[0];
    g_pc_deterministic_days = old[1];
    g_pc_time_override = old[2];
    g_pc_min_override = old[3];
    g_pc_sec_override = old[4];
    pc_frame_counter = old_frame;
    pc_os_clock_start();
}

// load_synthetic isn't called here, so the test reads the calendar that SetUp found in place. The
// window expected is 23:00:00 to 0:59:59, across the change of year.
TEST_F(Events, CompiledInCalendarHoldsTheCountdownWindow) {
    set_now(at(2026, 12, 31, 22, 59, 59));
    mEv_init(&play_event_);
    frame();
    EXPECT_FALSE(mEv_check_schedule(64));
    set_now(at(2026, 12, 31, 23, 0, 0));
    frame();
    EXPECT_TRUE(mEv_check_schedule(64));
    set_now(at(2027, 1, 1, 0, 59, 59));
    frame();
    EXPECT_TRUE(mEv_check_schedule(64));
    EXPECT_TRUE(mEv_check_schedule(1));
    // At the same moment the query answers 64 for -1 and mEv_TYPE_NONE for 1, although event 1 is
    // scheduled as well: the second argument decides the answer.
    EXPECT_EQ(mEv_check_calendar_event(&common_data.time.now_time, -1), 64);
    EXPECT_EQ(mEv_check_calendar_event(&common_data.time.now_time, 1), mEv_TYPE_NONE);
}

TEST_F(Events, TitleDemoHoldsTheList) {
    load_synthetic();
    for (s32 n : {1, 5}) {
        // Emptied by hand, so that any entry found afterwards must come from one of the two calls
        // below. A positive number stops both mEv_init and mEv_init_force; 0 and negative numbers,
        // tried further down, let the list be built.
        common_data.event.today_count = 0;
        mEv_SetTitleDemo(n);
        EXPECT_EQ(mEv_CheckTitleDemo(), n);
        mEv_init(&play_event_);
        mEv_init_force(&play_event_);
        EXPECT_EQ(common_data.event.today_count, 0) << n;
    }
    for (s32 n : {0, -9}) {
        mEv_SetTitleDemo(n);
        mEv_init(&play_event_);
        EXPECT_EQ(list_text(), "5:3FE00 13:40") << n;
    }
    mEv_ClearEventInfo();
    EXPECT_EQ(mEv_CheckTitleDemo(), -9) << "the number lives outside the cleared state";
}

TEST_F(Events, FlagCodes) {
    // The top three bits of a code choose the word and the low five the bit. 0xA0000003 starts
    // with binary 101, so it is word 5, bit 3; 0xC000001F is word 6, bit 31.
    struct Case {
        u32 code;
        s32 word, bit;
    } cases[] = {{0, 0, 0},           {2, 0, 2},           {0x20000000u, 1, 0}, {0x20000002u + 3, 1, 5},
                 {0x2000000Eu, 1, 14}, {0xA0000003u, 5, 3}, {0xC000001Fu, 6, 31}};
    for (const Case& c : cases) {
        mEv_EventON(c.code);
        // Compares the whole word, so a call that touched a neighbouring bit would fail too.
        EXPECT_EQ(common_data.event.flags[c.word], 1u << c.bit) << std::hex << c.code;
        EXPECT_TRUE(mEv_CheckEvent(c.code));
        mEv_EventOFF(c.code);
        EXPECT_EQ(common_data.event.flags[c.word], 0u) << std::hex << c.code;
    }
    // Codes starting with 0xE would need word 7, which isn't there. The copy is compared at the
    // end to show that switching such a code on wrote nothing into the event state.
    const mEv_runtime before = common_data.event;
    for (u32 code : {0xE0000000u, 0xE0000005u, 0xFFFFFFFFu}) {
        mEv_EventON(code);
        EXPECT_FALSE(mEv_CheckEvent(code));
        // Word 6 is filled so that a lookup which fell back to the last real word would answer
        // yes. It is set to 0 again afterwards, or the final comparison would fail.
        common_data.event.flags[6] = 0xFFFFFFFFu;
        EXPECT_FALSE(mEv_CheckEvent(code)) << "word 7 reads 0";
        common_data.event.flags[6] = 0;
    }
    EXPECT_EQ(std::memcmp(&before, &common_data.event, sizeof(before)), 0);
}

TEST_F(Events, PersonalFlagsPerPlayerAndNoneForAVisitor) {
    // Bit numbers within word 1. Each kind of flag has a base to which the player number is added:
    // for player 3 the job bit is 2 + 3 = 5, the intro bit 6 + 3 = 9 and the gate bit 22 + 3 = 25.
    struct Case {
        u8 player;
        u32 job, stage2, stage3, intro, gate;
    } cases[] = {{0, 2, 10, 14, 6, 22}, {3, 5, 13, 17, 9, 25}};
    for (const Case& c : cases) {
        common_data.player_no = c.player;
        mEv_SetFirstJob();
        mEv_SetFirstIntro();
        mEv_SetGateway();
        EXPECT_EQ(common_data.event.flags[1], (1u << c.job) | (1u << c.intro) | (1u << c.gate));
        EXPECT_TRUE(mEv_CheckFirstJob() && mEv_CheckArbeit() && mEv_CheckRealArbeit());
        EXPECT_TRUE(mEv_ArbeitPlayer(c.player));
        mEv_UnSetFirstJob();
        // Bit 10 + player is a later stage that still counts as real work, though no longer as the
        // first job.
        mEv_EventON(0x2000000Au + c.player);
        EXPECT_TRUE(mEv_CheckRealArbeit() && mEv_CheckArbeit() && !mEv_CheckFirstJob());
        mEv_EventOFF(0x2000000Au + c.player);
        // Bit 14 + player is the stage after that: mEv_CheckArbeit still says yes, but
        // mEv_CheckRealArbeit and mEv_ArbeitPlayer now say no.
        mEv_EventON(0x2000000Eu + c.player);
        EXPECT_TRUE(mEv_CheckArbeit());
        EXPECT_FALSE(mEv_CheckRealArbeit());
        EXPECT_FALSE(mEv_ArbeitPlayer(c.player));
        // The last stage, the intro and the gate flag are still on at this point, so a word of 0
        // shows that one call removes all of them.
        mEv_ClearPersonalEventFlag(c.player);
        EXPECT_EQ(common_data.event.flags[1], 0u);
        EXPECT_EQ(common_data.event.flags[1] & (1u << 26), 0u);
    }
    // A visitor (4) has no personal flags: 0x2000000A + 4 is player 0's last stage.
    common_data.player_no = 4;
    mEv_SetFirstJob();
    mEv_SetFirstIntro();
    mEv_SetGateway();
    EXPECT_EQ(common_data.event.flags[1], 0u);
    // With every bit on, a check that simply added 4 to its base would find a set bit and answer
    // yes. The clear has to leave the word as it is too, since those bits belong to the real
    // players.
    common_data.event.flags[1] = 0xFFFFFFFFu;
    EXPECT_FALSE(mEv_CheckFirstJob() || mEv_CheckArbeit() || mEv_CheckRealArbeit() || mEv_CheckFirstIntro() ||
                 mEv_CheckGateway());
    EXPECT_FALSE(mEv_ArbeitPlayer(4));
    mEv_ClearPersonalEventFlag(4);
    EXPECT_EQ(common_data.event.flags[1], 0xFFFFFFFFu);
}

TEST_F(Events, GameStartOrderKeepsFirstJobProgress) {
    common_data.player_no = 2;
    mEv_SetFirstJob();
    mEv_EventON(0x20000012u + 2);
    // The saved copy matches word 1 before anything is cleared, so it is kept up to date as flags
    // are set, not just when the game is saved.
    EXPECT_EQ(Save_Get(event_save).flags, common_data.event.flags[1]);
    // A normal game start: the day's bookkeeping is cleared, the list built.
    mEv_ClearEventInfo();
    mEv_init(&play_event_);
    mEv_2nd_init(&play_event_);
    mEv_alarm_init();
    EXPECT_TRUE(mEv_CheckFirstJob());
    EXPECT_TRUE(mEv_CheckEvent(0x20000012u + 2));
    // A town loaded from a card: word 1 comes back from its kept copy.
    std::memset(&common_data.event, 0, sizeof(common_data.event));
    mEv_ClearEventInfo();
    EXPECT_TRUE(mEv_CheckFirstJob());
    // A new town starts with none.
    mEv_ClearEventSaveInfo(&Save_Get(event_save));
    // No mEv_ClearEventInfo comes in between: clearing the saved record takes the flag out of the
    // running word 1 as well.
    EXPECT_FALSE(mEv_CheckFirstJob());
}

TEST_F(Events, CommonAndSavedAreas) {
    // Run-time areas: five, found again by type and id, freed by clear.
    std::vector<u8*> got;
    for (s32 i = 0; i < 5; i++) got.push_back(mEv_reserve_common_area(114, 50 + i));
    EXPECT_EQ(mEv_reserve_common_area(7, 0), nullptr) << "all five in use";
    // A matching type and id is looked for before a free slot, so this works even when all five
    // are taken.
    EXPECT_EQ(mEv_reserve_common_area(114, 52), got[2]);
    got[2][0] = 0x5A;
    EXPECT_EQ(mEv_get_common_area(114, 52)[0], 0x5A);
    mEv_clear_common_area(114, 52);
    EXPECT_EQ(mEv_get_common_area(114, 52), nullptr);
    // The only free slot is the one that held 0x5A, so the zero read below shows that reserving
    // clears it, and that old bytes don't reach the next owner.
    u8* groundhog = mEv_reserve_common_area(7, 0);
    ASSERT_NE(groundhog, nullptr);
    EXPECT_EQ(groundhog[0], 0) << "a new area starts cleared";
    mEv_toland_clear_common();
    EXPECT_EQ(mEv_get_common_area(7, 0), nullptr);

    // Saved areas: type 119 may be taken over by another event.
    set_now(at(2026, 7, 4, 10));
    u8* tug = mEv_reserve_save_area(14, 9);
    ASSERT_NE(tug, nullptr);
    tug[0] = 1;
    EXPECT_EQ(mEv_reserve_save_area(14, 9), tug);
    EXPECT_EQ(tug[0], 1) << "found again, kept";
    mEv_save_area* areas = Save_Get(event_save).calendar.areas;
    // A new saved area takes the current date as its start.
    EXPECT_EQ(areas[0].start.year * 10000 + areas[0].start.month * 100 + areas[0].start.day, 20260704);
    // Together with the area of event 14 these four fill all five slots, and slots 1 to 4 now hold
    // type 119.
    for (s32 i = 1; i < 5; i++) ASSERT_NE(mEv_reserve_save_area(119, i), nullptr);
    EXPECT_EQ(mEv_reserve_save_area(119, 9), nullptr) << "full for another 'w'";
    u8* camp = mEv_reserve_save_area(24, 0);
    ASSERT_NE(camp, nullptr);
    // Event 24 took over the first slot of type 119, the one with id 1, so that id is no longer
    // found. Slot 0, which belongs to event 14, is left alone.
    EXPECT_EQ(areas[1].type, 24);
    EXPECT_EQ(mEv_get_save_area(119, 1), nullptr);
    // Bytes from a card with a type no event has answer none and stay.
    areas[4].type = 200;
    EXPECT_EQ(mEv_get_save_area(200, areas[4].id), nullptr);
    // Slots 2 and 3 still hold type 119 and could be taken over, yet a type outside the table gets
    // none of them.
    EXPECT_EQ(mEv_reserve_save_area(200, 0), nullptr);
    EXPECT_EQ(areas[4].type, 200);
}

TEST_F(Events, PlacesKeepTheBlockOrderAndNeedStatus16) {
    load_synthetic();
    // Status bits are answered only for events on today's list, and this date puts event 78 there.
    set_now(at(2026, 8, 20, 10));
    mEv_init(&play_event_);
    mEv_place* p = mEv_reserve_common_place(78, 81);
    ASSERT_NE(p, nullptr);
    p->block_z = 4;
    p->block_x = 2;
    const u8* raw = reinterpret_cast<const u8*>(p);
    // Reads the two numbers at byte offsets 4 and 8 instead of through the field names, because
    // the order in memory is what is being checked. memcpy avoids any question of alignment.
    s32 first, second;
    std::memcpy(&first, raw + 4, 4);
    std::memcpy(&second, raw + 8, 4);
    EXPECT_EQ(first * 10 + second, 42) << "block z first, then block x";
    s32 bx = -1, bz = -1;
    EXPECT_FALSE(mEv_get_event_place(78, &bx, &bz)) << "without status 16";
    mEv_set_status(78, mEv_STATUS_PLACE);
    EXPECT_TRUE(mEv_get_event_place(78, &bx, &bz));
    // The query hands back x first and then z, the reverse of the order in memory: 2 and 4 give
    // 24.
    EXPECT_EQ(bx * 10 + bz, 24);
    // Nine more besides the one for event 78 make ten, which is the limit: the next request gets
    // null until a place is cleared.
    for (s32 i = 1; i < 10; i++) ASSERT_NE(mEv_reserve_common_place(30, i), nullptr);
    EXPECT_EQ(mEv_reserve_common_place(31, 0), nullptr);
    mEv_clear_common_place(78, 81);
    // Status 16 is still set on event 78, but without a reserved place there is nothing to report.
    EXPECT_FALSE(mEv_get_event_place(78, &bx, &bz));
    EXPECT_NE(mEv_reserve_common_place(31, 0), nullptr);
}

TEST_F(Events, SpecialEventStateByClock) {
    load_synthetic();  // the bargain (78) runs 9:00-17:59
    mEv_calendar_save& cal = Save_Get(event_save).calendar;
    // Dates are packed as month * 256 + day: 0x0A0F is 15 October and 0x0A10 the day after, the
    // last on which the record still answers.
    cal.special = {78, 1, 0x0A0F, 0x0A0F, 0x0A10, 6, 0};
    cal.event_year = 2026;
    // The states follow the clock: 1 before the event's day, 2 on the day before opening, 3 while
    // it runs, 0 once it has closed. Type and day are still reported through 16 October and drop
    // to 0 on the 17th.
    struct Case {
        lbRTC_time now;
        s32 type, day, state;
    } cases[] = {
        {at(2026, 10, 10, 12), 78, 0x0A0F, 1}, {at(2026, 10, 15, 8), 78, 0x0A0F, 2},
        {at(2026, 10, 15, 9), 78, 0x0A0F, 3},  {at(2026, 10, 15, 17), 78, 0x0A0F, 3},
        {at(2026, 10, 15, 18), 78, 0x0A0F, 0}, {at(2026, 10, 16, 12), 78, 0x0A0F, 0},
        {at(2026, 10, 17, 0), 0, 0, 0},
    };
    for (const Case& c : cases) {
        set_now(c.now);
        EXPECT_EQ(mEv_get_special_event_type(), c.type) << int(c.now.day) << " " << int(c.now.hour);
        EXPECT_EQ(mEv_get_special_event_day(), c.day) << int(c.now.day);
        EXPECT_EQ(mEv_get_special_event_state(), c.state) << int(c.now.day) << " " << int(c.now.hour);
    }
    // Another visitor is there all of its day.
    cal.special.type = 75;
    set_now(at(2026, 10, 15, 2));
    EXPECT_EQ(mEv_get_special_event_state(), 3);
    // Bytes no event can hold answer none and stay as loaded.
    struct Bad {
        s8 type;
        u16 date;
    } bad[] = {{73, 0x0A0F}, {80, 0x0A0F}, {-1, 0x0A0F}, {75, 0x0D01}, {75, 0x021E}, {75, 0x0A00}};
    for (const Bad& b : bad) {
        cal.special.type = b.type;
        cal.special.current_date = b.date;
        EXPECT_EQ(mEv_get_special_event_type(), 0) << int(b.type) << " " << b.date;
        EXPECT_EQ(mEv_get_special_event_state(), 0);
        EXPECT_EQ(cal.special.type, b.type);
        EXPECT_EQ(cal.special.current_date, b.date);
    }
    mEv_ClearSpecialEvent();
    EXPECT_EQ(cal.special.type, -1);
    EXPECT_EQ(cal.special.current_date, 0);
}

TEST_F(Events, BargainSaleFillsTheShopRecordForItsHours) {
    load_synthetic();
    set_now(at(2026, 8, 20, 8, 59, 59));
    mEv_init(&play_event_);
    frame();
    EXPECT_EQ(mEv_get_bargain_day(), 0);
    set_now(at(2026, 8, 20, 9));
    frame();
    const mEv_special_event& sp = Save_Get(event_save).special_event;
    EXPECT_EQ(sp.kind, 0);
    // 0x0814 is month 8, day 20: the day is reported only once the sale has opened, as it was 0 at
    // 8:59:59.
    EXPECT_EQ(mEv_get_bargain_day(), 0x0814);
    lbRTC_time start, end;
    // Start and end are read at offsets 12 and 20, eight bytes each, which fixes their place in
    // the saved record as well as their values.
    std::memcpy(&start, reinterpret_cast<const u8*>(&sp) + 12, 8);
    std::memcpy(&end, reinterpret_cast<const u8*>(&sp) + 20, 8);
    EXPECT_EQ(start.hour, 9);
    EXPECT_EQ(end.hour * 100 + end.min, 1759);
    // Code 0 is word 0, bit 0. It is on while the sale runs and has to be off in the first frame
    // at 18:00.
    EXPECT_TRUE(mEv_CheckEvent(0));
    set_now(at(2026, 8, 20, 18));
    frame();
    EXPECT_FALSE(mEv_CheckEvent(0));
    // A start month of 13 makes the record unusable, so the query answers 0 and not a packed date
    // with that month.
    Save_Get(event_save).special_event.start.month = 13;
    EXPECT_EQ(mEv_get_bargain_day(), 0);
}

TEST_F(Events, TheWagonIsOpenWhileTheFortuneTellersVisitRuns) {
    load_synthetic();
    mEv_calendar_save& cal = Save_Get(event_save).calendar;
    cal.special = {77, 1, 0x0A0F, 0x0A0F, 0x0A10, 6, 0};
    cal.event_year = 2026;
    mEv_calendar[77].hour_mask = 0x3FE00;  // 9:00-17:59
    struct Step {
        lbRTC_time now;
        bool open;
    } steps[] = {
        {at(2026, 10, 14, 12), false},      // the day before: a flag left on is cleared
        {at(2026, 10, 15, 8, 59, 59), false}, {at(2026, 10, 15, 9), true}, {at(2026, 10, 15, 17, 59, 59), true},
        {at(2026, 10, 15, 18), false},      {at(2026, 10, 16, 12), false},
    };
    set_now(steps[0].now);
    mEv_init(&play_event_);
    for (const Step& st : steps) {
        // The flag is first put in the state opposite to the expected one, so the frame itself has
        // to change it: on before a closed step, off before an open one. Otherwise a scheduler
        // that did nothing could pass.
        mEv_EventON(mEv_FLAG_GYPSY_OPEN);
        if (!st.open) {
            set_now(st.now);
            frame();
            EXPECT_FALSE(mEv_CheckEvent(mEv_FLAG_GYPSY_OPEN)) << int(st.now.day) << " " << int(st.now.hour);
            continue;
        }
        mEv_EventOFF(mEv_FLAG_GYPSY_OPEN);
        set_now(st.now);
        frame();
        EXPECT_TRUE(mEv_CheckEvent(mEv_FLAG_GYPSY_OPEN)) << int(st.now.day) << " " << int(st.now.hour);
    }
    // Another visitor's day opens nothing.
    cal.special = {75, 1, 0x0A11, 0x0A11, 0x0A12, 6, 0};
    set_now(at(2026, 10, 17, 12));
    mEv_init(&play_event_);
    frame();
    EXPECT_FALSE(mEv_CheckEvent(mEv_FLAG_GYPSY_OPEN));
}

TEST_F(Events, WeekdayQueries) {
    struct Case {
        lbRTC_time now;
        // Weekdays count from Sunday as 0. The answer is only a day number and may belong to the
        // next month: Saturday 28 February 2026 asked for Wednesday gives 4 March, but in 2028 the
        // leap day makes it 1 March. A weekday outside 0 to 6 gives 0.
        s32 weekday, next;
    } cases[] = {
        {at(2026, 1, 12, 0), 1, 12},  // a Monday asks for Monday: today
        {at(2026, 1, 12, 0), 0, 18},  {at(2026, 1, 31, 0), 6, 31}, {at(2026, 1, 31, 0), 0, 1},
        {at(2026, 2, 28, 0), 3, 4},   {at(2028, 2, 28, 0), 3, 1},  {at(2026, 12, 30, 0), 5, 1},
        {at(2026, 1, 12, 0), 7, 0},   {at(2026, 1, 12, 0), -1, 0},
    };
    for (const Case& c : cases) {
        set_now(c.now);
        EXPECT_EQ(mEv_get_next_weekday(c.weekday), c.next) << int(c.now.month) << "/" << int(c.now.day) << " "
                                                           << c.weekday;
    }
    // mEv_weekday2day is given no year, so the clock supplies 2026.
    set_now(at(2026, 6, 1, 0));
    struct Day {
        // Week 6 stands for the last such weekday of the month: the last Thursday of November 2026
        // is the 26th, the last Sunday of May the 31st. Week 5 is taken literally, so February,
        // with only four Sundays, gives 0, as do a bad month or weekday.
        s32 month, week, weekday, day;
    } days[] = {{11, 6, 4, 26}, {2, 6, 6, 28}, {5, 6, 0, 31}, {1, 2, 1, 12}, {3, 5, 2, 31},
                {2, 5, 0, 0},   {0, 6, 4, 0},  {13, 6, 4, 0}, {5, 6, 7, 0}};
    for (const Day& d : days) {
        EXPECT_EQ(mEv_weekday2day(d.month, d.week, d.weekday), d.day) << d.month << " " << d.week << " " << d.weekday;
    }
}

TEST_F(Events, RumoursAndForcedWeather) {
    EXPECT_EQ(mEv_get_rumor(), 0) << "an empty list";
    load_synthetic();
    set_now(at(2026, 1, 1, 10));
    mEv_init(&play_event_);
    std::map<s32, s32> seen;
    for (s32 i = 0; i < 6; i++) {
        frame();
        seen[mEv_get_rumor()]++;
    }
    // Six frames over three rumours give each one exactly twice, so the choice goes round in turn
    // with the frames and isn't random.
    EXPECT_EQ(seen, (std::map<s32, s32>{{0x60000064, 2}, {0x60000065, 2}, {0x60000066, 2}}));
    mEv_rumors[1].count = 0xFFFF;  // a damaged count reads no further than the list
    // The low half of the number runs from 0x64 to 0x66, that is 100 to 102 for this list, so a
    // larger value would mean an entry read from beyond it.
    EXPECT_LE(mEv_get_rumor() & 0xFFFF, 102);

    set_now(at(2026, 6, 10, 5));
    mEv_init(&play_event_);
    s16 kind = 0, level = 0;
    mEv_GetEventWeather(&kind, &level);
    EXPECT_EQ(kind, -1);
    set_now(at(2026, 6, 10, 8));
    // Neither a scene start nor a frame runs after the clock moves, so the answer comes from the
    // time of the call: -1 at 5:00, then kind 1 with level 3 at 8:00.
    mEv_GetEventWeather(&kind, &level);
    EXPECT_EQ(kind * 10 + level, 13);
    // At game start the event's rain holds, unless the first job runs.
    mEnv_DecideWeather_FirstGameStart();
    EXPECT_EQ(common_data.weather * 10 + common_data.weather_intensity, 13);
    mEv_SetFirstJob();
    mEnv_DecideWeather_FirstGameStart();
    EXPECT_EQ(common_data.weather * 10 + common_data.weather_intensity, 0);
}

TEST_F(Events, WindOfEvent117) {
    load_synthetic();
    set_now(at(2026, 3, 3, 12));
    mEv_init(&play_event_);
    // Called after mEv_init, because the wind is taken from the event that the list holds for this
    // day.
    mEnv_InitWind();
    // Exact comparison is fine here, as 0x6000 is 24576 and a float holds it without rounding.
    EXPECT_EQ(mEnv_wind_info.target_angle, static_cast<f32>(0x6000));
    EXPECT_EQ(mEnv_wind_info.target_power, 1.0f);
}

TEST_F(Events, MaskedCatAgesOutAcrossMonthAndYearEnds) {
    // The age is counted in dates, not hours, and in both directions. From 28 December to 3
    // January is 6 days and is kept; 4 January at 0:00 is day 7 and ends it, though fewer than 7 *
    // 24 hours have passed. A clock set back 7 days ends it as well, and so do 10 talks on any
    // day.
    struct Case {
        lbRTC_time start, now;
        u8 talks;
        bool kept;
    } cases[] = {
        {at(2026, 12, 28, 10), at(2027, 1, 3, 10), 0, true},   {at(2026, 12, 28, 10), at(2027, 1, 4, 0), 0, false},
        {at(2026, 2, 25, 10), at(2026, 3, 3, 23), 9, true},    {at(2026, 2, 25, 10), at(2026, 3, 4, 0), 0, false},
        {at(2027, 1, 3, 10), at(2026, 12, 28, 10), 0, true},   {at(2027, 1, 3, 10), at(2026, 12, 27, 10), 0, false},
        {at(2026, 5, 5, 10), at(2026, 5, 5, 11), 10, false},
    };
    for (const Case& c : cases) {
        mMC_mask_cat_init();
        Mask_cat_info& mc = Save_Get(mask_cat);
        mc.cloth_index = 7;
        set_now(c.start);
        // Stamps the record with the start time, so the clock has to stand at c.start here and
        // move to c.now only before the check. The painter is set afterwards; 0xFFFF there means
        // no painter.
        mMC_set_time();
        mc.painter.player_id = 0xF001;
        mc.talk_count = c.talks;
        set_now(c.now);
        mMC_check_delete();
        EXPECT_EQ(mc.painter.player_id != 0xFFFF, c.kept) << int(c.now.month) << "/" << int(c.now.day);
        EXPECT_EQ(mc.cloth_index, 7) << "kept when cleared";
    }
    // The birth checks: a painter and at most 9 talks; on Tue, Thu, Sat only for the day check.
    Mask_cat_info& mc = Save_Get(mask_cat);
    mc.painter.player_id = 0xF000;
    mc.talk_count = 9;
    set_now(at(2026, 1, 13, 10));  // Tuesday
    EXPECT_TRUE(mMC_check_birth_day());
    set_now(at(2026, 1, 12, 10));  // Monday
    EXPECT_FALSE(mMC_check_birth_day());
    EXPECT_TRUE(mMC_check_birth());
    mc.talk_count = 10;
    EXPECT_FALSE(mMC_check_birth());
    EXPECT_EQ(mc.painter.player_id, 0xFFFF) << "cleared first";
}

TEST_F(Events, WeeklyMaskedVisitorJoinsTheList) {
    load_synthetic();
    set_now(at(2026, 1, 12, 10));
    Return_animal& ra = Save_Get(return_animal);
    ra.npc_id = 0xE012;
    // Seven days before the tested date. Event 115 then joins the list with all 24 hour bits set,
    // FFFFFF.
    ra.move_time = at(2026, 1, 5, 10);
    mEv_init_force(&play_event_);
    EXPECT_EQ(list_text(), "5:3FE00 13:40 115:FFFFFF");
    ra.talk_bits = 1;  // player 0 talked to it
    mEv_init_force(&play_event_);
    EXPECT_EQ(list_text(), "5:3FE00 13:40");
    // The saved weekly event (68) of today keeps the masked visitors away.
    ra.talk_bits = 0;
    Save_Get(event_save).calendar.weekly_event = 68;
    // 0x010C is 12 January, the day on the clock. With that date the saved event 68 is listed for
    // the whole day and 115 is left out, even though nobody has talked to the visitor.
    Save_Get(event_save).calendar.weekly_date = 0x010C;
    mEv_init_force(&play_event_);
    EXPECT_EQ(list_text(), "5:3FE00 13:40 68:FFFFFF");
    // The returning villager's record lasts 30 days after the move.
    set_now(at(2026, 2, 4, 10));
    mGH_check_delete();
    EXPECT_EQ(ra.npc_id, 0xE012);
    set_now(at(2026, 2, 5, 10));
    mGH_check_delete();
    EXPECT_EQ(ra.npc_id, 0);
}

TEST_F(Events, SavedBytesAtTheirOffsets) {
    pi_test::ScratchDir dir;
    // The image is written by Python at fixed offsets and in little-endian order, so the expected
    // layout is stated apart from the C++ structs. A field that moved would read as something else
    // below.
    const std::string script =
        "import struct,sys\n"
        "b=bytearray(" + std::to_string(sizeof(Save)) + ")\n"
        "struct.pack_into('<i',b,0x223E0+8,0x11223344)\n"
        "struct.pack_into('<16s',b,0x22428+16,b'PEDDLER_MARKER!!')\n"
        "struct.pack_into('<I',b,0x22478,0xCAFEF00D)\n"
        "struct.pack_into('<bBHHH',b,0x2247C,77,1,0x0305,0x0306,0x0307)\n"
        "struct.pack_into('<BB',b,0x2247C+48+2*48,29,3)\n"
        "struct.pack_into('<B',b,148000+545,0x42)\n"
        "struct.pack_into('<H',b,148576,0xE055)\n"
        "open(sys.argv[1],'wb').write(b)\n";
    pi_test::write_text(dir.file("w.py"), script);
    ASSERT_EQ(pi_test::run_command("'" + pi_test::python() + "' '" + dir.file("w.py") + "' '" + dir.file("s.bin") + "'").status, 0);
    const auto bytes = pi_test::read_file(dir.file("s.bin"));
    // Checked before the copy, which writes the whole image over the save in common_data.
    ASSERT_EQ(bytes.size(), sizeof(Save));
    std::memcpy(&common_data.save.save, bytes.data(), bytes.size());
    const Save& s = common_data.save.save;
    EXPECT_EQ(save_field(s.event_save).special_event.kind, 0x11223344);
    EXPECT_EQ(std::memcmp(&save_field(s.event_save).kabu_peddler[1], "PEDDLER_MARKER!!", 16), 0);
    EXPECT_EQ(save_field(s.event_save).flags, 0xCAFEF00Du);
    EXPECT_EQ(save_field(s.event_save).calendar.special.type, 77);
    EXPECT_EQ(save_field(s.event_save).calendar.special.end_date, 0x0307);
    // The areas begin 48 bytes into the calendar record and take 48 bytes each, so the pair
    // written at +48 + 2 * 48 is entry 2: type 29 and id 3, which combine to 2903.
    EXPECT_EQ(save_field(s.event_save).calendar.areas[2].type * 100 + save_field(s.event_save).calendar.areas[2].id, 2903);
    EXPECT_EQ(save_field(s.mask_cat).cloth_index, 0x42);
    EXPECT_EQ(save_field(s.return_animal).npc_id, 0xE055);
    mEv_ClearEventInfo();
    EXPECT_EQ(common_data.event.flags[1], 0xCAFEF00Du) << "word 1 from the kept copy";
    mEv_ClearEventKabuPeddler();
    EXPECT_EQ(save_field(s.event_save).kabu_peddler[1].player_id, 0xFFFF);
}

TEST_F(Events, RandomSavedBytesKeepEveryQueryInRange) {
    load_synthetic();
    // A fixed seed, so a failing round comes up again on the next run.
    std::mt19937 rng(37);
    for (s32 round = 0; round < 200; round++) {
        u8* save = reinterpret_cast<u8*>(&Save_Get(event_save));
        for (size_t i = 0; i < sizeof(mEv_event_save); i++) save[i] = static_cast<u8>(rng());
        u8* cat = reinterpret_cast<u8*>(&Save_Get(mask_cat));
        // Runs on past the end of Mask_cat_info, which relies on the returning villager's record
        // following directly after it in the save.
        for (size_t i = 0; i < sizeof(Mask_cat_info) + sizeof(Return_animal); i++) cat[i] = static_cast<u8>(rng());
        // Walks through three years, all months and all hours. The day stops at 28, so each date
        // exists in each month.
        set_now(at(2026 + round % 3, 1 + round % 12, 1 + round % 28, round % 24));
        mEv_ClearEventInfo();
        mEv_init_force(&play_event_);
        frame();
        const s32 type = mEv_get_special_event_type();
        // Whatever the bytes say, only 0 or one of the six types from 74 to 79 may come out.
        EXPECT_TRUE(type == 0 || (type >= 74 && type <= 79));
        const s32 state = mEv_get_special_event_state();
        EXPECT_TRUE(state >= 0 && state <= 3);
        const s32 day = mEv_get_special_event_day();
        EXPECT_TRUE(day == 0 || ((day >> 8) >= 1 && (day >> 8) <= 12));
        const s32 bargain = mEv_get_bargain_day();
        EXPECT_TRUE(bargain == 0 || ((bargain >> 8) >= 1 && (bargain >> 8) <= 12));
        EXPECT_LE(common_data.event.today_count, mEv_TODAY_NUM);
        // Steps from -2 up to 257, so that types below the table and far above it are tried along
        // with real ones. The saved area's result isn't checked: the call only has to return.
        for (s32 t = -2; t < 260; t += 7) {
            EXPECT_GE(mEv_get_end_time(t), -1);
            mEv_get_save_area(t, 0);
        }
        mMC_check_delete();
        mGH_check_delete();
    }
}

}  // namespace
