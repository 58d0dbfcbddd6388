// Birthday messages: one resident leaves a message for another whose
// birthday is near; it waits in the receiver's record until the birthday.
#pragma once
#include "pc_types.h"
#include "player_records/m_personal_id.h"
#include "services/lb_rtc.h"

struct Mail;

// One kept message (170 bytes of the player record); read in place over the
// record's bytes.
struct __attribute__((may_alias)) Birthday_msg {
    Personal_id sender;
    lbRTC_time time;  // when the slot was taken or the message saved
    u8 header_name_pos;
    u8 header[14];
    u8 body[110];
    u8 footer[20];
    u8 pad;
};
static_assert(sizeof(Birthday_msg) == 170, "a birthday message is 170 bytes");
static_assert(__builtin_offsetof(Birthday_msg, header_name_pos) == 24, "name position");
static_assert(__builtin_offsetof(Birthday_msg, body) == 39, "body");
static_assert(__builtin_offsetof(Birthday_msg, footer) == 149, "footer");

s32 mBm_cnv_date(s32 month, s32 day);
s32 mBm_check_date_range(s32 date, s32 start, s32 end);
s32 mBm_check_out_term_local(const lbRTC_time* time);
void mBm_check_out_term(s32 player_no);
Birthday_msg* mBm_get_receive_are_local_rewrite(Birthday_msg* msgs, u16* flags, const Personal_id* writer);
s32 mBm_get_receive_are_local_null(u16 flags);
s32 mBm_get_receive_are_local_ancent(const Birthday_msg* msgs);
void mBm_init_BDMsg_Mail(Birthday_msg* msg, const Personal_id* writer, s32 receiver, u8 fill);
s32 mBm_check_near_birthday(s32 player_no);
s32 mBm_receive_msg(s32 player_no);
s32 mBm_chk_send_birthday_msg(s32 player_no);
Birthday_msg* mBm_get_receive_are(s32 player_no);
void mBm_bdmsg_to_mailc(const Birthday_msg* msg, Mail* mail, s32 receiver);
void mBm_mailc_to_bdmsg(const Mail* mail, Birthday_msg* msg);
void mBm_clear_birthday_msg(s32 player_no);
s32 mBm_chk_sing_birthday(void);
void mBm_check_birthday_msg(void);
s32 mBm_get_validity_birthday_msg_num(void);
Birthday_msg* mBm_get_validity_birthday_msg(s32 n);
Mail* mBm_work_area_Mail(void);
s32 mBm_check_birthday(s32 player_no);
