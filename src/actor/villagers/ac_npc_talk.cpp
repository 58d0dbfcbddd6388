// The NPC engine's talks: the talk request check of each frame, the talk
// action (turn, init, end check, end), the talk demo's codes, the exchanges
// of items inside a talk, the villagers' talks through the quest manager,
// the talk actor list and group talks, forced calls and house doors.
#include "ac_npc.h"
#include "services/m_lib.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "villagers/m_npc_friendship.h"
#include "actor/quest/ac_quest_manager.h"
#include "villagers/m_town_tune.h"
#include "pc_main.h"

#include <cstdlib>
#include "villagers/m_npc_record_types.h"

namespace {

bool is_villager(const Actor* a) { return a != nullptr && (a->fg_name >> 12) == 0xE; }
bool is_special(const Actor* a) { return a != nullptr && (a->fg_name >> 12) == 0xD; }
Npc_actor* npc_of(Actor* a) { return reinterpret_cast<Npc_actor*>(a); }

const Quest_manager_clip* quest_clip() { return static_cast<const Quest_manager_clip*>(CLIP(CLIP_QUEST_MANAGER)); }
HandOverItem_clip* hand_clip() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }

// The talk actors of the conversation under way.
Actor* l_talk_actors[2];

// Whether an actor is one of the engine's NPCs (its class holds the record).
bool has_npc_record(const Actor* a) {
    return a != nullptr && a->part == ACTOR_PART_NPC && a->dlftbl != nullptr && a->dlftbl->profile != nullptr &&
           a->dlftbl->profile->class_size >= sizeof(Npc_actor);
}

void face_actor(Npc_actor* npc, const Actor* target) {
    if (target == nullptr) return;
    npc->target_angle =
        (s16)(search_position_angleY(&npc->actor.world.position, &target->world.position) - npc->base_angle.y);
}

// The actor a talk-direction nibble names: 0 the partner, 1 the other talk actor.
Actor* direction_target(Npc_actor* npc, u32 nibble) {
    if (nibble == 0) return npc->talk_partner;
    if (nibble == 1) return l_talk_actors[0] == &npc->actor ? l_talk_actors[1] : l_talk_actors[0];
    return nullptr;
}

}  // namespace

// ---- the frame's talk request ----------------------------------------------------

void aNPC_talk_begin(Npc_actor* npc, Game_play* play) {
    npc->talk_partner = get_player_actor_withoutCheck(play);
    npc->talk_state = 1;
    if (npc->talk_turn_mode == 0) face_actor(npc, npc->talk_partner);
    // A sleeper spoken to is woken and stays up.
    if (npc->schedule_index == aNPC_SCHED_SLEEP) aNPC_think_sleep_set_force_schedule(npc);
}

void aNPC_talk_request_check(Npc_actor* npc, Game_play* play) {
    Actor* actor = &npc->actor;
    if (npc->hide_now || npc->talk_state != 0 || npc->action == npc->talk_act) return;
    if (npc->condition_flags & aNPC_COND_NO_TALK_REQUEST) return;
    if (mEv_CheckTitleDemo() > 0) return;  // the musician's show (-9) still takes talks
    if (is_special(actor) &&
        (mDemo_Check(mDemo_TYPE_TALK, actor) || mDemo_Check(mDemo_TYPE_SPEAK, actor) ||
         mDemo_Check(mDemo_TYPE_SPEECH, actor)) &&
        !mDemo_Check_ListenAble()) {
        aNPC_talk_begin(npc, play);
        return;
    }
    if (play != nullptr && play->submenu.open_flag != 0) return;
    if (npc->talk_request_proc != nullptr) npc->talk_request_proc(actor, play);
    else mDemo_Request(mDemo_TYPE_TALK, actor, nullptr);
}

// ---- the talk action ----------------------------------------------------------------

void aNPC_talk_end(Npc_actor* npc) {
    aNPC_clear_mark(npc);
    npc->talk_partner = nullptr;
    if (npc->greeting_timer >= 0) npc->greeting_timer = aNPC_GREETING_PAUSE;
    npc->talk_state = 0;
    npc->talk_direction = 0;
    if (npc->talk_flags_saved) npc->condition_flags = npc->saved_condition_flags;
    npc->talk_flags_saved = 0;
    npc->talk_group = 0;
    npc->action_step = 255;
    if (npc->force_call_state != 0) {
        npc->force_call_state = 0;
        npc->force_call_timer = aNPC_FORCE_CALL_PAUSE;
    }
    if (l_talk_actors[0] == &npc->actor) l_talk_actors[0] = l_talk_actors[1] = nullptr;
}

