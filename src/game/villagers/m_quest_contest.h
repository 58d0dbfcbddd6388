// Two contest quests outside the talk. The sick villager's medicine quest: a
// villager falling sick at the start of play, and naming the player to reward
// once it is well. The letter contest: judging the player's letter and
// sending the villager's reply some days later.
#pragma once
#include "pc_types.h"

struct Sick_animal;
struct Animal_info;
struct Personal_id;
struct Animal_personal_id;
struct Quest_contest;
struct Mail;

enum : u16 { mQst_MEDICINE = 0x2267 };

s32 mQst_CheckOccurSick(const Sick_animal* rec, const Animal_info* animals, s32 count);
s32 mQst_DecideSickAnimalIdx(void);
void mQst_OccurSick(void);
void mQst_SetRewardSick(void);

// Bytes of a letter contest's `sub_data`: the reward item (0-1), the rank (2)
// and the reply state (3: 0 none yet, 1 sent, 2 a try failed).
enum { mQst_LETTER_RANK = 2, mQst_LETTER_REPLY = 3 };
u16 mQst_GetLetterReward(const Quest_contest* contest);
void mQst_SetReceiveLetter(Quest_contest* contest, const Personal_id* sender, const u8* body, s32 present);
s32 mQst_GetMailRank(const u8* body, s32 present);
u16 mQst_GetPresent(s32 rank);
void mQst_SendRemailAll(void);
s32 mQst_SendRemail(Quest_contest* contest, const Animal_info* villager);
void mQst_GetRemailData(Mail* letter, const Personal_id* player, const Animal_personal_id* villager, s32 rank, u16 item);
