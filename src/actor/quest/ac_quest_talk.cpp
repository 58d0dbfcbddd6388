// The talk engine of the quest manager: the four talk kinds and their step
// tables, the 14 waits between steps and the common procs every talk kind
// calls through the manager.
#include "ac_quest_manager.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_mail.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_quest_items.h"
#include "pc_main.h"

#include <cstring>
#include "villagers/m_npc_record_types.h"

namespace {

// Set while a hand-over is being watched and shared by every wait that calls
// aQMgr_check_npc_hand_item, so only one hand-over can be followed at a time.
s32 l_aQMgr_hand_start;

typedef void (*talk_step_proc)(Quest_manager_actor* m);

// A row with no step leaves the talk as it is: it waits for the player to
// close the window and the demo to end.
void none_step(Quest_manager_actor*) {}


// Taking the table by reference lets the bound come from its real size. A step past the end does
// nothing, and an empty row runs none_step, so a talk can rest on a step without ending.
template <size_t N>
void run_step(Quest_manager_actor* m, const talk_step_proc (&table)[N]) {
    if (m->talk_step >= N) return;
    const Actor* client = *m->client;
    pc_log("[PC] quest: villager %04X, kind %d, step %d, message %d\n", client != nullptr ? client->fg_name : 0,
           m->talk_kind, m->talk_step, m->msg_no);
    talk_step_proc p = table[m->talk_step];
    (p != nullptr ? p : none_step)(m);
}

mChoice* choice_window() { return mChoice_Get_base_window_p(); }

s32 aQMgr_actor_move_talk_init(Quest_manager_actor* m) {
    // The choice is read before it is cleared, because the step about to run branches on
    // m->chosen.
    const s32 taken = mChoice_Get_ChoseNum(choice_window());
    m->chosen = taken;
    if (m->choice_num > 0) mChoice_Clear_ChoseNum(choice_window());
    run_step(m, aQMgr_quest_talk_proc);
    // Comes after the step, since the step is what sets choice_num and choice_msg for the window's
    // next choice.
    aQMgr_talk_common_proc(m, 4);
    return 1;
}

s32 aQMgr_talk_first_job_init(Quest_manager_actor* m) {
    m->chosen = mChoice_Get_ChoseNum(choice_window());
    mChoice_Clear_ChoseNum(choice_window());
    run_step(m, aQMgr_first_job_proc);
    return 1;
}

s32 aQMgr_talk_island_init(Quest_manager_actor* m) {
    run_step(m, aQMgr_island_talk_proc);
    return 1;
}

// The rows follow the talk kind numbers, since common proc 8 indexes the table with talk_kind.
const aQMgr_talk_init_proc talk_init_table[4] = {
    aQMgr_actor_move_talk_init, aQMgr_talk_first_job_init, aQMgr_talk_normal_init, aQMgr_talk_island_init,
};

Npc_clip* npc_clip() { return static_cast<Npc_clip*>(CLIP(CLIP_NPC)); }
HandOverItem_clip* hand_clip() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }

s32 demo_row(Quest_manager_actor* m) {
    Npc_clip* clip = npc_clip();
    // Row 4 stands in when the villager clip or its proc is not there, so the order still has a
    // row to go to.
    if (clip == nullptr || clip->get_demo_kind == nullptr) return 4;
    return clip->get_demo_kind(*m->client);
}

Msg_window* window() { return mMsg_Get_base_window_p(); }

// ---- waits ------------------------------------------------------------------

s32 wait_msg(Quest_manager_actor* m) {
    if (!mMsg_Check_MainNormalContinue(window())) {
        m->wait.edge = 0;
        return 0;
    }
    // Reports the continue only on the first call that sees it. The window has to leave that
    // state, which clears edge, before the wait can end again; otherwise one stop of the text
    // would run several steps.
    if (m->wait.edge == 0) {
        m->wait.edge = 1;
        return 1;
    }
    return 0;
}

bool at_continue() { return mMsg_Check_MainNormalContinue(window()) != 0; }

