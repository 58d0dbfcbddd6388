// Game time: frame runs of the frozen and live clock, hand angles, terms,
// the turnip manager's day change and the renewal flags.
#include "frame/game.h"
#include "frame/game_neighbours.h"
#include "frame/graph.h"
#include "services/m_debug.h"
#include "services/lb_rtc.h"
#include "frame/m_common_data.h"
#include "services/m_time.h"

#include "field/m_field_move.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Shared by the wrapper below and the fixture, which zeroes it before each test.
int kabu_calls = 0;
}  // namespace

// The turnip manager's calls are counted on their way to it. The climate is
// the field model's own, set through its climate state.
extern "C" void __real__Z12Kabu_managerv(void);
// The linker's wrap option sends calls of the mangled name here and keeps the real function under
// the __real_ name. Both need C linkage so that these names reach the linker unchanged.
extern "C" void __wrap__Z12Kabu_managerv(void) {
    kabu_calls++;
    __real__Z12Kabu_managerv();
}

namespace {

// The weekday is left at 0, so any other weekday seen later was worked out by the code under test.
lbRTC_time T(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return lbRTC_time{static_cast<u8>(s), static_cast<u8>(mi), static_cast<u8>(h), static_cast<u8>(d), 0,
                      static_cast<u8>(mo), static_cast<u16>(y)};
}

// The renewal flags are cleared separately from common_data_init. The climate is set again in
// TearDown because one test changes it.
class GameTime : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        kabu_calls = 0;
        mFI_InitClimate();
        mTM_clear_renew_is();
    }
    void TearDown() override {
        common_data_init();
        mFI_InitClimate();
    }
};

TEST_F(GameTime, FrozenClockCountsFramesBySteps) {
    Game_time& t = common_data.time;
    t.clock_live = 0;
    // Not live but with trouble set, the clock advances by counted frames and still renews at a
    // new day. With both flags at 0 the renewal is held, as a later test shows.
    t.clock_trouble = 1;
    t.frame_step = 3;
    t.now_time = T(2003, 12, 31, 23, 59, 58);
    // Three steps a frame reach 60 on frame 20, where the count wraps to 0 and a second is added.
    // The next 20 frames take 23:59:59 over midnight.
    for (int i = 1; i <= 20; i++) {
        mTM_time();
        EXPECT_EQ(t.frame_count, (3 * i) % 60) << "frame " << i;
    }
    EXPECT_EQ(t.now_time.sec, 59);
    for (int i = 0; i < 20; i++) mTM_time();
    EXPECT_EQ(t.now_time.year, 2004) << "a second on crosses the year";
    EXPECT_EQ(t.now_time.sec, 0);
    EXPECT_EQ(t.now_time.weekday, 4) << "2004-01-01 is a Thursday";
    // Forty frames with one change of date must give one call of the turnip manager.
    EXPECT_EQ(kabu_calls, 1);
    EXPECT_EQ(t.now_sec, 0);
    EXPECT_EQ(l_renew_is, 0xFF) << "clock trouble does not hold the renewal";
    EXPECT_EQ(common_data.save.save.renew_time.year, 2004);

    t.frame_step = 1;
    t.frame_count = 0;
    const lbRTC_time before = t.now_time;
    for (int i = 0; i < 60; i++) mTM_time();
    EXPECT_EQ(t.now_time.sec, before.sec + 1);
}

