// The Halloween villagers (profile 21, npc ids 0xD020-0xD024): villagers in
// costume who come out of their houses, walk up to the player in their
// block and ask for a treat. Candy ends the visit well; a tool is handed
// back; any other item is taken; without candy they play the same tricks as
// the trick-or-treat visitor. After the visit they wander and talk plainly.
#include "ac_halloween_npc.h"

#include "ac_ev_pumpkin.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/collision_neighbours.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_name.h"
#include "player_records/m_private_types.h"

namespace {

// Runs a costumed villager's visit as three nested state machines. aHWN_schedule_proc picks the
// phase in schedule_sub, and this table turns it into a think index; aHWN_think_proc switches
// between approaching the player and waiting; talk_step carries the conversation, driven by
// aHWN_talk_end_chk. The talk steps exchange signals with the message and the hand-over through
// mDemo order values, and wait until the value they need turns up. The visit-done bit, set as the
// forced talk starts, decides at setup whether the villager asks for a treat or just chats.
constexpr s32 kThinkIdx[3] = {5, 9, 1};

// The cast needs Npc_actor to stay the first member of HalloweenNpc_actor, because one address
// serves for both.
HalloweenNpc_actor* of(Actor* a) { return reinterpret_cast<HalloweenNpc_actor*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
Private_info* me() { return common_data.now_private; }
HandOverItem_clip* hand_over() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
bool hand_over_empty() { return hand_over() == nullptr || hand_over()->holder == nullptr; }
bool is_tool(u16 item) { return (item >= 0x2200 && item <= 0x2203) || (item >= 0x2239 && item <= 0x223C); }

// With event_npc set, the looks come from its animal_id, otherwise from the actor. A value outside
// 0-5 becomes 0, since a larger one would push the message numbers into another set.
s32 looks_of(Actor* a) {
    const Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    const s32 looks = npc->event_npc != nullptr ? mNpc_GetLooks(npc->event_npc->animal_id) : mNpc_GetNpcLooks(a);
    return looks >= 0 && looks <= 5 ? looks : 0;
}
// Messages 2443-2448 form one set of six per looks value. Looks 2 gives 12, so 2443 becomes 2455;
// looks 5 ends at 2448 + 30 = 2478, just before the plain talks at 2479.
s32 L(HalloweenNpc_actor* t) { return 6 * looks_of(&t->npc.actor); }

// Brings back the window that step 1 hid for the item menu and lifts the lock from step 2, which
// would otherwise carry over to message n.
void restart(s32 n) {
    mMsg_request_main_appear_wait_type1(win());
    mMsg_ChangeMsgData(win(), n);
    mMsg_Set_ForceNext(win());
    mMsg_Unset_LockContinue(win());
}
// Shared ending of both tricks: it undoes the lock from step 7 and parks the talk at 13, which
// talk_step's default case leaves alone.
void finish(HalloweenNpc_actor* t) {
    mMsg_Unset_LockContinue(win());
    mMsg_Set_ForceNext(win());
    mMsg_ChangeMsgData(win(), 2445 + L(t));
    t->talk_idx = 13;
}

// The pocket the picked item came from: the menu's, else the first holding it.
void empty_pocket(u16 item, s32 menu_slot) {
    Private_info* p = me();
    if (p == nullptr) return;
    // The menu's slot counts if it is in range and still holds the item, so with duplicates the
    // picked one goes. Slot -1 falls through to the search.
    if (menu_slot >= 0 && menu_slot < mPr_POCKETS_NUM && p->pockets[menu_slot] == item) {
        mPr_SetPossessionItem(p, menu_slot, 0, 0);
        return;
    }
    // Clears one match and returns, so further copies stay. Item 0 would match an empty pocket;
    // step 3 deals with 0 before calling.
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (p->pockets[i] == item) {
            mPr_SetPossessionItem(p, i, 0, 0);
            return;
        }
    }
}

// A step whose condition is not met breaks and is tried again on the next call. A refusal goes 0,
// 1, 7; candy 0, 1, 2, 3, 10, 11, 13; a tool 3, 4, 5, 6, 7; another item 3, 4, 7. From 7 the talk
// reaches 13 through 8 and 9 or through 12.
void talk_step(HalloweenNpc_actor* t, Game_play* play) {
    switch (t->talk_idx) {
    case 0:
        mMsg_Set_continue_msg_num(win(), 2443 + L(t));
        t->talk_idx = 1;
        break;
    case 1:
        if (mDemo_Get_OrderValue(4, 9) == 0 || !mMsg_Check_MainNormalContinue(win())) break;
        if (mChoice_Get_ChoseNum(mChoice_Get_base_window_p()) == 0) {
            mMsg_request_main_disappear_wait_type1(win());
            t->talk_idx = 2;
        } else {
            t->talk_idx = 7;
        }
        // Step 7 waits for the same order value, so leaving it set would let a refusal start the
        // trick at once.
        mDemo_Set_OrderValue(4, 9, 0);
        break;
    case 2:
        if (!mMsg_Check_main_wait(win())) break;
        // Cleared before the menu opens, so that closing it without a pick reads in step 3 as item
        // 0 and slot -1, not as an earlier selection.
        play->submenu.selected_items = nullptr;
        mSM_open_submenu(&play->submenu, 1, 6, 0);
        mMsg_Set_LockContinue(win());
        t->talk_idx = 3;
        break;
    case 3: {
        Submenu& sm = play->submenu;
        if (sm.open_flag || sm.menu_kind != 0) break;
        const u16 item = sm.selected_items != nullptr ? sm.selected_items[0].item : 0;
        const s32 slot = sm.selected_items != nullptr ? sm.selected_items[0].slot : -1;
        // The field is signed, so later steps cast it back to u16; an id from 0x8000 up would
        // otherwise turn negative.
        t->item = static_cast<s16>(item);
        if (item == 0) {
            restart(2444 + L(t));
            t->talk_idx = 7;
        } else if (item == aEPK_CANDY) {
            pc_log("[PC] npc %04X: treat %04X\n", (unsigned)t->npc.actor.fg_name, (unsigned)item);
            restart(2447 + L(t));
            empty_pocket(item, slot);
            t->talk_idx = 10;
        } else {
            mDemo_Set_OrderValue(4, 1, 3);
            // A tool stays in its pocket throughout, so handing it back in steps 4 to 6 needs no
            // pocket change.
            if (!is_tool(item)) empty_pocket(item, slot);
            t->talk_idx = 4;
        }
        break;
    }
    case 4:
        if (!hand_over_empty()) break;
        if (is_tool(static_cast<u16>(t->item))) {
            mDemo_Set_OrderValue(4, 1, 0);
            restart(2448 + L(t));
            t->talk_idx = 5;
        } else {
            restart(2446 + L(t));
            t->talk_idx = 7;
        }
        break;
    case 5:
        if (mDemo_Get_OrderValue(4, 1) != 2) break;
        // The item goes out in order group 5 and the text is locked; step 6 unlocks it when the
        // order value is back at 0 and the hands are empty.
        mDemo_Set_OrderValue(5, 0, static_cast<u16>(t->item));
        mDemo_Set_OrderValue(5, 1, 7);
        mDemo_Set_OrderValue(5, 2, 0);
        mMsg_Set_LockContinue(win());
        t->talk_idx = 6;
        break;
    case 6:
        if (mDemo_Get_OrderValue(4, 1) != 0 || !hand_over_empty()) break;
        mMsg_Unset_LockContinue(win());
        t->talk_idx = 7;
        break;
    case 7: {
        if (mDemo_Get_OrderValue(4, 9) == 0) break;
        mMsg_Set_LockContinue(win());
        const bool tricked = aEPK_get_trick_type(me(), play);
        pc_log("[PC] npc %04X: trick %s\n", (unsigned)t->npc.actor.fg_name, tricked ? "pocket swap" : "cloth 2411");
        // True leads to step 12, which waits for order value (0, 0) to reach 0; false leads to the
        // costume change in step 8.
        t->talk_idx = tricked ? 12 : 8;
        mDemo_Set_OrderValue(4, 9, 0);
        break;
    }
    case 8:
        // The request is repeated until the player reaches main index 102, and step 9 then waits
        // for the player to leave it. One step would not do, since the index also differs from 102
        // before the change begins.
        if (mPlib_get_player_actor_main_index() == 102) {
            t->talk_idx = 9;
        } else {
            mPlib_request_main_change_cloth_forNPC_type1(play, aEPK_COSTUME, 17, 0);
        }
        break;
    case 9:
        if (mPlib_get_player_actor_main_index() != 102) finish(t);
        break;
    case 10:
        // Waits for the hand-over to begin; without this, step 11 would take the still empty hands
        // for a finished one.
        if (mDemo_Get_OrderValue(4, 1) == 3 && !hand_over_empty()) {
            mMsg_Set_LockContinue(win());
            t->talk_idx = 11;
        }
        break;
    case 11:
        if (hand_over_empty()) {
            mMsg_Unset_LockContinue(win());
            t->talk_idx = 13;
        }
        break;
    case 12:
        if (mDemo_Get_OrderValue(0, 0) == 0) finish(t);
        break;
    default:
        break;
    }
}

// ---- talks ------------------------------------------------------------------------------

void aHWN_set_force_talk_info(Actor* a) {
    mDemo_Set_msg_num(2442);
    mDemo_Set_talk_turn(1);
    // Marked as the talk starts, not when it ends, so the visit counts as done however the talk
    // goes.
    aHWN_set_visit_done(of(a), true);
    of(a)->talk_idx = 0;
    pc_log("[PC] npc %04X: trick or treat\n", (unsigned)a->fg_name);
}
void aHWN_set_norm_talk_info(Actor* a) {
    // One message per looks value, 2479 to 2484, hence no factor of 6. Step 13 keeps talk_step
    // idle during plain talk.
    mDemo_Set_msg_num(2479 + looks_of(a));
    of(a)->talk_idx = 13;
}
void aHWN_norm_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aHWN_set_norm_talk_info); }

