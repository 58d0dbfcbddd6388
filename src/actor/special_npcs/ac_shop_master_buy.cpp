// The shop buying from the player: what an offer is (nothing, one item,
// pieces of one item, several items, refused, worthless, turnips, letter
// paper), its price, and the payout with the wallet's 99,999 rule and the
// 30,000-bell money bags.
#include "actor/special_npcs/ac_shop_master.h"

#include "player_records/m_kabu.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "message/m_string.h"
#include "submenu/m_submenu.h"
#include "player_records/m_private_types.h"

namespace {

const u16 kabu_sum[4] = {10, 50, 100, 0};
// The test is w > 99,998, so a wallet of exactly 99,999 already gives up a bag and drops to
// 69,999, while 99,998 stays whole.
const u32 kWalletMax = 99998;
const u32 kBagValue = 30000;
const u16 kBag = aNSC_MONEY_BAG;

bool is_paper(u16 item) { return item >= 0x2000 && item <= 0x20FF; }
// A paper item packs design and stack size into one number: 64 designs, then the same 64 again for
// each extra sheet, up to 4. Item 0x2045 is offset 69, so design 69 % 64 = 5 and 69 / 64 + 1 = 2
// sheets. Check is_paper first, since the range is not tested here.
s32 paper_design(u16 item) { return (item - 0x2000) % 64; }
s32 paper_sheets(u16 item) { return (item - 0x2000) / 64 + 1; }
u16 paper_item(s32 design, s32 sheets) { return static_cast<u16>(0x2000 + design + 64 * (sheets - 1)); }

// A wrapped present (1) or a refused item (2) is not one of the pieces on
// offer: the same rule counts the pieces and picks the slots they leave.
bool slot_on_offer(const Private_info* priv, s32 slot) { return (priv->pocket_cond[slot] & 0x3) == 0; }
bool slot_refused(const Private_info* priv, s32 slot) { return (priv->pocket_cond[slot] & 0x2) != 0; }

s32 first_slot_on_offer(const Private_info* priv, u16 item) {
    for (s32 s = 0; s < mPr_POCKETS_NUM; s++) {
        if (priv->pockets[s] == item && slot_on_offer(priv, s)) return s;
    }
    return -1;
}

s32 empty_slots(const Private_info* priv) {
    s32 n = 0;
    for (s32 s = 0; s < mPr_POCKETS_NUM; s++) n += priv->pockets[s] == 0;
    return n;
}

// Bundles of 0x2F04 and up are no turnips the market knows: worth nothing.
u32 turnip_value(u16 item) {
    // The offset is unsigned, so an item below 0x2F00 wraps to a huge number and one comparison
    // rejects both sides. 0x2F01 gives offset 1, which is 50 turnips.
    const u32 off = static_cast<u32>(item - 0x2F00);
    return off < 4 ? kabu_sum[off] : 0;
}

void take_bag(u32* w) { *w -= kBagValue; }

// Does not look for room itself: aNSC_buy_accept has to pass aNSC_check_money_overflow first, or
// 30,000 bells would leave the wallet with no pocket for the bag.
void bags_into_empty_slots(Private_info* priv, u32* w) {
    while (*w > kWalletMax) {
        take_bag(w);
        mPr_SetFreePossessionItem(priv, aNSC_MONEY_BAG, 0);
    }
}

// One piece, or one sheet off the smallest stack of a paper design.
s32 buy_item_only_one(Private_info* priv, u32* w, u32 old_wallet, u16 item, s32 entry_slot) {
    s32 result = 1;
    bool bag = false;
    if (*w > kWalletMax) {
        take_bag(w);
        result = 0;
        bag = true;
    }
    if (is_paper(item)) {
        const s32 d = paper_design(item);
        for (s32 size = 1; size <= 4; size++) {
            const s32 slot = first_slot_on_offer(priv, paper_item(d, size));
            if (slot < 0) continue;
            if (size == 1) {
                mPr_SetPossessionItem(priv, slot, bag ? kBag : u16(0), 0);
            } else {
                // Taking a sheet from a stack of 2 to 4 frees no slot, although the caller's room
                // check counted one. The bag then needs a pocket that is already empty; without
                // one the wallet is put back and the sale ends before any pocket changes.
                if (bag && mPr_GetPossessionItemIdx(priv, 0) < 0) {
                    *w = old_wallet;
                    return 3;
                }
                mPr_SetPossessionItem(priv, slot, paper_item(d, size - 1), priv->pocket_cond[slot]);
                if (bag) mPr_SetFreePossessionItem(priv, aNSC_MONEY_BAG, 0);
            }
            break;
        }
    } else if (entry_slot >= 0 && entry_slot < mPr_POCKETS_NUM) {
        mPr_SetPossessionItem(priv, entry_slot, bag ? kBag : u16(0), 0);
    }
    bags_into_empty_slots(priv, w);
    return result;
}

// The wallet already holds the full sum, so bags go into the first slots sold until it is low
// enough. With 170,000 and four items, three slots get bags (140,000, 110,000, 80,000 left) and
// the fourth is emptied.
s32 buy_several_items(Private_info* priv, u32* w, const Shop_clerk_actor* clerk) {
    s32 result = 1;
    const u32 n = clerk->buy_count < u32(aNSC_SELECT_MAX) ? clerk->buy_count : u32(aNSC_SELECT_MAX);
    for (u32 e = 0; e < n; e++) {
        const s32 slot = clerk->select_list[e].slot;
        if (slot >= mPr_POCKETS_NUM) continue;
        if (*w > kWalletMax) {
            take_bag(w);
            mPr_SetPossessionItem(priv, slot, aNSC_MONEY_BAG, 0);
            result = 0;
        } else {
            mPr_SetPossessionItem(priv, slot, 0, 0);
        }
    }
    bags_into_empty_slots(priv, w);
    return result;
}

s32 buy_item_single(Private_info* priv, u32* w, u16 item, u32 count) {
    s32 result = 1;
    for (u32 k = 0; k < count; k++) {
        // Searching again from slot 0 works because each sold piece is replaced below by a bag or
        // nothing and no longer matches. Running out of pieces ends the loop early.
        const s32 slot = first_slot_on_offer(priv, item);
        if (slot < 0) break;
        if (*w > kWalletMax) {
            take_bag(w);
            result = 0;
            mPr_SetPossessionItem(priv, slot, aNSC_MONEY_BAG, 0);
        } else {
            mPr_SetPossessionItem(priv, slot, 0, 0);
        }
    }
    bags_into_empty_slots(priv, w);
    return result;
}

// Takes whole stacks, smallest first, until the sheets counted reach the number asked for. With
// stacks of 1, 2 and 4 and sheets = 7 the count goes 1, 3, 7 and all three slots are cleared; a
// bag goes into the first of them.
s32 buy_paper(Private_info* priv, u32* w, u16 item, u32 sheets) {
    s32 result = 1;
    bool bag = false;
    if (*w > kWalletMax) {
        take_bag(w);
        result = 0;
        bag = true;
    }
    const s32 d = paper_design(item);
    u32 counted = 0;
    for (s32 size = 1; size <= 4 && counted < sheets; size++) {
        const u16 stack = paper_item(d, size);
        for (s32 s = 0; s < mPr_POCKETS_NUM && counted < sheets; s++) {
            if (priv->pockets[s] != stack || !slot_on_offer(priv, s)) continue;
            mPr_SetPossessionItem(priv, s, bag ? kBag : u16(0), 0);
            bag = false;
            counted += static_cast<u32>(size);
        }
    }
    return result;
}

}  // namespace

