// The debug map select scene.
#include "m_select.h"

#include "services/gfxprint.h"
#include "frame/graph.h"
#include "services/lb_rtc.h"
#include "libcq/qrand.h"
#include "frame/m_common_data.h"
#include "services/m_controller.h"
#include "frame/m_gfx_buf.h"
#include "graphics/m_rcp.h"
#include "frame/m_scene.h"
#include "services/m_time.h"
#include "frame/game_neighbours.h"
#include "scene_neighbours.h"
#include "frame/THA_GA.h"

#include "m_select_texts.inc"
#include "player_records/m_private_types.h"

// Runs a text screen that picks a course and edits a few test settings before play starts.
// select_init installs select_main as the state's per-frame function, restores the last list
// position and loads the player's name into a buffer. Each frame select_main moves first and draws
// second: select_move either starts a course straight from common_data.start_kind or hands the pad
// to the one handler that belongs to sel->mode. Settings are written directly into common_data and
// the current Private_info, while the name buffer is copied back when a course is started from the
// screen.
const u64 game_select_class_size = sizeof(Game_select);

// Starting a course ends this state with the data reload; only the common
// part of the state record is touched.
static void select_start_play(Game* game, s32 scene) { game_next_play(reinterpret_cast<Game_play*>(game), scene); }

// The token pasting needs a literal number, and that number is also the scene, so row i starts
// scene i.
#define COURSE(i) {sel_label_##i, select_start_play, i}
// Indexed directly by course number. A row left out would be zero-filled, which the users of the
// table tolerate: a null label prints null_label and a null start function does nothing.
const Select_course nf_tbl[SELECT_COURSE_NUM] = {
    COURSE(0),  COURSE(1),  COURSE(2),  COURSE(3),  COURSE(4),  COURSE(5),  COURSE(6),  COURSE(7),  COURSE(8),
    COURSE(9),  COURSE(10), COURSE(11), COURSE(12), COURSE(13), COURSE(14), COURSE(15), COURSE(16), COURSE(17),
    COURSE(18), COURSE(19), COURSE(20), COURSE(21), COURSE(22), COURSE(23), COURSE(24), COURSE(25), COURSE(26),
    COURSE(27), COURSE(28), COURSE(29), COURSE(30), COURSE(31), COURSE(32), COURSE(33), COURSE(34), COURSE(35),
    COURSE(36), COURSE(37), COURSE(38), COURSE(39), COURSE(40), COURSE(41), COURSE(42), COURSE(43), COURSE(44),
    COURSE(45), COURSE(46), COURSE(47), COURSE(48), COURSE(49), COURSE(50), COURSE(51), COURSE(52),
};

const u8* const select_wait_messages[12] = {sel_wait_0, sel_wait_1, sel_wait_2, sel_wait_3,
                                            sel_wait_4, sel_wait_5, sel_wait_6, sel_wait_7,
                                            sel_wait_8, sel_wait_9, sel_wait_10, sel_wait_11};
const u8* const select_weather_names[5] = {sel_weather_0, sel_weather_1, sel_weather_2, sel_weather_3,
                                           sel_weather_4};
static const u8* const sex_names[2] = {sel_sex_0, sel_sex_1};
static const u8* const face_names[8] = {sel_face_0, sel_face_1, sel_face_2, sel_face_3,
                                        sel_face_4, sel_face_5, sel_face_6, sel_face_7};
