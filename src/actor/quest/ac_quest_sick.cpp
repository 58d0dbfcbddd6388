// The sick villager's talk: how it feels and whether the player brings
// medicine (once a day), the thanks after its recovery to the players who
// helped, and the reward for the one named for it.
#include "ac_quest_manager.h"

#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_sick.h"
#include "villagers/m_quest_items.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

enum : u16 { SE_REWARD = 303 };
// Offsets into one looks' group of feeling messages. They stay below the group size of 30, so they
// cannot run into the next looks.
enum { OFS_REFUSE = 3, OFS_SECOND = 6, OFS_NO_MEDICINE = 9, OFS_HAND = 12, OFS_NOTHING = 15, OFS_TAKEN = 18,
       OFS_HAD_TODAY = 24 };
enum { COLOUR_SELF = 3 };

// How the villager feels, by level (rows) and looks (30 apart).
const s32 q005_byouki_msg_table[5] = {16273, 16453, 16633, 16813, 16993};
// The question about medicine, by level; looks 12 apart in the first row, 6 in the others.
const s32 q005_shitsumon_msg_table[5] = {17494, 17560, 21189, 21225, 21261};
const s32 q005_osewasama_msg = 1034;
const s32 q005_hokanohito_msg = 11123;
const s32 q005_houbi_rare_msg = 980;
// Furniture, carpets and wallpaper.
const s32 category_list[3] = {0, 3, 4};

Msg_window* window() { return mMsg_Get_base_window_p(); }
Animal_info* client_info(Quest_manager_actor* m) { return mNpc_NpcAnimalInfo(*m->client); }
Sick_animal* sick() { return &Save_Get(sick_animal); }

s32 looks_of(Quest_manager_actor* m) {
    const s32 l = mNpc_GetNpcLooks(*m->client);
    return l >= 0 && l < 6 ? l : 0;
}

// A level outside 0 to 4, negative ones included, falls back to the last row, so both message
// tables are read within their five entries.
s32 level_row(s32 level) { return level >= 0 && level <= 4 ? level : 4; }

void friendship(Quest_manager_actor* m, s32 delta) {
    const Animal_info* a = client_info(m);
    if (a != nullptr) mNpc_AddFriendshipNowPlayer(&a->id, delta);
}

void set_base(Quest_manager_actor* m, s32 msg) {
    m->msg_row = aQMgr_MSG_ROW_NONE;
    m->base_msg = msg;
}

void show(Quest_manager_actor* m) {
    aQMgr_talk_quest_set_msg(m);
    m->wait_kind = aQMgr_WAIT_MSG;
}

// Null unless regist_idx names a filled entry that holds a contest. The type test is what makes
// the cast valid.
Quest_contest* current_contest(Quest_manager_actor* m) {
    if (m->regist_idx < 0 || m->regist_idx >= aQMgr_REGIST_NUM) return nullptr;
    Quest_info* q = m->regist[m->regist_idx].quest;
    if (q == nullptr || mQst_type(q) != mQst_TYPE_CONTEST) return nullptr;
    return reinterpret_cast<Quest_contest*>(q);
}

bool is_current_player(const Personal_id* id) {
    const Private_info* p = common_data.now_private;
    return p != nullptr && mPr_CheckCmpPersonalID(id, &p->personal_id);
}

void set_player_name(const Personal_id* player, u32 colour) {
    mMsg_Set_free_str_cl(window(), 12, player->player_name,
                         mMsg_Get_Length_String(player->player_name, PLAYER_NAME_LEN), colour);
}

}  // namespace

s32 aQMgr_get_sick_select_msg(s32 level, s32 looks, s32 offset) {
    const s32 row = level_row(level);
    // The first row spaces its looks 12 apart and the others 6. Level 2, looks 3 and offset 3 give
    // 21189 + 18 + 3 = 21210.
    const s32 step = row == 0 ? 12 : 6;
    return q005_shitsumon_msg_table[row] + step * looks + offset;
}

