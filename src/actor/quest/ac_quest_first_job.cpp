// The first-job talk: while a new player works for the shop, a villager
// offers to take what the job brings it, to chat, or to stop; handing the
// job's item over runs through the inventory and the villager's take-out
// orders, and some tasks end with the villager showing a letter.
#include "ac_quest_manager.h"

#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player_records/m_pockets.h"
#include "submenu/m_submenu.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_mail.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_reserve.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

// Row 4 is used twice: when the player picks the job choice, and again once the item is handed
// over. Row 5 closes both endings, with or without a letter.
enum { ROW_JOB = 4, ROW_THANKS = 5 };
enum { CHOICE_JOB = 104, CHOICE_CHAT = 137, CHOICE_LEAVE = 362 };
enum { SUBMENU_INVENTORY = 1, SUBMENU_BOARD = 12 };
// The errand of this kind is the job's own talk with the shop keeper: no
// villager takes it.
enum { ERRAND_NOT_HANDED = 4 };

// End of a talk the player stops, by personality.
constexpr s32 l_msg_kaiwa_yame[6] = {9546, 9549, 9552, 9555, 9558, 9561};

// Static storage keeps the letter alive after fj_show_letter returns, because the board submenu is
// given its address.
Mail show_mail;

Msg_window* window() { return mMsg_Get_base_window_p(); }

// A personality outside 0-5 counts as 0, which keeps lookups in the six-entry l_msg_kaiwa_yame in
// bounds.
s32 looks_of(Quest_manager_actor* m) {
    const s32 l = mNpc_GetNpcLooks(*m->client);
    return l >= 0 && l < 6 ? l : 0;
}

// Null when nothing is selected (regist_idx -1), when the entry is empty, or when its quest is not
// an errand. The type is checked before the cast because the registry holds plain Quest_info
// pointers.
Quest_errand* current_errand(Quest_manager_actor* m) {
    if (m->regist_idx < 0 || m->regist_idx >= aQMgr_REGIST_NUM) return nullptr;
    Quest_info* q = m->regist[m->regist_idx].quest;
    return q != nullptr && mQst_type(q) == mQst_TYPE_ERRAND ? reinterpret_cast<Quest_errand*>(q) : nullptr;
}

void go_on(Quest_manager_actor* m) { mMsg_Set_continue_msg_num(window(), m->msg_no); }

s32 decide_fj_message_no(Quest_manager_actor* m, s32 row) {
    return aQMgr_actor_decide_quest_message_no(&m->work, row, looks_of(m));
}

// The job's messages show as written: no variant is drawn.
void fj_set_msg_no(Quest_manager_actor* m) {
    // A pending row wins over base_msg. Both are cleared afterwards, so a later step has to set
    // one of them again before it calls this.
    if (m->msg_row != aQMgr_MSG_ROW_NONE) m->base_msg = decide_fj_message_no(m, m->msg_row);
    m->msg_no = m->base_msg;
    m->msg_row = aQMgr_MSG_ROW_NONE;
    m->base_msg = 0;
}

// Writes msg_no directly instead of going through the row or base message, so both are cleared.
// Personality 2 starts from 9552, and the selected offset is added. The caller still has to pass
// msg_no on with go_on.
void stop_talk(Quest_manager_actor* m) {
    const s32 looks = looks_of(m);
    m->msg_row = aQMgr_MSG_ROW_NONE;
    m->base_msg = 0;
    m->msg_no = l_msg_kaiwa_yame[looks] + mQst_GetIdxTalkSelect(125, 128, looks);
    mMsg_Set_ForceNext(window());
}

// The task is done for this villager.
void close_task(Quest_manager_actor* m) {
    // Works on the registered errand itself, not the copy in work. Progress 0 is refused by
    // aQMgr_fj_check_own_quest and the cleared target no longer names this villager, so the job is
    // not offered here again.
    Quest_errand* e = current_errand(m);
    if (e == nullptr) return;
    mQst_set_progress(&e->info, 0);
    mNpc_ClearAnimalPersonalID(&e->target);
}

