// villagers/: the villager records of the save data and what is kept with
// them: friendship and memories, names and defaults, schedules, quests,
// letters and mailboxes, the town tune. It calls the lower folders, the
// field, the player records, the save layer's town identity, messages and
// sound.
//
// The villager record (`Animal_info`, 1,664 bytes of the town save image):
// identity, memories of players with their kept letters, house place, word
// ending, contest, relations and race; and the operations on it.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "player_records/m_personal_id.h"
#include "m_quest.h"
#include "m_mail.h"
#include "player_records/m_private.h"

#define ANIMAL_NUM_MAX 15
#define ANIMAL_MEMORY_NUM 7
#define ANIMAL_WORD_ENDING_LEN 4

// A player's last letter as a villager keeps it (154 bytes).
struct Animal_mail {
    u8 type;  // 0xFF cleared
    u8 paper;
    u16 present;
    u8 header_name_pos;
    u8 header[MAIL_HEADER_LEN];
    u8 body[MAIL_BODY_LEN];
    u8 footer[MAIL_FOOTER_LEN];
    u8 pad;
    lbRTC_ymd date;
};
static_assert(sizeof(Animal_mail) == 154, "kept letter size");
static_assert(__builtin_offsetof(Animal_mail, present) == 2, "kept letter present");
static_assert(__builtin_offsetof(Animal_mail, header) == 5, "kept letter header");
static_assert(__builtin_offsetof(Animal_mail, body) == 19, "kept letter body");
static_assert(__builtin_offsetof(Animal_mail, footer) == 129, "kept letter footer");
static_assert(__builtin_offsetof(Animal_mail, date) == 150, "kept letter date");

// A villager's memory of one player (200 bytes).
struct Animal_memory {
    Personal_id player;  // empty: a free memory
    lbRTC_time last_talk;
    u8 talk_land_name[LAND_NAME_LEN];
    u16 talk_land_id;
    u64 talk_land_tune;
    s8 friendship;
    u8 flags;  // bit 0 kept letter, 1 good letter, 2 reply due, 3 sent the shirt, 4 wears it, 5 trades
    Animal_mail mail;
    u32 action_talk;
};
static_assert(sizeof(Animal_memory) == 200, "memory record size");
static_assert(__builtin_offsetof(Animal_memory, last_talk) == 16, "last talk");
static_assert(__builtin_offsetof(Animal_memory, talk_land_name) == 24, "talk town name");
static_assert(__builtin_offsetof(Animal_memory, talk_land_id) == 30, "talk town id");
static_assert(__builtin_offsetof(Animal_memory, talk_land_tune) == 32, "talk town tune");
static_assert(__builtin_offsetof(Animal_memory, friendship) == 40, "friendship");
static_assert(__builtin_offsetof(Animal_memory, flags) == 41, "memory flags");
static_assert(__builtin_offsetof(Animal_memory, mail) == 42, "kept letter");
static_assert(__builtin_offsetof(Animal_memory, action_talk) == 196, "action-talk bits");

struct Animal_info {
    Animal_personal_id id;
    u8 pad_20[4];
    Animal_memory memory[ANIMAL_MEMORY_NUM];
    u8 home_unused;
    u8 home_block_x;  // 1-5; 0xFF no house
    u8 home_block_z;  // 1-6; 0xFF no house
    u8 home_ut_x;
    u8 home_ut_z;
    u8 word_ending[ANIMAL_WORD_ENDING_LEN];
    u8 pad_1433[3];
    Quest_contest contest;
    Personal_id parent;
    u8 previous_land_name[LAND_NAME_LEN];
    u16 previous_land_id;
    u8 feel;
    u8 feel_time;
    u16 cloth;
    u16 unused_1500;
    u8 in_house;
    u8 arrival;
    u8 moved;
    u8 cloth_design;
    u8 umbrella;
    u8 pad_1507;
    u16 present_cloth;
    s8 relations[ANIMAL_NUM_MAX];
    u8 pad_1525;
    u8 hp_mail[4][28];
    u8 race;
    // The last five bytes of each slot's 25-byte password, which the slot
    // itself has no room for; indexed like hp_mail.
    u8 hp_mail_tail[4][5];
    u8 unused_1659[5];
};
static_assert(sizeof(Animal_info) == 1664, "villager record size");
static_assert(__builtin_offsetof(Animal_info, memory) == 24, "memories");
static_assert(__builtin_offsetof(Animal_info, home_block_x) == 1425, "home block x");
static_assert(__builtin_offsetof(Animal_info, home_ut_z) == 1428, "home unit z");
static_assert(__builtin_offsetof(Animal_info, word_ending) == 1429, "word ending");
static_assert(__builtin_offsetof(Animal_info, contest) == 1436, "contest");
static_assert(__builtin_offsetof(Animal_info, parent) == 1472, "parent");
static_assert(__builtin_offsetof(Animal_info, previous_land_name) == 1488, "previous town");
static_assert(__builtin_offsetof(Animal_info, previous_land_id) == 1494, "previous town id");
static_assert(__builtin_offsetof(Animal_info, feel) == 1496, "mood");
static_assert(__builtin_offsetof(Animal_info, cloth) == 1498, "shirt");
static_assert(__builtin_offsetof(Animal_info, in_house) == 1502, "in house");
static_assert(__builtin_offsetof(Animal_info, cloth_design) == 1505, "shirt design");
static_assert(__builtin_offsetof(Animal_info, present_cloth) == 1508, "sent shirt");
static_assert(__builtin_offsetof(Animal_info, relations) == 1510, "relations");
static_assert(__builtin_offsetof(Animal_info, hp_mail) == 1526, "password letters");
static_assert(__builtin_offsetof(Animal_info, race) == 1638, "race");
static_assert(__builtin_offsetof(Animal_info, hp_mail_tail) == 1639, "password tails follow the race byte");

