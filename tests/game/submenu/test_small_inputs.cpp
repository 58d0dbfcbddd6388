// The birthday and alarm inputs: stepping within a leap year's calendar,
// wrapping numbers, and what each writes when it closes.
#include "menu_bench.h"
#include "menu_window_trace.h"

#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "submenu/m_alarmIn_ovl.h"
#include "submenu/m_birthday_ovl.h"
#include "submenu/m_haniwaPortrait_ovl.h"
#include "submenu/m_submenu_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// The four display lists are defined elsewhere; here their addresses are mapped to names for the
// draw trace, and the two models are also overwritten for a while in the last drawing test.
extern Gfx birthday_under_win_mode[];
extern Gfx birthday_win_model[];
extern Gfx ain_win_jikoku_mode[];
extern Gfx ain_win_jikoku_model[];

namespace {

using menu_bench::MenuBench;

// The case table shows two rules. A day step wraps inside its month and leaves the month alone: 1
// March down gives 31 March, not February. A month step cuts a day the new month lacks: 31 January
// up gives 29 February, while 29 February up keeps day 29.
TEST(BirthdayInput, StepsStayOnValidDatesOfALeapYear) {
    struct Case {
        const char* what;
        u16 month, day;
        // In sel, 0 steps the month and 1 the day; dir is +1 or -1.
        s32 sel, dir;
        u16 to_month, to_day;
    } cases[] = {
        {"31 January up a month", 1, 31, 0, 1, 2, 29},
        {"29 February up a month", 2, 29, 0, 1, 3, 29},
        {"1 March down a day", 3, 1, 1, -1, 3, 31},
        {"31 March up a day", 3, 31, 1, 1, 3, 1},
        {"30 April up a day", 4, 30, 1, 1, 4, 1},
        {"December up a month", 12, 31, 0, 1, 1, 31},
        {"January down a month", 1, 31, 0, -1, 12, 31},
        {"31 March down a month", 3, 31, 0, -1, 2, 29},
        {"29 February up a day", 2, 29, 1, 1, 2, 1},
    };
    for (const auto& c : cases) {
        // The values go in by position, month before day, so this line depends on the order of the
        // overlay's members.
        Birthday_Overlay br{c.month, c.day, 0};
        mBR_step(&br, c.sel, c.dir);
        EXPECT_EQ(std::make_pair(br.month, br.day), std::make_pair(c.to_month, c.to_day)) << c.what;
    }
}

// Mode 1 is the clock, with hours 0 to 23; mode 0 is the timer, with hours 0 to 5. Minutes run
// from 0 to 59 in both. A step past either end lands on the other end, as with 23 up to 0 or 0
// down to 5.
TEST(AlarmInput, NumbersWrapByMode) {
    struct Case {
        s32 mode, field, dir;
        s16 from, to;
    } cases[] = {{0, 0, 1, 5, 0}, {0, 0, -1, 0, 5}, {0, 1, 1, 59, 0}, {1, 0, 1, 23, 0},
                 {1, 0, -1, 0, 23}, {1, 1, -1, 0, 59}, {1, 1, 1, 7, 8}};
    for (const auto& c : cases) {
        Alarm_Overlay al{};
        // The pointer picks the one number that mode and field address, and serves both to set it
        // before the step and to read it afterwards. Case {1, 0, 1, 23, 0} therefore sets
        // alarm_hour to 23 and expects 0 in the same place.
        s16* v = c.mode == 1 ? (c.field == 0 ? &al.alarm_hour : &al.alarm_minute)
                             : (c.field == 0 ? &al.timer_hours : &al.timer_minutes);
        *v = c.from;
        mAL_step(&al, c.mode, c.field, c.dir);
        EXPECT_EQ(*v, c.to) << c.mode << " " << c.field << " " << c.dir << " " << c.from;
    }
}

class SmallInputs : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override {
        // A test may leave the player at 4, the visitor, so the shared number goes back to 0
        // before the bench closes.
        common_data.player_no = 0;
        close_bench();
    }
    // Asks for the window and runs frames until it has slid in and takes input. It must return
    // void, because ASSERT_EQ leaves the function with a plain return.
    void open(s32 kind, s32 param1) {
        mSM_open_submenu(submenu(), kind, param1, 0);
        // The overlay is tested for null before its menu_info is read, since the request alone
        // does not build it. Both the status and the current kind must fit; 60 frames is the limit
        // if they never do.
        for (s32 i = 0; i < 60 && !(ovl() != nullptr && ovl()->menu_info[kind].proc_status == mSM_OVL_PROC_PLAY &&
                                    submenu()->current_menu_kind == kind);
             i++) {
            frame();
        }
        ASSERT_EQ(ovl()->menu_info[kind].proc_status, mSM_OVL_PROC_PLAY);
    }
    // The second frame has no button down, so two calls in a row count as two presses and not as
    // one held button.
    void press(u16 b) {
        frame(b);
        frame();
    }
};

