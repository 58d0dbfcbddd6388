// The bank window: deposits and withdrawals digit by digit within the limits
// of the wallet, the pockets and the balance; the commit lays the carried
// money out again as sacks and wallet bells; its window, icon and labels
// from the disc's models.
#include "m_bank_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"

#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "message/m_font.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "frame/data_objects.h"
#include "pc_data_objects.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Lets the player move bells between what is carried and the bank balance, working on copies until
// the change is confirmed. Opening the window adds up the wallet and the sacks and works out how
// much could be carried at most. The play handler shifts amounts between the two copies, keeping
// their sum the same, and drawing reads them back. Confirming first lays the carried sum out as
// sacks and wallet money, then writes the balance; cancelling leaves the player's record as it
// was.
Bank_Overlay bn_ovl_data;

// The two tables run in parallel, from the smallest sack to the largest. mBN_lay_out_carry depends
// on that order and on index 3 being the 30000 sack.
static const u16 aNSM_itemNo[4] = {0x2103, 0x2100, 0x2101, 0x2102};
static const s32 aNSM_sack_amount[4] = {100, 1000, 10000, 30000};

static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_BANK]; }

static s32 sack_index(u16 item) {
    for (s32 i = 0; i < 4; i++) {
        if (aNSM_itemNo[i] == item) return i;
    }
    return -1;
}

// A sack counts only while its pocket condition is 0. find_slot applies the same test, so every
// sack counted here can also be found and removed.
static s32 sack_total(const Private_info* priv) {
    s32 sum = 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        const s32 k = sack_index(priv->pockets[i]);
        if (k >= 0 && priv->pocket_cond[i] == 0) sum += aNSM_sack_amount[k];
    }
    return sum;
}

s32 mBN_total_item_bell(void) {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr ? sack_total(priv) : 0;
}

// Digit 0 is the leftmost place and steps by 100000; digit 5 steps by 1.
s32 mBN_cursol_2_keta(s32 digit) {
    s32 v = 1;
    for (s32 i = digit; i < 5; i++) v *= 10;
    return v;
}

// Passing item 0 finds the first empty pocket, which is how new sacks get their place.
static s32 find_slot(const Private_info* priv, u16 item) {
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (priv->pockets[i] == item && priv->pocket_cond[i] == 0) return i;
    }
    return -1;
}

// Rebuilds the pockets so that sacks plus wallet equal carry, with the wallet at mBN_WALLET_MAX or
// less. It works directly on the record in three passes: remove surplus sacks, trade small sacks
// for large ones, then fill empty pockets. False means that no such layout was reached and that
// pockets, conditions and money are as before.
bool mBN_lay_out_carry(Private_info* priv, s32 carry) {
    u16 pockets[mPr_POCKETS_NUM];
    u8 conds[mPr_POCKETS_NUM];
    std::memcpy(pockets, priv->pockets, sizeof(pockets));
    std::memcpy(conds, priv->pocket_cond, sizeof(conds));
    // Sacks go smallest first until their total no longer exceeds carry. With sacks of 1000, 10000
    // and 30000 and a carry of 12000, the totals run 41000, 40000, 30000, 0, so all three go and
    // the 12000 is left for the wallet.
    for (s32 k = 0; k < 4 && sack_total(priv) > carry; k++) {
        for (s32 slot; sack_total(priv) > carry && (slot = find_slot(priv, aNSM_itemNo[k])) >= 0;) {
            priv->pockets[slot] = 0;
            priv->pocket_cond[slot] = 0;
        }
    }
    s32 rest = carry - sack_total(priv);
    // Trading a sack for a 30000 one takes only the gain off the rest, 29000 for a sack of 1000.
    // This comes before empty pockets are used, so space is taken up only when trading is not
    // enough.
    for (s32 k = 0; k < 3 && rest > mBN_WALLET_MAX; k++) {
        for (s32 slot; rest > mBN_WALLET_MAX && (slot = find_slot(priv, aNSM_itemNo[k])) >= 0;) {
            priv->pockets[slot] = aNSM_itemNo[3];
            rest -= aNSM_sack_amount[3] - aNSM_sack_amount[k];
        }
    }
    for (s32 slot; rest > mBN_WALLET_MAX && (slot = find_slot(priv, 0)) >= 0;) {
        priv->pockets[slot] = aNSM_itemNo[3];
        rest -= aNSM_sack_amount[3];
    }
    // The copies made at the start are put back here, so a failed attempt leaves no half-changed
    // pockets.
    if (rest < 0 || rest > mBN_WALLET_MAX) {
        std::memcpy(priv->pockets, pockets, sizeof(pockets));
        std::memcpy(priv->pocket_cond, conds, sizeof(conds));
        return false;
    }
    priv->money = static_cast<u32>(rest);
    return true;
}