void aHWN_force_talk_request(Actor* a, Game_play* play) {
    const Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    const f32 dx = player->world.position.x - a->world.position.x;
    const f32 dz = player->world.position.z - a->world.position.z;
    const f32 dy = player->world.position.y - a->world.position.y;
    // Compared as squares: offsets of 40 and 50 give 4100, below 4900, and pass; 50 and 50 give
    // 5000 and do not.
    if (dx * dx + dz * dz >= 70.0f * 70.0f || dy >= 20.0f || dy <= -20.0f) return;
    if (!aHWN_same_block(a, play)) return;
    mDemo_Request(mDemo_TYPE_SPEAK, a, aHWN_set_force_talk_info);
}

s32 aHWN_talk_init(Actor*, Game_play*) {
    mDemo_Set_ListenAble();
    return 1;
}
s32 aHWN_talk_end_chk(Actor* a, Game_play* play) {
    HalloweenNpc_actor* t = of(a);
    talk_step(t, play);
    if (mDemo_Check(mDemo_TYPE_SPEAK, a) || mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    // think_done makes aHWN_schedule_proc move on to phase 2. A plain talk held in phase 2 leaves
    // it untouched.
    if (t->npc.schedule_sub == 1) {
        t->npc.think_done = 1;
        t->npc.talk_request_proc = aHWN_norm_talk_request;
    }
    return 1;
}

// ---- the approach ---------------------------------------------------------------------

void post(Npc_actor* npc, u8 act) {
    // A pending request of higher priority stays; one of equal priority is replaced.
    if (npc->request_priority > aEVN_REQUEST_PRIORITY) return;
    npc->request_priority = aEVN_REQUEST_PRIORITY;
    npc->request_act = act;
    npc->request_type = 2;
    Npc_request_data d{};
    d.kind = 1;
    d.stop_dist = 70;
    npc->request_data = d;
}

// Switches the act and the talk request together, so that a waiting villager cannot start the
// treat talk.
void start_stage(HalloweenNpc_actor* t, s32 stage) {
    t->stage = stage;
    t->stage_byte = 0;
    t->npc.talk_request_proc = stage == 0 ? aHWN_force_talk_request : aEVN_no_talk_request;
    post(&t->npc, stage == 0 ? 2 : 0);
}

bool other_talk_runs(Actor* a) {
    Actor* talker = mDemo_Get_talk_actor();
    return talker != nullptr && talker != a;
}

void aHWN_think_proc(Actor* a, Game_play* play, s32 phase) {
    HalloweenNpc_actor* t = of(a);
    Npc_actor* npc = &t->npc;
    if (phase == 0) {
        npc->hide_request = 0;
        npc->think_interrupts = 12;
        npc->condition_flags = 2;
        start_stage(t, 0);
        return;
    }
    const bool here = aHWN_same_block(a, play);
    if (t->stage == 0) {
        // The villager's own talk does not count as another's, so it keeps the approach stage
        // while talking. The act is posted again after it has ended, which leaves a running one
        // undisturbed.
        if (other_talk_runs(a) || !here) {
            start_stage(t, 1);
        } else if (npc->action_step == aEVN_ACTION_ENDED) {
            start_stage(t, 0);
        }
    } else {
        if (mDemo_Get_talk_actor() == nullptr && here) {
            start_stage(t, 0);
        } else if (npc->action_step == aEVN_ACTION_ENDED) {
            start_stage(t, 1);
        }
    }
}

void start_think(Actor* a, Game_play* play) {
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    const Npc_clip* clip = aEVN_clip();
    if (clip != nullptr && clip->think_proc != nullptr) clip->think_proc(a, play, kThinkIdx[npc->schedule_sub], 0);
}

void aHWN_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    HalloweenNpc_actor* t = of(a);
    Npc_actor* npc = &t->npc;
    const Npc_clip* clip = aEVN_clip();
    if (phase == 0) {
        npc->special_think_proc = aHWN_think_proc;
        // A villager in its house starts at phase 0 whatever the visit bit says; outdoors, a
        // finished visit skips straight to phase 2.
        if (npc->animal_info != nullptr && npc->animal_info->in_house == 1) {
            npc->schedule_sub = 0;
        } else if (aHWN_visit_done(t)) {
            npc->schedule_sub = 2;
            npc->hide_request = 0;
            npc->talk_request_proc = aHWN_norm_talk_request;
        } else {
            npc->schedule_sub = 1;
        }
        start_think(a, play);
        return;
    }
    if (clip == nullptr || clip->think_proc == nullptr) return;
    if (npc->think_done == 1) {
        // Phase 2 is the last entry of kThinkIdx, so a think that finishes there is started again
        // instead of moving on.
        if (npc->schedule_sub < 2) npc->schedule_sub++;
        if (npc->schedule_sub == 2) npc->talk_request_proc = aHWN_norm_talk_request;
        start_think(a, play);
    } else if (!t->interrupted) {
        // Mode 1 is asked first, and a result of 0 lets the think run on in mode 2. Any other
        // result raises the request priority and holds the think back.
        if (clip->think_proc(a, play, -1, 1) == 0) {
            clip->think_proc(a, play, -1, 2);
        } else {
            npc->request_priority = aEVN_REQUEST_PRIORITY;
            t->interrupted = 1;
        }
    } else if (clip->think_proc(a, play, -1, 1) != 0) {
        npc->request_priority = aEVN_REQUEST_PRIORITY;
    } else if (npc->action_step == aEVN_ACTION_ENDED) {
        // Once mode 1 returns 0 and the action has ended, the think is started anew, not resumed
        // where it stopped.
        t->interrupted = 0;
        start_think(a, play);
    }
}

