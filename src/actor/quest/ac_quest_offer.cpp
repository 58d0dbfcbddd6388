// Quest-talk steps from the villager's request to the player's acceptance,
// the reminders and reconfirmations, the renewal of an errand, and a finished
// quest from the villager noticing it to the moment it holds the item.
#include "ac_quest_manager.h"

#include "actor/furniture/ac_my_room.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_reserve.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Each handler runs for one step of a quest talk on a shared Quest_manager_actor. It reads the
// answer in chosen, picks a message through msg_row or base_msg, then sets talk_step and wait_kind
// to say what comes next and what to wait for. In the handlers that test for it first, any answer
// but 0 drops back to ordinary talk through leave. The hand-over spans several handlers: the
// message window is locked and hidden, the item menu opens, and the window is reloaded and
// unlocked once an item or a cancel comes back.
enum { ROOT_REMINDER = 980, FULL_NO_DEFINITION = 1088, CANCEL_ITEM = 1195 };
enum : u16 { SE_QUEST_GET = 302 };

Msg_window* window() { return mMsg_Get_base_window_p(); }

Animal_info* client_info(Quest_manager_actor* m) { return mNpc_NpcAnimalInfo(*m->client); }

// Values outside 0 to 5 become 0, because the contest message numbers are offset by three per
// looks value and would otherwise run into a neighbouring block.
s32 looks_of(Quest_manager_actor* m) {
    const s32 l = mNpc_GetNpcLooks(*m->client);
    return l >= 0 && l < 6 ? l : 0;
}

void friendship(Quest_manager_actor* m, s32 delta) {
    const Animal_info* a = client_info(m);
    if (a != nullptr) mNpc_AddFriendshipNowPlayer(&a->id, delta);
}

// Picks the message by row. It leaves base_msg as it was, so whichever of row and base is called
// last decides the message.
void row(Quest_manager_actor* m, s32 r) { m->msg_row = r; }

// Picks a fixed message number instead of a row. The row must be set to NONE here, or the row from
// an earlier step would still be in place.
void base(Quest_manager_actor* m, s32 msg) {
    m->msg_row = aQMgr_MSG_ROW_NONE;
    m->base_msg = msg;
}

// Row or base must be called before this, since the message is set here. Steps that wait for
// something other than the message call aQMgr_talk_quest_set_msg directly and set their own
// wait_kind.
void finish_step(Quest_manager_actor* m) {
    aQMgr_talk_quest_set_msg(m);
    m->wait_kind = aQMgr_WAIT_MSG;
}

bool is_shirt(u16 item) { return item >= 0x2400 && item <= 0x24FE; }
bool is_umbrella(u16 item) { return item >= 0x2204 && item <= 0x222B; }
// The top four bits decide, so 0x1000 to 0x1FFF and 0x3000 to 0x3FFF count as furniture. For
// example, 0x3124 >> 12 is 3.
bool is_furniture(u16 item) { return (item >> 12) == 1 || (item >> 12) == 3; }

bool work_is(const Quest_manager_actor* m, u8 type, u8 kind) {
    return mQst_type(&m->work.info) == type && mQst_kind(&m->work.info) == kind;
}

// Returns null both for an index out of range, such as the -1 left after a renewal, and for a slot
// without a quest. Callers must test the result before using it.
Quest_regist* current_entry(Quest_manager_actor* m) {
    if (m->regist_idx < 0 || m->regist_idx >= aQMgr_REGIST_NUM) return nullptr;
    return m->regist[m->regist_idx].quest != nullptr ? &m->regist[m->regist_idx] : nullptr;
}

void clear_reservation(Quest_manager_actor* m) {
    const Animal_info* a = client_info(m);
    if (a == nullptr) return;
    mQst_Id2InitReserve(a->id.npc_id);
    if (mQst_CheckRenewalReserve()) mQst_SetReverveAll();
}

// Stores the quest first and only then resets the villager's reservation.
void commit(Quest_manager_actor* m) {
    aQMgr_actor_set_quest_info(m);
    clear_reservation(m);
}

void set_player_name(s32 player) {
    const Private_info& p = Save_Get(private_info)[player];
    mMsg_Set_free_str(window(), 14, p.personal_id.player_name,
                      mMsg_Get_Length_String(p.personal_id.player_name, PLAYER_NAME_LEN));
}

