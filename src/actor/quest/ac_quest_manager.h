// quest/: the quest manager, the control actor that runs every conversation
// between the player and a villager (its greeting, the kind of talk and that
// talk's steps) and, between conversations, keeps the player's quests moving.
// Villagers reach it through the clip it publishes in slot 27.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "villagers/m_quest.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_mail.h"

struct Game_play;
struct Submenu;
struct Personal_id;
struct Private_info;

#define CLIP_QUEST_MANAGER 27

// The debug lines the manager prints each frame at debug level 2 (and the
// third controller's Z, which picks a villager to move out).
void aQMgr_actor_debug_disp(Game_play* play);

// The table villagers and message tags call, in this order.
struct Quest_manager_clip {
    s32 (*talk_request_proc)(Actor* villager);
    s32 (*talk_start_proc)(Actor* villager);
    s32 (*talk_check_proc)(Actor* villager);
    s32 (*looks2name_proc)(u8* name, u8 looks);
    s32 (*race2name_proc)(u8* name, u8 race);
    s32 (*add_relation_proc)(Actor* speaker, s32 amount);
};

enum {
    aQMgr_MODE_WAIT = 0,
    aQMgr_MODE_SELECT_TALK = 1,
    aQMgr_MODE_TALK = 2,
    aQMgr_MODE_TALK_FIN = 3,
    aQMgr_MODE_KAMAKURA_HELLO = 4,
    aQMgr_MODE_KAMAKURA = 5,
    aQMgr_MODE_GROUP_HELLO = 6,
    aQMgr_MODE_GROUP = 7,
    aQMgr_MODE_SUMMERCAMP_HELLO = 8,
    aQMgr_MODE_SUMMERCAMP = 9,
    aQMgr_MODE_AITEKARA = 10,
    aQMgr_MODE_NUM = 11,
};

enum {
    aQMgr_TALK_KIND_QUEST = 0,
    aQMgr_TALK_KIND_FIRST_JOB = 1,
    aQMgr_TALK_KIND_NORMAL = 2,
    aQMgr_TALK_KIND_ISLAND = 3,
    aQMgr_TALK_KIND_NONE = 4,
};

enum {
    aQMgr_WAIT_MSG = 0,
    aQMgr_WAIT_MSG_DISAPPEAR = 1,
    aQMgr_WAIT_MSG_APPEAR = 2,
    aQMgr_WAIT_BUTTON = 3,
    aQMgr_WAIT_HAND_ITEM = 4,
    aQMgr_WAIT_NPC_HAND_ITEM = 5,
    aQMgr_WAIT_ITEM = 6,
    aQMgr_WAIT_DEMO_ORDER = 7,
    aQMgr_WAIT_NONE = 8,
    aQMgr_WAIT_NPC_HAND_ITEM_MSG = 9,
    aQMgr_WAIT_ITEM_END = 10,
    aQMgr_WAIT_ITEM_PLAYER = 11,
    aQMgr_WAIT_OPEN_QBOX = 12,
    aQMgr_WAIT_CHOICE = 13,
    aQMgr_WAIT_NUM = 14,
};

enum { aQMgr_MSG_ROW_NONE = 13, aQMgr_REGIST_NUM = 35, aQMgr_CHOICE_NUM = 6 };

struct Quest_manager_actor;
struct Quest_regist;

// A quest kind's set-up and its 13 message rows, each six numbers by
// personality or none.
struct Quest_set_data {
    u8 to_kind;      // target decider 0-6
    u8 limit_days;   // 0: no limit
    u8 progress;     // first progress of the record
    u8 need_pocket;  // the quest item goes into an empty pocket
    u8 item_kind;    // item decider 0-9
    u16 item;        // the fixed item of item decider 2
    u8 hand_kind;    // pocket condition of the quest item
    u8 reward_rate[9];
    u32 pay;
    const s32* msg[13];
};

