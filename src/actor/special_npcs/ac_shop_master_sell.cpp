// The shop selling to the player: the answer to an offer, the money check,
// the item into the pockets, the lottery ticket that comes with a purchase,
// roof paint for the player's house and the first-purchase explanations.
#include "actor/special_npcs/ac_shop_master.h"

#include "frame/m_common_data.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"

s32 aNSC_check_item_with_ticket(u16 item) {
    const s32 kind = item >> 12;
    if (kind == 1 || kind == 3) return 1;
    if (kind != 2) return 0;
    const s32 category = (item >> 8) & 0xF;
    if (category == 4 || category == 6 || category == 7) return 1;
    return item >= 0x2204 && item <= 0x222B;
}

s32 aNSC_check_sell_item_exp(u16 item) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || priv->converted == 1) return 0;
    u32 bit = 0;
    switch (item) {
        case 0x2202: bit = 0x8000; break;
        case 0x2200: bit = 0x10000; break;
        case 0x2203: bit = 0x20000; break;
        case 0x2201: bit = 0x40000; break;
        case 0x251E: bit = 0x80000; break;
        default: return 0;
    }
    if (priv->state_flags & bit) return 0;
    priv->state_flags |= bit;
    return 1;
}

void aNSC_setup_ticket_remain(void) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    const u8 month = common_data.time.now_time.month;
    if (priv->ticket_month != month) {
        priv->ticket_count = 0;
        priv->ticket_month = month;
    }
    if (priv->ticket_count < 255) priv->ticket_count++;
}

s32 aNSC_check_same_month_ticket(u16 ticket) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return 0;
    u16 item = ticket;
    const s32 slot = mPlib_Get_space_putin_item_forTICKET(&item);
    if (slot < 0) return 0;
    mPr_SetPossessionItem(priv, slot, item, 0);
    return 1;
}

namespace {

bool holds_ticket(const Private_info* priv) {
    for (s32 s = 0; s < mPr_POCKETS_NUM; s++) {
        if (priv->pockets[s] >= 0x2C00 && priv->pockets[s] <= 0x2C5F) return true;
    }
    return false;
}

}  // namespace

s32 aNSC_sell_decide(Shop_clerk_actor* clerk) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return aNSC_SELL_NO_MONEY;
    if (!mSP_money_check(static_cast<u32>(clerk->item_price))) return aNSC_SELL_NO_MONEY;
    const u16 item = clerk->talk_item;
    if (aNSC_is_roof_paint(item)) {
        Home_info& home = Save_Get(homes)[mHS_get_arrange_idx(common_data.player_no) & 3];
        home.next_roof_color = static_cast<u8>(item - 0x222D);
        priv->state_flags |= 0x200;
        return aNSC_SELL_ROOF;
    }
    const s32 slot = mPr_GetPossessionItemIdx(priv, 0);
    if (slot < 0) return aNSC_SELL_FULL;
    mPr_SetPossessionItem(priv, slot, item, 0);
    if (aNSC_check_item_with_ticket(item)) {
        const bool had = holds_ticket(priv);
        const u16 ticket = static_cast<u16>(0x2C00 + 8 * (common_data.time.now_time.month - 1));
        s32 r = aNSC_SELL_TICKET;
        if (!aNSC_check_same_month_ticket(ticket)) {
            aNSC_setup_ticket_remain();
            r = aNSC_SELL_TICKET_OWED;
        }
        return had ? aNSC_SELL_BOUGHT : r;
    }
    if (aNSC_check_sell_item_exp(item)) {
        switch (item) {
            case 0x251E: return 10;
            case 0x2200: return 5;
            case 0x2201: return 6;
            case 0x2202: return 7;
            default: return 8;
        }
    }
    return aNSC_SELL_BOUGHT;
}

void aNSC_sell_result_step(s32 r, bool forced_open, s32* msg, s32* next) {
    struct Row {
        s16 msg, next, open_msg, open_next;
    };
    static const Row rows[11] = {
        {34, 42, 523, 42},  {51, 43, 523, 42},  {52, 43, 523, 42},  {33, 45, 522, 45},
        {39, 44, 521, 44},  {101, 42, 529, 42}, {103, 42, 531, 42}, {100, 42, 528, 42},
        {102, 42, 530, 42}, {203, 42, 526, 42}, {104, 42, 532, 42},
    };
    const Row& row = rows[r >= 0 && r <= 10 ? r : 0];
    *msg = forced_open ? row.open_msg : row.msg;
    *next = forced_open ? row.open_next : row.next;
}