void aNPC_back_to_talk(Npc_actor* npc) {
    npc->action_step = 255;
    if (npc->talk_state != 0) aNPC_set_request_act(npc, 4, npc->talk_act, 0, nullptr);
}

enum { TALK_TURN = 0, TALK_INIT = 1, TALK_RUN = 2 };

void aNPC_act_talk(Npc_actor* npc, Game_play* play, s32 phase) {
    Actor* actor = &npc->actor;
    switch (phase) {
    case 1:
        return;
    case 0:
        if (npc->talk_state == 2) {
            // Back from an exchange inside the talk: the talk goes on.
            npc->action_step = TALK_RUN;
            return;
        }
        npc->talk_state = 2;
        npc->saved_condition_flags = npc->condition_flags;
        npc->talk_flags_saved = 1;
        if (is_special(actor)) {
            npc->condition_flags &= 0x201F;
            for (s32 row = 4; row <= 5; row++)
                for (s32 col = 0; col < mDemo_ORDER_COLS; col++) mDemo_Set_OrderValue(row, col, 0);
        }
        npc->speed_target = 0.0f;
        npc->turn_step = 0x800;
        npc->action_step = TALK_TURN;
        npc->action_sub = 0;
        aNPC_Animation_init(actor, 23, 1);
        return;
    default:
        break;
    }
    // A partner that went away ends the talk.
    if (npc->talk_partner == nullptr) {
        aNPC_talk_end(npc);
        return;
    }
    switch (npc->action_step) {
    case TALK_TURN: {
        if (npc->talk_turn_mode != 0 || npc->talk_group) {
            npc->action_step = TALK_INIT;
            break;
        }
        face_actor(npc, npc->talk_partner);
        const s16 diff = (s16)(actor->world.angle.y - npc->target_angle);
        if (std::abs((s32)diff) < 0x800 || ++npc->action_timer > 60) npc->action_step = TALK_INIT;
        break;
    }
    case TALK_INIT:
        // A missing init counts as done, so the talk cannot hang on it.
        if (!(npc->action_sub & 1)) {
            if (npc->talk_init_proc == nullptr || npc->talk_init_proc(actor, play) == 1) npc->action_sub |= 1;
        }
        if ((npc->action_sub & 1) && mDemo_Check_SpeakerAble()) {
            // Villagers hear their melody from the quest manager at their talk's start.
            if (!is_villager(actor)) mMld_ActorMakeMelody(actor);
            if (npc->record_last_talk && npc->animal_info != nullptr) mNpc_SetAnimalLastTalk(npc->animal_info);
            npc->action_step = TALK_RUN;
        }
        break;
    default: {
        const s32 done = npc->talk_end_check_proc == nullptr ? 1 : npc->talk_end_check_proc(actor, play);
        if (done == 1 || npc->talk_partner == nullptr) {
            aNPC_talk_end(npc);
            return;
        }
        aNPC_talk_demo_proc(actor);
        break;
    }
    }
    // Facing and looking as the talk's direction says.
    if (npc->talk_state == 0 || npc->action != npc->talk_act) return;
    if (npc->action_step != TALK_TURN && npc->talk_turn_mode == 0) {
        const u32 body = npc->talk_direction >> 4;
        if (body < 3) face_actor(npc, direction_target(npc, body));
    }
    if (npc->talk_turn_mode != 2) {
        Actor* look = direction_target(npc, npc->talk_direction & 0xF);
        if (look != nullptr) aNPC_set_head_request(actor, 4, 0, look, nullptr);
    }
}

// ---- the talk demo's codes --------------------------------------------------------