struct Quest_regist {
    void (*move_proc)(Quest_manager_actor* manager, Quest_regist* entry);
    s32 (*finish_check)(Quest_info* quest, const Animal_info* villager);
    Quest_info* quest;  // none: a free entry
    const Personal_id* player;
    Animal_personal_id client;
    Animal_personal_id target;
    u16 item;
    s32 index;
};

struct Quest_work {
    Quest_info info;
    Animal_personal_id* from;
    Animal_personal_id* to;
    s32 item_idx;
    u16 item;
    u8 hand_kind;
    s32 reward_kind;
    u16 reward_item;
    s32 reward_money;
    lbRTC_time limit;
    const Quest_set_data* set_data;
    s32 free_idx;
    Quest_info* free_quest;
    u8 chain;
    s32 contest_work[3];
};

struct Quest_talk_order {
    u16 index;
    u16 value;
};

struct Quest_talk_wait {
    s32 first;
    s32 second;
    s32 edge;
};

typedef s32 (*aQMgr_talk_init_proc)(Quest_manager_actor* manager);

struct Quest_manager_actor {
    Actor actor;
    Submenu* submenu;
    Actor** client;
    Animal_memory** memory;
    u8* mode;
    u8 wait_kind;
    u8 talk_step;
    s32 choice_msg[aQMgr_CHOICE_NUM];
    s32 choice_num;
    s32 chosen;
    s32 msg_no;
    s32 base_msg;
    s32 msg_row;
    Quest_talk_order order;
    Quest_talk_wait wait;
    u16 handed_item;
    Quest_work work;
    Quest_regist regist[aQMgr_REGIST_NUM];
    s32 regist_idx;
    s32 regist_num;
    aQMgr_talk_init_proc talk_init;
    // The table talk code calls through the actor.
    s32 (*common_proc)(Quest_manager_actor* manager, s32 n);
    void (*clear_regist)(Quest_regist* first, s32 count);
    void (*regist_quest)(Quest_manager_actor* manager, s32* start, Quest_info* quest, s32 index);
    s32 (*get_time_kind)(s32 hour);
    s32 (*get_common_msg)(Quest_manager_actor* manager, s32 row);
    s32 (*check_select_msg)(Quest_manager_actor* manager);
    u16 client_cloth;
    u8 talk_kind;
    u8 next_talk_kind;
    u8 errand_order[5];  // per errand slot: which renewal branch comes next
    Mail mail;
    Animal_memory* mail_memory;
    u8 random_str[13];
    u16 trade_item;
    s32 relation_partner;
    s32 cancel_here;
    u8 aitekara;
};

// Clip operations.
s32 aQMgr_actor_talk_request(Actor* villager);
s32 aQMgr_actor_talk_start(Actor* villager);
s32 aQMgr_actor_talk_check(Actor* villager);
s32 aQMgr_actor_looks2name(u8* name, u8 looks);
s32 aQMgr_actor_race2name(u8* name, u8 race);
s32 aQMgr_actor_add_relation(Actor* speaker, s32 amount);

// Actor functions and the talk set-up handed to the demo manager.
void aQMgr_actor_ct(Actor* actor, Game_play* play);
void aQMgr_actor_dt(Actor* actor, Game_play* play);
void aQMgr_actor_move_main(Actor* actor, Game_play* play);
void aQMgr_actor_save(Actor* actor, Game_play* play);
void aQMgr_set_talk_info(Actor* villager);
void aQMgr_actor_set_memory(Actor* villager);
void aQMgr_actor_force_set_memory(Animal_info* villager);
void aQMgr_relation_add_random(void);

// The module state the clip functions share with the actor.
Actor* aQMgr_get_client(void);
u8 aQMgr_get_mode(void);
s32 aQMgr_get_hello(void);
Quest_manager_actor* aQMgr_get_actor(void);