static const char* const weekday_names[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
// Indexed by month - 1, so December wraps round to share its value with January and February.
static const s32 month_to_season[12] = {3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
static const u8 null_label[] = "**Null**";

static const char* text(const u8* bytes) { return reinterpret_cast<const char*>(bytes); }
// Brings value into 0 to count - 1 for a positive count. The C++ remainder keeps the sign of the
// dividend, hence the second step: wrap(-1, 53) is -1, then 52.
static s32 wrap(s32 value, s32 count) { return ((value % count) + count) % count; }

// Inverse of fcode2data, with the subtraction wrapping in a byte: code 200 is stored as 312 - 256
// = 56, and 56 - 112 wraps back to 200.
u8 data2fcode(u8 data) { return data == 0 ? 32 : static_cast<u8>(data - 112); }
u8 fcode2data(u8 code) { return code == 32 ? 0 : static_cast<u8>(code + 112); }

// May be null, so every user checks the result before touching the player.
static Private_info* current_player(void) { return common_data.now_private; }

// Seconds since midnight, taken from now_time: 13:05:09 gives 46800 + 300 + 9 = 47109. Both ways
// of starting a course call this first, so the value matches any edit made to the time on this
// screen.
static void set_now_sec(void) {
    const lbRTC_time& t = common_data.time.now_time;
    common_data.time.now_sec = t.hour * 3600 + t.min * 60 + t.sec;
}

// Out-of-range numbers are dropped here, which matters for select_pass, where the number comes
// from outside this screen.
static void start_course(Game_select* sel, s32 course) {
    if (course < 0 || course >= SELECT_COURSE_NUM) return;
    const Select_course& entry = nf_tbl[course];
    if (entry.start != nullptr) entry.start(&sel->game, entry.scene);
}

// ---------------------------------------------------------------- construction

void select_cleanup(Game*) {}

void select_init(Game* game) {
    Game_select* sel = reinterpret_cast<Game_select*>(game);
    game->exec = select_main;
    game->cleanup = select_cleanup;
    sel->mode = SELECT_MODE_LIST;
    // Row 10 is the last panel row, so the first pad down in the panel wraps to row 0.
    sel->option_cursor = 10;
    sel->step_accum = 0;
    // A speed of zero tells select_course that no direction is being held, so the first stick tilt
    // counts as a fresh press.
    sel->step_speed = 0;
    initView(&sel->view, game->graph);
    sel->view.flags = 10;
    Private_info* priv = current_player();
    for (int i = 0; i < PLAYER_NAME_LEN; i++) {
        // Without a player the buffer is filled with spaces, which are stored as 0.
        sel->name_buf[i] = fcode2data(priv != nullptr ? priv->personal_id.player_name[i] : 32);
    }
    // The remainder keeps a remembered value inside the table. The cursor and the top line are
    // restored together, so the list reopens at the same scroll position.
    sel->course_no = common_data.select_last_course_no % SELECT_COURSE_NUM;
    sel->top_no = common_data.select_last_top_no % SELECT_COURSE_NUM;
    SetGameFrame(1);
    common_data.submenu_first = 0;
    // Entering the screen overwrites the current player's loan, even if no course is started
    // afterwards.
    if (priv != nullptr) priv->loan = 1000;
    mNpc_ClearEventNpc();
    mNpc_ClearMaskNpc();
    mFI_SetClimate(0);
    common_data.last_scene_no = 0;
}

// ---------------------------------------------------------------- moving

static void select_pass(Game_select* sel) {
    set_now_sec();
    start_course(sel, common_data.start_kind);
    // Clearing the code makes this a single start. A number of 53 or more starts nothing but is
    // cleared too, so the next frame falls through to the normal screen.
    common_data.start_kind = -1;
}

static void select_start_proc(Game_select* sel) {
    set_now_sec();
    start_course(sel, sel->course_no);
    // Remembered for the next select_init, which restores both values.
    common_data.select_last_course_no = static_cast<u16>(sel->course_no);
    common_data.select_last_top_no = static_cast<u16>(sel->top_no);
    Private_info* priv = current_player();
    if (priv != nullptr) {
        // The name goes back through the inverse conversion, so the 0 bytes in the buffer become
        // spaces again.
        for (int i = 0; i < PLAYER_NAME_LEN; i++) priv->personal_id.player_name[i] = data2fcode(sel->name_buf[i]);
    }
}

// A starts a course from the list alone; in the set-up panel A changes the option under the
// cursor, so START is required there. A result of 1 tells the caller to skip the rest of its input
// for this frame.
static s32 select_check_start(Game_select* sel) {
    const bool go = sel->mode == SELECT_MODE_LIST ? (chkTrigger(BUTTON_START) || chkTrigger(BUTTON_A))
                                                  : chkTrigger(BUTTON_START) != 0;
    if (!go) return 0;
    select_start_proc(sel);
    return 1;
}

// Scrolls the list by one line when the cursor reaches its first or last visible line, so that the
// neighbouring course stays in view. It moves a single line per call and so relies on the cursor
// moving by one course at a time. With top 0 the last line is 14: stepping down to course 14 makes
// the top 1.
void select_adjust_top_no(Game_select* sel, s32 course, s32 direction) {
    const s32 top = sel->top_no;
    const s32 bottom = (top + SELECT_LIST_LINES - 1) % SELECT_COURSE_NUM;
    bool at_edge;
    if (top < bottom) {
        at_edge = course <= top || course >= bottom;
    } else {
        // The window runs over the end of the table. With top 45 the last line is (45 + 14) % 53 =
        // 6, so courses 45 to 52 and 0 to 6 are visible, and the test catches both edges and the
        // hidden courses between them.
        at_edge = bottom <= course && course <= top;
    }
    // Stepping up from course 0 with top 0 gives course 52, which counts as an edge, and the top
    // wraps to 52 as well.
    if (at_edge) sel->top_no = wrap(top + direction, SELECT_COURSE_NUM);
}

// Collects movement until it amounts to SELECT_STEP (32) either way, then moves the cursor by
// exactly one course, however large the step was. The remainder is thrown away.
void select_course_step(Game_select* sel, s32 step) {
    sel->step_accum += step;
    if (sel->step_accum < SELECT_STEP && sel->step_accum > -SELECT_STEP) return;
    sAdo_SysTrgStart(1);
    const s32 direction = sel->step_accum <= 0 ? -1 : 1;
    sel->course_no = wrap(sel->course_no + direction, SELECT_COURSE_NUM);
    select_adjust_top_no(sel, sel->course_no, direction);
    // Sets the pace for a held direction: at 6 per frame the pad passes 32 on the sixth frame
    // (36), and the stick, at double speed, on the third.
    sel->step_speed = 6;
    sel->step_accum = 0;
}

static void step_up_pressed(Game_select* sel) {
    // Movement left over from the other direction would swallow the press: with 10 collected, a
    // step of -32 gives -22 and the cursor would stay put.
    if (sel->step_accum > 0) sel->step_accum = 0;
    select_course_step(sel, -SELECT_STEP);
    // Replaces the 6 just set by select_course_step, so the first repeat comes late: 32 frames at
    // 1 per frame on the pad, or 16 on the stick at 2 per frame.
    sel->step_speed = 1;
}

static void step_down_pressed(Game_select* sel) {
    if (sel->step_accum < 0) sel->step_accum = 0;
    select_course_step(sel, SELECT_STEP);
    sel->step_speed = 1;
}

// The pad takes precedence over the stick, and up over down. Fresh presses are tested before held
// buttons because a fresh press moves at once, while a held one merely adds to the collected
// movement.
static void select_course(Game_select* sel) {
    if (chkTrigger(BUTTON_DUP)) {
        step_up_pressed(sel);
    } else if (chkButton(BUTTON_DUP)) {
        select_course_step(sel, -sel->step_speed);
    } else if (chkTrigger(BUTTON_DDOWN)) {
        step_down_pressed(sel);
    } else if (chkButton(BUTTON_DDOWN)) {
        select_course_step(sel, sel->step_speed);
    } else {
        const s32 stick = getJoystick_Y();
        if (sel->step_speed == 0) {
            if (stick > 0) step_up_pressed(sel);
            else if (stick < 0) step_down_pressed(sel);
        } else if (stick == 0) {
            // The speed returns to zero here, with the stick centred and neither pad direction
            // down. Until then a tilted stick is treated as held and not as a new press.
            sel->step_speed = 0;
        } else if (stick > 0) {
            select_course_step(sel, -2 * sel->step_speed);
        } else {
            select_course_step(sel, 2 * sel->step_speed);
        }
    }
}

void select_move_main(Game_select* sel) {
    if (select_check_start(sel)) return;
    // The return keeps the same frame's input from also moving the list.
    if (chkTrigger(BUTTON_DRIGHT)) {
        sel->mode = SELECT_MODE_SETUP;
        return;
    }
    select_course(sel);
}

static void select_check_A_button(Game_select* sel) {
    Private_info* priv = current_player();
    switch (sel->option_cursor) {
    case 3: {  // next weather, heavy
        const s32 kind = common_data.weather;
        // Kinds -1 to 3 step to the next one and anything else restarts at 0, so the cycle stays
        // within the five names of select_weather_names.
        const s16 next = static_cast<s16>(kind >= -1 && kind <= 3 ? kind + 1 : 0);
        common_data.weather = next;
        common_data.weather_intensity = 3;
        // The saved byte holds the kind in its high four bits and the intensity in its low four:
        // kind 2 gives 2 * 16 + 3 = 35, or 0x23. It has to agree with the two fields set above.
        common_data.save.save.saved_weather = static_cast<u8>(next * 16 + 3);
        break;
    }
    case 4:
        if (priv != nullptr) priv->sex = static_cast<s8>((priv->sex + 1) % 2);
        break;
    case 5:
        if (priv != nullptr) priv->face = static_cast<s8>((priv->face + 1) % 8);
        break;
    case 6:
        common_data.player_bee_swell = common_data.player_bee_swell ? 0 : 1;
        break;
    case 7:
        common_data.player_decoy_flag = common_data.player_decoy_flag ? 0 : 1;
        break;
    case 9:
        if (priv != nullptr) {
            mTM_set_renew_time(&priv->sunburn.last_changed, &common_data.time.now_time);
            // The rank runs from 0 to 8 and then returns to 0.
            priv->sunburn.rank = static_cast<s8>(priv->sunburn.rank + 1 > 8 ? 0 : priv->sunburn.rank + 1);
            priv->sunburn.rankdown_days = 2;
        }
        break;
    default:
        break;
    }
}

// 1 when pad left ended the frame's step.
static s32 select_move_cursol(Game_select* sel) {
    if (chkTrigger(BUTTON_DLEFT)) {
        sel->mode = SELECT_MODE_LIST;
        return 1;
    }
    if (chkTrigger(BUTTON_DUP)) {
        sel->option_cursor = sel->option_cursor == 0 ? SELECT_OPTION_NUM - 1 : sel->option_cursor - 1;
    } else if (chkTrigger(BUTTON_DDOWN)) {
        sel->option_cursor = sel->option_cursor == SELECT_OPTION_NUM - 1 ? 0 : sel->option_cursor + 1;
    }
    return 0;
}

// The order matters: a start request wins over everything, and the cursor moves before A is read,
// so pressing down and A together changes the row just reached.
void select_move_setup(Game_select* sel) {
    if (select_check_start(sel)) return;
    if (select_move_cursol(sel)) return;
    if (chkTrigger(BUTTON_A)) select_check_A_button(sel);
}

// The press-and-repeat of modes 2 and 3: +1 for pad up, -1 for pad down
// (scaled by 10 while B is held), on the press and then 21 frames later and
// every sixth frame.
static s32 repeat_step(Game_select* sel, u16 plus_button, u16 minus_button) {
    s32 d = 0;
    if (chkTrigger(minus_button)) {
        // The press loads a count 22 steps away from the firing point: from -16 up to 6 takes 22
        // held frames. Firing resets the count to 0, so later repeats need 6. The plus button
        // mirrors this from 16 down to -6.
        sel->repeat_count = -16;
        d = -1;
    } else if (chkTrigger(plus_button)) {
        sel->repeat_count = 16;
        d = 1;
    } else if (chkButton(minus_button)) {
        sel->repeat_count++;
        if (sel->repeat_count >= 6) {
            sel->repeat_count = 0;
            d = -1;
        }
    } else if (chkButton(plus_button)) {
        sel->repeat_count--;
        if (sel->repeat_count <= -6) {
            sel->repeat_count = 0;
            d = 1;
        }
    }
    // Applied last, so B scales the first press and the repeats alike and leaves a frame without a
    // step at 0.
    if (chkButton(BUTTON_B)) d *= 10;
    return d;
}

// Returns 0 for Sunday to 6 for Saturday, matching weekday_names. 6 April 2001 is 461 days after
// the base date, and (461 + 6) % 7 = 5, a Friday.
static s32 weekday_of(const lbRTC_time& t) {
    // Days since 2000-01-01, a Saturday.
    auto days_from_civil = [](s32 y, s32 m, s32 d) {
        // January and February count as the end of the previous year, which puts the leap day last
        // and keeps the month lengths regular.
        y -= m <= 2;
        const s32 era = (y >= 0 ? y : y - 399) / 400;
        const s32 yoe = y - era * 400;
        // Day of the year counted from 1 March: for 6 April, (153 * 1 + 2) / 5 = 31 days of March,
        // plus 5, gives 36.
        const s32 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const s32 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    };
    const s32 days = days_from_civil(t.year, t.month, t.day) - days_from_civil(2000, 1, 1);
    // Dates before 2000 give negative day counts, which wrap handles. The 6 stands for the
    // Saturday of the base date.
    return wrap(days + 6, 7);
}

// Edits now_time in place, one field at a time, so there is no way to cancel. While clock_live is
// 1 each change is also passed to lbRTC_SetTime, and again on leaving.
void select_move_time_set(Game_select* sel) {
    lbRTC_time& t = common_data.time.now_time;
    if (chkTrigger(BUTTON_A) || chkTrigger(BUTTON_START)) {
        sel->mode = SELECT_MODE_SETUP;
        if (common_data.time.clock_live == 1) lbRTC_SetTime(&t);
        return;
    }
    if (chkTrigger(BUTTON_DLEFT)) {
        sel->time_cursor = wrap(sel->time_cursor - 1, 5);
        return;
    }
    if (chkTrigger(BUTTON_DRIGHT)) {
        sel->time_cursor = wrap(sel->time_cursor + 1, 5);
        return;
    }
    const s32 d = repeat_step(sel, BUTTON_DUP, BUTTON_DDOWN);
    switch (sel->time_cursor) {
    case 0: {
        s32 year = t.year + d;
        // Keeps the year within 1901 to 2099, a span of 199 years: 2099 + 1 becomes 1901, and 1901
        // - 1 becomes 2099. Tenfold steps carry over too, so 2095 + 10 becomes 1906.
        if (year >= 2100) year -= 199;
        if (year <= 1900) year += 199;
        t.year = static_cast<u16>(year);
        break;
    }
    case 1: {
        // Months count from 1 but wrap works from 0, hence the shift down and back up.
        t.month = static_cast<u8>(wrap(t.month - 1 + d, 12) + 1);
        common_data.time.season = month_to_season[t.month - 1];
        const s32 days = lbRTC_GetDaysByMonth(t.year, t.month);
        // A shorter month pulls the day back, so 31 January moved on by one month lands on the
        // last day of February.
        if (t.day > days) t.day = static_cast<u8>(days);
        break;
    }
    case 2: {
        const s32 days = lbRTC_GetDaysByMonth(t.year, t.month);
        // The modulus is one more than the month's length, so 0 marks a step over either end. In a
        // 30-day month 30 + 1 gives 0 and becomes 1, while 1 - 1 gives 0 and becomes 30.
        s32 r = wrap(t.day + d, days + 1);
        if (r == 0) r = d > 0 ? 1 : days;
        t.day = static_cast<u8>(r);
        break;
    }
    case 3:
        // Any step back from 0 stops at 23, even the tenfold one, where wrap alone would give 14.
        // Minutes do the same with 59.
        t.hour = static_cast<u8>(t.hour == 0 && d < 0 ? 23 : wrap(t.hour + d, 24));
        break;
    case 4:
        t.min = static_cast<u8>(t.min == 0 && d < 0 ? 59 : wrap(t.min + d, 60));
        break;
    default:
        break;
    }
    if (d != 0) {
        // Computed after the switch because year, month and day all affect it.
        t.weekday = static_cast<u8>(weekday_of(t));
        if (common_data.time.clock_live == 1) lbRTC_SetTime(&t);
    }
}

void select_move_cloth_sel(Game_select* sel) {
    if (chkTrigger(BUTTON_A) || chkTrigger(BUTTON_START)) {
        sel->mode = SELECT_MODE_SETUP;
        return;
    }
    // Pad down moves on, pad up back.
    const s32 d = repeat_step(sel, BUTTON_DDOWN, BUTTON_DUP);
    Private_info* priv = current_player();
    if (priv == nullptr) return;
    // Works on an offset from 0x2401 that the loops bring into 0 to 254, so the cloth stays within
    // 0x2401 to 0x24FF and stepping past the last one returns to the first.
    s32 n = priv->cloth - 0x2401 + d;
    while (n < 0) n += 255;
    while (n > 254) n -= 255;
    priv->cloth = static_cast<u16>(0x2401 + n);
}

// A pending start code bypasses the screen altogether. Otherwise one handler runs per frame, so a
// button that changes the mode is not read again by the new mode in that frame.
void select_move(Game_select* sel) {
    if (common_data.start_kind >= 0) {
        select_pass(sel);
        return;
    }
    switch (sel->mode) {
    case SELECT_MODE_LIST:
        select_move_main(sel);
        break;
    case SELECT_MODE_SETUP:
        select_move_setup(sel);
        break;
    case SELECT_MODE_TIME:
        select_move_time_set(sel);
        break;
    case SELECT_MODE_CLOTH:
        select_move_cloth_sel(sel);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- drawing

static void print_at(gfxprint* p, s32 column, s32 row, const u8* bytes) {
    gfxprint_locate8x8(p, column, row);
    // The text is passed as an argument, so a percent sign in a label is printed and not taken as
    // a format.
    gfxprint_printf(p, "%s", text(bytes));
}

static void select_print_course_list(Game_select* sel, gfxprint* p) {
    // Fades the cursor's red towards pink while the panel has the focus.
    const s32 c = sel->mode != SELECT_MODE_LIST ? 120 : 20;
    for (s32 i = 0; i < SELECT_LIST_LINES; i++) {
        const s32 course = (sel->top_no + i) % SELECT_COURSE_NUM;
        if (course == sel->course_no) gfxprint_color(p, 255, c, c, 255);
        else gfxprint_color(p, 200, 200, 55, 255);
        const u8* label = nf_tbl[course].label;
        print_at(p, 5, 4 + i, label != nullptr ? label : null_label);
    }
}

static void select_print_clock(gfxprint* p) {
    lbRTC_time t;
    lbRTC_GetTime(&t);
    gfxprint_locate8x8(p, 23, 7);
    gfxprint_printf(p, "%04d/%02d/%02d", t.year, t.month, t.day);
    gfxprint_locate8x8(p, 33, 7);
    // The check keeps a weekday outside 0 to 6 from indexing past the names.
    gfxprint_printf(p, "<%s>", t.weekday < 7 ? weekday_names[t.weekday] : "---");
    gfxprint_locate8x8(p, 28, 8);
    gfxprint_printf(p, "%02d:%02d", t.hour, t.min);
}

static void select_print_row(Game_select*, gfxprint* p, s32 row) {
    const Private_info* priv = current_player();
    switch (row) {
    case 0:
        print_at(p, 23, 6, sel_row_rtc);
        break;
    case 1:
        select_print_clock(p);
        break;
    case 2:
        print_at(p, 23, 9, sel_row_step);
        break;
    case 3: {
        const s32 kind = common_data.weather;
        gfxprint_locate8x8(p, 23, 10);
        // The row text is itself the format string, so it must hold conversions that match the
        // arguments. This applies to the other rows printed this way too.
        gfxprint_printf(p, text(sel_row_weather), text(kind >= 0 && kind < 5 ? select_weather_names[kind] : null_label));
        break;
    }
    case 4:
        gfxprint_locate8x8(p, 23, 11);
        // The masks here and in the face row keep the index inside the name tables whatever value
        // is stored.
        gfxprint_printf(p, text(sel_row_sex), text(priv != nullptr ? sex_names[priv->sex & 1] : null_label));
        break;
    case 5:
        gfxprint_locate8x8(p, 23, 12);
        gfxprint_printf(p, text(sel_row_face), text(priv != nullptr ? face_names[priv->face & 7] : null_label));
        break;
    case 6:
        print_at(p, 23, 13, common_data.player_bee_swell ? sel_row_swell_on : sel_row_swell_off);
        break;
    case 7:
        print_at(p, 23, 14, common_data.player_decoy_flag ? sel_row_decoy_on : sel_row_decoy_off);
        break;
    case 8:
        gfxprint_locate8x8(p, 23, 15);
        // Shown as 1 to 255, since the first cloth is 0x2401.
        gfxprint_printf(p, text(sel_row_cloth), priv != nullptr ? priv->cloth - 0x2400 : 0);
        break;
    case 9:
        gfxprint_locate8x8(p, 23, 16);
        if (priv != nullptr) {
            gfxprint_printf(p, text(sel_row_sunburn), priv->sunburn.rank, priv->sunburn.last_changed.month,
                            priv->sunburn.last_changed.day);
        }
        break;
    case 10:
        gfxprint_locate8x8(p, 23, 17);
        gfxprint_printf(p, text(sel_row_event), text(sel_event_name));
        break;
    default:
        break;
    }
}

// Must run after the panel rows, because it prints the edited value again in another colour over
// the same cells. The clock row reads the RTC, whereas this reads now_time, the copy being edited.
static void select_print_highlight(Game_select* sel, gfxprint* p) {
    const lbRTC_time& t = common_data.time.now_time;
    if (sel->mode == SELECT_MODE_TIME) {
        gfxprint_color(p, 255, 180, 180, 255);
        // Column and row of each field inside the clock text: the date starts at column 23, so the
        // month falls at 23 + 4 digits + 1 slash = 28 and the day at 31.
        static const s32 where[5][2] = {{23, 7}, {28, 7}, {31, 7}, {28, 8}, {31, 8}};
        const s32 f = wrap(sel->time_cursor, 5);
        gfxprint_locate8x8(p, where[f][0], where[f][1]);
        const s32 values[5] = {t.year, t.month, t.day, t.hour, t.min};
        gfxprint_printf(p, f == 0 ? "%04d" : "%02d", values[f]);
    } else if (sel->mode == SELECT_MODE_CLOTH) {
        gfxprint_color(p, 255, 180, 180, 255);
        select_print_row(sel, p, 8);
    }
}

static void select_draw_main(Game_select* sel, gfxprint* p) {
    gfxprint_color(p, 255, 155, 150, 255);
    print_at(p, 12, 2, sel_title);
    select_print_course_list(sel, p);
    gfxprint_color(p, 200, 200, 55, 255);
    print_at(p, 26, 4, sel_setup);
    for (s32 row = 0; row < SELECT_OPTION_NUM; row++) {
        if (row != sel->option_cursor) gfxprint_color(p, 255, 255, 55, 255);
        else if (sel->mode != SELECT_MODE_LIST) gfxprint_color(p, 120, 120, 255, 255);
        else gfxprint_color(p, 180, 180, 255, 255);
        select_print_row(sel, p, row);
    }
    select_print_highlight(sel, p);
}

static void select_draw_wait(Game_select*, gfxprint* p) {
    gfxprint_color(p, 255, 255, 255, 255);
    s32 index = static_cast<s32>(fqrand() * 12.0f);
    // Guards the table index should the scaled random number fall outside 0 to 11.
    if (index < 0 || index > 11) index = 0;
    print_at(p, 10, 15, select_wait_messages[index]);
}

// Room the text needs in the opaque list: its colour and set-up commands.
#define SELECT_TEXT_ROOM 0x2000

void select_draw(Game_select* sel) {
    Graph* graph = sel->game.graph;
    gfx_buf_append(gfx_buf_bg(graph), 0xDB060000u, 0);
    gfx_buf_append(gfx_buf_opaque(graph), 0xDB060000u, 0);
    DisplayList_initialize(graph, 0, 0, 0, nullptr);
    View_rect screen = {0, 240, 0, 320};
    setScissorView(&sel->view, &screen);
    showView(&sel->view, 15);
    rect_moji(graph);

    THA_GA* opaque = gfx_buf_opaque(graph);
    // Checked before the printer opens, since printing writes straight into the list's free space.
    // If the room is missing the text is given up for this frame.
    if (opaque->tha.start == nullptr || THA_GA_getFreeBytes(opaque) < SELECT_TEXT_ROOM) {
        gfx_buf_crash(opaque);
        return;
    }
    gfxprint printer;
    // The printer is an uninitialised local, so its flags hold no defined value until this line.
    printer.flags = 0;
    gfxprint_init(&printer);
    gfxprint_open(&printer, THA_GA_getHeadPtr(opaque));
    if (sel->game.doing) select_draw_main(sel, &printer);
    else select_draw_wait(sel, &printer);
    // Closing the printer gives the position after the text. Without storing it, later commands
    // would overwrite what was printed.
    THA_GA_setHeadPtr(opaque, gfxprint_close(&printer));
    gfxprint_cleanup(&printer);
}

void select_main(Game* game) {
    Game_select* sel = reinterpret_cast<Game_select*>(game);
    select_move(sel);
    select_draw(sel);
    game_debug_draw_last(game, game->graph);
    game_draw_last(game->graph);
}
