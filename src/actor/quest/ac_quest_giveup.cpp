// Quest-talk steps that close a quest without its reward: the client taking
// its item back once the limit ran out, a lost item that came back another
// way, the client hearing how its q-box was received, and a contest another
// player took, the letter contest's answer among them.
#include "ac_quest_manager.h"

#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_private.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_reserve.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

// Row 6 opens the cancel and row 7 ends it. Row 7 is also what giveup_friendship reads to find the
// cost.
enum { ROW_CANCEL = 6, ROW_CANCEL_END = 7, ROW_REPORT = 13 };
// The villager holds out its hand again when the player keeps the item.
constexpr s32 shiburuna_table = 1177;
// The cancel's last words: a hard give-up costs 5, a soft one 1.
constexpr s32 l_msg_quest_uchikiri_end = 696;
// Compared with the first message of the cancel's last row, so changing either number in a quest's
// definition also changes what giving up costs.
constexpr s32 l_msg_quest_uchikiri_end_soft = 714;
// Report after a q-box, by the box's quest kind; nine per personality.
constexpr s32 houkoku_msg[3] = {926, 1052, 1106};
// This base and the four below it start six blocks, three messages apart, one per personality:
// personality 5 here gets 6917 + 15 = 6932.
constexpr s32 post_mite_table = 6917;
constexpr s32 okuttayo_table = 6935;
constexpr s32 okuttayo_hokanohito_table = 6953;
constexpr s32 hoka_kare_table = 4201;
constexpr s32 hoka_haeta_table = 8260;
// Another player's contest, by contest kind; 0: nothing to say.
constexpr s32 l_contest_hoka_msg_no[mQst_CONTEST_KINDS] = {3617, 4183, 5444, 5570, 6899, 9265, 0, 8242, 0};
// These values are also indexes into l_contest_hoka_msg_no: the letter contest, 4, finds 6899.
enum { CONTEST_FLOWER = 1, CONTEST_LETTER = 4, CONTEST_WEEDS = 7 };

Msg_window* window() { return mMsg_Get_base_window_p(); }

// Can be null, so callers test it before reading the villager's id.
Animal_info* client_info(Quest_manager_actor* m) { return mNpc_NpcAnimalInfo(*m->client); }

s32 looks_of(Quest_manager_actor* m) {
    const s32 l = mNpc_GetNpcLooks(*m->client);
    return l >= 0 && l < 6 ? l : 0;
}

// Does nothing for a client without an animal record or for a change of 0, so callers can pass the
// result of giveup_friendship unchecked.
void friendship(Quest_manager_actor* m, s32 delta) {
    const Animal_info* a = client_info(m);
    if (a != nullptr && delta != 0) mNpc_AddFriendshipNowPlayer(&a->id, delta);
}

// Clears the row along with setting the number, so that a row left from an earlier step is not
// used in place of this message.
void base(Quest_manager_actor* m, s32 msg) {
    m->msg_row = aQMgr_MSG_ROW_NONE;
    m->base_msg = msg;
}

Quest_info* current_quest(Quest_manager_actor* m) {
    if (m->regist_idx < 0 || m->regist_idx >= aQMgr_REGIST_NUM) return nullptr;
    return m->regist[m->regist_idx].quest;
}

// Null for an empty selection or a quest of another type, which makes the cast valid. Callers pass
// the null on to helpers that accept it.
Quest_contest* current_contest(Quest_manager_actor* m) {
    Quest_info* q = current_quest(m);
    return q != nullptr && mQst_type(q) == mQst_TYPE_CONTEST ? reinterpret_cast<Quest_contest*>(q) : nullptr;
}

// False when there is no current player, so the contest is then treated as another player's.
bool is_current_player(const Personal_id* id) {
    const Private_info* p = common_data.now_private;
    return p != nullptr && mPr_CheckCmpPersonalID(id, &p->personal_id);
}

// The shared way out when the player picks anything but choice 0, including -1 for no choice.
void leave(Quest_manager_actor* m) {
    aQMgr_talk_quest_change_normal_or_hint(m);
    m->wait_kind = aQMgr_WAIT_MSG;
}

// Without a contest, string 12 keeps what it held before.
void set_player_name(const Quest_contest* c) {
    if (c != nullptr)
        mMsg_Set_free_str(window(), 12, c->player.player_name,
                          mMsg_Get_Length_String(c->player.player_name, PLAYER_NAME_LEN));
}

// What the quest's definition says last in a give-up decides what it costs.
s32 giveup_friendship(const Quest_manager_actor* m) {
    // Only the row's first message is looked at. Starting with 696 it costs 5, with 714 it costs
    // 1; another number, a missing definition or a missing row costs nothing.
    const Quest_set_data* d = m->work.set_data;
    const s32* msgs = d != nullptr ? d->msg[ROW_CANCEL_END] : nullptr;
    if (msgs == nullptr) return 0;
    if (msgs[0] == l_msg_quest_uchikiri_end) return -5;
    if (msgs[0] == l_msg_quest_uchikiri_end_soft) return -1;
    return 0;
}

}  // namespace

