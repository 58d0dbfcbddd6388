// The construct, destruct and set_proc of every menu program and side
// program, as the program tables name them.
#pragma once
#include "m_submenu.h"

#define mSM_PROGRAM_DECL(prefix)               \
    void prefix##construct(Submenu* submenu);  \
    void prefix##destruct(Submenu* submenu);   \
    void prefix##set_proc(Submenu* submenu);

mSM_PROGRAM_DECL(mIV_inventory_ovl_)
mSM_PROGRAM_DECL(mHB_hboard_ovl_)
mSM_PROGRAM_DECL(mTI_timeIn_ovl_)
mSM_PROGRAM_DECL(mLE_ledit_ovl_)
mSM_PROGRAM_DECL(mMP_map_ovl_)
mSM_PROGRAM_DECL(mNT_notice_ovl_)
mSM_PROGRAM_DECL(mRP_repay_ovl_)
mSM_PROGRAM_DECL(mMS_mscore_ovl_)
mSM_PROGRAM_DECL(mBR_birthday_ovl_)
mSM_PROGRAM_DECL(mED_editor_ovl_)
mSM_PROGRAM_DECL(mMB_mailbox_ovl_)
mSM_PROGRAM_DECL(mBD_board_ovl_)
mSM_PROGRAM_DECL(mAD_address_ovl_)
mSM_PROGRAM_DECL(mHW_haniwa_ovl_)
mSM_PROGRAM_DECL(mEE_editEndChk_ovl_)
mSM_PROGRAM_DECL(mWR_warning_ovl_)
mSM_PROGRAM_DECL(mCM_cpmail_ovl_)
mSM_PROGRAM_DECL(mCW_cpwarning_ovl_)
mSM_PROGRAM_DECL(mCE_cpedit_ovl_)
mSM_PROGRAM_DECL(mCL_catalog_ovl_)
mSM_PROGRAM_DECL(mMU_music_ovl_)
mSM_PROGRAM_DECL(mBN_bank_ovl_)
mSM_PROGRAM_DECL(mNW_needlework_ovl_)
mSM_PROGRAM_DECL(mCO_cporiginal_ovl_)
mSM_PROGRAM_DECL(mDE_design_ovl_)
// 1 when the design menu edits the masked cat's face in the trip carriage;
// 0 while it cannot (the face stays blank).
s32 mDE_maskcat_edit_ready(void);
mSM_PROGRAM_DECL(mGB_hbx_ovl_)
mSM_PROGRAM_DECL(mDI_diary_ovl_)
mSM_PROGRAM_DECL(mCD_calendar_ovl_)
mSM_PROGRAM_DECL(mPM_passwordMake_ovl_)
mSM_PROGRAM_DECL(mPC_passwordChk_ovl_)
mSM_PROGRAM_DECL(mAL_alarmIn_ovl_)
mSM_PROGRAM_DECL(mST_shutter_ovl_)
mSM_PROGRAM_DECL(mFL_film_ovl_)

// Side programs.
void mTG_tag_ovl_construct(Submenu* submenu);
void mTG_tag_ovl_destruct(Submenu* submenu);
void mHD_hand_ovl_construct(Submenu* submenu);
void mHD_hand_ovl_destruct(Submenu* submenu);
void mHP_haniwaPortrait_ovl_construct(Submenu* submenu);
void mHP_haniwaPortrait_ovl_destruct(Submenu* submenu);

// The plain menu program: slides in, closes on B or START with nothing
// chosen; a window sets it for the states that have no steps of their own.
void mSM_placeholder_set_proc(Submenu* submenu);
