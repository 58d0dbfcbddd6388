// The calendar: builds the pages of three years once at opening from the
// owner's record, then leafs through them, shows a day's events and opens
// the owner's diary, read-only for other players and refused when locked.
#include "m_calendar_ovl.h"
#include "m_submenu_programs.h"

#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_font.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"
#include "save/m_land.h"
#include "services/lb_rtc.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "submenu/m_calendar.h"
#include "villagers/m_mail.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

namespace {

constexpr u16 SE_OPEN = 380;
constexpr u16 SE_CLOSE = 381;
constexpr u16 SE_PAGE = 95;
constexpr u16 SE_MOVE = 1;
constexpr s32 WARNING_DIARY_LOCKED = 19;

// A yearly event on a fixed date. kind is the number used to look up the name and the owner's
// mark, so the rows for kinds 16, 1 and 19 must keep the dates that m_calendar.cpp tests their
// flags on.
struct Fixed_day {
    u8 month, day, kind;
};
// One row per day: an event lasting several days, such as kind 7 on April 5-7, is repeated. Rows
// are laid in order, which is also the order a day's events are listed in.
const Fixed_day fixed_day_table[16] = {{1, 1, 0},   {2, 2, 13},   {4, 1, 3},    {4, 5, 7},    {4, 6, 7},  {4, 7, 7},
                                       {4, 22, 9},  {5, 1, 10},   {7, 4, 15},   {8, 12, 16},  {8, 21, 1}, {10, 31, 21},
                                       {11, 11, 19}, {12, 1, 23}, {12, 23, 25}, {12, 31, 26}};

// The n-th given weekday of a month (0 is Sunday) plus added days. {11, 1, 1, 1, 18} is the day
// after November's first Monday, so it falls on the 2nd to the 8th.
struct Weekday_day {
    u8 month, n, weekday, added, kind;
};
const Weekday_day weekday_table[8] = {{5, 2, 0, 0, 5},  {6, 2, 5, 0, 2},  {6, 3, 0, 0, 11}, {9, 1, 1, 0, 24},
                                      {10, 2, 1, 0, 14}, {11, 1, 1, 1, 18}, {11, 4, 4, 0, 27}, {11, 4, 4, 1, 6}};

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_CALENDAR]; }
Calendar_Overlay* work_of(Submenu* submenu) { return submenu->overlay->calendar_ovl; }
const lbRTC_time& now() { return common_data.time.now_time; }

// A cell packs the day into its low five bits and the colour class into the top three; day 0 is an
// empty cell. Day 15 of class 2 is 2 * 32 + 15 = 79.
s32 cell_day(u8 cell) { return cell & 0x1F; }
s32 cell_class(u8 cell) { return cell >> 5; }
u8 make_cell(s32 day, s32 cls) { return static_cast<u8>((cls << 5) | (day & 0x1F)); }

// Eases a value toward a target as the menus do; true once it is there.
bool ease(f32* value, f32 target) {
    add_calc(value, target, 0.4f, 37.0f, 1.25f);
    // Close enough counts as there, and the value is set to the exact target so that no remainder
    // is carried into the next slide.
    if (std::fabs(*value - target) < 0.1f) {
        *value = target;
        return true;
    }
    return false;
}

void build_month(Calendar_month* page, u16 year, u8 month, s32 owner) {
    std::memset(page, 0, sizeof(*page));
    // The weekday of the 1st is also its cell, since each row starts on Sunday. In a month
    // starting on Wednesday (3), day 5 lands in cell 7, the second row's Sunday.
    const s32 first = lbRTC_Week(year, month, 1);
    const s32 days = lbRTC_GetDaysByMonth(year, month);
    for (s32 d = 1; d <= days; d++) {
        const s32 cell = first + d - 1;
        if (cell >= mCD_CELL_NUM) break;
        page->cells[cell] = make_cell(d, cell % 7 == 0 ? mCD_CLASS_SUNDAY : mCD_CLASS_WEEKDAY);
        // The mark is worked out once here and stored, so later changes to the record do not show
        // until the pages are built again.
        page->marks[cell] = static_cast<u8>(mCD_make_icon(year, month, static_cast<u8>(d), owner));
    }
}

