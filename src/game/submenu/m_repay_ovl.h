// The loan repayment (menu kind 7): the amount to pay off the house loan,
// paid from the wallet and then from unwrapped money bags, smallest first;
// its window drawn from the disc's models.
#pragma once
#include "m_submenu.h"

struct Private_info;

struct Repay_Overlay {
    u32 money_left;
    u32 loan_left;
    u32 amount;
    u32 money_all;
    u32 amount_max;
    s32 sel;  // 0-5 the digits from 100,000 down, 6 the decide button
};
extern Repay_Overlay rp_ovl_data;

// Wallet plus the unwrapped money bags in the pockets.
u32 mRP_money_all(const Private_info* priv);
// Pays `amount` from the wallet, then bags smallest first (emptying their
// pockets); the wallet after paying. Nothing changes and false comes back
// when the wallet and the bags together hold less.
bool mRP_pay(Private_info* priv, u32 amount, u32* wallet_after);
void mRP_repay_ovl_init(Submenu* submenu);
void mRP_repay_ovl_move(Submenu* submenu);
void mRP_repay_ovl_draw(Submenu* submenu, Game_play* play);
// The window and its texts over the menu beneath.
void mRP_set_dl(Submenu* submenu, Game_play* play);
