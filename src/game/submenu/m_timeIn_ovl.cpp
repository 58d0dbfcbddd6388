// The time input: the player sets the game clock at once, or leaves a pending
// time for the start of the game, stepping each field within the calendar;
// its window, weekday plate and clock hands from the disc's models.
#include "m_timeIn_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"
#include "submenu_neighbours.h"

#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "pc_port_services.h"
#include "save/start_neighbours.h"
#include "sound/s_audio.h"
#include "frame/data_objects.h"
#include "pc_data_objects.h"

#include <cstring>

// Keeps the five entered fields in one static overlay, which the constructor links to the submenu
// before init fills it from the running clock or from a pending time moved forward. Each frame the
// move handler turns triggers into a field step, a cursor move or the closing, and the draw
// handler only reads the same fields. The hands hold a minute count of their own: they show the
// old time until the cursor reaches the end button, then run forward with input held off until
// they agree with the fields. Closing turns the fields into a full date for the clock or for the
// pending time.
TimeIn_Overlay ti_ovl_data;

static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_TIMEIN]; }

// Morning and afternoon share the dial, so 13:05 gives 785 - 720 = 65, the same as 1:05. The
// result stays in 0-719, the range hand_min uses, and the two can be compared directly.
u16 mTI_get_now_min(const TimeIn_Overlay* ti) {
    s32 m = ti->values[mTI_SEL_HOUR] * 60 + ti->values[mTI_SEL_MINUTE];
    if (m >= 720) m -= 720;
    return static_cast<u16>(m);
}

void mTI_change_rtctime(const TimeIn_Overlay* ti, lbRTC_time* out) {
    out->year = static_cast<u16>(2000 + ti->values[mTI_SEL_YEAR]);
    out->month = static_cast<u8>(ti->values[mTI_SEL_MONTH]);
    out->day = static_cast<u8>(ti->values[mTI_SEL_DAY]);
    out->hour = static_cast<u8>(ti->values[mTI_SEL_HOUR]);
    out->min = static_cast<u8>(ti->values[mTI_SEL_MINUTE]);
    out->sec = 0;
    // The weekday is worked out from the date just written to out, so the year, month and day must
    // be set before this line.
    out->weekday = static_cast<u8>(lbRTC_Week(out->year, out->month, out->day));
}

static bool valid(const u16* v) {
    lbRTC_time t{};
    t.year = static_cast<u16>(2000 + v[mTI_SEL_YEAR]);
    t.month = static_cast<u8>(v[mTI_SEL_MONTH]);
    t.day = static_cast<u8>(v[mTI_SEL_DAY]);
    t.hour = static_cast<u8>(v[mTI_SEL_HOUR]);
    t.min = static_cast<u8>(v[mTI_SEL_MINUTE]);
    // The year has its own range check because only 1 to 99 may be entered; a 0 is refused here
    // whatever the calendar check says of 2000.
    return v[mTI_SEL_YEAR] >= 1 && v[mTI_SEL_YEAR] <= 99 && lbRTC_IsValidTime(&t);
}