TEST_F(SmallInputs, TheBirthdayIsWrittenOnClosing) {
    // With 255 in the record the window starts on 1 January: one step down wraps the month from 1
    // to 12, and one step down wraps the day from 1 to 31.
    priv()->birthday.month = 255;
    open(mSM_OVL_BIRTHDAY, 0);
    press(BUTTON_CDOWN);  // month 12
    // A moves the cursor from the month to the day.
    press(BUTTON_A);
    press(BUTTON_CDOWN);  // day 31
    EXPECT_EQ(priv()->birthday.month, 255) << "nothing before closing";
    press(BUTTON_START);
    // The record is read only once the window has slid out and closed, because the date is written
    // at the close.
    run_until_closed(60);
    EXPECT_EQ(priv()->birthday.month, 12);
    EXPECT_EQ(priv()->birthday.day, 31);
}

TEST_F(SmallInputs, TheAlarmStartsFromItsDefaultsAndOnlyResidentsStore) {
    common_data.player_no = 0;
    // The alarm sits with the home, and the player's home index is looked up because it need not
    // equal the player number.
    u8* rec = common_data.save.save.homes[mHS_get_arrange_idx(0)].alarm;
    std::memset(rec, 0, 4);
    rec[1] = 2;  // never set for either mode
    open(mSM_OVL_ALARMIN, 0);
    // Both modes get their defaults whichever one is opened: 0:05 for the timer and 15:00 for the
    // clock.
    EXPECT_EQ(ovl()->alarmIn_ovl->timer_minutes, 5);
    EXPECT_EQ(ovl()->alarmIn_ovl->alarm_hour, 15);
    EXPECT_EQ(ovl()->alarmIn_ovl->alarm_minute, 0);
    press(BUTTON_CUP);
    press(BUTTON_START);
    run_until_closed(60);
    // Up raised the timer's hours from 0 to 1, so bytes 2 and 3 hold 1 and 5, the hours and
    // minutes. Byte 1 went from 2 to 0, the mode the window was opened with.
    EXPECT_EQ(rec[0], 1);
    EXPECT_EQ(rec[1], 0);
    EXPECT_EQ(rec[2], 1);
    EXPECT_EQ(rec[3], 5);
    // A visitor's choice is not stored.
    common_data.player_no = 4;
    frame();
    open(mSM_OVL_ALARMIN, 1);
    press(BUTTON_CUP);
    press(BUTTON_START);
    run_until_closed(60);
    // The resident's timer must survive the visitor's clock setting, so these bytes keep the
    // values from the first half.
    EXPECT_EQ(rec[1], 0);
    EXPECT_EQ(rec[2], 1);
}

