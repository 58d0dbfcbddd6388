// The chief's lighthouse quest: seven nights on which someone must switch
// the lighthouse on, then the results and the reward.
#pragma once
#include "player_records/m_lighthouse_types.h"
#include "pc_types.h"
#include "services/lb_rtc.h"

s32 mSC_LightHouse_get_period(const lbRTC_time* t);
s32 mSC_LightHouse_day(const lbRTC_time* t);
s32 mSC_LightHouse_Event_Check(s32 player);
void mSC_LightHouse_Event_Clear(s32 player);
u16 mSC_LightHouse_Event_Present_Item(s32 player);
void mSC_LightHouse_clear_data(void);
s32 mSC_LightHouse_Event_Start(void);
s32 mSC_LightHouse_Talk_After_Check(void);
void mSC_LightHouse_Quest_Start(void);
s32 mSC_LightHouse_Switch_Check(void);
s32 mSC_LightHouse_In_Check(void);
void mSC_LightHouse_Switch_On(void);
void mSC_LightHouse_Delete_Player(s32 player);
s32 mSC_LightHouse_travel_check(void);
