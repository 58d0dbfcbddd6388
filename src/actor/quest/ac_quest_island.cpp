// The island talk: the island villager's topic choice (furniture for its
// cottage, what players did on the island, letters, ten plain lines), its
// ten furniture checks, the letter the player writes to it, and its steps and
// orders, which share the normal talk's where they do the same.
#include "ac_quest_manager.h"

#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_island.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_quest_items.h"
#include "actor/furniture/ac_my_room.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

void mNpc_SetRemoveAnimalNo(u8* number, Animal_info* animals, s32 exclude);

namespace {

const s32 l_island_ftr_msg[6] = {13792, 13819, 14383, 14404, 13846, 14362};
const s32 l_island_player_msg[6] = {14647, 14708, 14266, 14218, 14769, 14314};
const s32 l_island_other_player_msg[6] = {14464, 14525, 14122, 14170, 14586, 14074};
const s32 l_island_mail_msg[6] = {13759, 13770, 14438, 14451, 13781, 14425};
const s32 l_island_normal_msg[6] = {13873, 13908, 14012, 14043, 13946, 13981};

// Cumulative percentages of the four topic kinds: furniture, the player's
// actions, another player's actions, letters.
const s32 prob_table[4] = {10, 50, 85, 100};
// The first furniture draw takes one of entries 0-5, the second one of 6-9.
const s32 idx_table[10] = {0, 1, 2, 3, 4, 9, 5, 6, 7, 8};
// The header text of the letter the player writes to the island villager.
const u8 l_aqmgr_sakubunn[6] = {0x82, 0x0A, 0x07, 0xF8, 0xC3, 0x83};

// The last plain line said, kept between conversations so that aQMgr_decide_normal_msg_no_island
// does not repeat it. Its starting value 0 matches none of the message numbers.
s32 oldMsg;

Msg_window* window() { return mMsg_Get_base_window_p(); }
Private_info* player() { return common_data.now_private; }
// Looks outside 0 to 5 use the first entry.
s32 of_looks(const s32 (&table)[6], s32 looks) { return table[looks >= 0 && looks < 6 ? looks : 0]; }
s32 draw(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

// The resident villager, or null when there is no island home or its animal slot is free. Callers
// have to test the result.
Animal_info* island_villager() {
    Home_info* home = common_data.island_home;
    if (home == nullptr || mNpc_CheckFreeAnimalPersonalID(&home->island.animal.id)) return nullptr;
    return &home->island.animal;
}

bool is_ftr(u16 item) { return (item >> 12) == 1 || (item >> 12) == 3; }

// Compares through aMR_CorrespondFurniture rather than by equal item numbers. A present of 0 means
// there is none, so nothing matches it.
bool is_present(u16 item) {
    const u16 present = mNpc_GetIslandPresentFtr();
    return present != 0 && aMR_CorrespondFurniture(item, present);
}

// Whether some pocket of condition 0 holds an item the test accepts.
template <typename F>
bool carries(const Private_info* p, F accept) {
    if (p == nullptr) return false;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (aQMgr_check_item_cond(p->pocket_cond[i], 0) && p->pockets[i] != 0 && accept(p->pockets[i])) return true;
    }
    return false;
}

// Index of the first empty pocket, or -1 when all are full or there is no player.
s32 empty_pocket(const Private_info* p) {
    for (s32 i = 0; p != nullptr && i < mPr_POCKETS_NUM; i++) {
        if (p->pockets[i] == 0) return i;
    }
    return -1;
}

s32 own_memory(const Private_info* p) {
    const Animal_info* a = island_villager();
    if (a == nullptr || p == nullptr) return -1;
    return mNpc_GetAnimalMemoryIdx(&p->personal_id, a->memory, ANIMAL_MEMORY_NUM);
}

// The present's checks 2-4: a present with a recorded giver who has a
// memory record, an empty pocket for it; whose giver is or is not the player.
bool present_to_hand(const Private_info* p, bool giver_is_player, s32* out) {
    const Animal_info* a = island_villager();
    if (a == nullptr || p == nullptr || !mNpc_CheckIslandPresentFtrIs()) return false;
    const Personal_id* giver = mNpc_GetIslandPresentFtrPersonalID();
    const s32 slot = empty_pocket(p);
    if (giver == nullptr || slot < 0) return false;
    if ((mPr_CheckCmpPersonalID(giver, &p->personal_id) != 0) != giver_is_player) return false;
    if (mNpc_GetAnimalMemoryIdx(giver, a->memory, ANIMAL_MEMORY_NUM) < 0) return false;
    *out = slot;
    return true;
}

void set_memory_free_str(const Animal_memory* m) {
    mMsg_Set_free_str(window(), 0, m->player.player_name,
                      mMsg_Get_Length_String(m->player.player_name, PLAYER_NAME_LEN));
    mMsg_Set_free_str(window(), 1, m->player.land_name, mMsg_Get_Length_String(m->player.land_name, LAND_NAME_LEN));
}

// The island steps other than the first two. The common free strings and
// the word-ending editor need the villager's record; without one the talk
// goes on waiting for its message's orders.
void wait_order(Quest_manager_actor* m) {
    m->wait_kind = aQMgr_WAIT_DEMO_ORDER;
    m->talk_step = 1;
}

// Hides the message window and locks it, then lets the given step run once it has gone. The step
// that follows has to open a submenu or bring the window back.
void close_then(Quest_manager_actor* m, u8 step) {
    mMsg_Set_LockContinue(window());
    mMsg_request_main_disappear_wait_type2(window());
    m->wait_kind = aQMgr_WAIT_MSG_DISAPPEAR;
    m->talk_step = step;
}

// A letter the villager keeps, shown: unpacked into the talk's own letter
// record (the island's, not the normal talk's) and read on the board as a
// letter handed over.
void island_open_letter(Quest_manager_actor* m) { aQMgr_show_kept_letter(m, &m->mail, 4); }

void island_open_gobi(Quest_manager_actor* m) {
    Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
    if (a == nullptr || m->submenu == nullptr) {
        // The window was hidden and locked on the way to this step, so it is unlocked and shown
        // again here; otherwise the talk would wait on a message nobody can advance.
        mMsg_Unset_LockContinue(window());
        mMsg_request_main_appear_wait_type1(window());
        wait_order(m);
        return;
    }
    mSM_open_submenu_new(m->submenu, 4, 2, 0, a->word_ending);
    m->wait_kind = aQMgr_WAIT_HAND_ITEM;
    m->talk_step = 3;
}

void island_control_animal_info(Quest_manager_actor* m) {
    // Value 1 closes the window and goes on to step 7, the word-ending editor. Any other value
    // resets the remove number to 255 and has it chosen afresh.
    if (m->order.value == 1) {
        close_then(m, 7);
        return;
    }
    Save_Set(remove_animal_no, 255);
    mNpc_SetRemoveAnimalNo(&Save_Get(remove_animal_no), Save_Get(animals), 255);
}

void island_common_free_str(Quest_manager_actor* m) {
    if (mNpc_NpcAnimalInfo(*m->client) == nullptr) return;
    aQMgr_island_set_free_str(m);
}

}  // namespace