// The talk engine.
s32 aQMgr_talk_init(Quest_manager_actor* manager);
s32 aQMgr_talk_sub(Quest_manager_actor* manager);
s32 aQMgr_talk_common_proc(Quest_manager_actor* manager, s32 n);
s32 aQMgr_talk_common_get_common_msg(Quest_manager_actor* manager, s32 row);
s32 aQMgr_actor_common_check_select_msg(Quest_manager_actor* manager);
s32 aQMgr_actor_get_my_msg(s32 base);
s32 aQMgr_actor_decide_quest_message_no(const Quest_work* work, s32 row, s32 looks);
s32 aQMgr_set_npc_putaway(Quest_manager_actor* manager);
s32 aQMgr_talk_common_set_npc_takeout(Quest_manager_actor* manager, u16 item);
s32 aQMgr_check_npc_hand_item(void);
void aQMgr_actor_change_talk_init_ovl(Quest_manager_actor* manager);
void aQMgr_clear_talk_init_ovl(Quest_manager_actor* manager);
void aQMgr_talk_clear_talk_order(Quest_talk_order* order);
void aQMgr_clear_talk_wait_info(Quest_talk_wait* wait);
void aQMgr_reset_hand_latch(void);

// The greeting.
s32 aQMgr_get_time_kind(s32 hour);
s32 aQMgr_take_hello_msg_no(Quest_manager_actor* manager);
void aQMgr_actor_set_hello_free_str(const Animal_info* villager);

// The registry.
void aQMgr_actor_clear_regist(Quest_regist* first, s32 count);
s32 aQMgr_actor_free_regist(Quest_manager_actor* manager, s32 start);
void aQMgr_actor_regist_quest(Quest_manager_actor* manager, s32* start, Quest_info* quest, s32 index);
void aQMgr_actor_init_quest(Quest_manager_actor* manager);
void aQMgr_actor_regist_quest_move(Quest_manager_actor* manager);
void aQMgr_actor_contest_sick_clear(void);

// Free quests: occurrence, set-up, commitment and their message strings.
const Quest_set_data* aQMgr_get_set_data(u8 type, u8 kind);
s32 aQMgr_check_field(void);
s32 aQMgr_check_fj(void);
s32 aQMgr_actor_check_free_quest(s32 type, s32 kind, const Animal_info* villager);
s32 aQMgr_actor_check_occur(s32 type, s32 kind, const Animal_personal_id* reserved, const Animal_info* villager);
s32 aQMgr_actor_decide_quest(Quest_manager_actor* manager, Animal_personal_id* target);
Animal_personal_id* aQMgr_actor_decide_to(const Animal_info* villager, Animal_personal_id* reserved,
                                          Quest_errand* errand, s32 to_kind);
s32 aQMgr_actor_decide_quest_item(u16* item, const Quest_errand* errand, u16 cloth, u16 fixed, s32 item_kind);
u16 aQMgr_actor_decide_ftr_q013(void);
u16 aQMgr_actor_decide_shop(void);
s32 aQMgr_actor_set_quest_data(Quest_manager_actor* manager, Quest_errand* errand, Animal_personal_id* reserved);
void aQMgr_actor_new_quest(Quest_manager_actor* manager, s32* out, s32 errand_idx);
void aQMgr_actor_set_quest_info(Quest_manager_actor* manager);
void aQMgr_actor_set_free_str(Quest_manager_actor* manager, s32 regist_idx);
s32 aQMgr_actor_get_errand_next_idx(const Quest_regist* entry);
u8 aQMgr_actor_get_errand_next(const Quest_regist* entry, const u8* order);
void aQMgr_actor_set_errand_next(u8* order, const Quest_regist* entry, u8 value);

