// The warning window (menu kind 16): its record and its 24 layouts.
#pragma once
#include "m_submenu.h"

#define mWR_KIND_NUM 24
// The room of each of the game's warning texts (one line).
#define mWR_TEXT_LEN 32

struct Warning_Overlay {
    u8 answer;      // kind 0: 0 yes, 1 no
    u8 scale_dir;   // 1 growing, 0 shrinking
    f32 scale_rate; // 0..1
};
extern Warning_Overlay wr_ovl_data;

// A line of a kind's line table as the game holds it: where it stands (x
// from the window's left edge, y the gap above it), its text and how many
// bytes of the text are drawn.
struct mWR_line_data {
    f32 x, y;
    const u8* text;
    u32 length;
};

// One line of a layout as it is drawn: x from the window's left edge, y the
// gap above.
struct mWR_line {
    f32 x, y;
    const u8* text;  // null when the line has no text to draw
    s32 length;
};
mWR_line mWR_get_line(s32 kind, s32 line);
s32 mWR_line_count(s32 kind);
void mWR_get_scale(s32 kind, f32* sx, f32* sy);

void mWR_warning_ovl_init(Submenu* submenu);
void mWR_warning_ovl_move(Submenu* submenu);
void mWR_warning_ovl_draw(Submenu* submenu, Game_play* play);
