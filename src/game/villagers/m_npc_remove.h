// Which villager leaves: the planned leaver who goes with the next resident
// to travel, the goodbye choice when a place must be freed at once, the
// forced move-out of a full town, and the goodbye letters to the players.
#pragma once
#include "pc_types.h"
#include "m_npc_record.h"

struct Mail;
struct gfxprint;

// A goodbye letter waiting to reach every player.
struct mNpc_goodby_mail {
    Animal_personal_id villager;  // free: no letter waits
    u8 player_bits;               // bit i: player i has yet to receive it
};

void mNpc_SetRemoveAnimalNo(u8* remove_no, Animal_info* animals, s32 exclude);
s32 mNpc_DecideRemoveAnimalNo_letter_looks(Animal_info* animals, s32 ex1, s32 ex2);
s32 mNpc_DecideRemoveAnimalNo_sex(Animal_info* animals, s32 ex1, s32 ex2);
s32 mNpc_GetMaxLooks(const Animal_info* animals);
s32 mNpc_GetMinSex(void);
s32 mNpc_GetGoodbyAnimalIdx(s32 exclude);
s32 mNpc_GetRemotenessAnimalIdx(Animal_info* animals, s32 ex1, s32 ex2);
s32 mNpc_GetMaxLooksAnimal(Animal_info* animals, s32 ex1, s32 ex2);
s32 mNpc_GetTotalFriendshipMinAnimal(Animal_info* animals, s32 ex1, s32 ex2);
void mNpc_ForceRemove(void);
void mNpc_InitRemoveHistory(void);

void mNpc_FirstClearGoodbyMail(void);
void mNpc_ClearGoodbyMail(mNpc_goodby_mail* record);
void mNpc_SetGoodbyAnimalMail_common(mNpc_goodby_mail* record, const Animal_info* leaver);
void mNpc_SetGoodbyAnimalMail(const Animal_info* leaver);
void mNpc_SendRegisteredGoodbyMail(void);
void mNpc_SendGoodbyAnimalMail(mNpc_goodby_mail* record);
s32 mNpc_SendGoodbyAnimalMailOne(Mail* work, Private_info* player, s32 player_no, const mNpc_goodby_mail* record);
s32 mNpc_SetGoodbyMailData(Mail* work, Private_info* player, const Animal_personal_id* leaver);
// The pending goodbye letter.
mNpc_goodby_mail* mNpc_GetGoodbyMailP(void);
void mNpc_PrintRemoveInfo(gfxprint* printer);