// The quest talk: its selection, its steps and its ways out.
typedef void (*aQMgr_step_proc)(Quest_manager_actor* manager);
extern const aQMgr_step_proc aQMgr_quest_talk_proc[55];
s32 aQMgr_check_field_quest_cancel(s32 type, s32 kind);
s32 aQMgr_actor_check_own_quest(Quest_manager_actor* manager, s32 which);
s32 aQMgr_actor_check_still_reward(Quest_manager_actor* manager);
s32 aQMgr_actor_check_finish(Quest_regist* entry, const Animal_info* villager);
s32 aQMgr_actor_check_limit(const Quest_regist* entry);
void aQMgr_actor_talk_select_talk(Quest_manager_actor* manager);
void aQMgr_talk_quest_change_normal_or_hint(Quest_manager_actor* manager);
void aQMgr_talk_quest_set_cancel_msg(Quest_manager_actor* manager);
void aQMgr_actor_talk_finish(Quest_manager_actor* manager);
void aQMgr_talk_quest_start_choice(Quest_manager_actor* manager);
void aQMgr_talk_quest_finish_firstjob_open_quest(void);
void aQMgr_talk_quest_set_msg(Quest_manager_actor* manager);
s32 aQMgr_actor_get_q013_irai_msg(u16 furniture, s32 looks);
s32 aQMgr_actor_get_q014_irai_msg(u16 item, s32 looks);
s32 aQMgr_talk_quest_get_contest_hoka_msg_no(const Quest_contest* contest, const Animal_info* villager, s32 looks);

// The first-job talk: its steps and the task lookups.
extern const aQMgr_step_proc aQMgr_first_job_proc[13];
s32 aQMgr_actor_check_to(Quest_manager_actor* manager);
s32 aQMgr_fj_check_own_quest(Quest_manager_actor* manager);
s32 aQMgr_get_select_hellow_no(void);

// The sick villager's talk. The selection handler tells the quest talk's
// selection how to go on.
struct Sick_animal;
enum { aQMgr_SICK_GO_ON = 0, aQMgr_SICK_STOP = 1, aQMgr_SICK_DROP = 2, aQMgr_SICK_DROP_FINISH = 3 };
s32 aQMgr_select_talk_check_sick(Quest_manager_actor* manager);
s32 aQMgr_select_talk_sub_sick(Quest_manager_actor* manager, s32 regist_idx);
s32 aQMgr_check_sick_other_talk(const Sick_animal* rec, const Animal_info* villager, const Personal_id* player);
s32 aQMgr_get_sick_select_msg(s32 level, s32 looks, s32 offset);
s32 aQMgr_get_sick_msg(s32 level, s32 looks, s32 offset);
void aQMgr_actor_talk_sick_before_select(Quest_manager_actor* manager);
void aQMgr_actor_talk_sick_wait_button(Quest_manager_actor* manager);
void aQMgr_actor_talk_sick_disappear(Quest_manager_actor* manager);
void aQMgr_actor_talk_sick_open_menu(Quest_manager_actor* manager);
void aQMgr_actor_talk_sick_hand_medicine(Quest_manager_actor* manager);
void aQMgr_actor_talk_sick_get_item(Quest_manager_actor* manager);
void aQMgr_actor_talk_sick_after_select(Quest_manager_actor* manager);
void aQMgr_actor_talk_sick_reward(Quest_manager_actor* manager);
void aQMgr_actor_talk_sick_reward_end(Quest_manager_actor* manager);

// Rewards.
s32 aQMgr_actor_get_rate(s32 power);
s32 aQMgr_actor_get_pay(s32 base);
void aQMgr_actor_set_reward(Quest_manager_actor* manager);
s32 aQMgr_actor_hand_reward(Quest_work* work);
void aQMgr_actor_set_free_str_reward(const Quest_work* work);
s32 aQMgr_actor_get_item_level(Quest_manager_actor* manager);

// ---- the normal talk ------------------------------------------------------

// What the chosen topic of a normal-talk conversation prepared for the
// orders of its message: the memory and letter it speaks of, and the trade.
struct Normal_info {
    Animal_memory* memory;
    Animal_mail* mail;
    s32 pay;
    s32 give_idx;   // the pocket of the item the player gives; -1 none
    s32 free_idx;   // the empty pocket that receives the villager's item; -1 none
    u16 items[5];   // [0] asked for, [1]-[3] offers, [4] the chosen offer
    u16 keep_items[5];
    s32 item_flags;  // bit 0 insects, bit 1 fish may be asked for
    // A hand-over the player could not pay for, or whose bells the player
    // could not take, was refused: the villager keeps its side of the trade.
    u8 refused;
};