s32 aQMgr_talk_quest_get_contest_hoka_msg_no(const Quest_contest* contest, const Animal_info* villager, s32 looks) {
    if (contest == nullptr) return 0;
    if (looks < 0 || looks > 5) looks = 0;
    const u8 kind = mQst_kind(&contest->info);
    if (villager != nullptr) {
        const s32 bx = villager->home_block_x;
        const s32 bz = villager->home_block_z;
        // The state of the villager's home block comes before the general table. With sub_data[0]
        // at 5 and 4 flowers left, personality 2 says 4201 + 6 = 4207; with 5 left the table is
        // used.
        if (kind == CONTEST_FLOWER && mQst_GetFlowerSeedNum(bx, bz) < contest->sub_data[0]) {
            return hoka_kare_table + 3 * looks;
        }
        // A single weed in the home block is enough to choose this message.
        if (kind == CONTEST_WEEDS && mQst_GetGrassNum(bx, bz) > 0) return hoka_haeta_table + 3 * looks;
    }
    // The range is tested before the table is read. An entry of 0 returns 0 at once, since adding
    // the personality would turn it into a real number: kind 6 with personality 2 would give 6.
    if (kind >= mQst_CONTEST_KINDS || l_contest_hoka_msg_no[kind] == 0) return 0;
    return l_contest_hoka_msg_no[kind] + 3 * looks;
}

// ---- give-up ----

void aQMgr_actor_talk_giveup(Quest_manager_actor* m) {
    // The cancel again on every round, so a refusal asks once more.
    m->msg_row = ROW_CANCEL;
    // With the client's item in a pocket slot, the talk goes on through steps 11, 12 and 13 to get
    // it back. A negative slot means there is nothing to return, so only the message is shown.
    if (m->work.item_idx >= 0) {
        m->talk_step = 11;
        m->wait_kind = aQMgr_WAIT_BUTTON;
    } else {
        m->wait_kind = aQMgr_WAIT_MSG;
    }
    aQMgr_talk_quest_set_msg(m);
}

void aQMgr_talk_quest_giveup_wait_button(Quest_manager_actor* m) {
    m->talk_step = 12;
    mMsg_request_main_disappear_wait_type2(window());
    m->wait_kind = aQMgr_WAIT_MSG_DISAPPEAR;
    // The message stays locked while the inventory is open; aQMgr_talk_quest_giveup_item releases
    // it on both of its paths.
    mMsg_Set_LockContinue(window());
    mMsg_Set_ForceNext(window());
}

void aQMgr_talk_quest_giveup_open_menu(Quest_manager_actor* m) {
    if (m->submenu != nullptr) mSM_open_submenu_new2(m->submenu, 1, 4, m->work.item_idx, nullptr, 1);
    m->wait_kind = aQMgr_WAIT_HAND_ITEM;
    m->talk_step = 13;
}

void aQMgr_talk_quest_giveup_item(Quest_manager_actor* m) {
    if (m->handed_item != 0) {
        m->msg_row = ROW_CANCEL_END;
        m->talk_step = 14;
        m->wait_kind = aQMgr_WAIT_MSG_APPEAR;
        // Friendship is charged only once the item has been handed over, so refusing, however
        // often, costs nothing here.
        friendship(m, giveup_friendship(m));
    } else {
        // The player kept the item: personality 3 says 1177 + 9 = 1186, and the talk moves to step
        // 10 instead of 14.
        base(m, shiburuna_table + 3 * looks_of(m));
        m->talk_step = 10;
        m->wait_kind = aQMgr_WAIT_MSG;
    }
    aQMgr_talk_common_proc(m, 2);
    // The new text goes in while the window is still hidden, before it is asked to appear.
    mMsg_ChangeMsgData(window(), m->msg_no);
    mMsg_request_main_appear_wait_type1(window());
    mMsg_Unset_LockContinue(window());
}

void aQMgr_talk_quest_giveup_npc_item(Quest_manager_actor* m) {
    m->wait_kind = aQMgr_WAIT_NPC_HAND_ITEM_MSG;
    aQMgr_actor_talk_finish(m);
    m->talk_step = 38;
}

// ---- a lost item that came back, and the q-box report ----

void aQMgr_actor_talk_recovery_lost_or_cancel(Quest_manager_actor* m) {
    if (m->chosen != 0) return leave(m);
    const Animal_info* a = client_info(m);
    if (a != nullptr) {
        // The client's own id is passed so that a different villager is picked to be named in the
        // message.
        const Animal_info* other = mNpc_GetOtherAnimalPersonalID(&a->id, 1);
        u8 name[ANIMAL_NAME_LEN];
        // The name is padded with spaces first, so the length is measured on defined bytes even
        // when no other villager was found.
        std::memset(name, ' ', sizeof(name));
        if (other != nullptr) mNpc_GetNpcWorldNameAnm(name, &other->id);
        mMsg_Set_free_str(window(), 12, name, mMsg_Get_Length_String(name, ANIMAL_NAME_LEN));
    }
    m->msg_row = ROW_CANCEL;
    aQMgr_talk_quest_set_msg(m);
    mMsg_Set_ForceNext(window());
    aQMgr_actor_talk_finish(m);
    m->wait_kind = aQMgr_WAIT_MSG;
}

