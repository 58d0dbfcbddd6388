// The decide handlers of the card folders' slots: a folder tab brings its
// folder to the front, a title opens the editor on the folder's name, and a
// design slot offers the exchange when it is marked.
#include "m_cpmail_ovl.h"
#include "m_cporiginal_ovl.h"
#include "m_editor_ovl.h"
#include "m_hand_ovl.h"
#include "m_needlework_ovl.h"
#include "m_tag_ovl.h"

#include "sound/s_audio.h"

namespace {

// Each handler answers the press on its kind of slot with the tag kind to open next. Folder tabs
// and titles do their work directly and return 0, while design slots return a command kind that
// depends on the slot's mark.
constexpr s32 kSeFolder = 1052, kKindChangeOriginal = 69, kTitleWidth = 120;

void hand_off(Submenu* submenu) {
    Hand_Overlay* hand = submenu->overlay->hand_ovl;
    if (hand != nullptr && hand->hand_off_proc != nullptr) hand->hand_off_proc(submenu);
}

}  // namespace

s32 mTG_select_tag_decide_cpmail_wchange(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    Cpmail_Overlay* cm = submenu->overlay->cpmail_ovl;
    const s32 folder = tag->row;
    // order[0] is the folder in front, so choosing it again changes nothing and makes no sound.
    if (cm == nullptr || folder < 0 || folder >= mCM_FOLDER_NUM || folder == cm->order[0]) return 0;
    mTG_mark_main_CLR(submenu, info);
    // Marks belong to the folder that was in front and must not carry over to the new one.
    cm->marks = 0;
    cm->folder = static_cast<u8>(folder);
    cm->change_timer = 40;
    hand_off(submenu);
    sAdo_SysTrgStart(kSeFolder);
    return 0;
}

s32 mTG_select_tag_decide_cporiginal_wc(Submenu* submenu, Menu_info*, Tag_Window* tag) {
    // The order of the tests matters: mCO_change_up_folder performs the change, so it must not run
    // for the folder already on top.
    if (tag->row == mCO_top_folder(submenu) || !mCO_change_up_folder(submenu, tag->row)) return 0;
    hand_off(submenu);
    sAdo_SysTrgStart(kSeFolder);
    mCO_clear_mark_flg(submenu);
    return 0;
}

s32 mTG_select_tag_decide_cpmail_title(Submenu* submenu, Menu_info* info, Tag_Window*) {
    Cpmail_Overlay* cm = submenu->overlay->cpmail_ovl;
    if (cm == nullptr || cm->save == nullptr) return 0;
    // The editor receives the saved name's own buffer, not a copy made here.
    mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, mED_KIND_TITLE, mCM_FOLDER_NAME_LEN,
                          cm->save->folder_name[cm->order[0] & 7], kTitleWidth);
    // This menu waits while the editor is open.
    info->proc_status = mSM_OVL_PROC_WAIT;
    hand_off(submenu);
    return 0;
}

s32 mTG_select_tag_decide_cporiginal_ti(Submenu* submenu, Menu_info* info, Tag_Window*) {
    u8* name = mCO_get_folder_name(submenu, mCO_top_folder(submenu));
    if (name == nullptr) return 0;
    mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, mED_KIND_TITLE, mCO_FOLDER_NAME_LEN, name, kTitleWidth);
    info->proc_status = mSM_OVL_PROC_WAIT;
    return 0;
}

s32 mTG_select_tag_decide_cporiginal(Submenu* submenu, Menu_info*, Tag_Window* tag) {
    return mCO_check_mark_flg(submenu, mTG_get_table_idx(tag)) ? kKindChangeOriginal : mTG_KIND_CATCH;
}

s32 mTG_select_tag_decide_cporiginal_nw(Submenu* submenu, Menu_info*, Tag_Window* tag) {
    return mNW_check_mark_flg(submenu, mTG_get_table_idx(tag)) ? kKindChangeOriginal : mTG_KIND_CATCH;
}
