// The quest talk's entry: which of the player's quests the villager talks
// about, or whether it asks for a new one; the answer choices, the ways out of
// the quest talk and the table of its steps.
#include "ac_quest_manager.h"
#include "services/m_lib.h"

#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_reserve.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

// Steps of the offer and hand-over and of the rewards.
void aQMgr_actor_talk_reconf_or_normal(Quest_manager_actor* m);
void aQMgr_actor_talk_reconf_or_normal_ctt(Quest_manager_actor* m);
void aQMgr_actor_talk_root_reconf_or_normal(Quest_manager_actor* m);
void aQMgr_actor_talk_full_item_or_normal(Quest_manager_actor* m);
void aQMgr_actor_talk_renew_errand_or_normal(Quest_manager_actor* m);
void aQMgr_actor_talk_new_quest_or_normal(Quest_manager_actor* m);
void aQMgr_actor_talk_occur_quest(Quest_manager_actor* m);
void aQMgr_actor_talk_fin_quest_start(Quest_manager_actor* m);
void aQMgr_talk_quest_talk_fin_not_hand(Quest_manager_actor* m);
void aQMgr_actor_talk_fin_quest_reward(Quest_manager_actor* m);
void aQMgr_actor_talk_fin_quest_thanks(Quest_manager_actor* m);
void aQMgr_actor_talk_after_reward(Quest_manager_actor* m);
void aQMgr_actor_talk_after_reward_thanks(Quest_manager_actor* m);
void aQMgr_actor_talk_after_reward_select(Quest_manager_actor* m);
void aQMgr_talk_quest_wait_talk(Quest_manager_actor* m);
void aQMgr_talk_quest_open_menu(Quest_manager_actor* m);
void aQMgr_talk_quest_get_item(Quest_manager_actor* m);
void aQMgr_talk_quest_npc_get_item_wait(Quest_manager_actor* m);
void aQMgr_talk_quest_npc_wait_hand_qbox(Quest_manager_actor* m);
void aQMgr_talk_quest_npc_wait_open_qbox(Quest_manager_actor* m);
void aQMgr_actor_talk_think_item(Quest_manager_actor* m);
void aQMgr_actor_talk_msg_lock_qbox(Quest_manager_actor* m);
void aQMgr_actor_talk_fin_quest_thanks_qbox(Quest_manager_actor* m);
void aQMgr_talk_quest_npc_get_item_wait_lost(Quest_manager_actor* m);
void aQMgr_actor_talk_fin_quest_reward_lost(Quest_manager_actor* m);
void aQMgr_talk_quest_npc_get_item_wait_ctt(Quest_manager_actor* m);
void aQMgr_actor_talk_fin_quest_reward_ctt(Quest_manager_actor* m);
void aQMgr_talk_quest_change_wait(Quest_manager_actor* m);
void aQMgr_actor_talk_renew_errand_irai_end(Quest_manager_actor* m);
void aQMgr_actor_talk_renew_errand_irai_end_give_item(Quest_manager_actor* m);
// Steps of the give-up, the reports and other players' contests.
void aQMgr_actor_talk_giveup(Quest_manager_actor* m);
void aQMgr_talk_quest_giveup_wait_button(Quest_manager_actor* m);
void aQMgr_talk_quest_giveup_open_menu(Quest_manager_actor* m);
void aQMgr_talk_quest_giveup_item(Quest_manager_actor* m);
void aQMgr_talk_quest_giveup_npc_item(Quest_manager_actor* m);
void aQMgr_actor_talk_recovery_lost_or_cancel(Quest_manager_actor* m);
void aQMgr_talk_quest_report_qbox_or_normal(Quest_manager_actor* m);
void aQMgr_talk_quest_reaction_qbox(Quest_manager_actor* m);
void aQMgr_talk_quest_contest_hoka_or_normal(Quest_manager_actor* m);
void aQMgr_actor_talk_finish_letter(Quest_manager_actor* m);

