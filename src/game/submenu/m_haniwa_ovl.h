// The Wobblet's storage window (menu kind 14): the four slots a house's
// Wobblet keeps for visitors, its figure, and the short line it says about
// the slot under the cursor, revealed a character a frame.
#pragma once
#include "m_submenu.h"

struct Tag_Window;

enum { mHW_MES_LEN = 12, mHW_MES_NUM = 12, mHW_PREFIX_LEN = 3, mHW_INTERRUPT_FRAMES = 120 };

struct Haniwa_Overlay {
    s32 mes_no;     // message on display; -1 none
    s32 int_no;     // message the tag commands asked for; -1 none
    s32 int_table;  // the slot that message is about
    s32 int_col;
    s32 int_timer;  // frames it stays at least
    s32 mes_len;    // characters shown so far
    s32 price;      // the price message 11 shows, and the price being entered
    u8 mes_buf[mHW_MES_LEN];
    void (*set_interrupt_proc)(Submenu* submenu, Tag_Window* slot, s32 message);
};

extern Haniwa_Overlay haniwa_ovl_data;

// One storage slot of a house as the save keeps it.
struct mHW_slot {
    u16 item;
    s16 state;  // 0 free, 1 show only, 2 for sale
    s32 price;
};
// The slot n of house `house` (both checked; an empty slot when outside).
mHW_slot mHW_get_slot(s32 house, s32 n);

void mHW_haniwa_ovl_construct(Submenu* submenu);
void mHW_haniwa_ovl_destruct(Submenu* submenu);
void mHW_haniwa_ovl_set_proc(Submenu* submenu);
void mHW_haniwa_ovl_init(Submenu* submenu);
void mHW_haniwa_ovl_move(Submenu* submenu);
void mHW_haniwa_ovl_draw(Submenu* submenu, Game_play* play);
void mHW_set_interrupt_message(Submenu* submenu, Tag_Window* slot, s32 message);
// One frame of the line: the reveal goes on a character, and the line is
// rebuilt when the wanted message (or message 11's price) changed.
void mHW_make_message(Submenu* submenu);
// Builds message `no` into the line (a price for message 11).
void mHW_make_cond_message(Haniwa_Overlay* hw, s32 no, s32 price);
// Asks the Wobblet to say `message` about the item name tag's slot (nothing
// when its window is not open).
void mHW_interrupt(Submenu* submenu, s32 message);