// Looks through both layers of every room in the player's house and stops at the first match. The
// house index comes from mHS_get_arrange_idx because it need not equal the player number. Bad
// indexes and empty player records count as not found.
s32 ftr_in_home(u16 furniture, s32 player) {
    if (player < 0 || player >= PLAYER_NUM) return 0;
    if (mPr_NullCheckPersonalID(&Save_Get(private_info)[player].personal_id)) return 0;
    const s32 house = mHS_get_arrange_idx(player);
    if (house < 0 || house >= 4) return 0;
    const Home_info& home = Save_Get(homes)[house];
    for (const Player_room& room : home.room) {
        for (s32 l = 0; l < 2; l++) {
            for (u16 unit : room.layer[l].items) {
                if (aMR_CorrespondFurniture(unit, furniture)) return 1;
            }
        }
    }
    return 0;
}

s32 ftr_your(u16 furniture) {
    return !mLd_PlayerManKindCheck() && ftr_in_home(furniture, common_data.player_no) ? 1 : 0;
}

// Stops at the first other player whose house holds the piece, and puts that player's name in free
// string 14 for the message to use.
s32 ftr_hoka_R(u16 furniture) {
    for (s32 p = 0; p < PLAYER_NUM; p++) {
        if (p == common_data.player_no) continue;
        if (ftr_in_home(furniture, p)) {
            set_player_name(p);
            return 1;
        }
    }
    return 0;
}

// Every other player carrying the piece names itself, so the last one stays.
s32 ftr_hoka_M(u16 furniture) {
    s32 found = 0;
    for (s32 p = 0; p < PLAYER_NUM; p++) {
        if (p == common_data.player_no) continue;
        const Private_info& other = Save_Get(private_info)[p];
        if (mPr_NullCheckPersonalID(&other.personal_id)) continue;
        for (u16 item : other.pockets) {
            if (item != 0 && aMR_CorrespondFurniture(item, furniture)) {
                set_player_name(p);
                found = 1;
                // Leaves only the pocket loop, so the remaining players are still checked.
                break;
            }
        }
    }
    return found;
}

s32 ftr_true(u16) { return 1; }

// The request of the two contests that name an item, by where it is found.
void contest_request_msg(Quest_manager_actor* m) {
    if (work_is(m, mQst_TYPE_CONTEST, 5)) {
        base(m, aQMgr_actor_get_q013_irai_msg(m->work.item, looks_of(m)));
        mQst_SetOfferTalk(5);
    } else if (work_is(m, mQst_TYPE_CONTEST, 6)) {
        base(m, aQMgr_actor_get_q014_irai_msg(m->work.item, looks_of(m)));
        mQst_SetOfferTalk(6);
    }
}

void leave(Quest_manager_actor* m) {
    aQMgr_talk_quest_change_normal_or_hint(m);
    m->wait_kind = aQMgr_WAIT_MSG;
}

void accept_commit(Quest_manager_actor* m) { commit(m); }

}  // namespace

// Tries the places in order: own house, another house, another player's pockets, then the
// catch-all. The two arrays are paired by index. A piece in another player's house with looks 2
// gives 3950 + 3 * 2 = 3956.
s32 aQMgr_actor_get_q013_irai_msg(u16 furniture, s32 looks) {
    static const s32 tables[4] = {3932, 3950, 3968, 3914};
    typedef s32 (*check_fn)(u16);
    static const check_fn check_proc[4] = {ftr_your, ftr_hoka_R, ftr_hoka_M, ftr_true};
    if (looks < 0 || looks > 5) looks = 0;
    for (s32 i = 0; i < 4; i++) {
        if (check_proc[i](furniture)) return tables[i] + 3 * looks;
    }
    return tables[3] + 3 * looks;
}

// Each item group has its own block of 18 numbers, three for each of six looks. A shirt with looks
// 4 gives 9337 + 12 = 9349.
s32 aQMgr_actor_get_q014_irai_msg(u16 item, s32 looks) {
    if (looks < 0 || looks > 5) looks = 0;
    if (is_furniture(item)) return 9319 + 3 * looks;
    if (is_shirt(item) || is_umbrella(item)) return 9337 + 3 * looks;
    return 9355 + 3 * looks;
}

