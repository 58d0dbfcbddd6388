// The shop masters of the four single-clerk shop sizes (first shop,
// convenience store, supermarket, department store): one parameterised
// actor over a per-shop table of floors, and the one clerk state machine
// that greets, follows the player over the floor, buys from and sells to
// him, and sends him out at the exit.
#pragma once
#include "pc_types.h"
#include "player_records/m_password.h"
#include "villagers/m_npc.h"
#include "villagers/m_town_tune.h"

struct Game_play;
struct Player_actor;
struct Private_info;
struct Home_info;

enum {
    aNSC_SHOP_FIRST = 0,
    aNSC_SHOP_CONV = 1,
    aNSC_SHOP_SUPER = 2,
    aNSC_SHOP_DEPART = 3,
    aNSC_SHOP_NUM = 4,
    // The two-clerk shop: floors by the day's sale layout, its own greeting,
    // message numbering and message control.
    aNSC_SHOP_TWIN = 4,
};
enum { aNSC_ACTION_NUM = 89, aNSC_TWIN_ACTION_NUM = 90, aNSC_SELECT_MAX = 15 };
// The clerk's NPC ids, first shop to department store.
enum : u16 {
    aNSC_ID_FIRST = 0xD008,
    aNSC_ID_CONV = 0xD009,
    aNSC_ID_SUPER = 0xD00A,
    aNSC_ID_DEPART = 0xD00B,
};

struct Shop_clerk_actor;
typedef void (*aNSC_proc)(Shop_clerk_actor* clerk, Game_play* play);

// One row of the inventory or order menu's result.
struct aNSC_select {
    u16 item;
    u8 slot;
};

struct Shop_clerk_actor {
    Npc_actor npc;
    s32 clerk_action;
    s32 next_action;
    aNSC_proc clerk_process;
    u8 zone;
    u8 target_zone;
    u8 player_zone;
    u8 sale_layout;
    s16 player_angle;
    u32 buy_sum;
    s32 item_price;
    u32 buy_count;
    u16 talk_item;
    u8 talk_item_ut_x;
    u8 talk_item_ut_z;
    u8 show_item_flag;
    u8 tokubai_flag;
    u16 order_item;
    u16 player_cloth;
    u16 change_cloth;
    s32 talk_start_timer;
    s32 cur_msg_no;
    // Counter services of the password and monument desks.
    u8 pw_town_name[6];
    u8 pw_player_name[6];
    u8 pw_text[32];
    u16 pw_item;
    u16 pw_item_bits;  // bit n: pocket slot n holds an item a password may carry
    Mpswd_password pw_record;
    mMM_place_c mm_list[90];
    s32 mm_list_num;
    mMM_place_c mm_order;
    u16 music_item;
    aNSC_select select_list[aNSC_SELECT_MAX];
    s16 select_num;
    u8 shop;  // aNSC_SHOP_*: the floor table this clerk runs on
};

inline bool aNSC_is_twin(const Shop_clerk_actor* clerk) { return clerk->shop == aNSC_SHOP_TWIN; }

// ---- the floors ----
// Zone of a floor position.
s32 aNSM_get_zone(f32 x, f32 z);
s32 aNCM_get_zone(f32 x, f32 z);
s32 aNSPM_get_zone(f32 x, f32 z);
s32 aNDM_get_zone(f32 x, f32 z);

// What differs between the four shops.
struct aNSC_floor {
    u16 npc_id;
    u8 zone_num;
    f32 greeting_z;  // the z at which the greeting walk stops
    f32 lowest_z;    // the clerk is never below it; -1 none
    s32 (*get_zone)(f32 x, f32 z);
    const u8* next_zone;   // zone_num x zone_num: [clerk zone][player zone]
    const s16 (*centre)[2];  // zone centres (x, z)
};
extern const aNSC_floor aNSC_floors[aNSC_SHOP_NUM];
// The floor a clerk runs on (the two-clerk shop's by its sale layout).
const aNSC_floor& aNSC_floor_of(const Shop_clerk_actor* clerk);

