// Mushrooms beside the town's grown trees in the mushroom season.
#pragma once
#include "m_field_info.h"

// Declares the free functions that set, count, share out and clear mushrooms, plus a pair turning
// an lbRTC_time into packed bytes and back. lbRTC_time appears here only behind pointers, so this
// forward declaration is enough for the header.
struct lbRTC_time;

void mMsr_SetMushroom(xyz_t pos);
void mMsr_FirstClearMushroom(void);
void mMsr_Mushtime2Rtc(lbRTC_time* time, const u8* packed);
void mMsr_Rtc2MushTime(u8* packed, const lbRTC_time* time);
s32 mMsr_CheckMushroomDay(void);
void mMsr_Set15Minites(lbRTC_time* out, const lbRTC_time* time);
s32 mMsr_GetFirstClearMushroomNum(const lbRTC_time* a, const lbRTC_time* b);
s32 mMsr_GetMushroomNum(const lbRTC_time* stored, const lbRTC_time* now, s32 new_day);
void mMsr_SetShareNum(s32* shares, const s32* counts, s32 blocks, s32 wanted);
void mMsr_ClearMushrooms(s32 m, s32 bx, s32 bz);
s32 mMsr_GetBlockSetAbleMushroomTreeNum(const Item_no* grid);
void mMsr_SetMushroomNum(s32 n, s32 bx, s32 bz);
