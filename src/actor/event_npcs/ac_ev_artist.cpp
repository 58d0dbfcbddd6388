// The hungry painter (see ac_ev_artist.h). The wallpaper replaces the fish
// in its pocket before the hand-over plays; a tool comes back into the
// first free pocket.
#include "ac_ev_artist.h"
#include "ac_ev_npc.h"
#include "ac_merchant.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "player_records/m_private_types.h"

namespace {

using Painter = Ev_Artist_actor;

// Both tables are indexed by the class from aEART_item_check. A fish (1) goes to the reward in
// action 5 and a tool (3) to the return in action 6; nothing, fruit and other things go to the
// idle action 1.
constexpr s32 kMsgNo[5] = {758, 761, 760, 764, 759};
constexpr s32 kNextAct[5] = {1, 5, 1, 6, 1};

Painter* of(Actor* a) { return reinterpret_cast<Painter*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }

// Waits until the message can be continued, then reads the choice. An answer other than 0 or 1
// leaves the action as it is.
void act0(Painter* p, Game_play* play) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (c == 0) {
        p->setup_action(p, play, 2);
    } else if (c == 1) {
        mMsg_Set_continue_msg_num(win(), 758);
        p->setup_action(p, play, 1);
    }
}
// Actions 2 to 4 put the window away, run the pocket menu, and bring the window back to judge the
// pick.
void act2_init(Painter*, Game_play*) { mMsg_request_main_disappear_wait_type1(win()); }
void act2(Painter* p, Game_play* play) {
    if (mMsg_Check_main_wait(win())) p->setup_action(p, play, 3);
}
void act3_init(Painter*, Game_play* play) { aMRC_open_pockets(play, 6, false); }
void act3(Painter* p, Game_play* play) {
    if (aMRC_pockets_closed(play)) p->setup_action(p, play, 4);
}
void act4_init(Painter*, Game_play*) {
    mMsg_request_main_appear_wait_type1(win());
    mMsg_Unset_LockContinue(win());
}
void act4(Painter* p, Game_play* play) {
    if (!mMsg_Check_not_series_main_wait(win())) return;
    u8 slot = 15;
    const u16 item = aMRC_picked(play, &slot);
    // The slot is emptied for every kind of item. A fish's slot is refilled by act5_init and a
    // tool is given back by act6; fruit and other things are gone for good. With nothing picked,
    // slot 15 is only a filler and is not written.
    if (item != 0) aMRC_set_pocket(slot, 0, 0);
    p->handed_item = item;
    p->handed_slot = slot;
    // The message is chosen before setup_action, which for a fish runs act5_init at once and so
    // needs handed_slot stored above.
    const s32 c = aEART_item_check(item);
    mMsg_Set_continue_msg_num(win(), kMsgNo[c]);
    p->setup_action(p, play, kNextAct[c]);
}
// Draws the reward, puts it in the fish's slot and counts it in the save, all before act5 shows
// it.
void act5_init(Painter* p, Game_play*) {
    aEART_record* r = aEART_record_p();
    const s32 given = aEART_given();
    u16 item = 0;
    // The count is held to 2, the length of the wallpaper array.
    mSP_SelectRandomItem_New(nullptr, &item, 1, r->wallpaper, given < 2 ? given : 2, 4, 3, 0);
    p->reward = item;
    aMRC_set_pocket(p->handed_slot, item, 0);
    // The third reward only closes the count, as both arrays have two places. With given at 1, the
    // player and the wallpaper go to place 1 and the count becomes 2.
    if (given >= 2) {
        r->given = 3;
    } else {
        if (common_data.now_private != nullptr) mPr_CopyPersonalID(&r->rewarded[given], &common_data.now_private->personal_id);
        r->wallpaper[given] = item;
        r->given = given + 1;
    }
}
void act5(Painter* p, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    mDemo_Set_OrderValue(5, 0, p->reward);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 1);
    mMsg_Set_continue_msg_num(win(), 762);
    p->setup_action(p, play, 1);
}
// The tool's own slot was emptied in act4, so it is given back as a new item. act7 then waits for
// the hand-over to be idle before the talk settles into action 1.
void act6(Painter* p, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    mDemo_Set_OrderValue(5, 0, p->handed_item);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    aMRC_give(p->handed_item, 0);
    p->setup_action(p, play, 7);
}
void act7(Painter* p, Game_play* play) {
    if (aMRC_hand_over_idle()) p->setup_action(p, play, 1);
}
void none(Painter*, Game_play*) {}

