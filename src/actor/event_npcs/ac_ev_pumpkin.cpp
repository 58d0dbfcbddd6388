// The trick-or-treat visitor (see ac_ev_pumpkin.h). Its talk is a chain of
// steps: the question, the pocket menu, the item taken or handed back, then
// the present or the trick. The pockets are written when the item changes
// hands; the order values only play the hand-over.
#include "ac_ev_pumpkin.h"

#include "actor/field_actors/ac_handover_item.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_shop.h"
#include "submenu/m_submenu.h"
#include "player_records/m_private_types.h"

namespace {

// Runs the visitor's talk as a chain of waiting steps: talk_idx picks a step function, and the
// talk's end check calls the current one until it moves the index on. A talk starts at 0 with the
// question, or at 15, which has no step, for a remark. Steps 2 to 6 cover the pocket menu and an
// item taken or handed back, 7 to 9 and 14 the trick, 10 to 13 the present. What the steps wait
// for is an order value, the message window, the hand-over clip or the player's action.
EvPumpkin_actor* of(Actor* a) { return reinterpret_cast<EvPumpkin_actor*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
Private_info* me() { return common_data.now_private; }
HandOverItem_clip* hand_over() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
// No clip also counts as empty, so a step that only waits for the hand-over to finish moves on
// instead of hanging.
bool hand_over_empty() { return hand_over() == nullptr || hand_over()->holder == nullptr; }

bool is_tool(u16 item) { return (item >= 0x2200 && item <= 0x2203) || (item >= 0x2239 && item <= 0x223C); }

void restart_msg_win(s32 n) {
    // The window is brought back first, then given its new message; the lock set in step2 comes
    // off last, or the message could not be continued.
    mMsg_request_main_appear_wait_type1(win());
    mMsg_ChangeMsgData(win(), n);
    mMsg_Set_ForceNext(win());
    mMsg_Unset_LockContinue(win());
}

// The pocket slot of the picked item: the menu's, else the first holding it.
s32 slot_of(u16 item, s32 menu_slot) {
    Private_info* p = me();
    if (p == nullptr) return -1;
    // The menu's slot counts only while it still holds the item. With 0x2806 in slots 2 and 7,
    // menu_slot 7 gives 7, but -1 gives 2, the first match.
    if (menu_slot >= 0 && menu_slot < mPr_POCKETS_NUM && p->pockets[menu_slot] == item) return menu_slot;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (p->pockets[i] == item) return i;
    }
    return -1;
}

void step0(EvPumpkin_actor* t, Game_play*) {
    mMsg_Set_continue_msg_num(win(), 2485);
    t->talk_idx = 1;
}
void step1(EvPumpkin_actor* t, Game_play*) {
    if (mDemo_Get_OrderValue(4, 9) == 0 || !mMsg_Check_MainNormalContinue(win())) return;
    if (mChoice_Get_ChoseNum(mChoice_Get_base_window_p()) == 0) {
        mMsg_request_main_disappear_wait_type1(win());
        t->talk_idx = 2;
    } else {
        t->talk_idx = 7;
    }
    // step7 waits on this same order value, so leaving it set would start the trick at once on the
    // signal of this answer.
    mDemo_Set_OrderValue(4, 9, 0);
}
void step2(EvPumpkin_actor* t, Game_play* play) {
    if (!mMsg_Check_main_wait(win())) return;
    // Cleared before opening, so that step3 reads a null list as "nothing picked" and not a
    // selection left from an earlier menu.
    play->submenu.selected_items = nullptr;
    mSM_open_submenu(&play->submenu, 1, 6, 0);
    mMsg_Set_LockContinue(win());
    t->talk_idx = 3;
}
void step3(EvPumpkin_actor* t, Game_play* play) {
    Submenu& sm = play->submenu;
    if (sm.open_flag || sm.menu_kind != 0) return;
    u16 item = 0;
    s32 menu_slot = -1;
    if (sm.selected_items != nullptr) {
        item = sm.selected_items[0].item;
        menu_slot = sm.selected_items[0].slot;
    }
    // Kept for steps 4 and 5, which run when the pocket may no longer hold the item.
    t->received = item;
    Private_info* p = me();
    if (item == 0) {
        restart_msg_win(2486);
        t->talk_idx = 7;
    } else if (is_tool(item)) {
        // A tool stays in its pocket throughout. Only the hand-over is played, here and back again
        // in step5, so nothing has to be returned to the pockets.
        mDemo_Set_OrderValue(4, 1, 3);
        t->talk_idx = 4;
    } else if (item == aEPK_CANDY) {
        // The present is drawn now and kept in the actor until step12. Emptying the candy's slot
        // below leaves a pocket free for it.
        t->present = aEPK_decide_present(play);
        restart_msg_win(2489);
        const s32 slot = slot_of(item, menu_slot);
        if (p != nullptr && slot >= 0) mPr_SetPossessionItem(p, slot, 0, 0);
        t->talk_idx = 10;
    } else {
        mDemo_Set_OrderValue(4, 1, 3);
        const s32 slot = slot_of(item, menu_slot);
        if (p != nullptr && slot >= 0) mPr_SetPossessionItem(p, slot, 0, 0);
        t->talk_idx = 4;
    }
}
void step4(EvPumpkin_actor* t, Game_play*) {
    // The item must have left the hand-over before the next message. Both ways end in step7, so a
    // returned tool does not spare the player the trick.
    if (!hand_over_empty()) return;
    if (is_tool(t->received)) {
        mDemo_Set_OrderValue(4, 1, 0);
        restart_msg_win(2491);
        t->talk_idx = 5;
    } else {
        restart_msg_win(2488);
        t->talk_idx = 7;
    }
}
void step5(EvPumpkin_actor* t, Game_play*) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    // Order (5,0) names the item for the return; the continue lock then holds the message until
    // step6 sees the hand-over finished.
    mDemo_Set_OrderValue(5, 0, t->received);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    mMsg_Set_LockContinue(win());
    t->talk_idx = 6;
}
void step6(EvPumpkin_actor* t, Game_play*) {
    if (mDemo_Get_OrderValue(4, 1) != 0 || !hand_over_empty()) return;
    mMsg_Unset_LockContinue(win());
    t->talk_idx = 7;
}
void step7(EvPumpkin_actor* t, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 9) == 0) return;
    mMsg_Set_LockContinue(win());
    // This call already swaps the pocket when it returns true, so it must run once per talk;
    // talk_idx moves on in the same pass. False leads to the costume.
    const bool tricked = aEPK_get_trick_type(me(), play);
    pc_log("[PC] npc pumpkin: trick %s\n", tricked ? "pocket swap" : "cloth 2411");
    t->talk_idx = tricked ? 14 : 8;
    mDemo_Set_OrderValue(4, 9, 0);
}
void step8(EvPumpkin_actor* t, Game_play* play) {
    // The change is requested again on every pass until the player's main index reads 102. step9
    // then waits for it to leave 102 before the closing message.
    if (mPlib_get_player_actor_main_index() == 102) {
        t->talk_idx = 9;
    } else {
        mPlib_request_main_change_cloth_forNPC_type1(play, aEPK_COSTUME, 17, 0);
    }
}
void finish(EvPumpkin_actor* t) {
    mMsg_Unset_LockContinue(win());
    mMsg_Set_ForceNext(win());
    mMsg_ChangeMsgData(win(), 2487);
    t->talk_idx = 15;
}
void step9(EvPumpkin_actor* t, Game_play*) {
    if (mPlib_get_player_actor_main_index() != 102) finish(t);
}
void step10(EvPumpkin_actor* t, Game_play*) {
    HandOverItem_clip* h = hand_over();
    if (mDemo_Get_OrderValue(4, 1) != 3 || h == nullptr || h->item != aEPK_CANDY) return;
    mMsg_Set_LockContinue(win());
    t->talk_idx = 11;
}
void step11(EvPumpkin_actor* t, Game_play*) {
    if (!hand_over_empty()) return;
    mMsg_Unset_LockContinue(win());
    t->talk_idx = 12;
}
void step12(EvPumpkin_actor* t, Game_play*) {
    // This block can run on several passes, since the step moves on only when the clip holds
    // something. Clearing present keeps a later pass from filling a second pocket. Order (5,0)
    // gets 0x251C, not the number of the present itself.
    if (mDemo_Get_OrderValue(4, 1) == 2) {
        mDemo_Set_OrderValue(5, 0, 0x251C);
        mDemo_Set_OrderValue(5, 1, 7);
        mDemo_Set_OrderValue(5, 2, 1);
        mMsg_Set_LockContinue(win());
        if (Private_info* p = me(); p != nullptr && t->present != 0) mPr_SetFreePossessionItem(p, t->present, 1);
        t->present = 0;  // given once, whatever the order values do next
    }
    if (!hand_over_empty()) t->talk_idx = 13;
}
void step13(EvPumpkin_actor* t, Game_play*) {
    if (!hand_over_empty()) return;
    mMsg_Unset_LockContinue(win());
    mMsg_Set_continue_msg_num(win(), 2490);
    t->talk_idx = 15;
}
void step14(EvPumpkin_actor* t, Game_play*) {
    // aEPK_get_trick_type set this order value to 253; the closing message waits until it is back
    // at 0.
    if (mDemo_Get_OrderValue(0, 0) == 0) finish(t);
}

