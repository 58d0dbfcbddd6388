// The post office clerk behind the counter: takes the player's letters for
// the post, the loan repayments and the savings, keeps letters in folders on
// the memory card and hands out a music item when one is due. One file for
// the day clerk and the night clerk, who speaks the next message of every
// line. An indoor NPC that never moves: everything happens in its talks.
#pragma once
#include "pc_types.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aPG_PROFILE_ID = 28, aPG_PILE_PROFILE_ID = 82 };
enum : u16 { aPG_DAY_NPC_ID = 0xD003, aPG_NIGHT_NPC_ID = 0xD012 };

// Talk states.
enum {
    aPG_ASK_FOR_BUSINESS = 0,
    aPG_TALK_END = 1,
    aPG_WIN_OPEN = 2,
    aPG_RECEIVE_START = 3,
    aPG_RECEIVE_END = 4,
    aPG_RECEIVE_AFTER = 5,
    aPG_REFUSE_START = 6,
    aPG_REFUSE_STOP = 7,
    aPG_REFUSE_MSG = 8,
    aPG_REFUSE_ANIME_END = 9,
    aPG_REFUSE_AFTER = 10,
    aPG_REFUSE_AFTER_MSG = 11,
    aPG_REPAY_BEFORE = 12,
    aPG_REPAY_CLOSE = 13,
    aPG_REPAY_MENU = 14,
    aPG_REPAY_REOPEN = 15,
    aPG_REPAY_AFTER = 16,
    aPG_CARD_BACK = 17,
    aPG_CARD_BEFORE = 18,
    aPG_CARD_CHECK = 19,
    aPG_CARD_SLOT = 20,
    aPG_CARD_FILE = 21,
    aPG_CARD_LOAD = 22,
    aPG_CARD_CLOSE = 23,
    aPG_CARD_MENU = 24,
    aPG_CARD_SAVE_WAIT = 25,
    aPG_CARD_SAVE = 26,
    aPG_CARD_FORMAT_ASK = 27,
    aPG_CARD_FORMAT_WAIT = 28,
    aPG_CARD_FORMAT = 29,
    aPG_SEND_CLOSE = 30,
    aPG_SEND_MENU = 31,
    aPG_SEND_NONE = 32,
    aPG_DEPOSIT_BEFORE = 33,
    aPG_DEPOSIT_CLOSE = 34,
    aPG_DEPOSIT_MENU = 35,
    aPG_DEPOSIT_REOPEN = 36,
    aPG_DEPOSIT_AFTER = 37,
    aPG_LOOP_CHECK = 38,
    aPG_MUSIC_PRESENT = 39,
    aPG_TALK_STATE_NUM = 40,
};

// Post status bits.
enum { aPG_STATUS_FULL = 0x1, aPG_STATUS_LOAN = 0x2, aPG_STATUS_SAVINGS = 0x4 };

// The letter-folder buffer the card's letters file is read into and
// written from: check value, file code, folder names, folders.
enum { aPG_LETTER_BUFFER_SIZE = 29856 };

struct Npc_Post_Girl {
    Npc_actor npc;
    s32 talk_action;
    s32 after_window_action;
    aNPC_actor_proc talk_process;
    void (*setup_action)(Actor* actor, Game_play* play, s32 state);
    u8 post_status;
    u8 receipt_reaction;  // 0-9
    u8 delivery_due;      // 1: the office was full; a delivery is ordered when he goes
    u8 savings_open;      // decided at construction
    u32 loan_before_repay;
    Actor* letter_pile;
    s32 last_msg_no;
    u16 present_music;  // 0 none
    u8 slot_usable[2];  // 1 usable, 255 the slot a card check failed on
    u8 slot_a_files[6];
    u8 slot_b_files[6];
    s32 card_slot;
    s32 card_file;
    s32 card_error_slot;
    u8* letter_buffer;
    u8 file_choice_index[6];  // 255 the quit entry
    Mail letter_backup[MAIL_BOX_NUM];
    u8 variant;       // 0 day, 1 night
    u8 present_talk;  // 1 when this talk opened with the music present's line
};