namespace {

// Bases of message groups that hold three messages for each looks. The offset is 3 * looks, so
// looks 5 on SELECT_ISLAND starts at 13671 + 15 = 13686.
enum { SELECT_ISLAND = 13671, CANCEL_TOWN = 9546, CANCEL_ISLAND = 13725 };
// Event number for player 0; the current player's number is added to reach that player's own
// event.
constexpr u32 FIRST_JOB_EVENT = 0x20000002;

Msg_window* window() { return mMsg_Get_base_window_p(); }
mChoice* choice_window() { return mChoice_Get_base_window_p(); }

Animal_info* client_info(Quest_manager_actor* m) { return mNpc_NpcAnimalInfo(*m->client); }

// Looks outside 0 to 5 count as 0, which keeps offsets such as 3 * looks inside the six groups of
// a message table.
s32 looks_of(Quest_manager_actor* m) {
    const s32 l = mNpc_GetNpcLooks(*m->client);
    return l >= 0 && l < 6 ? l : 0;
}

// False when the client has no animal record, so a registry search made for such a client matches
// nothing.
bool is_villager(Quest_manager_actor* m, const Animal_personal_id* id) {
    const Animal_info* a = client_info(m);
    return a != nullptr && mNpc_CheckCmpAnimalPersonalID(&a->id, id);
}

bool is_current_player(const Personal_id* id) {
    const Private_info* p = common_data.now_private;
    return p != nullptr && mPr_CheckCmpPersonalID(id, &p->personal_id);
}

void friendship(Quest_manager_actor* m, s32 delta) {
    const Animal_info* a = client_info(m);
    if (a != nullptr) mNpc_AddFriendshipNowPlayer(&a->id, delta);
}

// An unknown villager or an unknown player block counts as not being there, which makes the
// contest of kind 7 take its away-from-home path.
bool player_in_house_block(const Animal_info* a) {
    s32 bx = 0, bz = 0;
    if (a == nullptr || !mQst_GetPlayerBlockNum(&bx, &bz)) return false;
    return bx == a->home_block_x && bz == a->home_block_z;
}

// Step 52 of the table. It leaves talk_step and the message alone, so a talk that has said its
// last line can rest here.
void none_proc1(Quest_manager_actor*) {}

// ---- lookups ----

struct Selection {
    // Registry index of the quest to talk about. A value of -1 together with go_on asks for a new
    // quest instead.
    s32 idx;
    s32 renew;  // registry index of the errand to renew, -1 none
    // When false, the selection has already settled the step, and no quest is loaded into the work
    // area.
    bool go_on;
};

// Turns the talk into one without a quest: step 4 offers plain talk or the way out. Only the work
// copy and the pending free quest are cleared. The registry entry and s.idx stay as they are, so a
// caller can still finish that quest afterwards.
void drop(Quest_manager_actor* m, Selection& s) {
    m->talk_step = 4;
    mQst_ClearQuestInfo(&m->work.info);
    m->work.free_quest = nullptr;
    m->work.free_idx = -1;
    s.go_on = false;
}

// Uses the manager's own message callback when one is set and message 678 otherwise. No row is
// chosen here, so a caller that wants a row must set msg_row after this call or leave this call
// out.
void select_msg(Quest_manager_actor* m) {
    m->msg_row = aQMgr_MSG_ROW_NONE;
    m->base_msg = m->get_common_msg != nullptr ? m->get_common_msg(m, 0) : 678;
}

// Finds the first registered quest of exactly this type and kind. A nonzero which compares the
// villager with the quest's client, 0 with its target. A negative progress accepts any progress.
// Unlike aQMgr_actor_check_own_quest, it does not skip contests because of the field.
s32 own_quest_just(Quest_manager_actor* m, s32 type, s32 kind, s32 which, s32 progress) {
    for (s32 i = 0; i < aQMgr_REGIST_NUM; i++) {
        const Quest_regist& e = m->regist[i];
        if (e.quest == nullptr || mQst_type(e.quest) != type || mQst_kind(e.quest) != kind) continue;
        if (progress >= 0 && mQst_progress(e.quest) != progress) continue;
        if (is_villager(m, which ? &e.client : &e.target)) return i;
    }
    return -1;
}

s32 check_reward(Quest_manager_actor* m) { return aQMgr_actor_check_still_reward(m); }
s32 check_sick(Quest_manager_actor* m) { return aQMgr_select_talk_check_sick(m); }
s32 check_to(Quest_manager_actor* m) { return aQMgr_actor_check_own_quest(m, 0); }
s32 check_from_lost(Quest_manager_actor* m) { return own_quest_just(m, mQst_TYPE_DELIVERY, 4, 1, -1); }
// Searches by kind first and registry order second: an opened delivery of kind 0 wins over one of
// kind 1 that stands earlier in the registry. Progress must be exactly 1.
s32 check_from_opened_qbox(Quest_manager_actor* m) {
    for (s32 kind = 0; kind < 3; kind++) {
        const s32 i = own_quest_just(m, mQst_TYPE_DELIVERY, kind, 1, 1);
        if (i != -1) return i;
    }
    return -1;
}
s32 check_from(Quest_manager_actor* m) { return aQMgr_actor_check_own_quest(m, 1); }
// Matches errands at chain stage 1 against the first villager of the chain, not against the
// entry's client or target, so the two general searches can miss what this one finds.
s32 check_errand_from(Quest_manager_actor* m) {
    for (s32 i = 0; i < m->regist_num && i < aQMgr_REGIST_NUM; i++) {
        const Quest_regist& e = m->regist[i];
        if (e.quest == nullptr || mQst_type(e.quest) != mQst_TYPE_ERRAND) continue;
        const Quest_errand* q = reinterpret_cast<const Quest_errand*>(e.quest);
        if (mQst_errand_chain(q) == 1 && is_villager(m, &q->chain_id[0])) return i;
    }
    return -1;
}

// ---- handlers ----

// Contests 2, 3, 5 and 6 and the lost item always ask again; the others only
// now and then.
void reconf_or_normal(Quest_manager_actor* m, Selection& s, u8 type, u8 kind) {
    const bool always = (type == mQst_TYPE_CONTEST && (kind == 2 || kind == 3 || kind == 5 || kind == 6)) ||
                        (type == mQst_TYPE_DELIVERY && kind == 4);
    // Draws of 0 to 9 out of 100 bring the quest up again; from 10 on it is dropped and the
    // villager just talks.
    if (always || mQst_GetRandom(100) <= 9) m->talk_step = 1;
    else drop(m, s);
}

// Splits owed rewards by quest: anything but a contest goes to step 19, contest kind 8 to the sick
// villager's reward at step 50, and other contests to step 21. go_on stays true, so the caller
// still loads the quest that the reward belongs to.
void sub_reward(Quest_manager_actor* m, Selection& s) {
    Quest_info* q = m->regist[s.idx].quest;
    if (q == nullptr || mQst_type(q) != mQst_TYPE_CONTEST) {
        m->msg_row = 9;
        m->talk_step = 19;
    } else if (mQst_kind(q) == 8) {
        m->msg_row = 9;
        m->talk_step = 50;
    } else {
        select_msg(m);
        m->talk_step = 21;
    }
    m->wait_kind = aQMgr_WAIT_MSG;
}

void sub_sick(Quest_manager_actor* m, Selection& s) {
    switch (aQMgr_select_talk_sub_sick(m, s.idx)) {
        case aQMgr_SICK_STOP: s.go_on = false; break;
        case aQMgr_SICK_DROP:
            select_msg(m);
            drop(m, s);
            break;
        case aQMgr_SICK_DROP_FINISH:
            select_msg(m);
            drop(m, s);
            // drop must come before the finish. It sets free_quest to null, and
            // aQMgr_actor_talk_finish would otherwise register that pending quest. regist_idx has
            // to be set by then too, because it tells the finish which quest to clear.
            m->regist_idx = s.idx;
            aQMgr_actor_talk_finish(m);
            break;
        default: break;
    }
}

// Handles a quest whose target is this villager. The tests run in a fixed order: the first job's
// errand, then a finished quest, then an open one by type. A finished quest is therefore accepted
// here before its time limit is looked at.
void sub_to(Quest_manager_actor* m, Selection& s) {
    Quest_regist& e = m->regist[s.idx];
    Quest_info* q = e.quest;
    const u8 type = mQst_type(q);
    const u8 kind = mQst_kind(q);
    select_msg(m);
    // An errand at chain stage 2 is handed to the first job talk. The step goes back to 0 for that
    // talk, and the locked continue holds the window for it.
    if (type == mQst_TYPE_ERRAND && mQst_errand_chain(reinterpret_cast<Quest_errand*>(q)) == 2) {
        m->next_talk_kind = aQMgr_TALK_KIND_FIRST_JOB;
        m->talk_step = 0;
        mMsg_Set_LockContinue(window());
        s.go_on = false;
        return;
    }
    if (aQMgr_actor_check_finish(&e, client_info(m))) {
        if (type == mQst_TYPE_CONTEST) {
            Quest_contest* c = reinterpret_cast<Quest_contest*>(q);
            if (kind == 0 || kind == 1 || kind == 7) {
                // The name of the player stored in the contest goes into free string 12 for the
                // messages of step 16.
                mMsg_Set_free_str(window(), 12, c->player.player_name,
                                  mMsg_Get_Length_String(c->player.player_name, PLAYER_NAME_LEN));
                m->talk_step = 16;
            } else if (kind == 4) {
                // State 1 leads to step 42 and state 0 drops the quest. State 2 drops it only if
                // mQst_CheckOfferTalk(4) agrees; otherwise it goes to step 41, as any higher state
                // does.
                const u8 state = c->sub_data[3];
                if (state == 0 || (state == 2 && mQst_CheckOfferTalk(4))) drop(m, s);
                else m->talk_step = state == 1 ? 42 : 41;
            } else {
                m->talk_step = 15;
            }
        } else {
            m->talk_step = 15;
        }
        return;
    }
    const u8 progress = mQst_progress(q);
    if (type == mQst_TYPE_DELIVERY) {
        // Progress 0 gets this far only when the entry has its own finish_check and that refused,
        // because the default check counts progress 0 as finished.
        if (kind <= 2 && progress == 0) m->talk_step = 34;
        return;
    }
    if (type == mQst_TYPE_ERRAND) {
        m->talk_step = 6;
        // The index moves from idx to renew. With idx at -1 the caller takes its new-quest path
        // and passes renew along, so the errand is renewed rather than loaded as it stands.
        s.renew = s.idx;
        s.idx = -1;
        return;
    }
    Quest_contest* c = reinterpret_cast<Quest_contest*>(q);
    // An expired contest is dropped from the talk first and then cleared from the registry. s.idx
    // survives drop, so it can still name the entry to finish.
    if (aQMgr_actor_check_limit(&e)) {
        drop(m, s);
        m->regist_idx = s.idx;
        aQMgr_actor_talk_finish(m);
        return;
    }
    // A contest is taken once a player's ID is stored in it; a null ID means nobody has answered
    // it yet.
    const bool taken = !mPr_NullCheckPersonalID(&c->player);
    // For an open contest that is not taken, kinds 2, 3, 5 and 6 go to step 2 when
    // mQst_CheckOfferTalk says no. Kind 4 is dropped when mLd_PlayerManKindCheck holds, and kind 7
    // when the player is outside the villager's home block. The rest may ask again.
    if (progress != 0) {
        if (taken) {
            drop(m, s);
        } else if ((kind == 2 || kind == 3 || kind == 5 || kind == 6) && !mQst_CheckOfferTalk(kind)) {
            m->talk_step = 2;
        } else if (kind == 4 && mLd_PlayerManKindCheck()) {
            drop(m, s);
        } else if (kind == 7 && !player_in_house_block(client_info(m))) {
            drop(m, s);
        } else {
            reconf_or_normal(m, s, type, kind);
        }
        return;
    }
    // At progress 0, a contest taken by another player gets step 41. Kind 7 does so only in the
    // villager's home block. The player who took it, or a contest without one, leads to plain
    // talk.
    if (taken && !is_current_player(&c->player) &&
        (kind != 7 || player_in_house_block(client_info(m)))) {
        m->talk_step = 41;
    } else {
        drop(m, s);
    }
}

void sub_from_lost(Quest_manager_actor* m, Selection& s) {
    Quest_info* q = m->regist[s.idx].quest;
    // Below progress 2 the villager can still take the lost item back or cancel at step 33. From 2
    // on, kind 4 always asks again, so this path does not end in a drop.
    if (mQst_progress(q) < 2) m->talk_step = 33;
    else reconf_or_normal(m, s, mQst_type(q), mQst_kind(q));
    select_msg(m);
}

void sub_from_opened_qbox(Quest_manager_actor* m, Selection& s) {
    static const s32 opened_qbox_msg[3] = {19, 772, 4404};
    Quest_delivery* d = reinterpret_cast<Quest_delivery*>(m->regist[s.idx].quest);
    u8 name[ANIMAL_NAME_LEN];
    // Filling the buffer with spaces leaves no undefined bytes behind a short name when its length
    // is measured.
    std::memset(name, ' ', sizeof(name));
    // former_target has to be read before mQst_ClearDelivery below wipes the delivery that holds
    // it.
    mNpc_GetNpcWorldNameAnm(name, &d->former_target);
    mMsg_Set_free_str(window(), 1, name, mMsg_Get_Length_String(name, ANIMAL_NAME_LEN));
    const u8 kind = mQst_kind(&d->info);
    m->msg_row = aQMgr_MSG_ROW_NONE;
    // The base depends on the kind, with three messages for each looks: kind 1 and looks 2 give
    // 772 + 6 = 778.
    m->base_msg = opened_qbox_msg[kind <= 2 ? kind : 0] + 3 * looks_of(m);
    m->talk_step = 52;
    mQst_ClearDelivery(d, 1);
    // The delivery has just been cleared, so the caller must not load it into the work area
    // through s.idx.
    s.go_on = false;
}

// An expired quest of this client goes to the give-up at step 10 with row 6. It returns before
// select_msg, which would reset that row.
void sub_from(Quest_manager_actor* m, Selection& s) {
    Quest_regist& e = m->regist[s.idx];
    if (aQMgr_actor_check_limit(&e)) {
        m->talk_step = 10;
        m->msg_row = 6;
        return;
    }
    reconf_or_normal(m, s, mQst_type(e.quest), mQst_kind(e.quest));
    select_msg(m);
}

void sub_errand_from(Quest_manager_actor* m, Selection& s) {
    if (aQMgr_actor_check_limit(&m->regist[s.idx])) {
        m->talk_step = 10;
        m->msg_row = 6;
        return;
    }
    m->talk_step = 3;
    select_msg(m);
}

void sub_normal(Quest_manager_actor* m, Selection& s) {
    select_msg(m);
    // cancel_here means a quest of this villager was passed over because of the field, and then no
    // new one is offered. Otherwise draws of 0 to 29 out of 100 lead to step 7 and a new quest.
    if (m->cancel_here || mQst_GetRandom(100) > 29) {
        drop(m, s);
        return;
    }
    m->talk_step = 7;
}

typedef s32 (*check_fn)(Quest_manager_actor*);
typedef void (*select_fn)(Quest_manager_actor*, Selection&);
// The order is the priority: the first check that finds an entry decides the talk, so an owed
// reward comes before everything else. Each check shares its index with its handler in
// select_proc, and the loop in aQMgr_actor_talk_select_talk runs over exactly these seven pairs.
const check_fn check_proc[7] = {check_reward,           check_sick, check_to,         check_from_lost,
                                check_from_opened_qbox, check_from, check_errand_from};
const select_fn select_proc[7] = {sub_reward,           sub_sick, sub_to,         sub_from_lost,
                                  sub_from_opened_qbox, sub_from, sub_errand_from};

s32 random_choice(s32 base, s32 n) { return base + mQst_GetRandom(n); }

// The answers offered for the step the selection chose; the last one always
// ends the talk.
void select_get_choice(Quest_manager_actor* m) {
    // Type and kind come from the work copy, not the registry. The quest must be loaded, or
    // cleared by drop, before this runs.
    const u8 type = mQst_type(&m->work.info);
    const u8 kind = mQst_kind(&m->work.info);
    s32* c = m->choice_msg;
    s32 n = 2;
    // Each case fills the answers in front of the last one. n counts the closing answer too, so a
    // case with two answers of its own sets 3.
    switch (m->talk_step) {
        case 1:
            if ((type == mQst_TYPE_DELIVERY && kind == 4) ||
                (type == mQst_TYPE_CONTEST && (kind == 2 || kind == 3 || kind == 5 || kind == 6))) {
                c[0] = 691;
                c[1] = random_choice(137, 10);
                n = 3;
            } else {
                c[0] = random_choice(137, 10);
            }
            break;
        case 5:
            c[0] = random_choice(127, 10);
            c[1] = random_choice(137, 10);
            n = 3;
            break;
        case 6:
            c[0] = 151;
            c[1] = 137;
            n = 3;
            break;
        case 15:
            if (type == mQst_TYPE_DELIVERY) c[0] = kind == 3 ? 683 : kind == 4 ? 689 : 104;
            else if (type == mQst_TYPE_ERRAND) c[0] = 151;
            else if (kind == 5 || kind == 6) c[0] = 692;
            else if (kind == 2) c[0] = 234;
            else if (kind == 3) c[0] = 235;
            else c[0] = 104;
            c[1] = random_choice(137, 10);
            n = 3;
            break;
        case 16:
        case 19:
        case 21:
            if (kind == 7) c[0] = 687;
            else if (kind == 0) c[0] = 688;
            else if (kind == 1) c[0] = 690;
            else c[0] = random_choice(137, 10);
            c[1] = random_choice(137, 10);
            n = 3;
            break;
        case 34:
            c[0] = 803;
            c[1] = random_choice(137, 10);
            n = 3;
            break;
        case 41: c[0] = kind == 4 ? 137 : random_choice(137, 10); break;
        case 42: c[0] = 137; break;
        case 43:
            c[0] = 684;
            c[1] = 556;
            n = 3;
            break;
        case 49: c[0] = 686; break;
        default: c[0] = random_choice(137, 10); break;
    }
    // The closing answer is one of 362 to 366 and goes into the last slot in use. The steps that
    // react to the answer rely on that place to recognise the way out.
    c[n - 1] = random_choice(362, 5);
    m->choice_num = n;
    m->chosen = -1;
}

// Island villagers skip the quest search entirely. They offer two answers, talk or leave, and step
// 53 reacts with the island's own messages.
void select_talk_island(Quest_manager_actor* m) {
    m->msg_row = aQMgr_MSG_ROW_NONE;
    m->base_msg = SELECT_ISLAND + 3 * looks_of(m);
    mChoice_no_b_set(choice_window());
    m->choice_msg[0] = random_choice(137, 10);
    m->choice_msg[1] = random_choice(362, 5);
    m->choice_num = 2;
    m->chosen = -1;
    aQMgr_talk_quest_set_msg(m);
    m->wait_kind = aQMgr_WAIT_MSG;
    m->talk_step = 53;
}

void set_cancel_msg_com(Quest_manager_actor* m, s32 base, s32 first, s32 end) {
    const s32 looks = looks_of(m);
    m->msg_row = aQMgr_MSG_ROW_NONE;
    m->base_msg = 0;
    // msg_no is worked out here directly, with base_msg at 0. For looks 2 in town it is 9546 + 6
    // plus the index that mQst_GetIdxTalkSelect gives for the range.
    m->msg_no = base + 3 * looks + mQst_GetIdxTalkSelect(first, end, looks);
    mMsg_Set_continue_msg_num(window(), m->msg_no);
    mMsg_Set_ForceNext(window());
    m->chosen = -1;
    m->wait_kind = aQMgr_WAIT_MSG;
}

void talk_select_talk_2(Quest_manager_actor* m) {
    m->mail_memory = nullptr;
    const Animal_info* a = client_info(m);
    if (a != nullptr && mNpc_CheckIslandAnimalID(&a->id)) select_talk_island(m);
    else aQMgr_actor_talk_select_talk(m);
}

// With two answers, 0 means the player wants to talk on, which earns a point of friendship and
// starts the given common procedure. Any other value ends with a cancel message.
void no_or(Quest_manager_actor* m, s32 proc, s32 cancel_base, s32 first, s32 end) {
    if (m->chosen == 0) {
        friendship(m, 1);
        aQMgr_talk_common_proc(m, proc);
    } else {
        set_cancel_msg_com(m, cancel_base, first, end);
    }
    m->wait_kind = aQMgr_WAIT_MSG;
}

void talk_no_or_normal(Quest_manager_actor* m) { no_or(m, 9, CANCEL_TOWN, 125, 128); }
void talk_no_or_island(Quest_manager_actor* m) { no_or(m, 10, CANCEL_ISLAND, 277, 280); }

}  // namespace

