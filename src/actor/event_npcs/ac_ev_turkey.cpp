// The turkey of the harvest festival (profile 239, npc id 0xD08D): it hides
// in the town, calls out to a player who comes near, tells its plight the
// first time and asks for a knife and fork; for them it gives one of twelve
// presents, none twice until all were given. The event manager moves it on
// after each meeting. Without its event areas it only talks.
#include "ac_ev_turkey.h"

#include "actor/field_actors/ac_handover_item.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "message/m_txt.h"
#include "services/m_lib.h"

#include <cstring>

// Runs the turkey from its making to the gift. The constructor binds the saved and run-time event
// areas and draws present_idx, which later selects the messages, the item given and the bit marked
// as given. When a talk is granted, aETKY_SetTalkInfo picks the opening message and state,
// aETKY_TalkInit makes that state current and aETKY_TalkEndCheck steps it through run_talk.
// Between talks the think and act procs alternate two animations. The shared flag turkey_met
// changes the kind of request, the opening message and the idle animation.
const u16 aETKY_present_table[aETKY_PRESENT_NUM] = {0x3310, 0x3320, 0x3324, 0x3328, 0x332C, 0x3330,
                                                    0x3334, 0x3340, 0x3348, 0x3350, 0x2642, 0x2742};

namespace {

constexpr s32 kEvent = 108;
constexpr u16 kKnifeFork = 0x2530;

EvTurkey_actor* of(Actor* a) { return reinterpret_cast<EvTurkey_actor*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
Private_info* me() { return common_data.now_private; }
HandOverItem_clip* hand_over() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
// A missing clip counts as empty too, so talk_take does not wait forever for a holder to clear.
bool hand_over_empty() { return hand_over() == nullptr || hand_over()->holder == nullptr; }

void knife_fork_check(EvTurkey_actor* t) {
    Private_info* p = me();
    if (p == nullptr || mPr_GetPossessionItemIdxWithCond(p, kKnifeFork, 0) < 0) {
        // The draw truncates to 0, 1 or 2, giving messages 15362 to 15364; state NONE then ends
        // the exchange without a gift.
        mMsg_Set_continue_msg_num(win(), 15362 + static_cast<s32>(3.0f * fqrand()));
        t->talk_state = aETKY_TALK_NONE;
        return;
    }
    const u16 present = aETKY_present_table[t->present_idx];
    u8 name[10];
    mIN_copy_name_str(name, present);
    mMsg_Set_item_str_art(win(), 0, name, mMsg_Get_Length_String(name, 10), mIN_get_item_article(present));
    // One message per table entry: present_idx 3 gives 15380. Reordering aETKY_present_table would
    // shift the presents against these messages and against the saved given bits.
    mMsg_Set_continue_msg_num(win(), 15377 + t->present_idx);
    t->talk_state = aETKY_TALK_TAKE;
}

// Steps through the four explanation messages. The message number must match the state as well, so
// a page is not counted twice while the next is pending. State 1 expects 15358 and queues 15359;
// state 4, at 15361, goes on to the knife and fork check.
void talk_explain(EvTurkey_actor* t, Game_play*) {
    if (!mMsg_Check_MainNormalContinue(win()) || mMsg_Get_msg_num(win()) != 15357 + t->talk_state) return;
    if (t->talk_state == 4) {
        knife_fork_check(t);
        return;
    }
    mMsg_Set_continue_msg_num(win(), 15358 + t->talk_state);
    t->talk_state++;
}

void talk_check(EvTurkey_actor* t, Game_play*) {
    if (mMsg_Check_MainNormalContinue(win())) knife_fork_check(t);
}

// Works in two steps on order value (4, 9): 1 starts the giving and takes the item, 2 waits until
// the hand-over clip has no holder. The message stays locked in between, so the text cannot run
// ahead of the exchange.
void talk_take(EvTurkey_actor* t, Game_play* play) {
    const s32 order = mDemo_Get_OrderValue(4, 9);
    if (order == 1) {
        // The knife and fork leaves the pocket only once the player has
        // taken the hand-over; a refused request is asked again next frame.
        if (!mPlib_request_main_give_type1(play, kKnifeFork, 7, 0, 0)) return;
        // Moving the value to 2 keeps the next frame from requesting the give again and taking a
        // second knife and fork.
        mDemo_Set_OrderValue(4, 9, 2);
        mMsg_Set_LockContinue(win());
        mDemo_Set_OrderValue(4, 1, 3);
        if (Private_info* p = me()) {
            // The slot is looked up again because frames have passed since knife_fork_check; a
            // negative result leaves the pockets alone.
            const s32 slot = mPr_GetPossessionItemIdxWithCond(p, kKnifeFork, 0);
            if (slot >= 0) mPr_SetPossessionItem(p, slot, 0, 0);
        }
    } else if (order == 2 && hand_over_empty()) {
        mMsg_Unset_LockContinue(win());
        mDemo_Set_OrderValue(4, 9, 0);
        t->talk_state = aETKY_TALK_GIVE;
    }
}

// Waits for order value (4, 1) to become 2. The given bit is marked here and not at the draw, so a
// talk that ends earlier leaves the present open. For present_idx 4 the mask is 0x0010.
void talk_give(EvTurkey_actor* t, Game_play*) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    const u16 present = aETKY_present_table[t->present_idx];
    mDemo_Set_OrderValue(5, 0, present);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    if (Private_info* p = me()) mPr_SetFreePossessionItem(p, present, 0);
    if (t->save != nullptr) t->save->given |= static_cast<u16>(1u << t->present_idx);
    t->talk_state = aETKY_TALK_NONE;
}

void run_talk(EvTurkey_actor* t, Game_play* play) {
    switch (t->talk_state) {
    case 1:
    case 2:
    case 3:
    case 4:
        talk_explain(t, play);
        break;
    case aETKY_TALK_CHECK:
        talk_check(t, play);
        break;
    case aETKY_TALK_TAKE:
        talk_take(t, play);
        break;
    case aETKY_TALK_GIVE:
        talk_give(t, play);
        break;
    default:
        break;
    }
}

// The start status must be read before talks is raised and turkey_met is set; the other way round,
// even the first meeting would open with one of the messages from 15389 on.
void aETKY_SetTalkInfo(Actor* a) {
    EvTurkey_actor* t = of(a);
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    aETKY_GetTalkStartStatus(t, play != nullptr ? play->frame_counter : 0);
    mDemo_Set_msg_num(t->start_msg);
    if (t->common != nullptr) t->common->talks++;
    mEv_set_status(kEvent, 64);
    common_data.event.turkey_met = 1;
}

void aETKY_TalkRequest(Actor* a, Game_play* play) {
    if (common_data.event.turkey_met) {
        mDemo_Request(mDemo_TYPE_TALK, a, aETKY_SetTalkInfo);
        return;
    }
    const Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    const f32 dx = player->world.position.x - a->world.position.x;
    const f32 dy = player->world.position.y - a->world.position.y;
    const f32 dz = player->world.position.z - a->world.position.z;
    // Height may differ by at most 10 and ground distance is at most 55, compared squared: dx 33
    // and dz 44 give 1089 + 1936 = 3025, which still passes.
    if (dy > 10.0f || dy < -10.0f || dx * dx + dz * dz > 3025.0f) return;
    if (!mDemo_Check(mDemo_TYPE_SPEAK, a)) {
        mDemo_Request(mDemo_TYPE_SPEAK, a, aETKY_SetTalkInfo);
    } else if (!mDemo_Check_ListenAble()) {
        mDemo_Set_ListenAble();
        mEv_set_status(kEvent, 64);
        common_data.event.turkey_met = 1;
    }
}

s32 aETKY_TalkInit(Actor* a, Game_play*) {
    EvTurkey_actor* t = of(a);
    t->talk_state = t->start_state;
    mDemo_Set_ListenAble();
    return 1;
}

s32 aETKY_TalkEndCheck(Actor* a, Game_play* play) {
    EvTurkey_actor* t = of(a);
    run_talk(t, play);
    if (mDemo_Check(mDemo_TYPE_SPEAK, a)) {
        // The player turns to face it while it calls.
        Actor* pa = get_player_actor_withoutCheck(play);
        if (pa != nullptr) {
            // Half a turn is added to the turkey's heading and the s16 cast wraps it: 0x2000
            // becomes 0xA000, read as -24576.
            const s16 target = static_cast<s16>(a->shape_info.rot.y + 0x8000);
            s_xyz angle = pa->shape_info.rot;
            if (angle.y != target) {
                add_calc_short_angle2(&angle.y, target, 0.2f, 4096, 0);
                Player_actor_Set_force_position_angle(reinterpret_cast<Player_actor*>(pa), nullptr, &angle, 0x20);
            }
        }
        return 0;
    }
    return mDemo_Check(mDemo_TYPE_TALK, a) ? 0 : 1;
}

// ---- the own action: waiting and looking around by turns ----------------------------

void setup_action(EvTurkey_actor* t, s8 action) {
    t->action = action;
    t->npc.action_step = 0;
    t->npc.wait_loops = static_cast<u8>(static_cast<s32>(2.0f * fqrand()));
    const Npc_clip* clip = aEVN_clip();
    if (clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(&t->npc.actor, action == 0 ? 6 : 132, 0);
}

void aETKY_act_proc(Actor* a, Game_play*, s32 phase) {
    EvTurkey_actor* t = of(a);
    if (phase == 0) {
        setup_action(t, common_data.event.turkey_met ? 0 : 1);
    } else if (phase == 1) {
        t->npc.act_obj_kind = 1;
    } else {
        aEVN_wait_loops(&t->npc);
    }
}

void aETKY_think_proc(Actor* a, Game_play*, s32 phase) {
    EvTurkey_actor* t = of(a);
    Npc_actor* npc = &t->npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = aETKY_act_proc;
        aEVN_set_request_act(npc, 2);
        return;
    }
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    // After a talk the act is requested anew, as in phase 0. After its own act, setup_action
    // restarts it in place with the other animation, or with the waiting one once turkey_met is
    // set.
    if (npc->action == aEVN_ACTION_TALK) {
        npc->condition_flags = 256;
        npc->target_angle = 0;
        aEVN_set_request_act(npc, 2);
    } else if (npc->action == aEVN_ACTION_SPECIAL) {
        setup_action(t, common_data.event.turkey_met ? 0 : static_cast<s8>(t->action == 0 ? 1 : 0));
        npc->condition_flags = 256;
        npc->bg_check_mode = 1;
    }
}

void aETKY_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    npc->special_think_proc = aETKY_think_proc;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    npc->talk_anime = 6;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aETKY_actor_move(Actor* a, Game_play* play) {
    // Forced to -1 on both sides of the move, so neither an earlier value nor one set during the
    // move remains.
    of(a)->npc.greeting_timer = -1;
    aEVN_actor_move(a, play);
    of(a)->npc.greeting_timer = -1;
}
void aETKY_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }

const Npc_ct_data aETKY_ct_data = {aETKY_actor_move, aETKY_actor_draw, 5, aETKY_TalkRequest,
                                   aETKY_TalkInit,   aETKY_TalkEndCheck, 0};

// Areas are looked up first and reserved if absent. Just a fresh one is cleared, since clearing an
// existing save area would forget the presents given. Either pointer may stay null, which its
// users check.
void aETKY_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aETKY_ct_data, aETKY_schedule_proc)) return;
    EvTurkey_actor* t = of(a);
    t->save = reinterpret_cast<aETKY_save*>(mEv_get_save_area(kEvent, 0));
    if (t->save == nullptr) {
        t->save = reinterpret_cast<aETKY_save*>(mEv_reserve_save_area(kEvent, 0));
        if (t->save != nullptr) std::memset(t->save, 0, sizeof(aETKY_save));
    }
    t->common = reinterpret_cast<aETKY_common*>(mEv_get_common_area(kEvent, 0));
    if (t->common == nullptr) {
        t->common = reinterpret_cast<aETKY_common*>(mEv_reserve_common_area(kEvent, 0));
        if (t->common != nullptr) std::memset(t->common, 0, sizeof(aETKY_common));
    }
    // Drawn once per actor and after save is bound, since the draw reads the given bits.
    t->present_idx = aETKY_DecidePresent(t->save);
    a->col_status.weight = MASSTYPE_HEAVY;
}
void aETKY_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, kEvent); }
void aETKY_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aETKY_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// Counts the open presents, draws a rank k among them and walks to it. With given 0x0005 ten are
// open; a draw of 0.35 makes k 3, the open indexes run 1, 3, 4, 5, and 5 is returned. A null save
// leaves all twelve open.
u8 aETKY_DecidePresent(aETKY_save* save) {
    u16 given = save != nullptr ? save->given : 0;
    if ((given & 0x0FFF) == 0x0FFF) {
        // Resetting before the count keeps open at 1 or more.
        given = 0;
        if (save != nullptr) save->given = 0;
    }
    s32 open = 0;
    for (s32 i = 0; i < aETKY_PRESENT_NUM; i++) open += (given >> i) & 1 ? 0 : 1;
    const s32 k = static_cast<s32>(fqrand() * static_cast<f32>(open));
    for (s32 i = 0, seen = 0; i < aETKY_PRESENT_NUM; i++) {
        if ((given >> i) & 1) continue;
        if (seen++ == k) return static_cast<u8>(i);
    }
    return 0;
}

// turkey_met outranks the talk count. Frame 1003 gives 1003 % 5 = 3 and message 15392. Without a
// common area the explanation is told again as long as turkey_met is clear.
void aETKY_GetTalkStartStatus(EvTurkey_actor* t, u32 frame_counter) {
    if (common_data.event.turkey_met) {
        t->start_msg = 15389 + static_cast<s32>(frame_counter % 5);
        t->start_state = aETKY_TALK_NONE;
    } else if (t->common != nullptr && t->common->talks != 0) {
        t->start_msg = 15365 + t->present_idx;
        t->start_state = aETKY_TALK_CHECK;
    } else {
        t->start_msg = 15358;
        t->start_state = 1;
    }
}

Actor_profile actor_profile_239 = {
    239, ACTOR_PART_NPC, 0, 0, aETKY_ID, 3, {}, sizeof(EvTurkey_actor),
    aETKY_actor_ct, aETKY_actor_dt, aETKY_actor_init, none_proc2, aETKY_actor_save,
};
