// What the submenu uses of the menu overlays not built yet (designs, card
// designs, handheld images) and of the tag windows' commands.
#pragma once
#include "pc_types.h"
#include "services/m_lib.h"

struct Submenu;
struct Graph;

void mNW_draw_original(Submenu* submenu, Graph* graph, s32 design, s32 mode, f32 x, f32 y, f32 scale);
void mCO_draw_cporiginal(Submenu* submenu, Graph* graph, s32 design, s32 mode, f32 x, f32 y, f32 scale);
void mGB_draw_hbx(Submenu* submenu, Graph* graph, s32 image, s32 mode, f32 x, f32 y, f32 scale);
s32 mNW_check_hide_flg(Submenu* submenu, s32 slot);
void mNW_clear_hide_flg(Submenu* submenu);
s32 mCO_check_hide_flg(Submenu* submenu, s32 slot);
void mCO_clear_hide_flg(Submenu* submenu);
u8 mNW_get_image_no(Submenu* submenu, s32 place);
// Swaps two design images named by their pseudo item numbers.
void mCO_swap_image(u16 a, u16 b);
// Copies a handheld or card image onto own design slot `slot`.
void mGB_copy_image(Submenu* submenu, u16 image, s32 slot);
// Marks of the tag windows: operation 2 clears the mark of a slot.
void mTG_mark_mainX(Submenu* submenu, s32 table, s32 slot, s32 operation);
void mTG_move_func(Submenu* submenu);

// Of the player, quests and villagers.
struct Game_play;
struct Actor;
s32 mPlib_Check_scoop_after(Game_play* play, xyz_t* pos, u16* item, Actor** actor, s32 value);
void mQst_SetLostCondition_menu(void);
void mNpc_ClearTalkBee(void);

// Of multiplayer: 1 while a room is open (players visit or are visited).
s32 pc_mp_room_open(void);
