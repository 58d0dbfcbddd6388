// The turnip seller. Who has met it is kept in the saved event information
// (one record per player number, 4 the visiting player), so a returning
// customer is greeted as one also after the seller was rebuilt. The bundle
// goes into the pocket when it is paid for; the hand-over that follows only
// shows it.
#include "ac_ev_kabu_peddler.h"
#include "ac_ev_npc.h"
#include "ac_merchant.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "pc_main.h"
#include "player_records/m_private_types.h"

namespace {

using Seller = Ev_KabuPeddler_actor;

// Runs the turnip seller's talk as a chain of actions, each with a process that aEKPD_talk_end_chk
// calls until the talk demo ends. The quantity menu (1) leads to a sale (2); a sale with result 0
// goes through the payment steps 5 and 6 and the wait 7 to action 3, which shows the bundle and
// opens the menu again, now with sale 4. The menu's choice is kept in the actor, since both the
// sale and the later showing of the bundle need it. The met record is separate from this chain and
// only decides the greeting.
constexpr u32 kSum[4] = {1, 10, 50, 100};
constexpr u32 kSellSum[3] = {10, 50, 100};
constexpr u16 kKabuNo[3] = {0x2F00, 0x2F01, 0x2F02};
// Indexed by the menu's outcome: 1 is a quantity in the first menu, 2 a quantity in a later one, 3
// the refusal, which ends the chain.
constexpr s32 kNextAct[4] = {0, 2, 4, 0};
constexpr s32 kNextMsgNo[3] = {1809, 1808, 1807};
// Used for sales after the first. Only results 1 and 2 have other messages than in kNextMsgNo.
constexpr s32 kNextMsgNo2[3] = {1809, 1815, 1814};
constexpr s32 kAfterSale[3] = {5, 0, 0};

Seller* sel(Actor* a) { return reinterpret_cast<Seller*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }

// The met record of the current player number; none for a number out of range.
Personal_id* met_slot() {
    const u8 no = common_data.player_no;
    if (no > 4) return nullptr;
    return &Save_Get(event_save).kabu_peddler[no];
}
// False also when there is no slot or no current player, so such a talk gets the first greeting.
bool has_met() {
    const Personal_id* slot = met_slot();
    const Private_info* me = common_data.now_private;
    return slot != nullptr && me != nullptr && mPr_CheckCmpPersonalID(slot, &me->personal_id) != 0;
}

void setup_action(Seller* s, Game_play* play, s32 action);

// Needs both the order mark and a message ready to continue. A choice outside 0 to 3 gives outcome
// 0 and changes nothing, so the menu is read again on the next call.
void quantity_menu(Seller* s, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 9) == 0 || !mMsg_Check_MainNormalContinue(win())) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    s32 outcome = 0;
    if (c >= 0 && c <= 2) outcome = s->talk_action == 1 ? 1 : 2;
    else if (c == 3) outcome = 3;
    if (outcome == 0) return;
    setup_action(s, play, kNextAct[outcome]);
    // The mark is spent here so that a later menu waits for a new one.
    mDemo_Set_OrderValue(4, 9, 0);
    s->chosen = c;
}

void sale(Seller* s, Game_play* play) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    const s32 c = s->chosen >= 0 && s->chosen <= 2 ? s->chosen : 0;
    // The price is for the whole bundle: choice 1 at a Sunday price of 90 gives 50 * 90 = 4500.
    const u32 price = kSellSum[c] * aMRC_sunday_price();
    const s32 result = aMRC_sell(kKabuNo[c], 0, price);
    if (result == aMRC_SOLD)
        pc_log("[PC] npc %04X: sells %u turnips for %u\n", (unsigned)s->npc.actor.fg_name, (unsigned)kSellSum[c],
               (unsigned)price);
    // The result indexes these tables directly, so it must lie in 0 to 2. talk_action is read
    // before setup_action changes it.
    const s32 next = s->talk_action == 2 ? kNextMsgNo[result] : kNextMsgNo2[result];
    mMsg_Set_continue_msg_num(win(), next);
    aMRC_log_talk(&s->npc.actor, next);
    setup_action(s, play, kAfterSale[result]);
}