void aNPC_talk_demo_proc(Actor* actor) {
    if (!has_npc_record(actor)) return;
    Npc_actor* npc = npc_of(actor);
    const s32 row = aNPC_get_demo_kind(actor);
    if (u16 v = mDemo_Get_OrderValue(row, 0)) {
        npc->emotion = v;
        if (aNPC_is_mark_code(v)) npc->mark_request = v;
        mDemo_Set_OrderValue(row, 0, 0);
    }
    if (u16 v = mDemo_Get_OrderValue(row, 2)) {
        npc->feel = v;
        npc->feel_param = mDemo_Get_OrderValue(row, 8);
        npc->feel_timer = npc->feel_param;
        mDemo_Set_OrderValue(row, 2, 0);
        mDemo_Set_OrderValue(row, 8, 0);
    }
    const u16 head = mDemo_Get_OrderValue(row, 5);
    const u16 body = mDemo_Get_OrderValue(row, 6);
    if (head != 0) {
        npc->talk_direction = (u8)((npc->talk_direction & 0xF0) | (head & 0xF));
        mDemo_Set_OrderValue(row, 5, 0);
    }
    if (body != 0) {
        npc->talk_direction = (u8)((npc->talk_direction & 0x0F) | ((body & 0xF) << 4));
        mDemo_Set_OrderValue(row, 6, 0);
    }
    // The timing codes: the second column wins when it asks for a hand-over
    // or a take; only the codes below act, the others stay for the files.
    const u16 second = mDemo_Get_OrderValue(row, 3);
    const s32 col = second == 2 || second == 3 ? 3 : 1;
    const u16 code = mDemo_Get_OrderValue(row, col);
    const bool house = aNPC_house_variant();
    u8 act = 255;
    if (code == 2 || code == 4) {
        const u16 item = mDemo_Get_OrderValue(5, 0);
        mDemo_Set_OrderValue(row, col, 0);
        if (item == 0) return;  // nothing to hand
        npc->handover_item_no = item;
        npc->handover_kind = mDemo_Get_OrderValue(5, 1);
        npc->handover_arg = mDemo_Get_OrderValue(5, 2);
        act = house ? aNPC_HACT_HAND_OVER : aNPC_ACT_HAND_OVER;
    } else if (code == 3 || code == 5) {
        // The partner holds an item out: the NPC takes it.
        mDemo_Set_OrderValue(row, col, 0);
        act = house ? aNPC_HACT_GET : aNPC_ACT_GET;
    } else if (house && col == 1 && (code == 8 || code == 9 || code == 13)) {
        mDemo_Set_OrderValue(row, col, 0);
        act = code == 8 ? aNPC_HACT_CONTRACT : code == 9 ? aNPC_HACT_CONTRACT_KEEP : aNPC_HACT_NOT_CONTRACT;
    }
    if (act != 255) aNPC_set_request_act(npc, 4, act, 0, nullptr);
}

// ---- exchanges inside a talk ------------------------------------------------------

// Handing row 5's item to the partner: born in the NPC's hand, brought out
// (mode 1), held out (mode 2); back to the talk once it has left the hand.
enum { HANDOVER_OUT_FRAMES = 78 };  // the bringing-out plays 39 frames at half speed

void aNPC_act_hand_over(Npc_actor* npc, Game_play*, s32 phase) {
    Actor* actor = &npc->actor;
    if (phase == 1) return;
    HandOverItem_clip* clip = hand_clip();
    if (clip == nullptr || clip->birth_proc == nullptr || clip->chg_request_mode_proc == nullptr) {
        npc->handover_item = nullptr;
        aNPC_back_to_talk(npc);
        return;
    }
    if (phase == 0) {
        npc->action_sub = 0;
        npc->action_timer = 0;
        aNPC_Animation_init(actor, 23, 1);
        return;
    }
    switch (npc->action_sub) {
    case 0:
        if (clip->birth_proc(npc->handover_item_no, npc->handover_kind, npc->handover_arg, actor) != nullptr) {
            npc->handover_item = clip->item_actor;
            clip->chg_request_mode_proc(actor, 1);
            npc->action_sub = 1;
            npc->action_timer = 0;
        } else if (++npc->action_timer >= aNPC_HANDOVER_RETRY_MAX) {
            pc_log("[PC] npc: the hand-over of item %04x was refused; the talk goes on\n",
                   (unsigned)npc->handover_item_no);
            aNPC_back_to_talk(npc);
        }
        return;
    case 1:
        if (clip->holder != actor) break;
        if (++npc->action_timer >= HANDOVER_OUT_FRAMES) {
            clip->chg_request_mode_proc(actor, 2);
            npc->action_sub = 2;
        }
        return;
    default:
        if (clip->holder == actor) return;
        break;
    }
    npc->handover_item = nullptr;
    aNPC_back_to_talk(npc);
}

