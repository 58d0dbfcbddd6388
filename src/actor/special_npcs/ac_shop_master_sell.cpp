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
#include "actor/structures/ac_shop_design.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "save/m_land.h"
#include "services/lb_rtc.h"
#include "libcq/qrand.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Turns a purchase into an item, a possible ticket and a clerk message. Talking first fixes the
// shown price in item_price; after the player's answer, aNSC_sell_decide checks the money, changes
// the pockets or the house and returns a result. aNSC_sell_result_step maps that result to a
// message and next action, with a second set for a forced opening. The price is handed over in a
// later step, which also reports the sale and clears talk_item. So item_price and talk_item must
// stay unchanged from the talk until then.
s32 aNSC_check_item_with_ticket(u16 item) {
    const s32 kind = item >> 12;
    if (kind == 1 || kind == 3) return 1;
    if (kind != 2) return 0;
    const s32 category = (item >> 8) & 0xF;
    if (category == 4 || category == 6 || category == 7) return 1;
    return item >= 0x2204 && item <= 0x222B;
}

// Answers 1 once per item and player, as asking also sets the item's bit in state_flags. Call it
// only when the explanation will really be given. A player with converted at 1 gets none.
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

// Counts tickets that found no pocket. A count of 3 left from April is dropped at the first such
// purchase in May, which then makes it 1. It stops at 255 and doesn't wrap round to 0.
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
    // The lookup gets a pointer and may change the code, so the value it leaves is stored and not
    // the one passed in.
    u16 item = ticket;
    const s32 slot = mPlib_Get_space_putin_item_forTICKET(&item);
    if (slot < 0) return 0;
    mPr_SetPossessionItem(priv, slot, item, 0);
    return 1;
}

namespace {

// The range covers twelve months of eight codes each, 96 in all, from 0x2C00 to 0x2C5F.
bool holds_ticket(const Private_info* priv) {
    for (s32 s = 0; s < mPr_POCKETS_NUM; s++) {
        if (priv->pockets[s] >= 0x2C00 && priv->pockets[s] <= 0x2C5F) return true;
    }
    return false;
}

}  // namespace

// Has lasting effects, so it must run once per accepted offer. Both refusals, too little money and
// no free pocket, return before anything is changed.
s32 aNSC_sell_decide(Shop_clerk_actor* clerk) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return aNSC_SELL_NO_MONEY;
    if (!mSP_money_check(static_cast<u32>(clerk->item_price))) return aNSC_SELL_NO_MONEY;
    const u16 item = clerk->talk_item;
    // Paint takes no pocket: it sets the house's next roof colour and returns. The colour is the
    // distance from 0x222D, so 0x2230 gives 3.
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
        // Must be asked before the ticket is added, or the new ticket would count as one already
        // held.
        const bool had = holds_ticket(priv);
        // Each month starts eight codes after the last: May gives 0x2C00 + 8 * 4 = 0x2C20.
        const u16 ticket = static_cast<u16>(0x2C00 + 8 * (common_data.time.now_time.month - 1));
        s32 r = aNSC_SELL_TICKET;
        if (!aNSC_check_same_month_ticket(ticket)) {
            aNSC_setup_ticket_remain();
            r = aNSC_SELL_TICKET_OWED;
        }
        // A player who already held a ticket gets the plain purchase result, though the new ticket
        // has been stored or counted as owed all the same.
        return had ? aNSC_SELL_BOUGHT : r;
    }
    // The items explained here all fall outside the ticket test above, so that early return never
    // hides an explanation.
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
    // A result outside 0 to 10 falls back to row 0, so the table is never read past its end.
    const Row& row = rows[r >= 0 && r <= 10 ? r : 0];
    *msg = forced_open ? row.open_msg : row.msg;
    *next = forced_open ? row.open_next : row.next;
}

// ---- the speak talk and the flow (actions 38 to 45) ----

namespace {

Msg_window* win() { return mMsg_Get_base_window_p(); }
bool is_cloth(u16 item) { return (item >> 12) == 2 && ((item >> 8) & 0xF) == 4; }

}  // namespace

// Keeps the price that was shown, so the money check and the later payment work with the same
// amount.
void aNSC_set_item_str(Shop_clerk_actor* clerk) {
    aNSC_set_item_name_str(clerk->talk_item, 0);
    const u32 price = mSP_ItemNo2ItemPrice_Vora(clerk->talk_item);
    aNSC_set_value_str(price, 4);
    clerk->item_price = static_cast<s32>(price);
}

