// player_records/: the player's record and identities, pockets, house
// records and item-number conversions. It calls frame, services, the field,
// the villagers, messages and the save layer's town identity.
//
// The player record (`Private_info`, 9,888 bytes of the town save image) and
// the operations on player identities and records.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "m_personal_id.h"
#include "villagers/m_quest.h"
#include "villagers/m_mail.h"

// The records themselves are in player_records/m_private_types.h, which the
// files that read them include.
struct Private_info;
struct Private_map_info;
struct Remail_info;
struct mPr_animal_memory_t;

// Ops on names, identities and records.
void mPr_ClearPlayerName(u8* name);
void mPr_CopyPlayerName(u8* dst, const u8* src);
s32 mPr_NullCheckPlayerName(const u8* name);
s32 mPr_CheckCmpPlayerName(const u8* a, const u8* b);
s32 mPr_GetPlayerName(u8* buf, s32 player_no);
s32 mPr_NullCheckPersonalID(const Personal_id* pid);
void mPr_ClearPersonalID(Personal_id* pid);
void mPr_ClearAnyPersonalID(Personal_id* pid, s32 count);
void mPr_CopyPersonalID(Personal_id* dst, const Personal_id* src);
s32 mPr_CheckCmpPersonalID(const Personal_id* a, const Personal_id* b);
s32 mPr_CheckPrivate(const Personal_id* pid);
s32 mPr_CheckCmpPrivate(const Private_info* a, const Private_info* b);
s32 mPr_GetPrivateIdx(const Personal_id* pid);
// The current player's state flags (bit 0x1: the passenger of the last trip
// from home was the masked cat; 0x2: met her on the train); none: 0.
u32 mPr_visit_flag_get(void);
void mPr_visit_flag_set(u32 flags);
// The current player's fortune: told now (kind 0 none, 1-5), its date and
// whether one is set, and its end.
void mPr_destiny_set(u8 kind);
s32 mPr_destiny_get(s32* year, s32* month, s32* day);
void mPr_destiny_clear(void);
void mPr_ClearPrivateBirthday(lbRTC_ymd* birthday);
void mPr_ClearAnimalMemory(mPr_animal_memory_t* memory);
void mPr_ClearPrivateInfo(Private_info* priv);
void mPr_InitPrivateInfo(Private_info* priv);
void mPr_CopyPrivateInfo(Private_info* dst, const Private_info* src);
Private_info* mPr_GetForeignerP(void);
s32 mPr_LoadPak_and_SetPrivateInfo2(void* ignored, s32 player_no);
s32 mPr_GetRandomFace(void);
s32 mPr_GetRandomOriginalFace(void);
u16 mPr_GetRandomCloth(s32 sex);
void mPr_SetNowPrivateCloth(void);
void mPr_RandomSetPlayerData_title_demo(void);
void mPr_AddFirstJobHint(Private_info* priv);
s32 mPr_GetFirstJobHintTime(const Private_info* priv);
s32 mPr_CheckFirstJobHint(const Private_info* priv);
void mPr_StartSetCompleteTalkInfo(void);
void mPr_SetCompleteTalk(u8* bits, s32 kind);
s32 mPr_GetCompleteTalk(u8 bits, s32 kind);
void mPr_SetFishCompleteTalk(void);
void mPr_SetInsectCompleteTalk(void);
s32 mPr_CheckFishCompleteTalk(s32 player_no);
s32 mPr_CheckInsectCompleteTalk(s32 player_no);
s32 mPr_GetTalkPermission(u8 bits, s32 kind);
s32 mPr_GetFishCompTalkPermission(void);
s32 mPr_GetInsectCompTalkPermission(void);
void mPr_ClearMapInfo(Private_map_info* map, s32 count);
void mMsm_ClearRecord(u8* museum_mail);
void mNpc_ClearRemail(Remail_info* remail);

extern Private_info g_foreigner_private;