void aQMgr_actor_talk_reconf_or_normal(Quest_manager_actor* m) {
    if (m->chosen != 0) return leave(m);
    Quest_regist* e = current_entry(m);
    // The type must be tested before the cast below, since only contest entries may be read as
    // Quest_contest.
    if (e != nullptr && mQst_type(e->quest) == mQst_TYPE_CONTEST && mQst_kind(e->quest) == 7) {
        Quest_contest* c = reinterpret_cast<Quest_contest*>(e->quest);
        const Animal_info* a = client_info(m);
        if (c->sub_kind == 3 && a != nullptr) {
            const s32 now = mQst_GetGrassNum(a->home_block_x, a->home_block_z);
            // The stored count only goes up. With 5 stored, a count of 9 replaces it, while a
            // count of 3 leaves the 5.
            if (now > c->sub_data[0]) c->sub_data[0] = static_cast<u8>(now);
        }
    }
    row(m, 2);
    finish_step(m);
    mMsg_Set_ForceNext(window());
}

void aQMgr_actor_talk_reconf_or_normal_ctt(Quest_manager_actor* m) {
    // Without an item there is nothing to name in the request, so this also falls back to ordinary
    // talk.
    if (m->chosen != 0 || m->work.item == 0) return leave(m);
    row(m, 0);
    contest_request_msg(m);
    // contest_request_msg marks only kinds 5 and 6, so this call covers the other kinds.
    mQst_SetOfferTalk(mQst_kind(&m->work.info));
    mQst_SetItemNameStr(m->work.item, 1);
    finish_step(m);
    mMsg_Set_ForceNext(window());
}

void aQMgr_actor_talk_root_reconf_or_normal(Quest_manager_actor* m) {
    if (m->chosen != 0) return leave(m);
    base(m, ROOT_REMINDER);
    finish_step(m);
    mMsg_Set_ForceNext(window());
}

void aQMgr_actor_talk_full_item_or_normal(Quest_manager_actor* m) {
    if (m->chosen != 0) return leave(m);
    // Row 8 is used only when the quest has set_data; otherwise a fixed message stands in.
    if (m->work.set_data != nullptr) row(m, 8);
    else base(m, FULL_NO_DEFINITION);
    finish_step(m);
    mMsg_Set_ForceNext(window());
}

void aQMgr_actor_talk_renew_errand_or_normal(Quest_manager_actor* m) {
    if (m->chosen != 0) return leave(m);
    row(m, 0);
    // The new errand is stored before the list of registered quests is emptied. The count and
    // index are reset with the list, so current_entry returns null from here on.
    aQMgr_actor_set_quest_info(m);
    aQMgr_actor_clear_regist(m->regist, aQMgr_REGIST_NUM);
    m->regist_num = 0;
    m->regist_idx = -1;
    aQMgr_talk_quest_start_choice(m);
    mChoice_no_b_set(mChoice_Get_base_window_p());
    const Quest_info* q = m->work.free_quest;
    const bool plain = q == nullptr || mQst_type(q) != mQst_TYPE_ERRAND || mQst_progress(q) != 0;
    // Step 40 is only for an errand in free_quest whose progress is 0. A missing quest, another
    // type or any other progress goes to step 39.
    m->talk_step = plain ? 39 : 40;
    finish_step(m);
    mMsg_Set_ForceNext(window());
}

void aQMgr_actor_talk_new_quest_or_normal(Quest_manager_actor* m) {
    if (m->chosen != 0) return leave(m);
    aQMgr_talk_quest_finish_firstjob_open_quest();
    m->talk_step = 9;
    row(m, 0);
    // Kinds 2 and 3 keep row 0 and only need marking; kinds 5 and 6 are marked in
    // contest_request_msg together with their own message.
    if (work_is(m, mQst_TYPE_CONTEST, 2) || work_is(m, mQst_TYPE_CONTEST, 3)) {
        mQst_SetOfferTalk(mQst_kind(&m->work.info));
    }
    contest_request_msg(m);
    // Contests and the lost item are the villager's own business: they stand
    // even when the player refuses.
    const bool lost = work_is(m, mQst_TYPE_DELIVERY, 4);
    if (mQst_type(&m->work.info) == mQst_TYPE_CONTEST || lost) {
        commit(m);
        if (lost && m->work.item != 0) {
            mQst_SetItemNameFreeStr(m->work.item, 2);
            mQst_SetItemNameStr(m->work.item, 1);
        }
    }
    aQMgr_talk_quest_start_choice(m);
    mChoice_no_b_set(mChoice_Get_base_window_p());
    finish_step(m);
    mMsg_Set_ForceNext(window());
}

