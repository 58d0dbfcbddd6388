// The normal talk's steps and the orders its messages post: after the first
// step has started the message, the message drives the talk, and each order
// (an index and a value from the demo order table) changes a record, runs a
// trade, shows a letter, opens a submenu for the player's input or sets the
// message's strings. Also the entry steps of the snow-hut, group, summer-camp
// and villager-initiated conversations.
#include "ac_quest_manager.h"

#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player_records/m_private.h"
#include "save/start_neighbours.h"
#include "services/lb_rtc.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "frame/play_neighbours.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

Msg_window* window() { return mMsg_Get_base_window_p(); }

// Step 1 is aQMgr_talk_normal_demo_order in the step table, so the talk goes round between waiting
// for an order and handling it.
void wait_order(Quest_manager_actor* m) {
    m->wait_kind = aQMgr_WAIT_DEMO_ORDER;
    m->talk_step = 1;
}

// The window closes first; the step that follows opens a submenu.
void close_then(Quest_manager_actor* m, u8 step) {
    // The lock goes on before the window is asked to disappear, so the message can't run on while
    // it is hidden. aQMgr_talk_normal_open_msg takes the lock off again.
    mMsg_Set_LockContinue(window());
    mMsg_request_main_disappear_wait_type2(window());
    m->wait_kind = aQMgr_WAIT_MSG_DISAPPEAR;
    m->talk_step = step;
}

// Gives -1 when there is no current player as well as when every pocket is full, so callers can't
// tell the two apart.
s32 first_empty_pocket() {
    const Private_info* p = common_data.now_private;
    if (p == nullptr) return -1;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (p->pockets[i] == 0) return i;
    }
    return -1;
}

// ---- orders ---------------------------------------------------------------------

void aQMgr_order_change_roof_color(Quest_manager_actor* m) {
    const u16 v = m->order.value;
    // Orders count colours from 1 and the house counts from 0: value 16 gives 15, while 0 or 17
    // falls back to colour 0.
    const u8 colour = v >= 1 && v <= 16 ? static_cast<u8>(v - 1) : 0;
    if (common_data.player_no > 3) return;
    const Private_info* p = common_data.now_private;
    // The mask keeps the house index within 0 to 3 whatever the lookup returns.
    Home_info& home = Save_Get(homes)[mHS_get_arrange_idx(common_data.player_no) & 3];
    home.roof_color = colour;
    // With flag 0x200 set, only the current colour changes and next_roof_color keeps its earlier
    // value.
    if (p == nullptr || (p->state_flags & 0x200) == 0) home.next_roof_color = colour;
}

void aQMgr_order_change_gobi(Quest_manager_actor* m) { close_then(m, 7); }

void aQMgr_order_cancel_remove(Quest_manager_actor*) {
    // The one who just changed its mind is not asked again.
    const u8 before = Save_Get(remove_animal_no);
    // The old number must be read before this line overwrites it, because the new choice below
    // needs it.
    Save_Set(remove_animal_no, 255);
    mNpc_SetRemoveAnimalNo(&Save_Get(remove_animal_no), Save_Get(animals), before);
}

void aQMgr_control_animal_info(Quest_manager_actor* m) {
    // Only value 1 leads to the word-ending submenu. Every other value, 0 included, cancels the
    // move.
    if (m->order.value == 1) {
        aQMgr_order_change_gobi(m);
    } else {
        aQMgr_order_cancel_remove(m);
    }
}

void aQMgr_order_fluctuation_friendship(Quest_manager_actor* m) {
    const s32 v = m->order.value;
    // Values above 100 encode a loss: 5 gives +5, 100 gives +100 and 103 gives -3.
    const s32 change = v <= 100 ? v : 100 - v;
    if (m->memory != nullptr && *m->memory != nullptr) mNpc_AddFriendship(*m->memory, change);
}

// Step 12 brings the message back and then calls the NPC clip's actor change for the group talk.
void aQMgr_order_change_npc(Quest_manager_actor* m) { close_then(m, 12); }

void aQMgr_order_call_sub_func(Quest_manager_actor* m) {
    if (m->order.value == 2) {
        aQMgr_order_change_npc(m);
        return;
    }
    const lbRTC_time& now = common_data.time.now_time;
    // Together the three calls fill strings 11 to 16, two for each date. The second passes the
    // fixed month 9 and day 13 where the third passes today's.
    aQMgr_set_calendar_free_str_harvestmoon(11, 12);
    aQMgr_set_calendar_free_str(lbRk_ToSeiyouReki, 13, 14, 9, 13);
    aQMgr_set_calendar_free_str(lbRk_ToKyuuReki, 15, 16, now.month, now.day);
}

void aQMgr_order_input_birthday(Quest_manager_actor* m) { close_then(m, 6); }

}  // namespace

