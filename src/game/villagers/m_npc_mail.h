// Letters between players and villagers: a villager taking in a player's
// letter (judging it, keeping it, wearing a sent shirt) and answering it on a
// later day, and the villagers' own Valentine, birthday and Christmas letters.
#pragma once
#include "pc_types.h"
#include "m_npc_record.h"

// Declares the path a letter takes: mNpc_SendMailtoNpc stores it in the villager's memory and has
// mNpc_SetRemailCond judge it, and mNpc_Remail later turns the marks left there into an answer
// sent through the post office. The judging, shirt and reply helpers are declared too, so their
// steps can be called singly. The letter and player records are forward declared, as pointers to
// them are enough here.
struct Mail;
struct Private_info;
struct Remail_info;

// Not a scale and not a truth value: normal is 2 and bad is 0, so compare against the names.
enum { mNpc_MAIL_BAD = 0, mNpc_MAIL_GOOD = 1, mNpc_MAIL_NORMAL = 2 };
// Counted in 16-bit characters by the judging code, whose text arrays must have this full length.
#define mNpc_MAIL_TEXT_LEN 96

void mNpc_Mail2AnimalMail(Animal_mail* dst, const Mail* src);
void mNpc_AnimalMail2Mail(Mail* dst, const Animal_mail* src, const Personal_id* sender, const Animal_info* recipient);
u8 mNpc_GetPaperType(void);

s32 mNpc_CheckMailChar(u16 c);
s32 mNpc_CheckNormalMail_sub(u32* count, const u16* text);
// Returns one of the verdicts above; count may be null and receives the characters other than
// spaces.
s32 mNpc_CheckNormalMail_length(u32* count, const u8* body);
s32 mNpc_CheckNormalMail(const u8* body);
s32 mNpc_SetMailCondThisLand(Animal_memory* memory, const u8* body);
s32 mNpc_SetMailCondOtherLand(const Animal_personal_id* villager, const u8* body);
s32 mNpc_SetRemailCond(const Animal_info* villager, Animal_memory* memory, const u8* body);

s32 mNpc_SendMailtoNpc(const Mail* mail);

// Needs an existing memory of the player, so call it after one has been found.
s32 mNpc_SetPresentCloth(Animal_info* a, const Personal_id* player, u16 item);
void mNpc_ChangePresentCloth(void);
s32 mNpc_GetPresentClothMemoryIdx(const Animal_memory* m);
s32 mNpc_GetPresentClothMemoryIdx_rnd(const Animal_memory* m);
s32 mNpc_CheckTalkPresentCloth(const Animal_info* a);

s32 mNpc_CheckLetterTime(const u8* date, const lbRTC_time* now);
void mNpc_GetRemailPresent(u16* item);
void mNpc_SetRemailFreeString(const u8* player_name, const Animal_personal_id* villager, const Remail_info* remail);
s32 mNpc_GetHandbillz(Mail* mail, s32 header_no, s32 body1_no, s32 body2_no, s32 body3_no, s32 footer_no);
void mNpc_GetRemailGoodData(Mail* mail, const u8* player_name, const Animal_personal_id* villager,
                            const Remail_info* remail, s32 other);
void mNpc_GetRemailWrongData(Mail* mail, const u8* player_name, const Animal_personal_id* villager,
                             const Remail_info* remail, s32 other);
// With other set, remail supplies the sender and villager may be null; otherwise villager is
// required.
void mNpc_GetRemailData(Mail* mail, const Personal_id* player, const Animal_personal_id* villager,
                        const Remail_info* remail, s32 good, s32 other);
// Returns 0 when the post office is too full, and the caller must then keep the answer due.
s32 mNpc_SendRemailPostOffice(const Private_info* player, const Animal_personal_id* villager,
                              const Remail_info* remail, s32 good, s32 other);
// Repeat calls are harmless to answers already accepted, since their marks are gone.
void mNpc_Remail(void);

// Event letters.
void mNpc_LoadMailDataCommon2(Mail* mail, const Personal_id* player, const Animal_info* villager, u16 present,
                              u8 paper, s32 msg_no);
void mNpc_GetEventPresent(u16* item, s32 kind);
void mNpc_GetEventMail(Mail* mail, const Personal_id* player, const Animal_info* villager, s32 kind, u8 looks);
s32 mNpc_SendEventPresentMail(const Personal_id* player, s32 player_no, const Animal_info* villager, s32 kind);
void mNpc_SendEventPresentMailSex(s32* slot, u8* kind, const Animal_info* villager, s32 sex);
s32 mNpc_SendVtdayMail(void);
void mNpc_GetBirthdayPresent(u16* item);
void mNpc_GetBirthdayCard(Mail* mail, const Personal_id* player, const Animal_info* villager);
s32 mNpc_SendBirthdayCard(const Private_info* player, s32 player_no, const Animal_info* villager);
s32 mNpc_SendEventBirthdayCard2(const Personal_id* player, s32 player_no);
void mNpc_GetXmasCardData(Mail* mail, const Personal_id* player);
s32 mNpc_SendEventXmasCard(const Personal_id* player, s32 player_no);