// Answer 1 refuses and costs 3 friendship points, and answer 2 shows the cancel message with no
// loss here. Neither undoes a quest that was already committed when the request was made.
void aQMgr_actor_talk_occur_quest(Quest_manager_actor* m) {
    switch (m->chosen) {
        case 1:
            row(m, 3);
            friendship(m, -3);
            finish_step(m);
            break;
        case 2: aQMgr_talk_quest_set_cancel_msg(m); break;
        default: {
            row(m, 1);
            accept_commit(m);
            if (m->chosen == 0) {
                const Quest_info* q = m->work.free_quest;
                if (q != nullptr && mQst_type(q) == mQst_TYPE_ERRAND && mQst_progress(q) != 0) {
                    m->talk_step = 54;
                    m->wait_kind = aQMgr_WAIT_MSG;
                } else {
                    m->talk_step = 22;
                    // The jingle is skipped for errands.
                    if (mQst_type(&m->work.info) != mQst_TYPE_ERRAND) sAdo_SysTrgStart(SE_QUEST_GET);
                }
            }
            aQMgr_talk_quest_set_msg(m);
            // Step 22 goes on without waiting for the message; the other steps wait for it. This
            // must come after talk_step is chosen.
            m->wait_kind = m->talk_step == 22 ? aQMgr_WAIT_NONE : aQMgr_WAIT_MSG;
            break;
        }
    }
    mMsg_Set_ForceNext(window());
}

void aQMgr_talk_quest_wait_talk(Quest_manager_actor* m) {
    aQMgr_talk_common_proc(m, 6);
    m->wait_kind = aQMgr_WAIT_ITEM_PLAYER;
    mMsg_Set_LockContinue(window());
    row(m, 1);
    aQMgr_talk_quest_set_msg(m);
    aQMgr_actor_talk_finish(m);
    m->talk_step = 38;
}

void aQMgr_talk_quest_change_wait(Quest_manager_actor* m) { m->wait_kind = aQMgr_WAIT_MSG; }

void aQMgr_actor_talk_renew_errand_irai_end(Quest_manager_actor* m) {
    row(m, 1);
    finish_step(m);
    aQMgr_actor_talk_finish(m);
}

void aQMgr_actor_talk_renew_errand_irai_end_give_item(Quest_manager_actor* m) {
    aQMgr_talk_common_proc(m, 6);
    m->talk_step = 38;
    row(m, 1);
    finish_step(m);
    aQMgr_actor_talk_finish(m);
}

// Locks and hides the window so that the item menu can take over. The lock lasts until
// aQMgr_talk_quest_get_item releases it.
void aQMgr_actor_talk_fin_quest_start(Quest_manager_actor* m) {
    if (m->chosen != 0) return leave(m);
    mMsg_Set_LockContinue(window());
    mMsg_request_main_disappear_wait_type2(window());
    m->talk_step = 23;
    row(m, 4);
    aQMgr_talk_quest_set_msg(m);
    m->wait_kind = aQMgr_WAIT_MSG_DISAPPEAR;
    mMsg_Set_ForceNext(window());
}

void aQMgr_talk_quest_talk_fin_not_hand(Quest_manager_actor* m) {
    if (m->chosen != 0) return leave(m);
    Private_info* p = common_data.now_private;
    Quest_regist* e = current_entry(m);
    // Searching the pockets for item 0 finds a free slot. A missing player record counts as no
    // room.
    const bool room = p != nullptr && mPr_GetPossessionItemIdx(p, 0) >= 0;
    if (!room) {
        // Row 11 is chosen only the first time the reward cannot be given, so the owed flag must
        // be read before it is set below.
        if (e != nullptr && !mQst_reward_owed(e->quest)) row(m, 11);
        if (e != nullptr && mQst_type(e->quest) == mQst_TYPE_CONTEST && p != nullptr) {
            // The contest entry keeps the player's ID along with the owed reward.
            Quest_contest* c = reinterpret_cast<Quest_contest*>(e->quest);
            mPr_CopyPersonalID(&c->player, &p->personal_id);
        }
        if (e != nullptr) mQst_set_reward_owed(e->quest, 1);
        m->talk_step = 52;
    } else {
        row(m, 4);
        m->talk_step = 17;
    }
    finish_step(m);
    mMsg_Set_ForceNext(window());
}