void mBN_bank_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Bank_Overlay* bn = ovl->bank_ovl;
    Menu_info* info = info_of(submenu);
    ovl->shared_flag = 0;
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    info->move_flags = 5;
    const Private_info* priv = common_data.now_private;
    bn->carry = bn->start_carry = (priv != nullptr ? static_cast<s32>(priv->money) : 0) + mBN_total_item_bell();
    bn->difference = 0;
    s32 room = 0;
    for (s32 i = 0; priv != nullptr && i < mPr_POCKETS_NUM; i++) {
        if (priv->pocket_cond[i] == 0 && (priv->pockets[i] == 0 || sack_index(priv->pockets[i]) >= 0)) room++;
    }
    // Each pocket that is empty or holds a plain sack can end up with 30000, so three of them add
    // 90000 to the wallet's limit. The count must accept the same pockets that mBN_lay_out_carry
    // can use, or the window would offer sums that cannot be laid out.
    bn->max_carry = mBN_WALLET_MAX + 30000 * room;
    bn->balance = priv != nullptr ? static_cast<s32>(priv->bank) : 0;
    bn->digit_cursor = 0;
}

// Nothing reaches the record unless the carried money can be laid out.
static void mBN_bank_ok(Submenu* submenu, Menu_info* info, Bank_Overlay* bn) {
    Private_info* priv = common_data.now_private;
    if (priv != nullptr) {
        s32 balance = bn->balance < 0 ? 0 : bn->balance > mBN_BALANCE_MAX ? mBN_BALANCE_MAX : bn->balance;
        // The layout comes before the balance is written, because it is the step that can fail. On
        // failure the window stays open with its amounts, so the player can change them and try
        // again.
        if (!mBN_lay_out_carry(priv, bn->carry)) {
            pc_log("[PC] bank: %d bells do not fit the wallet and pockets; nothing changed\n", bn->carry);
            sAdo_SysTrgStart(mSM_SE_REFUSE);
            return;
        }
        priv->bank = static_cast<u32>(balance);
    }
    submenu->overlay->chg_base_proc(info, 4);
    sAdo_SysTrgStart(2);
}

// B is tested first and closes without touching the record. A acts only on the end place, cursor
// 6, where right is ignored, so the cursor stays within 0 to 6. Each direction answers to either
// of two trigger bits.
static void mBN_move_Play(Submenu* submenu, Menu_info* info) {
    Bank_Overlay* bn = submenu->overlay->bank_ovl;
    const s32 trigger = submenu->overlay->trigger;
    const s32 left = mSM_TRIG_LEFT | 0x0200, right = mSM_TRIG_RIGHT | 0x0100;
    const s32 up = mSM_TRIG_UP | 0x0800, down = mSM_TRIG_DOWN | 0x0400;
    if (trigger & mSM_TRIG_B) {
        submenu->overlay->chg_base_proc(info, 4);
        sAdo_SysTrgStart(2);
    } else if (trigger & mSM_TRIG_START) {
        mBN_bank_ok(submenu, info, bn);
    } else if (bn->digit_cursor == 6) {
        if (trigger & mSM_TRIG_A) {
            mBN_bank_ok(submenu, info, bn);
        } else if (trigger & (left | up)) {
            bn->digit_cursor = 5;
            sAdo_SysTrgStart(1);
        }
    } else if ((trigger & left) && bn->digit_cursor > 0) {
        bn->digit_cursor--;
        sAdo_SysTrgStart(1);
    } else if (trigger & right) {
        bn->digit_cursor++;
        sAdo_SysTrgStart(1);
    } else if (trigger & (up | down)) {
        const s32 step = mBN_cursol_2_keta(bn->digit_cursor);
        s32 amount;
        if (trigger & up) {
            // Up deposits. A step larger than what is carried takes all of it: with 250 carried,
            // the 1000 place moves 250. The tests that follow can only lower the amount.
            amount = step < bn->carry ? step : bn->carry;
            if (bn->balance + amount > mBN_BALANCE_MAX) amount = mBN_BALANCE_MAX - bn->balance;
            // Stops at the starting sum instead of passing it, so one press cannot turn a
            // withdrawal into a deposit. With a start of 5000 and 5300 carried, up on the 1000
            // place moves 300, and the difference shows 0. Down does the same from the other side.
            if (bn->carry > bn->start_carry && bn->carry - amount < bn->start_carry) amount = bn->carry - bn->start_carry;
        } else {
            amount = step < bn->balance ? step : bn->balance;
            if (bn->carry + amount > bn->max_carry) amount = bn->max_carry - bn->carry;
            if (bn->carry < bn->start_carry && bn->carry + amount > bn->start_carry) amount = bn->start_carry - bn->carry;
        }
        // Zero or less means that a limit is already reached or there is nothing left to move.
        if (amount <= 0) {
            sAdo_SysTrgStart(mSM_SE_REFUSE);
            return;
        }
        if (trigger & up) {
            bn->carry -= amount;
            bn->balance += amount;
        } else {
            bn->balance -= amount;
            bn->carry += amount;
        }
        // Holds only the size of the change, for display; its direction comes from comparing carry
        // with start_carry.
        bn->difference = bn->carry > bn->start_carry ? bn->carry - bn->start_carry : bn->start_carry - bn->carry;
        sAdo_SysTrgStart(1062);
    }
}