Normal_info* aQMgr_get_normal_info(void);
void aQMgr_init_normal_info(void);
extern const aQMgr_step_proc aQMgr_normal_talk_proc[16];
// The normal talk's ten orders, by order index.
extern const aQMgr_step_proc aQMgr_normal_order_proc[10];
s32 aQMgr_talk_normal_init(Quest_manager_actor* manager);

// ---- the island talk ------------------------------------------------------
extern const aQMgr_step_proc aQMgr_island_talk_proc[9];
void aQMgr_talk_island_select_talk(Quest_manager_actor* manager);
void aQMgr_talk_island_demo_order(Quest_manager_actor* manager);
void aQMgr_talk_normal_open_letter_to_write(Quest_manager_actor* manager);
s32 aQMgr_decide_ftr_msg_no(Quest_manager_actor* manager, s32 looks);
s32 aQMgr_decide_player_msg_no(Quest_manager_actor* manager, s32 looks);
s32 aQMgr_decide_other_player_msg_no(Quest_manager_actor* manager, s32 looks);
s32 aQMgr_decide_mail_msg_no(Quest_manager_actor* manager, s32 looks);
s32 aQMgr_decide_normal_msg_no_island(Quest_manager_actor* manager, s32 looks);
s32 aQMgr_check_item_cond(u8 cond, s32 wanted);
s32 aQMgr_check_trade_0(Quest_manager_actor* manager, Private_info* player, s32* slot);
s32 aQMgr_check_trade_1(Quest_manager_actor* manager, Private_info* player, s32* slot);
s32 aQMgr_check_trade_2(Quest_manager_actor* manager, Private_info* player, s32* slot);
s32 aQMgr_check_trade_3(Quest_manager_actor* manager, Private_info* player, s32* slot);
s32 aQMgr_check_trade_4(Quest_manager_actor* manager, Private_info* player, s32* slot);
s32 aQMgr_check_trade_5(Quest_manager_actor* manager, Private_info* player, s32* slot);
s32 aQMgr_check_trade_6(Quest_manager_actor* manager, Private_info* player, s32* slot);
s32 aQMgr_check_trade_7(Quest_manager_actor* manager, Private_info* player, s32* slot);
s32 aQMgr_check_trade_8(Quest_manager_actor* manager, Private_info* player, s32* slot);
s32 aQMgr_check_trade_9(Quest_manager_actor* manager, Private_info* player, s32* slot);
Animal_memory* aQMgr_get_other_memory(Animal_memory* memories, s32 count, const Private_info* player, s32 letter);
// The island copies of the trade orders: the island villager's furniture
// deciders and hand-overs beside the town villagers' trades.
void aQMgr_order_decide_trade_island(Quest_manager_actor* manager);
void aQMgr_order_trade_island(Quest_manager_actor* manager);
void aQMgr_order_set_calendar(Quest_manager_actor* manager);
void aQMgr_order_input_data(Quest_manager_actor* manager);
void aQMgr_order_write_letter(Quest_manager_actor* manager);

