// Feng shui: money and goods powers from the furniture of a player's house.
#pragma once
#include "pc_types.h"

// One furniture row of the feng-shui table (catalogue data).
struct mHsRm_ftr_info_t {
    u8 kind;    // colour kind 0-5
    u8 facing;  // 1: penalised when set against the wall it faces
};
static_assert(sizeof(mHsRm_ftr_info_t) == 2, "feng-shui row");

extern mHsRm_ftr_info_t mMkRm_fengshui_info[1304];

void mHsRm_EvaluateHuusuiPoint_Single(u16 item, s32 x, s32 z, s32 room_max, s32* money, s32* goods);
void mHsRm_EvaluateHuusuiPoint(const u16* layer0, const u16* layer1, s32 room_max, s32* money, s32* goods);
void mHsRm_HuusuiRoomOvl(s32 player_no);
void mHsRm_GetHuusuiRoom(void* game, s32 player_no);
s32 mPr_GetMoneyPower(void);
s32 mPr_GetGoodsPower(void);
