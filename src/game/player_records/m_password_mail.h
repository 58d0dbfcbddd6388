// The password letters players send to villagers: each villager record keeps
// one 28-byte letter slot per resident player (the time the letter arrived
// and the first 20 bytes of its decoded password; the last five bytes sit in
// the record's tail slots), and the villager answers on a later day.
#pragma once
#include "pc_types.h"

struct Animal_info;
struct Mail;
struct Mpswd_password;
struct Private_info;

enum { mMpswd_HP_MAIL_SIZE = 28, mMpswd_HP_MAIL_TAIL = 5 };
enum { mMpswd_SEND_OK = 0, mMpswd_SEND_NG = 1, mMpswd_SEND_OLD_OK = 4 };

// Zeroes n letter slots.
void mMpswd_ClearHPMail(void* slots, s32 n);
void mMpswd_AllClearHPMailPlayerIdx(s32 player);
s32 mMpswd_ReceiveHPMail(Mail* letter);
void mMpswd_SendHPMail(void);
s32 mMpswd_SendHPMail_analysis(const Private_info* player, const Animal_info* villager, s32 slot);
s32 mMpswd_get_send_type(Mpswd_password* pw, const Animal_info* villager);
s32 mMpswd_make_send_mail(Mail* letter, Mpswd_password* pw, const Private_info* player, const Animal_info* villager,
                          s32 outcome);
// The restored password kept for player slot of a villager (25 bytes).
void mMpswd_get_slot_password(const Animal_info* villager, s32 slot, u8* restored);
