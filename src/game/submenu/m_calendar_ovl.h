// The calendar (menu kind 28): three years of month pages of a house owner's
// calendar with the town's events, the owner's birthday and the marks of the
// days played and the events taken part in; a day view names a day's events
// and opens the owner's diary.
#pragma once
#include "m_submenu.h"

#define mCD_PAGE_NUM 36
#define mCD_CELL_NUM 37
#define mCD_PAGE_EVENT_MAX 20
#define mCD_DAY_EVENT_MAX 6
#define mCD_NAME_LEN 66

// Colour classes of a cell (bits 5-7); class 5 lays an event keeping the
// day's colour.
enum { mCD_CLASS_EMPTY, mCD_CLASS_WEEKDAY, mCD_CLASS_SUNDAY, mCD_CLASS_EVENT, mCD_CLASS_TODAY, mCD_CLASS_KEEP };

// Play states.
enum {
    mCD_STATE_SELECT,
    mCD_STATE_TURN_ON,
    mCD_STATE_TURN_BACK,
    mCD_STATE_TO_DAY,
    mCD_STATE_TO_MONTH,
    mCD_STATE_DAY,
    mCD_STATE_ESCAPE,
    mCD_STATE_ENTRANCE
};

struct Calendar_month {
    u8 cells[mCD_CELL_NUM];  // 7 x row + column (0 Sunday): bits 0-4 day, 5-7 class
    u8 marks[mCD_CELL_NUM];  // 0 none, 1 played, 2 took part in an event
    u8 events[mCD_PAGE_EVENT_MAX][2];  // (cell, kind); bit 7 of the kind: taken part
    u8 event_count;
};

struct Calendar_Overlay {
    Calendar_month pages[mCD_PAGE_NUM];  // last year, this year, next year
    f32 month_panel;  // 0 shown, -100 hidden
    f32 day_panel;
    f32 arrow_x;
    f32 blink_timer;
    u8 day_events[mCD_DAY_EVENT_MAX];
    u8 event_shown;
    u8 day_event_count;
    u8 event_name[mCD_NAME_LEN];
    u8 arrow_alpha;
    u8 state;
    u8 page_shown;
    u8 cell_selected;
    u8 class_selected;
    u8 current_page;
    u8 steps_left;
    u8 stick_dir;   // 0 left, 2 up, 4 right, 6 down, 8 none or between
    u8 stick_side;  // 0 left, 4 right, 8 neither
    s32 owner;      // the player whose calendar is shown
    u16 base_year;  // the year of the first page
};

// Builds the 36 pages of the owner's calendar for now's year.
void mCD_make_calendar_data(Calendar_Overlay* cd, s32 owner);
// The day of the n-th day-holding cell of a weekday's column; 0 when none.
s32 mDC_weekly_to_day_data(const Calendar_month* page, s32 n, s32 weekday);
// The cell that holds a day; -1 when none.
s32 mDC_day_to_day_data(const Calendar_month* page, s32 day);
// Lays an event on a day of a month (1-12) of the pages of one year.
void mDC_set_event_day_data(Calendar_month* year_pages, s32 month, s32 day, s32 kind, s32 cls);
// Collects the selected cell's events and sets the shown name.
void mDC_set_disp_table(Calendar_Overlay* cd);
void mDC_set_string(Calendar_Overlay* cd);
// Stick direction and side from a magnitude and a 16-bit angle.
void mCD_stick_direction(f32 magnitude, s16 angle, u8* dir, u8* side);

// The pictures, into the menu list: a page (0-35; others draw nothing) with
// its origin at (x, y), the month view's panel and the day view's panel at
// height y.
struct Graph;
void mCD_set_base_dl(Graph* graph, const Calendar_Overlay* cd, s32 index, f32 x, f32 y);
void mCD_set_hyoji_dl(Graph* graph, const Calendar_Overlay* cd, f32 y);
void mCD_set_hyoji2_dl(Graph* graph, f32 y);

void mCD_calendar_ovl_init(Submenu* submenu);
void mCD_calendar_ovl_move(Submenu* submenu);
void mCD_calendar_ovl_draw(Submenu* submenu, Game_play* play);
