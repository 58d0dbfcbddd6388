// Villager trades in the normal talk: the decide-trade order chooses what
// the villager asks for, what it offers and for how many bells, and writes
// their names into the message; the trade order moves the items and bells
// between the player's pockets and wallet and the villager.
#include "ac_quest_manager.h"

#include "field/m_field_services.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_npc_island.h"
#include "field/m_island.h"
#include "player_records/m_shop.h"
#include "actor/furniture/ac_my_room.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Both gift bounds are included. decide_gift counts up from the first, and aQMgr_trade_give_item
// tests the whole range to recognise a gift.
enum : u16 { FIXED_OFFER = 0x2512, MONEY_BAG = 0x2102, GIFT_FIRST = 0x2A46, GIFT_LAST = 0x2A8B };
// Bells above WALLET_MAX leave the wallet in bags of BAG_BELLS, each of which takes one pocket.
enum : u32 { WALLET_MAX = 99999, BAG_BELLS = 30000 };
enum { CAT_FRUIT = 6 };

// Entry i of a category row becomes offer i + 1, so the position in the row decides which order
// value hands it over.
const s32 l_quest_category_0[3] = {0, 3, 4};  // furniture, carpet, wallpaper
const s32 l_quest_category_1[3] = {2, 1, CAT_FRUIT};  // cloth, letter paper, a fruit

Normal_info& info() { return *aQMgr_get_normal_info(); }

// Set while an island order runs: the askers, offers and pocket moves take
// the island villager's furniture into account.
bool l_island_copy = false;
Private_info* player() { return common_data.now_private; }
Msg_window* window() { return mMsg_Get_base_window_p(); }

// Looks at the low four bits only; a pocket with any of them set is never asked for.
bool cond0(const Private_info* p, s32 i) { return (p->pocket_cond[i] & 0xF) == 0; }
// The top four bits of an item number give its group, and furniture takes up groups 1 and 3.
bool is_furniture(u16 item) { return (item >> 12) == 1 || (item >> 12) == 3; }
bool is_carpet_or_wall(u16 item) {
    // The second hex digit is the category within group 2, so 0x26xx and 0x27xx pass.
    const s32 category = (item >> 8) & 0xF;
    return (item >> 12) == 2 && (category == 6 || category == 7);
}
bool is_insect(u16 item) { return item >= 0x2D00 && item <= 0x2D2F; }
bool is_fish(u16 item) { return item >= 0x2300 && item <= 0x232F; }

// A uniform draw among the pockets with condition 0 that pass.
template <typename Pass>
s32 pick_pocket(u16* out, Pass pass) {
    const Private_info* p = player();
    if (p == nullptr) return -1;
    s32 n = 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) n += cond0(p, i) && pass(p->pockets[i]) ? 1 : 0;
    if (n == 0) return -1;
    // Counts first and then walks to the r-th match. If pockets 2, 5 and 9 pass and the draw is
    // 0.5, r is 1, so pocket 2 lowers it to 0 and pocket 5 is returned. r only drops on a passing
    // pocket, because the test stands to the right of the &&.
    s32 r = static_cast<s32>(static_cast<f32>(n) * fqrand());
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (cond0(p, i) && pass(p->pockets[i]) && r-- == 0) {
            *out = p->pockets[i];
            return i;
        }
    }
    // out is written only together with a pocket index, so callers have to look at the result
    // first.
    return -1;
}

typedef s32 (*asker_proc)(u16* out, u16 excluded);

s32 aQMgr_get_possession_ftr_cpt_wl_rnd(u16* out, u16 excluded) {
    if (l_island_copy) {
        // The special-present furniture is not asked for on the island.
        return pick_pocket(out, [](u16 it) {
            if (is_furniture(it)) return mSP_SearchItemCategoryPriority(it, 0, 15, nullptr) == 0;
            return is_carpet_or_wall(it);
        });
    }
    // excluded is the item last handed over in a trade, so the villager does not ask for its own
    // piece back.
    return pick_pocket(out, [&](u16 it) { return it != excluded && (is_furniture(it) || is_carpet_or_wall(it)); });
}

