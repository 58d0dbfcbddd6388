// The shop's calendar: opening hours and the state of the shop by hour,
// the day's renewal of the stock, the special days (lottery, lucky bags,
// Halloween, crackers, the bargain sale), the leaflets the shop sends, the
// closed door knocked open with a tool, and the models of its rooms.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"

struct Game;
struct Actor;

enum {
    mSP_STATE_NOT_OPEN = 0,
    mSP_STATE_CLOSED = 1,
    mSP_STATE_OPEN = 2,
    mSP_STATE_RENEWAL = 3,
    mSP_STATE_SALE_SOON = 4,
    mSP_STATE_SALE_OVER = 5,
    mSP_STATE_SALE = 6,
};

s32 mSP_CheckExchangeDay2(void);
s32 mSP_CheckExchangeMonth(void);
void mSP_NewExchangeDay(void);
void mSP_SetExchangeDay(void);
void mSP_ExchangeLineUp_InGame(Game* game);

s32 mSP_GetShopOpenTime(void);
s32 mSP_GetShopCloseTime(void);
s32 mSP_GetShopCloseTime_Bgm(void);
s32 mSP_ShopOpen(void);
s32 mSP_InRenewal(void);
s32 mSP_CheckHallowinDay(void);
s32 mSP_CheckCrackerDay(void);
s32 mSP_WhatSpecialSale(void);
void mSP_SetTanukiShopStatus(void);
s32 mSP_CheckShopNormalStatus_Quest(void);

void mSP_SetShopRareFurnitureLeaflet(s32 player, const u16* goods, s32 count, Game* game);
void mSP_ShopRareLeaflet(s32 house, s32 level, u16 item, s32 direct);
void mSP_SetRenewalLeaflet_AppoDay(void);

// The door check of one shop building at a time.
void mSP_init_check_door(void);
void mSP_start_check_door(Actor* actor, const xyz_t* door);
void mSP_checking_door(Game* game, Actor* actor);
void mSP_end_check_door(void);
s32 mSP_tool_hit_special_check(const xyz_t* door, Game* game);
s32 mSP_force_opend(void);

s32 mSP_GetNowShopBgNum(void);
s32 mSP_GetNowShopFgNum(void);