s32 wait_hand_item(Quest_manager_actor* m) {
    // The menu must be closed first: what was picked in it is read only after that.
    if (m->submenu != nullptr && m->submenu->open_flag) return 0;
    // Zeroed before the read, so closing the menu without a selection list does not leave an item
    // from an earlier hand-over.
    m->handed_item = 0;
    if (m->submenu != nullptr && m->submenu->selected_items != nullptr) m->handed_item = m->submenu->selected_items[0].item;
    if (m->mail_memory != nullptr) {
        // A letter given to the villager is stored in its memory here, and bit 0 of the flags
        // marks that one is held.
        mNpc_Mail2AnimalMail(&m->mail_memory->mail, &m->mail);
        m->mail_memory->flags |= 1;
    }
    return 1;
}

s32 wait_demo_order(Quest_manager_actor* m) {
    for (s32 col = 0; col < 10; col++) {
        // Takes the lowest filled column of row 9 and empties it, so each order is carried out
        // once. With columns 2 and 5 filled, this call returns column 2 and leaves 5 for a later
        // one.
        const u16 v = mDemo_Get_OrderValue(9, col);
        if (v != 0) {
            m->order.index = static_cast<u16>(col);
            m->order.value = v;
            mDemo_Set_OrderValue(9, col, 0);
            return 1;
        }
    }
    return 0;
}

s32 both_done(Quest_manager_actor* m) {
    // Both marks are cleared together on success, so the next wait that uses them starts from
    // zero.
    if (m->wait.first == 1 && m->wait.second == 1) {
        m->wait.first = 0;
        m->wait.second = 0;
        return 1;
    }
    return 0;
}

// The put-away order lies in the villager's order cell until its talk reads
// it; the step after this wait writes the villager's next order into the
// same cell. A window already at its continue when the order is given (a
// short line, or one hurried with A) would otherwise let that step overwrite
// the unread order: the villager never takes the item held out to it and
// cannot hand anything over while it is held, and the talk stays locked.
s32 wait_putaway_msg(Quest_manager_actor* m) {
    if (m->wait.first == 0) {
        // The request fails until the hand-over clip is ready for it, so it is tried again on each
        // call, with the continue locked meanwhile.
        m->wait.first = aQMgr_set_npc_putaway(m);
        mMsg_Set_LockContinue(window());
    }
    if (at_continue()) m->wait.second = 1;
    // While the cell still reads 3 the villager has not taken the order, so the wait holds even if
    // the text is already done.
    if (m->wait.first == 1 && mDemo_Get_OrderValue(demo_row(m), 3) == 3) return 0;
    return both_done(m);
}

s32 wait_item_end(Quest_manager_actor* m) {
    if (m->wait.first == 0) {
        m->wait.first = aQMgr_set_npc_putaway(m);
    } else {
        // The check returns 1 on a single call only. both_done runs in that same call, so the
        // result is not lost to the next one, which would overwrite second with 0.
        m->wait.second = aQMgr_check_npc_hand_item();
    }
    return both_done(m);
}

s32 wait_item_player(Quest_manager_actor* m) {
    if (m->wait.first == 0) m->wait.first = aQMgr_check_npc_hand_item();
    // The lock is set again on every call and after the check, because aQMgr_check_npc_hand_item
    // takes it off when the item leaves the hand. The player may still be in the receiving move
    // then, and the text must not go on before it ends.
    mMsg_Set_LockContinue(window());
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    if (m->wait.first == 1 && !mPlib_check_player_actor_main_index_RecieveMove(play)) {
        mMsg_Unset_LockContinue(window());
        m->wait.first = 0;
        return 1;
    }
    return 0;
}

s32 wait_open_qbox(Quest_manager_actor* m) {
    // The two conditions may come in either order. The box order is removed as soon as it is seen,
    // and a text that gets to its continue first is locked there until the order arrives.
    if (m->wait.first == 0 && mDemo_Get_OrderValue(4, 7) != 0) {
        m->wait.first = 1;
        mDemo_Set_OrderValue(4, 7, 0);
    }
    if (m->wait.second == 0 && at_continue()) {
        m->wait.second = 1;
        mMsg_Set_LockContinue(window());
    }
    return both_done(m);
}

// ---- common procs ---------------------------------------------------------

s32 set_target(Quest_manager_actor* m) {
    if (m->regist_idx < 0 || m->regist_idx >= aQMgr_REGIST_NUM) return 1;
    Quest_regist& e = m->regist[m->regist_idx];
    if (e.quest == nullptr) return 1;
    // Type and kind go in before common proc 5 runs, because that proc looks up set_data by them.
    mQst_set_type(&m->work.info, mQst_type(e.quest));
    mQst_set_kind(&m->work.info, mQst_kind(e.quest));
    aQMgr_talk_common_proc(m, 5);
    m->work.item = e.item;
    // These point into the registry entry and are no copies, so the entry has to stay in place for
    // as long as the talk uses its work.
    m->work.to = &e.target;
    m->work.from = &e.client;
    return 1;
}