s32 aQMgr_get_possession_item_insect(u16* out, u16) { return pick_pocket(out, is_insect); }
s32 aQMgr_get_possession_item_fish(u16* out, u16) { return pick_pocket(out, is_fish); }

s32 aQMgr_get_possession_item_rnd(u16* out, u16 excluded) {
    if (l_island_copy) return pick_pocket(out, [](u16 it) { return is_insect(it) || is_fish(it); });
    u16 insect = 0;
    u16 fish = 0;
    // Bit 0 of item_flags allows insects and bit 1 fish; a kind that is not allowed counts as not
    // found.
    const s32 a = (info().item_flags & 1) != 0 ? aQMgr_get_possession_item_insect(&insect, excluded) : -1;
    const s32 b = (info().item_flags & 2) != 0 ? aQMgr_get_possession_item_fish(&fish, excluded) : -1;
    if (a >= 0 && b >= 0) {
        // With both kinds at hand each has an even chance, however many pockets hold them. The
        // island draw above runs over insects and fish together, so there the numbers do count.
        if (static_cast<s32>(fqrand() * 2.0f) == 0) {
            *out = insect;
            return a;
        }
        *out = fish;
        return b;
    }
    if (a >= 0) {
        *out = insect;
        return a;
    }
    if (b >= 0) *out = fish;
    return b;
}

void aQMgr_order_decide_trade_common_pay(s32 low, s32 high, s32 cut) {
    // The price stays in the shared info until the trade order, which comes later and pays or
    // charges this same amount. Free string 19 shows it.
    info().pay = aQMgr_get_rnd_no_cut_10(low, high, cut);
    aQMgr_set_number_free_str(static_cast<u32>(info().pay), 19);
}

void aQMgr_order_decide_trade_common_item(asker_proc asker, const Animal_info* villager, const s32* categories,
                                          s32 count, s32 fixed, u16 trade_item) {
    Normal_info& n = info();
    // Saves the last round's items before they are overwritten, so that each new offer can be kept
    // different from the one that stood in its place. Island orders leave the saved list alone.
    if (!l_island_copy) std::memcpy(n.keep_items, n.items, sizeof(n.items));
    u16 asked = 0;
    // give_idx remembers the pocket of the item asked for, and the trade order empties that pocket
    // later. A negative value means nothing suitable was found.
    n.give_idx = asker(&asked, trade_item);
    if (n.give_idx >= 0) {
        n.items[0] = asked;
        mQst_SetItemNameStr(asked, 0);
    }
    const Private_info* p = player();
    s32 selector = 8;
    for (s32 i = 0; i < count; i++) {
        const s32 c = categories[i];
        u16 offer = 0;
        if (c == CAT_FRUIT) {
            offer = l_island_copy ? mFI_GetOtherFruit() : mFI_GetOtherFruit_cancel(n.keep_items[i + 1]);
        } else {
            u16 other_itemNo[4] = {n.items[0], n.items[1], 0, 0};
            // Counts the filled entries. The first two are set for every category, and the saved
            // offer and the worn cloth can bring it to four, the size of the array.
            s32 excluded = 2;
            if (!l_island_copy) other_itemNo[excluded++] = n.keep_items[i + 1];
            if (c == 2 && p != nullptr) other_itemNo[excluded++] = p->cloth;
            if (c == 0 && !l_island_copy) {
                // In the snow hut and the tent the villager sometimes offers
                // the furniture of that place.
                const s32 d = static_cast<s32>(fqrand() * 100.0f);
                // d runs from 0 to 99, so scene 31 switches in 10 cases of 100 and scene 51, with
                // its lower limit, in 20.
                if (Save_Get(scene_no) == 31 && d > 89) selector = 19;
                if (Save_Get(scene_no) == 51 && d > 79) selector = 23;
            }
            mQst_GetGoods_common(&offer, villager, c, other_itemNo, excluded, selector);
        }
        n.items[i + 1] = offer;
        mQst_SetItemNameStr(offer, i + 1);
    }
    // Offer 4 is a second way to one of the first three: a draw of 0.5 gives 1 + 1, the item at
    // index 2. This needs three categories, as the caller passes. A fixed decider puts its set
    // item here instead.
    n.items[4] = fixed ? static_cast<u16>(FIXED_OFFER) : n.items[1 + static_cast<s32>(fqrand() * 3.0f)];
    mQst_SetItemNameStr(n.items[4], 4);
}