namespace {

// Taking the item the partner holds out: change of master, received
// (mode 4), then what follows (finish). Without a hand-over actor, or
// when nothing is held out in time, the talk goes on.
enum { RECEIVE_FRAMES = 22 };  // the receiving plays 11 frames at half speed

bool take_item(Npc_actor* npc, HandOverItem_clip* clip) {
    if (clip->holder == nullptr || clip->holder == &npc->actor) return false;
    if (clip->request_mode != 2 && clip->request_mode != 10) return false;
    if (clip->chg_master_proc == nullptr || clip->chg_master_proc(&npc->actor) == nullptr) return false;
    npc->handover_item = clip->item_actor;
    clip->chg_request_mode_proc(&npc->actor, 4);
    return true;
}

// keep: the item stays in the hand; else it is put away and gone.
void exchange(Npc_actor* npc, s32 phase, bool keep) {
    if (phase == 1) return;
    HandOverItem_clip* clip = hand_clip();
    if (clip == nullptr || clip->chg_request_mode_proc == nullptr) {
        aNPC_back_to_talk(npc);
        return;
    }
    if (phase == 0) {
        npc->action_sub = 0;
        npc->action_timer = 0;
        return;
    }
    switch (npc->action_sub) {
    case 0:
        if (clip->holder == &npc->actor && clip->request_mode == 8) {
            // Taken and examined already (the item still in the hand while
            // the talk went on): the take is done, what follows is not.
            if (keep) {
                npc->held_item_present = 9;
                aNPC_back_to_talk(npc);
                return;
            }
            clip->chg_request_mode_proc(&npc->actor, 7);
            npc->action_sub = 2;
            return;
        }
        if (take_item(npc, clip)) {
            npc->action_sub = 1;
            npc->action_timer = 0;
        } else if (++npc->action_timer >= aNPC_HANDOVER_RETRY_MAX) {
            aNPC_back_to_talk(npc);
        }
        return;
    case 1:
        if (++npc->action_timer < RECEIVE_FRAMES) return;
        if (clip->target_reaction == 8) {
            // An item to be examined: it stays in the hand, and the talk
            // goes on with it there.
            clip->chg_request_mode_proc(&npc->actor, 8);
            aNPC_back_to_talk(npc);
            return;
        }
        if (keep) {
            npc->held_item_present = 9;
            aNPC_back_to_talk(npc);
            return;
        }
        clip->chg_request_mode_proc(&npc->actor, 7);
        npc->action_sub = 2;
        return;
    default:
        if (clip->holder == &npc->actor) return;
        npc->handover_item = nullptr;
        aNPC_back_to_talk(npc);
        return;
    }
}

}  // namespace

void aNPC_act_get(Npc_actor* npc, Game_play*, s32 phase) { exchange(npc, phase, false); }
void aNPC_act_contract(Npc_actor* npc, Game_play*, s32 phase) { exchange(npc, phase, false); }
void aNPC_act_contract_keep(Npc_actor* npc, Game_play*, s32 phase) { exchange(npc, phase, true); }

// Giving a kept item back: offered back (mode 10) until the partner has it.
void aNPC_act_not_contract(Npc_actor* npc, Game_play*, s32 phase) {
    if (phase == 1) return;
    HandOverItem_clip* clip = hand_clip();
    if (clip == nullptr || clip->chg_request_mode_proc == nullptr || clip->holder != &npc->actor) {
        npc->held_item_present = 0;
        npc->handover_item = nullptr;
        aNPC_back_to_talk(npc);
        return;
    }
    if (phase == 0) {
        // The item goes back into the partner's pockets, whatever it was
        // shown for (an item looked over keeps the examining kind): the
        // player puts away only an item of the pockets' kind, and would
        // otherwise hold it with the talk waiting for it to be gone.
        clip->target_reaction = 7;
        clip->chg_request_mode_proc(&npc->actor, 10);
    }
}

// ---- the villagers' talks through the quest manager ---------------------------------

namespace {
void force_call_setup(Actor* actor) {
    mDemo_Set_msg_num(npc_of(actor)->force_call_msg);
    mDemo_Set_talk_display_name(1);
}
}  // namespace

void aNPC_normal_talk_request(Actor* actor, Game_play* play) {
    Npc_actor* npc = npc_of(actor);
    if (npc->force_call_state != 0) {
        if (mDemo_Check(mDemo_TYPE_SPEAK, actor) && !mDemo_Check_ListenAble()) aNPC_talk_begin(npc, play);
        else mDemo_Request(mDemo_TYPE_SPEAK, actor, force_call_setup);
        return;
    }
    const Quest_manager_clip* clip = quest_clip();
    if (clip == nullptr || clip->talk_request_proc == nullptr) return;
    if (clip->talk_request_proc(actor) == 1) aNPC_talk_begin(npc, play);
}

