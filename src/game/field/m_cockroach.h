// Cockroaches in houses left alone for more than a week: each house record
// and island cottage keeps a count and the time of the last visit.
#pragma once
#include "pc_types.h"

struct Home_info;

s32 mCkRh_CorrectGokiCount(s32 n);
void mCkRh_InitGokiSaveData_1Room_ByHomeData(Home_info* home);
void mCkRh_InitGokiSaveData_1Room(s32 house);
void mCkRh_InitGokiSaveData_AllRoom(void);
void mCkRh_InitGokiSaveData_InitNewPlayer(void);
void mCkRh_InitGokiSaveData_IslandPlayerRoom(void* cottage);
void mCkRh_SavePlayTime(s32 player);
void mCkRh_SetGoingOutCottageTime(s32 scene);
void mCkRh_DecideNowGokiFamilyCount(s32 player);
s32 mCkRh_DaysGapCompareWithSaveTime(s32 player);
s32 mCkRh_DaysGapCompareWithCottageSaveTime(const void* cottage);
s32 mCkRh_NowSceneGokiFamilyCount(void);
s32 mCkRh_PlussGokiN_NowRoom(s32 n, s32 scene);
s32 mCkRh_MinusGokiN_NowRoom(s32 n, s32 scene);
void mCkRh_InitCanLookGokiCount(void);
s32 mCkRh_CalcCanLookGokiCount(s32 n);
s32 mCkRh_GetCanLookGokiCount(void);