void lay_sundays(Calendar_month* year_pages, s32 month, s32 kind) {
    const Calendar_month* page = &year_pages[month - 1];
    // Steps down the Sunday column. The first cell is empty unless the month starts on a Sunday,
    // hence the test for day 0.
    for (s32 cell = 0; cell < mCD_CELL_NUM; cell += 7) {
        const s32 day = cell_day(page->cells[cell]);
        if (day != 0) mDC_set_event_day_data(year_pages, month, day, kind, mCD_CLASS_EVENT);
    }
}

void lay_year(Calendar_month* year_pages, u16 year, s32 owner) {
    // The pages must be filled first: the steps below look up days and weekdays in the cells, not
    // in the clock services.
    for (u8 m = 1; m <= 12; m++) build_month(&year_pages[m - 1], year, m, owner);
    for (const Fixed_day& f : fixed_day_table) mDC_set_event_day_data(year_pages, f.month, f.day, f.kind, mCD_CLASS_EVENT);
    for (const Weekday_day& w : weekday_table) {
        const s32 day = mDC_weekly_to_day_data(&year_pages[w.month - 1], w.n, w.weekday);
        // A weekday that was not found gives 0 and must be skipped before the addition, or 0 + 1
        // would put the event on the 1st.
        if (day != 0) mDC_set_event_day_data(year_pages, w.month, day + w.added, w.kind, mCD_CLASS_EVENT);
    }
    lay_sundays(year_pages, 6, 12);
    lay_sundays(year_pages, 11, 22);
    mDC_set_event_day_data(year_pages, 3, lbRk_VernalEquinoxDay(year), 8, mCD_CLASS_EVENT);
    mDC_set_event_day_data(year_pages, 9, lbRk_AutumnalEquinoxDay(year), 20, mCD_CLASS_EVENT);
    // The same global day that m_calendar.cpp compares against for kind 4, so the day shown and
    // the day recorded agree.
    mDC_set_event_day_data(year_pages, 7, common_data.july_event_day, 4, mCD_CLASS_EVENT);
    lbRTC_ymd moon{};
    lbRk_HarvestMoonDay(&moon, year);
    if (moon.month >= 1 && moon.month <= 12) mDC_set_event_day_data(year_pages, moon.month, moon.day, 17, mCD_CLASS_EVENT);
    // The owner's birthday keeps the day's colour.
    const lbRTC_ymd& birthday = Save_Get(private_info)[owner].birthday;
    if (birthday.month >= 1 && birthday.month <= 12) {
        s32 month = birthday.month, day = birthday.day;
        // A birthday on February 29 is shown on March 1 in years with a 28-day February; otherwise
        // no cell would hold it and it would be missing.
        if (month == 2 && day == 29 && lbRTC_GetDaysByMonth(year, 2) == 28) {
            month = 3;
            day = 1;
        }
        mDC_set_event_day_data(year_pages, month, day, 28, mCD_CLASS_KEEP);
    }
    // Which listed events the owner took part in.
    for (u8 m = 1; m <= 12; m++) {
        // Runs after all events are laid, because it goes over each page's finished list.
        Calendar_month* page = &year_pages[m - 1];
        for (s32 i = 0; i < page->event_count; i++) {
            const u8 day = static_cast<u8>(cell_day(page->cells[page->events[i][0]]));
            const u8 kind = page->events[i][1];
            // A birthday has no event mark of its own, so having played on that day counts as
            // taking part.
            const bool taken = kind == 28 ? mCD_visiter_chk(owner, m, day) != 0
                                          : mCD_calendar_event_check(year, m, day, owner, kind) != 0;
            // The top bit marks an event as taken; the kinds laid here go no higher than 28, so it
            // is free. The drawing tests it for the stamp, and mDC_set_string masks it off before
            // looking up the name.
            if (taken) page->events[i][1] = static_cast<u8>(kind | 0x80);
        }
    }
}

// The day's event list, name and colour all derive from the selected cell, so the selection is
// changed through here to keep them in step.
void select_cell(Calendar_Overlay* cd, s32 cell) {
    cd->cell_selected = static_cast<u8>(cell);
    mDC_set_disp_table(cd);
}

