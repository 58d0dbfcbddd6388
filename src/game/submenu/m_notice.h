// The town's notice board: the 15 notice records of the save image, writing
// a notice, and the automatic notices the game pins itself (dated town
// events, fishing-tourney results and now and then a villager's hint where
// something is buried).
#pragma once
#include "pc_types.h"
#include "services/lb_rtc.h"

#define mNtc_NOTICE_NUM 15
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

extern const mNtc_auto_nwrite_c auto_nwrite_date_data[mNtc_AUTO_NUM];
extern mNtc_auto_nwrite_c mNtc_auto_nwrite_data[mNtc_AUTO_NUM];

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

mNtc_board_data* mNtc_board(void);
void mNtc_SetInitData(void);
void mNtc_ClearPage(mNtc_board_data* record, s32 count);
s32 mNtc_notice_write_num(void);
void mNtc_notice_write(const mNtc_board_data* record);
s32 mNtc_set_landname_string(u8* buf);
void mNtc_auto_nwrite_time_ct(void);
void mNtc_set_auto_nwrite_data(void);
// The run-time markers of the automatic notices, cleared when the player
// arrives in another town.
void mNtc_clear_visit_markers(void);

// Steps of the automatic notices.
void mNtc_copy_data_list(void);
void mNtc_operate_data_list(u16 year);
void mNtc_sort_data_list(void);
void mNtc_make_auto_nwrite_data_list(u16 year);
s32 mNtc_get_auto_nwrite_data_last_idx(void);
mNtc_nwrite_pos mNtc_set_near_old_nwrite_data(const lbRTC_time* t);
s32 mNtc_get_fishing_day(mNtc_fish_day* out, const lbRTC_time* previous);
lbRTC_time mNtc_set_fishing_term(void);
// The chosen notices in slots[5]: a list index, or -1 - n for fishing day n;
// the first filled slot (5 when none).
struct mNtc_choice {
    s32 kind[5];    // list index, or -1 for a fishing day
    u16 year[5];
    s32 fish[5];    // fishing-day index when a fishing day
    s32 first;      // first filled slot; 5 none
};
mNtc_choice mNtc_decide_nwrite_data(mNtc_nwrite_pos now_pos, const lbRTC_time* previous, const mNtc_fish_day* fish,
                                    s32 fish_count);
void mNtc_check_treasure(void);