// Only the low four bits of a pocket's condition are compared; the upper bits are ignored.
s32 aQMgr_check_item_cond(u8 cond, s32 wanted) { return (cond & 0xF) == wanted ? 1 : 0; }

// ---- the ten furniture checks

s32 aQMgr_check_trade_0(Quest_manager_actor*, Private_info* p, s32*) {
    return carries(p, [](u16 item) {
        return is_ftr(item) && mNpc_CheckFtrIsIslandBestFtr(item) && mNpc_CheckIslandNpcRoomFtrItemNo_keep(item) &&
               !is_present(item);
    });
}

// The counterpart of check 0 for the island's normal furniture, with the added condition that the
// shop category search does not find the item.
s32 aQMgr_check_trade_1(Quest_manager_actor*, Private_info* p, s32*) {
    return carries(p, [](u16 item) {
        return is_ftr(item) && !mSP_SearchItemCategoryPriority(item, 0, 15, nullptr) && !is_present(item) &&
               mNpc_CheckFtrIsIslandNormalFtr(item) && mNpc_CheckIslandNpcRoomFtrItemNo_keep(item);
    });
}

// Check 3 with a price: the player needs more than 3000, so exactly 3000 fails. The pocket index
// passed out is the empty one meant for the present.
s32 aQMgr_check_trade_2(Quest_manager_actor*, Private_info* p, s32* out) {
    s32 slot;
    if (p == nullptr || p->money <= 3000 || !present_to_hand(p, false, &slot)) return 0;
    *out = slot;
    return 1;
}

