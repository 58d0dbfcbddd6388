// The town's notice board: the 15 notice records of the save image, writing
// a notice, and the automatic notices the game pins itself (dated town
// events, fishing-tourney results and now and then a villager's hint where
// something is buried).
#pragma once
#include "submenu/m_notice_types.h"
#include "pc_types.h"
#include "services/lb_rtc.h"

extern const mNtc_auto_nwrite_c auto_nwrite_date_data[mNtc_AUTO_NUM];
extern mNtc_auto_nwrite_c mNtc_auto_nwrite_data[mNtc_AUTO_NUM];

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
mNtc_choice mNtc_decide_nwrite_data(mNtc_nwrite_pos now_pos, const lbRTC_time* previous, const mNtc_fish_day* fish,
                                    s32 fish_count);
void mNtc_check_treasure(void);