TEST_F(GameTime, HandAnglesAndTerms) {
    Game_time& t = common_data.time;
    t.clock_live = 0;
    t.clock_trouble = 1;
    // With a step of 0 the frames don't advance the clock, so mTM_time works on exactly the time
    // set in each row.
    t.frame_step = 0;
    struct Case {
        int h, m, s;
        s16 minute, hour;
    } angles[] = {{12, 30, 0, -32768, 2730}, {3, 0, 0, 0, 16384}, {12, 0, 0, 0, 0}, {0, 15, 0, 16384, 1365}};
    // A full turn is 65536 in a signed 16-bit angle. At 12:30 the minute hand is at 32768, which
    // wraps to -32768, and the hour hand at 30 / 720 of a turn, 2730.67, which is cut to 2730.
    for (const Case& c : angles) {
        t.now_time = T(2003, 4, 8, c.h, c.m, c.s);
        mTM_time();
        EXPECT_EQ(t.minute_angle, c.minute) << c.h << ":" << c.m;
        EXPECT_EQ(t.hour_angle, c.hour) << c.h << ":" << c.m;
        EXPECT_EQ(t.now_sec, c.h * 3600 + c.m * 60 + c.s);
    }
    struct Term {
        // 8 and 9 April lie on either side of a term boundary. 31 December and 1 January have
        // different terms, 17 and 0, but share profile 80.
        int m, d, idx, profile;
    } terms[] = {{4, 8, 4, 79}, {4, 9, 5, 1}, {12, 31, 17, 80}, {1, 1, 0, 80}, {2, 4, 1, 80}, {12, 18, 16, 81}};
    for (const Term& c : terms) {
        t.now_time = T(2003, c.m, c.d);
        EXPECT_EQ(mTM_get_termIdx(), c.idx) << c.m << "-" << c.d;
        mTM_set_season();
        EXPECT_EQ(t.bg_item_profile, c.profile);
        EXPECT_EQ(t.term_idx, c.idx);
    }
    // In this climate the date no longer matters: each row gives term 7.
    mFI_SetClimate(1);
    for (const Term& c : terms) {
        t.now_time = T(2003, c.m, c.d);
        EXPECT_EQ(mTM_get_termIdx(), 7);
    }
}

TEST_F(GameTime, LiveClockCrossingMidnightRenewsOnceAndTheTitleDemoHoldsIt) {
    Game_time& t = common_data.time;
    t.clock_live = 1;
    const lbRTC_time late = T(2005, 3, 1, 23, 59, 58);
    lbRTC_SetTime(&late);
    mTM_time();
    ASSERT_EQ(t.now_time.day, 1);
    // The first mTM_time loads the new date and may itself renew, so the counter and flags are
    // cleared after it and before midnight is crossed.
    kabu_calls = 0;
    mTM_clear_renew_is();
    // Five seconds take 23:59:58 past midnight. The second mTM_time after it shows that the same
    // day doesn't renew again.
    pc_os_advance_clock(5);
    mTM_time();
    mTM_time();
    EXPECT_EQ(t.now_time.day, 2);
    EXPECT_EQ(kabu_calls, 1);
    EXPECT_EQ(l_renew_is, 0xFF);
    EXPECT_EQ(mTM_check_renew_time(3), 8);
    // Flag 3 is the bit of value 8. Clearing it turns 0xFF into 0xF7, and number 35 reaches the
    // same bit because 35 - 32 = 3.
    mTM_off_renew_time(3);
    EXPECT_EQ(mTM_check_renew_time(35), 0) << "flag numbers wrap at 32";
    mTM_time();
    EXPECT_EQ(l_renew_is, 0xF7) << "the same day renews nothing";

    // The title demo holds the clock: no renewal on a new date.
    t.clock_live = 0;
    t.clock_trouble = 0;
    t.frame_step = 1;
    t.now_time = T(2006, 1, 1);
    mTM_clear_renew_is();
    mTM_time();
    EXPECT_EQ(l_renew_is, 0);
    EXPECT_EQ(common_data.save.save.renew_time.year, 2005);
}