s32 aQMgr_check_trade_3(Quest_manager_actor*, Private_info* p, s32* out) {
    s32 slot;
    if (!present_to_hand(p, false, &slot)) return 0;
    *out = slot;
    return 1;
}

// Differs from check 3 only in that the giver must be the player being talked to.
s32 aQMgr_check_trade_4(Quest_manager_actor*, Private_info* p, s32* out) {
    s32 slot;
    if (!present_to_hand(p, true, &slot)) return 0;
    *out = slot;
    return 1;
}

// The player plays no part here: it draws one of the best furniture items and fails when that draw
// is not furniture or is the stored present.
s32 aQMgr_check_trade_5(Quest_manager_actor*, Private_info*, s32*) {
    const u16 item = mNpc_GetRandomBestFtr();
    return is_ftr(item) && !is_present(item) ? 1 : 0;
}

s32 aQMgr_check_trade_6(Quest_manager_actor*, Private_info* p, s32*) {
    if (p == nullptr) return 0;
    u16 item = 0;
    return mNpc_GetOtherBestFtr(&p->personal_id, &item, mNpc_GetIslandPresentFtr()) != nullptr ? 1 : 0;
}

s32 aQMgr_check_trade_7(Quest_manager_actor*, Private_info* p, s32*) {
    if (p == nullptr) return 0;
    const u16 item = mNpc_GetPlayerBestFtr(&p->personal_id, mNpc_GetIslandPresentFtr());
    return is_ftr(item) && island_villager() != nullptr && own_memory(p) >= 0 ? 1 : 0;
}

// Items 0x2400 to 0x24FF are clothes. What the villager already wears does not count.
s32 aQMgr_check_trade_8(Quest_manager_actor*, Private_info* p, s32*) {
    const Animal_info* a = island_villager();
    if (a == nullptr) return 0;
    return carries(p, [a](u16 item) { return (item >> 8) == 0x24 && item != a->cloth; });
}

s32 aQMgr_check_trade_9(Quest_manager_actor* m, Private_info* p, s32* out) {
    return mNpc_GetIslandFurniture() != 0 && aQMgr_check_trade_0(m, p, out) ? 1 : 0;
}

namespace {

typedef s32 (*check_proc_t)(Quest_manager_actor*, Private_info*, s32*);
// The position is the check number and also the offset of its message, so the order has to match
// the message blocks and idx_table.
const check_proc_t check_proc[10] = {
    aQMgr_check_trade_0, aQMgr_check_trade_1, aQMgr_check_trade_2, aQMgr_check_trade_3, aQMgr_check_trade_4,
    aQMgr_check_trade_5, aQMgr_check_trade_6, aQMgr_check_trade_7, aQMgr_check_trade_8, aQMgr_check_trade_9,
};

// Starts from -1 so that only checks that found an empty pocket change free_idx in the normal
// talk's shared record.
s32 run_check(Quest_manager_actor* m, Private_info* p, s32 b) {
    s32 free_idx = -1;
    const s32 ok = check_proc[b](m, p, &free_idx);
    if (ok && free_idx >= 0) aQMgr_get_normal_info()->free_idx = free_idx;
    return ok;
}

}  // namespace

