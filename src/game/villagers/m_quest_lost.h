// The lost-item quest outside the talk: the client's item placed in town away
// from the player, picked up, handed to the police or taken away, and the
// quest record following each of those.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "player_records/m_personal_id.h"

enum { mQst_LOST_FIRST = 0x2501, mQst_LOST_LAST = 0x2508, mQst_LOST_COND = 8 };

inline bool mQst_IsLostItem(u16 item) { return item >= mQst_LOST_FIRST && item <= mQst_LOST_LAST; }

s32 mQst_GetLostOwnerName(u8* name, u16 item);
s32 mQst_CheckLostItemPos_bk(const u16* items, const u32* cols);
s32 mQst_SetLostItem_bk(u16* item, s32 block_x, s32 block_z);
s32 mQst_CheckLostItemPos(s32 block_x, s32 block_z);
s32 mQst_SetLostItem(u16* item, s32 block_x, s32 block_z);
void mQst_SetLostCondition(u16 item, s32 slot);
s32 mQst_SetLostCondition_menu(void);
void mQst_KeepLostQuest(u16 item);
void mQst_ClearLostQuest(void);
void mQst_SetLostAfterRecovery(const Personal_id* player);
s32 mQst_GetLostBkNum(s32* block_x, s32* block_z);
s32 mQst_CheckLostClearTime(const lbRTC_time* t, const lbRTC_time* now);