TEST_F(GameTime, LimitCheckAndDateRecords) {
    Game_time& t = common_data.time;
    t.clock_live = 0;
    t.clock_trouble = 1;
    t.now_time = T(2000, 12, 31, 7, 8, 9);
    // Only the year is corrected here; the month, day and hour must come through unchanged.
    mTM_rtcTime_limit_check();
    EXPECT_EQ(t.now_time.year, 2001);
    EXPECT_EQ(t.now_time.month, 12);
    EXPECT_EQ(t.now_time.day, 31);
    EXPECT_EQ(t.now_time.hour, 7);
    // The years 2001-2100 stay; below, 2001; above, 2100.
    const int years[][2] = {{2050, 2050}, {1999, 2001}, {2000, 2001}, {2001, 2001},
                            {2100, 2100}, {2101, 2100}, {2200, 2100}};
    for (const auto& y : years) {
        t.now_time = T(y[0], 1, 1);
        mTM_rtcTime_limit_check();
        EXPECT_EQ(t.now_time.year, y[1]) << y[0];
    }

    lbRTC_time out;
    const lbRTC_ymd ymd{2003, 6, 13};
    mTM_ymd_2_time(&out, &ymd);
    // 13 June 2003 is a Friday, so the conversion has to work out the weekday as well as clear the
    // hour.
    EXPECT_EQ(out.weekday, 5);
    EXPECT_EQ(out.hour, 0);
    EXPECT_EQ(mTM_rtcTime_default_code.weekday, lbRTC_Week(2003, 6, 13));
}

TEST_F(GameTime, DebugDateDisplayOpensANestedListFromTheLastOverlay) {
    Game game{};
    game.graph = &graph_class;
    // mTM_time reaches the pads and the graph through this global. It points at a local variable,
    // so it's set back to null before the test ends.
    gamePT = &game;
    graph_setup_double_buffer(&graph_class);
    Game_time& t = common_data.time;
    t.clock_live = 0;
    t.clock_trouble = 1;
    t.now_time = T(2003, 6, 13, 12);
    mTM_time();
    EXPECT_EQ(THA_GA_getHeadPtr(&graph_class.overlay_thaga), graph_class.overlay_start) << "off without debug mode";

    zurumode_flag = 2;
    // In debug mode this button on the second pad switches the display on. Button and mode are
    // cleared straight after the frame, so what the later frame draws depends on time_disp alone.
    game.pads[1].pressed.button = 0x8000;
    mTM_time();
    game.pads[1].pressed.button = 0;
    zurumode_flag = 0;
    EXPECT_EQ(t.time_disp, 1);
    const Gfx* call = graph_class.overlay_start;
    ASSERT_EQ(THA_GA_getHeadPtr(&graph_class.overlay_thaga), call + 1);
    EXPECT_EQ(call->w0, 0xDE000000u);
    const Gfx* nested = reinterpret_cast<const Gfx*>(call->w1);
    const Gfx* reserved = graph_class.polygon_opaque_start;
    // The nested list is built in the opaque polygon buffer, one command after its start. The
    // first slot is kept free for the branch that is filled in once the list's end is known.
    EXPECT_EQ(nested, reserved + 1);
    std::vector<u32> ops;
    // Counts commands up to the end-of-list command, which isn't included.
    for (const Gfx* g = nested; (g->w0 >> 24) != 0xDF; g++) ops.push_back(static_cast<u32>(g->w0 >> 24));
    ASSERT_EQ(ops.size(), 23u + 2u + 1u) << "set-up, colour and close: no glyph while formatting is empty";
    EXPECT_EQ(ops[23], 0xE7u);
    EXPECT_EQ(ops[24], 0xFAu);
    EXPECT_EQ(reserved->w0, 0xDE010000u) << "buffer 3 branches over the nested list";
    // The branch leads to the buffer's new head, so the opaque pass skips the text commands and
    // they run just through the call in the overlay.
    EXPECT_EQ(THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga), reinterpret_cast<const Gfx*>(reserved->w1));

    // The display stays on in later frames without debug mode.
    graph_setup_double_buffer(&graph_class);
    mTM_time();
    EXPECT_EQ(THA_GA_getHeadPtr(&graph_class.overlay_thaga), graph_class.overlay_start + 1);
    gamePT = nullptr;
}

}  // namespace
