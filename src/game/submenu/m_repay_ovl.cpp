// The loan repayment window: six digits edited one at a time up to the
// smaller of the loan and the money at hand, and the payment itself; its
// window from the disc's models.
#include "m_repay_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"

#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "message/m_txt.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Lets the player choose a repayment and then takes it from the wallet and the money bags in the
// pockets. Opening the window totals the money and sets the largest payment allowed; the play
// state changes only this record, keeping the money and loan left in step with the amount. The
// player's own data changes only on confirming, when mRP_pay cashes in bags and returns the new
// wallet for the caller to store. Drawing shows the record's figures and highlights the selected
// digit or the confirm entry.
Repay_Overlay rp_ovl_data;

// Indexed by the selected digit from the left: 0 changes the amount by 100000 and 5 by 1.
// Selection 6 is the confirm entry and has no step.
static const u32 step_money[6] = {100000, 10000, 1000, 100, 10, 1};
// Paired by index with the amounts below. The order runs from the smallest bag to the largest, and
// mRP_pay relies on it to use small bags first.
static const u16 mRP_money_name[4] = {0x2103, 0x2100, 0x2101, 0x2102};
static const u32 mRP_money_amount[4] = {100, 1000, 10000, 30000};

static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_REPAY]; }

static s32 bag_index(u16 item) {
    for (s32 i = 0; i < 4; i++) {
        if (mRP_money_name[i] == item) return i;
    }
    return -1;
}

// Counts a bag only when the low four bits of its pocket condition are zero. mRP_pay must use the
// same test, or it could accept an amount that its bags cannot cover.
u32 mRP_money_all(const Private_info* priv) {
    if (priv == nullptr) return 0;
    u32 sum = priv->money;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        const s32 b = bag_index(priv->pockets[i]);
        if (b >= 0 && (priv->pocket_cond[i] & 0x0F) == 0) sum += mRP_money_amount[b];
    }
    return sum;
}

// The total is checked before any pocket is emptied, so a refused payment changes nothing and
// leaves wallet_after unset. Bags are cashed whole, smallest first, until the wallet covers the
// amount. With 500 in the wallet, bags of 100 and 1000 and 1200 to pay, the wallet goes to 600,
// then 1600, and 400 is returned. The function does not write priv->money itself; the caller has
// to store the result.
bool mRP_pay(Private_info* priv, u32 amount, u32* wallet_after) {
    if (priv == nullptr || mRP_money_all(priv) < amount) return false;
    u32 wallet = priv->money;
    for (s32 b = 0; b < 4 && wallet < amount; b++) {
        for (s32 i = 0; i < mPr_POCKETS_NUM && wallet < amount; i++) {
            if (priv->pockets[i] != mRP_money_name[b] || (priv->pocket_cond[i] & 0x0F) != 0) continue;
            priv->pockets[i] = 0;
            priv->pocket_cond[i] = 0;
            wallet += mRP_money_amount[b];
        }
    }
    *wallet_after = wallet - amount;
    return true;
}

void mRP_repay_ovl_init(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Repay_Overlay* rp = submenu->overlay->repay_ovl;
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    info->move_flags = 5;
    const Private_info* priv = common_data.now_private;
    rp->money_left = mRP_money_all(priv);
    rp->money_all = rp->money_left;
    rp->loan_left = priv != nullptr ? priv->loan : 0;
    rp->amount = 0;
    // The smaller of the two totals, so neither subtraction made while editing can go below zero.
    // Without a player both are 0, and up and down then only play the refusal sound.
    rp->amount_max = rp->loan_left < rp->money_all ? rp->loan_left : rp->money_all;
    rp->sel = 0;
}

static void close(Submenu* submenu, Menu_info* info) {
    submenu->overlay->chg_base_proc(info, 4);
    sAdo_SysTrgStart(2);
}