// The result indexes tani_string_num, so it must stay within 0 to 9. Only items 0x2000 to 0x2FFF
// are sorted: bits 8 to 11 choose the case, and the low byte is checked against that case's limit.
// Item 0x2407 reaches case 4 with index 7 and gives 2.
u8 aNSC_unit_type(u16 item) {
    if ((item >> 12) != 2) return 0;
    const u32 index = item & 0xFF;
    switch ((item >> 8) & 0xF) {
        case 0x0: return 1;  // 256 entries
        case 0x1: return index < 4 ? 6 : 0;
        case 0x2:
            if (index >= 104) return 0;
            if ((index >= 45 && index <= 56) || (index >= 68 && index <= 75) || index == 92 || index == 103) return 0;
            return 3;
        case 0x3: return index < 48 ? 5 : 0;
        case 0x4: return index < 255 ? 2 : 0;
        case 0x5:
            if (index >= 49) return 0;
            return index == 30 ? 3 : 0;
        case 0x6:
        case 0x7: return index < 69 ? 1 : 0;
        case 0x8:
            if (index >= 8) return 0;
            return index == 5 ? 3 : 0;
        case 0x9:
            if (index >= 11) return 0;
            return index <= 1 ? 7 : 6;
        case 0xA: return index < 140 ? 1 : 0;
        case 0xB: return index < 16 ? 9 : 0;
        case 0xC: return index < 96 ? 1 : 0;
        case 0xD: return index < 53 ? 5 : 0;
        case 0xE: return index < 2 ? 6 : 0;
        default: return index < 4 ? 4 : 0;
    }
}

