// The records and constants of m_private.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "player_records/m_personal_id_types.h"
#include "villagers/m_quest_types.h"
#include "villagers/m_mail_types.h"
#include "submenu/m_calendar_types.h"

#define PRIVATE_INFO_SIZE 9888
#define mPr_POCKETS_NUM 15
#define mPr_DELIVERY_NUM 15
#define mPr_ERRAND_NUM 5
#define mPr_MAP_NUM 8
#define mPr_DESIGN_NUM 8

struct mPr_sunburn_t {
    lbRTC_ymd last_changed;
    s8 rank;            // 0-8
    u8 rankdown_days;   // days before the rank starts to fall
};
static_assert(sizeof(mPr_sunburn_t) == 6, "sunburn record");

// A town the player has visited (8 bytes).
struct Private_map_info {
    u8 land_name[LAND_NAME_LEN];
    u16 land_id;
};
static_assert(sizeof(Private_map_info) == 8, "visited-town entry");

// The pending reply of another town's villager to the player's letter.
struct Remail_info {
    lbRTC_ymd date;
    u8 name[ANIMAL_NAME_LEN];
    u8 land_name[LAND_NAME_LEN];
    u8 looks_good;  // bit 0 good letter, bits 1-7 looks; 0xFE cleared
    u8 pad[3];
};
static_assert(sizeof(Remail_info) == 20, "reply record");

// A villager who moved here from the player's town, with that town's name.
struct mPr_animal_memory_t {
    Animal_personal_id id;
    u8 land_name[LAND_NAME_LEN];
};
static_assert(sizeof(mPr_animal_memory_t) == 26, "moved-villager record");

struct mPr_ftr_order_t {
    u16 item;
    u8 shop_level;
    u8 pad;
};

struct Private_info {
    Personal_id personal_id;
    s8 sex;     // 0 boy, 1 girl
    s8 face;    // 0-7
    u8 converted;
    u8 reset_count;
    u8 museum_mail[78];
    u8 pad_98[2];
    u16 pockets[mPr_POCKETS_NUM];
    u8 ticket_month;
    u8 ticket_count;
    u8 pocket_cond[mPr_POCKETS_NUM];  // low 4 bits the slot's condition
    u8 pad_147;
    u32 money;
    u32 loan;
    Quest_delivery delivery[mPr_DELIVERY_NUM];
    Quest_errand errand[mPr_ERRAND_NUM];
    Quest_delivery lost_quest;
    u16 equip;
    Mail_header_common mail_header_common;
    Mail mailbox[MAIL_BOX_NUM];
    u16 backpattern;
    u8 in_town;         // 1 while the player is in the home town
    u8 first_job_hint;  // bits 0-6 hints given, bit 7 hints over
    u16 cloth_idx;
    u16 cloth;
    Animal_personal_id remember_animal;
    lbRTC_time destiny;  // when the fortune of destiny_kind was told
    u8 destiny_kind;     // fortune of the day (0 none): 3 bad luck, 4 money luck, 5 goods luck
    u8 pad_4117;
    lbRTC_ymd birthday;
    mPr_ftr_order_t ftr_order[5];
    u8 pad_4142[20];
    u8 old_data_byte;
    u8 pad_4163;
    u32 heard_melody[2];
    u8 pad_4172[4];
    Remail_info remail;
    u32 reset_code;
    mPr_animal_memory_t foreigner_animal;
    u8 complete_talk;
    u8 pad_4227;
    u16 birthday_card_year;
    u8 pad_4230[2];
    u32 ftr_collect[41];
    u8 pad_4396[16];
    u32 wall_collect[3];
    u32 carpet_collect[3];
    u32 paper_collect[2];
    // Music bits 0-139: the first 64 in the two words, the rest in the next
    // 16 bytes (where saves already hold them); read through byte accessors.
    u32 music_collect[2];
    u8 music_collect_ext[16];
    Private_map_info map[mPr_MAP_NUM];
    u32 bank;
    u8 pad_4536[8];
    u8 design[mPr_DESIGN_NUM][544];
    u8 design_order[mPr_DESIGN_NUM];
    u32 state_flags;
    Calendar_info calendar;
    u32 trophy;
    u8 sister_days[6];
    u8 radio[6];
    mPr_sunburn_t sunburn;
    u8 pad_9034[14];
    u16 present_state;
    u8 golden_item;
    u8 kanji_level;
    u8 reset_mode;
    u8 pad_9053[3];
    u32 trophy2;
    lbRTC_ymd letter_card_date;
    u8 letter_card[56];
    u8 birthday_msg[4][170];
    u16 birthday_msg_flags;
    u8 pad_9802[2];
    u8 pwd_info[15][4];
    u16 music_live_version;
    u8 pad_9866[22];
};
static_assert(sizeof(Private_info) == PRIVATE_INFO_SIZE, "Private_info keeps its save size");
static_assert(__builtin_offsetof(Private_info, calendar) == 8908, "calendar record in the player record");
static_assert(__builtin_offsetof(Private_info, destiny) == 4108, "fortune record in the player record");
#define PRIVATE_INFO_DESTINY_KIND 4116