s32 get_item_idx(Quest_manager_actor* m) {
    if (m->regist_idx < 0 || m->regist_idx >= aQMgr_REGIST_NUM) return -1;
    Quest_regist& e = m->regist[m->regist_idx];
    if (e.quest == nullptr) return -1;
    switch (mQst_type(e.quest)) {
        // The quest type decides both the lookup and the structure the quest is cast to. The
        // result is a pocket index, with -1 for no pocket, no quest or another type.
        case mQst_TYPE_DELIVERY: return e.index;
        case mQst_TYPE_ERRAND: return mQst_errand_pocket(reinterpret_cast<Quest_errand*>(e.quest));
        case mQst_TYPE_CONTEST:
            if (common_data.now_private == nullptr) return -1;
            return mPr_GetPossessionItemIdxWithCond(common_data.now_private,
                                                    reinterpret_cast<Quest_contest*>(e.quest)->item, 0);
        default: return -1;
    }
}

s32 set_msg_no(Quest_manager_actor* m) {
    if (m->msg_row != aQMgr_MSG_ROW_NONE) {
        m->base_msg = aQMgr_actor_decide_quest_message_no(&m->work, m->msg_row, mNpc_GetNpcLooks(*m->client));
    }
    s32 n = m->base_msg;
    // Messages come in groups of three, as the tables below show with their steps of 3, so base
    // 681 leads to one of its own group. Bases 0 and 15 are shown as they stand.
    if (n != 0 && n != 15) n = m->base_msg + mQst_GetRandom(3);
    m->msg_no = n;
    // Row and base are used up here. A step that sets neither before the next call gets message 0.
    m->msg_row = aQMgr_MSG_ROW_NONE;
    m->base_msg = 0;
    return 1;
}

void clear_work(Quest_work* w) {
    mQst_ClearQuestInfo(&w->info);
    w->from = nullptr;
    w->to = nullptr;
    // Index fields are reset to -1 because 0 is a valid index.
    w->item_idx = -1;
    w->item = 0;
    w->hand_kind = 0;
    w->reward_kind = -1;
    w->reward_item = 0;
    w->reward_money = 0;
    w->set_data = nullptr;
    w->free_idx = -1;
    w->free_quest = nullptr;
    w->chain = 0;
    w->contest_work[0] = w->contest_work[1] = w->contest_work[2] = 0;
}

s32 clear_talk_info(Quest_manager_actor* m) {
    if (m->memory != nullptr) *m->memory = nullptr;
    m->talk_step = 0;
    m->wait_kind = aQMgr_WAIT_MSG;
    m->handed_item = 0;
    m->msg_no = 0;
    m->base_msg = 0;
    m->msg_row = aQMgr_MSG_ROW_NONE;
    clear_work(&m->work);
    m->choice_num = 0;
    m->chosen = -1;
    for (s32& c : m->choice_msg) c = -1;
    m->regist_idx = -1;
    // Only the number of the kind is reset; talk_init keeps pointing at the old proc until common
    // proc 8 runs.
    m->talk_kind = aQMgr_TALK_KIND_QUEST;
    m->next_talk_kind = aQMgr_TALK_KIND_NONE;
    m->relation_partner = -1;
    m->cancel_here = 0;
    aQMgr_talk_clear_talk_order(&m->order);
    return 1;
}

s32 set_choice_str(Quest_manager_actor* m) {
    if (m->choice_num <= 0) return 1;
    enum { LEN = 66 };
    u8 str[aQMgr_CHOICE_NUM][LEN];
    std::memset(str, ' ', sizeof(str));
    const s32 n = m->choice_num < aQMgr_CHOICE_NUM ? m->choice_num : aQMgr_CHOICE_NUM;
    for (s32 i = 0; i < n; i++) mChoice_Load_ChoseStringFromRom(choice_window(), str[i], m->choice_msg[i], nullptr);
    // The window takes text and length in pairs, and a length of 0 marks an unused row. With two
    // choices, rows 0 and 1 get 66 and the rest 0.
    mChoice_Set_choice_data(choice_window(), str[0], n > 0 ? LEN : 0, str[1], n > 1 ? LEN : 0, str[2], n > 2 ? LEN : 0,
                            str[3], n > 3 ? LEN : 0, str[4], 0, str[5], 0);
    return 1;
}