// Returns 1 for contests of kind 0, 1 and 7 while aQMgr_check_field fails. The searches then pass
// over the quest without removing it.
s32 aQMgr_check_field_quest_cancel(s32 type, s32 kind) {
    if (type != mQst_TYPE_CONTEST || (kind != 0 && kind != 1 && kind != 7)) return 0;
    return aQMgr_check_field() ? 0 : 1;
}

s32 aQMgr_actor_check_own_quest(Quest_manager_actor* m, s32 which) {
    for (s32 i = 0; i < aQMgr_REGIST_NUM; i++) {
        const Quest_regist& e = m->regist[i];
        if (e.quest == nullptr || !is_villager(m, which ? &e.client : &e.target)) continue;
        if (aQMgr_check_field_quest_cancel(mQst_type(e.quest), mQst_kind(e.quest))) {
            // The search goes on after a skipped quest, so a later entry can still be returned.
            // The flag matters when nothing else is found: sub_normal then offers no new quest.
            m->cancel_here = 1;
            continue;
        }
        return i;
    }
    return -1;
}

s32 aQMgr_actor_check_still_reward(Quest_manager_actor* m) {
    for (s32 i = 0; i < aQMgr_REGIST_NUM; i++) {
        const Quest_regist& e = m->regist[i];
        if (e.quest == nullptr || !mQst_reward_owed(e.quest) || !is_villager(m, &e.target)) continue;
        // The villager being the target is not enough: the entry's player must also be the current
        // one, so nobody collects a reward owed to someone else.
        if (e.player == nullptr || !is_current_player(e.player)) continue;
        if (aQMgr_check_field_quest_cancel(mQst_type(e.quest), mQst_kind(e.quest))) {
            m->cancel_here = 1;
            continue;
        }
        return i;
    }
    return -1;
}

