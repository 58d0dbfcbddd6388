// The records and constants of m_notice.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "save/m_save_counts.h"

#define mNtc_TEXT_LEN 96
#define mNtc_LINE_BREAK 0xCD
#define mNtc_AUTO_NUM 43
#define mNtc_NO_DATE 0xFFFF
#define mNtc_FISH_NUM 5

// One notice (118 bytes of the save image).
struct mNtc_board_data {
    u8 text[mNtc_TEXT_LEN];  // spaces after the text; 0xCD breaks a line
    u8 unused[14];
    lbRTC_time time;  // all 0xFF: a free notice
};
static_assert(sizeof(mNtc_board_data) == 118, "notice record size");
static_assert(__builtin_offsetof(mNtc_board_data, time) == 110, "notice time");

// One automatic notice: its kind and its date (month x 256 + day).
struct mNtc_auto_nwrite_c {
    u16 kind;
    u16 date;
};

// A (year, list index) place in the automatic-notice calendar.
struct mNtc_nwrite_pos {
    u16 year;
    s32 idx;
};

// A fishing-tourney day (year, month, day).
struct mNtc_fish_day {
    u16 year;
    u8 month;
    u8 day;
};

// The chosen notices in slots[5]: a list index, or -1 - n for fishing day n;
// the first filled slot (5 when none).
struct mNtc_choice {
    s32 kind[5];    // list index, or -1 for a fishing day
    u16 year[5];
    s32 fish[5];    // fishing-day index when a fishing day
    s32 first;      // first filled slot; 5 none
};