// The step is made on a copy, repaired if it leaves the calendar, and only then written back. A
// sel outside the five fields, such as the end button, changes nothing.
void mTI_step_value(TimeIn_Overlay* ti, s32 sel, s32 dir) {
    if (sel < 0 || sel >= mTI_SEL_END) return;
    u16 v[5];
    std::memcpy(v, ti->values, sizeof(v));
    if (dir > 0) {
        v[sel]++;
        // The year skips 0 in both directions: 99 goes on to 1, and below 1 goes back to 99.
        if (sel == mTI_SEL_YEAR && v[sel] == 100) v[sel] = 1;
    } else {
        // The fields are unsigned, so a 0 must be caught before the decrement or it would turn
        // into 65535. Only the hour and minute can rest at 0, and they wrap to 23 and 59 here.
        if (v[sel] > 0) {
            v[sel]--;
            if (sel == mTI_SEL_YEAR && v[sel] == 0) v[sel] = 99;
        } else if (sel == mTI_SEL_HOUR) {
            v[sel] = 23;
        } else if (sel == mTI_SEL_MINUTE) {
            v[sel] = 59;
        }
    }
    if (!valid(v)) {
        const bool month_ok = v[mTI_SEL_MONTH] >= 1 && v[mTI_SEL_MONTH] <= 12;
        if (sel == mTI_SEL_YEAR) {
            // A year step only breaks the date when it leaves 29 February for a common year: from
            // 29 February 2024 a step up gives 28 February 2025.
            v[mTI_SEL_DAY] = 28;
        } else if ((sel == mTI_SEL_MONTH && month_ok) || (sel == mTI_SEL_DAY && dir < 0)) {
            // Counting down from 31 finds the last day of the month. It serves a month step that
            // leaves the day too high (31 March down gives 28 or 29 February) and a day step below
            // 1 (1 April down gives 30 April).
            v[mTI_SEL_DAY] = 31;
            while (v[mTI_SEL_DAY] > 1 && !valid(v)) v[mTI_SEL_DAY]--;
        } else if (dir > 0) {
            // Going over the top wraps to the field's lowest value: 1 for month 13 or a day past
            // the month's end, 0 for hour 24 or minute 60.
            v[sel] = (sel == mTI_SEL_MONTH || sel == mTI_SEL_DAY) ? 1 : 0;
        } else if (sel == mTI_SEL_MONTH) {
            v[sel] = 12;
            // December has 31 days: any day kept is valid.
        }
    }
    std::memcpy(ti->values, v, sizeof(v));
}

void mTI_timeIn_ovl_init(Submenu* submenu) {
    TimeIn_Overlay* ti = submenu->overlay->timeIn_ovl;
    Menu_info* info = info_of(submenu);
    lbRTC_time start;
    if (common_data.time_pending) {
        // The pending time moves on with the clock: the time passed since it
        // was entered, in whole days as well as hours, minutes and seconds.
        lbRTC_time now;
        lbRTC_GetTime(&now);
        start = common_data.time_entered;
        const lbRTC_time& at = common_data.time_entered_clock;
        s32 days = lbRTC_GetIntervalDays(&at, &now);
        s32 secs = (now.hour * 3600 + now.min * 60 + now.sec) - (at.hour * 3600 + at.min * 60 + at.sec);
        // A negative clock difference means the last day is not yet full, so one day is borrowed.
        // Entered at 23:00 and read at 01:00 with a day count of 1, the difference is -79200 s; it
        // becomes 7200 s and 0 days, which is two hours.
        if (secs < 0) {
            secs += 86400;
            days--;
        }
        if (days > 0) lbRTC_Add_DD(&start, days);
        if (secs > 0) lbRTC_Add_ss(&start, secs);
    } else {
        lbRTC_GetTime(&start);
    }
    u16 year;
    if (start.year >= 2100) {
        year = 99;
        // The year in start is clamped along with the field, since start is kept as start_time.
        // Otherwise the comparison on closing would see a change the player never made.
        start.year = 2099;
    } else if (start.year > 2000) {
        year = static_cast<u16>(start.year % 100);
    } else {
        year = 1;
        start.year = 2001;
    }
    ti->values[mTI_SEL_YEAR] = year;
    ti->values[mTI_SEL_MONTH] = start.month;
    ti->values[mTI_SEL_DAY] = start.day;
    ti->values[mTI_SEL_HOUR] = start.hour;
    ti->values[mTI_SEL_MINUTE] = start.min;
    ti->start_time = start;
    s32 hm = start.min + start.hour * 60;
    if (hm >= 720) hm -= 720;
    // The hands begin at the time shown, so they have nothing to run to unless the hour or minute
    // is changed.
    ti->hand_min = static_cast<u16>(hm);
    ti->sel = 0;
    ti->hand_run = 0;
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    info->move_flags = 5;
}