// An entry's own finish_check overrides the default, which treats progress 0 as finished. Progress
// counts down here, and a higher value means the quest is still open. An empty entry is not
// finished.
s32 aQMgr_actor_check_finish(Quest_regist* e, const Animal_info* villager) {
    if (e == nullptr || e->quest == nullptr) return 0;
    if (e->finish_check != nullptr) return e->finish_check(e->quest, villager);
    return mQst_progress(e->quest) == 0 ? 1 : 0;
}

s32 aQMgr_actor_check_limit(const Quest_regist* e) {
    return e != nullptr && e->quest != nullptr ? mQst_CheckLimitOver(e->quest) : 0;
}

void aQMgr_talk_quest_set_msg(Quest_manager_actor* m) {
    // Procedure 2 has to run first, because msg_no is read right after it to continue the window.
    aQMgr_talk_common_proc(m, 2);
    mMsg_Set_continue_msg_num(window(), m->msg_no);
}

// Runs the talk's choice in order: find a quest and set the step, load or create the quest, then
// pick answers and show the message. The answers depend on both the step and the loaded quest, so
// they cannot be picked earlier.
void aQMgr_actor_talk_select_talk(Quest_manager_actor* m) {
    Selection s{-1, -1, true};
    bool found = false;
    for (s32 k = 0; k < 7; k++) {
        const s32 i = check_proc[k](m);
        if (i != -1) {
            s.idx = i;
            select_proc[k](m, s);
            found = true;
            break;
        }
    }
    if (!found) sub_normal(m, s);
    const bool select = m->check_select_msg != nullptr ? m->check_select_msg(m) != 0 : false;
    if (select || m->talk_step == 43 || m->talk_step == 49) mChoice_no_b_set(choice_window());
    if (s.go_on) {
        if (s.idx == -1) {
            // new_quest gets the address of s.idx and may change it, which is why regist_idx is
            // set again further down.
            aQMgr_actor_new_quest(m, &s.idx, s.renew);
        } else {
            m->regist_idx = s.idx;
            aQMgr_talk_common_proc(m, 0);
            // Step 19 keeps the item_idx it has; for other steps it is searched anew for the quest
            // just loaded.
            if (m->talk_step != 19) m->work.item_idx = aQMgr_talk_common_proc(m, 1);
        }
        if (mQst_type(&m->work.info) != mQst_TYPE_NONE) aQMgr_actor_set_free_str(m, s.idx);
        m->regist_idx = s.idx;
    }
    select_get_choice(m);
    aQMgr_talk_quest_set_msg(m);
    m->wait_kind = aQMgr_WAIT_MSG;
}