// Paper is counted in sheets across all stack sizes of the design, so stacks of 1 and 3 make 4.
// Other items must match exactly and count one per slot.
s32 aNSC_buy_count_pieces(const Private_info* priv, u16 item) {
    s32 n = 0;
    if (is_paper(item)) {
        const s32 d = paper_design(item);
        for (s32 s = 0; s < mPr_POCKETS_NUM; s++) {
            const u16 p = priv->pockets[s];
            if (is_paper(p) && paper_design(p) == d && slot_on_offer(priv, s)) n += paper_sheets(p);
        }
        return n;
    }
    for (s32 s = 0; s < mPr_POCKETS_NUM; s++) n += priv->pockets[s] == item && slot_on_offer(priv, s);
    return n;
}

// The order of tests matters for a single item: the refused bit wins over price, a bundle from
// 0x2F03 up is worthless even on a Sunday, and turnips skip the take-back price because
// aNSC_buy_price_sum uses the market price. For one kind buy_count ends as the pieces found, for
// several rows as the row count.
s32 aNSC_check_buy_item(Shop_clerk_actor* clerk, const Private_info* priv, s32 weekday) {
    clerk->buy_count = 0;
    if (clerk->select_num <= 0 || clerk->select_list[0].item == 0) return aNSC_BUY_NOTHING;
    if (clerk->select_num == 1) {
        const u16 item = clerk->select_list[0].item;
        const s32 slot = clerk->select_list[0].slot;
        if (slot < mPr_POCKETS_NUM && slot_refused(priv, slot)) return aNSC_BUY_REFUSED;
        if (aNSC_is_turnip(item)) {
            if (item >= 0x2F03) {
                clerk->buy_count = 1;
                return aNSC_BUY_WORTHLESS;
            }
            if (weekday == 0) return aNSC_BUY_SUNDAY;
        } else if (mSP_ItemNo2ItemPrice_TakeBack(item) == 0) {
            clerk->buy_count = 1;
            return aNSC_BUY_WORTHLESS;
        }
        clerk->buy_count = static_cast<u32>(aNSC_buy_count_pieces(priv, item));
        return clerk->buy_count >= 2 ? aNSC_BUY_PIECES : aNSC_BUY_ONE;
    }
    clerk->buy_count = static_cast<u32>(clerk->select_num);
    for (s32 e = 0; e < clerk->select_num; e++) {
        const u16 item = clerk->select_list[e].item;
        if (aNSC_is_turnip(item) || mSP_ItemNo2ItemPrice_TakeBack(item) != 0) return aNSC_BUY_SOME_VALUE;
    }
    return aNSC_BUY_NO_VALUE;
}

