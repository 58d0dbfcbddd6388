// The player-selection host: one of the town's villagers standing in for
// the room of an existing town. One talk per visit holds the whole menu
// tree: play (who plays, and the game start), the options (rumble, sound,
// voices, kanji, the clock), erasing the town, a player or a broken passport
// file, and the SD-card services. An indoor NPC.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;
struct Door_data;

enum : s16 { aNPS2_PROFILE_ID = 102 };
enum : u16 { aNPS2_NPC_ID = 0xD01F };

enum { aNPS2_TALK_NUM = 66, aNPS2_MSG_GROUPS = 6 };
// Talk states other files name.
enum {
    aNPS2_MAIN_MENU = 4,
    aNPS2_SELECT_PLAYER = 19,
    aNPS2_SELECT_CARD_PLAYER = 20,
    aNPS2_START_HOME = 23,
    aNPS2_START_ARRIVE = 24,
    aNPS2_START_VISITOR = 25,
    aNPS2_START_NEW = 26,
    aNPS2_RETURN_TITLE = 27,
    aNPS2_SD_CHECK = 60,
    aNPS2_DONE = 65,
};
// host_flags bits.
enum { aNPS2_FLAG_KANJI_CHOSEN = 0x01, aNPS2_FLAG_SD_FRESH = 0x02 };
// The order value (4, 9) of a card step's start point, and of the step running.
enum { aNPS2_ORDER_WORK_START = 1, aNPS2_ORDER_WORKING = 2 };
// Background steps show their outcome no sooner than this.
enum { aNPS2_BG_DELAY = 112 };

struct Npc_P_Sel2 {
    Npc_actor npc;
    s32 talk_action;
    aNPC_actor_proc talk_process;
    s32 talk_done;
    s32 player_sum;
    s32 player_no;
    s32 card_player_idx;
    s32 msg_base[aNPS2_MSG_GROUPS];
    s32 card_player_sum;
    s32 card_page_top;
    s32 card_more_choice;
    s32 passport_slot;
    s32 sd_village_cursor;
    s32 photo_mode;
    s32 photo_cursor;
    s32 photo_number;
    u8 start_request;
    u8 bg_delay;
    u8 host_flags;
    u8 photo_delay;
    u8 bg_result;
    u8 start_written;  // 1 once the game start's card write has answered 0
};

// ---- the actor ----------------------------------------------------------------------
void aNPS2_actor_ct(Actor* actor, Game_play* play);
void aNPS2_actor_dt(Actor* actor, Game_play* play);
void aNPS2_actor_init(Actor* actor, Game_play* play);
void aNPS2_actor_save(Actor* actor, Game_play* play);
void aNPS2_actor_move(Actor* actor, Game_play* play);
void aNPS2_actor_draw(Actor* actor, Game_play* play);
void aNPS2_talk_request(Actor* actor, Game_play* play);
void aNPS2_set_talk_info_talk_request(Actor* actor);
s32 aNPS2_talk_init(Actor* actor, Game_play* play);
s32 aNPS2_talk_end_chk(Actor* actor, Game_play* play);
void aNPS2_think_main_proc(Actor* actor, Game_play* play);

// ---- the talk's machinery ---------------------------------------------------------
void aNPS2_change_talk_proc(Actor* actor, Game_play* play, s32 state);
void aNPS2_next_talk_proc(Actor* actor, Game_play* play);
// The six message groups' first numbers for the host's looks.
void aNPS2_set_msg_base(Actor* actor);
// The message number of a message code for the host's looks.
s32 aNPS2_make_msg(Actor* actor, s32 code);
// The window goes on with a message code.
void aNPS2_set_msg(Actor* actor, s32 code);
// The answer of a choice once the message wrote the order (4, 9): `order`
// (0: any non-zero value), and when asked, the window at a continue point.
// The choice taken, or -1 while unanswered. The order stays until
// aNPS2_clear_answer.
s32 aNPS2_get_answer(s32 order, bool at_continue);
void aNPS2_clear_answer(void);
void aNPS2_common_chk_return(Actor* actor, Game_play* play, s32 state);
void aNPS2_common_message_wait(Actor* actor, Game_play* play);
void aNPS2_common_message_wait_no_sound(Actor* actor, Game_play* play);