void aQMgr_talk_quest_start_choice(Quest_manager_actor* m) {
    m->choice_msg[0] = random_choice(67, 10);
    m->choice_msg[1] = random_choice(77, 10);
    m->choice_num = 2;
    m->chosen = -1;
}

void aQMgr_talk_quest_set_cancel_msg(Quest_manager_actor* m) { set_cancel_msg_com(m, CANCEL_TOWN, 125, 128); }

void aQMgr_talk_quest_change_normal_or_hint(Quest_manager_actor* m) {
    // The last answer is the way out whatever their number: with three answers, chosen 2 gives 2 +
    // 1 = 3 and cancels.
    if (m->chosen + 1 == m->choice_num) {
        aQMgr_talk_quest_set_cancel_msg(m);
    } else {
        friendship(m, 1);
        aQMgr_talk_common_proc(m, 9);
    }
}

void aQMgr_actor_talk_finish(Quest_manager_actor* m) {
    // regist_idx may be -1, as after the sick villager's reward. Then no quest is cleared, and
    // only the pending free quest is dealt with.
    if (m->regist_idx >= 0 && m->regist_idx < aQMgr_REGIST_NUM && m->regist[m->regist_idx].quest != nullptr) {
        Quest_info* q = m->regist[m->regist_idx].quest;
        switch (mQst_type(q)) {
            case mQst_TYPE_DELIVERY: mQst_ClearDelivery(reinterpret_cast<Quest_delivery*>(q), 1); break;
            case mQst_TYPE_ERRAND: mQst_ClearErrand(reinterpret_cast<Quest_errand*>(q), 1); break;
            case mQst_TYPE_CONTEST: mQst_ClearContest(reinterpret_cast<Quest_contest*>(q)); break;
            default: break;
        }
        // The whole registry is emptied, not just the finished entry. Indices and quest pointers
        // taken from it earlier must not be used after this call.
        aQMgr_actor_clear_regist(m->regist, aQMgr_REGIST_NUM);
        m->regist_num = 0;
    }
    if (m->work.free_quest != nullptr) {
        s32 start = 0;
        aQMgr_actor_regist_quest(m, &start, m->work.free_quest, m->work.free_idx);
    }
}

