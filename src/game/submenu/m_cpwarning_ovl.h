// The diary lock prompt (menu kind 18): asks, after the diary stored a page,
// whether other players may read the current player's diary, and keeps the
// answer in the player's calendar record. Only A answers.
#pragma once
#include "m_submenu.h"

struct Cpwarning_Overlay {
    u8 zoom_dir;  // 1 growing in, 0 shrinking out
    u8 choice;    // 0 yes (others may read), 1 no (locked)
    f32 zoom;     // 0-1
};
extern Cpwarning_Overlay cpwarning_ovl_data;

void mCW_cpwarning_ovl_init(Submenu* submenu, Menu_info* info);
void mCW_cpwarning_ovl_move(Submenu* submenu);
void mCW_cpwarning_ovl_draw(Submenu* submenu, Game_play* play);
// The window and the cursor over the chosen answer, at (x, y) and the zoom.
struct Graph;
void mCW_set_frame_dl(Graph* graph, const Cpwarning_Overlay* cw, f32 x, f32 y);
