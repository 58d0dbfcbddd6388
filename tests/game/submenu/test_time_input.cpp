// The time input: stepping the fields within the calendar, the clock hands,
// setting the clock at once or leaving a pending time, and the window's
// models as drawn.
#include "menu_bench.h"
#include "menu_window_trace.h"

#include "submenu/m_timeIn_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

// Checks the time input at two levels. The plain tests hand a zeroed TimeIn_Overlay straight to
// the stepping and hand-moving functions, with no menu running. The fixture tests open the real
// menu on the bench, press buttons frame by frame and read the outcome from common_data and the
// save. The drawing test fills in the fields itself, calls the draw function and compares the
// commands with a named trace. The fields are shared by all of these: values holds year, month,
// day, hour and minute in that order, with the year counted from 2000.
extern Gfx tim_win_mode[];
extern Gfx tim_win_model[];
extern Gfx tim_win_youbiT_model[];
extern Gfx tim_hari_mode[];
extern Gfx tim_hari_b1T_model[];
extern Gfx tim_hari_b2T_model[];
extern Gfx tim_hari_b3T_model[];

namespace {

using menu_bench::MenuBench;

// One step of one field: sel is the index into values of the field that is stepped, dir is 1 for
// up and -1 for down. The whole of to is compared, so a case also catches a change in a field that
// should have stayed, or a day that was not cut to the new month's length.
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

// The dial has 720 minutes, so 15:30 is 3:30, or 210. From 180 the hands pass 192 and 204, and the
// last step is cut to 6 so that they stop on 210 exactly. hand_run drops in the frame of arrival,
// which ends the loop.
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
    // From 150 forward to 120 is 690 minutes round the face. 57 steps of 12 make 684 and leave the
    // hands at 114; the 58th frame covers the last 6.
    EXPECT_EQ(frames, 58) << "57 steps, then the arrival";
}