void aQMgr_order_decide_trade_common(asker_proc asker, const Animal_info* villager, const s32* categories, s32 count,
                                     s32 fixed, s32 low, s32 high, s32 cut, u16 trade_item) {
    aQMgr_order_decide_trade_common_item(asker, villager, categories, count, fixed, trade_item);
    aQMgr_order_decide_trade_common_pay(low, high, cut);
}

s32 wallet() {
    const Private_info* p = player();
    // Without a player the wallet counts as empty, so pay drawn from it is 0.
    return p != nullptr ? static_cast<s32>(p->money) : 0;
}

// The decide-trade family by value 1-22; 18-21 belong to the island.
struct Decider {
    asker_proc asker;  // none: the decider only draws the pay
    const s32* categories;
    s8 fixed;
    s32 low, high;  // -1: the wallet, -2: half the wallet
    // A 1 makes the drawn part of the pay a multiple of ten.
    s8 cut;
};

// Row v - 1 serves order value v. Equal bounds give an exact price: value 5 is always 3000, and
// value 3 is the full wallet, because both of its bounds are -1. The last four rows draw a new
// price and leave the items alone.
const Decider l_decide_trade[17] = {
    {aQMgr_get_possession_ftr_cpt_wl_rnd, l_quest_category_0, 0, 100, 3000, 1},
    {aQMgr_get_possession_ftr_cpt_wl_rnd, l_quest_category_0, 0, 1000, 5000, 1},
    {aQMgr_get_possession_ftr_cpt_wl_rnd, l_quest_category_0, 0, -1, -1, 0},
    {aQMgr_get_possession_ftr_cpt_wl_rnd, l_quest_category_0, 0, -2, -2, 0},
    {aQMgr_get_possession_ftr_cpt_wl_rnd, l_quest_category_0, 0, 3000, 3000, 0},
    {aQMgr_get_possession_ftr_cpt_wl_rnd, l_quest_category_0, 0, 1000, 1000, 0},
    {aQMgr_get_possession_item_rnd, l_quest_category_1, 0, 100, 3000, 1},
    {aQMgr_get_possession_ftr_cpt_wl_rnd, l_quest_category_0, 1, 100, 3000, 1},
    {aQMgr_get_possession_ftr_cpt_wl_rnd, l_quest_category_0, 1, -1, -1, 0},
    {aQMgr_get_possession_ftr_cpt_wl_rnd, l_quest_category_0, 1, -2, -2, 0},
    {aQMgr_get_possession_item_rnd, l_quest_category_1, 1, 100, 3000, 1},
    {aQMgr_get_possession_ftr_cpt_wl_rnd, l_quest_category_0, 0, 100, 500, 1},
    {aQMgr_get_possession_ftr_cpt_wl_rnd, l_quest_category_0, 0, 1000, 2000, 1},
    {nullptr, nullptr, 0, 3000, 5000, 1},
    {nullptr, nullptr, 0, 2000, 2999, 1},
    {nullptr, nullptr, 0, 1000, 1999, 1},
    {nullptr, nullptr, 0, 100, 999, 1},
};

s32 pay_bound(s32 v) {
    if (v == -1) return wallet();
    // Half the wallet is rounded down, so 1001 bells give 500.
    if (v == -2) return wallet() / 2;
    return v;
}

void decide_gift(Quest_manager_actor* m) {
    const Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
    const s32 md = a != nullptr ? mNpc_GetMDIdx(a->id.npc_id) : -1;
    // Each villager index has its own gift, counted from GIFT_FIRST: index 5 gives 0x2A4B. A
    // villager without an index gets the first one. The gift stands at item 1, so the trade values
    // that hand over offer 1 deliver it.
    info().items[1] = static_cast<u16>(GIFT_FIRST + (md >= 0 ? md : 0));
    mQst_SetItemNameStr(info().items[1], 1);
}