// Choice 0 keeps the full count and 1 cuts it to one piece. Other values return 0, so
// aNSC_buy_sum_check keeps waiting.
s32 aNSC_buy_all_or_one(Shop_clerk_actor* clerk, s32 choice) {
    if (choice == 1) {
        clerk->buy_count = 1;
    } else if (choice != 0) {
        return 0;
    }
    const u16 first = clerk->select_list[0].item;
    // buy_count is in sheets, so the entry becomes the one-sheet item before pricing; otherwise
    // the price of the whole stack would be multiplied by the sheet count.
    if (is_paper(first)) clerk->select_list[0].item = paper_item(paper_design(first), 1);
    return 1;
}

u32 aNSC_buy_price_sum(const Shop_clerk_actor* clerk) {
    const s32 n = clerk->select_num < s32(aNSC_SELECT_MAX) ? s32(clerk->select_num) : s32(aNSC_SELECT_MAX);
    // A single row stands for buy_count pieces, so three pieces at 400 make 1,200. With several
    // rows buy_count is only the number of rows, and each is priced once.
    const u32 m = n <= 1 ? clerk->buy_count : 1;
    u32 sum = 0;
    for (s32 e = 0; e < n; e++) {
        const u16 item = clerk->select_list[e].item;
        if (aNSC_is_turnip(item)) {
            sum += turnip_value(item) * Kabu_get_price() * m;
        } else {
            sum += mSP_ItemNo2ItemPrice_TakeBack(item) * m;
        }
    }
    return sum;
}

// Works out the bags on a copy of the wallet, then compares them with the slots the sale frees
// plus those empty now. 130,000 drops to 100,000, still over the limit, then to 70,000: two bags,
// so selling one piece needs one more empty slot.
s32 aNSC_check_money_overflow(const Private_info* priv, u32 wallet, u32 freed) {
    u32 bags = 0;
    while (wallet > kWalletMax) {
        wallet -= kBagValue;
        bags++;
    }
    return freed + static_cast<u32>(empty_slots(priv)) >= bags;
}

s32 aNSC_buy_accept(Shop_clerk_actor* clerk, Private_info* priv) {
    const u32 old_wallet = priv->money;
    u32 w = old_wallet + clerk->buy_sum;
    if (!aNSC_check_money_overflow(priv, w, clerk->buy_count)) return 3;
    const s32 entry_slot = clerk->select_list[0].slot;
    // Read from the pocket, not from the list entry, which aNSC_buy_all_or_one may have turned
    // into a one-sheet item. A slot past the pockets gives item 0.
    const u16 item = entry_slot < mPr_POCKETS_NUM ? priv->pockets[entry_slot] : 0;
    s32 r;
    // This test has to come first: for several rows buy_count is no piece count, and a list that
    // starts with paper would otherwise go to buy_paper.
    if (clerk->select_num >= 2) {
        r = buy_several_items(priv, &w, clerk);
    } else if (clerk->buy_count == 1) {
        r = buy_item_only_one(priv, &w, old_wallet, item, entry_slot);
    } else if (is_paper(item)) {
        r = buy_paper(priv, &w, item, clerk->buy_count);
    } else {
        r = buy_item_single(priv, &w, item, clerk->buy_count);
    }
    if (r == 3) return 3;
    // The shop's takings count only once the payout stands.
    mSP_PlusSales(clerk->buy_sum / 2);
    priv->money = w;
    return r;
}

void aNSC_receive_worthless(Shop_clerk_actor* clerk, Private_info* priv) {
    const s32 slot = clerk->select_list[0].slot;
    if (slot < mPr_POCKETS_NUM) mPr_SetPossessionItem(priv, slot, 0, 0);
}

// ---- the flow (actions 24 to 32) ----