// The zone the clerk walks to next; a zone off the table keeps him where he is.
s32 aNSC_get_next_zone(s32 shop, s32 player_zone, s32 clerk_zone);
s32 aNSC_floor_next_zone(const aNSC_floor& floor, s32 player_zone, s32 clerk_zone);
// 1 when the player stands where the clerk does not follow him.
s32 aNSC_check_safe_zone(s32 shop, s32 clerk_zone, f32 player_z);
// Squared distance under which a zone centre counts as reached.
f32 aNSC_zone_reach(bool forced_open);

// ---- movement ----
// What the movement choice looks at, gathered from the clerk and the scene.
struct aNSC_move_view {
    bool contact;       // the collision pipe touches another object
    bool has_player;
    bool safe_zone;     // the shop's safe-zone rule holds
    f32 player_dist;    // ground distance to the player
    s32 talk_start_timer;
    u8 zone;
    u8 player_zone;
    bool forced_open;
    s32 current;        // the running action
    // What only the two-clerk shop looks at.
    bool contact_player;        // the object the pipe touches is the player
    bool other_talk_listenable; // another actor's talk runs and is listen-able
    f32 player_z;
};
// The movement action for this frame and whether a new zone walk starts
// (target_zone = next zone) or the clerk's own zone is the target.
enum { aNSC_TARGET_KEEP = 0, aNSC_TARGET_OWN = 1, aNSC_TARGET_NEXT = 2 };
s32 aNSC_choose_move(const aNSC_move_view& v, s32* target);
// A 16-bit angle difference beyond a quarter turn either way.
bool aNSC_beyond_quarter(s16 facing, s16 to_player);

// ---- buying from the player ----
enum : u16 { aNSC_MONEY_BAG = 0x2102 };
// Classes of an offer.
enum {
    aNSC_BUY_ONE = 0,         // one item, or one piece of it
    aNSC_BUY_NOTHING = 1,     // nothing chosen
    aNSC_BUY_SUNDAY = 2,      // turnips on a Sunday
    aNSC_BUY_REFUSED = 3,     // an item the shop refuses
    aNSC_BUY_WORTHLESS = 4,   // worth nothing
    aNSC_BUY_PIECES = 5,      // several pieces of one item: all or one?
    aNSC_BUY_SOME_VALUE = 6,  // several items, some of value
    aNSC_BUY_NO_VALUE = 7,    // several items, none of value
};
inline bool aNSC_is_turnip(u16 item) { return (item & 0xFF00) == 0x2F00; }
// Counted-unit type of an item of kind 2; an index past its category's row
// is type 0.
u8 aNSC_unit_type(u16 item);
// Pieces (sheets for letter paper) of the item on offer in the pockets.
s32 aNSC_buy_count_pieces(const Private_info* priv, u16 item);
// Classifies the menu's result; sets buy_count.
s32 aNSC_check_buy_item(Shop_clerk_actor* clerk, const Private_info* priv, s32 weekday);
// All (0) or one (1); 0 for any other choice, which waits.
s32 aNSC_buy_all_or_one(Shop_clerk_actor* clerk, s32 choice);
// What the shop pays for the offer.
u32 aNSC_buy_price_sum(const Shop_clerk_actor* clerk);
// 1 when the pockets can take the money bags a wallet of w would give off.
s32 aNSC_check_money_overflow(const Private_info* priv, u32 wallet, u32 freed);
// The player accepts: 0 sold with a bag, 1 sold, 3 no room (nothing changed).
s32 aNSC_buy_accept(Shop_clerk_actor* clerk, Private_info* priv);
// The shop takes a worthless item for nothing.
void aNSC_receive_worthless(Shop_clerk_actor* clerk, Private_info* priv);

// ---- selling to the player ----
enum {
    aNSC_SELL_BOUGHT = 0,
    aNSC_SELL_TICKET = 1,
    aNSC_SELL_TICKET_OWED = 2,
    aNSC_SELL_NO_MONEY = 3,
    aNSC_SELL_FULL = 4,
    aNSC_SELL_ROOF = 9,
};
inline bool aNSC_is_roof_paint(u16 item) { return item >= 0x222D && item <= 0x2238; }
s32 aNSC_check_item_with_ticket(u16 item);
// 1 when the clerk explains the item now (and records that he did).
s32 aNSC_check_sell_item_exp(u16 item);
// One more ticket owed this month, at most 255.
void aNSC_setup_ticket_remain(void);
// 1 when this month's ticket went into the pockets.
s32 aNSC_check_same_month_ticket(u16 ticket);
// The player said yes to talk_item at item_price: r 0-10 (pockets, house
// and flags changed as the result says; the money is taken later).
s32 aNSC_sell_decide(Shop_clerk_actor* clerk);
// The message and the action a result leads to.
void aNSC_sell_result_step(s32 r, bool forced_open, s32* msg, s32* next);