void aNSC_set_talk_info_sell_item(Actor* actor) {
    Shop_clerk_actor* clerk = reinterpret_cast<Shop_clerk_actor*>(actor);
    const u16 item = clerk->talk_item;
    aNSC_set_item_str(clerk);
    aNSC_set_player_angle();
    const s32 kind = item >> 12;
    // Uses camera setting 14 for kinds 1 and 3 and for 0x2204 to 0x222B, and 1 for the rest.
    mDemo_Set_camera(kind == 1 || kind == 3 || (item >= 0x2204 && item <= 0x222B) ? 14 : 1);
    const bool open = aNSC_forced_open();
    s32 msg;
    // Roof paint is tested first because its message also depends on whether the player is a
    // visitor. The 0x20xx items have their own message only in normal opening; in a forced one
    // they share 518.
    if (aNSC_is_roof_paint(item)) {
        const bool visitor = mLd_PlayerManKindCheck() != 0;
        msg = visitor ? (open ? 524 : 223) : (open ? 525 : 202);
    } else if (!open && item >= 0x2000 && item <= 0x20FF) {
        msg = 222;
    } else {
        msg = open ? 518 : 30;
    }
    mDemo_Set_msg_num(aNSC_get_msg_no(clerk, msg));
}

void aNSC_sell_check_before_init(Shop_clerk_actor* clerk, Game_play*) {
    aNSC_clear_order_value();
    aNSC_set_stop_spd(clerk);
}

void aNSC_sell_check_before(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_order_value() == 0) return;
    aNSC_clear_order_value();
    aNSC_setupAction(clerk, play, 39);
}

// Answer 0 goes to 40 and 1 to 41; anything else leaves the action as it is, to be asked again
// next frame.
void aNSC_sell_check(Shop_clerk_actor* clerk, Game_play* play) {
    if (!aNSC_at_continue()) return;
    s32 next;
    switch (aNSC_choice()) {
        case 0: next = 40; break;
        case 1: next = 41; break;
        default: return;
    }
    if (clerk->show_item_flag == 1 && is_cloth(clerk->talk_item)) {
        // Still wearing it on trial: he changes back before the answer acts.
        clerk->next_action = next;
        // Action 47 comes first, with the chosen step kept in next_action for afterwards.
        clerk->change_cloth = clerk->player_cloth;
        next = 47;
    }
    aNSC_setupAction(clerk, play, next);
}

void aNSC_sell_answer0_init(Shop_clerk_actor* clerk, Game_play* play) {
    aNSC_clear_order_value();
    aNSC_put_back_shown(clerk, play);
}

void aNSC_sell_answer0(Shop_clerk_actor* clerk, Game_play* play) {
    // Waits for the cue and for the window to be back in its normal state before the purchase is
    // decided, since the message is replaced straight after.
    if (aNSC_order_value() == 0 || !mMsg_Check_MainNormal(win())) return;
    const s32 r = aNSC_sell_decide(clerk);
    s32 msg = 34, next = 42;
    aNSC_sell_result_step(r, aNSC_forced_open(), &msg, &next);
    aNSC_continue_with(clerk, msg);
    aNSC_clear_order_value();
    aNSC_setupAction(clerk, play, next);
}

void aNSC_sell_answer1_init(Shop_clerk_actor* clerk, Game_play* play) {
    aNSC_sell_answer0_init(clerk, play);
    // Cleared after the shared init, which puts the shown item back.
    clerk->talk_item = 0;
}

// Comes after aNSC_sell_decide has accepted the sale. If the shop design clip is absent, the sale
// goes through without being reported.
void aNSC_sell_item_init(Shop_clerk_actor* clerk, Game_play*) {
    mSP_get_sell_price(static_cast<u32>(clerk->item_price));
    const Shop_Design_clip* design = static_cast<const Shop_Design_clip*>(CLIP(CLIP_SHOP_DESIGN));
    if (design != nullptr && design->report_goods_sales_proc != nullptr) {
        design->report_goods_sales_proc(clerk->talk_item_ut_x, clerk->talk_item_ut_z);
    }
    clerk->talk_item = 0;
}

void aNSC_sell_item_with_ticket_init(Shop_clerk_actor* clerk, Game_play* play) {
    // Drops the old cue so that the wait below answers to a new one.
    aNSC_clear_order_value();
    aNSC_sell_item_init(clerk, play);
}

void aNSC_sell_item_with_ticket(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_order_value() == 0 || !aNSC_at_continue()) return;
    const lbRTC_time& now = common_data.time.now_time;
    u8 text[2];
    // Writes the number of days in the current month as two characters, 30 in April for example,
    // which is also the day the month ends on.
    mFont_UnintToString(text, sizeof text, static_cast<u32>(lbRTC_GetDaysByMonth(now.year, now.month)), 2, 0, 1, 0);
    mMsg_Set_free_str(win(), 5, text, sizeof text);
    // Picks one of three neighbouring messages: fqrand() at 0.5 gives 1.5, cut to 1, so 54.
    aNSC_continue_with(clerk, 53 + static_cast<s32>(fqrand() * 3.0f));
    aNSC_clear_order_value();
    aNSC_setupAction(clerk, play, 23);
}

// Forgets the offered item, as no sale follows.
void aNSC_sell_refuse0_init(Shop_clerk_actor* clerk, Game_play*) { clerk->talk_item = 0; }