// ---- the island villager's furniture deciders -----------------------------------

bool is_present_piece(u16 it) {
    const u16 present = mNpc_GetIslandPresentFtr();
    // With no present set aside the number is 0 and nothing matches, which lets all furniture
    // through the askers below.
    return present != 0 && aMR_CorrespondFurniture(it, present);
}

// Asks only for furniture on the villager's best list that the room check accepts, and never for
// the piece that is its own present. The normal version differs only in the list.
s32 aQMgr_get_best_ftr_idx(u16* out, u16) {
    return pick_pocket(out, [](u16 it) {
        return is_furniture(it) && mNpc_CheckFtrIsIslandBestFtr(it) && mNpc_CheckIslandNpcRoomFtrItemNo_keep(it) &&
               !is_present_piece(it);
    });
}

s32 aQMgr_get_normal_ftr_idx(u16* out, u16) {
    return pick_pocket(out, [](u16 it) {
        return is_furniture(it) && mNpc_CheckFtrIsIslandNormalFtr(it) && mNpc_CheckIslandNpcRoomFtrItemNo_keep(it) &&
               !is_present_piece(it);
    });
}

s32 aQMgr_get_cloth(u16* out, u16) {
    const Home_info* home = common_data.island_home;
    // Without an island home worn is 0, which lies outside the cloth range and so shuts nothing
    // out.
    const u16 worn = home != nullptr ? home->island.animal.cloth : 0;
    return pick_pocket(out, [worn](u16 it) { return it >= 0x2400 && it <= 0x24FE && it != worn; });
}

void set_offer(s32 k, u16 item) {
    Normal_info& n = info();
    n.items[k] = item;
    // Only furniture gets its name written. From offer 2 on anything else is set to 0, which
    // nothing_to_hand later recognises; offer 1 is kept as given.
    if (item != 0 && is_furniture(item)) {
        mQst_SetItemNameStr(item, k);
    } else if (k >= 2) {
        n.items[k] = 0;
    }
}

void set_giver_name(const Personal_id* who) {
    // Without a giver free string 18 keeps its earlier text.
    if (who != nullptr)
        mMsg_Set_free_str(window(), 18, who->player_name, mMsg_Get_Length_String(who->player_name, PLAYER_NAME_LEN));
}

// Fills the same shared info as the ordinary deciders, so the ordinary trade procs can carry the
// result out. The value picks first what is asked for and then where each offer comes from.
void decide_island_ftr(s32 v) {
    Normal_info& n = info();
    const Private_info* p = player();
    const Personal_id* me = p != nullptr ? &p->personal_id : nullptr;
    u16 asked = 0;
    const asker_proc asker = v == 19 ? aQMgr_get_normal_ftr_idx : v == 20 ? aQMgr_get_cloth : aQMgr_get_best_ftr_idx;
    n.give_idx = asker(&asked, 0);
    // Value 20 asks for cloth, which the furniture test would turn down, so it only needs a found
    // item.
    const bool wanted = v == 20 ? asked != 0 : is_furniture(asked);
    if (n.give_idx < 0 || !wanted) {
        // Pocket and item are cleared together, so a later trade cannot take a pocket left over
        // from an earlier order.
        n.give_idx = -1;
        n.items[0] = 0;
    } else {
        n.items[0] = asked;
        mQst_SetItemNameStr(asked, 0);
    }
    u16 other = 0;
    switch (v) {
    case 18:
        set_offer(1, mNpc_GetIslandPresentFtr());
        set_offer(2, mNpc_GetRandomBestFtr());
        set_offer(3, mNpc_GetPlayerFtr(me));
        set_giver_name(mNpc_GetIslandPresentFtrPersonalID());
        break;
    case 19:
    case 21: {
        // Returns the memory that the piece belongs to and writes the piece into other; without
        // one, other stays 0 and no giver is named.
        const Animal_memory* holder = mNpc_GetOtherBestFtr(me, &other, 0);
        set_offer(1, other);
        set_offer(2, v == 19 ? mNpc_GetRandomBestFtr() : mNpc_GetPlayerBestFtr(me, 0));
        set_offer(3, mNpc_GetPlayerFtr(me));
        if (holder != nullptr) set_giver_name(&holder->player);
        break;
    }
    case 20:
        set_offer(2, mNpc_GetRandomBestFtr());
        set_offer(3, mNpc_GetPlayerFtr(me));
        break;
    default: {
        u16 item = mNpc_GetIslandFurniture();
        // Random goods are drawn only when no furniture has been kept for the visit.
        if (item == 0) mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, 0, 16, 0);
        set_offer(1, item);
        break;
    }
    }
    // Value 23 draws no price, so the pay from an earlier order stays in force for it.
    if (v != 23) aQMgr_order_decide_trade_common_pay(100, 3000, 1);
}

