// The clerk as the player's builder and the catalogue's order desk: the
// house news and offers of the door greeting (extensions with their roof
// colour, the basement, the island and its name, the statue) and the
// furniture orders taken from the catalogue.
#include "actor/special_npcs/ac_shop_master.h"

#include "actor/special_npcs/ac_npc_special.h"
#include "actors/m_clip.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "submenu/m_submenu.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Handles what the clerk says and sells as a builder, and the catalogue's furniture orders. A
// greeting first looks for news of finished work, which also sets the player's loan, or for an
// offer; the message and action it returns lead into the question steps for statue, roof colour,
// basement or island name. Those steps wait for an answer, write the order into the home record
// and go on to action 2 or to a further question. Packed bits in the home's order_flags and
// size_info carry the state between visits. Furniture orders go to a five-entry list of the player
// and are paid at once.
enum : u8 {
    kRenew = 0x01,            // renew_flags: finished work not yet announced
    kStatueOrdered = 0x02,
    kBasementOrdered = 0x04,
    kBasementAnnounced = 0x08,
    // The same bit value as kBasementAnnounced, but in another byte: this one is tested in flags,
    // the others in order_flags.
    kHasBasement = 0x08,      // house_flags
};
// Kept in the player's state_flags and not in the home, so the offer is remembered per player.
enum : u32 { kStatueOffered = 0x200000 };

// This table and the loans below are both indexed by house size minus 1.
const s32 rehouse_msg[3] = {3, 7, 213};
const u32 rehouse_loan[3] = {125000, 298000, 598000};

Msg_window* win() { return mMsg_Get_base_window_p(); }
// size_info packs three values: the present size in bits 0-2, the next size in bits 3-5 and the
// statue number in bits 6-7. So 0x1B means size 3 with next size 3.
s32 house_size(const Home_info* h) { return h->size_info & 7; }
s32 next_size(const Home_info* h) { return (h->size_info >> 3) & 7; }
// Replaces the middle bits alone: 0x1B with next size 4 becomes 0x23.
void set_next_size(Home_info* h, s32 n) { h->size_info = static_cast<u8>((h->size_info & ~0x38) | ((n & 7) << 3)); }

void greeting_line_stop(Shop_clerk_actor* clerk) {
    Actor* actor = &clerk->npc.actor;
    const f32 line = aNSC_floor_of(clerk).greeting_z;
    // Once the clerk has been put back exactly on the line this test returns, so the stop and its
    // animation are not started again on each later call.
    if (actor->world.position.z <= line) return;
    actor->world.position.z = line;
    aNSC_set_stop_spd(clerk);
    if (const Npc_clip* clip = aNS_clip()) clip->Animation_init(actor, 6, 1);
}

void order_log(const char* what) { pc_log("[PC] shop: order %s\n", what); }

}  // namespace

// The player number is not the house number; the arrangement maps one to the other. Null means
// there is no valid player or house, and callers have to test for it.
Home_info* aNSC_current_home(void) {
    if (common_data.player_no >= 4) return nullptr;
    const s32 h = mHS_get_arrange_idx(common_data.player_no);
    return h >= 0 && h < 4 ? &Save_Get(homes)[h] : nullptr;
}

void aNSC_set_rehouse_order_date(Home_info* home) {
    const lbRTC_time& now = common_data.time.now_time;
    home->order_day = now.day;
    home->order_month = now.month;
    home->order_year = now.year;
}

void aNSC_set_make_basement_info(void) {
    Home_info* home = aNSC_current_home();
    if (home == nullptr) return;
    home->order_flags |= kBasementOrdered;
    aNSC_set_rehouse_order_date(home);
    order_log("basement");
}

// The home gets the count from before this order, so the first statue carries number 0 and the
// second 1. The town's count stops at 3, the highest number two bits can hold, so a fourth order
// and later ones share 3.
void aNSC_set_order_statue(void) {
    Home_info* home = aNSC_current_home();
    if (home == nullptr) return;
    home->order_flags |= kStatueOrdered;
    const u8 count = Save_Get(statue_order_count);
    home->size_info = static_cast<u8>((home->size_info & 0x3F) | ((count & 3) << 6));
    Save_Set(statue_order_count, static_cast<u8>(count + 1 < 3 ? count + 1 : 3));
    aNSC_set_rehouse_order_date(home);
    order_log("statue");
}

