// The records and constants of m_quest.h without its functions. The one global
// record holds them, so a file that sees only that record is not rebuilt when
// a function there changes.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "player_records/m_personal_id_types.h"

// Lays out the delivery, errand and contest records, which open with the same 12-byte header, so
// code that handles type, kind, progress and limit can work on any of the three. The header's type
// tells which record it heads, and its kind counts separately within each type. Several values
// share a byte, and the asserts pin sizes and offsets, so a changed field stops the build instead
// of silently shifting the data behind it.
enum { mQst_TYPE_DELIVERY = 0, mQst_TYPE_ERRAND = 1, mQst_TYPE_CONTEST = 2, mQst_TYPE_NONE = 3 };
enum { mQst_DELIVERY_KINDS = 5, mQst_ERRAND_KINDS = 12, mQst_CONTEST_KINDS = 9 };

struct Quest_info {
    // 0x12 is type 2 (contest) with kind 4.
    u8 type_kind;  // bits 0-1 type, bits 2-7 kind
    // Progress 2 alone reads as 0x04, since it starts at bit 1.
    u8 state;      // bit 0 use_limit, bits 1-4 progress, bit 5 reward_owed, bits 6-7 kept
    lbRTC_time limit;
    u8 pad[2];
};
static_assert(sizeof(Quest_info) == 12, "quest header size");
static_assert(__builtin_offsetof(Quest_info, limit) == 2, "quest limit");

struct Quest_delivery {
    Quest_info info;
    Animal_personal_id target;
    Animal_personal_id client;
    // Keeps the receiver after an opened package has cleared target.
    Animal_personal_id former_target;
    u8 land_name[LAND_NAME_LEN];
    u8 land_name2[LAND_NAME_LEN];
    u16 item;
    u8 flag;
    u8 pad;
};
static_assert(sizeof(Quest_delivery) == 88, "delivery record size");
static_assert(__builtin_offsetof(Quest_delivery, target) == 12, "delivery target");
static_assert(__builtin_offsetof(Quest_delivery, client) == 32, "delivery client");
static_assert(__builtin_offsetof(Quest_delivery, former_target) == 52, "delivery former target");
static_assert(__builtin_offsetof(Quest_delivery, land_name) == 72, "delivery town");
static_assert(__builtin_offsetof(Quest_delivery, land_name2) == 78, "delivery second town");
static_assert(__builtin_offsetof(Quest_delivery, item) == 84, "delivery item");
static_assert(__builtin_offsetof(Quest_delivery, flag) == 86, "delivery flag");

struct Quest_errand {
    Quest_info info;
    Animal_personal_id target;
    Animal_personal_id client;
    u16 item;
    // 0x5F is chain 2 with pocket -1: 2 << 5 is 0x40, and the low five bits are 31.
    u8 pocket_chain;  // bits 0-4 pocket (signed 5 bits, 31 = -1), bits 5-7 chain
    u8 pad;
    // The first-job tasks keep their marker in the first byte of the third id, byte 96 of the
    // record.
    Animal_personal_id chain_id[3];
    u8 chain_num;
    u8 pad2[3];
};
static_assert(sizeof(Quest_errand) == 120, "errand record size");
static_assert(__builtin_offsetof(Quest_errand, client) == 32, "errand client");
static_assert(__builtin_offsetof(Quest_errand, item) == 52, "errand item");
static_assert(__builtin_offsetof(Quest_errand, pocket_chain) == 54, "errand pocket and chain");
static_assert(__builtin_offsetof(Quest_errand, chain_id) == 56, "errand chain");
static_assert(__builtin_offsetof(Quest_errand, chain_num) == 116, "errand chain count");

struct Quest_contest {
    Quest_info info;
    u16 item;
    Personal_id player;
    u8 sub_kind;  // 1 flowers, 2 letter, 3 weeds, 4 none
    u8 pad;
    // For a letter these are the reward item in two bytes, low byte first, then the rank and the
    // reply state.
    u8 sub_data[4];
};
static_assert(sizeof(Quest_contest) == 36, "contest record size");
static_assert(__builtin_offsetof(Quest_contest, item) == 12, "contest item");
static_assert(__builtin_offsetof(Quest_contest, player) == 14, "contest player");
static_assert(__builtin_offsetof(Quest_contest, sub_kind) == 30, "contest sub kind");
static_assert(__builtin_offsetof(Quest_contest, sub_data) == 32, "contest sub data");

struct Animal_info;

struct gfxprint;