#define mNpc_ADDED_FIRST 0xE0EC
#define mNpc_ADDED_LAST 0xE0FF
#define mNpc_ADDED_SLOTS 19

inline bool mNpc_IsVillagerId(u16 id) { return id != 0 && (id >> 12) == 0xE; }
inline bool mNpc_IsAddedId(u16 id) { return id >= mNpc_ADDED_FIRST && id <= mNpc_ADDED_LAST; }
// The added-villager slot of an id, -1 when the id indexes no slot.
inline s32 mNpc_AddedSlot(u16 id) {
    return id >= mNpc_ADDED_FIRST && id < mNpc_ADDED_FIRST + mNpc_ADDED_SLOTS ? id - mNpc_ADDED_FIRST : -1;
}

// A villager's placement entry for the current field (run-time): its home,
// last position, talk flags and the look of its house and room.
struct Npc_list {
    u16 npc_id;  // 0 empty
    u16 unused;  // 0xFFFF when cleared
    f32 home_pos[3];
    f32 pos[3];
    u8 exist;
    u8 talk_flags;
    u8 house_type;
    u8 house_color;
    u8 wall;
    u8 floor;
    u16 room_layout;
    u16 room_layout2;
    u16 ftr;
};
#define mNpc_NPC_LIST_NUM 16

void mNpc_ClearAnimalPersonalID(Animal_personal_id* id);
s32 mNpc_CheckFreeAnimalPersonalID(const Animal_personal_id* id);
void mNpc_CopyAnimalPersonalID(Animal_personal_id* dst, const Animal_personal_id* src);
s32 mNpc_CheckCmpAnimalNameStr(const u8* a, const u8* b);
s32 mNpc_CheckCmpAnimalPersonalID(const Animal_personal_id* a, const Animal_personal_id* b);
void mNpc_ClearAnimalMemory(Animal_memory* m, s32 count);
void mNpc_ClearIslandAnimalMemory(Animal_memory* m, s32 count);
void mNpc_ClearAnimalMail(Animal_mail* mail);
void mNpc_CopyAnimalMemory(Animal_memory* dst, const Animal_memory* src);
void mNpc_ClearBufSpace1(u8* buf, s32 len);
void mNpc_ClearAnimalInfo(Animal_info* a);
void mNpc_ClearIslandAnimalInfo(Animal_info* a);
void mNpc_ClearAnyAnimalInfo(Animal_info* a, s32 count);
s32 mNpc_CheckFreeAnimalInfo(const Animal_info* a);
s32 mNpc_GetFreeAnimalInfo(const Animal_info* a, s32 count);
s32 mNpc_UseFreeAnimalInfo(Animal_info* a, s32 count);
void mNpc_CopyAnimalInfo(Animal_info* dst, const Animal_info* src);
void mNpc_SetAnimalThisLand(Animal_info* a, s32 count);
void mNpc_SetParentName(Animal_info* a, const Personal_id* player);
void mNpc_SetParentNameAllAnimal(void);
s32 mNpc_SearchAnimalinfo(const Animal_info* a, u16 npc_id, s32 count);
Animal_info* mNpc_GetAnimalInfoP(u16 npc_id);
s32 mNpc_SearchAnimalPersonalID_com(const Animal_personal_id* id, const Animal_info* a, s32 count);
s32 mNpc_SearchAnimalPersonalID(const Animal_personal_id* id);
s32 mNpc_SearchIslandAnimalinfo(u16 npc_id, u8 name_id);
Animal_info* mNpc_GetOtherAnimalPersonalIDOtherBlock(const Animal_personal_id* exclude, s32 exclude_count,
                                                     s32 block_x, s32 block_z, s32 block_test);
Animal_info* mNpc_GetOtherAnimalPersonalID(const Animal_personal_id* exclude, s32 exclude_count);
s32 mNpc_GetAnimalNum(void);
s32 mNpc_GetSameLooksNum(u8 looks);
s32 mNpc_GetSameRaceNum(u8 race);

// Zeroes n of a villager record's password-letter slots (28 bytes each).
void mMpswd_ClearHPMail(u8 (*slots)[28], s32 n);

// 1 when a villager record is within the ranges the game can show: a villager
// id that names a default villager or an added slot, race below 32, looks
// 0-5, a shirt the game has, and a name without control bytes. Records that
// come from outside (other towns, cards) are checked before adoption.
bool mNpc_AnimalInfoInRange(const Animal_info* a);

// Of the schedules: releases the schedule record bound to an identity.
void mNPS_reset_schedule_area(const Animal_personal_id* id);