bool aNSC_order_extension(s32 colour) {
    Home_info* home = aNSC_current_home();
    // The colour is tested before anything is written, so a refused order leaves the next size
    // alone and the question can be asked again.
    if (home == nullptr || colour < 0 || colour > 11) return false;
    set_next_size(home, next_size(home) + 1);
    home->order_roof_color = static_cast<u8>(colour);
    aNSC_set_rehouse_order_date(home);
    order_log("extension");
    return true;
}

// A page holds three colours, so page 1 with choice 2 is colour 5. An answer outside 0-2 gives -1,
// which aNSC_order_extension refuses.
s32 aNSC_page_colour(s32 page, s32 choice) { return choice >= 0 && choice <= 2 ? 3 * page + choice : -1; }

// Returns the number of another player whose island has the same name, or -1. Players without a
// record, without a house or without an island are passed over.
s32 aNSC_check_same_island_name(void) {
    const Home_info* mine = aNSC_current_home();
    if (mine == nullptr) return -1;
    for (s32 i = 0; i < 4; i++) {
        if (i == common_data.player_no) continue;
        if (mPr_NullCheckPersonalID(&Save_Get(private_info)[i].personal_id)) continue;
        const s32 h = mHS_get_arrange_idx(i);
        if (h < 0 || h > 3) continue;
        const mISL_island& isl = Save_Get(homes)[h].island;
        // The names are compared over their full length, so the padding has to match as well.
        if ((isl.island_flags & 1) != 0 && std::memcmp(isl.name, mine->island.name, sizeof isl.name) == 0) return i;
    }
    return -1;
}

// Gives at most one piece of news per call, the first that applies, and changes the records as it
// does so. A message of -1 means no news.
void aNSC_house_news(s32* msg, s32* next) {
    *msg = -1;
    *next = 1;
    Home_info* home = aNSC_current_home();
    Private_info* priv = common_data.now_private;
    if (home == nullptr || priv == nullptr) return;
    if (home->order_flags & kRenew) {
        // The announced bit lasts from one finished work to the next; aNSC_house_offer uses it to
        // choose its words.
        home->order_flags &= static_cast<u8>(~kBasementAnnounced);
        u32 loan;
        if (home->order_flags & kBasementOrdered) {
            home->order_flags = static_cast<u8>((home->order_flags & ~kBasementOrdered) | kBasementAnnounced);
            *msg = 204;
            loan = 249000;
        } else {
            s32 s = house_size(home);
            // The clamp keeps the size inside the two tables. Size 2 gives message 7 and a loan of
            // 298000.
            s = s < 1 ? 1 : (s > 3 ? 3 : s);
            *msg = rehouse_msg[s - 1];
            loan = rehouse_loan[s - 1];
        }
        priv->loan = loan;
        // Clearing this bit makes the announcement happen once; otherwise the loan would be set
        // afresh at the next greeting.
        home->order_flags &= static_cast<u8>(~kRenew);
        return;
    }
    if (priv->loan == 0 && house_size(home) == 3 && next_size(home) == 3) {
        // Moving the next size to 4 is what keeps this branch from being taken twice, and it also
        // opens the statue offer below. The new loan holds that offer back until it is paid.
        set_next_size(home, 4);
        mISL_SetHouseIdx(common_data.player_no);
        home->island.island_flags = static_cast<u8>((home->island.island_flags | 1) & ~2);
        priv->loan = 998000;
        *msg = 227;
        *next = 4;
        order_log("island");
        return;
    }
    if (priv->loan == 0 && next_size(home) == 4 && (home->order_flags & kStatueOrdered) == 0 &&
        (priv->state_flags & kStatueOffered) == 0) {
        // Marked as offered before the answer is known, so a player who declines is not asked by
        // this branch again.
        priv->state_flags |= kStatueOffered;
        *msg = 8;
        *next = 10;
        return;
    }
    if ((home->order_flags & kStatueOrdered) != 0 && next_size(home) == 5) {
        home->order_flags &= static_cast<u8>(~kStatueOrdered);
        *msg = 9;
    }
}

// Chooses by the present size, and by whether a basement exists; from size 3 on there is nothing
// to offer. One case orders instead of asking, so a call is not a mere query.
void aNSC_house_offer(s32* msg, s32* next) {
    *msg = -1;
    *next = 1;
    Home_info* home = aNSC_current_home();
    if (home == nullptr) return;
    const bool basement = (home->flags & kHasBasement) != 0;
    const bool announced = (home->order_flags & kBasementAnnounced) != 0;
    switch (house_size(home)) {
        case 0: *msg = 0; *next = 13; break;
        case 1:
            *msg = basement ? 205 : 4;
            *next = basement ? 13 : 15;
            break;
        case 2:
            if (basement) {
                *msg = announced ? 212 : 209;
                *next = 13;
            } else {
                // Not a question: the basement is ordered as the greeting begins.
                *msg = announced ? 212 : 208;
                *next = 1;
                aNSC_set_make_basement_info();
            }
            break;
        default: break;
    }
}