// ---- deciders

s32 aQMgr_decide_ftr_msg_no(Quest_manager_actor* m, s32 looks) {
    Private_info* p = player();
    if (p == nullptr) return -1;
    const s32 base = of_looks(l_island_ftr_msg, looks);
    s32 b;
    if (!mNpc_GetIslandCheckFtrMsg()) {
        // The flag is set before check 0 is run, so the forced first try happens once even when
        // the player carries nothing suitable.
        mNpc_SetIslandCheckFtrMsg(1);
        b = 0;
    } else {
        b = idx_table[draw(6)];
    }
    if (run_check(m, p, b)) return base + b;
    b = idx_table[6 + draw(4)];
    if (!run_check(m, p, b)) return -1;
    // When check 5 passes but the player already carries one of the best items, the message for
    // check 0 is used instead.
    if (b == 5 && run_check(m, p, 0)) return base;
    return base + b;
}

namespace {

// Up to three bits from a random one on: the first set one, or -1.
template <typename F>
s32 action_bit(F is_set) {
    // Only three neighbouring bits are looked at, wrapping from 31 to 0: a start of 30 tests 30,
    // 31 and 0. The result can thus be -1 although other bits are set, which leaves room for
    // another topic.
    s32 r = draw(32);
    for (s32 t = 0; t < 3; t++) {
        if (is_set(1u << r)) return r;
        r = (r + 1) % 32;
    }
    return -1;
}

}  // namespace

// The bit number is the message offset, so every recorded action has its own line in each looks'
// block.
s32 aQMgr_decide_player_msg_no(Quest_manager_actor*, s32 looks) {
    const s32 r = action_bit([](u32 mask) { return mISL_CheckNowPlayerAction(mask) != 0; });
    return r < 0 ? -1 : of_looks(l_island_player_msg, looks) + r;
}

// Picks evenly among the records that are in use and belong to somebody else; with letter set, bit
// 0 of flags must be set too. The first pass counts them and the second walks to the one drawn.
Animal_memory* aQMgr_get_other_memory(Animal_memory* memories, s32 count, const Private_info* p, s32 letter) {
    if (memories == nullptr || p == nullptr) return nullptr;
    auto fits = [&](const Animal_memory& m) {
        if (mNpc_CheckFreeAnimalMemory(&m) || mPr_CheckCmpPersonalID(&m.player, &p->personal_id)) return false;
        return !letter || (m.flags & 1);
    };
    s32 n = 0;
    for (s32 i = 0; i < count; i++) n += fits(memories[i]);
    if (n == 0) return nullptr;
    s32 k = draw(n);
    for (s32 i = 0; i < count; i++) {
        // k goes down only on records that fit, because the left side of the test is evaluated
        // first.
        if (fits(memories[i]) && k-- == 0) return &memories[i];
    }
    return nullptr;
}

s32 aQMgr_decide_other_player_msg_no(Quest_manager_actor*, s32 looks) {
    Animal_info* a = island_villager();
    const Private_info* p = player();
    if (a == nullptr || p == nullptr) return -1;
    const Animal_memory* other = aQMgr_get_other_memory(a->memory, ANIMAL_MEMORY_NUM, p, 0);
    if (other == nullptr) return -1;
    const s32 r = action_bit([other](u32 mask) { return (other->action_talk & mask) != 0; });
    if (r < 0) return -1;
    // The names are set only once a line is certain, so a failed attempt does not overwrite the
    // free strings.
    set_memory_free_str(other);
    return of_looks(l_island_other_player_msg, looks) + r;
}

