// The carpet peddler (see ac_ev_carpet_peddler.h). A trade runs: the
// player's carpet handed over, a money bag handed over, the new carpet
// handed back. The new carpet takes the old one's pocket and the money is
// paid when the trade starts; the animations that follow change nothing.
#include "ac_ev_carpet_peddler.h"
#include "ac_ev_npc.h"
#include "ac_merchant.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player_lib.h"
#include "player_records/m_shop.h"
#include "player_records/m_private_types.h"

namespace {

using Peddler = Ev_CarpetPeddler_actor;

// Both tables are indexed by act4's outcome: 0 declined, 1 no carpet, 2 too little money, 3
// accepted. Only outcome 3 leads on, to action 5; the others return to the idle action 0.
constexpr s32 kNextMsg[4] = {1163, 1166, 1165, 1167};
constexpr s32 kNextAct[4] = {0, 0, 0, 5};
constexpr u16 kMoneyBag = 0x2101;

Peddler* of(Actor* a) { return reinterpret_cast<Peddler*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
// The count lies in the saved special event's data, read as one s32. Readers go through
// aECPD_trades, which limits it.
s32* trade_count() { return reinterpret_cast<s32*>(Save_Get(event_save).special_event.data); }

void act1_init(Peddler*, Game_play*) { mMsg_request_main_appear_wait_type1(win()); }
// A shared step that waits for the window and then enters next_action, so whoever starts action 1
// must set next_action first.
void act1(Peddler* p, Game_play* play) {
    if (mMsg_Check_not_series_main_wait(win())) p->setup_action(p, play, p->next_action);
}
// The shared step for a running hand-over. It stays here until the request mode is 2, then sets
// the order value and enters next_action, which act7 sets to 8 and act8 to 9.
void act2(Peddler* p, Game_play* play) {
    const HandOverItem_clip* h = aMRC_hand_over();
    if (h == nullptr || h->request_mode != 2) return;
    mDemo_Set_OrderValue(4, 1, 3);
    p->setup_action(p, play, p->next_action);
}
// Price and carpet are fixed once at the start of the talk. Later steps use p->price and
// p->offered, so a retry after a refused item keeps the same offer.
void act3_init(Peddler* p, Game_play*) {
    p->price = aECPD_price(aECPD_trades());
    aMRC_set_number_str(0, static_cast<u32>(p->price), 5);
    u16 item = 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, 3, 3, 0);
    p->offered = item;
    aMRC_set_item_name(0, item);
}
// Choice 0 leads to the second question in act4, choice 1 ends the trade; with another value the
// step waits.
void act3(Peddler* p, Game_play* play) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (c == 0) p->setup_action(p, play, 4);
    else if (c == 1) p->setup_action(p, play, 0);
}
void act4(Peddler* p, Game_play* play) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    // No choice made yet: try again next frame.
    if (c < 0) return;
    s32 outcome = 0;
    if (c == 0) {
        // The carpet is tested before the money, so a player without either gets message 1166.
        if (!aECPD_check_possession()) outcome = 1;
        else if (!mSP_money_check(static_cast<u32>(p->price))) outcome = 2;
        else outcome = 3;
    }
    mMsg_Set_continue_msg_num(win(), kNextMsg[outcome]);
    mMsg_Set_ForceNext(win());
    p->setup_action(p, play, kNextAct[outcome]);
}
void act5_init(Peddler*, Game_play*) { mMsg_Set_ForceNext(win()); }
void act5(Peddler* p, Game_play* play) {
    // Needs both the order value and a message waiting to continue. The value is cleared so that
    // the same signal is not used again when act14 returns to action 5.
    if (mDemo_Get_OrderValue(4, 9) == 0 || !mMsg_Check_MainNormalContinue(win())) return;
    mDemo_Set_OrderValue(4, 9, 0);
    p->setup_action(p, play, 6);
}
void act6_init(Peddler*, Game_play*) { mMsg_request_main_disappear_wait_type1(win()); }
// The message window has to be out of the way before action 7 opens the pockets.
void act6(Peddler* p, Game_play* play) {
    if (mMsg_Check_main_wait(win())) p->setup_action(p, play, 7);
}
void act7_init(Peddler*, Game_play* play) {
    aMRC_open_pockets(play, 8, false);
    // The message stays locked while the player picks; act7 unlocks it when nothing was picked.
    mMsg_Set_LockContinue(win());
}
void act7(Peddler* p, Game_play* play) {
    if (!aMRC_pockets_closed(play)) return;
    // An item picked leads through the hand-over wait to action 8. Nothing picked gives 1168 and
    // ends the trade through action 1.
    if (aMRC_picked(play, nullptr) != 0) {
        p->next_action = 8;
        p->setup_action(p, play, 2);
    } else {
        p->next_action = 0;
        mMsg_Set_continue_msg_num(win(), 1168);
        p->setup_action(p, play, 1);
        mMsg_Unset_LockContinue(win());
    }
}
// Runs once on entering action 8 and does the whole trade in the saved data. Another item than a
// carpet returns early and leaves pockets, money and count alone.
void act8_init(Peddler* p, Game_play* play) {
    u8 slot = 15;
    const u16 item = aMRC_picked(play, &slot);
    if (!aMRC_is(item, 6)) return;
    // Raising the count before the payment does not change what is paid, because p->price was set
    // in act3_init. At the maximum the count stays there.
    s32* n = trade_count();
    *n = aECPD_trades() < aECPD_MAX_TRADES ? aECPD_trades() + 1 : aECPD_MAX_TRADES;
    // The offered carpet overwrites the pocket the old one was picked from, so no free pocket is
    // needed.
    aMRC_set_pocket(slot, p->offered, 0);
    mSP_get_sell_price(static_cast<u32>(p->price));
}
// Waits for the hand-over to come to rest, then looks at the item handed over. A carpet continues
// with the money bag and action 9; another item is remembered in refused and goes to action 13.
void act8(Peddler* p, Game_play* play) {
    if (!aMRC_hand_over_idle()) return;
    const HandOverItem_clip* h = aMRC_hand_over();
    const u16 item = h != nullptr ? h->item : 0;
    if (aMRC_is(item, 6)) {
        p->npc.held_item = p->offered;
        mPlib_request_main_give_type1(play, kMoneyBag, 7, 0, 0);
        mMsg_Set_continue_msg_num(win(), 1169);
        p->next_action = 9;
        p->setup_action(p, play, 2);
    } else {
        p->refused = item;
        p->npc.held_item_present = h != nullptr ? h->wrapping : 0;
        mMsg_Set_continue_msg_num(win(), 1171);
        p->next_action = 13;
        p->setup_action(p, play, 1);
    }
}
void act9(Peddler* p, Game_play* play) {
    if (!aMRC_hand_over_idle()) return;
    // The money bag has arrived; action 1 brings the window back before action 10 hands over the
    // new carpet.
    p->next_action = 10;
    p->setup_action(p, play, 1);
}
void act10(Peddler* p, Game_play* play) {
    // The new carpet is announced in the three order values only once this one reads 2.
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    mDemo_Set_OrderValue(5, 0, p->offered);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    p->setup_action(p, play, 11);
}
// Holds the message while the carpet changes hands; act12 releases it when the hand-over is idle.
void act11_init(Peddler*, Game_play*) { mMsg_Set_LockContinue(win()); }
void act11(Peddler* p, Game_play* play) {
    const HandOverItem_clip* h = aMRC_hand_over();
    // Waits until the hand-over names the peddler as holder, which marks the start of his giving.
    if (h != nullptr && h->holder == &p->npc.actor) p->setup_action(p, play, 12);
}
void act12(Peddler* p, Game_play* play) {
    if (p->npc.action != 19 || !aMRC_hand_over_idle()) return;
    mMsg_Unset_LockContinue(win());
    p->setup_action(p, play, 0);
}
// Swaps giver and receiver, since the refused item travels back the way it came.
void act13_init(Peddler*, Game_play*) {
    HandOverItem_clip* h = aMRC_hand_over();
    if (h == nullptr) return;
    Actor* holder = h->holder;
    h->holder = h->partner;
    h->partner = holder;
}
void act13(Peddler* p, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    mDemo_Set_OrderValue(5, 0, p->refused);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    // Puts the refused item back with the player, matching the hand-over shown by the order
    // values.
    aMRC_give(p->refused, 0);
    p->setup_action(p, play, 14);
}
void act14(Peddler* p, Game_play* play) {
    // Back to action 5, so the player can pick again without answering the two questions anew.
    if (aMRC_hand_over_idle() && mMsg_Check_MainNormalContinue(win())) p->setup_action(p, play, 5);
}
void none(Peddler*, Game_play*) {}

