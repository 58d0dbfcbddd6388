// The tailor sisters: one profile for both. The counter sister greets the
// player, follows him between the racks, talks about the mannequins, makes
// new designs, trades designs with the mannequins, tells the fashion of the
// villagers, keeps designs on memory cards, sends them to the handheld and
// says goodbye at the exit; the elder sister sews at the back and tells her
// story one line a day, the two handing the dialogue to each other. Indoor
// NPCs on a think table of fifteen rows.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;
struct Original_data;

enum : s16 { aNNW_PROFILE_ID = 137 };
enum : u16 { aNNW_COUNTER_ID = 0xD070, aNNW_ELDER_ID = 0xD071 };
enum { aNNW_THINK_ROWS = 15, aNNW_TALK_STATES = 90 };
// Bits of the run-time tailor talk flags.
enum : u8 { aNNW_FLAG_GREETED = 0x80, aNNW_FLAG_STORY_PICKED = 0x40 };
// What a new design costs.
enum { aNNW_DESIGN_PRICE = 350 };
// The transfer buffer: eight design records.
enum { aNNW_TRANCE_RECORDS = 8, aNNW_TRANCE_SIZE = 8 * 544 };
// A link step's answer while the link works.
enum { aNNW_LINK_BUSY = 0 };

struct Npc_Needlework {
    Npc_actor npc;
    aNPC_actor_proc think_main;
    f32 misin_frame;
    u8 design_name[10];
    u8 follow_wait;
    u8 manekin_cooldown;
    u8 design_no;
    u8 think_idx;
    u8 next_think_idx;
    u8 talk_proc_idx;
    u8 talk_info_kind;
    u8 talk_request_skip;
    u8 manekin_no;
    u8 target_idx;
    u8 my_proc_idx;
    u8 player_area;
    u8 my_area;
    u8 chime_count;
    u8 misin_stopped;
    u8 link_started;
    u8 talk_counter;
    u8 card_slot;
    u8 format_slot;
    u16 choice_msg[6];
    u8 slot_ok[2];
    u8 slot_files[2][6];
    u8 format_return;
    u8 design_file;
    u16 gift_item;
};

// ---- the actor (profile, think rows, movement) ----
void aNNW_actor_ct(Actor* actor, Game_play* play);
void aNNW_actor_dt(Actor* actor, Game_play* play);
void aNNW_actor_init(Actor* actor, Game_play* play);
void aNNW_actor_save(Actor* actor, Game_play* play);
void aNNW_actor_move(Actor* actor, Game_play* play);
void aNNW_actor_draw(Actor* actor, Game_play* play);
s32 aNNW_talk_init(Actor* actor, Game_play* play);
s32 aNNW_talk_end_chk(Actor* actor, Game_play* play);
void aNNW_setup_think_proc(Npc_Needlework* n, Game_play* play, s32 row);
void aNNW_think_init_proc(Npc_Needlework* n, Game_play* play);
// The installed think main, once.
void aNNW_think_main(Npc_Needlework* n, Game_play* play);
s32 aNNW_set_request_act(Npc_Needlework* n, u8 priority, u8 action, u8 type, s16 argument, s16 x, s16 z);
void aNNW_turn_player(Npc_Needlework* n, Game_play* play);
Npc_Needlework* aNNW_search_sister(Game_play* play, Npc_Needlework* n);
u16 aNNW_get_sister_name(u16 id);
void aNNW_norm_talk_request(Actor* actor, Game_play* play);
void aNNW_force_talk_request(Actor* actor, Game_play* play);

// The shop floor: area of a unit (9 no area, also off the floor), the
// decisions of the counter sister's movement and her procedures.
s32 aNNW_area_of_unit(s32 ux, s32 uz);
s32 aNNW_area_of_pos(f32 x, f32 z);
s32 aNNW_is_near_area(s32 own, s32 other);
s32 aNNW_next_target(Npc_Needlework* n, Game_play* play);
s32 aNNW_next_target2(Npc_Needlework* n, Game_play* play);
void aNNW_my_proc_init(Npc_Needlework* n, Game_play* play, s32 index);
void aNNW_my_proc_main(Npc_Needlework* n, Game_play* play);
extern const s16 aNNW_target_pos_table_x[14];
extern const s16 aNNW_target_pos_table_z[14];
// The mannequin (0-7) on a unit; -1 none.
s32 aNNW_manekin_of_unit(s32 ux, s32 uz);
s32 aNNW_player_buy(Npc_Needlework* n, Game_play* play);
s32 aNNW_FrameControl_passCheck_now(const void* frame_control, f32 frame);

// The tailor talk flags; cleared with the run-time record.
void aNNW_clear_talk_flags(void);
u8 aNNW_first_talk_check(u8 mask);
void aNNW_first_talk_end(u8 mask);

// ---- the talk ----
void aNNW_set_norm_talk_info(Actor* actor);
void aNNW_set_force_talk_info(Actor* actor);
void aNNW_change_talk_proc(Npc_Needlework* n, s32 state);
void aNNW_change_talk_proc_next(Npc_Needlework* n);
// Runs the current talk state once.
void aNNW_run_talk_proc(Npc_Needlework* n, Game_play* play);
// Villagers wearing shop clothes design i (0-3) or holding shop umbrella k (0-3).
s32 aNNW_count_cloth_wearers(s32 design);
s32 aNNW_count_umbrella_holders(s32 umbrella);
// The fashion messages: the design named (d) and the next message; a random
// start among the four and the first of equal counts.
s32 aNNW_fashion_cloth_msg(s32* design);
s32 aNNW_fashion_umbrella_msg(s32* design);
// After a mannequin or stand (0-7) changed, its wearers go back to their own.
void aNNW_fashion_reset(s32 manekin);

// ---- the story ----
extern u8 sister_story;
extern u8 sister_now;
void aNNW_day_day(void);
void aNNW_get_make_sister_message(void);
s32 aNNW_get_sister_message(void);
s32 aNNW_get_next_sister_message(void);
extern const u8 aNNW_message_table[24 * 3];

// ---- memory-card designs ----
// Error classes to the next message and whether a format is offered.
s32 aNNW_slot_check_msg(s32 error_class, s32* format);
s32 aNNW_load_msg(s32 error_class, s32* format);
s32 aNNW_save_msg(s32 error_class, s32* format);
// The card codes to the functions' error classes.
s32 aNNW_slot_check_class(s32 code);
s32 aNNW_load_class(s32 code);
s32 aNNW_save_class(s32 code);
void aNNW_make_select(Npc_Needlework* n, const u8* files);

// ---- the handheld link ----
extern u8 aNNW_trance_data[aNNW_TRANCE_SIZE];
s32 aNNW_check_HBX(u8* link_started);
s32 aNNW_IsEditor(u8* link_started);
s32 aNNW_mVnthbx_boot(u8* link_started);
s32 aNNW_SendPrg(u8* link_started);
s32 aNNW_SendData(u8* link_started);
s32 aNNW_RecvData(u8* link_started);
s32 aNNW_RecvData_scanla(u8* link_started);
s32 aNNW_Send_scanla(u8* link_started);
void aNNW_hbx_trance_data_init(void* submenu);
void aNNW_hbx_trance_data_clear(void);
void aNNW_hbx_trance_data_end(void);

extern Actor_profile actor_profile_137;
