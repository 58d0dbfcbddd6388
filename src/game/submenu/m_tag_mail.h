// The letter commands of the tag windows and the letter exchange rules.
#pragma once
#include "m_submenu.h"

struct Tag_Window;

void mTG_open_board_init(Submenu* submenu, Menu_info* info, s32 slot, s32 mode, s32 value);
void mTG_write_proc(Submenu* submenu, Menu_info* info);
void mTG_read_proc(Submenu* submenu, Menu_info* info);
void mTG_rewrite_proc(Submenu* submenu, Menu_info* info);
void mTG_send_proc(Submenu* submenu, Menu_info* info);
void mTG_next_open_proc(Submenu* submenu, Menu_info* info);
void mTG_dump_item_proc(Submenu* submenu, Menu_info* info);
void mTG_dump_mail_proc(Submenu* submenu, Menu_info* info);
void mTG_dump_mail_mark_conf_proc(Submenu* submenu, Menu_info* info);
void mTG_dump_mail_mark_exe_proc(Submenu* submenu, Menu_info* info);

// The marks of letters that may be thrown away: read and without a present.
u16 mTG_dumpable_marks(const Mail* mails, s32 count, u16 marks);
void mTG_change_mail(Mail* a, Mail* b);
// Swaps unless either slot is none (0x7FFF).
void mTG_change_mail2(s16 slot_a, Mail* a, s16 slot_b, Mail* b);
// One exchange of a marked pocket letter A and a marked folder letter K,
// through the free slots B (pockets, before A) and L (folder, before K).
void mTG_change_mail3(s16 a, s16 b, Mail* pa, Mail* pb, s16 k, s16 l, Mail* pk, Mail* pl);
// How many marked letters of each side cannot move for want of room.
void mTG_cpmail_balance(s32 marked_player, s32 marked_folder, s32 free_player, s32 free_folder, s32* stay_player,
                        s32* stay_folder);
// The marks with the first n (lowest slots) cleared.
u32 mTG_unmark_first(u32 marks, s32 count, s32 n);

// Taking the present out of the letter under the cursor into the hand.
void mTG_present_proc(Submenu* submenu, Menu_info* info);

// Marked mailbox letters into the pockets, and taking every letter out.
void mTG_mailbox_change_mail_proc(Submenu* submenu, Menu_info* info);
s32 mTG_check_trans_mail_mark(Submenu* submenu, Menu_info* info, Tag_Window* cursor);
s32 mTG_trans_mail_mark(Submenu* submenu, Menu_info* info, Tag_Window* cursor);
s32 mTG_check_trans_mail(Submenu* submenu, Menu_info* info, Tag_Window* cursor);
s32 mTG_trans_mail(Submenu* submenu, Menu_info* info, Tag_Window* cursor);

// The exchange of marked letters between the pockets and a card folder.
void mTG_cpmail_change_mail_proc(Submenu* submenu, Menu_info* info);
s32 mTG_cpack_change_mail_mark(Submenu* submenu);
void mTG_cpack_change_mail_mark_main(Submenu* submenu);
void mTG_cpack_change_mail_mark_decide(Submenu* submenu);
void mTG_cpack_change_mail_mark_move(Submenu* submenu);

// The inventory window's y for a page: its own when the page is in front.
f32 mIV_get_win_posY(Submenu* submenu, Menu_info* info, s32 page);