namespace {

Msg_window* win() { return mMsg_Get_base_window_p(); }
bool shown_is(const Shop_clerk_actor* clerk, s32 clerk_no) {
    return mMsg_Get_msg_num(win()) == aNSC_get_msg_no(clerk, clerk_no);
}
s32 pick(s32 normal, s32 forced) { return aNSC_forced_open() ? forced : normal; }

void set_buy_sum_str(u16 item, s32 count) {
    aNSC_set_item_name_str(item, 2);
    aNSC_set_value_str(static_cast<u32>(count), 7);
    const s32 type = aNSC_unit_type(item);
    static const s16 tani_string_num[10] = {1382, 1397, 1412, 1427, 1442, 1457, 1472, 1487, 1502, 1517};
    // The blocks start 15 strings apart and the count picks one inside: type 3 with 4 pieces gives
    // 1427 + 3 = 1430. Items outside 0x2000 to 0x2FFF use the first block, as 1381 + 4 equals 1382
    // + 3.
    const s32 n = (item >> 12) == 2 ? tani_string_num[type] + count - 1 : 1381 + count;
    u8 text[66];
    mString_Load_StringFromRom(text, sizeof text, n);
    mMsg_Set_free_str(win(), 8, text, mMsg_Get_Length_String(text, sizeof text));
}

}  // namespace

// Drops an order value left by an earlier step, so the wait that follows reacts only to a new one.
void aNSC_answer_buy_item_init(Shop_clerk_actor*, Game_play*) { aNSC_clear_order_value(); }

void aNSC_answer_buy_item(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_order_value() == 0 || !aNSC_at_continue()) return;
    aNSC_clear_order_value();
    aNSC_setupAction(clerk, play, clerk->clerk_action + 1);
}

void aNSC_buy_menu_open_wait_init(Shop_clerk_actor*, Game_play*) { mMsg_request_main_disappear_wait_type1(win()); }

void aNSC_buy_menu_open_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (mMsg_Check_main_wait(win())) aNSC_setupAction(clerk, play, clerk->clerk_action + 1);
}

void aNSC_buy_menu_close_wait_init(Shop_clerk_actor* clerk, Game_play* play) {
    mSM_open_submenu(&play->submenu, 1, 5, 0);
    clerk->next_action = 27;
}

void aNSC_buy_menu_close_wait(Shop_clerk_actor* clerk, Game_play* play) {
    const Submenu& sm = play->submenu;
    // The menu opens some frames after the request: wait for it as well.
    if (sm.open_flag != 0 || sm.menu_kind != 0) return;
    // The menu's result is peer data: never more rows than the list holds.
    s32 n = sm.selected_count;
    if (n > aNSC_SELECT_MAX) n = aNSC_SELECT_MAX;
    if (n < 0) n = 0;
    for (s32 e = 0; e < aNSC_SELECT_MAX; e++) {
        clerk->select_list[e] = {sm.selected_list[e].item, sm.selected_list[e].slot};
    }
    clerk->select_num = static_cast<s16>(n);
    aNSC_setupAction(clerk, play, clerk->clerk_action + 1);
}

void aNSC_msg_win_open_wait_init(Shop_clerk_actor*, Game_play*) { mMsg_request_main_appear_wait_type1(win()); }

void aNSC_msg_win_open_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (!mMsg_Check_not_series_main_wait(win())) return;
    const Private_info* priv = common_data.now_private;
    const s32 c = priv != nullptr ? aNSC_check_buy_item(clerk, priv, common_data.time.now_time.weekday)
                                  : aNSC_BUY_NOTHING;
    if (c == aNSC_BUY_PIECES) set_buy_sum_str(clerk->select_list[0].item, static_cast<s32>(clerk->buy_count));
    struct Row {
        s16 msg, open_msg, next;
    };
    // Indexed by the aNSC_BUY_ result, so the rows must keep the order of those values. A row
    // holds the normal message, the one for a forced opening and the next action.
    static const Row rows[8] = {
        {27, 509, 29}, {29, 511, 31}, {36, 504, 23}, {57, 517, 22},
        {56, 505, 32}, {15, 506, 28}, {214, 510, 29}, {216, 516, 29},
    };
    aNSC_continue_with(clerk, pick(rows[c].msg, rows[c].open_msg));
    mMsg_Set_ForceNext(win());
    aNSC_setupAction(clerk, play, rows[c].next);
}