void aQMgr_talk_quest_report_qbox_or_normal(Quest_manager_actor* m) {
    if (m->chosen != 0) return leave(m);
    aQMgr_talk_quest_finish_firstjob_open_quest();
    m->work.free_quest = nullptr;
    Quest_info* q = current_quest(m);
    u8 kind = 0;
    if (q != nullptr && mQst_type(q) == mQst_TYPE_DELIVERY) {
        const Quest_delivery* d = reinterpret_cast<const Quest_delivery*>(q);
        // A box kind above 2 is counted as 0, because houkoku_msg has three entries.
        kind = mQst_kind(q) <= 2 ? mQst_kind(q) : 0;
        u8 name[ANIMAL_NAME_LEN];
        std::memset(name, ' ', sizeof(name));
        mNpc_GetNpcWorldNameAnm(name, &d->former_target);
        mMsg_Set_free_str(window(), 1, name, mMsg_Get_Length_String(name, ANIMAL_NAME_LEN));
        if (d->item != 0) mQst_SetItemNameStr(d->item, 1);
    }
    // Personalities are nine messages apart here, not three: kind 1 with personality 2 gives 1052
    // + 18 = 1070.
    base(m, houkoku_msg[kind] + 9 * looks_of(m));
    aQMgr_talk_quest_set_msg(m);
    mMsg_Set_ForceNext(window());
    m->wait_kind = aQMgr_WAIT_CHOICE;
    m->talk_step = 35;
    m->choice_num = 0;
}

// The player tells how the receiver took the box: the client is glad only
// when that is what the receiver thought of it.
void aQMgr_talk_quest_reaction_qbox(Quest_manager_actor* m) {
    // The loss is the default, and a missing answer, another quest type or a wrong answer all keep
    // it. If the box's flag is 1, choosing 1 gives 3 and choosing 0 gives -6.
    s32 change = -6;
    const Quest_info* q = current_quest(m);
    if (m->chosen != -1 && q != nullptr && mQst_type(q) == mQst_TYPE_DELIVERY &&
        m->chosen == reinterpret_cast<const Quest_delivery*>(q)->flag) {
        change = 3;
    }
    const Animal_info* a = client_info(m);
    const Private_info* p = common_data.now_private;
    // Both ids are needed, so without a current player or an animal record the friendship stays
    // unchanged.
    if (a != nullptr && p != nullptr) mNpc_AddFriendshipPlayer_id(&p->personal_id, &a->id, change);
    m->work.free_quest = nullptr;
    aQMgr_actor_talk_finish(m);
    m->chosen = -1;
    m->talk_step = 52;
    m->wait_kind = aQMgr_WAIT_MSG;
}

// ---- other players' contests and the letter contest ----

void aQMgr_talk_quest_contest_hoka_or_normal(Quest_manager_actor* m) {
    if (m->chosen != 0) return leave(m);
    aQMgr_talk_quest_finish_firstjob_open_quest();
    m->work.free_quest = nullptr;
    Quest_contest* c = current_contest(m);
    set_player_name(c);
    const s32 looks = looks_of(m);
    // Found before the kinds are told apart, because both branches may use it. A null contest
    // gives 0.
    const s32 hoka = aQMgr_talk_quest_get_contest_hoka_msg_no(c, client_info(m), looks);
    // The letter contest does not finish the talk here, since the player's answer is still to come
    // in aQMgr_actor_talk_finish_letter. The other kinds finish at once.
    if (c != nullptr && mQst_kind(&c->info) == CONTEST_LETTER) {
        // If the current player is the one in the contest, personality 1 says 6917 + 3 = 6920; for
        // another player it says 6899 + 3 = 6902.
        base(m, is_current_player(&c->player) ? post_mite_table + 3 * looks : hoka);
        mQst_SetOfferTalk(CONTEST_LETTER);
        aQMgr_talk_quest_set_msg(m);
    } else {
        base(m, hoka);
        aQMgr_talk_quest_set_msg(m);
        aQMgr_actor_talk_finish(m);
    }
    mMsg_Set_ForceNext(window());
    m->wait_kind = aQMgr_WAIT_MSG;
}

void aQMgr_actor_talk_finish_letter(Quest_manager_actor* m) {
    if (m->chosen != 0) {
        aQMgr_talk_quest_set_cancel_msg(m);
    } else {
        Quest_contest* c = current_contest(m);
        set_player_name(c);
        const s32 looks = looks_of(m);
        const bool mine = c != nullptr && is_current_player(&c->player);
        // Whose contest it is chooses the base: personality 4 says 6935 + 12 = 6947 to the
        // contest's own player and 6953 + 12 = 6965 to another. A missing contest counts as
        // another's.
        base(m, (mine ? okuttayo_table : okuttayo_hokanohito_table) + 3 * looks);
        m->talk_step = 38;
        m->work.free_quest = nullptr;
        aQMgr_talk_quest_set_msg(m);
        aQMgr_actor_talk_finish(m);
    }
    m->wait_kind = aQMgr_WAIT_MSG;
    mMsg_Set_ForceNext(window());
}
