// What the play scene calls of the modules around it. Each is defined by its
// owner.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "sdk/mtx.h"

struct Actor;
struct Game_play;
struct Game_play_event;
struct Submenu;
struct Global_kankyo;
struct Global_light;
struct Graph;
struct Door_data;

// ---- town field model ----
void mFI_ChangeClimate_ForEventNotice(void);
void mFM_FieldInit(Game_play* play);
void mFM_Field_dt(void);
void mFM_SetFieldInitData(s32 field_kind, u16 bg_display);

// ---- player core ----
void mPlib_Clear_controller_data_for_title_demo(void);
void mPlib_Object_Exchange_keep_Player_dt(void);
void mPlib_request_main_invade_type1(Game_play* play);
void mPlib_Object_Exchange_keep_new_PlayerMdl(Game_play* play);
void mPlib_Object_Exchange_keep_new_PlayerTex(Game_play* play, s32 bank, s32 part);
void mPlib_Object_Exchange_keep_new_PlayerPallet(Game_play* play, s32 bank, s32 part);
void mPlib_Object_Exchange_keep_new_PlayerFaceTex(Game_play* play);
void mPlib_Object_Exchange_keep_new_PlayerFacePallet(Game_play* play, s32 bank, s32 part);

// ---- messages ----
void mMsg_ct(Game_play* play);
void mMsg_dt(Game_play* play);
void mMsg_Main(Game_play* play);
void mMsg_Draw(Game_play* play);

// ---- camera, demos and events ----
void Init_Camera2(Game_play* play);
void Camera2_ClearActorTalking_Cull(Game_play* play);
void Camera2_process(Game_play* play);
void Camera2_draw(Game_play* play);
void Camera2_cleanup(Game_play* play);
void mDemo_Init(Game_play* play);
void mDemo_Main(Game_play* play);
void mDemo_stock_clear(void);
void mEv_init(Game_play_event* event);
void mEv_2nd_init(Game_play_event* event);
void mEv_run(Game_play_event* event);
void mEv_finish(Game_play_event* event);

// ---- villager records, mail and the post office ----
void mNpc_ClearEventNpc(void);
void mNpc_ClearMaskNpc(void);
s32 mNpc_RegistEventNpc(u16 npc_id, u16 looks_id, u16 animal_id, u16 cloth);
s32 mNpc_RegistMaskNpc(u16 npc_id, u16 animal_id, u16 cloth);
// Villager records: 15 in the town; the id of record i, 0 when free.
s32 mNpc_record_count(void);
s16 mNpc_record_id(s32 index);
u16 mNpc_record_cloth(s32 index);
s32 mNpc_record_is_sick(s32 index);
s32 mNpc_record_knows_town_player(s32 index);
void mPO_business_proc(Game_play* play);

// ---- player, house and shop records ----
void mSP_init_check_door(void);
void mHm_SetNowHome(void);
void Kabu_decide_price_schedule(void);
s32 mLd_CheckCmpLand_trip(void);
u32 mPr_visit_flag_get(void);
void mPr_visit_flag_set(u32 flags);
void mHsRm_GetHuusuiRoom(void* room, s32 player);
void mPr_calendar_date_byte_set(u8 value);
// The current player's fortune record: set flag and date.
s32 mPr_destiny_get(s32* year, s32* month, s32* day);
void mPr_destiny_clear(void);

// ---- save data ----
void mCD_toNextLand(void);

// ---- sound ----
void sAdo_Set_ongenpos_refuse_fg(s32 value);
void sAdo_RoomType(u8 type);
s32 sAdo_BgmFadeoutCheck(void);
s32 sAdo_SeFadeoutCheck(void);
void mBGMPsComp_make_ps_wipe(u16 kind);

// ---- terrain collision ----
void mCoBG_InitMoveBgData(void);
void mCoBG_InitBlockBgCheckMode(void);
void mCoBG_InitDecalCircle(void);
void mCoBG_CalcTimerDecalCircle(void);

// ---- submenus ----
void mSM_submenu_ovlptr_init(Game_play* play);
void mSM_submenu_ct(Submenu* submenu);
void mSM_submenu_ctrl(Game_play* play);
void mSM_submenu_move(Submenu* submenu);
void mSM_submenu_draw(Submenu* submenu, Game_play* play);
void mSM_submenu_dt(Submenu* submenu);
void mSM_submenu_ovlptr_cleanup(Submenu* submenu);
void mSM_Object_Exchange_keep_new_Menu(Game_play* play);
void mNtc_set_auto_nwrite_data(void);

// ---- buildings, creatures, small actors, museum ----
void mTRC_move(Game_play* play);
void Balloon_init(Game_play* play);
void Balloon_move(Game_play* play);
void mMmd_MakeMuseumDisplayData(void);
void watch_my_step_ct(void);
void watch_my_step_move(Game_play* play);
void watch_my_step_draw(Game_play* play);

// ---- peripheral links ----
void mVnthbx_Finish(void);
void mEA_GetCardDLProgram(void);
void mEA_CleanCardDLProgram(void);
void mCsd_Set_EfbTextureBuffer_p(void* buffer, u32 size);