// Handles one action per pass, in the order B, confirm, left, right, down, up. B closes without
// paying.
static void mRP_move_Play(Submenu* submenu, Menu_info* info) {
    Repay_Overlay* rp = submenu->overlay->repay_ovl;
    Private_info* priv = common_data.now_private;
    const s32 trigger = submenu->overlay->trigger;
    // Each direction accepts either of two trigger bits.
    const s32 left = mSM_TRIG_LEFT | 0x0200, right = mSM_TRIG_RIGHT | 0x0100;
    const s32 up = mSM_TRIG_UP | 0x0800, down = mSM_TRIG_DOWN | 0x0400;
    if (trigger & mSM_TRIG_B) {
        close(submenu, info);
        return;
    }
    // This branch returns in every case, which keeps selection 6 from reaching the step table,
    // whose last index is 5. Start confirms from any digit, while A does so only on the confirm
    // entry. An amount of 0 closes the window without a payment.
    if (rp->sel == 6 || (trigger & mSM_TRIG_START)) {
        if (trigger & (mSM_TRIG_A | mSM_TRIG_START)) {
            u32 wallet;
            // The money is checked before the loan changes: a shortfall
            // (the pockets changed under the window) pays nothing.
            if (rp->amount != 0 && priv != nullptr && mRP_pay(priv, rp->amount, &wallet)) {
                mPlib_request_main_give_from_submenu(0x2101, 7, 0, 1);
                // loan_left already has the amount taken off, because every change to the amount
                // below also recomputes it.
                priv->loan = rp->loan_left;
                priv->money = wallet;
            }
            close(submenu, info);
        } else if (rp->sel == 6 && (trigger & (up | left))) {
            rp->sel--;
            sAdo_SysTrgStart(1);
        }
        return;
    }
    const u32 step = step_money[rp->sel];
    if (trigger & left) {
        if (rp->sel > 0) {
            rp->sel--;
            sAdo_SysTrgStart(1);
        }
        return;
    }
    if (trigger & right) {
        // Cannot pass 6: the confirm entry was handled above, so the selection is at most 5 here.
        rp->sel++;
        sAdo_SysTrgStart(1);
        return;
    }
    if (trigger & down) {
        if (rp->amount == 0) {
            sAdo_SysTrgStart(0x1003);
            return;
        }
        // The step applies to the whole amount, not to one digit, so it carries and borrows: 900
        // plus 100 gives 1000. A step larger than the amount goes to 0 instead of wrapping the
        // unsigned value.
        rp->amount = rp->amount < step ? 0 : rp->amount - step;
    } else if (trigger & up) {
        if (rp->amount == rp->amount_max) {
            sAdo_SysTrgStart(0x1003);
            return;
        }
        // Stops at the maximum rather than refusing a step that is too large: with a maximum of
        // 2500, 2000 plus 1000 gives 2500. The refusal sound comes only on the next press.
        rp->amount = rp->amount + step > rp->amount_max ? rp->amount_max : rp->amount + step;
    } else {
        return;
    }
    sAdo_SysTrgStart(0x426);
    // Both remainders are worked out from the full totals, not from their last values, so repeated
    // edits cannot drift.
    rp->money_left = rp->money_all - rp->amount;
    rp->loan_left = (priv != nullptr ? priv->loan : 0) - rp->amount;
}

void mRP_repay_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    // The status is read after return_move_proc, so a change made there takes effect in this pass.
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: submenu->overlay->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mRP_move_Play(submenu, info); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

// These texts carry no terminator, so the lengths 9 and 3 given when they are drawn must match the
// arrays.
static const u8 kingaku_str[9] = {0x06, 0xC3, 0xE7, 0x07, 0xC2, 0x01, 0x7E, 0x12, 0x17};
static const u8 kettei_str[3] = {0x04, 0xC1, 0x7C};

// The window's draw mode and model, its background through the tile on
// segment 8.
mSM_MODEL_OBJECT(fkm_win_mode);
mSM_MODEL_OBJECT(fkm_win_model);

