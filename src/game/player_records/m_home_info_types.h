// A house record of the save data: its rooms, mailbox, the owner's goods
// and the island it hosts. Kept apart from the global record, so that a
// file that sees only a house is not rebuilt for every change there.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "player_records/m_personal_id_types.h"
#include "villagers/m_mail_types.h"
#include "villagers/m_npc_record_types.h"
#include "save/m_save_counts.h"
#include "zaudio/na_rhythm.h"

// One 16 x 16 layer of a room: its items, switch bits and step bytes.
struct Player_room_layer {
    Item_no items[256];
    u8 switch_bits[8];
    u8 step[32];
};
static_assert(sizeof(Player_room_layer) == 552, "room layer size");
struct Player_room {
    Player_room_layer layer[4];  // 0 on the floor, 1 on furniture, 2-3 the furniture manager's
    u8 carpet;
    u8 wallpaper;
    Na_rhythm_info tempo;  // the waltz tempo saved on leaving (tempo 0: none yet)
    u8 design_bits;  // bit 0 the wallpaper, bit 1 the carpet is an own design
    u8 pad[3];
};
static_assert(sizeof(Player_room) == 2216, "room size");
static_assert(__builtin_offsetof(Player_room, carpet) == 2208, "room carpet");
static_assert(__builtin_offsetof(Player_room, design_bits) == 2212, "room design bits");

// The island of a house record: its two item grids, the cottage, the island
// villager, its buried-item rows and the house that hosts it.
// The island cottage (2,264 bytes).
struct mISL_cottage {
    u8 head[8];
    Player_room room;
    u8 state[40];
};
static_assert(sizeof(mISL_cottage) == 2264, "cottage size");

struct mISL_island {
    u8 name[LAND_NAME_LEN];  // spaces after init
    u8 land[10];             // the town's name record when the island was set up
    mFM_fg_block fg[2];
    mISL_cottage cottage;
    u8 rest_3304[3872 - 1040 - 2264];
    Animal_info animal;  // the island villager
    u16 deposit[2][16];
    u8 bg_variant[2];    // per island block, low two bits; 255 after clear
    u8 ground_tex_set;   // the town's ground texture set when the island was set up
    u8 spare[2];         // 255 after clear
    u8 island_flags;     // bit 0 the house's player has the island, bit 1 others may visit it
    u8 pad[5628 - 5606];
    s32 host_house;  // -1 while the house has no island
    lbRTC_ymd npc_day;  // kept for the island villager's schedule
    u8 rest[5696 - 5636];
};
static_assert(sizeof(mISL_island) == 5696, "island record size");

struct Home_info {
    Personal_id personal_id;  // the owner; empty: nobody lives here
    u8 pad_16[8];
    lbRTC_ymd mark_date;
    u32 hint_bits;
    u8 flags;  // bit 0 room changed, 1 saving permitted, 2 first rating letter, 3 basement built, 4-5 letters sent
    u8 pad_33;
    u8 order_day;
    u8 order_month;
    u16 order_year;
    u8 size_info;    // bits 0-2 the house size (above 3 reads as 3), bits 3-5 the ordered size
    u8 order_flags;  // bit 0 changed, bit 1 statue ordered, bit 2 basement ordered
    u8 roof_color;
    u8 order_roof_color;
    u8 next_roof_color;
    u8 flag_design;  // 0xFF the default mark, else bits 0-2 an owner's design
    u8 pad_44[4];
    Player_room room[3];  // main floor, upper floor, basement
    Mail mailbox[MAIL_BOX_NUM];
    u8 wobblet_keep[32];
    u8 wobblet_text[64];
    u8 pad_8652[12];
    u32 wobblet_proceeds;
    u8 alarm[4];
    u8 goki[10];
    u8 pad_8682[2];
    // The music player's record rack: bit n (0-69) song n's record, 70 + n
    // its live form. Files from before the rack hold zeros here: an empty rack.
    u32 music_box[5];
    u8 pad_8704[32];
    mISL_island island;
};
static_assert(sizeof(Home_info) == 14432, "house record size");
static_assert(__builtin_offsetof(Home_info, size_info) == 38, "house size byte");
static_assert(__builtin_offsetof(Home_info, room) == 48, "house rooms");
static_assert(__builtin_offsetof(Home_info, mark_date) == 24, "house rating date");
static_assert(__builtin_offsetof(Home_info, flags) == 32, "house flags");
static_assert(__builtin_offsetof(Home_info, order_day) == 34, "house order date");
static_assert(__builtin_offsetof(Home_info, order_year) == 36, "house order year");
static_assert(__builtin_offsetof(Home_info, order_flags) == 39, "house order flags");
static_assert(__builtin_offsetof(Home_info, roof_color) == 40, "roof colour");
static_assert(__builtin_offsetof(Home_info, flag_design) == 43, "flag design");
static_assert(__builtin_offsetof(Home_info, mailbox) == 6696, "house mailbox");
static_assert(__builtin_offsetof(Home_info, wobblet_keep) == 8556, "wobblet goods");
static_assert(__builtin_offsetof(Home_info, wobblet_text) == 8588, "wobblet text");
static_assert(__builtin_offsetof(Home_info, wobblet_proceeds) == 8664, "wobblet proceeds");
static_assert(__builtin_offsetof(Home_info, alarm) == 8668, "alarm");
static_assert(__builtin_offsetof(Home_info, goki) == 8672, "cockroach state");
static_assert(__builtin_offsetof(Home_info, music_box) == 8684 && sizeof(Home_info::music_box) == 20, "record rack");
static_assert(__builtin_offsetof(Home_info, island.cottage) == 8736 + 1040, "island cottage");
static_assert(__builtin_offsetof(Home_info, island) == 8736, "island record");
static_assert(__builtin_offsetof(mISL_island, fg) == 16, "island grids");
static_assert(__builtin_offsetof(mISL_island, cottage) == 1040, "island cottage");
static_assert(__builtin_offsetof(mISL_island, cottage.room) == 1048, "cottage room");
static_assert(__builtin_offsetof(mISL_island, animal) == 3872, "island villager");
static_assert(__builtin_offsetof(mISL_island, deposit) == 5536, "island buried rows");
static_assert(__builtin_offsetof(mISL_island, host_house) == 5628, "island host");
static_assert(__builtin_offsetof(mISL_island, npc_day) == 5632, "island villager day");
static_assert(__builtin_offsetof(mISL_island, bg_variant) == 5600, "island ground bytes");
static_assert(__builtin_offsetof(mISL_island, island_flags) == 5605, "island flags");
static_assert(__builtin_offsetof(mISL_island, ground_tex_set) == 5602, "island ground texture set");
