// The one global record of the game: first the town's save data, laid out as
// the image the memory card holds, then the run-time state all game code
// shares. Each subsystem adds its own fields here; the save image stays a
// fixed-size prefix so saving never captures run-time state.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "services/m_time_types.h"
#include "villagers/m_npc_schedule_types.h"
#include "villagers/m_npc_walk_types.h"
#include "services/m_lib_types.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"
#include "villagers/m_npc_default_types.h"
#include "villagers/m_npc_sick_types.h"
#include "villagers/m_npc_added_types.h"
#include "field/m_field_info_types.h"
#include "camera_events/m_event_records_types.h"
#include "field/m_all_grow_types.h"
#include "player_records/m_shop_types.h"
#include "player_records/m_kabu_types.h"
#include "player_records/m_fish_record_types.h"
#include "player_records/m_lighthouse_types.h"
#include "villagers/m_post_office_types.h"
#include "submenu/m_notice_types.h"
#include "player_records/m_house_records_types.h"

#define COMMON_DATA_SAVE_DATA_SIZE 0x2D800
#define COMMON_DATA_SAVE_IMAGE_SIZE 0x2E000
#define COMMON_DATA_CLIP_NUM 64
#define COMMON_DATA_PROFILE_NONE 260
#define COMMON_DATA_WIPE_NONE 255

// The save-check header at the start of the save data; the town's name and
// id follow it.
struct mFRm_chk_t {
    s32 version;      // 6 when written; loads take 5 and 6
    u32 code;         // the game code, 'VPLJ' with V in the top byte; all ones when cleared
    u16 land_id;      // all ones when cleared
    u8 save_time[8];  // the game time of the save (an lbRTC_time); all ones when cleared
    u16 checksum;     // makes the image's 16-bit words sum to 0; 0 when cleared
};
static_assert(sizeof(mFRm_chk_t) == 20, "the town name follows the save-check header");
static_assert(__builtin_offsetof(mFRm_chk_t, code) == 4, "save-check game code");
static_assert(__builtin_offsetof(mFRm_chk_t, land_id) == 8, "save-check land id");
static_assert(__builtin_offsetof(mFRm_chk_t, save_time) == 10, "save-check time");
static_assert(__builtin_offsetof(mFRm_chk_t, checksum) == 18, "save-check checksum word");

#define SAVE_PRIVATE_OFFSET 448
#define SAVE_HOMES_OFFSET 41792
#define SAVE_ANIMALS_OFFSET 115024
#define SAVE_FG_OFFSET 0x184C0
#define SAVE_COMBI_OFFSET 0x1C0C0
#define SAVE_DEPOSIT_OFFSET 0x22B1C
// Kept in the save data's last, otherwise unused bytes.
#define SAVE_GROUND_TEX_OFFSET 0x2D7F0
#define SAVE_MUSIC_OFFER_OFFSET 0x2D7F2
#define SAVE_MUSHROOM_TIME_OFFSET 0x2D7F4
// The daily renewal's own fields, in the unclaimed span before those.
#define SAVE_RENEWAL_OFFSET 0x2D7A0
// The town's eight shared designs, 544 bytes each.
#define SAVE_TOWN_DESIGN_OFFSET 143392
#define ORIGINAL_DATA_SIZE 544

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
    u16 tempo;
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

// The date of the last count at the top rank (all 0xFF none) and the days
// the town has held it (0-15).
struct mFAs_good_field {
    lbRTC_time date;
    s32 days;
};
static_assert(sizeof(mFAs_good_field) == 12, "top-rank record");

// The monument ordered for the town.
struct mMM_order_t {
    u8 data[8];
};

