// The town (land) identity as the record modules use it: names, ids and
// whether a player number is a visitor.
#pragma once
#include "pc_types.h"

s32 mLd_CheckThisLand(const u8* name, u16 id);
s32 mLd_NullCheckLandName(const u8* name);
s32 mLd_GetLandName(u8* out);
void mLd_ClearLandName(u8* name);
void mLd_CopyLandName(u8* dst, const u8* src);
s32 mLd_CheckCmpLandName(const u8* a, const u8* b);
s32 mLd_CheckCmpLand(const u8* name_a, u16 id_a, const u8* name_b, u16 id_b);
s32 mLd_CheckId(u16 id);
s32 mLd_PlayerManKindCheckNo(u8 player_no);
s32 mLd_PlayerManKindCheck(void);
// 1 when the current player's home town is the town just left by train.
s32 mLd_CheckCmpLand_trip(void);
// Appends the town suffix (string 484) at `length` of a 72-byte text; the
// new length.
s32 mLd_AddMuraString(u8* text, s32 length);
// The town's name without its trailing spaces, the suffix, then spaces to
// 72 bytes; the length without the spaces.
s32 mLd_GetLandNameStringAddMura(u8* out);
void mLd_SetFreeStrLandMuraName(const u8* name, s32 slot);
u16 mLd_MakeLandId(void);
void mLd_LandInfoInit(void);
void mLd_LandDataInit(void);
void mLd_StartFlagOn(void);
s32 mLd_CheckStartFlag(void);