void log_page(const Calendar_Overlay* cd) { pc_log("[PC] calendar: page %d\n", cd->page_shown); }

}  // namespace

// ---- pages ----
s32 mDC_weekly_to_day_data(const Calendar_month* page, s32 n, s32 weekday) {
    if (weekday < 0 || weekday > 6) return 0;
    s32 found = 0;
    for (s32 cell = weekday; cell < mCD_CELL_NUM; cell += 7) {
        const s32 day = cell_day(page->cells[cell]);
        // Empty cells before the 1st do not count. In a month starting on Wednesday, the Sunday
        // column holds nothing, 5, 12 and 19, so the third Sunday is the 19th. 0 means there is no
        // such day.
        if (day == 0) continue;
        if (++found == n) return day;
    }
    return 0;
}

// Finds the cell that holds a day, or -1 when the month has no such day; callers check for that
// before they index.
s32 mDC_day_to_day_data(const Calendar_month* page, s32 day) {
    if (day < 1 || day > 31) return -1;
    for (s32 cell = 0; cell < mCD_CELL_NUM; cell++) {
        if (cell_day(page->cells[cell]) == day) return cell;
    }
    return -1;
}

void mDC_set_event_day_data(Calendar_month* year_pages, s32 month, s32 day, s32 kind, s32 cls) {
    if (month < 1 || month > 12) return;
    Calendar_month* page = &year_pages[month - 1];
    const s32 cell = mDC_day_to_day_data(page, day);
    if (cell < 0) return;
    // Colouring comes before the check for a full list, so a day past the limit still shows as an
    // event day. mCD_CLASS_KEEP adds the event without touching the colour.
    if (cls != mCD_CLASS_KEEP) page->cells[cell] = make_cell(cell_day(page->cells[cell]), cls);
    if (page->event_count >= mCD_PAGE_EVENT_MAX) return;
    page->events[page->event_count][0] = static_cast<u8>(cell);
    page->events[page->event_count][1] = static_cast<u8>(kind);
    page->event_count++;
}

void mCD_make_calendar_data(Calendar_Overlay* cd, s32 owner) {
    const lbRTC_time& t = now();
    cd->owner = owner;
    // Page 0 is January of last year, and twelve pages follow for each year. The drawing gets year
    // and month back from a page number as base_year + index / 12 and index % 12.
    cd->base_year = static_cast<u16>(t.year - 1);
    for (s32 k = 0; k < 3; k++) lay_year(&cd->pages[12 * k], static_cast<u16>(t.year - 1 + k), owner);
    // This year's January is page 12, so March gives 3 + 11 = 14.
    cd->current_page = static_cast<u8>(t.month + 11);
    cd->page_shown = cd->current_page;
    Calendar_month* page = &cd->pages[cd->current_page];
    const s32 cell = mDC_day_to_day_data(page, t.day);
    // Done after the events are laid, so today's colour replaces a Sunday's or an event's.
    if (cell >= 0) page->cells[cell] = make_cell(t.day, mCD_CLASS_TODAY);
}

// ---- day view ----
void mDC_set_string(Calendar_Overlay* cd) {
    // On a day without events the old name stays in event_name; the drawing does not show it while
    // the count is 0.
    if (cd->day_event_count == 0) return;
    u8 buf[mCD_NAME_LEN];
    // The name is a fixed-length field filled up with spaces, not a terminated string.
    std::memset(buf, ' ', sizeof(buf));
    const s32 kind = cd->day_events[cd->event_shown] & 0x7F;
    s32 at = 0;
    if (kind == 4) {
        mLd_CopyLandName(buf, Save_Get(land_name));
        // The event's name goes straight after the town's, and the room left for it shrinks by the
        // same length.
        at = mMl_strlen(buf, LAND_NAME_LEN, ' ');
    }
    mSC_get_event_name_str(buf + at, mCD_NAME_LEN - at, kind);
    std::memcpy(cd->event_name, buf, sizeof(buf));
    cd->arrow_x = 98.0f;
    // Restarts the arrow's blink from dark whenever another event is shown.
    cd->blink_timer = 0.0f;
    cd->arrow_alpha = 0;
}