// Moves the hands 12 minutes forward per call, never backward, and lands on the target once it is
// 12 minutes or less ahead. From 710 to a target of 5 the distance is 15, so the hands go to 2,
// and the next call lands on 5. A target 10 minutes behind is 710 ahead and takes 60 calls.
void mTI_set_time(TimeIn_Overlay* ti) {
    const s32 target = mTI_get_now_min(ti);
    s32 next = ti->hand_min + 12;
    if (next > 719) next -= 720;
    const s32 ahead = (target - ti->hand_min + 720) % 720;
    if (ahead > 0 && ahead <= 12) {
        // If the target is this near on the first call of a run, the hands wait one call before
        // landing; hand_started, set below, lets the next call finish. Landing clears hand_run,
        // which gives input back to the player.
        if (ti->hand_started) {
            ti->hand_min = static_cast<u16>(target);
            ti->hand_run = 0;
            sAdo_SysLevStop(10);
            sAdo_SysTrgStart(0x41B);
        }
    } else {
        ti->hand_min = static_cast<u16>(next);
    }
    ti->hand_started = 1;
}

static void mTI_window_close(Submenu* submenu, Menu_info* info, TimeIn_Overlay* ti) {
    submenu->overlay->chg_base_proc(info, 4);
    lbRTC_time t;
    mTI_change_rtctime(ti, &t);
    // With param1 at 1 the clock is set at once and the game's current time is read back from it.
    // Otherwise the time is left pending.
    if (info->param1 == 1) {
        lbRTC_SetTime(&t);
        lbRTC_GetTime(&common_data.time.now_time);
        pc_log("[PC] clock set to %04d-%02d-%02d %02d:%02d\n", t.year, t.month, t.day, t.hour, t.min);
    } else {
        const lbRTC_time& s = ti->start_time;
        // Seconds are left out of the comparison, because an entered time has 0 seconds and the
        // start time may have any. An untouched time is still stored as pending but does not mark
        // the clock as changed.
        if (t.year != s.year || t.month != s.month || t.day != s.day || t.hour != s.hour || t.min != s.min) {
            Save_Set(clock_changed, 1);
        }
        common_data.time_pending = 1;
        common_data.time_entered = t;
        // The clock reading is stored beside the entered time, so that init can later work out how
        // long the entry has been waiting.
        lbRTC_GetTime(&common_data.time_entered_clock);
    }
    sAdo_SysTrgStart(2);
}

static void mTI_move_Play(Submenu* submenu, Menu_info* info) {
    TimeIn_Overlay* ti = submenu->overlay->timeIn_ovl;
    // While the hands run, triggers are dropped, so the fields and with them the target stay fixed
    // until the hands land.
    if (ti->hand_run == 1) {
        mTI_set_time(ti);
        return;
    }
    const s32 trigger = submenu->overlay->trigger;
    // Each direction joins its named trigger with a further bit, and either one counts as a press.
    const s32 left = mSM_TRIG_LEFT | 0x0200, right = mSM_TRIG_RIGHT | 0x0100;
    const s32 up = mSM_TRIG_UP | 0x0800, down = mSM_TRIG_DOWN | 0x0400;
    if (trigger & mSM_TRIG_START) {
        mTI_window_close(submenu, info, ti);
    } else if (trigger & (mSM_TRIG_B | left)) {
        // B only steps back through the fields; on the year it does nothing and does not close the
        // window.
        if (ti->sel > 0) {
            ti->sel--;
            sAdo_SysTrgStart(0x1003);
        }
    } else if (trigger & (mSM_TRIG_A | right)) {
        if (ti->sel == mTI_SEL_END) {
            // On the end button only A confirms. A press to the right is ignored, as there is
            // nothing beyond it.
            if (trigger & mSM_TRIG_A) mTI_window_close(submenu, info, ti);
            return;
        }
        ti->sel++;
        // The hands are compared on the 12-hour dial, so changing 1:00 to 13:00 starts no run.
        if (ti->sel == mTI_SEL_END && ti->hand_min != mTI_get_now_min(ti)) {
            ti->hand_run = 1;
            ti->hand_started = 0;
            sAdo_SysLevStart(10);
        }
        sAdo_SysTrgStart(0x0D);
    } else if ((trigger & (up | down)) && ti->sel != mTI_SEL_END) {
        mTI_step_value(ti, ti->sel, (trigger & up) ? 1 : -1);
        sAdo_SysTrgStart(1);
    }
}

void mTI_timeIn_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: submenu->overlay->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mTI_move_Play(submenu, info); break;
        case mSM_OVL_PROC_END:
            if (info->param1 == 1) mNtc_auto_nwrite_time_ct();
            submenu->overlay->move_End_proc(submenu, info);
            break;
        default: break;
    }
}

