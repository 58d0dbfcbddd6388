// The tag windows' side of the catalog: deciding on a row (the order
// command), deciding on a page tab or pressing the page-change button (the
// page change), and the page tab's name tag.
#include "m_catalog_ovl.h"
#include "m_hand_ovl.h"
#include "m_tag_catalog.h"
#include "m_tag_ovl.h"

#include "message/m_font.h"
#include "sound/s_audio.h"
#include "villagers/m_mail.h"

#include <cstring>

s32 mTG_select_tag_decide_catalog(Submenu* submenu, Menu_info*, Tag_Window*) {
    return mCL_cursor_item(submenu) != 0 ? 41 : 0;  // mTG_order_item
}

s32 mTG_select_tag_decide_catalog_wchange(Submenu* submenu, Menu_info*, Tag_Window* tag) {
    if (!mCL_change_category(submenu, tag->row)) return 0;
    Hand_Overlay* hand = submenu->overlay->hand_ovl;
    if (hand != nullptr && hand->hand_off_proc != nullptr) hand->hand_off_proc(submenu);
    submenu->overlay->tag_ovl->name_wait = static_cast<s16>(mTG_get_item_name_wait_time(tag));
    sAdo_SysTrgStart(1052);
    return 0;
}

void mTG_move_change_catalog(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    const Catalog_Overlay* cl = mCL_get_catalog(submenu);
    if (cl == nullptr || !mTG_check_hand_condition(submenu)) return;
    tag->row = (cl->category + 1) % mCL_CATEGORY_NUM;
    mTG_select_tag_decide_catalog_wchange(submenu, info, tag);
    mTG_init_tag_data(submenu, mTG_TABLE_CATALOG, 0, 0, 0, 0.0f, 0.0f);
}

void mTG_init_tag_data_catalog_win(Submenu* submenu, s32 page) {
    Tag_Window* tag = &submenu->overlay->tag_ovl->tags[0];
    if (page < 0 || page >= mCL_CATEGORY_NUM) {
        tag->arrow = 0;
        return;
    }
    tag->name_style = 0;
    const u8* name = mTG_catalog_str + page * 6;
    mTG_strcpy(tag->line0, reinterpret_cast<const char*>(name), mTG_LINE_LEN, 6);
    const s32 width = mFont_GetStringWidth(name, mMl_strlen(name, 6, ' '), 1);
    mTG_set_tag_win_scale_p(tag, 0, static_cast<f32>(width), 0.0f);
    // The tabs stand at the right edge: the name always opens to the left.
    tag->win_ofs[0] = -tag->win_ofs[0];
    tag->arrow = 2;
    submenu->overlay->tag_ovl->name_wait = static_cast<s16>(mTG_get_item_name_wait_time(tag));
}
