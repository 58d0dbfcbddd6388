// The player record as far as the framework's scenes read and write it:
// identity, sex, face, loan, worn cloth, sunburn, whether the player lives in
// this town and the villager id a visitor brought. The rest of the 9,888
// bytes belongs to the player records.
#pragma once
#include "pc_types.h"
#include "lb_rtc.h"

#define PLAYER_NAME_LEN 6
#define LAND_NAME_LEN 6
#define PLAYER_NUM 4
#define PRIVATE_INFO_SIZE 9888

struct PersonalID_c {
    u8 player_name[PLAYER_NAME_LEN];
    u8 land_name[LAND_NAME_LEN];
    u16 player_id;
    u16 land_id;
};
static_assert(sizeof(PersonalID_c) == 16, "the player identity is 16 bytes");

// A villager's identity: 20 bytes.
struct AnmPersonalID_c {
    u16 npc_id;
    u16 land_id;
    u8 land_name[LAND_NAME_LEN];
    u8 name_id;
    u8 looks;
    u8 rest[8];
};
static_assert(sizeof(AnmPersonalID_c) == 20, "a villager's identity is 20 bytes");

struct mPr_sunburn_t {
    lbRTC_ymd last_changed;
    s8 rank;            // 0-8
    u8 rankdown_days;   // days before the rank starts to fall
};

struct Private_info_head {
    PersonalID_c player_id;
    s8 gender;     // 0 or 1
    s8 face;       // 0-7
    u8 exists;     // in-town byte: 1 while the player lives in this town
    u8 pad;
    u32 loan;
    u16 cloth;     // worn cloth item, 0x2401-0x24FF
    u16 pad2;
    mPr_sunburn_t sunburn;
    AnmPersonalID_c animal_memory;  // the villager id a visitor brought
    u32 visit_flags;
};

#define PRIVATE_INFO_DESTINY_KIND 4116
struct Private_info : Private_info_head {
    u8 rest[PRIVATE_INFO_DESTINY_KIND - sizeof(Private_info_head)];
    u8 destiny_kind;  // fortune of the day: 3 bad luck, 4 money luck, 5 goods luck
    u8 rest2[PRIVATE_INFO_SIZE - PRIVATE_INFO_DESTINY_KIND - 1];
};
static_assert(sizeof(Private_info) == PRIVATE_INFO_SIZE, "Private_info keeps its save size");
