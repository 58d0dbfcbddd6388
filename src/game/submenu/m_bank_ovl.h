// The bank (menu kind 22): bells move between the money carried (wallet and
// money sacks) and the player's bank balance, written on confirming; its
// window drawn from the disc's models.
#pragma once
#include "m_submenu.h"

struct Private_info;

constexpr s32 mBN_WALLET_MAX = 99999;
constexpr s32 mBN_BALANCE_MAX = 999999999;

struct Bank_Overlay {
    s32 max_carry;
    s32 start_carry;
    s32 carry;
    s32 balance;
    s32 digit_cursor;  // 0-5 the digit worth 10^(5 - cursor), 6 the end button
    s32 difference;
};
extern Bank_Overlay bn_ovl_data;

s32 mBN_total_item_bell(void);
s32 mBN_cursol_2_keta(s32 digit);
// Lays `carry` out as sacks and wallet in the record's pockets; false (the
// record unchanged) when the wallet would have to hold more than it can.
bool mBN_lay_out_carry(Private_info* priv, s32 carry);
void mBN_bank_ovl_init(Submenu* submenu);
void mBN_bank_ovl_move(Submenu* submenu);
void mBN_bank_ovl_draw(Submenu* submenu, Game_play* play);
// The window, its labels and texts over the menu beneath.
void mBN_set_dl(Submenu* submenu, Game_play* play);
