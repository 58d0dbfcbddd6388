// Two per-block services of the field: the list of roaming actors each
// block keeps (spawned when the player enters the block), and the four
// ground display-list slots, filled for the player's block and the
// neighbours the player stands close to, one load per frame.
#pragma once
#include "m_field_info.h"

struct Actor;

// Bits of the area mask: where in its block a position lies.
#define mFI_AREA_WEST 0x01
#define mFI_AREA_MID_X 0x02
#define mFI_AREA_EAST 0x04
#define mFI_AREA_NORTH 0x08
#define mFI_AREA_MID_Z 0x10
#define mFI_AREA_SOUTH 0x20

#define mFI_MOVE_ACTOR_NUM 16
#define mFM_ACTABLE_ENTRY 24
#define mFM_POLICE_NAME 0xD00D
#define mFM_LIGHTHOUSE_NAME 0xD07F
#define mFM_POLICE_BOX 0x580C

// One BG slot's load request.
struct mFI_bg_register {
    s32 pending;  // 1 while the slot waits to be loaded
    s32 idx;      // the slot, -1 when free
    u32 rom;
    u32 size;
};

extern mFI_bg_register mFI_bg_register_info[4];

// ---- roaming actors ----
s32 mFI_RegistMoveActorList(s16 name, s32 bx, s32 bz, s32 ux, s32 uz, s32 kind, s16 arg);
s32 mFI_AddMoveActorList(s16 name, s32 bx, s32 bz, s32 ux, s32 uz, s16 arg);
s32 mFI_UnregistMoveActorList(s16 name, s32 bx, s32 bz);
s32 mFI_GetMoveActorListIdx(const mFI_move_actor* list, s32 n, s16 name);
mFI_move_actor* mFI_MoveActorListDma(s32 bx, s32 bz);
u16 mFI_GetMoveActorBitData(s32 bx, s32 bz);
void mFI_SetMoveActorBitData(s32 bx, s32 bz, u16 bits);
void mFI_SetMoveActorBitData_ON(s32 i, s32 bx, s32 bz);
void mFI_SetMoveActorBitData_OFF(s32 i, s32 bx, s32 bz);
void mFI_MyMoveActorBitData_ON(Actor* actor);
void mFI_MakeMoveActorBitData(s32 bx, s32 bz, const mFI_move_actor* list);
void mFI_InitMoveActorBitData(void);
void mFM_SetMoveActorInfo(mFM_field_info* field, const u8* actable, s32 scene);
void mFM_KeepPolicePos(s32 bx, s32 bz, s32 ux, s32 uz);
void mFM_GetPolicePos(s32* bx, s32* bz, s32* ux, s32* uz);
s32 mFI_CheckLapPolice(s32 bx, s32 bz, s32 ux, s32 uz);

// ---- BG display-list slots ----
void mFI_InitAreaInfo(void);
s32 mFI_WhereisInBlock(u8* areas, xyz_t pos);
void mFI_InitRegisterBgInfo(void);
void mFI_ClearRegisterBgInfo(void);
void mFI_ClearRegisterBgInfoIdx(s32 i);
s32 mFI_CheckFreeRegisterBgInfo(s32 i);
s32 mFI_GetFreeRegisterBgInfo(void);
void mFI_SetRegisterBgInfo(s32 i, u32 rom, u32 size);
s32 mFI_BGDispMatch(s32* i, s32 bx, s32 bz);
s32 mFI_SearchNullDisp(s32* i);
s32 mFI_BGDispMake(u8* mask, s32 bx, s32 bz);
void mFI_BGDisplayListRefresh(xyz_t pos);
s32 mFI_DmaBg_sub(s32 i);
void mFI_DmaBg(void);
s32 mFI_CheckBgDma(s32 bx, s32 bz);
s32 mFI_CheckFinishBgDma(s32 i);
void* mFI_GetBGDisplayListRom(s32 bx, s32 bz);
void* mFI_GetBGDisplayListRom_XLU(s32 bx, s32 bz);
void* mFI_GetBGTexAnimInfo(u8* count, s32 bx, s32 bz);