struct Save {
    mFRm_chk_t save_check;
    u8 land_name[LAND_NAME_LEN];  // the town's name
    u8 land_present;  // 1 once the town's information is made
    u8 pad_27;
    u16 land_id;  // the town's id: 0x3000 | a byte
    u8 sd_land_name[8];  // the town's name on the SD card, edited by the line editor
    u8 town_0x26[40 - 38];
    s32 scene_no;  // the current scene
    u8 now_npc_max;       // villagers the town holds now (5-15)
    u8 remove_animal_no;  // the villager chosen to move out; 255 none
    u8 town_0x2E[0x188 - 0x2E];
    u64 land_hard_time;     // the town's saved clock (ticks)
    u8 castoff_flag;        // 1: the town's save moved to an SD card (a cast-off town)
    u8 time_back;           // 1: a game start found the clock set before the time the game had reached
    u8 town_0x192[0x198 - 0x192];
    lbRTC_ymd renew_time;   // date of the last day renewal
    u8 vibration_off;       // 1: the player turned rumble off
    u8 sound_option;        // sound output 0-2 (1 mono, else stereo)
    u8 voice_option;        // villager voices 0-2
    u8 clock_changed;       // 1: the player changed the date or time, or the clock stood before the last save
    s64 time_delta;         // the player's clock offset from the console clock (ticks)
    u8 town_0x1A8[SAVE_PRIVATE_OFFSET - 0x1A8];
    Private_info private_info[PLAYER_NUM];  // the four resident players
    mNtc_board_data notice[mNtc_NOTICE_NUM];  // the notice board, oldest first
    u8 town_41770[SAVE_HOMES_OFFSET - 41770];
    Home_info homes[4];
    mFM_fg_block fg[mFI_SAVED_BLOCKS];  // the saved town blocks x 1-5, z 1-6, row by row
    u16 combi_table[mFI_TOWN_BLOCKS];   // the town's block combination words
    u8 town_0x1C14C[SAVE_ANIMALS_OFFSET - 0x1C14C];
    Animal_info animals[ANIMAL_NUM_MAX];  // the town's villagers
    Animal_personal_id last_remove_animal;     // the villager who last moved to another town
    u8 last_remove_land_name[LAND_NAME_LEN];   // the town it moved to
    u8 town_140010[140012 - 140010];
    Shop_info shop;  // the shop record
    Kabu_info kabu_price_schedule;  // the week's turnip prices
    mEv_event_save event_save;  // special events, turnip seller, kept flag word, calendar block
    u16 town_fruit;  // the town's own fruit, 0x2800-0x2804
    u8 house_arrange;  // house index of each player number, two bits each
    u8 town_140703[140712 - 140703];
    Post_office post_office;            // letters waiting for delivery and the leaflets
    u16 police_box[mPB_KEEP_ITEM_NUM];  // lost items, oldest first; 0 empty
    Snowman_info snowman[3];  // the town's standing snowmen
    u64 town_tune;  // 16 notes of 4 bits
    // Where the insects' month-end blend stands: the month it leads into (0-11)
    // and how many days before that month it begins (0-5).
    u8 insect_term_month;
    u8 insect_term_offset;
    // Where the fishing calendar's half-month change stands: the half-month
    // it leads into (0-23) and how many days early it begins (0-5).
    u8 fish_term_next;
    u8 fish_term_offset;
    u8 town_142100[0x22B18 - 142100];
    u8 station_kind;     // the town's station kind (0-14), fixed when the town is made
    u8 saved_weather;    // the day's weather: kind x 16 + level
    u8 card_save_flag;   // 1 once the town was saved to a card
    u8 town_0x22B1B[SAVE_DEPOSIT_OFFSET - 0x22B1B];
    u16 deposit[mFI_SAVED_BLOCKS][16];  // buried-item bits of the saved blocks
    lbRTC_time grow_time;  // the last population growth; all 0xFF: not started
    Mother_mail_info mother_mail[PLAYER_NUM];  // each resident's letters from mother
    u8 town_143140[143190 - 143140];
    u8 npc_have_appeared[32];  // one bit per default villager number
    u8 town_143222[143238 - 143222];
    lbRTC_time treasure_notice_time;  // the last buried-treasure notice; all 0xFF none
    lbRTC_time auto_notice_time;      // the last automatic-notice run; all 0xFF none
    u8 town_143254;
    u8 snowman_born_time[4];  // year modulo 100, month, day and hour of the last snowman made
    u8 town_143259;
    u8 dust_flag;  // 1 while the town is in the trash state
    u8 town_143261[143272 - 143261];
    u8 keep_house[4];        // house state kept when the owner leaves by train
    lbRTC_ymd remove_history;  // the last villager move in or out
    Museum_display museum_display;  // the museum's exhibits and their donors
    u8 town_143350[143360 - 143350];
    // The bridge the town added: its block (1-5, 1-6) and bit 0 "built".
    struct {
        u8 block_x;
        u8 block_z;
        u8 flags;
    } added_bridge;
    u8 town_143363[147844 - 143363];
    Fish_record fishing_record[mFR_RECORD_NUM];  // the fishing tourneys' best catches
    u8 town_147984[148000 - 147984];
    Mask_cat_info mask_cat;      // the masked cat and the face a player drew
    Return_animal return_animal; // the villager who may come back for a visit
    LightHouse_info lighthouse;  // the chief's lighthouse quest
    u8 town_148596[148600 - 148596];
    mFAs_good_field good_field;  // days the town has held the top rank
    u8 town_148612[148619 - 148612];
    u8 house_place_num;  // free house places found when houses were first placed
    u8 monument_set;  // row 0-4 of the monument names offered by the shop
    u8 statue_order_count;  // statues ordered in the town, counted up to 3
    u8 town_148622[148624 - 148622];
    mAN_added_animals added_animals;  // compressed data of the added villagers
    New_comer new_comer;              // a villager registered to move in on a later day
    u8 town_185956[0x2D670 - 185956];
    u64 save_hard_time;  // the hardware clock at the last save (ticks)
    // The board's last automatic-notice run as seen at start-up: the game time
    // of the save (version-5 images carry it in the header and it is copied
    // here at load), cleared for a new game, set by each run.
    lbRTC_time board_last_run_time;
    mMM_order_t monument_order;
    s32 monument_num;  // monuments and monument orders standing (0-5)
    Sick_animal sick_animal;  // the sick villager, if any
    u8 town_186124[SAVE_RENEWAL_OFFSET - 186124];
    lbRTC_time last_renewal;  // all 0xFF: never renewed
    mAGrw_SSInfo ss_info;     // shining spots, money rocks, the reset rock
    u8 haniwa_order;          // 1: the next renewal buries Wobblets
    u8 clear_grass;           // 1: the next renewal clears every weed
    u8 town_0x2D7DE[SAVE_GROUND_TEX_OFFSET - SAVE_RENEWAL_OFFSET - 62];
    u8 ground_tex_set;  // the town's ground texture set, 0-2
    u8 town_0x2D7F1;
    u16 music_live_offer;  // bit v: the town offers live-music version v
    u8 mushroom_time[5];   // packed date and quarter hour of the last mushroom step
    u8 town_0x2D7F9[COMMON_DATA_SAVE_DATA_SIZE - SAVE_MUSHROOM_TIME_OFFSET - 5];
};
static_assert(sizeof(Save) == COMMON_DATA_SAVE_DATA_SIZE, "save data size");
static_assert(__builtin_offsetof(Save, land_hard_time) == 0x188, "saved clock offset");
static_assert(__builtin_offsetof(Save, castoff_flag) == 400, "cast-off byte");
static_assert(__builtin_offsetof(Save, time_delta) == 0x1A0, "clock offset");
static_assert(__builtin_offsetof(Save, renew_time) == 0x198, "renewal date offset");
static_assert(__builtin_offsetof(Save, vibration_off) == 0x19C, "rumble option offset");
static_assert(__builtin_offsetof(Save, sound_option) == 0x19D, "sound option offset");
static_assert(__builtin_offsetof(Save, voice_option) == 0x19E, "voice option offset");
static_assert(__builtin_offsetof(Save, clock_changed) == 0x19F, "clock change flag offset");
static_assert(__builtin_offsetof(Save, time_back) == 0x191, "clock turned back flag offset");
static_assert(__builtin_offsetof(Save, land_name) == 20, "town name");
static_assert(__builtin_offsetof(Save, land_id) == 28, "town id");
static_assert(__builtin_offsetof(Save, land_present) == 26, "town present byte");
static_assert(__builtin_offsetof(Save, station_kind) == 0x22B18, "station kind");
static_assert(__builtin_offsetof(Save, card_save_flag) == 0x22B1A, "card save flag");
static_assert(__builtin_offsetof(Save, saved_weather) == 0x22B19, "weather byte");
static_assert(__builtin_offsetof(Save, insect_term_month) == 0x22B10, "insect blend month");
static_assert(__builtin_offsetof(Save, insect_term_offset) == 0x22B11, "insect blend offset");
static_assert(__builtin_offsetof(Save, fish_term_next) == 0x22B12, "fish calendar term");
static_assert(__builtin_offsetof(Save, fish_term_offset) == 0x22B13, "fish calendar offset");
static_assert(__builtin_offsetof(Save, save_hard_time) == 0x2D670, "hardware time of the last save");
static_assert(__builtin_offsetof(Save, board_last_run_time) == 0x2D678, "the board's last run");
static_assert(__builtin_offsetof(Save, notice) == 40000, "notice board");
static_assert(__builtin_offsetof(Save, treasure_notice_time) == 143238, "last treasure notice");
static_assert(__builtin_offsetof(Save, auto_notice_time) == 143246, "last automatic-notice run");
static_assert(__builtin_offsetof(Save, added_bridge) == 143360, "added bridge");
static_assert(__builtin_offsetof(Save, scene_no) == 40, "scene number");
static_assert(__builtin_offsetof(Save, now_npc_max) == 44, "villager count");
static_assert(__builtin_offsetof(Save, remove_animal_no) == 45, "villager moving out");
static_assert(__builtin_offsetof(Save, private_info) == SAVE_PRIVATE_OFFSET, "player records");
static_assert(SAVE_PRIVATE_OFFSET + 4 * PRIVATE_INFO_SIZE == 40000, "the player records end at 40,000");
static_assert(__builtin_offsetof(Save, homes) == SAVE_HOMES_OFFSET, "house records");
static_assert(__builtin_offsetof(Save, animals) == SAVE_ANIMALS_OFFSET, "villager records");
static_assert(__builtin_offsetof(Save, last_remove_animal) == 139984, "villager who moved away");
static_assert(__builtin_offsetof(Save, last_remove_land_name) == 140004, "town it moved to");
static_assert(__builtin_offsetof(Save, shop) == 140012, "shop record");
static_assert(__builtin_offsetof(Save, kabu_price_schedule) == 140232, "turnip prices");
static_assert(__builtin_offsetof(Save, fishing_record) == 147844, "fishing-tourney records");
static_assert(__builtin_offsetof(Save, lighthouse) == 148588, "lighthouse quest");
static_assert(__builtin_offsetof(Save, mushroom_time) == SAVE_MUSHROOM_TIME_OFFSET, "mushroom time");
static_assert(__builtin_offsetof(Save, last_renewal) == 0x2D7A0, "last renewal time");
static_assert(__builtin_offsetof(Save, ss_info) == 0x2D7A8, "money rock and shining spot record");
static_assert(__builtin_offsetof(Save, haniwa_order) == 0x2D7DC, "Wobblet order");
static_assert(__builtin_offsetof(Save, clear_grass) == 0x2D7DD, "weed-clear flag");
static_assert(__builtin_offsetof(Save, dust_flag) == 143260, "trash state");
static_assert(__builtin_offsetof(Save, good_field) == 148600, "days at the top rank");
static_assert(__builtin_offsetof(Save, house_arrange) == 140702, "house arrangement");
static_assert(__builtin_offsetof(Save, town_tune) == 142088, "town tune");
static_assert(__builtin_offsetof(Save, post_office) == 140712, "post office");
static_assert(__builtin_offsetof(Save, police_box) == 142036, "police box");
static_assert(__builtin_offsetof(Save, npc_have_appeared) == 143190, "villagers that appeared");
static_assert(__builtin_offsetof(Save, keep_house) == 143272, "kept house states");
static_assert(__builtin_offsetof(Save, remove_history) == 143276, "last move date");
static_assert(__builtin_offsetof(Save, monument_set) == 148620, "monument names row");
static_assert(__builtin_offsetof(Save, house_place_num) == 148619, "house places found");
static_assert(__builtin_offsetof(Save, statue_order_count) == 148621, "statues ordered");
static_assert(__builtin_offsetof(Save, grow_time) == 143068, "last growth");
static_assert(__builtin_offsetof(Save, snowman) == 142076, "snowmen");
static_assert(__builtin_offsetof(Save, mother_mail) == 143076, "letters from mother");
static_assert(__builtin_offsetof(Save, snowman_born_time) == 143255, "last snowman made");
static_assert(__builtin_offsetof(Save, museum_display) == 143280, "museum exhibits");
static_assert(__builtin_offsetof(Save, added_animals) == 148624, "added villagers");
static_assert(__builtin_offsetof(Save, new_comer) == 184064, "villager waiting to move in");
static_assert(__builtin_offsetof(Save, event_save.special_event) == 0x223E0, "shop-side special event");
static_assert(__builtin_offsetof(Save, event_save.kabu_peddler) == 0x22428, "turnip seller's customers");
static_assert(__builtin_offsetof(Save, event_save.flags) == 0x22478, "saved event flags");
static_assert(__builtin_offsetof(Save, event_save.calendar) == 0x2247C, "calendar block");
static_assert(__builtin_offsetof(Save, mask_cat) == 148000, "masked cat");
static_assert(__builtin_offsetof(Save, return_animal) == 148576, "returning villager");
static_assert(__builtin_offsetof(Save, monument_order) == 185984, "monument order");
static_assert(__builtin_offsetof(Save, monument_num) == 185992, "monument count");
static_assert(__builtin_offsetof(Save, sick_animal) == 185996, "sick villager");
static_assert(SAVE_HOMES_OFFSET + 4 * 14432 == SAVE_FG_OFFSET, "the house records end at the item grids");
static_assert(__builtin_offsetof(Save, fg) == SAVE_FG_OFFSET, "item grids");
static_assert(SAVE_FG_OFFSET + 30 * 512 == SAVE_COMBI_OFFSET, "the grids end at the combination words");
static_assert(__builtin_offsetof(Save, combi_table) == SAVE_COMBI_OFFSET, "combination words");
static_assert(__builtin_offsetof(Save, town_fruit) == 140700, "town fruit");
static_assert(__builtin_offsetof(Save, deposit) == SAVE_DEPOSIT_OFFSET, "buried-item rows");
static_assert(SAVE_DEPOSIT_OFFSET + 960 == 143068, "the buried rows end at the growth time");
static_assert(__builtin_offsetof(Save, music_live_offer) == SAVE_MUSIC_OFFER_OFFSET, "offered live music");
static_assert(SAVE_TOWN_DESIGN_OFFSET > SAVE_DEPOSIT_OFFSET + 960 && SAVE_TOWN_DESIGN_OFFSET + 8 * ORIGINAL_DATA_SIZE < SAVE_GROUND_TEX_OFFSET,
              "the town's designs lie in the span after the buried rows");

