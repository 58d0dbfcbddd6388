// The time input: stepping the fields within the calendar, the clock hands,
// and setting the clock at once or leaving a pending time.
#include "menu_bench.h"

#include "submenu/m_timeIn_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using menu_bench::MenuBench;

struct StepCase {
    const char* what;
    u16 from[5];
    s32 sel, dir;
    u16 to[5];
};

TEST(TimeInput, FieldsStepWithinTheCalendar) {
    const StepCase cases[] = {
        {"year 99 up", {99, 5, 5, 5, 5}, 0, 1, {1, 5, 5, 5, 5}},
        {"year 1 down", {1, 5, 5, 5, 5}, 0, -1, {99, 5, 5, 5, 5}},
        {"31 January up a month", {1, 1, 31, 0, 0}, 1, 1, {1, 2, 28, 0, 0}},
        {"31 January up a month, leap year", {4, 1, 31, 0, 0}, 1, 1, {4, 2, 29, 0, 0}},
        {"29 February up a year", {4, 2, 29, 0, 0}, 0, 1, {5, 2, 28, 0, 0}},
        {"29 February down a year", {4, 2, 29, 0, 0}, 0, -1, {3, 2, 28, 0, 0}},
        {"December up keeps the day", {3, 12, 15, 0, 0}, 1, 1, {3, 1, 15, 0, 0}},
        {"January down", {3, 1, 31, 0, 0}, 1, -1, {3, 12, 31, 0, 0}},
        {"31 March down a month", {3, 3, 31, 0, 0}, 1, -1, {3, 2, 28, 0, 0}},
        {"day 1 down", {3, 4, 1, 0, 0}, 2, -1, {3, 4, 30, 0, 0}},
        {"day 31 up", {3, 1, 31, 0, 0}, 2, 1, {3, 1, 1, 0, 0}},
        {"day 30 up in April", {3, 4, 30, 0, 0}, 2, 1, {3, 4, 1, 0, 0}},
        {"hour 0 down", {3, 4, 5, 0, 0}, 3, -1, {3, 4, 5, 23, 0}},
        {"hour 23 up", {3, 4, 5, 23, 0}, 3, 1, {3, 4, 5, 0, 0}},
        {"minute 59 up", {3, 4, 5, 1, 59}, 4, 1, {3, 4, 5, 1, 0}},
        {"minute 0 down", {3, 4, 5, 1, 0}, 4, -1, {3, 4, 5, 1, 59}},
        {"minute up", {3, 4, 5, 1, 7}, 4, 1, {3, 4, 5, 1, 8}},
    };
    for (const StepCase& c : cases) {
        TimeIn_Overlay ti{};
        std::copy(c.from, c.from + 5, ti.values);
        mTI_step_value(&ti, c.sel, c.dir);
        EXPECT_EQ(std::vector<u16>(ti.values, ti.values + 5), std::vector<u16>(c.to, c.to + 5)) << c.what;
    }
}

TEST(TimeInput, HandsRunForwardTwelveMinutesAFrame) {
    TimeIn_Overlay ti{};
    ti.values[3] = 15;
    ti.values[4] = 30;
    ti.hand_min = 180;
    ti.hand_run = 1;
    std::vector<u16> seen;
    for (s32 i = 0; i < 10 && ti.hand_run; i++) {
        mTI_set_time(&ti);
        seen.push_back(ti.hand_min);
    }
    EXPECT_EQ(seen, (std::vector<u16>{192, 204, 210}));
    // Backwards on the dial goes forward round the face.
    ti.values[3] = 2;
    ti.values[4] = 0;
    ti.hand_min = 150;
    ti.hand_run = 1;
    ti.hand_started = 0;
    s32 frames = 0;
    while (ti.hand_run && frames < 100) {
        mTI_set_time(&ti);
        frames++;
    }
    EXPECT_EQ(ti.hand_min, 120);
    EXPECT_EQ(frames, 58) << "57 steps, then the arrival";
}

class TimeInputMenu : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        saved_ = common_data.time;
        common_data.time.clock_live = 0;
        common_data.time_pending = 0;
        Save_Get(clock_changed) = 0;
    }
    void TearDown() override {
        common_data.time = saved_;
        common_data.time_pending = 0;
        Save_Get(clock_changed) = 0;
        close_bench();
    }
    void set_now(u16 y, u8 mo, u8 d, u8 h, u8 mi) {
        lbRTC_time& t = common_data.time.now_time;
        t = lbRTC_time{0, mi, h, d, 0, mo, y};
    }
    void open(s32 param1) {
        mSM_open_submenu(submenu(), mSM_OVL_TIMEIN, param1, 0);
        for (s32 i = 0; i < 60 && !(ovl() != nullptr && ovl()->timeIn_ovl != nullptr &&
                                    ovl()->menu_info[mSM_OVL_TIMEIN].proc_status == mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        ASSERT_NE(ovl()->timeIn_ovl, nullptr);
    }
    void press(u16 b) {
        frame(b);
        frame();
    }
    TimeIn_Overlay* ti() { return ovl()->timeIn_ovl; }
    Game_time saved_;
};

TEST_F(TimeInputMenu, SettingTheClockAtOnce) {
    set_now(2003, 4, 5, 6, 6);
    open(1);
    EXPECT_EQ(ti()->values[0], 3);
    for (s32 i = 0; i < 4; i++) press(BUTTON_DRIGHT);
    press(BUTTON_DUP);
    press(BUTTON_DRIGHT);
    for (s32 i = 0; i < 5 && ti()->hand_run; i++) frame();
    press(BUTTON_A);
    run_until_closed(60);
    const lbRTC_time& t = common_data.time.now_time;
    EXPECT_EQ(t.year, 2003);
    EXPECT_EQ(t.hour, 6);
    EXPECT_EQ(t.min, 7);
    EXPECT_EQ(common_data.time_pending, 0);
}

TEST_F(TimeInputMenu, APendingTimeAndTheChangedFlagOnlyWhenAValueDiffers) {
    set_now(2003, 4, 5, 6, 7);
    open(0);
    press(BUTTON_START);
    run_until_closed(60);
    EXPECT_EQ(common_data.time_pending, 1);
    EXPECT_EQ(Save_Get(clock_changed), 0);
    EXPECT_EQ(common_data.time.now_time.min, 7) << "the clock itself is not set";
    common_data.time_pending = 0;
    frame();
    open(0);
    press(BUTTON_DUP);
    press(BUTTON_START);
    run_until_closed(60);
    EXPECT_EQ(Save_Get(clock_changed), 1);
    EXPECT_EQ(common_data.time_entered.year, 2004);
}

TEST_F(TimeInputMenu, APendingTimeMovesOnWithWholeDaysToo) {
    set_now(2003, 1, 3, 9, 30);
    common_data.time_pending = 1;
    common_data.time_entered = lbRTC_time{0, 0, 10, 10, 0, 6, 2005};
    common_data.time_entered_clock = lbRTC_time{0, 0, 8, 1, 0, 1, 2003};
    open(0);
    EXPECT_EQ(std::vector<u16>(ti()->values, ti()->values + 5), (std::vector<u16>{5, 6, 12, 11, 30}));
}

TEST_F(TimeInputMenu, StartsOutsideTheCenturyAreClamped) {
    set_now(2100, 3, 3, 3, 3);
    open(0);
    EXPECT_EQ(ti()->values[0], 99);
    EXPECT_EQ(ti()->start_time.year, 2099);
}

}  // namespace