void aHWN_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aHWN_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aHWN_ct_data = {aHWN_actor_move, aHWN_actor_draw, 5, aHWN_force_talk_request,
                                  aHWN_talk_init,  aHWN_talk_end_chk, 0};

void aHWN_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aHWN_ct_data, aHWN_schedule_proc)) return;
    of(a)->npc.greeting_timer = -1;
}
void aHWN_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aHWN_actor_save(Actor* a, Game_play* play) {
    const s32 kind = common_data.event.pending_demo_kind;
    // Unless a demo of kind 13 to 15 is pending, the bit is cleared, so the villager can ask again
    // when next set up. It sits in the list entry, not in the actor.
    if (kind != 13 && kind != 14 && kind != 15) aHWN_set_visit_done(of(a), false);
    aEVN_actor_save(a, play);
}
void aHWN_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

bool aHWN_visit_done(const HalloweenNpc_actor* t) {
    return t->npc.npc_list != nullptr && (t->npc.npc_list->talk_flags & aHWN_VISIT_DONE) != 0;
}
void aHWN_set_visit_done(HalloweenNpc_actor* t, bool done) {
    if (t->npc.npc_list == nullptr) return;
    if (done) t->npc.npc_list->talk_flags |= aHWN_VISIT_DONE;
    else t->npc.npc_list->talk_flags &= static_cast<u8>(~aHWN_VISIT_DONE);
}
bool aHWN_same_block(const Actor* a, Game_play* play) {
    const Actor* player = get_player_actor_withoutCheck(play);
    s32 px = 0, pz = 0, nx = 0, nz = 0;
    // A missing player also keeps block 0, 0, whereas a villager outside the field fails the test
    // outright.
    if (player != nullptr && !mFI_Wpos2BlockNum(&px, &pz, player->world.position)) px = pz = 0;
    if (!mFI_Wpos2BlockNum(&nx, &nz, a->world.position)) return false;
    return px == nx && pz == nz;
}
void aHWN_run_talk(HalloweenNpc_actor* t, Game_play* play) { talk_step(t, play); }

// The size has to be that of the whole HalloweenNpc_actor, since the talk and stage fields lie
// behind its Npc_actor part.
Actor_profile actor_profile_21 = {
    21, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(HalloweenNpc_actor),
    aHWN_actor_ct, aHWN_actor_dt, aHWN_actor_init, none_proc2, aHWN_actor_save,
};