void mDC_set_disp_table(Calendar_Overlay* cd) {
    std::memset(cd->day_events, 0, sizeof(cd->day_events));
    cd->day_event_count = 0;
    // Must be reset before mDC_set_string, which uses it as an index into the new list.
    cd->event_shown = 0;
    const Calendar_month* page = &cd->pages[cd->page_shown];
    for (s32 i = 0; i < page->event_count && cd->day_event_count < mCD_DAY_EVENT_MAX; i++) {
        // Entries are copied whole, taken bit included, in the order they were laid. The list
        // stops at mCD_DAY_EVENT_MAX.
        if (page->events[i][0] == cd->cell_selected) cd->day_events[cd->day_event_count++] = page->events[i][1];
    }
    mDC_set_string(cd);
    cd->class_selected = static_cast<u8>(cell_class(page->cells[cd->cell_selected]));
}

// ---- stick ----
void mCD_stick_direction(f32 magnitude, s16 angle, u8* dir, u8* side) {
    // 8 means no direction. It also covers the gaps between the four accepted sectors, so a
    // diagonal push does nothing.
    u8 d = 8;
    if (magnitude >= 0.2f) {
        const s32 a = angle;
        // This sector lies across the point where the 16-bit angle wraps from 0x7FFF to -0x8000,
        // so it needs a test at each end. The other sectors are plain ranges.
        if (a < -0x7000 || a >= 0x7000) {
            d = 0;
        } else if (a >= -0x5000 && a <= -0x3001) {
            d = 6;
        } else if (a >= -0x1000 && a <= 0x0FFF) {
            d = 4;
        } else if (a >= 0x3000 && a <= 0x4FFF) {
            d = 2;
        }
    }
    *dir = d;
    *side = (d == 0 || d == 1 || d == 7) ? 0 : (d >= 3 && d <= 5) ? 4 : 8;
}

static void mCD_stick_area_check(Calendar_Overlay* cd) {
    f32 magnitude = 0.0f;
    s16 angle = 0;
    // Without a running game the stick reads as centred, which comes out as 8 for both direction
    // and side.
    if (gamePT != nullptr) {
        magnitude = gamePT->mcon.magnitude;
        angle = gamePT->mcon.angle;
    }
    mCD_stick_direction(magnitude, angle, &cd->stick_dir, &cd->stick_side);
}

// ---- play states ----
static void start_turn(Calendar_Overlay* cd, Menu_info* info, s32 steps, bool forward) {
    // The number of pages to pass, counting the one that starts now.
    cd->steps_left = static_cast<u8>(steps);
    cd->state = forward ? mCD_STATE_TURN_ON : mCD_STATE_TURN_BACK;
    // The shown page becomes the new one at once and starts one page width to the side. The
    // drawing puts the old page 320 units away from it, at 0, so nothing jumps on the first frame.
    info->position[0] = forward ? 320.0f : -320.0f;
    cd->page_shown = static_cast<u8>(cd->page_shown + (forward ? 1 : -1));
    sAdo_SysTrgStart(SE_PAGE);
}

static void mCD_MVPL_select(Submenu* submenu, Menu_info* info, Calendar_Overlay* cd) {
    const s32 trigger = submenu->overlay->trigger;
    if (trigger & (mSM_TRIG_B | mSM_TRIG_START)) {
        submenu->overlay->chg_base_proc(info, 4);
        sAdo_SysTrgStart(SE_CLOSE);
    } else if (cd->stick_side == 0) {
        // The limit of 11 pages keeps every reachable page and its neighbours inside the 36. In
        // January (page 12) the earliest is 1, and in December (page 23) the latest is 34.
        if (cd->page_shown > cd->current_page - 11) start_turn(cd, info, 1, false);
    } else if (cd->stick_side == 4) {
        if (cd->page_shown < cd->current_page + 11) start_turn(cd, info, 1, true);
    } else if (trigger & mSM_TRIG_UP) {
        // Returns to the current month by turning through every page between: from page 17 to page
        // 14 is three turns back.
        if (cd->page_shown < cd->current_page) {
            start_turn(cd, info, cd->current_page - cd->page_shown, true);
        } else if (cd->page_shown > cd->current_page) {
            start_turn(cd, info, cd->page_shown - cd->current_page, false);
        }
    } else if (trigger & mSM_TRIG_A) {
        cd->state = mCD_STATE_TO_DAY;
        sAdo_SysTrgStart(SE_PAGE);
        // Both panels are put at their starting places, as mCD_MVPL_chg moves them from wherever
        // they stand.
        cd->month_panel = 0.0f;
        cd->day_panel = -100.0f;
    }
}

