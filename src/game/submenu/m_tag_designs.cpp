// The commands of the needlework window's tags: choosing a design slot for
// the opener, wearing a design or holding it as an umbrella, the choice
// chains of those commands, and the start of the exchange of marked own and
// card designs.
#include "m_cporiginal_ovl.h"
#include "m_hand_ovl.h"
#include "m_needlework_ovl.h"
#include "m_tag_ovl.h"

#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"

namespace {

enum {
    kSelStickMyRoom = 58,
    kSelStickOtherRoom = 59,
    kSelPut = 60,
    kSelPattern = 61,
    kSrcNeedlework = 27,
    kWarnNoPocket = 14,
    kWornDesign = 0xFE23,
    kDesignUmbrella = 0x2224
};

Tag_Overlay* tag_of(Submenu* submenu) { return submenu->overlay->tag_ovl; }
s32 cursor_slot(Submenu* submenu) { return mTG_get_table_idx(&tag_of(submenu)->tags[0]); }

u8 image_no(Submenu* submenu) { return static_cast<u8>(mNW_get_image_no(submenu, cursor_slot(submenu)) & 7); }

bool has_empty_pocket(const Private_info* priv) { return mPr_GetPossessionItemIdx(priv, 0) >= 0; }

// The hand takes the item over to the player figure.
void hand_to_player(Submenu* submenu, u16 item) {
    Hand_Overlay* hand = submenu->overlay->hand_ovl;
    if (hand == nullptr) return;
    hand->next_act = mHD_ACT_SASU2;
    hand->item = item;
    hand->src_table = kSrcNeedlework;
}

s32 mark_count(u16 bits, s32 n) {
    s32 c = 0;
    for (s32 i = 0; i < n; i++) c += (bits >> i) & 1;
    return c;
}

// Clears marks from the highest place down until `keep` are left.
u16 keep_lowest(u16 bits, s32 n, s32 keep) {
    for (s32 i = n - 1; i >= 0 && mark_count(bits, n) > keep; i--) bits = static_cast<u16>(bits & ~(1u << i));
    return bits;
}

}  // namespace

void mTG_nw_select_this_proc(Submenu* submenu, Menu_info* info) {
    submenu->selected_list[0].item = 0xFFFF;
    submenu->selected_list[0].slot = static_cast<u8>(cursor_slot(submenu));
    submenu->selected_count = 1;
    mTG_close_window(submenu, info, 1);
}

void mTG_nw_st_umbrella_proc(Submenu* submenu, Menu_info* info) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    const u16 equip = priv->equip;
    const bool design_umbrella = equip >= kDesignUmbrella && equip <= kDesignUmbrella + 7;
    if (!has_empty_pocket(priv) && equip != 0 && !design_umbrella) {
        mTG_open_warning_window(submenu, info, kWarnNoPocket);
        return;
    }
    hand_to_player(submenu, static_cast<u16>(kDesignUmbrella + image_no(submenu)));
    mTG_return_tag_init(submenu, 0, 0);
    submenu->overlay->pl_change_req = 1;
    if (submenu->overlay->hand_ovl != nullptr) submenu->overlay->hand_ovl->wait_timer = 14;
    sAdo_SysTrgStart(94);
}

void mTG_nw_st_wear_proc(Submenu* submenu, Menu_info* info) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    if (!has_empty_pocket(priv) && priv->cloth != kWornDesign) {
        mTG_open_warning_window(submenu, info, kWarnNoPocket);
        return;
    }
    hand_to_player(submenu, kWornDesign);
    mTG_return_tag_init(submenu, 0, 0);
    submenu->overlay->pl_change_req = 2;
    sAdo_SysTrgStart(284);
}

void mTG_stick_select_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    mTG_chg_tag_func2(submenu, info, &tag->tags[tag->sel_tag], kSelPattern);
    sAdo_SysTrgStart(51);
}

void mTG_next_open_needlework_sel_stick_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    const s32 scene = Save_Get(scene_no);
    const bool field_room = (mFI_GetFieldId() & 0xF000) == 0x1000;
    const bool own_room = field_room && (scene == 47 || scene < 42 || scene > 45);
    mTG_chg_tag_func2(submenu, info, &tag->tags[tag->sel_tag], own_room ? kSelStickMyRoom : kSelStickOtherRoom);
    sAdo_SysTrgStart(51);
}

void mTG_next_open_needlework_sel_put_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    mTG_chg_tag_func2(submenu, info, &tag->tags[tag->sel_tag], kSelPut);
    sAdo_SysTrgStart(51);
}

void mTG_change_original_proc(Submenu* submenu, Menu_info*) {
    Tag_Overlay* tag = tag_of(submenu);
    Needlework_Overlay* nw = submenu->overlay->needlework_ovl;
    Cporiginal_Overlay* co = submenu->overlay->cporiginal_ovl;
    const u16 nw_marks = nw != nullptr ? nw->mark_bits : 0;
    const u16 co_marks = co != nullptr ? co->marks : 0;
    const s32 n = mark_count(nw_marks, 8), c = mark_count(co_marks, 12);
    if (n == 0 || c == 0) {
        sAdo_SysTrgStart(4106);
    } else {
        const s32 pairs = n < c ? n : c;
        tag->orig_mask_nw = keep_lowest(nw_marks, 8, pairs);
        tag->orig_mask_co = keep_lowest(co_marks, 12, pairs);
        tag->orig_count_nw = 8;
        tag->orig_count_co = 12;
        tag->orig_state = 1;
        sAdo_SysTrgStart(2);
    }
    if (nw != nullptr) nw->mark_bits = 0;
    if (co != nullptr) co->marks = 0;
    mTG_return_tag_init(submenu, 0, 0);
}

void mTG_cp_data_delete_proc(Submenu*, Menu_info*) {}
