// The quest system's day records: reserved quests and targets per villager,
// first-job tasks, q-boxes, the weighted draw, and talk-offer and
// talk-selection bits.
#pragma once
#include "pc_types.h"
#include "m_quest.h"

// Gives access to three kinds of state with different homes: reservations held in memory per
// villager slot, first-job tasks written into the current player's errand records, and talk bits
// held in memory. Reservations are initialised first, then filled by mQst_SetReverveAll and read
// by villager id; a reserved number becomes a type and kind through mQst_GetReserveQuest. For the
// first job, mQst_GetFirstJobData supplies the record, and the setters move it from one task to
// the next.
struct Animal_info;

struct mQst_reserve_c {
    s32 quest;  // reservable number 0-12; -1 none
    // Picked for reservation numbers 0-2 alone; for the others it keeps what the initialisation
    // left.
    Animal_personal_id target;
};

void mQst_InitReserve(mQst_reserve_c* entries, s32 count);
void mQst_InitReserveAll(void);
void mQst_Id2InitReserve(u16 npc_id);
// Returns 1 when a number was found; the target is left for mQst_SetReserveTarget.
s32 mQst_SetReserveIdx(mQst_reserve_c* entry);
void mQst_GetTarget_common(Animal_personal_id* target, const Animal_info* villager, s32 relation, s32 points);
void mQst_GetTarget001(Animal_personal_id* target, const Animal_info* villager);
void mQst_GetTarget002(Animal_personal_id* target, const Animal_info* villager);
void mQst_GetTarget003(Animal_personal_id* target, const Animal_info* villager);
void mQst_SetReserveTarget(Animal_personal_id* target, const Animal_info* villager, s32 number);
void mQst_SetReverveAll(void);
s32 mQst_GetReserve(Animal_personal_id* target, u16 npc_id);
s32 mQst_GetReserveQuest(s32* type, s32* kind, s32 number);
s32 mQst_CheckRenewalReserve(void);
// Points into the live table, so writes through it change the reservation.
mQst_reserve_c* mQst_GetReserveEntry(s32 index);

// Null when there is no current player, or neither a running first job nor a free errand.
Quest_errand* mQst_GetFirstJobData(void);
s32 mQst_CheckFirstJobQuest(const Quest_errand* e);
s32 mQst_CheckFirstJobQuestbyItemIdx(s32 slot);
s32 mQst_CheckFirstJobFin(const Quest_errand* e);
s32 mQst_CheckRemoveTarget(const Quest_errand* e);
void mQst_SetFirstJobStart(Quest_errand* e);
void mQst_SetFirstJobChangeCloth(Quest_errand* e, u16 cloth);
void mQst_SetFirstJobSeed(Quest_errand* e);
void mQst_SetFirstJobFurniture(Quest_errand* e, const Animal_personal_id* villager, u16 item, s32 slot);
void mQst_SetFirstJobLetter(Quest_errand* e, const Animal_personal_id* villager);
void mQst_SetFirstJobCarpet(Quest_errand* e, const Animal_personal_id* villager, u16 item, s32 slot);
void mQst_SetFirstJobAxe(Quest_errand* e, const Animal_personal_id* villager, u16 item, s32 slot);
void mQst_SetFirstJobNotice(Quest_errand* e);
void mQst_SetFirstJobLetter2(Quest_errand* e, const Animal_personal_id* villager);
void mQst_SetFirstJobAxe2(Quest_errand* e, const Animal_personal_id* villager, u16 item, s32 slot);
void mQst_SetFirstJobHello(Quest_errand* e);
void mQst_SetFirstJobOpenQuest(Quest_errand* e);
u8 mQst_GetFirstJobMarker(const Quest_errand* e);

s32 mQst_GetRandom100(const u8* weights, s32 n);
s32 mQst_GetQBoxItemIdx(void);
u16 mQst_GetQBoxItem(void);
void mQst_OpenQBox(s32 slot);
struct Actor;
s32 mQst_CheckSoccerTarget(const Actor* actor);
void mQst_NextSoccer(Actor* villager);
void mQst_NextSnowman(void);
void mQst_BackSnowman(void);

void mQst_ClearOfferTalk(void);
void mQst_SetOfferTalk(s32 bit);
s32 mQst_CheckOfferTalk(s32 bit);
void mQst_ClearTalkSelect(void);
s32 mQst_GetIdxTalkSelect(s32 start, s32 end, s32 table);
// These helpers work on words supplied by the caller and stop at bit 320, so the array needs ten
// words for the full range.
s32 mQst_GetUnusedTalkSelect(const u32* words, s32 first, s32 count);
void mQst_BitOnTalkSelect(u32* words, s32 bit);
void mQst_BitClearTalkSelect(u32* words, s32 first, s32 count);
s32 mQst_GetIdxTalkSelect_sub(const u32* words, s32 first, s32 count, s32 rank);
