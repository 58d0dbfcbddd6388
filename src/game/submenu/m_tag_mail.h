// The letter commands of the tag windows and the letter exchange rules.
#pragma once
#include "m_submenu.h"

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