static void mCD_MVPL_mv(Submenu*, Menu_info* info, Calendar_Overlay* cd) {
    f32* x = &info->position[0];
    bool done;
    // The last page eases to a stop; the pages before it pass at a steady 37 units a frame.
    if (cd->steps_left <= 1) {
        done = ease(x, 0.0f);
    } else if (*x > 0.0f) {
        *x -= 37.0f;
        done = *x <= 0.0f;
    } else {
        *x += 37.0f;
        done = *x >= 0.0f;
    }
    if (!done) return;
    // One page has arrived. The turn ends when none are left, and the stick and buttons are read
    // again from the next frame.
    if (cd->steps_left > 0) cd->steps_left--;
    if (cd->steps_left == 0) {
        *x = 0.0f;
        cd->state = mCD_STATE_SELECT;
        log_page(cd);
        return;
    }
    // The next page starts a full width away, plus whatever the last step overshot. Going on from
    // 320, nine steps reach -13 and the next page starts at 307, so the speed stays even.
    sAdo_SysTrgStart(SE_PAGE);
    if (cd->state == mCD_STATE_TURN_BACK) {
        *x -= 320.0f;
        cd->page_shown--;
    } else {
        *x += 320.0f;
        cd->page_shown++;
    }
}

static void mCD_MVPL_chg(Submenu*, Menu_info*, Calendar_Overlay* cd) {
    const bool to_day = cd->state == mCD_STATE_TO_DAY;
    // Both results are taken before they are combined; with the calls inside the && the second
    // panel would wait for the first.
    const bool a = ease(&cd->day_panel, to_day ? 0.0f : -100.0f);
    const bool b = ease(&cd->month_panel, to_day ? -100.0f : 0.0f);
    if (!(a && b)) return;
    if (!to_day) {
        cd->state = mCD_STATE_SELECT;
        return;
    }
    cd->state = mCD_STATE_DAY;
    const Calendar_month* page = &cd->pages[cd->page_shown];
    // The day view opens on today in the current month and on the 1st in any other.
    const s32 day = cd->page_shown == cd->current_page ? now().day : 1;
    const s32 cell = mDC_day_to_day_data(page, day);
    select_cell(cd, cell < 0 ? 0 : cell);
}

static void open_diary(Submenu* submenu, Menu_info* info, Calendar_Overlay* cd) {
    s32 mode;
    if (cd->owner == common_data.player_no) {
        mode = 0;
    } else if (Save_Get(private_info)[cd->owner].calendar.diary_locked != 0) {
        // Another player's locked diary: refused with the warning.
        pc_log("[PC] warning: %d\n", WARNING_DIARY_LOCKED);
        // The state stays mCD_STATE_DAY and the calendar stays in place, so it goes on with the
        // same day once the warning leaves.
        mSM_open_submenu(submenu, mSM_OVL_WARNING, WARNING_DIARY_LOCKED, 0);
        info->proc_status = mSM_OVL_PROC_WAIT;
        return;
    } else {
        mode = 1;
    }
    // The calendar slides off while the diary opens. The last argument is the month shown, counted
    // from 0.
    cd->state = mCD_STATE_ESCAPE;
    mSM_open_submenu_new2(submenu, mSM_OVL_DIARY, mode, cd->owner, nullptr, cd->page_shown % 12);
}

