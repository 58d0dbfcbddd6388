// How a villager reacts to being talked to again and again, and the small
// bits recording what it has already talked about: impatience per villager
// (working state, never saved), the talk flags of the placement entries and
// the action-talk bits of the memory records.
#pragma once
#include "pc_types.h"

struct Actor;
struct Npc_list;
struct Animal_memory;
struct Personal_id;
struct gfxprint;

enum { mNpc_TALK_INFO_NUM = 16, mNpc_TALK_TIMER = 1000, mNpc_ACTION_TALK_BITS = 28 };

struct mNpc_TalkInfo_c {
    u16 talk_timer;    // frames since the last talk ended, counted down
    u8 talk_num;       // talks counted toward impatience
    u16 unlock_timer;  // frames left until the impatience wears off; 0 not running
    u16 unlock_ref;    // the unlock timer when it last ran freely; 0 no impatience
};

struct mNpc_Temper_c {
    u16 unlock_time;
    u8 impatient;
    u8 over_impatient;
};

extern mNpc_TalkInfo_c l_npc_talk_info[mNpc_TALK_INFO_NUM];
extern const mNpc_Temper_c l_npc_temper[6];

void mNpc_ClearTalkInfo(void);
void mNpc_TalkInfoMove(void);
void mNpc_TalkEndMove(s32 index, s32 looks);
void mNpc_CountTalkNum(s32 index, s32 looks);
void mNpc_SetUnlockTimer(u16* unlock, u16* reference, s32 looks);
void mNpc_TimerCountDown(mNpc_TalkInfo_c* entry);
void mNpc_UnlockTimerCountDown(mNpc_TalkInfo_c* entry);
s32 mNpc_CheckOverImpatient(s32 index, s32 looks);
s32 mNpc_GetOverImpatient(s32 index, s32 looks);
s32 mNpc_GetActor2NowPlayerFriendship(const Actor* npc);

void mNpc_SetTalkBee(void);
void mNpc_ClearTalkBee(void);
s32 mNpc_GetFishCompleteTalk(const Npc_list* entry);
s32 mNpc_GetInsectCompleteTalk(const Npc_list* entry);
void mNpc_SetFishCompleteTalk(Npc_list* entry);
void mNpc_SetInsectCompleteTalk(Npc_list* entry);

s32 mNpc_SetActionTalk(Animal_memory* memories, const Personal_id* player, s32 n);
s32 mNpc_SetActionTalkMemory(Animal_memory* memory, s32 n);
void mNpc_UnsetActionTalkMemory(Animal_memory* memory, s32 n);
s32 mNpc_CheckActionTalk(const Animal_memory* memory, s32 n);
s32 mNpc_GetActionTalkNum(const Animal_memory* memory);
struct Animal_personal_id;
void mNpc_SetTalkAnimalIdx_fdebug(const Animal_personal_id* id);
void mNpc_PrintFriendship_fdebug(gfxprint* p);
void mNpc_PrintRelation_fdebug(gfxprint* p);
