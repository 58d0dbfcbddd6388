/*
 * Small services for a merchant's talk: taking payment, moving goods into the pockets, filling the
 * message window's string slots and letting the player pick an item from the pocket menu. Pocket
 * and wallet work goes through common_data.now_private, which is checked for null before it is
 * used. A pick has a fixed order: aMRC_open_pockets drops the old result and opens the menu, the
 * caller polls aMRC_pockets_closed, and aMRC_picked then reads the choice. The shared aMRC_visit
 * words are only cleared here.
 */
#include "ac_merchant.h"

#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "player_records/m_kabu_types.h"
#include "field/m_field_conv.h"
#include "frame/m_play.h"
#include "pc_main.h"
#include "submenu/m_submenu.h"

#include <cstring>
#include "player_records/m_private_types.h"

aMRC_visit_words aMRC_visit;

void aMRC_clear_visit_words(void) {
    std::memset(&aMRC_visit, 0, sizeof aMRC_visit);
    // Has to follow the memset, which also covers the id and would overwrite what this clear
    // writes.
    mPr_ClearPersonalID(&aMRC_visit.broker_visitor);
}

aMRC_result aMRC_sell(u16 item, u32 cond, u32 price) {
    Private_info* me = common_data.now_private;
    if (me == nullptr) return aMRC_NO_POCKET;
    const s32 slot = mPr_GetPossessionItemIdx(me, 0);
    if (slot < 0) return aMRC_NO_POCKET;
    // The slot is already known here, so full pockets cost the player nothing. Payment is the last
    // step that can fail, which is why the goods are written only after it.
    if (!mSP_money_check(price) || !mSP_get_sell_price(price)) return aMRC_NO_MONEY;
    mPr_SetPossessionItem(me, slot, item, cond);
    return aMRC_SOLD;
}

bool aMRC_pay_from_wallet(u32 price) {
    Private_info* me = common_data.now_private;
    if (me == nullptr || me->money < price) return false;
    me->money -= price;
    return true;
}

HandOverItem_clip* aMRC_hand_over(void) { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }

void aMRC_set_number_str(s32 slot, u32 value, s32 width) {
    u8 buf[16];
    // The width is held to 1-16 so the digits stay inside buf: a request for 20 characters gives
    // 16.
    if (width < 1) width = 1;
    if (width > static_cast<s32>(sizeof buf)) width = static_cast<s32>(sizeof buf);
    mFont_UnintToString(buf, width, value, width, 0, 0, 0);
    mMsg_Set_free_str(mMsg_Get_base_window_p(), slot, buf, width);
}

u32 aMRC_sunday_price(void) { return Save_Get(kabu_price_schedule).price[0]; }

void aMRC_open_pockets(Game_play* play, s32 mode, bool new2) {
    if (play == nullptr) return;
    // Without this, a menu closed without a choice could let aMRC_picked report the previous item.
    play->submenu.selected_items = nullptr;
    if (new2)
        mSM_open_submenu_new2(&play->submenu, 1, mode, 0, nullptr, 2);
    else
        mSM_open_submenu(&play->submenu, 1, mode, 0);
}

bool aMRC_pockets_closed(Game_play* play) {
    // A missing play counts as closed, so a caller waiting for the menu is not held forever.
    return play == nullptr || (play->submenu.open_flag == 0 && play->submenu.menu_kind == 0);
}

u16 aMRC_picked(Game_play* play, u8* slot) {
    u16 item = 0;
    u8 at = mPr_POCKETS_NUM;
    if (play != nullptr && play->submenu.selected_items != nullptr) {
        item = play->submenu.selected_items[0].item;
        at = play->submenu.selected_items[0].slot;
    }
    if (slot != nullptr) *slot = at;
    return item;
}

bool aMRC_hand_over_idle(void) {
    const HandOverItem_clip* h = aMRC_hand_over();
    return h == nullptr || h->holder == nullptr;
}

void aMRC_set_item_name(s32 slot, u16 item) {
    u8 name[16];
    std::memset(name, ' ', sizeof name);
    mIN_copy_name_str(name, item);
    Msg_window* w = mMsg_Get_base_window_p();
    mMsg_Set_item_str_art(w, slot, name, mMsg_Get_Length_String(name, 10), mIN_get_item_article(item));
}

s32 aMRC_free_slot(void) {
    const Private_info* me = common_data.now_private;
    return me != nullptr ? mPr_GetPossessionItemIdx(me, 0) : -1;
}

void aMRC_set_pocket(s32 slot, u16 item, u32 cond) {
    Private_info* me = common_data.now_private;
    if (me == nullptr || slot < 0 || slot >= mPr_POCKETS_NUM) return;
    mPr_SetPossessionItem(me, slot, item, cond);
}

bool aMRC_give(u16 item, u32 cond) {
    const s32 slot = aMRC_free_slot();
    if (slot < 0) return false;
    aMRC_set_pocket(slot, item, cond);
    return true;
}

void aMRC_log_talk(const Actor* npc, s32 msg) {
    if (npc != nullptr) pc_log("[PC] npc %04X: talk %d\n", (unsigned)npc->fg_name, (int)msg);
}