// The window's texts by mode, the numbers digit by digit (the timer's hours
// one digit) and the field under the cursor in red.
TEST_F(SmallInputs, TheAlarmDrawsItsTextsAndNumbersByMode) {
    common_data.player_no = 0;
    u8* alarm = common_data.save.save.homes[mHS_get_arrange_idx(0)].alarm;
    std::memset(alarm, 0, 4);
    alarm[1] = 2;
    // Counts the drawn text lines that contain the part; a line counts once however often the part
    // occurs in it.
    const auto count_with = [&](const std::string& part) {
        s32 n = 0;
        for (const std::string& l : rec().font_lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    };
    open(mSM_OVL_ALARMIN, 1);  // clock time 15:00
    // The lines pile up over frames, so they are cleared and a single frame is drawn before
    // counting.
    rec().font_lines.clear();
    frame();
    EXPECT_EQ(count_with("rgb 255,255,255 s1"), 1) << "one title";
    EXPECT_EQ(count_with("rgb 75,40,75 s0.75"), 3);
    // 1 and 5 under the cursor, 0 and 0 not; the end button not.
    EXPECT_EQ(count_with("rgb 255,0,0 s0.875"), 2);
    EXPECT_EQ(count_with("rgb 60,90,255 s0.875"), 2);
    EXPECT_EQ(count_with("rgb 60,90,255 s0.785"), 1);
    EXPECT_EQ(count_with("1 @"), 1);
    EXPECT_EQ(count_with("5 @"), 1);
    press(BUTTON_START);
    run_until_closed(60);

    open(mSM_OVL_ALARMIN, 0);  // timer 0:05
    // The cursor goes from the hours to the minutes to the end button, so no digit is red and the
    // button is.
    press(BUTTON_A);
    press(BUTTON_A);  // on the end button
    rec().font_lines.clear();
    frame();
    EXPECT_EQ(count_with("rgb 255,255,255 s1"), 1);
    EXPECT_EQ(count_with("rgb 75,40,75 s0.75"), 4);
    EXPECT_EQ(count_with("rgb 60,90,255 s0.875"), 3) << "one hour digit, two minute digits";
    EXPECT_EQ(count_with("rgb 255,0,0 s0.785"), 1);
    press(BUTTON_START);
    run_until_closed(60);
}

// Where the alarm window asked the Wobblet's figure to stand, and a marker
// in the list at the place it was drawn.
struct Portrait_call {
    s32 count;
    f32 x, y;
};
// It is a global because draw_proc is a plain function pointer and cannot carry a capture.
Portrait_call portrait_call;
Gfx portrait_marker[1] = {{static_cast<u64>(0xDF000000u), 0}};
void record_portrait(Submenu*, Menu_info*, THA_GA* list, Graph*, f32 x, f32 y) {
    portrait_call.count++;
    portrait_call.x = x;
    portrait_call.y = y;
    // The marker's address goes into the same list as the window's own commands, so the trace
    // shows the figure's place in the drawing order.
    gfx_buf_append(list, 0xDE000000u, gfx_addr(portrait_marker));
}

// Each window at (4, -2) over the background scrolled by (-70, -100): the
// birthday's lower model, its tile four times the scroll against it in the
// tile's 11 bits and its window; the alarm's mode, its tile kept within a
// byte and its window, then the Wobblet 200 right and 63 down; the text
// matrix after them.
TEST_F(SmallInputs, TheWindowsAreDrawnOverTheirBackgrounds) {
    common_data.player_no = 0;
    const menu_dl_trace::Names names = {{birthday_under_win_mode, "birthday_under_win_mode"},
                                        {birthday_win_model, "birthday_win_model"},
                                        {ain_win_jikoku_mode, "ain_win_jikoku_mode"},
                                        {ain_win_jikoku_model, "ain_win_jikoku_model"},
                                        {portrait_marker, "portrait"}};
    // Sets known positions once the window is in place, then starts a fresh list. The draw
    // function must be called straight afterwards, with no frame between, or the move code could
    // change the values and other drawing would join the trace.
    const auto place = [&](s32 kind) {
        ovl()->menu_info[kind].position[0] = 4.0f;
        ovl()->menu_info[kind].position[1] = -2.0f;
        ovl()->bg_scroll[0] = -70.0f;
        ovl()->bg_scroll[1] = -100.0f;
        graph_setup_double_buffer(&graph_class);
    };
    open(mSM_OVL_BIRTHDAY, 0);
    place(mSM_OVL_BIRTHDAY);
    // The tile is the scroll times -4: -70 gives 280 and -100 gives 400, both below 2048 and so
    // unchanged by the 11 bits.
    mBR_set_dl(submenu(), play());
    EXPECT_EQ(menu_window_trace::read(graph_class, names),
              (std::vector<std::string>{"mtx 4,-2", "birthday_under_win_mode", "seg 8 tile 280,400",
                                        "birthday_win_model", "mtx 0,0 scale 0.1,0.1"}));
    press(BUTTON_START);
    run_until_closed(60);

    for (s32 mode : {1, 0}) {
        open(mSM_OVL_ALARMIN, mode);
        ASSERT_NE(ovl()->haniwa_portrait_ovl, nullptr) << "the alarm brings the Wobblet's figure";
        ovl()->haniwa_portrait_ovl->draw_proc = record_portrait;
        // Cleared for each mode, so a count of 1 means one call in this draw.
        portrait_call = {};
        place(mSM_OVL_ALARMIN);
        // The same scroll gives 280 and 400 here too, but kept within a byte they become 280 - 256
        // = 24 and 400 - 256 = 144.
        mAL_set_dl(submenu(), play());
        EXPECT_EQ(menu_window_trace::read(graph_class, names),
                  (std::vector<std::string>{"mtx 4,-2", "ain_win_jikoku_mode", "seg 8 tile 24,144",
                                            "ain_win_jikoku_model", "portrait", "mtx 0,0 scale 0.1,0.1"}))
            << "mode " << mode;
        EXPECT_EQ(portrait_call.count, 1);
        EXPECT_FLOAT_EQ(portrait_call.x, 204.0f);
        // The figure's y runs downward while the window's runs upward, so the offset is 63 - (-2)
        // = 65; x simply adds, 4 + 200 = 204.
        EXPECT_FLOAT_EQ(portrait_call.y, 65.0f);
        // The real drawing goes back before the closing frames, which draw the window again.
        ovl()->haniwa_portrait_ovl->draw_proc = mHP_set_haniwaPortrait;
        press(BUTTON_START);
        run_until_closed(60);
    }
}

// A window the disc filled with no end to its list is not called; the
// window's mode before it still is.
TEST_F(SmallInputs, AWindowWithNoEndIsNotDrawn) {
    common_data.player_no = 0;
    struct Case {
        s32 kind, mode;
        Gfx* model;
        const char* name;
        void (*draw)(Submenu*, Game_play*);
        const char* before;
    } cases[] = {{mSM_OVL_BIRTHDAY, 0, birthday_win_model, "birthday_win_model", mBR_set_dl, "birthday_under_win_mode"},
                 {mSM_OVL_ALARMIN, 1, ain_win_jikoku_model, "ain_win_jikoku_model", mAL_set_dl, "ain_win_jikoku_mode"}};
    const menu_dl_trace::Names names = {{birthday_under_win_mode, "birthday_under_win_mode"},
                                        {birthday_win_model, "birthday_win_model"},
                                        {ain_win_jikoku_mode, "ain_win_jikoku_mode"},
                                        {ain_win_jikoku_model, "ain_win_jikoku_model"}};
    for (const Case& c : cases) {
        open(c.kind, c.mode);
        Gfx kept[mSM_MODEL_GFX];
        // The model is a global list shared with the other tests, so its commands are saved before
        // they are blanked.
        std::memcpy(kept, c.model, sizeof kept);
        std::memset(c.model, 0, sizeof kept);
        graph_setup_double_buffer(&graph_class);
        c.draw(submenu(), play());
        const std::vector<std::string> trace = menu_window_trace::read(graph_class, names);
        // The list is restored as soon as the trace is read, ahead of the checks and of the frames
        // that close the window.
        std::memcpy(c.model, kept, sizeof kept);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string(c.name)), 0) << c.name;
        EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string(c.before)), 1) << c.name;
        press(BUTTON_START);
        run_until_closed(60);
    }
}

// The Wobblet's figure moves while the numbers are set, not while the
// window slides.
TEST_F(SmallInputs, TheAlarmsWobbletMovesOnlyWhileTheNumbersAreSet) {
    common_data.player_no = 0;
    open(mSM_OVL_ALARMIN, 1);
    ASSERT_NE(ovl()->haniwa_portrait_ovl, nullptr);
    // The window is already in place here, so five more frames must advance the animation.
    const f32 before = ovl()->haniwa_portrait_ovl->keyframe.frame_ctrl.current;
    for (s32 i = 0; i < 5; i++) frame();
    EXPECT_NE(ovl()->haniwa_portrait_ovl->keyframe.frame_ctrl.current, before);
    EXPECT_EQ(ovl()->shared_flag, 1);
    press(BUTTON_START);
    frame();
    EXPECT_EQ(ovl()->shared_flag, 0) << "sliding out";
    // Taken once the flag has dropped, so one more sliding frame must leave exactly this value.
    const f32 sliding = ovl()->haniwa_portrait_ovl->keyframe.frame_ctrl.current;
    frame();
    EXPECT_EQ(ovl()->haniwa_portrait_ovl->keyframe.frame_ctrl.current, sliding);
    run_until_closed(60);
}

}  // namespace