s32 aQMgr_get_sick_msg(s32 level, s32 looks, s32 offset) {
    // Level 1, looks 2 and OFS_HAND give 16453 + 60 + 12 = 16525.
    return q005_byouki_msg_table[level_row(level)] + 30 * looks + offset;
}

// Tells whether the player still gets a word about the recovery. The villager must remember the
// player, and both the recovery and the last talk must have a real time; the comparison of the two
// then decides.
s32 aQMgr_check_sick_other_talk(const Sick_animal* rec, const Animal_info* villager, const Personal_id* player) {
    if (rec == nullptr || villager == nullptr || player == nullptr) return 0;
    const s32 idx = mNpc_GetAnimalMemoryIdx(player, villager->memory, ANIMAL_MEMORY_NUM);
    if (idx < 0 || idx >= ANIMAL_MEMORY_NUM) return 0;
    if (mNpc_SickTimeIs(&rec->recovery_time, &mNpc_sick_clear_time) ||
        mNpc_SickTimeIs(&rec->recovery_time, &mNpc_sick_zero_time)) {
        return 0;
    }
    const lbRTC_time& last = villager->memory[idx].last_talk;
    if (mNpc_SickTimeIs(&last, &mNpc_sick_clear_time)) return 0;
    return lbRTC_IsOverTime(&rec->recovery_time, &last) == -1 ? 1 : 0;
}

s32 aQMgr_select_talk_check_sick(Quest_manager_actor* m) {
    const Animal_info* a = client_info(m);
    if (a == nullptr) return -1;
    for (s32 i = 0; i < aQMgr_REGIST_NUM; i++) {
        const Quest_regist& e = m->regist[i];
        if (e.quest == nullptr || mQst_type(e.quest) != mQst_TYPE_CONTEST || mQst_kind(e.quest) != 8) continue;
        if (mNpc_CheckCmpAnimalPersonalID(&a->id, &e.target)) return i;
    }
    return -1;
}

// idx must come from aQMgr_select_talk_check_sick, since the entry is used as a contest without
// another test. The result tells the selection whether to load the quest, stop with the message
// set here, or drop it.
s32 aQMgr_select_talk_sub_sick(Quest_manager_actor* m, s32 idx) {
    Quest_regist& e = m->regist[idx];
    Quest_contest* c = reinterpret_cast<Quest_contest*>(e.quest);
    Animal_info* a = client_info(m);
    const Private_info* p = common_data.now_private;
    const s32 level = mNpc_GetSickLevel();
    const s32 k = looks_of(m);
    m->msg_row = aQMgr_MSG_ROW_NONE;

    if (aQMgr_actor_check_finish(&e, a)) {
        // The reward needs a pocket holding item 0. Without one, the reward is marked as owed and
        // the talk ends; the selection's reward check can then find it in a later talk.
        if (p != nullptr && mPr_GetPossessionItemIdx(p, 0) >= 0) {
            m->msg_row = 4;
            m->talk_step = 50;
        } else {
            // The flag is read before it is set, so row 11 is used only when the reward was not
            // owed yet.
            if (!mQst_reward_owed(&c->info)) m->msg_row = 11;
            mQst_set_reward_owed(&c->info, 1);
            m->talk_step = 52;
        }
        return aQMgr_SICK_GO_ON;
    }
    if (aQMgr_actor_check_limit(&e)) return aQMgr_SICK_DROP_FINISH;

    const u8 progress = mQst_progress(&c->info);
    if (progress <= 1) {
        // The player named in the contest gets no thanks here, nor does one without news of the
        // recovery; both get plain talk. Among the rest, those listed in the sick record hear a
        // different message from the others.
        if (p == nullptr || is_current_player(&c->player) ||
            !aQMgr_check_sick_other_talk(sick(), a, &p->personal_id)) {
            return aQMgr_SICK_DROP;
        }
        const s32 base = mNpc_CheckSickPersonalID(sick(), &p->personal_id) ? q005_osewasama_msg : q005_hokanohito_msg;
        set_base(m, base + 3 * k);
        set_player_name(&c->player, 0);
        m->talk_step = 52;
        if (progress == 0) mNpc_HealSick(sick());
        // STOP keeps the message and step 52 set above, whereas a drop would replace the step with
        // 4.
        return aQMgr_SICK_STOP;
    }

    if (!sick()->given_today) {
        set_base(m, aQMgr_get_sick_select_msg(level, k, 0));
        m->talk_step = 43;
        return aQMgr_SICK_GO_ON;
    }
    m->talk_step = 49;
    // A level of 0 with today's dose given comes only from a clock set back;
    // the first giver is named then.
    s32 w = level >= 1 && level <= 5 ? level - 1 : 0;
    // w picks both the message row and the giver: level 3 gives w 2, so the third giver is named
    // with a message from row 2. Soon before recovery, the fifth is taken whatever the level.
    if (mNpc_CheckSoonRecoverySick(sick())) w = 4;
    set_base(m, aQMgr_get_sick_select_msg(w, k, 3));
    const Personal_id* giver = &sick()->givers[w];
    set_player_name(giver, is_current_player(giver) ? COLOUR_SELF : 0);
    return aQMgr_SICK_GO_ON;
}