// ---- scene-local modules of the framework ----
void mTD_rtc_set(void);
void mTD_player_keydata_init(Game_play* play);
void title_demo_move(Game_play* play);
void banti_ct(void);
void banti_move(Game_play* play);
void banti_draw(Game_play* play);
void banti_dt(void);
void Global_kankyo_ct(Game_play* play, Global_kankyo* kankyo);
void Global_kankyo_set(Game_play* play, Global_kankyo* kankyo, Global_light* light);
void mEnv_ManagePointLight(Game_play* play, Global_kankyo* kankyo, Global_light* light);
void mEnv_WindMove(void);

void Debug_Display_output(Game_play* play);

// ---- what the title sequence calls ----
s32 mFRm_CheckSaveData(void);
void mFRm_clear_err_info(void);
void mCD_InitAll(void);
void mCD_SD_static_clear(void);
void mSD_static_clear(void);
void mCPk_InitPak(void);
void mPr_RandomSetPlayerData_title_demo(void);
s32 mFI_SetClimate(s32 climate);
void mFI_InitClimate(void);
void mFI_ClearFieldIdentifiers(void);
void mISL_ClearKeepIsland(void);
void mBI_ct(void);
void mNpc_ClearCacheName(void);
void mNpc_ClearInAnimal(void);
void mNpc_FirstClearGoodbyMail(void);
void mNpc_ClearIslandNpcRoomData(void);
struct Npc_list;
struct Animal_info;
void mNpc_InitNpcList(Npc_list* list, s32 count);
void mNpc_SetNpcList(Npc_list* list, const Animal_info* records, s32 count, s32 unused);
void mQst_ClearGrabItemInfo(void);
void mFont_ct(void);
void mMsg_aram_init(void);
void mEv_ClearEventInfo(void);
void mBGMPsComp_scene_mode(u8 mode);
void mBGMPsComp_make_ps_lost_fanfare(u16 music, u16 fade);
void Na_RestartPrepare(void);
s32 Na_CheckRestartReady(void);
s32 Na_Restart(void);
void mPlib_SetData1_controller_data_for_title_demo(s32 a, s32 b, f32 stick_x, f32 stick_y);
void mPlib_SetData2_controller_data_for_title_demo(u16 item);
// Loads the town from the memory card for the title start; 0 when none.
s32 mCD_LoadLand(void);
void mCD_set_aram_save_data(void);
s32 ruvex_mount_archive_end_check(void);
void sAdo_SysTrgStart(u16 sound);
void mAN_regist_add_npc_info(void);
void mFont_SetMatrix(Graph* graph, s32 mode);
void mFont_UnSetMatrix(Graph* graph, s32 mode);
void mFont_SetMode(Graph* graph, s32 mode);
s32 mDemo_CheckDemo(void);
s32 mEv_CheckFirstIntro(void);
s32 mPlib_Get_address_able_display(void);
void mFont_CulcOrthoMatrix(TarnMtx* mtx);
s32 mEv_check_schedule(s32 event);
// The light switch of the current scene (0-15), or -1 when it has none.
s32 mRmTp_GetNowSceneLightSwitchIndex(void);
// Turn switch 0-15 on or off (1), or nothing for any other number (0);
// the NowScene forms turn the current scene's switch.
s32 mRmTp_IndexLightSwitchON(s32 index);
s32 mRmTp_IndexLightSwitchOFF(s32 index);
s32 mRmTp_NowSceneLightSwitchON(void);
s32 mRmTp_NowSceneLightSwitchOFF(void);
// The state of switch 0-15 (1 for any other number).
s32 mRmTp_Index2LightSwitchStatus(s32 index);
// Non-zero while the scene's light switch is drawn.
s32 mRmTp_PleaseDrawLightSwitch(void);
// The lights' defaults by mode: 0 the main floors of every house at night,
// 1 and 2 those of houses with an owner at night, 3 as 1 but not the
// resident player's own house. 0 for any other mode.
s32 mRmTp_SetDefaultLightSwitchData(s32 mode);
s32 mRmTp_CheckExistMyRoomOwner(s32 house);
s32 mRmTp_CheckMyRoomLightON(s32 house, s32 mode);
// The house a player number lives in.
s32 mHS_get_arrange_idx(s32 player);
// The floor of the player's house being played (2 the basement); -1 none.
s32 mFI_GetNowPlayerHouseFloorNo(void);
// Event status bits (event 64 is New Year's Eve) and an event's forced weather
// (kind -1 for none).
s32 mEv_check_status(s32 event, s32 bits);
void mEv_set_status(s32 event, s32 bits);
void mEv_GetEventWeather(s16* kind, s16* intensity);
s32 mEv_CheckRealArbeit(void);
// The first town block whose kind has all the flags; 0 when none.
s32 mFI_BlockKind2BkNum(s32* block_x, s32* block_z, u32 kind);
// Clay figures appear on the fine day after rain.
void mAGrw_OrderSetHaniwa(void);
// The periodic update of the villagers' schedules.
void mNPS_schedule_manager(void);
// Non-zero while the weather actor is in the middle of a weather change.
s32 aWeather_ChangingWeather(void);