void aQMgr_talk_quest_finish_firstjob_open_quest(void) {
    if (mLd_PlayerManKindCheck() || !mEv_CheckEvent(FIRST_JOB_EVENT + common_data.player_no)) return;
    Quest_errand* e = mQst_GetFirstJobData();
    if (e == nullptr) return;
    // Only the errand of kind 11, waiting at progress 2 in chain stage 2, is moved on to progress
    // 0. Any other state is left untouched, so repeated calls do no harm.
    if (mQst_kind(&e->info) == 11 && mQst_progress(&e->info) == 2 && mQst_errand_chain(e) == 2) {
        mQst_set_progress(&e->info, 0);
    }
}

// talk_step is the index into this table, and the steps are written as plain numbers in the
// handlers here and in the sick villager's talk. Moving or inserting an entry would redirect all
// of those numbers.
const aQMgr_step_proc aQMgr_quest_talk_proc[55] = {
    talk_select_talk_2,                         // 0
    aQMgr_actor_talk_reconf_or_normal,          // 1
    aQMgr_actor_talk_reconf_or_normal_ctt,      // 2
    aQMgr_actor_talk_root_reconf_or_normal,     // 3
    talk_no_or_normal,                          // 4
    aQMgr_actor_talk_full_item_or_normal,       // 5
    aQMgr_actor_talk_renew_errand_or_normal,    // 6
    aQMgr_actor_talk_new_quest_or_normal,       // 7
    aQMgr_actor_talk_finish,                    // 8
    aQMgr_actor_talk_occur_quest,               // 9
    aQMgr_actor_talk_giveup,                    // 10
    aQMgr_talk_quest_giveup_wait_button,        // 11
    aQMgr_talk_quest_giveup_open_menu,          // 12
    aQMgr_talk_quest_giveup_item,               // 13
    aQMgr_talk_quest_giveup_npc_item,           // 14
    aQMgr_actor_talk_fin_quest_start,           // 15
    aQMgr_talk_quest_talk_fin_not_hand,         // 16
    aQMgr_actor_talk_fin_quest_reward,          // 17
    aQMgr_actor_talk_fin_quest_thanks,          // 18
    aQMgr_actor_talk_after_reward,              // 19
    aQMgr_actor_talk_after_reward_thanks,       // 20
    aQMgr_actor_talk_after_reward_select,       // 21
    aQMgr_talk_quest_wait_talk,                 // 22
    aQMgr_talk_quest_open_menu,                 // 23
    aQMgr_talk_quest_get_item,                  // 24
    aQMgr_talk_quest_npc_get_item_wait,         // 25
    aQMgr_talk_quest_npc_wait_hand_qbox,        // 26
    aQMgr_talk_quest_npc_wait_open_qbox,        // 27
    aQMgr_actor_talk_think_item,                // 28
    aQMgr_actor_talk_msg_lock_qbox,             // 29
    aQMgr_actor_talk_fin_quest_thanks_qbox,     // 30
    aQMgr_talk_quest_npc_get_item_wait_lost,    // 31
    aQMgr_actor_talk_fin_quest_reward_lost,     // 32
    aQMgr_actor_talk_recovery_lost_or_cancel,   // 33
    aQMgr_talk_quest_report_qbox_or_normal,     // 34
    aQMgr_talk_quest_reaction_qbox,             // 35
    aQMgr_talk_quest_npc_get_item_wait_ctt,     // 36
    aQMgr_actor_talk_fin_quest_reward_ctt,      // 37
    aQMgr_talk_quest_change_wait,               // 38
    aQMgr_actor_talk_renew_errand_irai_end,     // 39
    aQMgr_actor_talk_renew_errand_irai_end_give_item,  // 40
    aQMgr_talk_quest_contest_hoka_or_normal,    // 41
    aQMgr_actor_talk_finish_letter,             // 42
    aQMgr_actor_talk_sick_before_select,        // 43
    aQMgr_actor_talk_sick_wait_button,          // 44
    aQMgr_actor_talk_sick_disappear,            // 45
    aQMgr_actor_talk_sick_open_menu,            // 46
    aQMgr_actor_talk_sick_hand_medicine,        // 47
    aQMgr_actor_talk_sick_get_item,             // 48
    aQMgr_actor_talk_sick_after_select,         // 49
    aQMgr_actor_talk_sick_reward,               // 50
    aQMgr_actor_talk_sick_reward_end,           // 51
    none_proc1,                                 // 52
    talk_no_or_island,                          // 53
    aQMgr_actor_talk_finish,                    // 54
};