void fj_select_talk(Quest_manager_actor* m) {
    m->mail_memory = nullptr;
    mMsg_Unset_LockContinue(window());
    m->choice_num = 2;
    s32 i = aQMgr_fj_check_own_quest(m);
    // An errand of the excluded kind is treated as no job at all, so the talk falls back to the
    // two-choice menu.
    if (i >= 0) {
        const Quest_info* q = m->regist[i].quest;
        if (mQst_type(q) == mQst_TYPE_ERRAND && mQst_kind(q) == ERRAND_NOT_HANDED) i = -1;
    }
    // The order of the choices is fixed by the step that reads them: for step 2, 0 is the job, 1
    // the chat and 2 leaving. Without a job, step 1 sees 0 as the chat and 1 as leaving.
    if (i >= 0) {
        m->choice_msg[0] = CHOICE_JOB;
        m->choice_msg[1] = aQMgr_get_select_hellow_no();
        m->choice_msg[2] = CHOICE_LEAVE + mQst_GetRandom(5);
        m->choice_num = 3;
        m->talk_step = 2;
        m->regist_idx = i;
        aQMgr_talk_common_proc(m, 0);
        // Kept as the pocket slot: fj_hand_reward opens the inventory with it and fj_reward_to
        // writes to it.
        m->work.item_idx = aQMgr_talk_common_proc(m, 1);
    } else {
        m->choice_msg[0] = aQMgr_get_select_hellow_no();
        m->choice_msg[1] = CHOICE_LEAVE + mQst_GetRandom(5);
        m->talk_step = 1;
        m->regist_idx = -1;
    }
    m->chosen = -1;
    m->msg_row = aQMgr_MSG_ROW_NONE;
    m->base_msg = aQMgr_talk_common_get_common_msg(m, 0);
    mChoice_no_b_set(mChoice_Get_base_window_p());
    aQMgr_talk_common_proc(m, 2);
    aQMgr_talk_common_proc(m, 4);
    m->wait_kind = aQMgr_WAIT_MSG;
    go_on(m);
}

void fj_hint_or_hint(Quest_manager_actor* m) {
    // Leaving is the last choice, so with choice_num 2 a chosen value of 1 ends the talk and 0
    // goes on chatting.
    if (m->chosen == m->choice_num - 1) {
        stop_talk(m);
        m->chosen = -1;
        go_on(m);
    } else {
        aQMgr_talk_common_proc(m, 9);
    }
    m->wait_kind = aQMgr_WAIT_MSG;
}

void fj_hint_or_fj(Quest_manager_actor* m) {
    switch (m->chosen) {
        case 0:
            // The window has to be gone before the inventory opens, so the step only asks for it
            // to disappear and leaves the opening to step 3.
            mMsg_request_main_disappear_wait_type2(window());
            m->msg_row = ROW_JOB;
            fj_set_msg_no(m);
            m->wait_kind = aQMgr_WAIT_MSG_DISAPPEAR;
            m->talk_step = 3;
            mMsg_Set_ForceNext(window());
            break;
        case 1:
            aQMgr_talk_common_proc(m, 9);
            m->wait_kind = aQMgr_WAIT_MSG;
            break;
        // Takes choice 2 and also -1, when nothing was chosen.
        default: stop_talk(m); break;
    }
    m->chosen = -1;
    go_on(m);
}

void fj_hand_reward(Quest_manager_actor* m) {
    if (m->submenu != nullptr) {
        mSM_open_submenu_new2(m->submenu, SUBMENU_INVENTORY, 4, m->work.item_idx, nullptr, 1);
    }
    m->wait_kind = aQMgr_WAIT_HAND_ITEM;
    m->talk_step = 4;
}

void fj_get_item(Quest_manager_actor* m) {
    // A handed_item of 0 means the player kept the item. The selection is then dropped without
    // close_task, so the errand's progress and target stay as they were.
    if (m->handed_item != 0) {
        m->msg_row = ROW_JOB;
        m->talk_step = 6;
        mQst_SetItemNameStr(m->handed_item, 0);
        m->wait_kind = aQMgr_WAIT_MSG_APPEAR;
        fj_set_msg_no(m);
    } else {
        m->regist_idx = -1;
        m->work.free_quest = nullptr;
        m->msg_row = aQMgr_MSG_ROW_NONE;
        m->base_msg = aQMgr_talk_common_get_common_msg(m, 1);
        m->wait_kind = aQMgr_WAIT_MSG;
        aQMgr_talk_common_proc(m, 2);
    }
    // The window was hidden for the inventory. Its text is replaced before it is asked to appear,
    // and msg_no must be settled by then.
    mMsg_ChangeMsgData(window(), m->msg_no);
    mMsg_request_main_appear_wait_type1(window());
    mMsg_Unset_LockContinue(window());
    mMsg_Set_ForceNext(window());
    go_on(m);
}

void fj_wait_button(Quest_manager_actor* m) {
    m->talk_step = 8;
    m->wait_kind = aQMgr_WAIT_BUTTON;
    go_on(m);
}

void fj_get_item_wait(Quest_manager_actor* m) {
    const u8 kind = mQst_kind(&m->work.info);
    // Kinds 6 and 9 end with a letter and go to step 5; the others go straight to the thanks in
    // step 7. Kind 6 therefore runs 5, 8, 9, 10, 12.
    m->talk_step = kind == 6 || kind == 9 ? 5 : 7;
    m->wait_kind = aQMgr_WAIT_NPC_HAND_ITEM_MSG;
    go_on(m);
}