// ---- hand-overs ---------------------------------------------------------------

Game_play* play() { return reinterpret_cast<Game_play*>(gamePT); }

// Is 7 except while order value 24 hands over a cloth, when aQMgr_order_trade_island sets it to 6
// for that one request.
s32 l_give_kind = 7;
void give_request(u16 item, s32 present) { mPlib_request_main_give_type1(play(), item, l_give_kind, present, 0); }

s32 present_flag(s32 slot) {
    const Private_info* p = player();
    if (p == nullptr || slot < 0 || slot >= mPr_POCKETS_NUM) return 0;
    // Bit 0 of the pocket's condition goes along with the hand-over. It has to be read before the
    // pocket is emptied, because emptying sets the condition to 0.
    return p->pocket_cond[slot] & 1;
}

void next(Quest_manager_actor* m, u8 wait) {
    m->wait_kind = wait;
    // Every hand-over that goes ahead continues at step 5 once its wait is over, while
    // keep_waiting goes to step 1.
    m->talk_step = 5;
}

// A hand-over that cannot go on leaves the talk waiting for the message's
// next order.
void keep_waiting(Quest_manager_actor* m) {
    m->wait_kind = aQMgr_WAIT_DEMO_ORDER;
    m->talk_step = 1;
}

void villager_takes_out(Quest_manager_actor* m, u16 item) {
    // Has to be set before common proc 6, which reads the item to hold out from the work. The lock
    // after it stays until aQMgr_WAIT_ITEM_PLAYER has seen the player finish receiving.
    m->work.item = item;
    aQMgr_talk_common_proc(m, 6);
    mMsg_Set_LockContinue(window());
}

// An offer the decider found nothing for (the island villager's present when
// it set none aside) is no hand-over: the villager would hold out nothing,
// which no hand-over ends, and the talk would wait for ever.
bool nothing_to_hand(const Normal_info& n, s32 k) { return n.items[k] == 0; }

void aQMgr_order_move_trade_no_term(Quest_manager_actor* m, s32 k) {
    Normal_info& n = info();
    // A plain gift: the villager hands over offer k and gets nothing back, so the item goes to
    // free_idx and no pocket is emptied.
    if (n.refused || nothing_to_hand(n, k)) return keep_waiting(m);
    aQMgr_trade_give_item(m, k, n.free_idx);
    m->trade_item = n.items[k];
    villager_takes_out(m, n.items[k]);
    next(m, aQMgr_WAIT_ITEM_PLAYER);
}

void aQMgr_set_give_and_take_mode_GIVE(Quest_manager_actor* m, s32 k) {
    Normal_info& n = info();
    // The request comes before the pocket is emptied, since it needs the pocket's condition. What
    // the villager will hand back is already placed in the work.
    give_request(n.items[0], present_flag(n.give_idx));
    m->work.item = n.items[k];
    aQMgr_trade_take_item(n.give_idx);
    next(m, aQMgr_WAIT_ITEM_END);
}