// ---- players ----------------------------------------------------------------------------
s32 aNPS2_count_player_sum(void);
s32 aNPS2_get_pl_no(s32 n);
s32 aNPS2_get_free_pl_no(void);
s32 aNPS2_get_only_one_pl_no(void);
s32 aNPS2_get_common_kanji_level(void);
// Player p becomes the current player.
void aNPS2_set_str_ct_player_name(s32 p);
void aNPS2_set_str_byebye_name(s32 p);
void aNPS2_set_str_cpak_name(const u8* name);
// Free string n = the name of card slot `slot` (0 A, 1 B).
void aNPS2_set_slot_name(s32 slot, s32 n);
s32 aNPS2_chk_off_skin(void);

// ---- play: the player choice and the game start ----------------------------------
void aNPS2_whats_happen_play(Actor* actor, Game_play* play);
s32 aNPS2_card_player_idx(Actor* actor);
s32 aNPS2_player_no_set(Actor* actor, s32 n);
s32 aNPS2_setup_load_data(Actor* actor, Game_play* play);
void aNPS2_time_check(void);
s32 aNPS2_chk_setup_birthday_demo(void);
u16 aNPS2_decide_birthday_npc(void);
s32 aNPS2_chk_friendship_npc(void);
void aNPS2_make_door_data(Door_data* door, s32 index, Actor* actor);
s32 aNPS2_setup_game_start(Actor* actor, Game_play* play);
void aNPS2_set_choice_str(Actor* actor, s32 new_player);
void aNPS2_set_choice_str2(Actor* actor, s32 page);
// The map_usable value of a game start from state `state`.
u8 aNPS2_map_usable(s32 state);

void aNPS2_select_player(Actor* actor, Game_play* play);
void aNPS2_select_player_init(Actor* actor, Game_play* play);
void aNPS2_select_card_player(Actor* actor, Game_play* play);
void aNPS2_select_card_player_init(Actor* actor, Game_play* play);
void aNPS2_chk_fuzai_player(Actor* actor, Game_play* play);
void aNPS2_chk_kitaku_player(Actor* actor, Game_play* play);
void aNPS2_game_start_wait(Actor* actor, Game_play* play);
// A card step of the talk (game start or erase) is under way: from its start
// point until the card answers.
bool aNPS2_card_working(Actor* actor);
void aNPS2_return_title(Actor* actor, Game_play* play);

// ---- erasing ----------------------------------------------------------------------------
void aNPS2_chk_clr_village_data_cartridge(Actor* actor, Game_play* play);
void aNPS2_clr_village_data_cartridge(Actor* actor, Game_play* play);
void aNPS2_chk_clr_pl_data(Actor* actor, Game_play* play);
void aNPS2_chk_clr_pl_data2(Actor* actor, Game_play* play);
void aNPS2_chk_clr_pl_data3(Actor* actor, Game_play* play);
void aNPS2_chk_clr_passport_file(Actor* actor, Game_play* play);
void aNPS2_clr_passport_file(Actor* actor, Game_play* play);
void aNPS2_clr_pl_data(Actor* actor, Game_play* play);
void aNPS2_clr_pl_data_init(Actor* actor, Game_play* play);
// Removes the letters the post office keeps for house h.
void mPO_clear_delivery_mail(s32 house);

// ---- the SD card ------------------------------------------------------------------------
void aNPS2_search_sd_drive(void);
void aNPS2_now_sd_drive(void);
// The process and init functions of states 28-37 and 39-64, by state.
aNPC_actor_proc aNPS2_sd_process(s32 state);
aNPC_actor_proc aNPS2_sd_init(s32 state);

extern Actor_profile actor_profile_102;