// Chooses between asking for a letter, showing the player's own and showing another player's. The
// chosen record and letter go into the normal info, where the later letter steps find them.
// Without a record of the current player there is no letter topic.
s32 aQMgr_decide_mail_msg_no(Quest_manager_actor* m, s32 looks) {
    Animal_memory* own = m->memory != nullptr ? *m->memory : nullptr;
    if (own == nullptr) return -1;
    Normal_info* info = aQMgr_get_normal_info();
    const s32 base = of_looks(l_island_mail_msg, looks);
    s32 msg = -1;
    switch (draw(3)) {
    case 0:
        // Unlike the next case, this one does not set the letter flag itself; it is set in
        // aQMgr_talk_normal_open_letter_to_write, once the player really gets to write.
        if (mNpc_GetIslandGetLetter()) return -1;
        info->memory = own;
        info->mail = &own->mail;
        msg = base;
        break;
    case 1:
        if (mNpc_GetIslandGetLetter() || !(own->flags & 1)) return -1;
        info->memory = own;
        info->mail = &own->mail;
        mNpc_SetIslandGetLetter(1);
        msg = base + 1;
        break;
    default: {
        Animal_info* a = island_villager();
        if (a == nullptr || player() == nullptr) return -1;
        Animal_memory* other = aQMgr_get_other_memory(a->memory, ANIMAL_MEMORY_NUM, player(), 1);
        if (other == nullptr) return -1;
        info->memory = other;
        info->mail = &other->mail;
        msg = base + 2;
        break;
    }
    }
    set_memory_free_str(info->memory);
    return msg;
}

s32 aQMgr_decide_normal_msg_no_island(Quest_manager_actor*, s32 looks) {
    const s32 base = of_looks(l_island_normal_msg, looks);
    s32 msg = base + mQst_GetRandom(10);
    if (msg == oldMsg) {
        msg = base + mQst_GetRandom(9);
        if (msg == oldMsg) msg++;
    }
    oldMsg = msg;
    return msg;
}

// ---- steps

void aQMgr_talk_island_select_talk(Quest_manager_actor* m) {
    const s32 looks = mNpc_GetNpcLooks(*m->client);
    m->mail_memory = nullptr;
    mMsg_Unset_LockContinue(window());
    aQMgr_init_normal_info();
    wait_order(m);
    island_common_free_str(m);
    s32 msg = -1;
    if (!mNpc_GetIslandCheckFtrMsg()) msg = aQMgr_decide_ftr_msg_no(m, looks);
    if (msg == -1) {
        s32 r = draw(100);
        if (r > 99) r = 99;
        // Walks the cumulative table: 0-9 is furniture, 10-49 the player's actions, 50-84 another
        // player's, 85-99 letters. A draw of 49 stops at kind 1, and 50 goes on to kind 2.
        s32 kind = 0;
        while (kind < 3 && r >= prob_table[kind]) kind++;
        switch (kind) {
        case 0: msg = aQMgr_decide_ftr_msg_no(m, looks); break;
        case 1: msg = aQMgr_decide_player_msg_no(m, looks); break;
        case 2: msg = aQMgr_decide_other_player_msg_no(m, looks); break;
        default: msg = aQMgr_decide_mail_msg_no(m, looks); break;
        }
        // When no action line was found, furniture gets a try. If that fails too, or a furniture
        // or letter draw failed, a plain line is used, so there is always a message.
        if (msg == -1 && (kind == 1 || kind == 2)) msg = aQMgr_decide_ftr_msg_no(m, looks);
    }
    if (msg == -1) msg = aQMgr_decide_normal_msg_no_island(m, looks);
    m->msg_no = msg;
    mMsg_Set_continue_msg_num(window(), msg);
    mMsg_Set_ForceNext(window());
}

void aQMgr_order_set_calendar(Quest_manager_actor* m) {
    // Strings 11 and 12 take the harvest moon, 13 and 14 the conversion of the fixed date 9/13,
    // and 15 and 16 that of today's date.
    if (m->order.value != 1) return;
    const lbRTC_time& now = common_data.time.now_time;
    aQMgr_set_calendar_free_str_harvestmoon(11, 12);
    aQMgr_set_calendar_free_str(lbRk_ToSeiyouReki, 13, 14, 9, 13);
    aQMgr_set_calendar_free_str(lbRk_ToKyuuReki, 15, 16, now.month, now.day);
}