// Both tables are indexed by action, 0 to 14. Action 0 has no work in either, so the talk simply
// runs out there.
constexpr aECPD_proc kInit[15] = {none,      act1_init, none, act3_init, none, act5_init, act6_init, act7_init,
                                  act8_init, none,      none, act11_init, none, act13_init, none};
constexpr aECPD_proc kProcess[15] = {none, act1, act2, act3, act4, act5, act6, act7,
                                     act8, act9, act10, act11, act12, act13, act14};

void aECPD_set_talk_info(Actor*) { mDemo_Set_msg_num(aECPD_MSG_OFFER); }
void aECPD_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aECPD_set_talk_info); }
s32 aECPD_talk_init(Actor* a, Game_play* play) {
    Peddler* p = of(a);
    // Sets the price, the carpet and their strings before the message may be listened to.
    p->setup_action(p, play, 3);
    mDemo_Set_ListenAble();
    return 1;
}
s32 aECPD_talk_end_chk(Actor* a, Game_play* play) {
    // The trade steps are driven from this check, which runs them before looking at whether the
    // talk has ended. When it has, the event status is set and 1 is returned.
    aECPD_run_talk(of(a), play);
    if (mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    mEv_set_status(aECPD_EVENT, 64);
    return 1;
}

void aECPD_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aECPD_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aECPD_ct_data = {aECPD_actor_move, aECPD_actor_draw, 3, aECPD_talk_request,
                                   aECPD_talk_init,  aECPD_talk_end_chk, 0};

void aECPD_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aECPD_ct_data, nullptr)) return;
    // The steps change action through this pointer, and aECPD_talk_init is the first to use it, so
    // it must be set here.
    of(a)->setup_action = aECPD_setupAction;
}
void aECPD_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, aECPD_EVENT); }
void aECPD_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aECPD_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// Limits the saved count to 0 to aECPD_MAX_TRADES, so a value out of range cannot reach the price.
s32 aECPD_trades(void) {
    const s32 n = *trade_count();
    return n < 0 ? 0 : n > aECPD_MAX_TRADES ? aECPD_MAX_TRADES : n;
}

