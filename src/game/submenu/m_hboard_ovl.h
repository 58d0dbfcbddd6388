// The Wobblet's message board (menu kind 2): the short text a house's owner
// leaves for visitors, edited in place through the text editor and stored
// back into the house record when the editor closes.
#pragma once
#include "m_submenu.h"

enum { mHB_TEXT_LEN = 64, mHB_LINES = 4, mHB_LINE_UNITS = 16, mHB_BREAK = 205 };

// The board's text laid out: each line's first unit and count, and where the
// end mark stands (line, units from the line's start).
struct mHB_layout {
    s16 first[mHB_LINES];
    s16 count[mHB_LINES];
    s16 end_line;
    s16 end_units;
};
mHB_layout mHB_layout_text(const u16* text, s32 length);

void mHB_hboard_ovl_construct(Submenu* submenu);
void mHB_hboard_ovl_destruct(Submenu* submenu);
void mHB_hboard_ovl_set_proc(Submenu* submenu);
void mHB_hboard_ovl_init(Submenu* submenu);
void mHB_hboard_ovl_move(Submenu* submenu);
void mHB_hboard_ovl_draw(Submenu* submenu, Game_play* play);