s32 get_set_data(Quest_manager_actor* m) {
    m->work.set_data = aQMgr_get_set_data(mQst_type(&m->work.info), mQst_kind(&m->work.info));
    return 1;
}

// Only notes the wish to change. aQMgr_actor_change_talk_init_ovl makes the switch later, and the
// continue is locked so that the player cannot advance the text in between.
s32 change_talk(Quest_manager_actor* m, u8 kind) {
    m->talk_step = 0;
    m->next_talk_kind = kind;
    m->chosen = -1;
    mMsg_Set_LockContinue(window());
    return 1;
}

// Indexed by the villager's looks, 0 to 5. aQMgr_actor_common_check_select_msg compares against
// the same six numbers, so a change here reaches both uses.
const s32 l_aqmgr_select_msg[6] = {678, 681, 684, 687, 690, 693};
const s32 l_aqmgr_cancel_item_msg[6] = {1195, 1198, 1201, 1204, 1207, 1210};

}  // namespace

s32 aQMgr_talk_normal_init(Quest_manager_actor* m) {
    // Steps from 16 up begin again at 0; run_step would ignore a step beyond its table and the
    // talk would stand still.
    if (m->talk_step >= 16) m->talk_step = 0;
    run_step(m, aQMgr_normal_talk_proc);
    return 1;
}

s32 aQMgr_talk_init(Quest_manager_actor* m) {
    if (m == nullptr || m->talk_init == nullptr) return 0;
    m->talk_init(m);
    return 1;
}

// Asked again and again with the same wait_kind: 0 means keep waiting and 1 means the next step
// may run. Several waits change their marks or take an order while answering, so a call is not a
// mere query.
s32 aQMgr_talk_sub(Quest_manager_actor* m) {
    switch (m->wait_kind) {
        case aQMgr_WAIT_MSG: return wait_msg(m);
        case aQMgr_WAIT_MSG_DISAPPEAR: return mMsg_Check_main_wait(window()) ? 1 : 0;
        case aQMgr_WAIT_MSG_APPEAR: return mMsg_Check_not_series_main_wait(window()) ? 1 : 0;
        case aQMgr_WAIT_BUTTON: return mMsg_Check_MainNormal(window()) ? 0 : 1;
        case aQMgr_WAIT_HAND_ITEM: return wait_hand_item(m);
        case aQMgr_WAIT_NPC_HAND_ITEM: return aQMgr_set_npc_putaway(m);
        case aQMgr_WAIT_ITEM: return aQMgr_check_npc_hand_item();
        case aQMgr_WAIT_DEMO_ORDER: return wait_demo_order(m);
        case aQMgr_WAIT_NONE: return 1;
        case aQMgr_WAIT_NPC_HAND_ITEM_MSG: return wait_putaway_msg(m);
        case aQMgr_WAIT_ITEM_END: return wait_item_end(m);
        case aQMgr_WAIT_ITEM_PLAYER: return wait_item_player(m);
        case aQMgr_WAIT_OPEN_QBOX: return wait_open_qbox(m);
        case aQMgr_WAIT_CHOICE: return mChoice_Get_ChoseNum(choice_window()) != -1 ? 1 : 0;
        default: return 0;
    }
}

// The number selects the proc. Case 1 answers with a pocket index or -1, while the others answer 1
// when done, so callers cannot test all results alike.
s32 aQMgr_talk_common_proc(Quest_manager_actor* m, s32 n) {
    if (m == nullptr) return 0;
    switch (n) {
        case 0: return set_target(m);
        case 1: return get_item_idx(m);
        case 2: return set_msg_no(m);
        case 3: return clear_talk_info(m);
        case 4: return set_choice_str(m);
        case 5: return get_set_data(m);
        case 6: return aQMgr_talk_common_set_npc_takeout(m, m->work.item);
        case 7: return aQMgr_talk_common_set_npc_takeout(m, m->work.reward_item);
        case 8:
            // A kind beyond the table falls back to row 0, the quest talk.
            m->talk_init = talk_init_table[m->talk_kind <= aQMgr_TALK_KIND_ISLAND ? m->talk_kind : 0];
            return 1;
        case 9: return change_talk(m, aQMgr_TALK_KIND_NORMAL);
        case 10: return change_talk(m, aQMgr_TALK_KIND_ISLAND);
        default: return 0;
    }
}

