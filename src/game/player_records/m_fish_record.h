// The fishing tourneys on the Sundays of June and November: the town's
// records of each tourney day's best catch, the villagers' simulated
// catches, the past tourney dates and the present letters to the winners.
#pragma once
#include "player_records/m_fish_record_types.h"
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "player_records/m_personal_id.h"

// The Korean text that replaces a villager catcher's land name.
enum { mFR_KO_LAND_NAME_STR = 49452 };
// Writes the fixed land name of a villager's catch over the first bytes of
// land_name (LAND_NAME_LEN bytes; in Korean mode the patched text, blanks
// after a shorter one).
void mFR_set_villager_land_name(u8* land_name);
void mEv_fishRecord_set(const Personal_id* holder, s32 size);
s32 mFR_fish_rndsize(s32 size_class);
s32 mFR_make_NpcRecord(s32 hour);
void mEv_fishRecord_holder(Personal_id* holder_out, s32* size_out, const lbRTC_ymd* date);
s32 mEv_fishday(lbRTC_ymd* out5, const lbRTC_time* time);
lbRTC_ymd* mEv_fishday_day(s32 year, s32 month, s32 n);
void mFR_fishmail(void);

void mFR_delete_record(Fish_record* rec);
void mFR_delete_after_record(const lbRTC_time* date);
void mFR_delete_npc_record(const lbRTC_time* date);
Fish_record* mFR_get_record(const lbRTC_time* date);
Fish_record* mFR_get_free_record(void);
Fish_record* mFR_recycle_record(void);
Fish_record* mFR_new_record(const lbRTC_time* date);
void mFR_sort_record(void);
s32 mEv_fishRecord_local(Personal_id* holder_out, s32* size_out, lbRTC_time* time, s32 bar);
void mFR_fishRecord_last_holder(void);
void mFR_GetFishPresentMail(const Fish_record* rec, Mail* mail);
void mFR_Fishmail_send(void);