class TimeInputMenu : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        saved_ = common_data.time;
        // common_data and the save outlive a test, so the pending time and the changed flag start
        // from zero here and are cleared again in TearDown, where the saved time goes back before
        // the bench closes.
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
        // The initialiser runs from the small units up: minute, hour, day, then month and year
        // last. The zero between day and month stays the same whatever the date.
        t = lbRTC_time{0, mi, h, d, 0, mo, y};
    }
    // param1 picks the mode: with 1 the entered time goes into the clock, with 0 it is left
    // pending. The overlay appears only some frames after the request, so its pointers are tested
    // before the status is read, and the wait ends once the menu takes input.
    void open(s32 param1) {
        mSM_open_submenu(submenu(), mSM_OVL_TIMEIN, param1, 0);
        for (s32 i = 0; i < 60 && !(ovl() != nullptr && ovl()->timeIn_ovl != nullptr &&
                                    ovl()->menu_info[mSM_OVL_TIMEIN].proc_status == mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        ASSERT_NE(ovl()->timeIn_ovl, nullptr);
    }
    // The second frame has no button down, so the same button counts as a new press next time.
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
    // The selection starts on the year, so four presses reach the minute. Up makes it 7, and one
    // more press to the right leaves the fields for the end button, where A confirms.
    for (s32 i = 0; i < 4; i++) press(BUTTON_DRIGHT);
    press(BUTTON_DUP);
    press(BUTTON_DRIGHT);
    // One minute is less than a step of the hands, so a few frames are enough for them to arrive
    // before A is pressed.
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
    // START confirms from the year field, without moving to the end button first.
    press(BUTTON_START);
    run_until_closed(60);
    EXPECT_EQ(common_data.time_pending, 1);
    EXPECT_EQ(Save_Get(clock_changed), 0);
    EXPECT_EQ(common_data.time.now_time.min, 7) << "the clock itself is not set";
    // A time still pending would be the starting point of the next opening, so it is cleared to
    // start from the clock again.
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
    // 10 June 2005 10:00 was entered when the clock stood at 1 January 2003 8:00. The clock is now
    // 2 days and 1:30 further on, so the fields open at 12 June 11:30.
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
    // The start time is clamped along with the field, so the two agree on the year.
    EXPECT_EQ(ti()->start_time.year, 2099);
}

// The window at (4, -2) over a background scrolled by (-10, -20): its mode,
// its tile four times the scroll against it, the window, the weekday plate
// in the weekday's picture and colours, then the clock's hands turned
// clockwise about their pivot 61 left of and 45 above the window, less
// (5, 4), the minute hand by the minutes of the hour, the hour hand by the
// time on the dial, the centre unturned.
TEST_F(TimeInputMenu, TheWindowItsWeekdayPlateAndTheHandsInOrder) {
    set_now(2003, 4, 5, 6, 7);
    open(1);
    menu_dl_trace::Names names = {{tim_win_mode, "tim_win_mode"},
                                  {tim_win_model, "tim_win_model"},
                                  {tim_win_youbiT_model, "tim_win_youbiT_model"},
                                  {tim_hari_mode, "tim_hari_mode"},
                                  {tim_hari_b1T_model, "tim_hari_b1T_model"},
                                  {tim_hari_b2T_model, "tim_hari_b2T_model"},
                                  {tim_hari_b3T_model, "tim_hari_b3T_model"}};
    // Picture 0 is Sunday's and 6 is Saturday's.
    for (s32 d = 0; d < 7; d++) names[tim_win_anime_tex_table[d]] = "day " + std::to_string(d);
    struct Case {
        const char* what;
        u16 values[5];
        // Minutes on the twelve-hour dial, so 16:00 is 240. It is set by hand to match values
        // because mTI_set_time does not run here.
        u16 hand_min;
        std::vector<std::string> lines;
    };
    // Turns are counted against the clock: 20 minutes is 120 degrees clockwise and reads 240, and
    // 10:30 puts the hour hand at 630 / 2 = 315, which reads 45. The pivot is 4 - 61 - 5 = -62 and
    // -2 + 45 - 4 = 39. Saturday shares Monday's colours; only Sunday has its own here.
    const Case cases[] = {
        // The last line is the text matrix.
        {"Saturday 5 April 2003, the hands at 4:00", {3, 4, 5, 16, 0}, 240,
         {"mtx 4,-2", "tim_win_mode", "seg 8 tile 40,80", "tim_win_model", "seg 8 day 6", "prim 225,255,255,255",
          "env 110,115,195,255", "tim_win_youbiT_model", "tim_hari_mode", "mtx -62,39", "tim_hari_b2T_model",
          "mtx -62,39 turn 240", "tim_hari_b1T_model", "mtx -62,39", "tim_hari_b3T_model", "mtx 0,0 scale 0.1,0.1"}},
        {"Sunday 6 April 2003, the hands at 10:30", {3, 4, 6, 10, 30}, 630,
         {"mtx 4,-2", "tim_win_mode", "seg 8 tile 40,80", "tim_win_model", "seg 8 day 0", "prim 255,225,225,255",
          "env 195,85,85,255", "tim_win_youbiT_model", "tim_hari_mode", "mtx -62,39 turn 180", "tim_hari_b2T_model",
          "mtx -62,39 turn 45", "tim_hari_b1T_model", "mtx -62,39", "tim_hari_b3T_model", "mtx 0,0 scale 0.1,0.1"}},
        {"Monday 7 April 2003, the hands at 1:20", {3, 4, 7, 1, 20}, 80,
         {"mtx 4,-2", "tim_win_mode", "seg 8 tile 40,80", "tim_win_model", "seg 8 day 1", "prim 225,255,255,255",
          "env 110,115,195,255", "tim_win_youbiT_model", "tim_hari_mode", "mtx -62,39 turn 240", "tim_hari_b2T_model",
          "mtx -62,39 turn 320", "tim_hari_b1T_model", "mtx -62,39", "tim_hari_b3T_model", "mtx 0,0 scale 0.1,0.1"}},
    };
    Menu_info* info = &ovl()->menu_info[mSM_OVL_TIMEIN];
    for (const Case& c : cases) {
        info->position[0] = 4.0f;
        info->position[1] = -2.0f;
        ovl()->bg_scroll[0] = -10.0f;
        ovl()->bg_scroll[1] = -20.0f;
        std::copy(c.values, c.values + 5, ti()->values);
        ti()->hand_min = c.hand_min;
        rec().font_lines.clear();
        graph_setup_double_buffer(&graph_class);
        // Drawn directly and not through a frame, so the position, scroll and hands set above are
        // what gets drawn.
        mTI_set_dl(submenu(), play());
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << c.what << ": the matrix stack back at its bottom";
        EXPECT_EQ(menu_window_trace::read(graph_class, names), c.lines) << c.what;
        EXPECT_EQ(rec().font_lines.size(), 7u) << c.what << ": the title, five values and the end button after them";
    }
    // A window the disc filled with no end to its list is not called.
    Gfx kept[32];
    std::memcpy(kept, tim_win_model, sizeof kept);
    // Zeroed commands contain no end of list. Only as much is wiped as was kept, and it is put
    // back before the checks because the model is shared with the other tests.
    std::memset(tim_win_model, 0, sizeof kept);
    graph_setup_double_buffer(&graph_class);
    mTI_set_dl(submenu(), play());
    const std::vector<std::string> trace = menu_window_trace::read(graph_class, names);
    std::memcpy(tim_win_model, kept, sizeof kept);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "tim_win_model"), 0);
    // Only the window is left out; the weekday plate after it is still drawn.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "tim_win_youbiT_model"), 1);
}

}  // namespace