s32 aECPD_price(s32 trades) {
    if (trades < 0) trades = 0;
    if (trades > aECPD_MAX_TRADES) trades = aECPD_MAX_TRADES;
    // The price doubles with each trade: 3000 for the first, 6000 after one, 12000 after two. The
    // limits above keep the shift count in range.
    return 3000 << trades;
}

// Returns at the first carpet found, using the same test act8 applies to the picked item; without
// a current player the answer is 0.
s32 aECPD_check_possession(void) {
    const Private_info* me = common_data.now_private;
    if (me == nullptr) return 0;
    for (u16 item : me->pockets) {
        if (aMRC_is(item, 6)) return 1;
    }
    return 0;
}

void aECPD_run_talk(Ev_CarpetPeddler_actor* p, Game_play* play) {
    // The process is null until the first aECPD_setupAction.
    if (p->talk_process != nullptr) p->talk_process(p, play);
}

void aECPD_setupAction(Ev_CarpetPeddler_actor* p, Game_play* play, s32 action) {
    // A number outside 0 to 14 becomes the idle action. The process is stored first and the init
    // function runs at once, so it must find price, offer or next_action already set if it uses
    // them.
    if (action < 0 || action > 14) action = 0;
    p->action = action;
    p->talk_process = kProcess[action];
    kInit[action](p, play);
}

Actor_profile actor_profile_61 = {
    aECPD_PROFILE, ACTOR_PART_NPC, 0, 0, aECPD_NPC_ID, 3, {}, sizeof(Ev_CarpetPeddler_actor),
    aECPD_actor_ct, aECPD_actor_dt, aECPD_actor_init, none_proc2, aECPD_actor_save,
};