void aEPK_set_talk_info(Actor* a) {
    EvPumpkin_actor* t = of(a);
    mEv_set_status(aEPK_EVENT, 64);
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    const u8 bx = play != nullptr ? play->block_table.block_x : 0;
    const u8 bz = play != nullptr ? play->block_table.block_z : 0;
    // Only the block of the latest talk is kept: after talks in blocks A and B, a talk in A asks
    // the full question again. Without the event area there is nothing to compare, so the question
    // is asked each time.
    if (t->common != nullptr && t->common->block_x == bx && t->common->block_z == bz) {
        // A draw of 0.4 gives 2.4, cut to 2, so message 2494.
        mDemo_Set_msg_num(2492 + static_cast<s32>(6.0f * fqrand()));
        t->talk_idx = 15;
    } else {
        mDemo_Set_msg_num(2442);
        t->talk_idx = 0;
    }
    if (t->common != nullptr) {
        t->common->block_x = bx;
        t->common->block_z = bz;
    }
}

void aEPK_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aEPK_set_talk_info); }
s32 aEPK_talk_init(Actor*, Game_play*) {
    mDemo_Set_ListenAble();
    return 1;
}
s32 aEPK_talk_end_chk(Actor* a, Game_play* play) {
    // The step runs before the demo check, so the chain advances on every call while the talk
    // lasts. The schedule changes only after both demo types are over.
    aEPK_run_talk(of(a), play);
    if (mDemo_Check(mDemo_TYPE_SPEAK, a) || mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->chg_schedule != nullptr)
        clip->chg_schedule(a, play, 4);
    return 1;
}