void fj_reward_to(Quest_manager_actor* m) {
    close_task(m);
    Private_info* p = common_data.now_private;
    const s32 slot = m->work.item_idx;
    // The slot the inventory was opened for receives work.item. The range check covers a negative
    // slot and anything past the pockets.
    if (p != nullptr && slot >= 0 && slot < mPr_POCKETS_NUM) mPr_SetPossessionItem(p, slot, m->work.item, 0);
    m->msg_row = ROW_THANKS;
    fj_set_msg_no(m);
    aQMgr_talk_common_proc(m, 6);
    m->wait_kind = aQMgr_WAIT_MSG;
    go_on(m);
}

void fj_letter_before(Quest_manager_actor* m) {
    mMsg_request_main_disappear_wait_type2(window());
    // The lock holds the message while the letter is on screen; fj_thanks_letter_open_msg releases
    // it.
    mMsg_Set_LockContinue(window());
    m->wait_kind = aQMgr_WAIT_MSG_DISAPPEAR;
    m->talk_step = 9;
    go_on(m);
}

void fj_show_letter(Quest_manager_actor* m) {
    // Clearing first removes the letter shown before, and leaves a blank one when the villager has
    // no memory to copy from.
    mMl_clear_mail(&show_mail);
    const Animal_memory* mem = m->memory != nullptr ? *m->memory : nullptr;
    if (mem != nullptr) mNpc_AnimalMail2Mail(&show_mail, &mem->mail, &mem->player, mNpc_NpcAnimalInfo(*m->client));
    if (m->submenu != nullptr) mSM_open_submenu_new(m->submenu, SUBMENU_BOARD, 1, 0, &show_mail);
    m->wait_kind = aQMgr_WAIT_HAND_ITEM;
    m->talk_step = 10;
    go_on(m);
}

void fj_thanks_letter_open_msg(Quest_manager_actor* m) {
    // Unlike fj_reward_to, this ending puts nothing in the pockets.
    close_task(m);
    m->msg_row = ROW_THANKS;
    m->talk_step = 12;
    mMsg_request_main_appear_wait_type1(window());
    fj_set_msg_no(m);
    mMsg_ChangeMsgData(window(), m->msg_no);
    mMsg_Set_ForceNext(window());
    mMsg_Unset_LockContinue(window());
    m->wait_kind = aQMgr_WAIT_MSG;
    go_on(m);
}

// Fills index 11 so that fj_finish stays at 12; no step here selects it.
void fj_wait_nothing(Quest_manager_actor*) {}

void fj_finish(Quest_manager_actor* m) {
    aQMgr_talk_common_proc(m, 3);
    go_on(m);
}

}  // namespace

// The talk_step numbers set above are indexes into this table, so moving an entry means changing
// those numbers too. A plain job runs 0, 2, 3, 4, 6, 7.
const aQMgr_step_proc aQMgr_first_job_proc[13] = {
    fj_select_talk,            // 0
    fj_hint_or_hint,           // 1
    fj_hint_or_fj,             // 2
    fj_hand_reward,            // 3
    fj_get_item,               // 4
    fj_wait_button,            // 5
    fj_get_item_wait,          // 6
    fj_reward_to,              // 7
    fj_letter_before,          // 8
    fj_show_letter,            // 9
    fj_thanks_letter_open_msg,  // 10
    fj_wait_nothing,           // 11
    fj_finish,                 // 12
};

s32 aQMgr_get_select_hellow_no(void) { return CHOICE_CHAT + mQst_GetRandom(10); }

// Gives the first registry entry whose target is the client, skipping empty ones, or -1 when none
// matches or the client has no animal record.
s32 aQMgr_actor_check_to(Quest_manager_actor* m) {
    const Animal_info* a = m != nullptr ? mNpc_NpcAnimalInfo(*m->client) : nullptr;
    if (a == nullptr) return -1;
    for (s32 i = 0; i < aQMgr_REGIST_NUM; i++) {
        const Quest_regist& e = m->regist[i];
        if (e.quest != nullptr && mNpc_CheckCmpAnimalPersonalID(&a->id, &e.target)) return i;
    }
    return -1;
}

s32 aQMgr_fj_check_own_quest(Quest_manager_actor* m) {
    const s32 i = aQMgr_actor_check_to(m);
    if (i < 0) return -1;
    Quest_regist& e = m->regist[i];
    if (e.quest == nullptr) return -1;
    const u8 progress = mQst_progress(e.quest);
    // Progress 0 and 1 are not ready to be handed over; close_task leaves an errand at 0.
    if (progress == 0 || progress == 1) return -1;
    // A quest without an item needs no pocket check. Otherwise the current player must hold the
    // item, and an errand also has its pocket slot updated to where the item is now.
    if (e.item == 0) return i;
    const Private_info* p = common_data.now_private;
    const s32 slot = p != nullptr ? mPr_GetPossessionItemIdxWithCond(p, e.item, 2) : -1;
    if (slot < 0) return -1;
    if (mQst_type(e.quest) == mQst_TYPE_ERRAND) mQst_set_errand_pocket(reinterpret_cast<Quest_errand*>(e.quest), slot);
    return i;
}