s32 aNPC_act_talk_wait_normal(Actor* actor, Game_play*) {
    Npc_actor* npc = npc_of(actor);
    if (npc->force_call_state != 0) {
        // A forced call is the villager's own: it is ready to be heard at once.
        mDemo_Set_ListenAble();
        return 1;
    }
    const Quest_manager_clip* clip = quest_clip();
    if (clip == nullptr || clip->talk_start_proc == nullptr) return 1;
    return clip->talk_start_proc(actor);
}

s32 aNPC_talk_end_check(Actor* actor, Game_play*) {
    Npc_actor* npc = npc_of(actor);
    if (npc->force_call_state != 0) return mDemo_Check(mDemo_TYPE_SPEAK, actor) ? 0 : 1;
    const Quest_manager_clip* clip = quest_clip();
    if (clip == nullptr || clip->talk_check_proc == nullptr) return 1;
    return clip->talk_check_proc(actor);
}

s32 aNPC_force_call_req_proc(Actor* villager, s32 msg_no) {
    if (!is_villager(villager) || !has_npc_record(villager)) return 0;
    Npc_actor* npc = npc_of(villager);
    if (npc->hide_now || npc->talk_state != 0 || npc->force_call_timer != 0 || npc->force_call_state != 0) return 0;
    npc->force_call_state = 1;
    npc->force_call_msg = msg_no;
    return 1;
}

// ---- the talk actor list and group talks -----------------------------------------

void aNPC_regist_talk_actor_list(Actor* villager, Actor* partner) {
    l_talk_actors[0] = villager;
    l_talk_actors[1] = partner;
    if (has_npc_record(villager)) npc_of(villager)->talk_group = partner != nullptr ? 1 : 0;
    if (has_npc_record(partner)) npc_of(partner)->talk_group = 1;
}

Actor* aNPC_get_talk_actor_list(s32 index) {
    if (index < 0 || index > 1) return nullptr;
    return l_talk_actors[index];
}

s32 aNPC_get_demo_kind(Actor* villager) {
    return villager != nullptr && villager == l_talk_actors[1] ? 6 : 4;
}

s32 aNPC_chk_group_talk(Actor* villager) {
    if (l_talk_actors[1] != nullptr) return 1;
    if (!is_villager(villager) || !has_npc_record(villager)) return 0;
    Npc_actor* npc = npc_of(villager);
    Actor* partner = npc->partner;
    if (!is_villager(partner) || !has_npc_record(partner)) return 0;
    return npc->action == aNPC_ACT_GREETING && npc_of(partner)->action == aNPC_ACT_GREETING ? 1 : 0;
}

void aNPC_group_talk_chg_actor(void) {
    Actor* speaker = nullptr;
    mDemo_Get_Talk_Actors(&speaker, nullptr);
    if (l_talk_actors[0] == nullptr || l_talk_actors[1] == nullptr) return;
    Actor* next = speaker == l_talk_actors[0] ? l_talk_actors[1] : l_talk_actors[0];
    Actor* prev = next == l_talk_actors[0] ? l_talk_actors[1] : l_talk_actors[0];
    Actor* player = nullptr;
    if (has_npc_record(prev)) player = npc_of(prev)->talk_partner;
    if (player == nullptr) mDemo_Get_Talk_Actors(nullptr, &player);
    mDemo_Set_talk_speaker(next);
    if (Msg_window* w = mMsg_Get_base_window_p()) w->speaker = next;
    if (has_npc_record(next)) npc_of(next)->talk_partner = player;
}

// ---- house doors ----------------------------------------------------------------

s32 aNPC_request_house(Actor* villager, Game_play* play, s32 value) {
    if (villager == nullptr || play == nullptr || (value != 1 && value != 2)) return 0;
    // The island villager lives in the cottage; a town villager in the house
    // the town map holds for it, numbered after its id.
    u16 house = 0;
    if (villager->block_z == 8) {
        house = 0x5851;
    } else {
        const Animal_info* info = has_npc_record(villager) ? npc_of(villager)->animal_info : nullptr;
        if (info == nullptr) return 0;
        const s32 n = (s32)(info - Save_Get(animals));
        if (n < 0 || n >= ANIMAL_NUM_MAX || !mNpc_IsVillagerId(info->id.npc_id)) return 0;
        house = (u16)(info->id.npc_id + 0x7000);
    }
    for (const Actor_list& list : play->actor_info.list) {
        for (Actor* a = list.head; a != nullptr; a = a->next) {
            if (a->fg_name == house && a->move != nullptr) return aNPC_house_door_request(a, value);
        }
    }
    return 0;
}