void aPG_actor_ct(Actor* actor, Game_play* play);
void aPG_actor_dt(Actor* actor, Game_play* play);
void aPG_actor_init(Actor* actor, Game_play* play);
void aPG_actor_save(Actor* actor, Game_play* play);
void aPG_actor_move(Actor* actor, Game_play* play);
void aPG_actor_draw(Actor* actor, Game_play* play);
void aPG_talk_request(Actor* actor, Game_play* play);
void aPG_set_talk_info(Actor* actor);
s32 aPG_talk_init(Actor* actor, Game_play* play);
s32 aPG_talk_end_chk(Actor* actor, Game_play* play);
void aPG_setupAction(Actor* actor, Game_play* play, s32 state);

void aPG_set_post_status(Npc_Post_Girl* clerk);
void aPG_Set_continue_msg_num(Npc_Post_Girl* clerk, s32 msg_no);
void aPG_ChangeMsgData(Npc_Post_Girl* clerk, s32 msg_no);
void aPG_office_space_check(Actor* actor, Game_play* play);

// The letter checks. 0 the letter can go; 1 unknown addressee, 2 the
// addressee's mailbox is full, 3 ten letters counting those waiting.
s32 aPG_check_destination(const Mail* mail);
s32 aPG_count_receive_mail_sum(u16 mask);
// Hands over the marked letters of the player's ten (bit i: letter i) and
// returns the reaction, 0-9.
s32 aPG_decide_reaction_after_receive_mail(Npc_Post_Girl* clerk, u16 mask);

// Message tables by reaction.
struct aPG_reaction_row {
    s32 first_msg;
    s32 next_state;
    s32 handback_msg;  // 0 none
    s32 closing_msg;   // 0 none
};
extern const aPG_reaction_row aPG_reaction_table[10];
extern const s32 aPG_greeting_msg[8];
extern const s32 aPG_repay_after_msg[8];

// ---- the card service (ac_post_office_clerk_card.cpp) -------------------------------
void aPG_ban_shutter(s32 label, Game_play* play);
void aPG_release_shutter(s32 label, Game_play* play);
void aPG_set_slot_name(s32 slot, s32 free_str);
s32 aPG_check_slot(Npc_Post_Girl* clerk);
void aPG_make_file_select(Npc_Post_Girl* clerk);
void aPG_card_decide_slot(Npc_Post_Girl* clerk, s32 slot);
void aPG_set_error_slot(Npc_Post_Girl* clerk);
s32 aPG_load_file(Npc_Post_Girl* clerk);
s32 aPG_save_file(Npc_Post_Girl* clerk);
s32 aPG_format_card(Npc_Post_Girl* clerk);

// Message and next state of a card result; 0 when the step goes on.
struct aPG_card_outcome {
    s32 msg_no;
    s32 next_state;
};
s32 aPG_slot_check_outcome(s32 result, const u8* usable, aPG_card_outcome* out);
s32 aPG_load_outcome(s32 result, aPG_card_outcome* out);
s32 aPG_save_outcome(s32 result, aPG_card_outcome* out);
s32 aPG_format_outcome(s32 result, aPG_card_outcome* out);

// The card states' processes and inits (the state table lives with the clerk).
void aPG_card_refuse_msg_end_wait(Actor* actor, Game_play* play);
void aPG_card_chk_condition_before_init(Actor* actor, Game_play* play);
void aPG_card_chk_condition_before(Actor* actor, Game_play* play);
void aPG_card_chk_condition_init(Actor* actor, Game_play* play);
void aPG_card_chk_condition(Actor* actor, Game_play* play);
void aPG_card_select_slot(Actor* actor, Game_play* play);
void aPG_card_select_file(Actor* actor, Game_play* play);
void aPG_card_load_file(Actor* actor, Game_play* play);
void aPG_card_save_menu_close_wait_init(Actor* actor, Game_play* play);
void aPG_card_save_menu_close_wait(Actor* actor, Game_play* play);
void aPG_card_save_start_wait(Actor* actor, Game_play* play);
void aPG_card_save_init(Actor* actor, Game_play* play);
void aPG_card_save(Actor* actor, Game_play* play);
void aPG_card_chk_initialize(Actor* actor, Game_play* play);
void aPG_card_initialize_start_wait(Actor* actor, Game_play* play);
void aPG_card_initialize_init(Actor* actor, Game_play* play);
void aPG_card_initialize(Actor* actor, Game_play* play);

// Shared by the two files: the order value the message text answers with.
s32 aPG_answer_ready(void);
void aPG_clear_answer(void);

extern Actor_profile actor_profile_28;
