// The camera shutter (menu kind 32): eight blades close over the captured
// picture, hold, open again, then the film menu opens and both end together;
// the blades are the disc's model.
#pragma once
#include "m_submenu.h"

struct Shutter_Overlay {
    u16 blade_angle;  // 0..0x8000, the blades follow its sine
    u8 film_opened;
    u8 blade_state;   // 0 closing, 1 held closed, 2 opening
    s32 wait_timer;   // Play frames before the film menu opens
    s32 hold_timer;   // frames the blades stay closed
};

extern Shutter_Overlay st_ovl_data;

void mST_shutter_ovl_init(Submenu* submenu);
void mST_shutter_ovl_move(Submenu* submenu);
void mST_shutter_ovl_draw(Submenu* submenu, Game_play* play);
// The blades over the captured picture.
void mST_set_dl(Submenu* submenu, Game_play* play, Menu_info* info);