void aQMgr_talk_quest_open_menu(Quest_manager_actor* m) {
    s32 value = 1;
    if (mQst_type(&m->work.info) != mQst_TYPE_CONTEST) {
        const Private_info* p = common_data.now_private;
        const s32 idx = m->work.item_idx;
        // The index is range-checked before pocket_cond is read, and only the low four bits count.
        const bool wrapped = p != nullptr && idx >= 0 && idx < mPr_POCKETS_NUM && (p->pocket_cond[idx] & 0xF) == 4;
        // Wrapping is tested before the shirt, so a wrapped shirt gives 2 and a bare one 0.
        // Contests and everything else keep 1.
        if (wrapped) value = 2;
        else if (is_shirt(m->work.item)) value = 0;
    }
    if (m->submenu != nullptr) mSM_open_submenu_new2(m->submenu, 1, 4, m->work.item_idx, nullptr, static_cast<u64>(value));
    m->talk_step = 24;
    m->wait_kind = aQMgr_WAIT_HAND_ITEM;
}

// A handed_item of 0 means nothing was given: the cancel message is chosen, friendship drops by 1
// and the talk goes to step 38. Otherwise quest type and kind pick the next step, so a delivery of
// kind 2 goes to 26, kind 4 to 31 and kind 3 to 25.
void aQMgr_talk_quest_get_item(Quest_manager_actor* m) {
    const u16 handed = m->handed_item;
    if (handed != 0) {
        row(m, 4);
        mQst_SetItemNameFreeStr(handed, 2);
        // The shirt is put in npc_chg_cloth from the quest's own item, not from handed_item.
        if (is_shirt(m->work.item)) common_data.npc_chg_cloth = m->work.item;
        const u8 type = mQst_type(&m->work.info);
        const u8 kind = mQst_kind(&m->work.info);
        if (type == mQst_TYPE_DELIVERY) m->talk_step = kind <= 2 ? 26 : kind == 4 ? 31 : 25;
        else if (type == mQst_TYPE_CONTEST) m->talk_step = kind == 5 || kind == 6 ? 36 : 25;
        else m->talk_step = 25;
    } else {
        base(m, m->get_common_msg != nullptr ? m->get_common_msg(m, 1) : CANCEL_ITEM);
        m->talk_step = 38;
        friendship(m, -1);
    }
    aQMgr_talk_common_proc(m, 2);
    // msg_no is read after aQMgr_talk_common_proc has run on the row or base chosen above. The
    // window gets its new text before it is asked to appear and before continue is unlocked.
    mMsg_ChangeMsgData(window(), m->msg_no);
    mMsg_request_main_appear_wait_type1(window());
    mMsg_Unset_LockContinue(window());
    m->wait_kind = aQMgr_WAIT_MSG_APPEAR;
}

void aQMgr_talk_quest_npc_get_item_wait(Quest_manager_actor* m) {
    m->wait_kind = aQMgr_WAIT_NPC_HAND_ITEM_MSG;
    m->talk_step = 17;
}

// Same wait as the common hand-over, but step 32 instead of 17 keeps the lost item on its own
// path.
void aQMgr_talk_quest_npc_get_item_wait_lost(Quest_manager_actor* m) {
    m->wait_kind = aQMgr_WAIT_NPC_HAND_ITEM_MSG;
    m->talk_step = 32;
}

// Contests waiting for the same hand-over go on at step 37.
void aQMgr_talk_quest_npc_get_item_wait_ctt(Quest_manager_actor* m) {
    m->wait_kind = aQMgr_WAIT_NPC_HAND_ITEM_MSG;
    m->talk_step = 37;
}

// Here the wait is for the hand-over alone, without its message, and step 28 with the opening wait
// is set by the next function.
void aQMgr_talk_quest_npc_wait_hand_qbox(Quest_manager_actor* m) {
    m->wait_kind = aQMgr_WAIT_NPC_HAND_ITEM;
    m->talk_step = 27;
}

void aQMgr_talk_quest_npc_wait_open_qbox(Quest_manager_actor* m) {
    m->wait_kind = aQMgr_WAIT_OPEN_QBOX;
    m->talk_step = 28;
}