void aNSC_buy_sum_check_init(Shop_clerk_actor*, Game_play*) { aNSC_clear_order_value(); }

void aNSC_buy_sum_check(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_order_value() == 0) return;
    if (!aNSC_buy_all_or_one(clerk, aNSC_choice())) return;
    aNSC_clear_order_value();
    aNSC_continue_with(clerk, pick(27, 509));
    aNSC_setupAction(clerk, play, 29);
}

void aNSC_buy_check_init(Shop_clerk_actor* clerk, Game_play*) {
    // Has to run after aNSC_buy_all_or_one has settled item and count. aNSC_buy_accept later pays
    // this stored sum without pricing again.
    clerk->buy_sum = aNSC_buy_price_sum(clerk);
    aNSC_set_value_str(clerk->buy_sum, 2);
}

void aNSC_buy_check(Shop_clerk_actor* clerk, Game_play* play) {
    // These are the messages that aNSC_msg_win_open_wait pairs with action 29. While another one
    // is shown, the choice is not read.
    const bool offer = aNSC_forced_open() ? shown_is(clerk, 509) || shown_is(clerk, 510) || shown_is(clerk, 516)
                                          : shown_is(clerk, 27) || shown_is(clerk, 214) || shown_is(clerk, 216);
    if (!offer || !aNSC_at_continue()) return;
    s32 r;
    switch (aNSC_choice()) {
        case 0: {
            Private_info* priv = common_data.now_private;
            r = priv != nullptr ? aNSC_buy_accept(clerk, priv) : 3;
            break;
        }
        case 1: r = 2; break;
        default: return;
    }
    struct Row {
        s16 msg, open_msg, next;
    };
    // Row 0 is a sale with a bag, 1 a plain sale, 2 an offer the player declined, 3 no room or no
    // current player. Row 3 goes straight to action 22; the others lead on to the question in
    // action 31.
    static const Row rows[4] = {{38, 513, 30}, {28, 514, 31}, {29, 511, 31}, {200, 512, 22}};
    mMsg_Set_ForceNext(win());
    aNSC_continue_with(clerk, pick(rows[r].msg, rows[r].open_msg));
    aNSC_setupAction(clerk, play, rows[r].next);
}

void aNSC_buy_after_service_init(Shop_clerk_actor*, Game_play*) { aNSC_clear_order_value(); }

void aNSC_buy_after_service(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_order_value() == 0 || !aNSC_at_continue()) return;
    aNSC_clear_order_value();
    aNSC_setupAction(clerk, play, 31);
}

void aNSC_buy_continue_check(Shop_clerk_actor* clerk, Game_play* play) {
    const bool asked = aNSC_forced_open() ? shown_is(clerk, 511) || shown_is(clerk, 514) : shown_is(clerk, 28) || shown_is(clerk, 29);
    if (!asked || !aNSC_at_continue()) return;
    switch (aNSC_choice()) {
        case 0: aNSC_setupAction(clerk, play, 25); break;
        case 1:
            aNSC_continue_with(clerk, pick(21, 515));
            aNSC_setupAction(clerk, play, 23);
            break;
        default: break;
    }
}

void aNSC_receive_check(Shop_clerk_actor* clerk, Game_play* play) {
    if (mMsg_Get_msg_num(win()) != clerk->cur_msg_no || !aNSC_at_continue()) return;
    // The item is given up only on answer 0. Other answers leave the pockets alone, and both ways
    // end in action 22.
    if (aNSC_choice() == 0 && common_data.now_private != nullptr) aNSC_receive_worthless(clerk, common_data.now_private);
    aNSC_setupAction(clerk, play, 22);
}