// ---- the steps ----

void aQMgr_actor_talk_sick_before_select(Quest_manager_actor* m) {
    const s32 level = mNpc_GetSickLevel();
    s32 offset;
    // The talk ends at step 52 unless the player says yes and a medicine was found in the pockets;
    // then step 44 starts the hand-over. Promising medicine without having any costs more
    // friendship than refusing.
    m->talk_step = 52;
    if (m->chosen == 0) {
        const s32 idx = m->work.item_idx;
        if (idx >= 0 && idx < mPr_POCKETS_NUM) {
            offset = OFS_HAND;
            m->talk_step = 44;
        } else {
            offset = OFS_NO_MEDICINE;
            friendship(m, -2);
        }
    } else if (m->chosen == 1) {
        offset = OFS_SECOND;
    } else {
        offset = OFS_REFUSE;
        friendship(m, -1);
    }
    set_base(m, aQMgr_get_sick_msg(level, looks_of(m), offset));
    m->chosen = -1;
    aQMgr_talk_quest_set_msg(m);
    mMsg_Set_ForceNext(window());
    m->wait_kind = aQMgr_WAIT_MSG;
}

// Steps 44 to 47 run in sequence, each setting a wait for the next: a button press, the window's
// disappearance, the hand-over menu, and then the reply to what was handed over.
void aQMgr_actor_talk_sick_wait_button(Quest_manager_actor* m) {
    m->talk_step = 45;
    m->wait_kind = aQMgr_WAIT_BUTTON;
}

void aQMgr_actor_talk_sick_disappear(Quest_manager_actor* m) {
    m->talk_step = 46;
    mMsg_request_main_disappear_wait_type2(window());
    m->wait_kind = aQMgr_WAIT_MSG_DISAPPEAR;
    mMsg_Set_ForceNext(window());
}

void aQMgr_actor_talk_sick_open_menu(Quest_manager_actor* m) {
    if (m->submenu != nullptr) mSM_open_submenu_new2(m->submenu, 1, 4, m->work.item_idx, nullptr, 0);
    m->wait_kind = aQMgr_WAIT_HAND_ITEM;
    m->talk_step = 47;
}