void aEPK_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aEPK_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aEPK_ct_data = {aEPK_actor_move, aEPK_actor_draw, 3, aEPK_talk_request,
                                  aEPK_talk_init,  aEPK_talk_end_chk, 0};

void aEPK_actor_ct(Actor* a, Game_play* play) {
    // A refused actor is already deleted, so none of its fields may be written after a false
    // result.
    if (!aEVN_actor_ct(a, play, &aEPK_ct_data, nullptr)) return;
    EvPumpkin_actor* t = of(a);
    t->npc.greeting_timer = -1;
    t->npc.range_kind = 2;
    // An existing area is taken before a new one is reserved, so the last talk's block outlives
    // this actor.
    t->common = reinterpret_cast<aEPK_common*>(mEv_get_common_area(aEPK_EVENT, 0));
    if (t->common == nullptr) t->common = reinterpret_cast<aEPK_common*>(mEv_reserve_common_area(aEPK_EVENT, 0));
}
void aEPK_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, aEPK_EVENT); }
void aEPK_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aEPK_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

u16 draw_furniture(Game_play* play, s32 selector) {
    u16 item = 0;
    // item starts at 0, and both callers treat 0 as no furniture drawn.
    mSP_SelectRandomItem_New(play != nullptr ? &play->game : nullptr, &item, 1, nullptr, 0, 0, selector, 0);
    return item;
}

}  // namespace

void aEPK_run_talk(EvPumpkin_actor* t, Game_play* play) {
    static const aEPK_talk_proc steps[16] = {step0, step1,  step2,  step3,  step4,  step5,  step6,  step7,
                                             step8, step9, step10, step11, step12, step13, step14, nullptr};
    if (t->talk_idx >= 0 && t->talk_idx < 16 && steps[t->talk_idx] != nullptr) steps[t->talk_idx](t, play);
}

u16 aEPK_decide_present(Game_play* play) {
    // A draw of 0.05 gives 0 and one of 0.1 gives 1, the two fixed items; 0.5 gives 6, like the
    // rest of 2 to 11, and goes to the furniture lists.
    const s32 k = static_cast<s32>(12.0f * fqrand());
    if (k == 0) return 0x2611;
    if (k == 1) return 0x2711;
    return draw_furniture(play, 6);
}

bool aEPK_get_trick_type(Private_info* p, Game_play* play) {
    if (p == nullptr) return false;
    s32 candidates[mPr_POCKETS_NUM];
    s32 count = 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        const u16 item = p->pockets[i];
        const u8 cond = p->pocket_cond[i] & 0x0F;
        const s32 kind = item >> 12;
        // Either of the condition bits 0x02 and 0x04 keeps the pocket out of the trick.
        if ((cond & 0x06) != 0) continue;
        // The top four bits sort the items: 0x2806 gives kind 2 and can be swapped, while 0x2200
        // is ruled out by its second digit. An empty pocket has kind 0 and never becomes a
        // candidate.
        if (kind == 1 || kind == 3) {
            const s32 idx = mNT_ftr_item_no_to_ftr_idx(item);
            if (idx == 295 || idx == 305) continue;
            candidates[count++] = i;
        } else if (kind == 2 && ((item >> 8) & 0xF) != 2 && !(item >= 0x2500 && item <= 0x250D)) {
            candidates[count++] = i;
        }
    }
    // Even with candidates the swap happens only on a draw below 0.5; otherwise the caller falls
    // back to the costume.
    if (count == 0 || fqrand() >= 0.5f) return false;
    const u16 furniture = draw_furniture(play, 11);
    const s32 pick = static_cast<s32>(fqrand() * static_cast<f32>(count));
    // Without a piece of furniture to give, the pocket keeps its item.
    if (furniture == 0) return false;
    // With 5 candidates a draw of 0.5 picks index 2. The bound keeps the index inside the filled
    // part of the list.
    mPr_SetPossessionItem(p, candidates[pick < count ? pick : count - 1], furniture, 0);
    // Set only on success, because step14 waits for this value to clear.
    mDemo_Set_OrderValue(0, 0, 253);
    return true;
}

Actor_profile actor_profile_22 = {
    22, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(EvPumpkin_actor),
    aEPK_actor_ct, aEPK_actor_dt, aEPK_actor_init, none_proc2, aEPK_actor_save,
};
