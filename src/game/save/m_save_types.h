// The town's save data as the memory card holds it: the image's fixed layout,
// its plain fields and the records it holds in slots (m_save_slot.h). The
// global record begins with it; the card layer and the save checks that
// handle the image alone include only this. A file that reads a record
// includes the record's own header.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "player_records/m_personal_id_types.h"
#include "save/m_save_counts.h"
#include "save/m_save_slot.h"

#define COMMON_DATA_SAVE_DATA_SIZE 0x2D800
#define COMMON_DATA_SAVE_IMAGE_SIZE 0x2E000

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

// The records the image holds in slots (m_save_slot.h), each defined in its
// own header, which the files that read it include.
struct mFRm_chk_t;           // save/m_flashrom_types.h
struct Private_info;         // player_records/m_private_types.h
struct mNtc_board_data;      // submenu/m_notice_types.h
struct Home_info;            // player_records/m_home_info_types.h
struct Animal_info;          // villagers/m_npc_record_types.h
struct Shop_info;            // player_records/m_shop_types.h
struct mEv_event_save;       // camera_events/m_event_records_types.h
struct mEv_bridge;           // camera_events/m_event_records_types.h
struct Mask_cat_info;        // camera_events/m_event_records_types.h
struct Return_animal;        // camera_events/m_event_records_types.h
struct Post_office;          // villagers/m_post_office_types.h
struct mAN_added_animals;    // villagers/m_npc_added_types.h
struct New_comer;            // villagers/m_npc_added_types.h
struct mAGrw_SSInfo;         // field/m_all_grow_types.h
struct mFAs_good_field;      // field/m_field_assessment.h
struct mMM_order_t;          // villagers/m_town_tune.h
struct Kabu_info;
struct LightHouse_info;
struct Sick_animal;
struct Fish_record;
struct Mother_mail_info;
struct Museum_display;
struct Snowman_info;

struct Save {
    Save_slot<mFRm_chk_t, 20, 4> save_check;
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
    Save_slots<Private_info, PLAYER_NUM, 9888, 4> private_info;  // the four resident players
    Save_slots<mNtc_board_data, mNtc_NOTICE_NUM, 118, 2> notice;  // the notice board, oldest first
    u8 town_41770[SAVE_HOMES_OFFSET - 41770];
    Save_slots<Home_info, 4, 14432, 8> homes;
    mFM_fg_block fg[mFI_SAVED_BLOCKS];  // the saved town blocks x 1-5, z 1-6, row by row
    u16 combi_table[mFI_TOWN_BLOCKS];   // the town's block combination words
    u8 town_0x1C14C[SAVE_ANIMALS_OFFSET - 0x1C14C];
    Save_slots<Animal_info, ANIMAL_NUM_MAX, 1664, 8> animals;  // the town's villagers
    Animal_personal_id last_remove_animal;     // the villager who last moved to another town
    u8 last_remove_land_name[LAND_NAME_LEN];   // the town it moved to
    u8 town_140010[140012 - 140010];
    Save_slot<Shop_info, 220, 4> shop;  // the shop record
    Save_slot<Kabu_info, 24, 2> kabu_price_schedule;  // the week's turnip prices
    Save_slot<mEv_event_save, 444, 4> event_save;  // special events, turnip seller, kept flag word, calendar block
    u16 town_fruit;  // the town's own fruit, 0x2800-0x2804
    u8 house_arrange;  // house index of each player number, two bits each
    u8 town_140703[140712 - 140703];
    Save_slot<Post_office, 1324, 2> post_office;  // letters waiting for delivery and the leaflets
    u16 police_box[mPB_KEEP_ITEM_NUM];  // lost items, oldest first; 0 empty
    Save_slots<Snowman_info, 3, 4, 1> snowman;  // the town's standing snowmen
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
    Save_slots<Mother_mail_info, PLAYER_NUM, 16, 2> mother_mail;  // each resident's letters from mother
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
    Save_slot<Museum_display, 70, 1> museum_display;  // the museum's exhibits and their donors
    u8 town_143350[143360 - 143350];
    Save_slot<mEv_bridge, 8, 2> added_bridge;  // the bridge the chief booked and the town built
    u8 town_143368[147844 - 143368];
    Save_slots<Fish_record, 5, 28, 4> fishing_record;  // the fishing tourneys' best catches
    u8 town_147984[148000 - 147984];
    Save_slot<Mask_cat_info, 576, 2> mask_cat;       // the masked cat and the face a player drew
    Save_slot<Return_animal, 12, 2> return_animal;   // the villager who may come back for a visit
    Save_slot<LightHouse_info, 8, 2> lighthouse;  // the chief's lighthouse quest
    u8 town_148596[148600 - 148596];
    Save_slot<mFAs_good_field, 12, 4> good_field;  // days the town has held the top rank
    u8 town_148612[148619 - 148612];
    u8 house_place_num;  // free house places found when houses were first placed
    u8 monument_set;  // row 0-4 of the monument names offered by the shop
    u8 statue_order_count;  // statues ordered in the town, counted up to 3
    u8 town_148622[148624 - 148622];
    Save_slot<mAN_added_animals, 35440, 4> added_animals;  // compressed data of the added villagers
    Save_slot<New_comer, 1892, 4> new_comer;  // a villager registered to move in on a later day
    u8 town_185956[0x2D670 - 185956];
    u64 save_hard_time;  // the hardware clock at the last save (ticks)
    // The board's last automatic-notice run as seen at start-up: the game time
    // of the save (version-5 images carry it in the header and it is copied
    // here at load), cleared for a new game, set by each run.
    lbRTC_time board_last_run_time;
    Save_slot<mMM_order_t, 8, 1> monument_order;  // the monument ordered for the town
    s32 monument_num;  // monuments and monument orders standing (0-5)
    Save_slot<Sick_animal, 128, 2> sick_animal;  // the sick villager, if any
    u8 town_186124[SAVE_RENEWAL_OFFSET - 186124];
    lbRTC_time last_renewal;  // all 0xFF: never renewed
    Save_slot<mAGrw_SSInfo, 52, 2> ss_info;  // shining spots, money rocks, the reset rock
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
static_assert(SAVE_PRIVATE_OFFSET + 4 * 9888 == 40000, "the player records end at 40,000");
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
// The record's own header places its parts: the turnip seller's customers at
// 0x22428, the kept flag word at 0x22478, the calendar block at 0x2247C.
static_assert(__builtin_offsetof(Save, event_save) == 0x223E0, "saved event information");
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