// The title and the end button in the game's font code. The Korean text
// layer holds no title of this window under a known key, so the title stays
// the game's own text in every mode (an unknown key would read unrelated
// bytes of the Korean table).
static const u8 chr_table[9] = {0xED, 0x05, 0xC3, 0xC2, 0x00, 0xC1, 0x0D, 0x12, 0x17};
static const u8 chr_table4[3] = {0x04, 0xC1, 0x7C};

// The window's draw mode and model (its background through the tile on
// segment 8), the weekday plate (its picture on segment 8, in the primitive
// and environment colours) with the seven weekday pictures, Sunday first,
// and the clock: its hands' mode, the minute and hour hands and the centre.
mSM_MODEL_OBJECT(tim_win_mode);
mSM_MODEL_OBJECT(tim_win_model);
mSM_MODEL_OBJECT(tim_win_youbiT_model);
alignas(32) u8 tim_win_anime_tex_table[7][mTI_WEEKDAY_TEX_SIZE];
PC_DATA_OBJECT(tim_win_anime_tex_table);
mSM_MODEL_OBJECT(tim_hari_mode);
mSM_MODEL_OBJECT(tim_hari_b1T_model);
mSM_MODEL_OBJECT(tim_hari_b2T_model);
mSM_MODEL_OBJECT(tim_hari_b3T_model);