// The order's index picks the entry, so the positions are fixed. The length 10 is repeated as the
// bound in aQMgr_talk_normal_demo_order and must change with it.
const aQMgr_step_proc aQMgr_normal_order_proc[10] = {
    aQMgr_order_change_roof_color,      aQMgr_control_animal_info, aQMgr_order_decide_trade,
    aQMgr_order_trade,                  aQMgr_order_show_letter,   aQMgr_order_fluctuation_friendship,
    aQMgr_order_play_memory_melody,     aQMgr_order_call_sub_func, aQMgr_order_input_birthday,
    aQMgr_order_set_string,
};

namespace {

// ---- steps ------------------------------------------------------------------------

void aQMgr_talk_normal_demo_order(Quest_manager_actor* m) {
    // This has to run before the order. An order such as aQMgr_order_input_birthday sets its own
    // wait and step, which a later wait_order would overwrite.
    wait_order(m);
    // An order the table does not know is passed over.
    const u16 idx = m->order.index;
    if (idx >= 10) return;
    aQMgr_normal_order_proc[idx](m);
}

void aQMgr_talk_normal_open_msg(Quest_manager_actor* m) {
    mMsg_Unset_LockContinue(window());
    mMsg_Set_ForceNext(window());
    mMsg_request_main_appear_wait_type1(window());
    wait_order(m);
}

// The message stays locked while the item changes hands. Step 5 afterwards only puts the talk back
// to waiting for orders.
void aQMgr_talk_normal_give_item(Quest_manager_actor* m) {
    aQMgr_talk_common_proc(m, 6);
    mMsg_Set_LockContinue(window());
    m->wait_kind = aQMgr_WAIT_ITEM;
    m->talk_step = 5;
}

void aQMgr_talk_normal_to_wait_order(Quest_manager_actor* m) { wait_order(m); }

void aQMgr_talk_normal_open_birthday(Quest_manager_actor* m) {
    if (m->submenu != nullptr) mSM_open_submenu(m->submenu, 9, 0, 0);
    m->wait_kind = aQMgr_WAIT_HAND_ITEM;
    m->talk_step = 3;
}

// The submenu gets the villager's own word_ending, so it isn't opened when the villager has no
// record. Step 3 shows the message again afterwards.
void aQMgr_talk_normal_open_gobi(Quest_manager_actor* m) {
    Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
    if (m->submenu != nullptr && a != nullptr) mSM_open_submenu_new(m->submenu, 4, 2, 0, a->word_ending);
    m->wait_kind = aQMgr_WAIT_HAND_ITEM;
    m->talk_step = 3;
}

void aQMgr_talk_normal_kamakura_hello(Quest_manager_actor* m) {
    m->mail_memory = nullptr;
    aQMgr_init_normal_info();
    wait_order(m);
}

void aQMgr_talk_normal_kamakura(Quest_manager_actor* m) {
    aQMgr_talk_normal_kamakura_hello(m);
    aQMgr_normal_set_free_str(m);
    // Stored after the greeting step, because that step initialises the record this index goes
    // into.
    aQMgr_get_normal_info()->free_idx = first_empty_pocket();
}

void aQMgr_talk_normal_open_msg_group(Quest_manager_actor* m) {
    aQMgr_talk_normal_open_msg(m);
    // Both the clip and its function pointer may be null, in which case the message simply
    // reappears without an actor change.
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (clip != nullptr && clip->group_talk_chg_actor != nullptr) clip->group_talk_chg_actor();
}

void aQMgr_talk_normal_aitekara(Quest_manager_actor* m) {
    aQMgr_talk_normal_kamakura_hello(m);
    aQMgr_normal_set_free_str(m);
}

}  // namespace

// talk_step indexes this table. The steps above set 1, 3, 5, 6, 7 and 12 as plain numbers, so
// moving an entry means changing them too.
const aQMgr_step_proc aQMgr_normal_talk_proc[16] = {
    aQMgr_talk_normal_select_talk,      // 0
    aQMgr_talk_normal_demo_order,       // 1
    aQMgr_talk_normal_open_letter,      // 2
    aQMgr_talk_normal_open_msg,         // 3
    aQMgr_talk_normal_give_item,        // 4
    aQMgr_talk_normal_to_wait_order,    // 5
    aQMgr_talk_normal_open_birthday,    // 6
    aQMgr_talk_normal_open_gobi,        // 7
    aQMgr_talk_normal_kamakura_hello,   // 8
    aQMgr_talk_normal_kamakura,         // 9
    aQMgr_talk_normal_kamakura_hello,   // 10 the group's greeting
    aQMgr_talk_normal_kamakura_hello,   // 11 the group
    aQMgr_talk_normal_open_msg_group,   // 12
    aQMgr_talk_normal_kamakura_hello,   // 13 the summer camp's greeting
    aQMgr_talk_normal_kamakura,         // 14 the summer camp
    aQMgr_talk_normal_aitekara,         // 15
};