// ---- the statue (11, 12) ----

void aNSC_check_statue_order_init(Shop_clerk_actor* clerk, Game_play*) {
    clerk->target_zone = clerk->zone;
    aNSC_set_stop_spd(clerk);
}

// Each answer below is taken once: 11 hands over to 12, 13 to 14 and 14 to
// itself at the same continue stop, and the next question must wait for
// its own answer.
void aNSC_check_statue_order(Shop_clerk_actor* clerk, Game_play* play) {
    s32 c;
    if (!aNSC_take_answer(&c)) return;
    // Choice 0 orders and choice 1 leads to the second question in 12. Other answers end in 2
    // without an order.
    if (c == 0) aNSC_set_order_statue();
    aNSC_setupAction(clerk, play, c == 1 ? 12 : 2);
}

void aNSC_check_statue_order2(Shop_clerk_actor* clerk, Game_play* play) {
    s32 c;
    if (!aNSC_take_answer(&c)) return;
    if (c == 0) aNSC_set_order_statue();
    aNSC_setupAction(clerk, play, 2);
}

// ---- extension and roof colour (13, 14), colour or basement (15) ----

void aNSC_check_roof_col_order_init(Shop_clerk_actor* clerk, Game_play*) {
    aNSC_clear_order_value();
    aNSC_set_walk_spd(clerk);
}

void aNSC_check_roof_col_order(Shop_clerk_actor* clerk, Game_play* play) {
    greeting_line_stop(clerk);
    s32 c;
    // The order value is tested first so that the answer is not taken, and lost, before the
    // question has given its value.
    if (aNSC_order_value() == 0 || !aNSC_take_answer(&c)) return;
    aNSC_clear_order_value();
    // Choices 0 to 2 are colours of the first page and order at once. The range test comes before
    // the order, so other choices go to the colour pages in 14 with nothing written.
    aNSC_setupAction(clerk, play, c >= 0 && c <= 2 && aNSC_order_extension(c) ? 2 : 14);
}

void aNSC_check_roof_col_order2_init(Shop_clerk_actor*, Game_play*) { aNSC_clear_order_value(); }

// The colour messages write the page they show into the talk-order value.
void aNSC_check_roof_col_order2(Shop_clerk_actor* clerk, Game_play* play) {
    s32 c;
    if (!aNSC_take_answer(&c)) return;
    // The page has to be read before the value is cleared, or the choice would count as one from
    // page 0.
    const s32 v = aNSC_order_value();
    aNSC_clear_order_value();
    // A colour past the last one orders nothing: the pages are asked again.
    const bool ordered = aNSC_order_extension(aNSC_page_colour(v, c));
    aNSC_setupAction(clerk, play, ordered ? 2 : 14);
}

void aNSC_check_col_chg_or_make_basement_init(Shop_clerk_actor* clerk, Game_play*) { aNSC_set_walk_spd(clerk); }

void aNSC_check_col_chg_or_make_basement(Shop_clerk_actor* clerk, Game_play* play) {
    greeting_line_stop(clerk);
    s32 c;
    if (!aNSC_take_answer(&c)) return;
    // Choice 1 takes the basement; other answers go on to the roof colour question in 13.
    if (c == 1) {
        aNSC_set_make_basement_info();
        aNSC_setupAction(clerk, play, 2);
    } else {
        aNSC_setupAction(clerk, play, 13);
    }
}

// ---- the island's name (5-9) ----

void aNSC_input_island_name_start_wait_init(Shop_clerk_actor* clerk, Game_play*) {
    aNSC_clear_order_value();
    clerk->target_zone = clerk->zone;
    aNSC_set_stop_spd(clerk);
}

void aNSC_input_island_name_menu_close_wait_init(Shop_clerk_actor*, Game_play* play) {
    Home_info* home = aNSC_current_home();
    // The submenu is given the home's own name field, the same one that aNSC_msg_win_open_wait3
    // reads when the window is back.
    if (home != nullptr) mSM_open_submenu_new(&play->submenu, 4, 6, 0, home->island.name);
}