namespace {
// These are the upper words of display list commands, and the value goes in the lower word. A
// segment command also takes the segment number times four, hence the 8 * 4 below.
constexpr u32 G_PRIMCOLOR = 0xFA000000u;
constexpr u32 G_ENVCOLOR = 0xFB000000u;
constexpr u32 G_SEGMENT = 0xDB060000u;
constexpr u32 G_MTX_MODEL_LOAD = 0xDA380003u;

// Alpha is fixed at 255. Each channel must stay within 0-255 or it spills into its neighbour;
// rgba(255, 225, 225) gives 0xFFE1E1FF.
u32 rgba(u32 r, u32 g, u32 b) { return r << 24 | g << 16 | b << 8 | 255u; }

void mTI_set_frame_dl(Submenu* submenu, Graph* graph, const TimeIn_Overlay* ti, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    mSM_load_plane_matrix(graph, list, x, y, 1.0f, 1.0f);
    mSM_draw_disc_model(list, tim_win_mode);
    const f32* scroll = submenu->overlay->bg_scroll;
    Gfx* tile = tex_scroll2(graph, static_cast<s32>(-4.0f * scroll[0]), static_cast<s32>(-4.0f * scroll[1]), 32, 32);
    gfx_buf_append(list, G_SEGMENT | (8 * 4), gfx_addr(tile));
    mSM_draw_disc_model(list, tim_win_model);
    lbRTC_time t;
    mTI_change_rtctime(ti, &t);
    // Keeps the index inside the seven pictures whatever weekday comes back.
    const s32 weekday = t.weekday < 7 ? t.weekday : 0;
    // Segment 8 is pointed elsewhere only after the window model is in the list. Commands run in
    // list order, so the window still gets the scrolling tile and the plate gets its picture.
    gfx_buf_append(list, G_SEGMENT | (8 * 4), gfx_addr(tim_win_anime_tex_table[weekday]));
    const bool sunday = weekday == 0;
    gfx_buf_append(list, G_PRIMCOLOR, sunday ? rgba(255, 225, 225) : rgba(225, 255, 255));
    gfx_buf_append(list, G_ENVCOLOR, sunday ? rgba(195, 85, 85) : rgba(110, 115, 195));
    mSM_draw_disc_model(list, tim_win_youbiT_model);
}

// One hand of the clock turned clockwise by `turn` of a whole turn.
void hand(Graph* graph, THA_GA* list, const Gfx* model, f32 turn) {
    Matrix_push();
    // A whole turn is 65536 units, negative for clockwise. At three quarters the value is -49152,
    // which wraps to 16384 as a 16-bit angle and is the same direction.
    Matrix_RotateZ(static_cast<s16>(static_cast<s32>(-65536.0f * turn)), 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    // The matrix is restored before the null check, so the stack stays balanced even when no
    // matrix could be made.
    Matrix_pull();
    if (mtx == nullptr) return;
    gfx_buf_append(list, G_MTX_MODEL_LOAD, gfx_addr(mtx));
    mSM_draw_disc_model(list, model);
}

void mTI_set_clock(Graph* graph, const TimeIn_Overlay* ti, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    Matrix_push();
    Matrix_translate(16.0f * (x - 61.0f), 16.0f * (y + 45.0f), 140.0f, 0);
    Matrix_scale(16.0f, 16.0f, 1.0f, 1);
    Matrix_translate(-5.0f, -4.0f, 0.0f, 1);
    mSM_draw_disc_model(list, tim_hari_mode);
    // The b2T model turns once an hour and the b1T model once in twelve. At 3:15 hand_min is 195,
    // which gives 15/60 = 0.25 and 195/720 = 0.27 of a turn.
    hand(graph, list, tim_hari_b2T_model, static_cast<f32>(ti->hand_min % 60) / 60.0f);
    hand(graph, list, tim_hari_b1T_model, static_cast<f32>(ti->hand_min) / 720.0f);
    hand(graph, list, tim_hari_b3T_model, 0.0f);
    Matrix_pull();
}
}  // namespace

void mTI_set_dl(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    const TimeIn_Overlay* ti = submenu->overlay->timeIn_ovl;
    if (ti == nullptr || play == nullptr) return;
    Graph* graph = play->game.graph;
    // The models add y while the texts below subtract it, since text runs down the screen. Both
    // follow the window's slide this way.
    const f32 x = info->position[0], y = info->position[1];
    mTI_set_frame_dl(submenu, graph, ti, x, y);
    mTI_set_clock(graph, ti, x, y);
    submenu->overlay->set_char_matrix_proc(graph);
    Game* game = &play->game;
    mFont_SetLineStrings(game, chr_table, 9, 255, 255, 255, x + 135.0f, 79.0f - y, 0.875f, 0.875f, 255, 0, 0, 0);
    // The places follow the order of the mTI_SEL_ values: the date on the upper row, hour and
    // minute on the lower.
    static const f32 pos[5][2] = {{100, 115}, {143, 115}, {186, 115}, {92, 139}, {125, 139}};
    for (s32 i = 0; i < 5; i++) {
        u8 digits[2];
        mFont_UnintToString(digits, 2, ti->values[i], 2, 0, 1, 0);
        const bool on = ti->sel == i;
        mFont_SetLineStrings(game, digits, 2, on ? 255 : 60, on ? 0 : 90, on ? 0 : 255, x + pos[i][0],
                             pos[i][1] - y, 0.875f, 0.875f, 255, 0, 0, 0);
    }
    const bool on = ti->sel == mTI_SEL_END;
    mFont_SetLineStrings(game, chr_table4, 3, on ? 255 : 60, on ? 0 : 90, on ? 0 : 255, x + 176.0f, 144.0f - y, 0.875f,
                         0.875f, 255, 0, 0, 0);
}

void mTI_timeIn_ovl_draw(Submenu* submenu, Game_play* play) {
    // The return handler draws first, so that this window lies over what it draws.
    info_of(submenu)->return_draw_proc(submenu, play);
    mTI_set_dl(submenu, play);
}

void mTI_timeIn_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mTI_timeIn_ovl_move;
    submenu->overlay->draw_proc = mTI_timeIn_ovl_draw;
}

void mTI_timeIn_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->timeIn_ovl == nullptr) {
        // The static overlay is cleared only when it is not yet linked, but init runs on each
        // construct. The pointer must be set first, because init reads it.
        std::memset(&ti_ovl_data, 0, sizeof(ti_ovl_data));
        ovl->timeIn_ovl = &ti_ovl_data;
    }
    mTI_timeIn_ovl_init(submenu);
    mTI_timeIn_ovl_set_proc(submenu);
}

// The overlay is static, so there is nothing to free. Clearing the pointer makes the next
// construct start from zeroed data.
void mTI_timeIn_ovl_destruct(Submenu* submenu) { submenu->overlay->timeIn_ovl = nullptr; }

// The clock picture's palette, from the disc.
alignas(16) u8 tim_win_newtokei_tex[32];
PC_DATA_OBJECT(tim_win_newtokei_tex);