// Action 1 has neither init nor process: it is where the talk rests while the last message runs
// out.
constexpr aEART_proc kInit[8] = {none, none, act2_init, act3_init, act4_init, act5_init, none, none};
constexpr aEART_proc kProcess[8] = {act0, none, act2, act3, act4, act5, act6, act7};

// The message and the first action in aEART_talk_init both follow aEART_check_present. They have
// to agree, because action 0 waits for an answer that only the asking message offers.
void aEART_set_talk_info(Actor*) { mDemo_Set_msg_num(aEART_check_present() ? aEART_MSG_DONE : aEART_MSG_ASK); }
void aEART_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aEART_set_talk_info); }
s32 aEART_talk_init(Actor* a, Game_play* play) {
    Painter* p = of(a);
    p->setup_action(p, play, aEART_check_present() ? 1 : 0);
    mDemo_Set_ListenAble();
    return 1;
}
// Runs one step of the talk per call; the event status is set only when he is no longer the talk
// actor.
s32 aEART_talk_end_chk(Actor* a, Game_play* play) {
    aEART_run_talk(of(a), play);
    if (mDemo_Get_talk_actor() == a) return 0;
    mEv_set_status(aEART_EVENT, 64);
    return 1;
}

void aEART_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aEART_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aEART_ct_data = {aEART_actor_move, aEART_actor_draw, 3, aEART_talk_request,
                                   aEART_talk_init,  aEART_talk_end_chk, 0};

void aEART_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEART_ct_data, nullptr)) return;
    of(a)->setup_action = aEART_setupAction;
}
void aEART_actor_dt(Actor* a, Game_play* play) {
    aEVN_actor_dt(a, play, aEART_EVENT);
    // The event is closed when he goes away, not at the third reward itself, so that talk can
    // still finish.
    if (aEART_given() > 2) mEv_special_event_soldout(aEART_EVENT);
}
void aEART_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aEART_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

aEART_record* aEART_record_p(void) {
    // The record is laid directly over the save's event data, so a change to its fields changes
    // how existing saves are read.
    return reinterpret_cast<aEART_record*>(Save_Get(event_save).special_event.data);
}

// The clamp keeps a stray saved value from leading outside the arrays: -1 reads as 0 and 7 as 3.
s32 aEART_given(void) {
    const s32 g = aEART_record_p()->given;
    return g < 0 ? 0 : g > 3 ? 3 : g;
}

// The early return for three rewards also bounds the loop: given is at most 2 there, the number of
// remembered players. Without a current player the answer is 1, so no reward is offered.
s32 aEART_check_present(void) {
    const s32 given = aEART_given();
    if (given >= 3) return 1;
    const Private_info* me = common_data.now_private;
    if (me == nullptr) return 1;
    for (s32 i = 0; i < given; i++) {
        if (mPr_CheckCmpPersonalID(&me->personal_id, &aEART_record_p()->rewarded[i]) == 1) return 1;
    }
    return 0;
}

s32 aEART_item_check(u16 item) {
    if (item == 0) return 0;
    if (aMRC_is(item, 3)) return 1;
    if (aMRC_is(item, 8)) return 2;
    if (aMRC_is(item, 2)) return 3;
    return 4;
}

void aEART_run_talk(Ev_Artist_actor* p, Game_play* play) {
    if (p->talk_process != nullptr) p->talk_process(p, play);
}

// A number out of range becomes the idle action 1; action 0 would start waiting for a choice.
void aEART_setupAction(Ev_Artist_actor* p, Game_play* play, s32 action) {
    if (action < 0 || action > 7) action = 1;
    p->talk_process = kProcess[action];
    kInit[action](p, play);
}

Actor_profile actor_profile_44 = {
    aEART_PROFILE, ACTOR_PART_NPC, 0, 0, aEART_NPC_ID, 3, {}, sizeof(Ev_Artist_actor),
    aEART_actor_ct, aEART_actor_dt, aEART_actor_init, none_proc2, aEART_actor_save,
};