static void mRP_set_frame_dl(Submenu* submenu, Graph* graph, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    mSM_load_plane_matrix(graph, list, x, y, 1.0f, 1.0f);
    mSM_draw_disc_model(list, fkm_win_mode);
    const f32* scroll = submenu->overlay->bg_scroll;
    Gfx* tile = tex_scroll2(graph, static_cast<s32>(-4.0f * scroll[0]), static_cast<s32>(-4.0f * scroll[1]), 32, 32);
    // Points segment 8 at the scrolling tile. It has to come before the window model, which draws
    // its background through that segment.
    gfx_buf_append(list, 0xDB060000u | (8 * 4), gfx_addr(tile));
    mSM_draw_disc_model(list, fkm_win_model);
}

void mRP_set_dl(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    const Repay_Overlay* rp = submenu->overlay->repay_ovl;
    if (rp == nullptr || play == nullptr) return;
    const f32 x = info->position[0], y = info->position[1];
    mRP_set_frame_dl(submenu, play->game.graph, x, y);
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    Game* game = &play->game;
    mFont_SetLineStrings(game, kingaku_str, 9, 255, 255, 255, x + 133.0f, 64.0f - y, 0.9375f, 0.9375f, 255, 0, 0, 0);
    u8 digits[6];
    mFont_UnintToString(digits, 6, rp->money_left, 6, 0, 0, 0);
    // Subtracting the scaled width sets the figure flush right, with its right edge at x + 215.5
    // however wide its digits are.
    mFont_SetLineStrings(game, digits, 6, 100, 40, 255, x + 215.5f - mFont_GetStringWidth(digits, 6, 1) * 0.875f,
                         91.0f - y, 0.875f, 0.875f, 255, 0, 0, 0);
    mFont_UnintToString(digits, 6, rp->amount, 6, 0, 1, 0);
    f32 dx = x + 217.0f - mFont_GetStringWidth(digits, 6, 1);
    // The digits are drawn one by one so that the selected one can have its own colour; each
    // call's return value moves dx on to the next. Index i here is the same as in step_money.
    for (s32 i = 0; i < 6; i++) {
        const bool on = rp->sel == i;
        dx += mFont_SetLineStrings(game, &digits[i], 1, on ? 215 : 70, on ? 0 : 120, on ? 0 : 245, dx, 113.0f - y, 1.0f,
                                   1.0f, 255, 0, 0, 0);
    }
    const bool on = rp->sel == 6;
    mFont_SetLineStrings(game, kettei_str, 3, on ? 215 : 70, on ? 0 : 120, on ? 0 : 245, x + 213.0f, 131.0f - y,
                         0.875f, 0.875f, 255, 0, 0, 0);
    mFont_UnintToString(digits, 6, rp->loan_left, 6, 0, 0, 0);
    mFont_SetLineStrings(game, digits, 6, 40, 185, 110, x + 217.5f - mFont_GetStringWidth(digits, 6, 1) * 0.875f,
                         156.0f - y, 0.875f, 0.875f, 255, 0, 0, 0);
}

void mRP_repay_ovl_draw(Submenu* submenu, Game_play* play) {
    info_of(submenu)->return_draw_proc(submenu, play);
    mRP_set_dl(submenu, play);
}

void mRP_repay_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mRP_repay_ovl_move;
    submenu->overlay->draw_proc = mRP_repay_ovl_draw;
}

void mRP_repay_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->repay_ovl == nullptr) {
        std::memset(&rp_ovl_data, 0, sizeof(rp_ovl_data));
        ovl->repay_ovl = &rp_ovl_data;
    }
    // Runs even when the record was already attached, so the totals are taken anew and the amount
    // starts at 0.
    mRP_repay_ovl_init(submenu);
    mRP_repay_ovl_set_proc(submenu);
}

void mRP_repay_ovl_destruct(Submenu* submenu) { submenu->overlay->repay_ovl = nullptr; }