void aQMgr_order_write_letter(Quest_manager_actor* m) { close_then(m, 8); }

void aQMgr_order_input_data(Quest_manager_actor* m) {
    // Value 2 leads to the letter editor in step 8; every other value leads to step 6, which
    // belongs to the normal talk.
    if (m->order.value == 2) {
        aQMgr_order_write_letter(m);
    } else {
        close_then(m, 6);
    }
}

void aQMgr_talk_island_demo_order(Quest_manager_actor* m) {
    // The default wait is set before the order is handled, because handlers such as close_then
    // replace it with their own step. Setting it afterwards would undo them.
    wait_order(m);
    // The messages post indexes 0-9; another index is passed over.
    const u16 idx = m->order.index;
    switch (idx) {
    case 1: island_control_animal_info(m); break;
    case 2: aQMgr_order_decide_trade_island(m); break;
    case 3: aQMgr_order_trade_island(m); break;
    case 7: aQMgr_order_set_calendar(m); break;
    case 8: aQMgr_order_input_data(m); break;
    default:
        // Indexes without an island handler use the normal talk's procedure. The bound keeps a
        // larger index from reading past that table.
        if (idx < 10) aQMgr_normal_order_proc[idx](m);
        break;
    }
}

void aQMgr_talk_normal_open_letter_to_write(Quest_manager_actor* m) {
    u16 paper_item = 0;
    mSP_SelectRandomItem_New(nullptr, &paper_item, 1, nullptr, 0, 1, 8, 0);
    Mail& mail = m->mail;
    // The letter is cleared first, since everything below fills in only some of its fields.
    mMl_clear_mail(&mail);
    // Remembers whose record the letter belongs to, as left in the normal info by
    // aQMgr_decide_mail_msg_no.
    m->mail_memory = aQMgr_get_normal_info()->memory;
    // Reduces the stationery item to one of 64 designs: 0x2045 becomes 69 % 64 = 5.
    mail.paper = static_cast<u8>((paper_item - 0x2000) % 64);
    const Private_info* p = player();
    if (p != nullptr) {
        mail.from.personal_id = p->personal_id;
        const s32 len = mMsg_Get_Length_String(p->personal_id.player_name, PLAYER_NAME_LEN);
        // The signature takes at most 6 bytes of the name.
        std::memcpy(mail.footer, p->personal_id.player_name, static_cast<size_t>(len > 6 ? 6 : len));
    }
    mail.from.kind = 0;
    std::memcpy(mail.header, l_aqmgr_sakubunn, sizeof l_aqmgr_sakubunn);
    // From here on the first two letter topics are refused while the flag stays set.
    mNpc_SetIslandGetLetter(1);
    if (const Animal_info* a = island_villager()) mMl_set_mail_name_npcinfo(&mail.to, &a->id);
    mail.type = 0;
    mail.header_name_pos = 0;
    mail.letter_kind = 0;
    if (m->submenu != nullptr) mSM_open_submenu_new(m->submenu, 12, 3, -1, &mail);
    m->wait_kind = aQMgr_WAIT_HAND_ITEM;
    m->talk_step = 3;
    mMsg_Set_LockContinue(window());
}

// Steps 3-6 are the normal talk's.
const aQMgr_step_proc aQMgr_island_talk_proc[9] = {
    aQMgr_talk_island_select_talk,
    aQMgr_talk_island_demo_order,
    island_open_letter,
    aQMgr_normal_talk_proc[3],
    aQMgr_normal_talk_proc[4],
    aQMgr_normal_talk_proc[5],
    aQMgr_normal_talk_proc[6],
    island_open_gobi,
    aQMgr_talk_normal_open_letter_to_write,
};