void aQMgr_set_give_item_and_take_money_mode_GIVE(Quest_manager_actor* m) {
    Normal_info& n = info();
    // A price above the wallet is not paid: the player keeps the bells and
    // the villager its item.
    if (wallet() < n.pay) {
        // The mark is kept in the shared info, so the later half of the trade, where the villager
        // would hand over its item, also stays out. With 500 bells and a price of 1200 neither
        // side gives anything.
        n.refused = 1;
        return keep_waiting(m);
    }
    give_request(MONEY_BAG, 0);
    m->work.item = MONEY_BAG;
    aQMgr_trade_take_money();
    next(m, aQMgr_WAIT_ITEM_END);
}

void aQMgr_set_give_money_and_take_item_mode_GIVE(Quest_manager_actor* m) {
    Normal_info& n = info();
    // The villager pays for the item: when the bells could not all be
    // received, the player keeps the item.
    if (!aQMgr_check_trade_money_fits(n.pay, 1)) {
        // The traded item still lies in its pocket here, so the 1 passed above counts that pocket
        // as room for a bag.
        n.refused = 1;
        return keep_waiting(m);
    }
    give_request(n.items[0], present_flag(n.give_idx));
    aQMgr_trade_take_item(n.give_idx);
    next(m, aQMgr_WAIT_ITEM_END);
}

void aQMgr_set_give_money_and_take_item_mode_TAKE(Quest_manager_actor* m) {
    Normal_info& n = info();
    // By now the item has left, so its pocket is counted among the empty ones and 0 is passed to
    // avoid counting it twice.
    if (n.refused || !aQMgr_check_trade_money_fits(n.pay, 0)) {
        n.refused = 1;
        return keep_waiting(m);
    }
    villager_takes_out(m, MONEY_BAG);
    aQMgr_trade_give_money();
    next(m, aQMgr_WAIT_ITEM_PLAYER);
}

void aQMgr_set_give_and_take_mode_TAKE(Quest_manager_actor* m, s32 k, s32 slot) {
    Normal_info& n = info();
    if (n.refused || nothing_to_hand(n, k)) return keep_waiting(m);
    // Remembered on the manager so that the next decider can leave this item out of what it asks
    // for.
    m->trade_item = n.items[k];
    villager_takes_out(m, n.items[k]);
    // slot is the pocket the player's item came from for values 14 to 17, and free_idx for 18 to
    // 21.
    aQMgr_trade_give_item(m, k, slot);
    next(m, aQMgr_WAIT_ITEM_PLAYER);
}

}  // namespace

s32 aQMgr_get_rnd_no_cut_10(s32 low, s32 high, s32 cut) {
    s32 d = high - low;
    // Bounds in the wrong order are swapped, so the draw always runs upwards from the smaller one.
    if (d < 0) {
        const s32 t = low;
        low = high;
        high = t;
        d = -d;
    }
    const s32 r = static_cast<s32>(fqrand() * static_cast<f32>(d));
    // Only the part above low is cut to tens. From 100 to 3000 a draw of 0.123 gives 356, cut to
    // 350, so 450; a low of 105 would give results ending in 5. high itself is not reached while
    // fqrand() stays below 1, unless both bounds are equal.
    return cut == 1 ? low + (r / 10) * 10 : low + r;
}

void aQMgr_order_decide_trade(Quest_manager_actor* m) {
    const u16 v = m->order.value;
    const Animal_info* villager = mNpc_NpcAnimalInfo(*m->client);
    // Values outside 1 to 17 and 22 change nothing, so the items and pay of the last decision
    // stay.
    if (v >= 1 && v <= 17) {
        const Decider& d = l_decide_trade[v - 1];
        if (d.asker == nullptr) {
            aQMgr_order_decide_trade_common_pay(d.low, d.high, d.cut);
        } else {
            // The bounds are worked out at this moment, so a price of -1 or -2 follows the wallet
            // as it is when the villager makes its offer.
            aQMgr_order_decide_trade_common(d.asker, villager, d.categories, 3, d.fixed, pay_bound(d.low),
                                            pay_bound(d.high), d.cut, m->trade_item);
        }
    } else if (v == 22) {
        decide_gift(m);
    }
}