void mBN_bank_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: submenu->overlay->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mBN_move_Play(submenu, info); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

static const u8 kingaku_str[9] = {6, 195, 231, 7, 194, 1, 126, 18, 23};
static const u8 end_str[3] = {4, 193, 124};

// Right-aligns the number by taking its drawn width off the right edge. The width is measured at
// full size, so its factor must match the 0.875 the text is drawn at.
static void number(Game* game, s32 value, f32 right, f32 y, const u8* c) {
    u8 text[9];
    mFont_UnintToString(text, 9, static_cast<u32>(value), 9, 0, 0, 0);
    mFont_SetLineStrings(game, text, 9, c[0], c[1], c[2], right - mFont_GetStringWidth(text, 9, 1) * 0.875f, y,
                         0.875f, 0.875f, 255, 0, 0, 0);
}

// The window's draw mode, its ten panel pieces and frame (the background
// through the tile on segment 8), the balloon, the icon, the caption and
// the two labels the carry dims.
mSM_MODEL_OBJECT(bank_model_before);
mSM_MODEL_OBJECT(tyo_win_w1T_model);
mSM_MODEL_OBJECT(tyo_win_w2T_model);
mSM_MODEL_OBJECT(tyo_win_w3T_model);
mSM_MODEL_OBJECT(tyo_win_w4T_model);
mSM_MODEL_OBJECT(tyo_win_w5T_model);
mSM_MODEL_OBJECT(tyo_win_w6T_model);
mSM_MODEL_OBJECT(tyo_win_w7T_model);
mSM_MODEL_OBJECT(tyo_win_w8T_model);
mSM_MODEL_OBJECT(tyo_win_w9T_model);
mSM_MODEL_OBJECT(tyo_win_w10T_model);
mSM_MODEL_OBJECT(tyo_win_wakuT_model);
mSM_MODEL_OBJECT(tyo_win_fukiT_model);
mSM_MODEL_OBJECT(tyo_win_iconT_model);
mSM_MODEL_OBJECT(tyo_win_moji1_model);
mSM_MODEL_OBJECT(tyo_win_moji2T_model);
mSM_MODEL_OBJECT(tyo_win_moji3T_model);

namespace {
const Gfx* const kPanel[11] = {tyo_win_w1T_model, tyo_win_w2T_model, tyo_win_w3T_model, tyo_win_w4T_model,
                               tyo_win_w5T_model, tyo_win_w6T_model, tyo_win_w7T_model, tyo_win_w8T_model,
                               tyo_win_w9T_model, tyo_win_w10T_model, tyo_win_wakuT_model};

// Packs red into the top byte and a full alpha into the lowest: 165, 50, 50 gives 0xA53232FF.
u32 rgba(u32 r, u32 g, u32 b) { return r << 24 | g << 16 | b << 8 | 255u; }

void label(THA_GA* list, const Gfx* model, bool dimmed, u32 prim, u32 env, u32 dim_prim, u32 dim_env) {
    gfx_buf_append(list, 0xFA000000u, dimmed ? dim_prim : prim);
    gfx_buf_append(list, 0xFB000000u, dimmed ? dim_env : env);
    mSM_draw_disc_model(list, model);
}
}  // namespace