void aQMgr_actor_talk_sick_hand_medicine(Quest_manager_actor* m) {
    // The level is read before the medicine is recorded, so the reply fits the state in which the
    // talk began.
    const s32 level = mNpc_GetSickLevel();
    const Private_info* p = common_data.now_private;
    s32 offset;
    if (m->handed_item != 0) {
        m->talk_step = 48;
        mQst_SetItemNameFreeStr(m->handed_item, 2);
        if (p != nullptr) mNpc_PrescribeForSickAnimal(sick(), &p->personal_id, &common_data.time.now_time);
        friendship(m, 5);
        offset = OFS_TAKEN;
    } else {
        m->talk_step = 52;
        friendship(m, -10);
        offset = OFS_NOTHING;
    }
    set_base(m, aQMgr_get_sick_msg(level, looks_of(m), offset));
    // The window is hidden at this point, so the new message is put in directly and the window is
    // brought back. The lock on continuing is lifted for the reply.
    aQMgr_talk_common_proc(m, 2);
    mMsg_ChangeMsgData(window(), m->msg_no);
    mMsg_request_main_appear_wait_type1(window());
    mMsg_Unset_LockContinue(window());
    m->wait_kind = aQMgr_WAIT_MSG_APPEAR;
}

void aQMgr_actor_talk_sick_get_item(Quest_manager_actor* m) {
    m->talk_step = 52;
    m->wait_kind = aQMgr_WAIT_NPC_HAND_ITEM_MSG;
}

void aQMgr_actor_talk_sick_after_select(Quest_manager_actor* m) {
    // Any answer but the first leaves the talk. The first repeats how the villager feels, with the
    // message for a day that already had its dose.
    if (m->chosen != 0) {
        aQMgr_talk_quest_set_cancel_msg(m);
    } else {
        set_base(m, aQMgr_get_sick_msg(mNpc_GetSickLevel(), looks_of(m), OFS_HAD_TODAY));
        m->talk_step = 52;
        aQMgr_talk_quest_set_msg(m);
        mMsg_Set_ForceNext(window());
    }
    m->chosen = -1;
    m->wait_kind = aQMgr_WAIT_MSG;
}

void aQMgr_actor_talk_sick_reward(Quest_manager_actor* m) {
    Quest_work& w = m->work;
    // The contest has to be fetched before regist_idx is set to -1 below.
    Quest_contest* c = current_contest(m);
    w.reward_item = mSP_GetRandomItemABC(category_list, 3);
    // reward_kind uses the same numbers as category_list: both item ranges span 73 items and give
    // 3 and 4, and everything else counts as 0.
    if (w.reward_item >= 0x2600 && w.reward_item <= 0x2648) w.reward_kind = 3;
    else if (w.reward_item >= 0x2700 && w.reward_item <= 0x2748) w.reward_kind = 4;
    else w.reward_kind = 0;
    if (aQMgr_actor_hand_reward(&w)) {
        aQMgr_actor_set_free_str_reward(&w);
        set_base(m, q005_houbi_rare_msg + 3 * looks_of(m));
        if (c != nullptr) {
            mQst_set_progress(&c->info, 0);
            mQst_set_reward_owed(&c->info, 0);
            // The contest is not cleared after the reward. It gets a limit three days from now, so
            // a reward on the 10th moves the limit to the 13th.
            c->info.limit = common_data.time.now_time;
            lbRTC_Add_DD(&c->info.limit, 3);
        }
        friendship(m, 3);
        m->talk_step = 51;
        sAdo_SysTrgStart(SE_REWARD);
    } else {
        // Kept owed: the next talk finds the reward still due.
        m->msg_row = 12;
        m->talk_step = 52;
    }
    // With no index set, the finish in the next step leaves the contest in place instead of
    // clearing it.
    m->regist_idx = -1;
    show(m);
}

void aQMgr_actor_talk_sick_reward_end(Quest_manager_actor* m) {
    m->msg_row = 5;
    aQMgr_talk_common_proc(m, 7);
    m->talk_step = 52;
    show(m);
    // The message is set up before the finish. With regist_idx at -1, the finish can only register
    // a pending free quest.
    aQMgr_actor_talk_finish(m);
}
