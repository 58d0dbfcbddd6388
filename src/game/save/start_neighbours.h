// What the start data calls of the subsystems around it: villagers, players,
// shops and buildings, calendar, letters and mail, declared in one place so
// that the start data and the station saves read none of their owners'
// headers. Each is defined by its owner.
#pragma once
#include "pc_types.h"

struct Game;
struct Private_info;
struct Private_map_info;
struct Animal_info;
struct Mask_cat_info;

// Villagers.
void mNpc_InitNpcAllInfo(s32 malloc_flag);
void mNpc_SetRemoveAnimalNo(u8* remove_no, Animal_info* animals, s32 exclude);
void mNpc_SetReturnAnimal(Animal_info* animal);
Animal_info* mNpc_GetInAnimalP(void);
// At the station's save: a resident (mode 1) packs the villager chosen to
// leave into `in` and its compressed data into `in_data`; a visitor's
// travelling villager is taken into the town.
void mNpc_GetRemoveAnimal(Animal_info* in, void* in_data, s32 mode);
// After a station save: frees the villager records that have an id but no
// house yet.
void mNpc_ClearJustRemoveAnimal(void);
void mNpc_SendRegisteredGoodbyMail(void);
void mNpc_ForceRemove(void);
void mNpc_Grow(void);
void mNpc_BuildIslandAnimalHome(void);
void mNpc_InitNpcData(void);
void mNpc_ClearTalkInfo(void);
void mNpc_ChangePresentCloth(void);
void mNpc_Remail(void);
void mAN_regist_add_npc(void);
void mNPS_set_all_schedule_area(void);
void mNpcW_InitNpcWalk(void);

// Players.
void mPr_ClearMotherMailInfo(u8* record);
void mPr_SendMailFromMother(void);
void mPr_SendForeingerAnimalMail(Private_info* priv);
void mPr_RenewalMapInfo(Private_map_info* maps, s32 count, const u8* land_info);
void mNW_InitMyOriginal(void);
void mNW_InitNeedleworkData(void);
void mNW_InitOneMyOriginal(s32 player_no);

// Shops, buildings and town features.
void mPB_police_box_init(Game* game);
void mSP_ExchangeLineUp_InGame(Game* game);
void mSP_SetTanukiShopStatus(void);
void mMkRm_MarkRoom(Game* game);
void mPO_first_work(void);
void mTRC_init(void);
void mSN_snowman_init(void);
void mSN_decide_msg(void);
void mDE_maskcat_init(Mask_cat_info* mask_cat);

// Calendar, notices, letters and mail.
void mCD_calendar_wellcome_on(void);
// Clears a player's calendar marks (-1: the current player).
void mCD_calendar_clear(s32 player_no);
void mBm_check_birthday_msg(void);
void mAP_decide_today_hby_game(void);
void mEA_InitLetterScanla(void);
void mNtc_auto_nwrite_time_ct(void);
void mMsm_SendInformationMail(void);
void mMsm_SendCompMail(void);
void mMpswd_SendHPMail(void);
