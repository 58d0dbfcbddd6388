// The letter record every letter of the game uses, the mailboxes, the
// system letters put into them, and the key-word check of letter texts.
#pragma once
#include "villagers/m_mail_types.h"
#include "pc_types.h"
#include "player_records/m_personal_id.h"

// Offers two groups of calls: one handles Mail records with byte text, the other rates 16-bit text
// by its key words. The send calls return 0 when a letter was not taken, while the slot and
// address searches return -1 for no match. Calls taking a Mail pointer build the letter in the
// caller's record; the shorter ones use a shared record.
s32 mMl_strlen(const u8* str, s32 n, u8 fill);
s32 mMl_strlen2(s32* found, const u8* str, s32 n, u8 stop);
s32 mMl_strlenW(const u16* str, s32 n, u16 fill);
void mMlW_clear_buf(u16* buf, s32 count, u16 value);

void mMl_clear_mail(Mail* mail);
void mMl_clear_mail_header(Mail* mail);
void mMl_clear_mail_box(Mail* mail, s32 count);
void mMl_clear_mail_header_common(Mail_header_common* common);
s32 mMl_check_not_used_mail(const Mail* mail);
s32 mMl_chk_mail_free_space(const Mail* mail, s32 count);
s32 mMl_count_use_mail_space(const Mail* mail, s32 count);
void mMl_copy_mail(Mail* dst, const Mail* src);
void mMl_copy_header_name(Mail_name* dst, const Mail_name* src);
void mMl_set_to_plname(Mail_name* name, const Personal_id* pid);
void mMl_set_playername(Mail* mail, const Personal_id* pid);
void mMl_init_mail(Mail* mail, const Personal_id* pid);
void mMl_set_mail_name_npcinfo(Mail_name* name, const Animal_personal_id* anm);
s32 mMl_get_npcinfo_from_mail_name(Animal_personal_id* anm, const Mail_name* name);
s32 mMl_hunt_for_send_address(const Mail* mail);
s32 mMl_check_send_mail(const Mail* mail);
s32 mMl_check_set_present_myself(const Mail* mail);

void mMl_get_mail_to_player_com(Mail* mail, const Personal_id* to, u16 present, u16 paper_item, const u8* sender,
                                s32 letter_no, s32 archive_set, s32 letter_kind);
s32 mMl_send_mail_box_com(const Personal_id* to, s32 player_no, Mail* mail, u16 present, u16 paper_item,
                          s32 letter_no, const u8* sender, s32 archive_set, s32 letter_kind);
s32 mMl_send_mail_box(const Personal_id* to, s32 player_no, Mail* mail, u16 present, u16 paper_item,
                      s32 letter_no, const u8* sender, s32 archive_set);
s32 mMl_send_mail_postoffice_com(Mail* mail, const Personal_id* to, s32 player_no, u16 present, u16 paper_item,
                                 s32 letter_no, const u8* sender, s32 archive_set, s32 letter_kind);
s32 mMl_send_mail_postoffice(const Personal_id* to, s32 player_no, u16 present, u16 paper_item, s32 letter_no,
                             const u8* sender, s32 archive_set, s32 letter_kind);
s32 mMl_send_mail_com(const Personal_id* to, s32 player_no, u16 present, u16 paper_item, s32 letter_no,
                      const u8* sender, s32 archive_set, s32 letter_kind);
s32 mMl_send_mail(const Personal_id* to, s32 player_no, u16 present, u16 paper_item, s32 letter_no,
                  const u8* sender, s32 archive_set);
void mMl_send_postoffice_mail(void);
void mMl_start_send_mail(void);
void mMl_load_mail_data(Mail* mail, s32 letter_no);
void mMl_load_mail_data2(Mail* mail, s32 letter_no);

s32 mMC_get_mail_hit_rate(s32* words, const u16* text);
// Writes the word count through words, which must not be null, and returns a truncated percentage:
// 1 hit in 3 words gives 10000 / 300 = 33.
s32 mMck_check_key_hit(s32* words, const u16* text);
// Returns the index of the last non-blank character, reading from text[n] down to text[1], so
// text[n] must be readable.
s32 mMck_strlen2(const u16* text, s32 n);
s32 mMck_cmp_sep(u16 c);
// Stops at the last separator of a run: in "A, B" it returns index 2, so the next word starts at
// 3. Without one it returns text + count, with count reduced to its low 8 bits.
const u16* mMck_search_sep(const u16* text, s32 count);
// Reads three characters from text, so a word starting at index 93 reaches index 95, the last of
// the 96.
s32 mMck_cmp_key(const u16* text);
const u8* mMck_next_key(const u8* pair);

// Of the post office, which keeps the letters a mailbox could not take.
s32 mPO_get_keep_mail_sum(void);
s32 mPO_receipt_proc(Mail* mail, s32 kind);