union Save_t {
    Save save;
    u8 image[COMMON_DATA_SAVE_IMAGE_SIZE];  // what is written to the card and cleared
};

// A door record: where a scene change leads and how the player appears.
struct Door_data {
    s32 next_scene;   // destination scene (stored plus one in Common_data)
    u8 direction;     // 0-7: eighths of a turn
    u8 exit_kind;
    u16 arg;
    s16 pos[3];
    u16 door_actor;   // 0xFFFF none
    u8 wipe_type;     // 0 means 3
};

// The clip area in which actor-hosted modules publish their function tables.
struct Clip {
    void* slots[COMMON_DATA_CLIP_NUM];
};

// The day's events as the scheduler keeps them.
struct mEv_today_entry {
    u8 type;
    u8 status;       // bit 1 running, bit 32 over; others by event
    u32 hour_mask;   // bit h: the event runs in hour h
    s8 place;
};
struct mEv_place {
    u8 type;
    u8 id;
    u8 pad[2];
    s32 block_z;
    s32 block_x;
    s32 unit_x;
    s32 unit_z;
    u16 actor_name;
    u8 pad2[6];
};
static_assert(sizeof(mEv_place) == 28, "event places are 28 bytes");
struct mEv_area {
    u8 type;
    u8 id;
    u8 pad[6];
    u8 data[40];
};
static_assert(sizeof(mEv_area) == 48, "event areas are 48 bytes");
enum { mEv_FLAG_WORDS = 7, mEv_TODAY_NUM = 16, mEv_PLACE_NUM = 10, mEv_AREA_NUM = 5, mEv_ALARM_NUM = 4 };
struct mEv_runtime {
    u32 flags[mEv_FLAG_WORDS];
    mEv_today_entry today[mEv_TODAY_NUM];
    s32 today_count;
    u8 edges[mEv_TODAY_NUM];  // this frame's status changes of each entry
    mEv_place places[mEv_PLACE_NUM];
    u16 place_mask;
    mEv_area areas[mEv_AREA_NUM];
    u16 area_mask;
    u8 alarm[mEv_ALARM_NUM];
    u16 alarm_ban;
    u8 once_flags;
    u8 turkey_met;
    s32 pending_demo_kind;
    u8 kanji_override;  // while set, the player's kanji level is the start-up override
    lbRTC_ymd today_date;     // the day today's list was built for; year 0 none
    u8 today_hour;            // the hour the scheduler last ran in
    u16 tent_visitor[2];      // the tent visitor's npc id and the players it met
};

