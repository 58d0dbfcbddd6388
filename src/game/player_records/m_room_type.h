// Room types: furniture footprints and occupancy maps, the floor, wallpaper
// and step sound of the current room, carpet and wallpaper loading, the
// light switches of the houses, and the per-furniture catalogue tables.
#pragma once
#include "pc_types.h"

#define mRmTp_FTR_NUM 1304

struct xyz_t;
struct Game_play;

// One covered unit of a furniture piece.
struct mRmTp_FtrPlaceInfo_t {
    s32 exists;
    s32 ut_x;
    s32 ut_z;
};

// The furniture catalogue columns these services read (written by the disc).
extern u8 mRmTp_ftr_se_type[mRmTp_FTR_NUM];  // 0 none, 1 soft, 2 hard, 3 squeaky chair, 4 toilet
extern u8 mRmTp_birth_type[mRmTp_FTR_NUM];   // origin kind 0-39

void mRmTp_InitFtrPlaceInfo(mRmTp_FtrPlaceInfo_t* info);
s32 mRmTp_GetFurnitureData(u16 item, s32 ut_x, s32 ut_z, mRmTp_FtrPlaceInfo_t* info);
void mRmTp_MakeFtrNoTable(u16* map, const u16* layer);
s32 mRmTp_FurnitureIdx2FurnitureKind(s32 index);
u8* mRmTp_CheckFtrBirthInfoTop(void);
s32 mRmTp_GetFtrActionSE(s32 index, s32 action);

s32 mRmTp_GetPlayerRoomIdx(void);
s32 mRmTp_GetNowSceneCarpet(void);
s32 mRmTp_GetWallIdx(void);
s32 mRmTp_GetCarpetSEIdx(void);
void mRmTp_PrintCarpetIdx(const char* label);
s32 mRmTp_CheckWallIsMyOriginalInThisScene(void);
s32 mRmTp_CheckFloorIsMyOriginalInThisScene(void);
s32 mRmTp_CheckNowPlayerHouseWall_MyOriginal(void);
s32 mRmTp_CheckNowPlayerHouseCarpet_MyOriginal(void);
u8* mRmTp_GetNowSceneFloorBitInfoP(void);
s32 mRmTp_GetNowSceneOriginalWallStatus(void);
s32 mRmTp_GetNowSceneOriginalFloorStatus(void);
void mRmTp_SetNowSceneOriginalWallStatus(s32 status);
void mRmTp_SetNowSceneOriginalFloorStatus(s32 status);
void mRmTp_CopyWallData(u8* buffer, s32 index);
void mRmTp_CopyFloorData(u8* buffer, s32 index);
s32 mRmTp_GetPlayerRoomCollisionIdx(u16 field_id, u16 def);
bool mRmTp_SoundStepWalkSE(const xyz_t* pos);
s32 mRmTp_GetEntranceBasePosition(xyz_t* pos);
s32 mRmTp_CheckTalkAble(s16* angle, const xyz_t* target, s32 direction, Game_play* play, f32 distance);

s32 mRmTp_GetNowSceneLightSwitchIndex(void);
s32 mRmTp_PleaseDrawLightSwitch(void);
s32 mRmTp_IndexLightSwitchON(s32 index);
s32 mRmTp_IndexLightSwitchOFF(s32 index);
s32 mRmTp_NowSceneLightSwitchON(void);
s32 mRmTp_NowSceneLightSwitchOFF(void);
s32 mRmTp_Index2LightSwitchStatus(s32 index);
s32 mRmTp_CheckExistMyRoomOwner(s32 house);
s32 mRmTp_CheckMyRoomLightON(s32 house, s32 mode);
s32 mRmTp_SetDefaultLightSwitchData(s32 mode);
void mRmTp_DecideCottageDefaultLightSwitch(void);

void mRmTp_MakeMelodyData(void);
u8* mRmTp_GetMelodyData(void);
