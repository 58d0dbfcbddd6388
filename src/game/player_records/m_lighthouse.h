// The chief's lighthouse quest: seven nights on which someone must switch
// the lighthouse on, then the results and the reward.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc.h"

// The town-wide quest record (8 bytes of the town image).
struct LightHouse_info {
    u16 year;  // of the start day
    u8 month;
    u8 day;       // 0: no quest
    u8 light;     // bit d: night d was lit
    u8 players;   // bit p: player p started it; bit 4 + p: player p lit it
    u8 cleared;   // bit p: player p was told the result
    u8 pad;
};
static_assert(sizeof(LightHouse_info) == 8, "lighthouse record size");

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