// ---- the machine ----
enum { aNSC_DEMO_TALK = 7, aNSC_DEMO_SPEAK = 8 };
enum : u16 { aNSC_EXIT_ITEM = 0x4081, aNSC_APRILFOOL_ID = 0xD008 };
// Archive message number of a clerk message number (the four shops).
s32 aNSC_get_msg_no(s32 clerk_no);
// The same for this clerk: the two-clerk shop renumbers some of the four
// shops' clerk numbers and numbers the archive its own way.
s32 aNSC_get_msg_no(const Shop_clerk_actor* clerk, s32 clerk_no);
void aNSC_setupAction(Shop_clerk_actor* clerk, Game_play* play, s32 action);
bool aNSC_forced_open(void);
// Sets the message to continue with (clerk number) and remembers it.
void aNSC_continue_with(Shop_clerk_actor* clerk, s32 clerk_no);
// The talk-order value (row 4, column 9) and its clearing.
u16 aNSC_order_value(void);
void aNSC_clear_order_value(void);
bool aNSC_at_continue(void);
s32 aNSC_choice(void);
// The answer standing at the window's continue stop, taken once: false while
// there is none. A question that hands over to another question's action
// at the same stop must not feed it the answer it has just acted on.
bool aNSC_take_answer(s32* choice);
void aNSC_set_item_name_str(u16 item, s32 slot);
void aNSC_set_value_str(u32 value, s32 slot);
void aNSC_Set_ListenAble(Shop_clerk_actor* clerk);
void aNSC_set_player_angle(void);
bool aNSC_demo_runs(Shop_clerk_actor* clerk);  // a speak or a talk of the clerk
void aNSC_set_stop_spd(Shop_clerk_actor* clerk);
void aNSC_set_walk_spd(Shop_clerk_actor* clerk);
void aNSC_set_run_spd(Shop_clerk_actor* clerk);
// Turns the clerk's facing one step towards the player; true once facing.
bool aNSC_turn_to_player(Shop_clerk_actor* clerk);
s32 aNSC_decide_next_move_act(Shop_clerk_actor* clerk, Game_play* play);
s32 aNSC_message_ctrl(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_calc_talk_start_tim(Shop_clerk_actor* clerk);
void aNSC_talk_demo_proc(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_sell_camera(Shop_clerk_actor* clerk, Game_play* play);
// The greeting variant the door greeting takes this frame (0-6).
s32 aNSC_greeting_variant(const Shop_clerk_actor* clerk);
// What a speak talk at a checked floor item leads to (38, 46 or 23).
s32 aNSC_item_talk_action(u16 item, bool forced_open);
// The player's check of a floor item: the item on the checked unit goes to
// talk_item with its unit, and a speak talk is asked for with the set-up by
// its kind (sell_only: always the sale's). 0 and 0xFFFF ask for nothing.
void aNSC_check_floor_item(Shop_clerk_actor* clerk, Player_actor* player, bool sell_only);
// The start call's clerk message number.
s32 aNSC_get_start_call_msg_no(const Shop_clerk_actor* clerk);
// The question menu: the clerk message and the next action of a choice.
void aNSC_question_answer(s32 choice, s32* msg, s32* next);
// The preview camera's row for a wallpaper (0) or carpet (1).
s32 aNSC_show_camera_row(s32 kind);
void aNSC_show_camera_pos(s32 row, xyz_t* centre, xyz_t* eye);

// Actions of the machine by part (process and init functions).
void aNSC_none(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_start_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_say_hello_approach(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_say_hello_approach_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_say_hello_end_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_say_hello_end_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_request_Q_start_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_request_Q_answer_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_request_Q_answer_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_request_Q_end_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_request_Q_end_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_answer_buy_item(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_answer_buy_item_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_buy_menu_open_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_buy_menu_open_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_buy_menu_close_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_buy_menu_close_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_msg_win_open_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_msg_win_open_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_buy_sum_check(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_buy_sum_check_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_buy_check(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_buy_check_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_buy_after_service(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_buy_after_service_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_buy_continue_check(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_receive_check(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_sell_check_before(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_sell_check_before_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_sell_check(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_sell_answer0(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_sell_answer0_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_sell_answer1_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_sell_item_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_sell_item_with_ticket(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_sell_item_with_ticket_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_sell_refuse0_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_show_item_check(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_show_item_check_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_chg_cloth_start_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_chg_cloth_start_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_chg_cloth_end_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_walk_pl_same_zone_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_run_pl_same_zone_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_walk_pl_other_zone(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_turn(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_goodbye_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_goodbye_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_goodbye_wait2(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_say_goodbye(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_say_goodbye_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_exit_wait(Shop_clerk_actor* clerk, Game_play* play);

// The counter services' actions.
void aNSC_present_balloon_start_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_present_balloon_start_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_present_balloon_trans_move_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_present_balloon_trans_move(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_present_balloon_trans_takeout_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_present_balloon_trans_takeout(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_present_balloon_trans_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_present_balloon_end_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_present_balloon_end_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_present_start_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_present_trans_takeout_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_present_trans_takeout(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_present_trans_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_present_end_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_present_end_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_ms_present_start_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_ms_present_trans_takeout_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_ms_present_trans_takeout(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_ms_present_trans_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_mm_request_Q_answer_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_mm_request_Q_answer_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_mm_order_select_obj_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_mm_order_select_obj(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_mm_order_select_place_z_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_mm_order_select_place_z(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_mm_order_select_place_x_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_mm_order_select_place_x(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_mm_order_chk_order_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_mm_order_chk_order(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_remove_chk_remove_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_mm_remove_chk_remove(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_remove_chk_remove(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_request_Q_pw_answer_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pw_start_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pw_entry_send_addr_start_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pw_make_menu_close_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pw_msg_win_open_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pw_send_addr_check_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pw_send_addr_check(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pw_sel_item_start_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pw_sel_item_menu_close_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pw_msg_win_open_wait2(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pw_send_check(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pw_retry_sel_item_check(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_input_pw_start_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_input_pw_start_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_chk_menu_close_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_msg_win_open_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_pc_retry_input_pw_check(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_check_statue_order_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_check_statue_order(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_check_statue_order2(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_check_roof_col_order_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_check_roof_col_order(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_check_roof_col_order2_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_check_roof_col_order2(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_check_col_chg_or_make_basement_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_check_col_chg_or_make_basement(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_input_island_name_start_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_input_island_name_menu_close_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_msg_win_open_wait3(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_check_island_name(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_order_select_menu_close_wait_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_msg_win_open_wait2(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_order_check_init(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_order_check(Shop_clerk_actor* clerk, Game_play* play);

// The speak talks' set-ups.
void aNSC_set_talk_info_sell_item(Actor* actor);
void aNSC_set_talk_info_show_item(Actor* actor);
void aNSC_set_talk_info_show_cloth(Actor* actor);
void aNSC_set_item_str(Shop_clerk_actor* clerk);
// Puts back what was shown (the room's wall or floor, the mannequin's
// clothes) once the player has answered.
void aNSC_put_back_shown(Shop_clerk_actor* clerk, Game_play* play);

// ---- counter services ----
// The hand-over order value (row 4, column 1): 2 when the message reaches
// the point where the clerk hands an item over.
u16 aNSC_handover_value(void);
// 1 when the balloon of a sale day is due for this greeting.
s32 aNSC_check_present_balloon(void);
// Whose music versions a clerk gives: 2 for 0xD026, 1 for 0xD037, else 0.
s32 aNSC_music_giver(u16 npc_id);
// Switches the window at once to an archive message.
void aNSC_change_msg(Shop_clerk_actor* clerk, s32 archive_no);

// Monument orders.
void aNSC_set_monument_list_str(void);
void aNSC_set_monument_place_str(Shop_clerk_actor* clerk);
void aNSC_mm_set_price_str(Shop_clerk_actor* clerk, s32 price);
void aNSC_mm_set_pw_order(Shop_clerk_actor* clerk, u8 block_x, u8 block_z, u8 unit_x, u8 unit_z, u16 item);
s32 aNSC_check_monument_in_block(s32* unit_x, s32* unit_z, s32 block_x, s32 block_z);
void aNSC_mm_set_select_bz(Shop_clerk_actor* clerk, s32 choice);
void aNSC_mm_set_select_bx(Shop_clerk_actor* clerk, s32 choice);
s32 aNSC_mm_arrange_list_sel_bz(Shop_clerk_actor* clerk, s32 choice);
s32 aNSC_mm_arrange_list_sel_bx(Shop_clerk_actor* clerk, s32 choice);
s32 aNSC_mm_arrange_list_only_monument(Shop_clerk_actor* clerk);
void aNSC_decide_monument_place(Shop_clerk_actor* clerk);
// The monument question's answer: r 0-5 with its message and next action.
s32 aNSC_mm_request_answer(Shop_clerk_actor* clerk, s32 choice, s32* msg, s32* next);
// Removes entry c of the removal menu; 1 when something was taken off.
s32 aNSC_mm_remove_entry(Shop_clerk_actor* clerk, s32 c);
// The block rows (z) or columns (x) the row and column menus offer, in
// ascending order; the count.
s32 aNSC_mm_menu_values(const Shop_clerk_actor* clerk, bool columns, s32* values);

// Item passwords.
enum { aNSC_PW_RESULT_NUM = 17 };
s32 aNSC_check_possession_item_make_password(Shop_clerk_actor* clerk);
s32 aNSC_pc_check_password(Shop_clerk_actor* clerk);
s32 aNSC_pc_check_password_monument(Mpswd_password* pw, Shop_clerk_actor* clerk);
// The password menu's answer: message and next action.
void aNSC_pw_menu_answer(Shop_clerk_actor* clerk, s32 choice, s32* msg, s32* next);
// A check result's row: message, next action and whether it counts.
void aNSC_pw_result_row(s32 r, s32* msg, s32* next, bool* counted);
void aNSC_set_pw_info_str(Shop_clerk_actor* clerk);

// House and furniture orders.
void aNSC_set_rehouse_order_date(Home_info* home);
void aNSC_set_make_basement_info(void);
void aNSC_set_order_statue(void);
s32 aNSC_check_same_island_name(void);
Home_info* aNSC_current_home(void);
// The house news of the greeting (variant 0): the clerk number of its
// message and the next action.
void aNSC_house_news(s32* msg, s32* next);
// The house offer (variant 1).
void aNSC_house_offer(s32* msg, s32* next);
// Orders the next extension with a roof colour; false (nothing ordered)
// for a colour outside 0-11.
bool aNSC_order_extension(s32 colour);
// The colour of a choice on a colour page (3 per page); -1 for no colour.
s32 aNSC_page_colour(s32 page, s32 choice);
s32 aNSC_getP_free_ftr_order(void);
void aNSC_set_ftr_order(Shop_clerk_actor* clerk);
// The order's confirmation: the clerk number of the answer, or -1 while
// the choice is not made.
s32 aNSC_order_decide(Shop_clerk_actor* clerk, s32 choice);

// The shop's floor functions.
void aNSC_search_player(Shop_clerk_actor* clerk, Game_play* play);
void aNSC_search_player2(Shop_clerk_actor* clerk, Game_play* play);

// Construction shared by every clerk: the engine's part and the clerk's
// fields; false when the engine refused him.
bool aNSC_clerk_ct(Actor* actor, Game_play* play, const Npc_ct_data* ct, u8 shop);

// The clerk actor's entries (one set serves the four profiles).
void aNSC_actor_ct(Actor* actor, Game_play* play);
void aNSC_actor_dt(Actor* actor, Game_play* play);
void aNSC_actor_init(Actor* actor, Game_play* play);
void aNSC_actor_save(Actor* actor, Game_play* play);
void aNSC_actor_move(Actor* actor, Game_play* play);
void aNSC_actor_draw(Actor* actor, Game_play* play);
extern Actor_profile actor_profile_48;
extern Actor_profile actor_profile_65;
extern Actor_profile actor_profile_66;
extern Actor_profile actor_profile_67;
