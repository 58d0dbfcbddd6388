// The Wobblet's message board (menu kind 2): the short text a house's owner
// leaves for visitors, edited in place through the text editor and stored
// back into the house record when the editor closes.
#pragma once
#include "m_submenu.h"

enum { mHB_TEXT_LEN = 64, mHB_LINES = 4, mHB_LINE_UNITS = 16, mHB_BREAK = 205 };

enum { mHB_LINE_WIDTH = 192, mHB_KO_FULL_WIDTH = 180 };

// The board's text laid out: each line's first unit and count, and where the
// end mark stands (line, units and pixels from the line's start). In Korean
// mode lines are cut by their width in pixels rather than by units.
struct mHB_layout {
    s16 first[mHB_LINES];
    s16 count[mHB_LINES];
    s16 end_line;
    s16 end_units;
    f32 end_x;
};
mHB_layout mHB_layout_text(const u16* text, s32 length);
// The Korean line rules: the units of one line from `at` and its width.
s32 mHB_pc_ko_line(const u16* text, s32 at, s32 length, s32 line, f32* width, bool* broke);

void mHB_hboard_ovl_construct(Submenu* submenu);
void mHB_hboard_ovl_destruct(Submenu* submenu);
void mHB_hboard_ovl_set_proc(Submenu* submenu);
void mHB_hboard_ovl_init(Submenu* submenu);
void mHB_hboard_ovl_move(Submenu* submenu);
void mHB_hboard_ovl_draw(Submenu* submenu, Game_play* play);