static void mCD_MVPL_day(Submenu* submenu, Menu_info* info, Calendar_Overlay* cd) {
    const s32 trigger = submenu->overlay->trigger;
    const Calendar_month* page = &cd->pages[cd->page_shown];
    const s32 cell = cd->cell_selected;
    const s32 day = cell_day(page->cells[cell]);
    if (trigger & mSM_TRIG_B) {
        cd->state = mCD_STATE_TO_MONTH;
        sAdo_SysTrgStart(mSM_SE_REFUSE);
        cd->day_panel = 0.0f;
        cd->month_panel = -100.0f;
    } else if (trigger & mSM_TRIG_A) {
        open_diary(submenu, info, cd);
    } else if (trigger & mSM_TRIG_LEFT) {
        // Day 1 is the first filled cell, so any later day has a filled cell to its left.
        if (day > 1) {
            select_cell(cd, cell - 1);
            sAdo_SysTrgStart(SE_MOVE);
        }
    } else if (trigger & mSM_TRIG_RIGHT) {
        // The index limit comes first so that cell + 1 stays inside the page; the last cell in use
        // is 36, for day 31 of a month starting on Saturday. An empty cell there means the month
        // has ended.
        if (cell <= 35 && cell_day(page->cells[cell + 1]) != 0) {
            select_cell(cd, cell + 1);
            sAdo_SysTrgStart(SE_MOVE);
        }
    } else if (trigger & mSM_TRIG_UP) {
        // With several events on the day, up and down go through those first and change the day
        // only at the end of the list.
        if (cd->day_event_count > 1 && cd->event_shown > 0) {
            cd->event_shown--;
            mDC_set_string(cd);
            sAdo_SysTrgStart(SE_MOVE);
        } else if (day > 7) {
            select_cell(cd, cell - 7);
            sAdo_SysTrgStart(SE_MOVE);
        }
    } else if (trigger & mSM_TRIG_DOWN) {
        if (cd->day_event_count > 1 && cd->event_shown + 1 < cd->day_event_count) {
            cd->event_shown++;
            mDC_set_string(cd);
            sAdo_SysTrgStart(SE_MOVE);
        } else if (cell <= 29 && cell_day(page->cells[cell + 7]) != 0) {
            select_cell(cd, cell + 7);
            sAdo_SysTrgStart(SE_MOVE);
        }
    }
    cd->blink_timer += 1.0f;
    if (cd->blink_timer >= 60.0f) cd->blink_timer = 0.0f;
    // A triangle wave over 60 frames: timer 15 gives half strength (127), 30 gives the full 255
    // and 45 gives half again.
    const f32 t = (cd->blink_timer - 30.0f) / 30.0f;
    f32 alpha = t <= 0.0f ? 255.0f * (1.0f + t) : 255.0f * (1.0f - t);
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 255.0f) alpha = 255.0f;
    cd->arrow_alpha = static_cast<u8>(alpha);
}

static void mCD_MVPL_escape(Submenu*, Menu_info* info, Calendar_Overlay* cd) {
    if (!ease(&info->position[1], 300.0f)) return;
    // Off the screen the calendar is put in the status in which it is no longer drawn, until
    // mCD_calendar_ovl_move sees the window on top leaving.
    info->proc_status = mSM_OVL_PROC_OBEY;
    cd->state = mCD_STATE_DAY;
}

static void mCD_MVPL_entrance(Submenu*, Menu_info* info, Calendar_Overlay* cd) {
    if (!ease(&info->position[1], 0.0f)) return;
    cd->state = mCD_STATE_DAY;
}

static void mCD_move_Play(Submenu* submenu, Menu_info* info) {
    typedef void (*Proc)(Submenu*, Menu_info*, Calendar_Overlay*);
    // Indexed by the state, so the order must follow the mCD_STATE_ values. The two page turns
    // share one function, and so do the two panel changes.
    static const Proc procs[8] = {mCD_MVPL_select, mCD_MVPL_mv,  mCD_MVPL_mv,     mCD_MVPL_chg,
                                  mCD_MVPL_chg,    mCD_MVPL_day, mCD_MVPL_escape, mCD_MVPL_entrance};
    Calendar_Overlay* cd = work_of(submenu);
    if (cd->state < 8) procs[cd->state](submenu, info, cd);
}