void aQMgr_order_trade(Quest_manager_actor* m) {
    const u16 v = m->order.value;
    Normal_info& n = info();
    // Each block of four values stands for offers 1 to 4, so 6 gives the player's item against
    // offer 2, and 15 or 19 then brings offer 2 back. Offer number and pocket come from the info
    // that the decide order left, which must therefore run first.
    if (v >= 1 && v <= 4) {
        aQMgr_order_move_trade_no_term(m, v);
    } else if (v >= 5 && v <= 8) {
        aQMgr_set_give_and_take_mode_GIVE(m, v - 4);
    } else if (v >= 9 && v <= 12) {
        aQMgr_set_give_item_and_take_money_mode_GIVE(m);
    } else if (v == 13 || v == 23) {
        aQMgr_set_give_money_and_take_item_mode_GIVE(m);
    } else if (v >= 14 && v <= 17) {
        aQMgr_set_give_and_take_mode_TAKE(m, v - 13, n.give_idx);
    } else if (v >= 18 && v <= 21) {
        aQMgr_set_give_and_take_mode_TAKE(m, v - 17, n.free_idx);
    } else if (v == 22) {
        aQMgr_set_give_money_and_take_item_mode_TAKE(m);
    }
}

void aQMgr_trade_give_item(Quest_manager_actor* m, s32 k, s32 slot) {
    Private_info* p = player();
    if (slot < 0 || slot >= mPr_POCKETS_NUM || p == nullptr || k < 0 || k > 4) return;
    const u16 item = info().items[k];
    if (l_island_copy && is_furniture(item)) {
        // The present leaves with its giver's claim; another piece leaves
        // the room.
        Personal_id* giver = mNpc_GetIslandPresentFtrPersonalID();
        // The present is told apart by its giver's claim, which has to be still there for the
        // comparison. Clearing the claim marks the present as handed over.
        if (giver != nullptr && is_present_piece(item)) {
            mPr_ClearPersonalID(giver);
            pc_log("[PC] quest: the island villager gives its present %04X into pocket %d\n", (unsigned)item,
                   (int)slot);
        } else {
            mNpc_EraseIslandFtr(item);
            mNpc_EraseIslandFtr_keep(item);
        }
    }
    mPr_SetPossessionItem(p, slot, item, 0);
    // The villager's own gift is given once: its friendship talk no longer
    // offers it to this player.
    if (item >= GIFT_FIRST && item <= GIFT_LAST && m != nullptr && m->memory != nullptr && *m->memory != nullptr) {
        (*m->memory)->flags |= 0x20;
    }
}

void aQMgr_trade_take_item(s32 slot) {
    Private_info* p = player();
    if (slot < 0 || slot >= mPr_POCKETS_NUM || p == nullptr) return;
    const u16 item = info().items[0];
    // Takes the item only if it still lies where the decider found it, so a pocket whose content
    // has changed since then is left alone.
    if (p->pockets[slot] != item) return;
    mPr_SetPossessionItem(p, slot, 0, 0);
    if (l_island_copy && is_furniture(item)) {
        // On the island a piece of furniture given by the player is passed on to the villager's
        // room.
        mNpc_SetIslandGetFtr(item);
        pc_log("[PC] quest: the island villager takes %04X from pocket %d, room slots %04X\n", (unsigned)item,
               (int)slot, (unsigned)mNpc_GetIslandFtrWork()->slot_bits);
    }
}

void aQMgr_trade_take_money(void) {
    Private_info* p = player();
    if (p == nullptr) return;
    const s32 n = static_cast<s32>(p->money) - info().pay;
    // The subtraction is signed and stops at 0, since the unsigned wallet would wrap round to a
    // huge sum.
    p->money = static_cast<u32>(n > 0 ? n : 0);
}

namespace {
s32 empty_pocket(const Private_info* p) {
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (p->pockets[i] == 0) return i;
    }
    return -1;
}
}  // namespace