void wait_payment(Seller* s, Game_play* play) {
    const HandOverItem_clip* h = aMRC_hand_over();
    // Holds until the hand-over reaches request mode 2. Without a hand-over clip it goes on at
    // once, so the talk does not hang.
    if (h != nullptr && h->request_mode != 2) return;
    mDemo_Set_OrderValue(4, 1, 3);
    setup_action(s, play, 6);
}
void wait_payment_end(Seller* s, Game_play* play) {
    const HandOverItem_clip* h = aMRC_hand_over();
    // The message lock set in action 5 is lifted only when nobody holds the item any more.
    if (h != nullptr && h->holder != nullptr) return;
    mMsg_Unset_LockContinue(win());
    setup_action(s, play, 7);
}
void wait_bundle(Seller* s, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 1) == 2) setup_action(s, play, 3);
}

void setup_action(Seller* s, Game_play* play, s32 action) {
    static constexpr aEKPD_proc kProcess[8] = {nullptr, quantity_menu,    sale,         quantity_menu,
                                               sale,    wait_payment,     wait_payment_end, wait_bundle};
    if (action < 0 || action > 7) action = 0;
    s->talk_action = action;
    s->talk_process = kProcess[action];
    switch (action) {
        case 1: {
            const u32 p = aMRC_sunday_price();
            // Fills the slots with the prices of 1, 10, 50 and 100 turnips: at 90 these are 90,
            // 900, 4500 and 9000. Action 3 does not set them again, so the later menus rely on
            // these strings.
            for (s32 k = 0; k < 4; k++) aMRC_set_number_str(k, p * kSum[k], 5);
            mDemo_Set_OrderValue(4, 9, 0);
            break;
        }
        case 3:
            // Reached only after a sale, so chosen is 0 to 2 and the item is the one sold, 0x2F00
            // to 0x2F02.
            mDemo_Set_OrderValue(5, 0, static_cast<u16>(0x2F00 + s->chosen));
            mDemo_Set_OrderValue(5, 1, 7);
            mDemo_Set_OrderValue(5, 2, 0);
            break;
        case 5:
            // The message is locked before the player starts to hand over the payment, and stays
            // so until wait_payment_end.
            mMsg_Set_LockContinue(win());
            mPlib_request_main_give_type1(play, aEKPD_PAYMENT_ITEM, 7, 0, 0);
            break;
        default: break;
    }
}
void aEKPD_setupAction(Seller* s, Game_play* play, s32 action) { setup_action(s, play, action); }

void aEKPD_set_talk_info(Actor* a) {
    const s32 msg = has_met() ? aEKPD_MSG_MET : aEKPD_MSG_GREET;
    mDemo_Set_msg_num(msg);
    aMRC_log_talk(a, msg);
}
void aEKPD_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aEKPD_set_talk_info); }
s32 aEKPD_talk_init(Actor* a, Game_play* play) {
    Seller* s = sel(a);
    // The greeting was chosen at the request, before this record is written, so a new customer
    // still gets the first greeting in this talk and the other one from the next talk on.
    if (!has_met()) {
        Personal_id* slot = met_slot();
        if (slot != nullptr && common_data.now_private != nullptr) mPr_CopyPersonalID(slot, &common_data.now_private->personal_id);
    }
    s->setup_action(s, play, 1);
    mDemo_Set_ListenAble();
    return 1;
}
s32 aEKPD_talk_end_chk(Actor* a, Game_play* play) {
    Seller* s = sel(a);
    // The process runs before the demo is checked, so it still gets a call in the frame in which
    // the talk ends.
    if (s->talk_process != nullptr) s->talk_process(s, play);
    if (mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    mEv_set_status(aEKPD_EVENT, 64);
    return 1;
}

void aEKPD_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aEKPD_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aEKPD_ct_data = {aEKPD_actor_move, aEKPD_actor_draw, 3, aEKPD_talk_request,
                                   aEKPD_talk_init,  aEKPD_talk_end_chk, 0};

void aEKPD_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEKPD_ct_data, nullptr)) return;
    sel(a)->setup_action = aEKPD_setupAction;
}
void aEKPD_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, aEKPD_EVENT); }
void aEKPD_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aEKPD_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

Actor_profile actor_profile_62 = {
    aEKPD_PROFILE, ACTOR_PART_NPC, 0, 0, aEKPD_NPC_ID, 3, {}, sizeof(Ev_KabuPeddler_actor),
    aEKPD_actor_ct, aEKPD_actor_dt, aEKPD_actor_init, none_proc1, aEKPD_actor_save,
};