// The train's whole state: the train control runs it once per play frame
// and the two train actors only copy from it. Run time only, not saved.
struct Train_data {
    u8 request;       // 0 none, 2 call to the platform, 3 demo arrival, 4 hold the timetable
    u8 cleared_byte;  // cleared at game start and when the locomotive goes; not read
    u8 hold;          // 1: the train does not leave the platform on its own
    u8 hold_request;  // wanted hold; a change at the platform sends the train off
    u8 standing;      // 1 from the stop at the platform until it starts to leave
    u8 day;           // day of the month depart_time was computed on
    u8 state;         // 0 none, 1 fast in, 2 slowing, 3 braking, 4 doors opening,
                      // 5 standing, 6 doors closing, 7 starting off, 8 running out
    u8 counter;       // frame countdown of states 4, 6 and 7
    s32 depart_time;  // seconds since midnight: next arrival, then earliest leaving
    f32 speed;        // the train moves by half of it per frame along +x
    xyz_t pos;        // the locomotive: x along the track, y track height, z 740
};

struct Common_data {
    Save_t save;
    // Run-time state from here on.
    u8 field_not_ready;     // 1 after init, cleared when field data is read
    s32 last_scene_no;      // scene before the last change; -1 after init
    Clip clip;
    u8 fade_in_wipe_type;   // wipe of the next scene's fade-in; 255 none
    s16 profile_no_a;       // 260 none
    s16 profile_no_b;       // 260 none
    u8 controller_connected;  // survives re-initialisation
    Game_time time;           // the game time, advanced once per frame
    u8 field_type;            // 0 outdoors, 1 own house room, 2 and 3 other interiors
    u8 wipe_rate;             // speed of wipe 1
    u8 fade_rate;             // fade length in steps
    s16 bg_item_profile;      // profile id of the season's bg-item actor; 0 none
    // Scene changes and the scene being played.
    Door_data door_data;      // the door the player came through; next_scene + 1, 0 none
    Door_data emu_return;     // where the 8-bit game returns to
    Door_data return_door;    // the way back out of a special scene (the exit marker 0x4080)
    u8 axe_damage;            // the axe's wear: +1 a cut, +3 a bounce; past 8 the axe wears a stage
    s16 event_start_pos[3];   // where the next scene puts a player an event moves
    s8 emu_game_no;           // the 8-bit game started from a scene; below 0 a card game
    u8 town_map_flag;         // 1 once the map select started a town
    u8 player_no;             // the current player (0-3; 4 a visitor)
    u8 furniture_saved_tempo; // the room-furniture manager's saved tempo
    s32 furniture_count;      // the scene's furniture count
    u8 item_info_kind;        // 0-3, from the scene's field command
    s16 item_info_profile;    // the item-info actor's profile number
    u8 lighting_kind;         // 0 outdoor field, 1 room, 2 train, 3 player select
    u8 room_light_on;         // 1: the room light is on
    u8 wading_enabled;        // read by the player's wading code
    u8 event_demo_kind;       // kind of the event demo being played; 0 none
    u32 field_renewal_hold;   // 1: the field is not renewed during the event title
    s32 title_npc_pick;       // villager chosen for the second player-select scene
    // The decoded records of the added villagers, one per data slot, and a
    // bit per slot whose record is decoded.
    Add_animal_info add_animal_info[mNpc_ADDED_SLOTS];
    u32 add_animal_decoded;
    u8 mask_npc_cloth;        // the masked character's cloth (low byte), 0 none
    s16 weather;              // the weather code
    s32 start_kind;           // how the game was started; -1 none
    u8 submenu_first;         // one-shot flag for the next submenu construction
    u8 map_owned;             // 1: the current player owns the town map (the X button opens it)
    lbRTC_time time_entered;  // the time the player last entered
    lbRTC_time time_entered_clock;  // the game clock when it was entered
    u8 time_pending;          // 1: the entered time waits to be applied
    s16 staffroll_light_radius;  // set by the staff-roll character
    // The day's weather: kind (0 fine, 1 rain, 2 snow, 3 sakura) is `weather`;
    // intensity 1 light, 3 heavy, 0 none; when it was decided; the island's.
    s16 weather_intensity;
    lbRTC_time weather_time;
    s16 island_weather;
    s16 island_weather_intensity;
    s16 weather_rain_se;  // the rain sound carried into the next scene; -1000 none
    f32 rainbow_power;           // 0-1, read by the rainbow's drawing
    // Kept with the town's save data once its layout holds them: the rainbow
    // reservation.
    u8 rainbow_month;
    u8 rainbow_day;
    u8 rainbow_reserved;
    // The day's event bookkeeping; the title-demo number lives with the event
    // scheduler itself, so that it reads -1 until the first title demo.
    mEv_runtime event;
    // The owner of the room being played: a house number 0-3 in a player's
    // room, a villager id 0xE000-0xEFFF in a villager's room; 0xFFFF none.
    u16 room_owner;
    u8 new_bg_bit;  // one bit per ground display-list slot loaded this frame
    u16 room_music_item;  // the music item of the villager whose room is played
    u16 last_field_id;    // the field id of the last scene played
    u8 floor_se_idx;      // the floor's step-sound index of the room played
    u8 field_ctor_flag;   // set by the villager and room constructors, cleared at field start
    u8 room_built;        // 1 once the room manager built the room's furniture; cleared at field start
    u8 start_block_flag;  // 1 until the player leaves the block the field started in (m_field_start_block)
    // The villagers' schedule records (working state, not saved).
    Npc_schedule npc_schedule[mNPS_RECORD_NUM];
    // The villagers walking between blocks, and a bit per villager record
    // that has walked since the bits were last reset.
    Npc_walk_info npc_walk[mNpcW_WALK_NUM];
    u16 npc_walk_used;
    // The villager record scene 27 shows as an event character.
    u8 scene_npc_idx;
    xyz_t snowball_pos;  // the remembered snowball position; (0, 0, 0) none
    // The ball actor's record: its world position, written every frame it
    // moves, then its flag byte (kind in the low 4 bits, 0x10 once it is gone).
    xyz_t ball_pos;
    u8 ball_flags;
    // The 8-bit game state: a byte cleared when it starts, and the status
    // word the room furniture reads (bit 0 not started or not loaded, bit 1
    // its clean-up failed).
    u8 emu_entry_byte;
    s32 emu_status;
    // The map select's remembered course and top line.
    u16 select_last_course_no;
    u16 select_last_top_no;
    // Read by the player's face selection and the save code.
    u8 player_bee_swell;      // 1 while the face shows a bee sting
    u8 player_decoy_flag;     // the substitute-data flag
    u8 load_condition;        // what the title's town load found (0 a town or room for one; 9 nothing usable)
    u8 land_slot;             // the card slot of the town, or of the slot the load condition is about
    s32 last_home_visit[2];   // the two words of the last house visited; -1 after a failed recheck
    // The current player's record and house (none for a visitor's house).
    Private_info* now_private;
    Home_info* now_home;
    u8 quest_not_save[8];    // quest work cleared at every start of play
    u16 room_npc_song;       // song of the villager whose room is loaded
    u16 npc_chg_cloth;       // the shirt the talking villager changes into once handed one
    Event_npc event_npc[mNpc_EVENT_NPC_NUM];  // event NPCs showing a villager
    Mask_npc mask_npc[mNpc_MASK_NPC_NUM];     // masked NPCs impersonating a villager
    // The registered bridge's position for the footstep check; null when none.
    struct xyz_t* pluss_bridge_pos;
    // 1 from 19:00 to 7:00 when the post office was entered (its music and staff).
    u8 post_office_night;
    // 1: the post office delivers at its next check whatever the time.
    u8 post_deliver_now;
    // The villagers of the current field: one entry per record slot, then the
    // island villager's; the house whose island is visited (null none). The
    // villager house the player is in is the room owner word above.
    Npc_list npc_list[mNpc_NPC_LIST_NUM];
    Npc_list island_npc_list;
    Home_info* island_home;
    // The present balloons: state (0 idle, 1 waiting, 2 out, 3 looked at, 4
    // retry making), the minute of the last check and the chance.
    s16 balloon_state;
    s16 balloon_last_minute;
    f32 balloon_chance;
    s16 goki_visible;  // cockroaches the current room shows (0-3)
    // The player library's shared state: the player record exists; an event
    // asked to warp the player; wading is forbidden; the two message demos
    // due; a bee is out; the scolding visitor's
    // state byte; the seven debug values of the player's frame (action,
    // priority, world and shape angle y, position x, y, z).
    u8 player_present;
    u8 player_warp_for_event;
    u8 unable_wade;
    u8 payment_demo_pending;
    u8 fail_emu_demo_pending;
    // Frames of midday sun counted toward the player's next tan; run time
    // only, and wide enough for the mainland's 54000.
    s32 sunburn_count;
    u8 bee_out;
    u8 reset_visitor_state;
    s16 player_debug[7];
    // Set once per game start by the start data.
    lbRTC_time start_time;      // the clock when the game started
    u8 fish_location;           // 0-2: where today's special fish swims
    u16 letter_scan_no[2];      // the letter scanner's two numbers; 0xFFFF none
    u8 start_clear_byte;        // cleared by a new game
    u8 goki_room_pending;       // the room pests' pending byte, cleared at each start
    u8 fish_spawn_flags;        // 0x40 once a coelacanth was made; cleared at each start
    // The island villager's beach unit (x, z in the island block), kept
    // between scenes so that it lies at the same place; 255 none.
    u8 island_npc_start_pos;    // 255: the island villager picks its start place
    u8 island_npc_start_pos_z;
    u8 newcomer_regist;         // 255: no newcomer registration pending
    u8 reset_scold_flag;        // 1: the scolding visit is due this game
    // The reset centre's two characters signal each other here (whose turn,
    // where to look, the departure camera, the joke in bits 10-11); the room
    // clears it when it is built.
    s16 reset_talk_word;
    // Why a press was taken from the player while that visit is due (1 a
    // house door, 3 the submenu, 4 a statue, 5 a mailbox); the visitor
    // reads and clears it.
    u8 reset_scold_reason;
    // The town a traveller left by train (filled by the station's save,
    // kept across the arrival): its name and id and its four residents.
    struct {
        u8 land_name[LAND_NAME_LEN];
        u16 land_id;
        Personal_id residents[4];
    } land_left;
    // The shop's status of the day (0 normal, 1 sale, 2 Halloween, 3 lottery,
    // 4 lucky bags, 5 crackers), set by the shop building.
    s32 shop_status;
    // The shop door knocked open with a tool (set by the door check, kept
    // until the next check starts), its value when the town scene started,
    // and whether the shop was entered so.
    u8 shop_door_knocked;
    u8 shop_door_knocked_before;
    u8 shop_forced_open;
    u8 payment_kind;  // 1 once the first job ended: the first payment is asked next
    // 1 once the summer-camp visitor has had its first talk with the player.
    u8 summercamp_met;
    // Feng-shui powers of the current player's house, computed at play start.
    s16 money_power;
    s16 goods_power;
    s32 snowman_msg;  // the standing snowmen's message choice of this play, 0-2
    // The automatic notices: the last one written (year and list index; year
    // 0 until set up), whether they ran in this visit of the town and when,
    // and whether the treasure check ran; the visit fields are cleared when
    // the player arrives in another town.
    u16 auto_nwrite_year;
    u8 auto_nwrite_idx;
    u8 auto_nwrite_ran;
    lbRTC_time auto_nwrite_ran_time;
    u8 treasure_checked;
    // The exit door record a building writes as the player walks in, by
    // which the player later leaves its interior; and the helicopter sound
    // a monument requests (bit 0 requested, bit 1 counting down) with its
    // position.
    Door_data structure_exit_door_data;
    u8 heli_se_flags;
    xyz_t heli_se_pos;
    // The special characters' talk marks of this visit, a bit each (bit 0:
    // the museum curator has greeted the player); never saved.
    u8 npc_talk_flags;
    // Item passwords accepted at any shop since the game was started.
    s32 pw_check_count;
    Train_data train_data;
    u8 train_setup;           // 1 while the two train actors still have to be made
    u8 train_arrival_signal;  // 1 in the frame a coming train's whistle is sent
    // A new player's first ride and arrival (the menu lock of the next scene
    // is `submenu_first`): the carriage's out-of-tunnel flag (0 in the
    // tunnel, 1 after), the day of July of the town's July event, the turnip
    // seller's time (all 0xFF none) and the reference time of the villagers'
    // moving in.
    u8 out_of_tunnel;
    u8 july_event_day;
    lbRTC_time kabu_seller_time;
    lbRTC_time npc_move_in_time;
    // 1 once the first-job guide has greeted the player since the game was
    // started (cleared with the rest of the run-time part).
    s32 guide2_met;
    // 1 while the shrine's reward character is visible; its light effect
    // turns it on and off.
    u8 spirit_shown;
};

extern Common_data common_data;

#define Save_Get(field) (common_data.save.save.field)
#define Save_Set(field, value) (common_data.save.save.field = (value))
#define Common_Get(field) (common_data.field)
#define Common_Set(field, value) (common_data.field = (value))

void common_data_reinit(void);
void common_data_init(void);
void common_data_clear(void);

// Of the actor and save-data layers, used by the routines above.
void clip_clear(void);
void mFRm_ClearSaveCheckData(mFRm_chk_t* save_check);
