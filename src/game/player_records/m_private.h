// player_records/: the player's record and identities, pockets, house
// records and item-number conversions. It calls frame, services, the field,
// the villagers, messages and the save layer's town identity.
//
// The player record (`Private_info`, 9,888 bytes of the town save image) and
// the operations on player identities and records.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "m_personal_id.h"
#include "villagers/m_quest.h"
#include "villagers/m_mail.h"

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
    u8 destiny[8];
    u8 destiny_kind;  // fortune of the day: 3 bad luck, 4 money luck, 5 goods luck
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
    u32 calendar[2][12];
    u16 calendar_year;
    u8 calendar_warning;
    u8 pad_9007;
    u8 calendar_welcome[3];
    u8 pad_9011;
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
#define PRIVATE_INFO_DESTINY_KIND 4116

// Ops on names, identities and records.
void mPr_ClearPlayerName(u8* name);
void mPr_CopyPlayerName(u8* dst, const u8* src);
s32 mPr_NullCheckPlayerName(const u8* name);
s32 mPr_CheckCmpPlayerName(const u8* a, const u8* b);
s32 mPr_GetPlayerName(u8* buf, s32 player_no);
s32 mPr_NullCheckPersonalID(const Personal_id* pid);
void mPr_ClearPersonalID(Personal_id* pid);
void mPr_ClearAnyPersonalID(Personal_id* pid, s32 count);
void mPr_CopyPersonalID(Personal_id* dst, const Personal_id* src);
s32 mPr_CheckCmpPersonalID(const Personal_id* a, const Personal_id* b);
s32 mPr_CheckPrivate(const Personal_id* pid);
s32 mPr_CheckCmpPrivate(const Private_info* a, const Private_info* b);
s32 mPr_GetPrivateIdx(const Personal_id* pid);
// The current player's state flags (bit 0x1: the passenger of the last trip
// from home was the masked cat; 0x2: met her on the train); none: 0.
u32 mPr_visit_flag_get(void);
void mPr_visit_flag_set(u32 flags);
void mPr_ClearPrivateBirthday(lbRTC_ymd* birthday);
void mPr_ClearAnimalMemory(mPr_animal_memory_t* memory);
void mPr_ClearPrivateInfo(Private_info* priv);
void mPr_InitPrivateInfo(Private_info* priv);
void mPr_CopyPrivateInfo(Private_info* dst, const Private_info* src);
Private_info* mPr_GetForeignerP(void);
s32 mPr_LoadPak_and_SetPrivateInfo2(void* ignored, s32 player_no);
s32 mPr_GetRandomFace(void);
s32 mPr_GetRandomOriginalFace(void);
u16 mPr_GetRandomCloth(s32 sex);
void mPr_SetNowPrivateCloth(void);
void mPr_RandomSetPlayerData_title_demo(void);
void mPr_AddFirstJobHint(Private_info* priv);
s32 mPr_GetFirstJobHintTime(const Private_info* priv);
s32 mPr_CheckFirstJobHint(const Private_info* priv);
void mPr_StartSetCompleteTalkInfo(void);
void mPr_SetCompleteTalk(u8* bits, s32 kind);
s32 mPr_GetCompleteTalk(u8 bits, s32 kind);
void mPr_SetFishCompleteTalk(void);
void mPr_SetInsectCompleteTalk(void);
s32 mPr_CheckFishCompleteTalk(s32 player_no);
s32 mPr_CheckInsectCompleteTalk(s32 player_no);
s32 mPr_GetTalkPermission(u8 bits, s32 kind);
s32 mPr_GetFishCompTalkPermission(void);
s32 mPr_GetInsectCompTalkPermission(void);
void mPr_ClearMapInfo(Private_map_info* map, s32 count);
void mMsm_ClearRecord(u8* museum_mail);
void mNpc_ClearRemail(Remail_info* remail);

extern Private_info g_foreigner_private;
