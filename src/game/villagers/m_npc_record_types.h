// The records and constants of m_npc_record.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "player_records/m_personal_id_types.h"
#include "villagers/m_quest_types.h"
#include "villagers/m_mail_types.h"
#include "save/m_save_counts.h"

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