static void mBN_set_frame_dl(Submenu* submenu, Graph* graph, const Bank_Overlay* bn, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    mSM_load_plane_matrix(graph, list, x, y, 1.0f, 1.0f);
    mSM_draw_disc_model(list, bank_model_before);
    const f32* scroll = submenu->overlay->bg_scroll;
    Gfx* tile = tex_scroll2(graph, static_cast<s32>(-4.0f * scroll[0]) & 255, static_cast<s32>(-4.0f * scroll[1]) & 255,
                            32, 32);
    gfx_buf_append(list, 0xDB060000u | (8 * 4), gfx_addr(tile));
    for (const Gfx* part : kPanel) mSM_draw_disc_model(list, part);
    mSM_draw_disc_model(list, tyo_win_fukiT_model);
    mSM_draw_disc_model(list, tyo_win_iconT_model);
    mSM_draw_disc_model(list, tyo_win_moji1_model);
    // The way the bells go is lit: in while the carry has grown, out while
    // it has shrunk.
    label(list, tyo_win_moji2T_model, bn->carry > bn->start_carry, rgba(165, 50, 50), rgba(255, 255, 255),
          rgba(100, 80, 80), rgba(165, 155, 155));
    // This test is the reverse of the one above, so at most one label is dimmed, and with no
    // change both are lit.
    label(list, tyo_win_moji3T_model, bn->carry < bn->start_carry, rgba(20, 205, 20), rgba(255, 255, 255),
          rgba(70, 95, 70), rgba(155, 165, 155));
}

void mBN_set_dl(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    const Bank_Overlay* bn = submenu->overlay->bank_ovl;
    if (bn == nullptr || play == nullptr) return;
    const f32 x = info->position[0], y = info->position[1];
    mBN_set_frame_dl(submenu, play->game.graph, bn, x, y);
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    Game* game = &play->game;
    static const u8 bank_bell_col[3] = {170, 60, 145}, now_bell_col[3] = {115, 50, 215};
    static const u8 select_col[3] = {195, 20, 20}, normal_col[3] = {0, 50, 255};
    mFont_SetLineStrings(game, kingaku_str, 9, 255, 255, 255, x + 134.0f, 66.0f - y, 0.9375f, 0.9375f, 255, 0, 0, 0);
    number(game, bn->balance, x + 227.5f, 157.0f - y, bank_bell_col);
    number(game, bn->carry, x + 229.0f, 98.0f - y, now_bell_col);
    u8 digits[6];
    mFont_UnintToString(digits, 6, static_cast<u32>(bn->difference), 6, 0, 1, 0);
    // The digits are drawn one at a time so that the one under the cursor can have its own colour.
    // The start is set back by the whole width, and each draw returns the advance to the next
    // digit.
    f32 dx = x + 229.0f - mFont_GetStringWidth(digits, 6, 1);
    for (s32 i = 0; i < 6; i++) {
        const u8* c = bn->digit_cursor == i ? select_col : normal_col;
        dx += mFont_SetLineStrings(game, &digits[i], 1, c[0], c[1], c[2], dx, 124.0f - y, 1.0f, 1.0f, 255, 0, 0, 0);
    }
    const u8* c = bn->digit_cursor == 6 ? select_col : normal_col;
    mFont_SetLineStrings(game, end_str, 3, c[0], c[1], c[2], x + 221.5f, 139.0f - y, 0.875f, 0.875f, 255, 0, 0, 0);
}

void mBN_bank_ovl_draw(Submenu* submenu, Game_play* play) {
    info_of(submenu)->return_draw_proc(submenu, play);
    mBN_set_dl(submenu, play);
}

void mBN_bank_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mBN_bank_ovl_move;
    submenu->overlay->draw_proc = mBN_bank_ovl_draw;
}

void mBN_bank_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->bank_ovl == nullptr) {
        std::memset(&bn_ovl_data, 0, sizeof(bn_ovl_data));
        ovl->bank_ovl = &bn_ovl_data;
    }
    mBN_bank_ovl_init(submenu);
    mBN_bank_ovl_set_proc(submenu);
}

// Amounts not yet confirmed are dropped with the pointer, since only mBN_bank_ok passes them to
// the record. The next construct then starts from a zeroed state.
void mBN_bank_ovl_destruct(Submenu* submenu) { submenu->overlay->bank_ovl = nullptr; }

// The savings window's icon palette, from the disc.
alignas(16) u8 tyo_win_icon2_tex[32];
PC_DATA_OBJECT(tyo_win_icon2_tex);