void aQMgr_trade_give_money(void) {
    Private_info* p = player();
    if (p == nullptr) return;
    const s32 give_idx = info().give_idx;
    // The wallet may go over its limit here and is brought back by the loop. 95000 plus 70000
    // makes 165000, and three bags bring it down to 75000. 64 bits keep the sum from overflowing.
    s64 n = static_cast<s64>(p->money) + info().pay;
    if (n < 0) n = 0;
    bool first = true;
    while (n > WALLET_MAX) {
        // The first bag goes where the traded item was, when that pocket is
        // free; a pocket that still holds something is never overwritten.
        if (first && give_idx >= 0 && give_idx < mPr_POCKETS_NUM && p->pockets[give_idx] == 0) {
            mPr_SetPossessionItem(p, give_idx, MONEY_BAG, 0);
            n -= BAG_BELLS;
            first = false;
            continue;
        }
        first = false;
        // Looked up anew for every bag, because the one before has just filled a pocket.
        const s32 slot = empty_pocket(p);
        if (slot < 0) {
            // With no pocket left the wallet is filled to its limit and the rest is dropped. The
            // hand-over procs ask aQMgr_check_trade_money_fits first, so that they do not come to
            // this.
            n = WALLET_MAX;
            break;
        }
        mPr_SetPossessionItem(p, slot, MONEY_BAG, 0);
        n -= BAG_BELLS;
    }
    p->money = static_cast<u32>(n);
}

// Goes through aQMgr_trade_give_money without changing anything and has to follow the same limit
// and bag size. 165000 bells need three empty pockets; with two the answer is 0.
s32 aQMgr_check_trade_money_fits(s32 pay, s32 give_slot_freed) {
    const Private_info* p = player();
    if (p == nullptr) return 0;
    s64 n = static_cast<s64>(p->money) + pay;
    s32 room = 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) room += p->pockets[i] == 0 ? 1 : 0;
    const s32 give_idx = info().give_idx;
    // Adds the traded item's pocket only while it still holds something, as an empty one has been
    // counted already.
    if (give_slot_freed && give_idx >= 0 && give_idx < mPr_POCKETS_NUM && p->pockets[give_idx] != 0) room++;
    while (n > WALLET_MAX) {
        if (room-- <= 0) return 0;
        n -= BAG_BELLS;
    }
    return 1;
}

namespace {

// The island villager hands over the furniture it kept for the visit: it
// keeps it no more.
void clear_kept_furniture() {
    const u16 kept = mNpc_GetIslandFurniture();
    // The kept piece stands at offer 1, so it is given up only if that offer really was the kept
    // one.
    if (kept != 0 && info().items[1] == kept) mNpc_ClearIslandFurniture();
}

}  // namespace

void aQMgr_order_decide_trade_island(Quest_manager_actor* m) {
    const u16 v = m->order.value;
    // Set around the whole order and taken off at the end, so the shared askers and offer code act
    // by the island's rules here and by the ordinary ones in every other talk.
    l_island_copy = true;
    if ((v >= 18 && v <= 21) || v == 23) {
        decide_island_ftr(v);
    } else if (v >= 1 && v <= 22) {
        aQMgr_order_decide_trade(m);
    }
    l_island_copy = false;
}

void aQMgr_order_trade_island(Quest_manager_actor* m) {
    u16 v = m->order.value;
    // A value outside 1 to 24 is treated as 1, the plain gift of offer 1.
    if (v < 1 || v > 24) v = 1;
    l_island_copy = true;
    Normal_info& n = info();
    if (v == 23) {
        aQMgr_set_give_money_and_take_item_mode_GIVE(m);
    } else if (v == 24) {
        const u16 item = n.items[0];
        // Only an item in the cloth range changes the villager's clothes and the manner of giving;
        // any other item goes through the same trade as value 23.
        if (item >= 0x2400 && item <= 0x24FE) {
            common_data.npc_chg_cloth = item;
            mISL_SetNowPlayerAction(0x40000000);
            l_give_kind = 6;
        }
        aQMgr_set_give_money_and_take_item_mode_GIVE(m);
        // Put back at once, since l_give_kind is shared by all later hand-overs.
        l_give_kind = 7;
    } else {
        // The corrected value is written back because aQMgr_order_trade reads it from the manager
        // again.
        m->order.value = v;
        aQMgr_order_trade(m);
        if (v == 1 || v == 5 || v == 9 || v == 18) clear_kept_furniture();
    }
    l_island_copy = false;
}