// The topic choice.
typedef s32 (*aQMgr_decide_proc)(Quest_manager_actor* manager, s32 looks);
enum { aQMgr_TOPIC_SLOTS = 23, aQMgr_TOPIC_NUM = 20 };
extern const u8 l_aqmgr_prob_table_1st[aQMgr_TOPIC_SLOTS];
extern const u8 l_aqmgr_prob_table_a[aQMgr_TOPIC_SLOTS];
extern const u8 l_aqmgr_prob_table_b[aQMgr_TOPIC_SLOTS];
extern const u8 l_aqmgr_prob_table_fin[aQMgr_TOPIC_SLOTS];
extern const aQMgr_decide_proc aQMgr_topic_proc[aQMgr_TOPIC_SLOTS];
void aQMgr_talk_normal_select_talk(Quest_manager_actor* manager);
s32 aQMgr_decide_normal_msg_no(Quest_manager_actor* manager, s32 looks);
s32 aQMgr_decide_normal_msg_no_sub(Quest_manager_actor* manager, s32* topic, const u8* weights, s32 looks);
u8 aQMgr_decide_idx_prob_table(const u8* weights, s32 count);
s32 aQMgr_decide_fj_hint_msg_no(s32 looks);
void aQMgr_normal_set_free_str(Quest_manager_actor* manager);
// The island talk's: the same strings but the other villager's name (13).
void aQMgr_island_set_free_str(Quest_manager_actor* manager);
s32 aQMgr_check_client_remove(Quest_manager_actor* manager);
s32 aQMgr_get_free_possession_idx(u16 excluded);
s32 aQMgr_get_free_possession_idx_check_money(u16 excluded);
s32 aQMgr_get_possession_ftr_cpt_wl(u16 excluded);
s32 aQMgr_decide_place(void);

// Memory talk.
s32 aQMgr_decide_msg_memory(Quest_manager_actor* manager, s32 looks);
s32 aQMgr_decide_msg_letter(Quest_manager_actor* manager, s32 looks);
s32 aQMgr_decide_msg_other_act(Quest_manager_actor* manager, s32 looks);
void aQMgr_set_free_str_memory(const Animal_memory* memory);
Animal_mail* aQMgr_get_memory_mail_secret(Normal_info* info);
void aQMgr_order_show_letter(Quest_manager_actor* manager);
void aQMgr_talk_normal_open_letter(Quest_manager_actor* manager);
// Step 2's work: the letter the talk's memory keeps, unpacked into `mail`
// and shown on the letter board in `board_mode` (1 read, 4 read as handed).
void aQMgr_show_kept_letter(Quest_manager_actor* manager, Mail* mail, s32 board_mode);
void aQMgr_order_play_memory_melody(Quest_manager_actor* manager);
const Mail* aQMgr_get_show_mail(void);

// Trades.
void aQMgr_order_decide_trade(Quest_manager_actor* manager);
void aQMgr_order_trade(Quest_manager_actor* manager);
s32 aQMgr_get_rnd_no_cut_10(s32 low, s32 high, s32 cut);
void aQMgr_trade_give_item(Quest_manager_actor* manager, s32 k, s32 slot);
void aQMgr_trade_take_item(s32 slot);
void aQMgr_trade_take_money(void);
void aQMgr_trade_give_money(void);
s32 aQMgr_check_trade_money_fits(s32 pay, s32 give_slot_freed);

// Free strings, item strings and the set-string order.
void aQMgr_set_number_free_str(u32 value, s32 slot);
void aQMgr_set_number_item_str(u8* buffer, u32 value, s32 slot);
void aQMgr_set_number_free_str_add_nen(s32 year, s32 slot);
void aQMgr_set_number_free_str_add_gatu(s32 month, s32 slot);
void aQMgr_set_number_free_str_add_nichi(s32 day, s32 slot);
void aQMgr_set_calendar_free_str(s32 (*convert)(lbRTC_ymd*, const lbRTC_ymd*), s32 month_slot, s32 day_slot,
                                 s32 month, s32 day);
void aQMgr_set_calendar_free_str_harvestmoon(s32 month_slot, s32 day_slot);
s32 aQMgr_set_random_string(u8* buffer, s32 slot, s32 base, s32 old, s32 range);
void aQMgr_set_random_string_avoid_old(const s32* bases, const s32* ranges, u8* memory, s32 count);
void aQMgr_set_random_number_item_str(u8* buffer, s32 slot, s32 low, s32 high);
void aQMgr_set_npc_name_to_free_str(s32 slot, Actor* actor);
void aQMgr_order_set_string(Quest_manager_actor* manager);