void aNSC_msg_win_open_wait3(Shop_clerk_actor* clerk, Game_play* play) {
    if (!mMsg_Check_not_series_main_wait(win())) return;
    const Home_info* home = aNSC_current_home();
    if (home != nullptr)
        mMsg_Set_free_str(win(), 0, home->island.name,
                          mMsg_Get_Length_String(home->island.name, sizeof home->island.name));
    // If another player's island already has the name, slot 1 is filled with that player's name
    // and the flow goes back to 5 for a new one. If not, 9 asks about the name.
    const s32 other = aNSC_check_same_island_name();
    s32 archive = 11983, next = 9;
    if (other >= 0) {
        mMsg_Set_free_str(
            win(), 1, Save_Get(private_info)[other].personal_id.player_name,
            mMsg_Get_Length_String(Save_Get(private_info)[other].personal_id.player_name, PLAYER_NAME_LEN));
        archive = 11986;
        next = 5;
    }
    aNSC_change_msg(clerk, archive);
    aNSC_setupAction(clerk, play, next);
}

void aNSC_check_island_name(Shop_clerk_actor* clerk, Game_play* play) {
    s32 c;
    if (!aNSC_take_answer(&c)) return;
    aNSC_setupAction(clerk, play, c == 1 ? 5 : 2);
}

// ---- furniture orders (33-37) ----

s32 aNSC_getP_free_ftr_order(void) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return -1;
    for (s32 i = 0; i < 5; i++) {
        if (priv->ftr_order[i].item == 0) return i;
    }
    return -1;
}

void aNSC_set_ftr_order(Shop_clerk_actor* clerk) {
    const s32 i = aNSC_getP_free_ftr_order();
    if (i < 0) return;
    mPr_ftr_order_t& o = common_data.now_private->ftr_order[i];
    o.item = clerk->order_item;
    o.shop_level = static_cast<u8>(mSP_GetShopLevel() & 3);
    pc_log("[PC] shop: order 0x%04X on the list at %d\n", o.item, i);
}

// Returns the number of the next message: 47 for an order placed, 46 for a refusal, 49 for a full
// list and 48 for too little money. It returns -1 for other choices, and then nothing has changed.
s32 aNSC_order_decide(Shop_clerk_actor* clerk, s32 choice) {
    if (choice == 1) return 46;
    if (choice != 0) return -1;
    const u32 price = mSP_ItemNo2ItemPrice(clerk->order_item);
    // A full list takes no money for an order it cannot hold.
    if (aNSC_getP_free_ftr_order() < 0) return 49;
    if (!mSP_money_check(price)) return 48;
    // aNSC_set_ftr_order does nothing on a full list, so the test above must come before the
    // payment below.
    aNSC_set_ftr_order(clerk);
    mSP_get_sell_price(price);
    mSP_PlusSales(price);
    order_log("furniture");
    return 47;
}

void aNSC_order_select_menu_close_wait_init(Shop_clerk_actor*, Game_play* play) {
    mSM_open_submenu(&play->submenu, 20, 0, 0);
}

// The catalogue leaves its orderable byte where the inventory leaves a slot.
void aNSC_msg_win_open_wait2(Shop_clerk_actor* clerk, Game_play* play) {
    if (!mMsg_Check_not_series_main_wait(win())) return;
    const u16 item = clerk->select_list[0].item;
    s32 msg = 46, next = 22;
    // Without an item the talk closes with message 46. An item with a zero slot byte gets 45 and
    // also ends in 22; a nonzero byte leads to the price question in 37.
    if (item != 0) {
        aNSC_set_item_name_str(item, 1);
        clerk->order_item = item;
        if (clerk->select_list[0].slot == 0) {
            msg = 45;
        } else {
            msg = 44;
            next = 37;
        }
    }
    aNSC_continue_with(clerk, msg);
    mMsg_Set_ForceNext(win());
    aNSC_setupAction(clerk, play, next);
}

void aNSC_order_check_init(Shop_clerk_actor* clerk, Game_play*) {
    aNSC_set_value_str(mSP_ItemNo2ItemPrice(clerk->order_item), 3);
}

void aNSC_order_check(Shop_clerk_actor* clerk, Game_play* play) {
    // Until the window has reached the clerk's current message, the choice could still belong to
    // the previous one.
    if (mMsg_Get_msg_num(win()) != clerk->cur_msg_no || !aNSC_at_continue()) return;
    const s32 msg = aNSC_order_decide(clerk, aNSC_choice());
    // A negative result leaves the action running, so the answer is looked at again on the next
    // call.
    if (msg < 0) return;
    aNSC_continue_with(clerk, msg);
    mMsg_Set_ForceNext(win());
    aNSC_setupAction(clerk, play, 22);
}