// Waits for the window opened on top to start sliding out to its end.
static bool child_leaving(Submenu* submenu, const Menu_info* info) {
    // With no valid window on top there is nothing to wait for; answering true keeps the calendar
    // from being stuck.
    if (info->next_kind <= mSM_OVL_NONE || info->next_kind >= mSM_OVL_NUM) return true;
    const Menu_info* child = &submenu->overlay->menu_info[info->next_kind];
    // True from the start of the child's slide out, so the calendar can come back while the child
    // is still moving away.
    return child->proc_status == mSM_OVL_PROC_MOVE && child->next_proc_status == mSM_OVL_PROC_END;
}

void mCD_calendar_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Calendar_Overlay* cd = work_of(submenu);
    mCD_stick_area_check(cd);
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: submenu->overlay->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mCD_move_Play(submenu, info); break;
        case mSM_OVL_PROC_WAIT:
            // The calendar never left its place in this case, so play simply goes on in the state
            // it had.
            if (child_leaving(submenu, info)) info->proc_status = mSM_OVL_PROC_PLAY;
            break;
        case mSM_OVL_PROC_OBEY:
            if (child_leaving(submenu, info)) {
                info->proc_status = mSM_OVL_PROC_PLAY;
                // The calendar had slid off before the child took over, so it starts again from
                // the same height and eases back in.
                info->position[1] = 300.0f;
                cd->state = mCD_STATE_ENTRANCE;
            }
            break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

// ---- program ----
void mCD_calendar_ovl_init(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Calendar_Overlay* cd = work_of(submenu);
    sAdo_SysTrgStart(SE_OPEN);
    submenu->overlay->chg_base_proc(info, 5);
    // The work record may be fresh memory or left from an earlier opening, so it is cleared before
    // anything reads it.
    std::memset(cd, 0, sizeof(*cd));
    const s32 owner = info->param2;
    const lbRTC_time t = now();
    // The owner can be someone other than the current player, and mCD_calendar_wellcome_on tidies
    // the current player's record alone. Both run before the pages are built, so dropped marks do
    // not appear and today's does.
    mCD_calendar_check_delete(owner, t.year, t.month, t.day);
    mCD_calendar_wellcome_on();
    mCD_make_calendar_data(cd, owner);
    cd->state = mCD_STATE_SELECT;
    cd->month_panel = 0.0f;
    cd->day_panel = -100.0f;
    log_page(cd);
}

void mCD_calendar_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mCD_calendar_ovl_move;
    submenu->overlay->draw_proc = mCD_calendar_ovl_draw;
}

// The calendar cannot open: it slides out again at once.
static void refuse(Submenu* submenu, const char* why) {
    pc_log("[PC] calendar: %s\n", why);
    submenu->overlay->chg_base_proc(info_of(submenu), 4);
    // The calendar's own move and draw functions are not installed: the move function uses the
    // work record without testing it, and here it can be null.
    mSM_placeholder_set_proc(submenu);
}

void mCD_calendar_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    const s32 owner = info_of(submenu)->param2;
    // Checked before any work is done, because building the pages indexes the players' saved data
    // by owner directly.
    if (owner < 0 || owner >= PLAYER_NUM) {
        refuse(submenu, "no such owner; not opened");
        return;
    }
    // A work record that is still there is used again; mCD_calendar_ovl_init clears it in either
    // case.
    if (ovl->calendar_ovl == nullptr) {
        void* work = brevik_malloc(sizeof(Calendar_Overlay));
        if (work == nullptr) {
            refuse(submenu, "no room for the calendar's work record");
            return;
        }
        ovl->calendar_ovl = static_cast<Calendar_Overlay*>(work);
    }
    mCD_calendar_ovl_init(submenu);
    mCD_calendar_ovl_set_proc(submenu);
}

void mCD_calendar_ovl_destruct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->calendar_ovl != nullptr) brevik_free(ovl->calendar_ovl);
    // Null tells the drawing to stop and the next construct to allocate again; a pointer left here
    // would be taken for a live record.
    ovl->calendar_ovl = nullptr;
}