s32 aQMgr_talk_common_get_common_msg(Quest_manager_actor* m, s32 row) {
    // Row 1 picks the cancel messages and any other row the select messages; looks outside 0 to 5
    // use the first entry.
    const s32* table = row == 1 ? l_aqmgr_cancel_item_msg : l_aqmgr_select_msg;
    const s32 looks = m != nullptr ? mNpc_GetNpcLooks(*m->client) : 0;
    return table[looks >= 0 && looks < 6 ? looks : 0];
}

s32 aQMgr_actor_common_check_select_msg(Quest_manager_actor* m) {
    if (m == nullptr) return 0;
    for (s32 n : l_aqmgr_select_msg) {
        // Compares the base number, so it has to be asked before set_msg_no adds the variant and
        // clears the base.
        if (m->base_msg == n) return 1;
    }
    return 0;
}

s32 aQMgr_actor_get_my_msg(s32 base) { return base + mQst_GetRandom(3); }

s32 aQMgr_actor_decide_quest_message_no(const Quest_work* work, s32 row, s32 looks) {
    // Returns 0 for missing set data, an empty row or an index outside 13 rows by 6 looks, and
    // set_msg_no passes that 0 on without drawing a variant.
    if (work == nullptr || work->set_data == nullptr || row < 0 || row >= 13 || looks < 0 || looks >= 6) return 0;
    const s32* msgs = work->set_data->msg[row];
    return msgs != nullptr ? msgs[looks] : 0;
}

s32 aQMgr_talk_common_set_npc_takeout(Quest_manager_actor* m, u16 item) {
    const s32 r = demo_row(m);
    // Column 3 of the villager's row carries the hand orders, 2 here and 3 in
    // aQMgr_set_npc_putaway. Row 5 holds the item and how it is handed over.
    mDemo_Set_OrderValue(r, 3, 2);
    mDemo_Set_OrderValue(5, 0, item);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, m->work.hand_kind == 4 ? 3 : 0);
    return 1;
}

s32 aQMgr_set_npc_putaway(Quest_manager_actor* m) {
    HandOverItem_clip* clip = hand_clip();
    // The order is given only in request mode 2. The 0 returned otherwise is what makes the waits
    // try again.
    if (clip == nullptr || clip->request_mode != 2) return 0;
    mDemo_Set_OrderValue(demo_row(m), 3, 3);
    return 1;
}

s32 aQMgr_check_npc_hand_item(void) {
    HandOverItem_clip* clip = hand_clip();
    const bool has_item = clip != nullptr && clip->holder != nullptr;
    // Waits for an item to appear in the clip and then to leave it. Calls that see empty, held,
    // held, empty return 0, 0, 0, 1. Without the latch, the empty hand before the item comes out
    // would already count as finished.
    if (!l_aQMgr_hand_start && has_item) {
        l_aQMgr_hand_start = 1;
    } else if (l_aQMgr_hand_start && !has_item) {
        mMsg_Unset_LockContinue(window());
        l_aQMgr_hand_start = 0;
        return 1;
    }
    return 0;
}

// Forgets a hand-over that was still being watched; a latch left at 1 would make the next check
// with an empty hand report an end at once.
void aQMgr_reset_hand_latch(void) { l_aQMgr_hand_start = 0; }

void aQMgr_actor_change_talk_init_ovl(Quest_manager_actor* m) {
    // Without a pending change next_talk_kind holds no table kind, and the present talk goes on
    // untouched.
    if (m->next_talk_kind > aQMgr_TALK_KIND_ISLAND) return;
    m->talk_kind = m->next_talk_kind;
    aQMgr_talk_common_proc(m, 8);
    m->next_talk_kind = aQMgr_TALK_KIND_NONE;
    // WAIT_NONE is answered with 1 right away, so the new talk's first step does not depend on
    // what the old one was waiting for.
    m->wait_kind = aQMgr_WAIT_NONE;
}

void aQMgr_clear_talk_init_ovl(Quest_manager_actor* m) { m->talk_init = nullptr; }
void aQMgr_talk_clear_talk_order(Quest_talk_order* order) { order->index = order->value = 0; }
void aQMgr_clear_talk_wait_info(Quest_talk_wait* wait) { wait->first = wait->second = wait->edge = 0; }
