// The post office, which keeps the letters a mailbox could not take and
// delivers them at 9:00 and 17:00, with the shop and event leaflets and the
// ticket and furniture-order letters of a start of play; and the police box,
// which keeps the town's lost items.
#pragma once
#include "villagers/m_post_office_types.h"
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "m_mail.h"

void mPO_post_office_init(void);
s32 mPO_receipt_proc(Mail* mail, s32 kind);
s32 mPO_receipt_check_mail(Mail* mail);
s32 mPO_keep_contents(Mail* mail);
// Keeps a letter for a resident whose mailbox is full until a delivery finds
// room, while the office has a free slot; unlike a resident's letter it is
// not refused for the house's count. 1 when kept.
s32 mPO_keep_for_full_mailbox(Mail* mail);
s32 mPO_count_mail(s32 house);
s32 mPO_get_keep_mail_sum(void);
void mPO_adjust_keep_mail(void);
s32 mPO_copy_contents(s32 house, const Mail* mail);
s32 mPO_delivery_mail_sub(s32 house);
void mPO_delivery_one_address_mail(s32 house);
void mPO_delivery_one_address_leaflet(u16* done, Mail* leaflet, s32 house);
void mPO_delivery_one_address_event_leaflet(s32 house);
void mPO_delivery_one_address(s32 house);
void mPO_delivery_mail(void);
void mPO_delivery_leaflet(void);
void mPO_delivery_all_address_proc(void);
void mPO_delivery_one_address_special_mail(s32 house);
void mPO_delivery_mail_with_ticket(s32 house, s32 player_no);
void mPO_delivery_mail_with_order_ftr(s32 house, s32 player_no);
void mPO_delivery_mail_with_item(Mail* mail, s32 letter_no, u16 item, const Personal_id* to);
s32 mPO_make_post_man(Game_play* play);
void mPO_set_next_delivery_time(lbRTC_time* time);
void mPO_delivery_proc(Game_play* play);
void mPO_first_delivery_proc(void);
void mPO_business_proc(Game_play* play);
void mPO_first_work(void);

void mPB_police_box_init(Game* game);
s32 mPB_get_keep_item_sum(void);
// Keeps a lost item: a lost quest's item goes back to its quest, furniture,
// clothing and goods into the first free entry (the oldest drops out of a
// full list). 1 when taken, 0 when the box refuses the item.
s32 mPB_keep_item(u16 item);
void mPB_keep_all_item_in_block(s32 block_x, s32 block_z);
void mPB_copy_itemBuf(const u16* items);
void mPB_force_set_keep_item(void);
u16 mPB_get_force_set_item(void);
